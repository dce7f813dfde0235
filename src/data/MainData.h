#pragma once
// The one static holder of shared constants, run-time flags, option mirrors and the diagnostic log.

#include <QString>
#include <QStringList>

#include <limits>
#include <memory>

struct AppConfig;
class WindowData;

class MainData {
public:
    MainData() = delete;

    // Platform, build and connectivity.
    static bool MOBILE;
    static QString OS_DESKTOP;
    static inline const QString OS_DESKTOP_WINDOWS = QStringLiteral("Windows");
    static inline const QString OS_DESKTOP_MAC = QStringLiteral("Macintosh");
    static inline const QString OS_DESKTOP_LINUX = QStringLiteral("Linux");
    static QString APP_VERSION;
    static QString BUILD_DATE;
    static constexpr int FRAME_RATE_ACTIVE = 60;
    static constexpr int FRAME_RATE_DEACTIVE = 1;
    static bool INTERNET_ACCESS;

    // Call-control server and web service; hosts come from the configuration (applyConfig).
    static QString URL_SOCKET_IP;
    static int URL_SOCKET_PORT;
    static QString URL_BASE;
    static QString URL_VALID_PASSWORD;
    static QString URL_MAIL_ACTION;
    static QString URL_MAIL_FE;
    static QString URL_EMAIL_LOG;
    static QString URL_WC_AUDIO;

    // Sections of the main surface (also the tab labels).
    static inline const QString MAIN_MAILBOX = QStringLiteral("Mailbox");
    static inline const QString MAIN_MAKE_A_CALL = QStringLiteral("Make A Call");
    static inline const QString MAIN_CALL_HISTORY = QStringLiteral("Call History");
    static inline const QString MAIN_FAX_HISTORY = QStringLiteral("Fax History");
    static inline const QString MAIN_ACCOUNTS = QStringLiteral("Accounts");
    static inline const QString MAIN_SETTINGS = QStringLiteral("Global Settings");
    static inline const QString MAIN_ABOUT = QStringLiteral("About");
    static const QStringList MAIN_SECTIONS;
    static QString MAIN_START_SECTION;
    static bool ANY_SECTION_SELECTED;

    // Mirrors of the global options of the settings file.
    static bool ANIMATE;
    static bool CALLS_GROUP;
    static bool CALLS_SHRINK;
    static bool CALLS_SILENCE;
    static double CALLS_ALPHA;
    static double CALL_POS_X;
    static double CALL_POS_Y;
    static bool ADD_TO_STARTUP;

    // Run-time state.
    static int ACTIVE_CALLS;
    static int ACTIVE_CALL_WINDOWS;
    static bool CALLS_LIST;
    static bool MAILBOX_OLD;
    static std::shared_ptr<WindowData> WINDOW_MAIN;

    // Desktop window types, sizes and cursor names.
    static inline const QString TYPE_MAIN = QStringLiteral("main");
    static inline const QString TYPE_CALL = QStringLiteral("call");
    static constexpr int NOTIFY_WIDTH = 210;
    static constexpr int NOTIFY_HEIGHT = 90;
    static inline const QString CURSOR_TB = QStringLiteral("cursor_tb");
    static inline const QString CURSOR_LR = QStringLiteral("cursor_lr");
    static inline const QString CURSOR_BS = QStringLiteral("cursor_bs");
    static inline const QString CURSOR_FS = QStringLiteral("cursor_fs");

    // The diagnostic log: the last LOG_MAX lines, oldest first.
    static constexpr int LOG_MAX = 200;
    static inline const QString LOG_PASSWORD_MASK = QStringLiteral("********");
    static QStringList LOG;
    // Appends LINE, dropping the oldest beyond LOG_MAX; the password of a login message never reaches the
    // log.
    static void addLog(const QString &line);
    // LINE with the password field of a LOGI1/LOGI2 message (bare or after a log prefix) masked.
    static QString maskPassword(const QString &line);

    // Takes the hosts and web addresses from the configuration; the web-service paths end up prefixed with
    // URL_BASE once, however often this runs.
    static void applyConfig(const AppConfig &config);
    // Every member back to its start value (a fresh run; used by tests).
    static void reset();
};
