#include "util/BlendSocket.h"

#include "util/Blender.h"

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

BlendSocket::BlendSocket(QObject *parent) : QTcpSocket(parent), inBuff(DATA_MAX, '\0')
{
    resetPacket();
    // Connected before anyone else can subscribe, so the link is probed by the time its owner hears of it.
    connect(this, &QAbstractSocket::connected, this, &BlendSocket::enableKeepAlive);
}

void BlendSocket::enableKeepAlive()
{
    setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Elsewhere the system's own timing applies (hours by default).
#ifdef Q_OS_LINUX
    const auto fd = socketDescriptor();
    if (fd < 0)
        return;
    const int idle = KEEPALIVE_IDLE_S;
    const int interval = KEEPALIVE_INTERVAL_S;
    const int probes = KEEPALIVE_PROBES;
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
#endif
}

bool BlendSocket::send(const QString &text)
{
    if (text.isEmpty())
        return false;
    const auto packet = Blender::blend(text);
    if (!packet || state() != ConnectedState)
        return false;
    if (write(*packet) != packet->size())
        return false;
    flush();
    return true;
}

void BlendSocket::resetPacket()
{
    isPacketInit = true;
    inOffset = 0;
    inBytesNeeded = Blender::INIT_READ_SIZE;
}

std::optional<QString> BlendSocket::recv()
{
    while (bytesAvailable() > 0) {
        const qint64 want = std::min<qint64>(bytesAvailable(), inBytesNeeded);
        const qint64 got = read(inBuff.data() + inOffset, want);
        if (got <= 0)
            return std::nullopt;
        if (got < inBytesNeeded) {
            inOffset += int(got);
            inBytesNeeded -= int(got);
            continue;
        }
        if (isPacketInit) {
            // The whole buffer is passed, so the size is read whenever the 13-byte prefix is in.
            const int total = Blender::extractSize(inBuff);
            if (total > Blender::INIT_READ_SIZE && total <= DATA_MAX) {
                isPacketInit = false;
                inOffset = Blender::INIT_READ_SIZE;
                inBytesNeeded = total - Blender::INIT_READ_SIZE;
            } else {
                // No resynchronisation: the next 13 bytes are taken as a new prefix.
                ++_droppedPackets;
                resetPacket();
            }
            continue;
        }
        const int total = inOffset + int(got);
        resetPacket();
        if (auto text = Blender::unblend(inBuff.constData(), total))
            return text;
        ++_droppedPackets;
    }
    return std::nullopt;
}
