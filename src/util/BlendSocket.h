#pragma once
// The TCP socket of the call-control link: one scrambled packet per message each way, reassembled from
// the incoming byte stream.

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

#include <optional>

class BlendSocket : public QTcpSocket {
    Q_OBJECT
public:
    static constexpr int DATA_MAX = 16 * 1024;
    // TCP keepalive once connected, so that a silent server or a half-open link ends in an error: idle time
    // before the first probe, time between probes, probes unanswered before the link counts as dead.
    static constexpr int KEEPALIVE_IDLE_S = 60;
    static constexpr int KEEPALIVE_INTERVAL_S = 10;
    static constexpr int KEEPALIVE_PROBES = 3;

    explicit BlendSocket(QObject *parent = nullptr);

    // Writes TEXT as one packet and flushes; an empty text sends nothing. False when nothing was written.
    bool send(const QString &text);
    // The text of the next complete packet among the bytes available now, or nothing once they are used up
    // without completing one (the partial packet is kept for later calls). A packet that does not
    // unscramble is dropped and reading goes on with the next one.
    std::optional<QString> recv();

    // Packets dropped so far because their size was out of range or they did not unscramble.
    int droppedPackets() const { return _droppedPackets; }

private:
    void resetPacket();
    void enableKeepAlive();

    QByteArray inBuff;
    int inOffset = 0;
    bool isPacketInit = true;
    int inBytesNeeded = 0;
    int _droppedPackets = 0;
};
