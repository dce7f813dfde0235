// From process start to the first painted frame of the main window: the application's own entry (main() of
// src/main.cpp, compiled in under another name) started as a new process for every run, logged in against
// the ctisim binary with one stored account. The launcher takes the monotonic clock just before it spawns
// the process; the process notes when its QApplication is made, when the splash is painted, when the event
// loop first turns, when the stage's window finishes its first paint, when the splash goes and the frame
// after that. Medians of the runs (target < 300 ms to the first window).
//
// usage: StartupBench [--runs N]   (N counted runs after one warm-up, default 15)

#include "support/BenchSupport.h"
#include "support/CtisimHarness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

int zdrvxMain(int argc, char **argv);

namespace {
constexpr const char *LAUNCH_ENV = "ZDRVX_BENCH_LAUNCH_NS";

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// --- the started process

// Watches the application's windows from the moment its QApplication exists.
class FirstFrames : public QObject {
public:
    explicit FirstFrames(qint64 launchNs) : _launch(launchNs), _app(sinceLaunch()) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The first turn of the event loop (the application's build runs on the clock's first timer).
        if (event->type() == QEvent::Timer && _loop < 0)
            _loop = sinceLaunch();
        if (event->type() == QEvent::Hide && qobject_cast<QSplashScreen *>(watched) && _splashGone < 0)
            _splashGone = sinceLaunch();
        if (event->type() != QEvent::Paint || _inPaint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (qobject_cast<QSplashScreen *>(widget)) {
            if (_splash >= 0)
                return false;
            _splash = paintedAt(widget, event);
            return true;
        }
        // The stage's drawing: the view's viewport.
        auto *view = qobject_cast<QGraphicsView *>(widget->parentWidget());
        if (!view || view->viewport() != widget)
            return false;
        // The paint is delivered here, so that its end is what is timed.
        const double at = paintedAt(widget, event);
        if (_window < 0)
            _window = at;
        if (_splashGone >= 0 && _surface < 0) {
            _surface = at;
            std::printf("startup: window %.2f splash %.2f built %.2f surface %.2f app %.2f loop %.2f\n",
                        _window, _splash, _splashGone, _surface, _app, _loop);
            std::fflush(stdout);
            // Nothing after the first frame is measured; the settings and the link need no orderly end here.
            std::_Exit(0);
        }
        return true;
    }

private:
    double sinceLaunch() const { return (monotonicNs() - _launch) / 1e6; }
    double paintedAt(QWidget *widget, QEvent *event)
    {
        _inPaint = true;
        QCoreApplication::sendEvent(widget, event);
        _inPaint = false;
        return sinceLaunch();
    }

    qint64 _launch;
    double _app;
    bool _inPaint = false;
    double _loop = -1, _window = -1, _splash = -1, _splashGone = -1, _surface = -1;
};

FirstFrames *g_frames = nullptr;

// Runs as every QApplication is made; main() makes a plain QCoreApplication first, which is passed over.
void watchFirstFrames()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QByteArray launch = qgetenv(LAUNCH_ENV);
    if (!app || launch.isEmpty() || g_frames)
        return;
    g_frames = new FirstFrames(launch.toLongLong());
    app->installEventFilter(g_frames);
}
Q_COREAPP_STARTUP_FUNCTION(watchFirstFrames)

// --- the launcher

struct Run {
    double window = -1, splash = -1, built = -1, surface = -1, app = -1, loop = -1;
};

std::optional<Run> launchOnce(const QString &self, const QString &config, const QByteArray &settingsXml)
{
    QTemporaryDir data;
    QFile f(QDir(data.path()).filePath(QStringLiteral("settings.xml")));
    if (!data.isValid() || !f.open(QIODevice::WriteOnly) || f.write(settingsXml) != settingsXml.size())
        return std::nullopt;
    f.close();
    const std::string exe = self.toStdString(), configArg = config.toStdString(),
                      dataArg = data.path().toStdString();
    std::vector<char *> args{const_cast<char *>(exe.c_str()),
                             const_cast<char *>("--child"),
                             const_cast<char *>("--config"),
                             const_cast<char *>(configArg.c_str()),
                             const_cast<char *>("--data-dir"),
                             const_cast<char *>(dataArg.c_str()),
                             nullptr};
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const qint64 launch = monotonicNs();
    const std::string launchVar = std::string(LAUNCH_ENV) + "=" + std::to_string(launch);
    std::vector<char *> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, LAUNCH_ENV, std::strlen(LAUNCH_ENV)) != 0)
            env.push_back(*e);
    }
    env.push_back(const_cast<char *>(launchVar.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buf[512];
        ssize_t n = 0;
        while ((n = read(out[0], buf, sizeof buf)) > 0)
            text.append(buf, size_t(n));
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    Run r;
    if (spawned != 0 ||
        std::sscanf(text.c_str(), "startup: window %lf splash %lf built %lf surface %lf app %lf loop %lf",
                    &r.window, &r.splash, &r.built, &r.surface, &r.app, &r.loop) != 6)
        return std::nullopt;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        // The entry sees the command line the application is started with.
        argv[1] = argv[0];
        return zdrvxMain(argc - 1, argv + 1);
    }
    bench::useOffscreenByDefault();
    const int runs = bench::runsArg(argc, argv, 15);
    QApplication app(argc, argv);
    CtisimProcess sim;
    QString error;
    if (!sim.start(
            R"({"default": {"login": "FAIL"}, "accounts": {"1001": {"login": "PASS", "web": "PASS"}}})", {},
            &error)) {
        std::printf("startup: ctisim does not start: %s\n", qPrintable(error));
        return 1;
    }
    const QByteArray settingsXml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
                                   "    <account nickname=\"Office\" username=\"1001\" password=\"bench\" "
                                   "ringtone=\"DEFAULT\" isSelected=\"true\"/>\n  </accounts>\n</data>\n";
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> window, splash, built, surface, made, loop;
    int failures = 0;
    for (int i = 0; i <= runs; ++i) {
        const std::optional<Run> r = launchOnce(self, sim.configFile(), settingsXml);
        if (!r) {
            ++failures;
            continue;
        }
        if (i == 0)
            continue; // the warm-up: the files come into the page cache
        window.push_back(r->window);
        splash.push_back(r->splash);
        built.push_back(r->built);
        surface.push_back(r->surface);
        made.push_back(r->app);
        loop.push_back(r->loop);
    }
    if (window.empty()) {
        std::printf("startup: no run reported its first frame (%d failed)\n", failures);
        return 1;
    }
    const auto [lo, hi] = std::minmax_element(window.begin(), window.end());
    std::printf(
        "startup: first window frame median %.1f ms (range %.1f-%.1f) of %zu runs (target < 300: %s); "
        "QApplication made %.1f ms, splash painted %.1f ms, event loop running %.1f ms (the adapter, the "
        "controller and the surface are built in its first turn, before the window's first frame), splash "
        "closed %.1f ms, the frame after it %.1f ms (medians)%s\n",
        median(window), *lo, *hi, window.size(), median(window) < 300 ? "met" : "MISSED", median(made),
        median(splash), median(loop), median(built), median(surface),
        failures ? qPrintable(QStringLiteral(" (%1 runs failed)").arg(failures)) : "");
    return 0;
}
