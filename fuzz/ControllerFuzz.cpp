// Server records in any order, connection losses, time and a few user requests, fed to the running controller
// over its own socket by a fake server in this process: nothing may crash or leak, no sent line may carry a
// password into the log, a loss that starts a reconnect leaves no live call, and what the run saves loads
// again with every account and call-log entry.
#include "ControllerSteps.h"
#include "FuzzSupport.h"
#include "controller/MainController.h"
#include "controller/socket/MainSocket.h"
#include "controller/stage/MobileController.h"
#include "data/CallData.h"
#include "data/ConferenceGroupItemData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/SettingsFile.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "platform/shell/AppShell.h"
#include "platform/time/Clock.h"
#include "support/TableMobileWindow.h"
#include "util/BlendSocket.h"
#include "util/Blender.h"
#include "util/PackageInfo.h"
#include "util/ParseUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The controller waits this long after a loss before it connects again.
constexpr qint64 RECONNECT_DELAY_MS = 3000;
// Only an upper bound: every wait ends as soon as what it waits for has happened.
constexpr int WAIT_MS = 5000;

const QString RECEIVING = QStringLiteral("<<<<<< RECIEVING: ");

using namespace fuzz::steps;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "ControllerFuzz: %s\n", what);
    std::abort();
}

// Records what the application would hand to the system, and never opens anything.
class QuietShell : public AppShell {
public:
    int exits = 0;
    void exit(int) override { ++exits; }
    bool openUrl(const QUrl &) override { return true; }
};

// The call-control server: accepts every connection, reads and drops what it is sent, and writes packets on
// the newest connection.
class FakeServer : public QObject {
public:
    FakeServer()
    {
        if (!_server.listen(QHostAddress::LocalHost, 0))
            fail("cannot listen");
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = _server.nextPendingConnection()) {
                s->setParent(this);
                // Without it a record can wait for the acknowledgement the client delays.
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                _current = s;
            }
        });
    }
    quint16 port() const { return _server.serverPort(); }
    QTcpSocket *current() const { return _current; }
    void closeCurrent()
    {
        if (_current)
            _current->disconnectFromHost();
    }
    void dropAll()
    {
        for (QTcpSocket *s : findChildren<QTcpSocket *>()) {
            s->abort();
            s->deleteLater();
        }
    }

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _current;
};

// The input read as choices and texts; past its end every choice is the first one and every text empty.
class Input {
public:
    Input(const uint8_t *data, size_t size) : _data(data), _size(size) {}
    bool atEnd() const { return _at >= _size; }
    int pick(int n)
    {
        _last = atEnd() ? 0 : _data[_at++] % n;
        return _last;
    }
    // The last choice made.
    int last() const { return _last; }
    QString text()
    {
        const size_t n = std::min<size_t>(size_t(pick(256)), _size - _at);
        const QString out = QString::fromUtf8(reinterpret_cast<const char *>(_data + _at), qsizetype(n));
        _at += n;
        return out;
    }
    template <size_t N> QString word(const char *const (&words)[N])
    {
        const int i = pick(int(N) + 1);
        return i == int(N) ? text() : QString::fromUtf8(words[i]);
    }

private:
    const uint8_t *_data;
    size_t _size;
    size_t _at = 0;
    int _last = 0;
};

QTemporaryDir *g_dir = nullptr;
FakeServer *g_server = nullptr;
QuietShell *g_shell = nullptr;
bool g_internet = true;
// ZDRVX_FUZZ_TRACE set: every record sent and the log it left go to stderr (for reading a finding).
bool g_trace = false;

bool pumpUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > WAIT_MS)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

class Run {
public:
    Run()
    {
        writeSettings();
        MainController::setSurfaceFactory([](Stage *) { return std::make_unique<TableMobileWindow>(); });
        _adapter = std::make_unique<MobileController>(
            nullptr, PackageInfo::thisBuild(), *g_shell, // the core never draws on the stage
            [](const QUrl &, std::function<void(bool)> done) { done(g_internet); });
        _adapter->initialize();
        Clock::instance().runDue();
        controller()->initialize(_adapter.get());
        pumpUntil([this] { return linkUp(); });
    }

    ~Run()
    {
        MainController::destroyInstance();
        _adapter.reset();
        g_server->dropAll();
        fuzz::settle();
    }

    MainController *controller() const { return MainController::getInstance(); }
    TableMobileWindow *surface() const { return static_cast<TableMobileWindow *>(controller()->surface()); }
    SaveData *store() const { return controller()->saveData(); }
    bool ended() const { return g_shell->exits > 0; }

    void step(Input &in)
    {
        switch (in.pick(STEP_COUNT)) {
        case CallStart:
            startRecord(in, ParseUtil::PACKET_CALLSTART);
            break;
        case OutboundStart:
            startRecord(in, ParseUtil::PACKET_OUTBOUNDSTART);
            break;
        case FaxOutStart:
            startRecord(in, ParseUtil::PACKET_FAXOUTSTART);
            break;
        case MeetMeStart:
            startRecord(in, ParseUtil::PACKET_MEETMESTART);
            break;
        case FaxStart:
            startRecord(in, ParseUtil::PACKET_FAXSTART);
            break;
        case Status: {
            QStringList f = callFields(in, ParseUtil::PACKET_STATUS);
            f << in.word(STATUSES);
            f << (in.pick(2) ? QStringLiteral("C%1").arg(in.pick(3)) : in.text());
            f << in.text();
            deliver(f);
            break;
        }
        case CallEnd:
            deliver(callFields(in, ParseUtil::PACKET_CALLEND));
            break;
        case FaxEnd:
            deliver(callFields(in, ParseUtil::PACKET_FAXEND) << in.text());
            break;
        case CallEndStatus:
            deliver(callFields(in, ParseUtil::PACKET_CALLENDSTATUS) << in.text());
            break;
        case MakeACallResult: {
            QString result = in.text() + QStringLiteral("&result=");
            result += in.word(ANSWERS);
            deliver({ParseUtil::PACKET_MAKECALLRESULT, result + in.text()});
            break;
        }
        case Message: {
            const QString prefix = in.pick(2) ? QStringLiteral("https://example.invalid/") : QString();
            deliver({ParseUtil::PACKET_MESSAGE, prefix + in.text()});
            break;
        }
        case Login:
        case Login1: {
            QStringList f{in.last() == Login ? ParseUtil::PACKET_LOGIN : ParseUtil::PACKET_LOGIN1};
            f << in.text();
            f << in.word(NUMBERS);
            f << in.word(RESULTS);
            for (int i = 0; i < 5; ++i)
                f << in.text();
            deliver(f);
            break;
        }
        case Nak: {
            QStringList f{ParseUtil::PACKET_SEND};
            f << (in.pick(4) ? QStringLiteral("NAK") : in.text());
            f << in.text();
            f << in.word(NUMBERS);
            if (in.pick(2)) {
                QString result = QStringLiteral("send1 refused: ") + ref(in);
                f << result + QLatin1Char('-') + in.text();
            } else {
                f << in.text();
            }
            deliver(f);
            break;
        }
        case Exit:
            deliver({ParseUtil::PACKET_EXIT, in.text()});
            break;
        case Other: {
            QStringList f{in.word(OTHER_TYPES)};
            for (int n = in.pick(6); n > 0; --n)
                f << in.text();
            deliver(f);
            break;
        }
        case Loss:
            loss();
            break;
        case Advance:
            Clock::instance().advance(qint64(in.pick(256)) * 250);
            break;
        case Internet:
            g_internet = !g_internet;
            break;
        default:
            request(in);
            break;
        }
        checkLog();
    }

    // Ends as SIGTERM does unless the server's EXIT did; the adapter's end writes what is pending.
    void finish()
    {
        if (!ended())
            _adapter->saveClose();
        if (!ended())
            fail("the end of the run did not exit");
        const QStringList kept = digest(*store());
        MainController::destroyInstance();
        _adapter.reset();

        SettingsFile again(g_dir->path());
        again.load();
        if (g_trace)
            std::fprintf(stderr, "-- kept: %s\n-- loaded: %s\n", qPrintable(kept.join(QLatin1Char(' '))),
                         again.saveData() ? qPrintable(digest(*again.saveData()).join(QLatin1Char(' ')))
                                          : "");
        if (!again.saveData() || digest(*again.saveData()) != kept)
            fail("what was saved does not load again whole");
        // The checks its accounts started end before they are dropped.
        fuzz::settle();
    }

private:
    // The call fields every start, status and end begins with, read in order.
    static QStringList callFields(Input &in, const QString &type)
    {
        QStringList f{type};
        f << in.word(NUMBERS);
        f << ref(in);
        f << in.word(SYSTEMS);
        f << QString::number(in.pick(4));
        f << in.word(NUMBERS);
        return f;
    }
    // Ten digits, as the server numbers its calls; few of them, so that records meet the same call.
    static QString ref(Input &in)
    {
        const int i = in.pick(REFS + 1);
        return i == REFS ? in.text() : QStringLiteral("00000881%1").arg(i, 2, 10, QLatin1Char('0'));
    }

    void startRecord(Input &in, const QString &type)
    {
        QStringList f = callFields(in, type);
        f << in.text();
        f << in.text();
        deliver(f);
    }

    // Requests the presentation would make on the bus. Their fields are read whatever the state, so that an
    // input means the same steps in every state.
    void request(Input &in)
    {
        const auto calls = surface()->calls().values();
        const auto members = surface()->allConfMembers();
        switch (in.pick(REQUEST_COUNT)) {
        case CallAction: {
            const QString type = in.pick(2) ? CTIEvent::ACTION : CTIEvent::BEAT;
            const QString action = in.word(ACTIONS);
            const int which = in.pick(256);
            if (!calls.isEmpty())
                MainDispatcher::dispatchEvent(CTIEvent(
                    type, &_origin,
                    {{QStringLiteral("action"), action},
                     {QStringLiteral("data"), QVariant::fromValue(calls.at(which % calls.size()))}}));
            break;
        }
        case ConfAction: {
            const QString action = in.word(ACTIONS);
            const int which = in.pick(256);
            if (!members.isEmpty())
                MainDispatcher::dispatchEvent(CTIEvent(
                    CTIEvent::CONF_ACTION, &_origin,
                    {{QStringLiteral("action"), action},
                     {QStringLiteral("data"), QVariant::fromValue(members.at(which % members.size()))}}));
            break;
        }
        case MakeACall: {
            const auto account = store()->getAccount(in.pick(3));
            const QString my = in.text();
            const QString to = in.text();
            const QString number = in.text();
            MainDispatcher::dispatchEvent(CTIEvent(
                CTIEvent::MAKE_A_CALL, &_origin,
                {{QStringLiteral("my"), my},
                 {QStringLiteral("to"), to},
                 {QStringLiteral("account"), account ? account->username() : number},
                 {QStringLiteral("connection"),
                  account ? account->loginData().value(QStringLiteral("connection")) : QVariant()}}));
            break;
        }
        case ChangeAccount: {
            const QVariant id = in.pick(2) ? QVariant(in.pick(4)) : QVariant(in.text());
            MainDispatcher::dispatchEvent(
                MainEvent(MainEvent::CHANGE_ACCOUNT, &_origin, {{QStringLiteral("accountID"), id}}));
            break;
        }
        case LoginsUpdate:
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::ACCOUNT_LOGINS_UPDATE, &_origin));
            break;
        default:
            MainDispatcher::dispatchEvent(MainEvent(MainEvent::REACTIVATE_HIDDEN_CALLS, &_origin));
            break;
        }
        // What a request sends reaches the server before the next record.
        QCoreApplication::processEvents();
    }

    // Connected, and the server's newest connection is the controller's socket.
    bool linkUp() const
    {
        MainSocket *socket = controller()->socket();
        QTcpSocket *peer = g_server->current();
        return socket && socket->isConnected() && socket->socket() && peer &&
               peer->state() == QAbstractSocket::ConnectedState &&
               peer->peerPort() == socket->socket()->localPort();
    }

    // Sends one record and waits until the controller has handled it. While the link is down the reconnect
    // delay passes first; a record that still finds no link is not sent.
    void deliver(const QStringList &fields)
    {
        if (ended())
            return;
        if (!linkUp()) {
            if (controller()->isReconnecting())
                Clock::instance().advance(RECONNECT_DELAY_MS);
            if (!pumpUntil([this] { return linkUp(); }))
                return;
        }
        const auto packet = Blender::blend(fields.join(QLatin1Char('|')));
        if (!packet || packet->size() > BlendSocket::DATA_MAX)
            return;
        checkLog();
        MainData::LOG.clear();
        g_server->current()->write(*packet);
        pumpUntil([] {
            return std::any_of(MainData::LOG.cbegin(), MainData::LOG.cend(),
                               [](const QString &line) { return line.startsWith(RECEIVING); });
        });
        if (g_trace)
            std::fprintf(stderr, "%s\n", qPrintable(MainData::LOG.join(QLatin1Char('\n'))));
    }

    void loss()
    {
        if (ended() || !linkUp())
            return;
        if (g_trace)
            std::fprintf(stderr, "-- the server closes the connection\n");
        g_server->closeCurrent();
        if (!pumpUntil([this] { return !controller()->socket()->isConnected(); }))
            fail("the controller did not notice the loss");
        if (!controller()->isReconnecting())
            return; // a loss while logging out only connects again
        if (!surface()->calls().isEmpty() || !surface()->allConfMembers().isEmpty() ||
            !surface()->confs().isEmpty() || !surface()->callOrder().isEmpty())
            fail("a call outlived the loss");
        if (MainData::ACTIVE_CALLS != 0)
            fail("the live-call count is not 0 after the loss");
    }

    // No line the controller sent is logged with a stored password, and no note of Qt's logging holds one.
    void checkLog() const
    {
        for (const auto &a : ACCOUNTS) {
            const QLatin1String password(a.password);
            for (const QString &line : std::as_const(MainData::LOG)) {
                if (line.startsWith(SocketController::LOG_SENDING) && line.contains(password))
                    fail("a password reached the log");
            }
            for (const QString &line : std::as_const(fuzz::messages())) {
                if (line.contains(password))
                    fail("a password reached a note");
            }
        }
        fuzz::messages().clear();
    }

    // What a save must keep, without the characters that no XML document can carry.
    static QStringList digest(const SaveData &store)
    {
        QStringList out;
        for (const auto &account : store.dataAccounts()) {
            if (!account || account->value(AccountData::F_USERNAME).toString().isEmpty() ||
                account->value(AccountData::F_PASSWORD).toString().isEmpty())
                continue;
            for (const QString &field :
                 {AccountData::F_NICKNAME, AccountData::F_USERNAME, AccountData::F_PASSWORD})
                out << field + QLatin1Char('=') + xmlChars(account->value(field).toString());
        }
        out << QStringLiteral("calls:%1").arg(store.dataCallLog().size());
        return out;
    }
    static QString xmlChars(const QString &text)
    {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += text.mid(i++, 2);
                continue;
            }
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || QChar::isSurrogate(c) || c == 0xFFFE ||
                c == 0xFFFF)
                continue;
            out += QChar(c);
        }
        return out;
    }

    static void writeSettings()
    {
        QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n");
        bool first = true;
        for (const auto &a : ACCOUNTS) {
            doc += QStringLiteral("    <account nickname=\"%1\" username=\"%2\" password=\"%3\" "
                                  "ringtone=\"DEFAULT\" isSelected=\"%4\"/>\n")
                       .arg(QLatin1String(a.nickname), QLatin1String(a.number), QLatin1String(a.password),
                            first ? QStringLiteral("true") : QStringLiteral("false"));
            first = false;
        }
        doc += QStringLiteral("  </accounts>\n</data>\n");
        QDir(g_dir->path()).removeRecursively();
        QDir().mkpath(g_dir->path());
        QFile f(QDir(g_dir->path()).filePath(SettingsFile::FILE_NAME));
        if (!f.open(QIODevice::WriteOnly) || f.write(doc.toUtf8()) <= 0)
            fail("cannot write the settings file");
    }

    QObject _origin; // the sender of the presentation's requests
    std::unique_ptr<MobileController> _adapter;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initialize();
    ParseUtil::initialize();
    const QString shm = QStringLiteral("/dev/shm");
    g_dir = new QTemporaryDir(QDir(shm).exists() ? shm + QStringLiteral("/zdrvx-controller-fuzz-XXXXXX")
                                                 : QString());
    if (!g_dir->isValid())
        fail("no temporary folder");
    g_server = new FakeServer;
    g_shell = new QuietShell;
    g_trace = qEnvironmentVariableIsSet("ZDRVX_FUZZ_TRACE");
    return 0;
}

// Each step starts with a byte that picks what happens; the bytes after it fill its fields.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Clock::useManual();
    MainDispatcher::reset();
    MainData::reset();
    AppConfig config = fuzz::config();
    config.port = g_server->port();
    MainData::applyConfig(config);
    // The password checks of the loaded accounts fail at once without a request (another target feeds
    // their answers).
    MainData::URL_VALID_PASSWORD.clear();
    g_shell->exits = 0;
    g_shell->setStorageFolder(g_dir->path());
    AppShell::setInstance(g_shell);
    g_internet = true;
    {
        Input in(data, size);
        Run run;
        for (int steps = 0; !in.atEnd() && !run.ended() && steps < 400; ++steps)
            run.step(in);
        run.finish();
    }
    AppShell::setInstance(nullptr);
    MainDispatcher::reset();
    MainData::LOG.clear();
    fuzz::messages().clear();
    return 0;
}
