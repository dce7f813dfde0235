/*
 * Turns one line of operator text into calls on the simulated call-control server and on the
 * simulated web server beside it, and answers with a text that starts with "ok" or "error". Config
 * and scenario go through this class to both servers, so that the two work from the same settings.
 * The log lines of both servers meet in one place, which keeps a bounded list in memory and copies
 * each line to a file and to stdout when those are set. Command handling is a flat chain of tests
 * on the first word and the word count, where the first match returns and a line that matches
 * nothing ends in the "unknown command" answer.
 */
#include "ctisim/CtiSim.h"

#include "platform/time/Clock.h"
#include "util/Blender.h"

#include <QDateTime>
#include <QTextStream>

#include <cstdio>

namespace {

// The rest of the line after the first n words.
QString restAfter(const QString &line, int n)
{
    // Trimming after every cut makes runs of spaces between the skipped words count as one, while
    // spacing inside the remaining text is kept: "send  a  b" with n = 1 gives "a  b". With n
    // words or fewer the result is empty, which is how optional trailing text such as EXTRA or
    // NAME comes out as absent.
    QString s = line.trimmed();
    for (int i = 0; i < n; ++i) {
        const qsizetype space = s.indexOf(' ');
        if (space < 0)
            return {};
        s = s.mid(space + 1).trimmed();
    }
    return s;
}

// Builds the answer from a send's result. Each false becomes "no connection", so a command that
// can fail for another reason has to test for that first and return its own error. On failure the
// extra text is dropped, and an empty one leaves a plain "ok" with no trailing space.
QString yes(bool ok, const QString &what = {})
{
    if (!ok)
        return QStringLiteral("error no connection");
    return what.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + what;
}

} // namespace

CtiSim::CtiSim(QObject *parent) : QObject(parent)
{
    // Both loggers capture this and end in log(), so lines of the two servers are interleaved in
    // the order they happen.
    _server.setLogger([this](const QString &l) { log(l); });
    _web.setLogger([this](const QString &l) { log(l); });
}

CtiSim::~CtiSim() = default;

namespace {

// A host name that is no address (such as "localhost") is served on the loopback address.
QHostAddress bindAddress(const QString &host)
{
    const QHostAddress address(host);
    return address.isNull() ? QHostAddress(QHostAddress::LocalHost) : address;
}

} // namespace

bool CtiSim::listen(const QString &host, quint16 port, quint16 httpPort, QString *error,
                    const QString &webHost)
{
    // The web server is tried only once the call-control server listens, so a false result can
    // mean that the first port is already open. An empty webHost puts both on the same host.
    return _server.listen(bindAddress(host), port, error) &&
           _web.listen(bindAddress(webHost.isEmpty() ? host : webHost), httpPort, error);
}

void CtiSim::setConfig(const AppConfig &config)
{
    _config = config;
    // Blender is set through a static call, so this setting is not tied to one CtiSim object.
    Blender::configure(config);
    _server.setConfig(config);
    _web.setConfig(config);
}

void CtiSim::setScenario(const CtiScenario &scenario)
{
    _server.setScenario(scenario);
    _web.setScenario(scenario);
}

bool CtiSim::setLogFile(const QString &file)
{
    // The new file is opened in a local first, so a failed open leaves the current log file in
    // use. Append mode keeps what an existing file already holds.
    auto f = std::make_unique<QFile>(file);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    _logFile = std::move(f);
    return true;
}

void CtiSim::log(const QString &line)
{
    _logLines << line;
    // Dropping a block of 2000 keeps the costly removal at the front rare: at 20001 lines the list
    // shrinks to 18001, and the next cut comes 2000 lines later. An index into the list is
    // therefore not a lasting line number.
    if (_logLines.size() > 20000) // a demo may run for days; the file keeps everything
        _logLines.remove(0, 2000);
    const QByteArray out = line.toUtf8() + '\n';
    if (_logFile) {
        _logFile->write(out);
        // Flushing per line lets someone who follows the file see each line at once, and leaves
        // nothing in Qt's buffer if the process dies.
        _logFile->flush();
    }
    if (_logToStdout) {
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
    }
}

// This text is kept by hand beside the tests in execute(), so a command added or changed there
// needs its line here too.
QString CtiSim::help()
{
    return QStringLiteral(
        "commands:\n"
        "  send TEXT                      send one message text\n"
        "  split OFFSETS TEXT             one packet cut at byte offsets (e.g. 5,13,30)\n"
        "  many TEXT ;; TEXT ...          several packets in one write\n"
        "  corrupt length|padding|oversize|undersize\n"
        "  close | drop | refuse MS       close or reset the link; refuse connections for MS\n"
        "  exit [EXTRA] | message TEXT | update [EXTRA] | forceupdate [EXTRA]\n"
        "  call ACCOUNT NUMBER [NAME]     inbound call (CALLSTART), answers: ok REF\n"
        "  outbound ACCOUNT NUMBER [NAME] | fax ACCOUNT NUMBER [NAME] | faxout ACCOUNT NUMBER [NAME]\n"
        "  faxstart REF                   the live call becomes a fax\n"
        "  callstart REF                  the call's CALLSTART once more (a repeated start)\n"
        "  meetme CONF ACCOUNT NUMBER:ROLE[,NUMBER:ROLE...]   answers: ok REF REF ...\n"
        "  confjoin CONF ACCOUNT COUNT [ROLE,ROLE...]   COUNT members join (roles in turn; default\n"
        "                                 one MOD, then MEM), answers: ok REF REF ...\n"
        "  confleave CONF COUNT | confend CONF   the first COUNT / all members leave (CALLEND),\n"
        "                                 answers: ok N\n"
        "  confrec CONF on|off            RECSTART / RECSTOP of the conference\n"
        "  confhangup on|off              a HANGUP of a member's leg ends it (RECON/RECOFF record)\n"
        "  confs                          the conferences: ok CONF:N CONF:N ...\n"
        "  status REF STATUS [EXTRA1 [EXTRA2]]\n"
        "  sequence REF STEP_MS STATUS[,STATUS...]\n"
        "  end REF | endstatus REF INFO | faxend REF [EXTRA] | nak REF\n"
        "  ring ACCOUNT NUMBER DURATION_MS [NAME]   a call that rings and hangs up by itself\n"
        "  calls COUNT ACCOUNT NUMBER [ended]   COUNT inbound calls at once (ended: each rings,\n"
        "                                 connects and ends), answers: ok FIRST_REF LAST_REF\n"
        "  makecallresult TEXT\n"
        "  mailbox ACCOUNT fill N | mailbox ACCOUNT clear   N generated mailbox items / none\n"
        "  maillist ACCOUNT ANSWER [DELAY_MS] | mailexpunge ACCOUNT ANSWER [DELAY_MS]   how LIST /\n"
        "                                 EXPUNGE answer: OK, NOTXML, HTTP500, SILENT, TRUNCATED\n"
        "                                 (list), NOMAILBOX (list) or a refusal text\n"
        "  scenario FILE | loggedin | received | help | quit");
}

// Only the command word is lower-cased; arguments are compared as typed, so "CONFREC C on" works
// but "confrec C ON" is answered as unknown. Commands with free text take it from restAfter() to
// keep its spacing, the others use the split words and so allow no spaces inside an argument.
QString CtiSim::execute(const QString &input)
{
    const QString line = input.trimmed();
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("error empty command");
    const QString cmd = words[0].toLower();
    // Finds ended calls as well as live ones, so messages can still be sent for a call that is
    // over.
    auto lookup = [this](const QString &ref) { return _server.call(ref); };
    auto unknownCall = [](const QString &ref) { return QStringLiteral("error no call %1").arg(ref); };

    if (cmd == QLatin1String("send"))
        return yes(_server.sendText(restAfter(line, 1)));
    if (cmd == QLatin1String("split") && words.size() >= 3) {
        QList<int> offsets;
        // The offsets are all parsed before anything is sent, so one bad entry sends nothing.
        // "5,13,30" gives three cuts and so at most four pieces; range and order are not checked
        // here.
        for (const QString &o : words[1].split(',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int v = o.toInt(&ok);
            if (!ok)
                return QStringLiteral("error bad offset %1").arg(o);
            offsets << v;
        }
        return yes(_server.sendSplit(restAfter(line, 2), offsets));
    }
    if (cmd == QLatin1String("many")) {
        QStringList texts;
        // Empty parts are kept, unlike in the comma lists: "A ;; ;; B" gives three texts, the
        // middle one empty.
        for (const QString &t : restAfter(line, 1).split(QStringLiteral(";;")))
            texts << t.trimmed();
        return yes(_server.sendMany(texts));
    }
    if (cmd == QLatin1String("corrupt") && words.size() == 2) {
        const auto kind = CtiPacket::corruptFromName(words[1]);
        if (!kind)
            return QStringLiteral("error unknown corruption %1").arg(words[1]);
        return yes(_server.sendCorrupt(*kind));
    }
    if (cmd == QLatin1String("close") || cmd == QLatin1String("drop")) {
        // Read before the link goes down, because both closing calls return nothing and the state
        // afterwards could not tell whether there was a link to close.
        const bool was = _server.isConnected();
        cmd == QLatin1String("close") ? _server.closeConnection() : _server.dropConnection();
        return yes(was);
    }
    if (cmd == QLatin1String("refuse") && words.size() == 2) {
        bool ok = false;
        const qint64 ms = words[1].toLongLong(&ok);
        if (!ok || ms < 0)
            return QStringLiteral("error bad duration");
        _server.refuseFor(ms);
        // Refusing acts on the listener and not on a connection, so the answer does not depend on
        // a connected client.
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("exit"))
        return yes(_server.sendExit(restAfter(line, 1)));
    if (cmd == QLatin1String("message"))
        return yes(_server.sendMessage(restAfter(line, 1)));
    if (cmd == QLatin1String("update"))
        return yes(_server.sendUpdate(restAfter(line, 1)));
    if (cmd == QLatin1String("forceupdate"))
        return yes(_server.sendForceUpdate(restAfter(line, 1)));
    if (cmd == QLatin1String("makecallresult"))
        return yes(_server.sendMakeCallResult(restAfter(line, 1)));

    if ((cmd == QLatin1String("call") || cmd == QLatin1String("outbound") || cmd == QLatin1String("fax") ||
         cmd == QLatin1String("faxout")) &&
        words.size() >= 3) {
        // The contact is the rest of the line and may hold spaces: "call 100 555 Front Desk" gives
        // account 100, number 555 and contact "Front Desk". The ids are made before the send, so a
        // failed start has still used up a reference.
        const CtiCall c = _server.newCall(words[1], words[2], restAfter(line, 3));
        bool ok = false;
        // A fax is announced as an ordinary call first and then turned into a fax under the same
        // reference; the second message is skipped when the first fails. An outgoing fax needs
        // just one start.
        if (cmd == QLatin1String("call"))
            ok = _server.callStart(c);
        else if (cmd == QLatin1String("outbound"))
            ok = _server.outboundStart(c);
        else if (cmd == QLatin1String("fax"))
            ok = _server.callStart(c) && _server.faxStart(c);
        else
            ok = _server.faxOutStart(c);
        return yes(ok, c.messagingRefNum);
    }
    if (cmd == QLatin1String("ring") && words.size() >= 4) {
        bool ok = false;
        const qint64 ms = words[3].toLongLong(&ok);
        if (!ok || ms < 0)
            return QStringLiteral("error bad duration");
        // The scripted call returns its ids and no success flag, so the link has to be tested
        // beforehand. The answer comes back at once, while the call plays on by the server's
        // clock.
        if (!_server.isConnected())
            return yes(false);
        return yes(true,
                   _server.scriptedInboundCall(words[1], words[2], restAfter(line, 4), ms).messagingRefNum);
    }
    if (cmd == QLatin1String("calls") && words.size() >= 4) {
        bool ok = false;
        const int count = words[1].toInt(&ok);
        if (!ok || count <= 0 || count > 100000)
            return QStringLiteral("error bad count");
        const bool ended = words.value(4) == QLatin1String("ended");
        if (!_server.isConnected())
            return yes(false);
        QStringList refs;
        // Each call is carried through to its end before the next starts, so with "ended" 100
        // calls make 400 sends. The first failed send stops the loop, and calls already sent are
        // not taken back.
        for (int i = 0; i < count; ++i) {
            const CtiCall c = _server.newCall(words[2], words[3]);
            bool sent = _server.callStart(c);
            if (ended)
                sent = sent && _server.status(c, QStringLiteral("CALLING"), QStringLiteral("10.1.2.3")) &&
                       _server.status(c, QStringLiteral("CONNECT")) && _server.callEnd(c);
            if (!sent)
                return yes(false);
            // Just the outer two references are kept, which keeps the answer short for large
            // counts. With a count of 1 the list has one entry, and first() and last() give the
            // same reference twice.
            if (i == 0 || i == count - 1)
                refs << c.messagingRefNum;
        }
        return yes(true, refs.first() + QLatin1Char(' ') + refs.last());
    }
    if (cmd == QLatin1String("meetme") && words.size() == 4) {
        QList<QPair<QString, QString>> members;
        for (const QString &m : words[3].split(',', Qt::SkipEmptyParts)) {
            const QStringList parts = m.split(':');
            // A member without a role becomes "MEM": "555:MOD,556" gives 555 as "MOD" and 556 as
            // "MEM".
            members << qMakePair(parts.value(0), parts.value(1, QStringLiteral("MEM")));
        }
        if (!_server.isConnected())
            return yes(false);
        QStringList refs;
        for (const CtiCall &c : _server.meetMe(words[1], words[2], members))
            refs << c.messagingRefNum;
        return yes(true, refs.join(' '));
    }
    if (cmd == QLatin1String("confjoin") && (words.size() == 4 || words.size() == 5)) {
        bool okCount = false;
        const int count = words[3].toInt(&okCount);
        if (!okCount || count < 0)
            return QStringLiteral("error COUNT must be a whole number");
        // As with the other commands that return calls instead of a flag, the link is tested
        // first. A count of 0 is accepted and gives a plain "ok".
        if (!_server.isConnected())
            return yes(false);
        QStringList refs;
        for (const CtiCall &c :
             _server.confJoinMany(words[1], words[2], count, words.value(4).split(',', Qt::SkipEmptyParts)))
            refs << c.messagingRefNum;
        return yes(true, refs.join(' '));
    }
    if ((cmd == QLatin1String("confleave") && words.size() == 3) ||
        (cmd == QLatin1String("confend") && words.size() == 2)) {
        bool okCount = true;
        // The value -1 means all members to confLeaveFirst(), so a typed negative count is refused
        // below; "confleave C -1" is an error and not another way to end the conference.
        const int count = cmd == QLatin1String("confend") ? -1 : words[2].toInt(&okCount);
        if (!okCount || (cmd == QLatin1String("confleave") && count < 0))
            return QStringLiteral("error COUNT must be a whole number");
        return yes(true, QString::number(_server.confLeaveFirst(words[1], count)));
    }
    if (cmd == QLatin1String("confrec") && words.size() == 3 &&
        (words[2] == QLatin1String("on") || words[2] == QLatin1String("off"))) {
        // Tested apart from the send, since yes() would report a missing conference as a missing
        // connection.
        if (!_server.conference(words[1]))
            return QStringLiteral("error no conference %1").arg(words[1]);
        return yes(_server.confRecord(words[1], words[2] == QLatin1String("on")));
    }
    if (cmd == QLatin1String("confhangup") && words.size() == 2 &&
        (words[1] == QLatin1String("on") || words[1] == QLatin1String("off"))) {
        // The switch is stored in the server's scenario itself, not beside it.
        _server.setConferenceHangup(words[1] == QLatin1String("on"));
        return yes(true);
    }
    if (cmd == QLatin1String("confs")) {
        QStringList confs;
        // The optional is dereferenced without a test, which relies on conferenceIds() listing
        // just those ids that conference() finds.
        for (const QString &id : _server.conferenceIds())
            confs << QStringLiteral("%1:%2").arg(id).arg(_server.conference(id)->members.size());
        return yes(true, confs.join(' '));
    }
    if (cmd == QLatin1String("status") && words.size() >= 3) {
        const auto c = lookup(words[1]);
        if (!c)
            return unknownCall(words[1]);
        // Each extra is a single word, and one left out is sent as an empty string.
        return yes(_server.status(*c, words[2], words.value(3), words.value(4)));
    }
    if (cmd == QLatin1String("sequence") && words.size() == 4) {
        const auto c = lookup(words[1]);
        if (!c)
            return unknownCall(words[1]);
        bool ok = false;
        const qint64 step = words[2].toLongLong(&ok);
        if (!ok || step < 0)
            return QStringLiteral("error bad step");
        // Later steps run after this command has answered, so "ok" says that the sequence was
        // started, not that its messages went out. "sequence REF 500 CALLING,CONNECT" sends
        // CALLING at once and CONNECT 500 ms later.
        _server.statusSequence(*c, words[3].split(',', Qt::SkipEmptyParts), step);
        return QStringLiteral("ok");
    }
    if ((cmd == QLatin1String("end") || cmd == QLatin1String("endstatus") || cmd == QLatin1String("faxend") ||
         cmd == QLatin1String("nak") || cmd == QLatin1String("faxstart") ||
         cmd == QLatin1String("callstart")) &&
        words.size() >= 2) {
        const auto c = lookup(words[1]);
        if (!c)
            return unknownCall(words[1]);
        if (cmd == QLatin1String("end"))
            return yes(_server.callEnd(*c));
        if (cmd == QLatin1String("endstatus"))
            return yes(_server.callEndStatus(*c, restAfter(line, 2)));
        if (cmd == QLatin1String("faxend"))
            return yes(_server.faxEnd(*c, restAfter(line, 2)));
        if (cmd == QLatin1String("faxstart"))
            return yes(_server.faxStart(*c));
        if (cmd == QLatin1String("callstart"))
            return yes(_server.callStart(*c));
        // Reached for "nak" alone, as the other names of the group have returned by now. A name
        // added to the group's condition without its own branch would send a NAK.
        return yes(_server.sendNak(*c));
    }
    if (cmd == QLatin1String("mailbox") && words.size() >= 3) {
        if (words[2] == QLatin1String("clear") && words.size() == 3) {
            _web.setMailbox(words[1], {});
            return QStringLiteral("ok");
        }
        bool ok = false;
        // value() gives an empty string when the word is missing, so the number fails to parse and
        // the usage text is returned, where an index would run past the list.
        const int n = words.value(3).toInt(&ok);
        if (words[2] != QLatin1String("fill") || words.size() != 4 || !ok || n < 0 || n > 100000)
            return QStringLiteral("error mailbox ACCOUNT fill N | mailbox ACCOUNT clear");
        _web.fillMailbox(words[1], n);
        return QStringLiteral("ok %1").arg(n);
    }
    if ((cmd == QLatin1String("maillist") || cmd == QLatin1String("mailexpunge")) &&
        (words.size() == 3 || words.size() == 4)) {
        // Starts as true because without a fourth word nothing is parsed and the delay is simply
        // 0. The upper limit of 3600000 ms is one hour.
        bool ok = true;
        const qint64 delay = words.size() == 4 ? words[3].toLongLong(&ok) : 0;
        if (!ok || delay < 0 || delay > 3600000)
            return QStringLiteral("error bad delay %1").arg(words.value(3));
        // The account's present script is read, changed and written back, so setting the LIST
        // answer leaves the EXPUNGE answer as it was, and the reverse. The delay is replaced
        // together with its answer: "maillist A NOTXML 500" followed by "maillist A OK" brings it
        // back to 0.
        CtiAccountScript script = _web.accountScript(words[1]);
        const QString answer = words[2] == QLatin1String("OK") ? QString() : words[2];
        if (cmd == QLatin1String("maillist")) {
            script.mailList = answer;
            script.mailListDelayMs = delay;
        } else {
            script.mailExpunge = answer;
            script.mailExpungeDelayMs = delay;
        }
        _web.setAccountScript(words[1], script);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("scenario") && words.size() == 2) {
        QString error;
        // Loaded completely before it is applied, so a file that fails to load leaves both servers
        // on their current scenario.
        const auto s = CtiScenario::load(words[1], &error);
        if (!s)
            return QStringLiteral("error ") + error;
        setScenario(*s);
        return QStringLiteral("ok");
    }
    if (cmd == QLatin1String("loggedin"))
        return QStringLiteral("ok ") + _server.loggedIn().join(' ');
    // Answers with the number of messages, not their text.
    if (cmd == QLatin1String("received"))
        return QStringLiteral("ok %1").arg(_server.received().size());
    if (cmd == QLatin1String("help"))
        return QStringLiteral("ok\n") + help();
    if (cmd == QLatin1String("quit")) {
        // Only signals the wish to quit; ending the program is left to whoever is connected. A
        // directly connected slot runs before the "ok" is returned.
        emit quitRequested();
        return QStringLiteral("ok");
    }
    // A known command with the wrong number of words ends here too, so "refuse" alone is reported
    // as unknown.
    return QStringLiteral("error unknown command: %1 (try help)").arg(words[0]);
}
