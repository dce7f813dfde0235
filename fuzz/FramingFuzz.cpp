// The receive loop of the scrambling socket fed an arbitrary byte stream, arriving in arbitrary pieces: it
// must neither crash nor overrun its buffer, must hand on only packets that unscramble, and must use up
// every byte it is given.
#include "FuzzSupport.h"
#include "data/MainData.h"
#include "util/BlendSocket.h"
#include "util/Blender.h"
#include "util/ParseUtil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The socket with its transport replaced by the fuzz input; recv() itself runs unchanged.
class StreamSocket : public BlendSocket {
public:
    StreamSocket() { QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    // Makes the next COUNT bytes of the stream readable, as one arrival from the network.
    void arrive(qsizetype count) { _readable = std::min<qsizetype>(_stream.size(), _readable + count); }
    void setStream(const QByteArray &stream) { _stream = stream; }
    qsizetype unread() const { return _stream.size() - _position; }

    qint64 bytesAvailable() const override { return (_readable - _position) + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, _readable - _position);
        std::memcpy(data, _stream.constData() + _position, size_t(n));
        _position += n;
        return n;
    }
    qint64 writeData(const char *, qint64 size) override { return size; }

private:
    QByteArray _stream;
    qsizetype _readable = 0;
    qsizetype _position = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initialize();
    ParseUtil::initialize();
    return 0;
}

// The first byte picks the size of each arrival (0: the whole stream at once); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int piece = data[0] == 0 ? int(size) : data[0];
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    StreamSocket socket;
    socket.setStream(stream);
    int messages = 0;
    while (socket.unread() > 0) {
        socket.arrive(piece);
        // As the controller does on every arrival: take messages until the bytes so far complete no more.
        while (const auto text = socket.recv()) {
            ++messages;
            // Every packet is at least its 13-byte prefix and one byte more.
            if (messages * (Blender::INIT_READ_SIZE + 1) > stream.size())
                std::abort();
            ParseUtil::parse(*text);
        }
        if (socket.bytesAvailable() != 0)
            std::abort(); // bytes left unread would never be announced again
    }
    MainData::LOG.clear();
    return 0;
}
