/*
 * Defines the program-wide static state with its start values, fills the addresses from the
 * configuration, and keeps the diagnostic log free of login passwords. Log lines enter through
 * addLog, which masks them before they are stored. The address members begin as bare script names
 * and gain their host when applyConfig runs. The start values stand both in the definitions and in
 * reset(), so a new member or a changed default has to be entered in both places.
 */
#include "data/MainData.h"

#include "data/WindowData.h"
#include "util/AppConfig.h"

namespace {

const QString kValidPassword = QStringLiteral("checkpw2.php");
// The markers <dnis> and <pw> are plain text here; applyConfig keeps them and only puts the base
// address in front.
const QString kMailAction = QStringLiteral("mail_frontend.php?action=LIST&dnis=<dnis>&pw=<pw>");
const QString kMailFe = QStringLiteral("mail_frontend.php");

// NaN cannot be mistaken for a real coordinate such as 0. It is unequal even to itself, so a test
// for it needs std::isnan, not ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

bool MainData::MOBILE = false;
QString MainData::OS_DESKTOP;
QString MainData::APP_VERSION;
QString MainData::BUILD_DATE;
bool MainData::INTERNET_ACCESS = true;

QString MainData::URL_SOCKET_IP;
int MainData::URL_SOCKET_PORT = 7399;
QString MainData::URL_BASE;
QString MainData::URL_VALID_PASSWORD = kValidPassword;
QString MainData::URL_MAIL_ACTION = kMailAction;
QString MainData::URL_MAIL_FE = kMailFe;
QString MainData::URL_EMAIL_LOG;
QString MainData::URL_WC_AUDIO;

// The section names are inline members defined earlier, in the header, so they are already
// initialised when this list copies them.
const QStringList MainData::MAIN_SECTIONS = {MAIN_MAILBOX,  MAIN_MAKE_A_CALL, MAIN_CALL_HISTORY,
                                             MAIN_ACCOUNTS, MAIN_SETTINGS,    MAIN_ABOUT};
QString MainData::MAIN_START_SECTION;
bool MainData::ANY_SECTION_SELECTED = false;

bool MainData::ANIMATE = true;
bool MainData::CALLS_GROUP = false;
bool MainData::CALLS_SHRINK = true;
bool MainData::CALLS_SILENCE = false;
double MainData::CALLS_ALPHA = 1;
double MainData::CALL_POS_X = kNaN;
double MainData::CALL_POS_Y = kNaN;
bool MainData::ADD_TO_STARTUP = true;

int MainData::ACTIVE_CALLS = 0;
int MainData::ACTIVE_CALL_WINDOWS = 0;
bool MainData::CALLS_LIST = true;
bool MainData::MAILBOX_OLD = false;
std::shared_ptr<WindowData> MainData::WINDOW_MAIN;

QStringList MainData::LOG;

QString MainData::maskPassword(const QString &line)
{
    // Login fields: LOGIn, username, password, system text, date (the first login adds "LOGGEDIN"), each
    // followed by "|". The fixed fields after the password are counted from the end, so a password holding
    // "|" is still masked whole; a cut-off message is masked to its end.
    static const QString logins[] = {QStringLiteral("LOGI1|"), QStringLiteral("LOGI2|")};
    static const QString loggedIn = QStringLiteral("|LOGGEDIN|");
    for (const QString &tag : logins) {
        const qsizetype at = line.indexOf(tag);
        // Only a message that begins with the tag, bare or after a log prefix, is a login; the same
        // letters inside another message's field are left alone.
        if (at < 0 || line.indexOf(QLatin1Char('|')) != at + tag.size() - 1 ||
            (at > 0 && line[at - 1] != QLatin1Char(' ')))
            continue;
        const qsizetype userEnd = line.indexOf(QLatin1Char('|'), at + tag.size());
        // Without a bar after the username the message ends before any password, so there is
        // nothing to mask.
        if (userEnd < 0)
            return line;
        const qsizetype pwStart = userEnd + 1;
        const int fieldsAfter = (tag.startsWith(QLatin1String("LOGI1")) && line.endsWith(loggedIn)) ? 3 : 2;
        qsizetype pwEnd = line.size();
        // A closing bar ends the last field and must not be counted as the start of one. For
        // "LOGI2|bob|a|b|sys|date|" the backward search begins before the final bar, finds the bar
        // before "date", then the one before "sys", and so masks "a|b".
        qsizetype bar = line.endsWith(QLatin1Char('|')) ? line.size() - 1 : line.size();
        int found = 0;
        while (found < fieldsAfter && bar > pwStart) {
            // The loop condition keeps bar - 1 from going negative, which lastIndexOf would take
            // as a position counted from the end.
            bar = line.lastIndexOf(QLatin1Char('|'), bar - 1);
            if (bar < pwStart)
                break;
            ++found;
        }
        // With too few bars found, pwEnd stays at the end of the line and everything after the
        // username is masked.
        if (found == fieldsAfter)
            pwEnd = bar;
        QString out = line;
        // The mask has a fixed length, so it does not reveal how long the password is.
        out.replace(pwStart, pwEnd - pwStart, LOG_PASSWORD_MASK);
        return out;
    }
    return line;
}

void MainData::addLog(const QString &line)
{
    // Makes room before the append, so the list does not grow past LOG_MAX here.
    while (LOG.size() >= LOG_MAX)
        LOG.removeFirst();
    LOG.append(maskPassword(line));
}

void MainData::applyConfig(const AppConfig &config)
{
    URL_SOCKET_IP = config.host;
    // A port of zero or less keeps the port already set, 7399 at the start.
    if (config.port > 0)
        URL_SOCKET_PORT = config.port;
    URL_BASE = config.webBase;
    // Built from the constants rather than from the members' current values, so a second run does
    // not add the prefix twice. No slash is inserted: webBase has to end with its own.
    URL_VALID_PASSWORD = URL_BASE + kValidPassword;
    URL_MAIL_ACTION = URL_BASE + kMailAction;
    URL_MAIL_FE = URL_BASE + kMailFe;
    URL_EMAIL_LOG = config.logUrl;
    URL_WC_AUDIO = config.callerAudioUrl;
}

void MainData::reset()
{
    MOBILE = false;
    OS_DESKTOP.clear();
    APP_VERSION.clear();
    BUILD_DATE.clear();
    INTERNET_ACCESS = true;
    URL_SOCKET_IP.clear();
    URL_SOCKET_PORT = 7399;
    URL_BASE.clear();
    URL_VALID_PASSWORD = kValidPassword;
    URL_MAIL_ACTION = kMailAction;
    URL_MAIL_FE = kMailFe;
    URL_EMAIL_LOG.clear();
    URL_WC_AUDIO.clear();
    MAIN_START_SECTION.clear();
    ANY_SECTION_SELECTED = false;
    ANIMATE = true;
    CALLS_GROUP = false;
    CALLS_SHRINK = true;
    CALLS_SILENCE = false;
    CALLS_ALPHA = 1;
    CALL_POS_X = kNaN;
    CALL_POS_Y = kNaN;
    ADD_TO_STARTUP = true;
    ACTIVE_CALLS = 0;
    ACTIVE_CALL_WINDOWS = 0;
    CALLS_LIST = true;
    MAILBOX_OLD = false;
    // Gives up only this holder's share; the window data lives on while another shared pointer
    // holds it.
    WINDOW_MAIN.reset();
    LOG.clear();
}
