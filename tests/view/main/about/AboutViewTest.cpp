// The about section as a person uses it on the real window: its texts and layout, hide mode, the version
// line's toggle with SUBMIT LOG, the website and e-mail formats, the mail link handed to the system, the
// instruction overlay on the manual clock, and the log post as the simulated web service receives it.
#include "view/main/about/AboutView.h"

#include "assets/style/AboutStyle.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "model/ThemeModel.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/shell/AppShell.h"
#include "support/CtisimHarness.h"
#include "support/DisplayFixture.h"
#include "support/EventLoopWait.h"
#include "view/widget/GenButView.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrlQuery>

namespace {

// The system's handler of links, standing in for the browser and the mail program.
class LinkShell : public AppShell {
public:
    // Records the address before judging it, so a link the shell would turn down still shows in
    // the list. Nothing is launched; the answer is isBrowsable's verdict.
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return isBrowsable(url);
    }
    // Grows for the whole test, so a test that counts links clears it just before its click.
    QList<QUrl> opened;
};

// An HTTPS peer on the loopback address with the fixture certificate: "/log" answers with a redirect to
// LOCATION, every other path with 200.
class RedirectingTlsServer : public QObject {
public:
    // Loads the certificate and key, then sets up the server, which does not listen yet. If the
    // certificate file cannot be opened, cert stays null and listen() returns false, so the test
    // stops at its assertion instead of failing later in a handshake.
    RedirectingTlsServer()
    {
        QFile crt(QStringLiteral(ZDRVX_FIXTURES "/tls/localhost.crt"));
        QFile key(QStringLiteral(ZDRVX_FIXTURES "/tls/localhost.key"));
        if (crt.open(QIODevice::ReadOnly))
            cert = QSslCertificate(crt.readAll());
        // A copy of the process default, so the certificate and key set here belong to this server
        // alone.
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(cert);
        if (key.open(QIODevice::ReadOnly))
            c.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        _server.setSslConfiguration(c);
        // One signal may stand for several waiting connections, hence the loop until
        // nextPendingConnection() gives null. Data may come in pieces, so serve() is called again
        // on each readyRead of a socket.
        connect(&_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }
    bool listen() { return !cert.isNull() && _server.listen(QHostAddress::LocalHost); }
    // The port is picked by the system when listen() succeeds, so an address built before that is
    // useless. The path is filled in last, so a percent sign in it is not taken for a placeholder.
    QString url(const QString &path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
    }

    // Public because the test must add it to the client's trusted authorities before the first
    // post.
    QSslCertificate cert;
    // The status sent for "/log". It matters to the client: 307 keeps the method and body, while
    // 302 commonly turns a POST into a GET.
    int code = 302;
    QString location;
    QStringList requests; // "METHOD path"

private:
    // Collects a socket's bytes until a whole request is there, and returns without an answer
    // until then. With the head ending at byte 120 and a Content-Length of 30, it waits for 120 +
    // 4 + 30 = 154 bytes, the 4 being the blank line's characters.
    void serve(QTcpSocket *socket)
    {
        QByteArray &buf = _buffers[socket];
        buf += socket->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Lower case because header names may come in any case. The number is cut out from 15
        // characters on, the length of "content-length:", up to the line's end; without the header
        // the body counts as empty.
        const QByteArray head = buf.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (buf.size() < end + 4 + length)
            return;
        // "POST /log HTTP/1.1" gives "POST" at 0 and "/log" at 1; value() yields an empty array
        // where a malformed line has no such part.
        const QList<QByteArray> line = buf.left(buf.indexOf("\r\n")).split(' ');
        // The buffer belongs to the socket, not to the request, so it must be empty before a
        // kept-alive connection sends its next one. The request line was copied out above.
        buf.clear();
        const QString path = QString::fromLatin1(line.value(1));
        // Noted before the answer is written, so once the client has its answer the request is
        // already in the list.
        requests << QString::fromLatin1(line.value(0)) + ' ' + path;
        if (path == QLatin1String("/log"))
            socket->write("HTTP/1.1 " + QByteArray::number(code) +
                          " Moved\r\nLocation: " + location.toLatin1() + "\r\nContent-Length: 0\r\n\r\n");
        else
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nOK\n");
    }

    QSslServer _server;
    QHash<QTcpSocket *, QByteArray> _buffers;
};

QVariantMap aboutRecord(const QString &url, const QString &support, const QString &email,
                        const QString &copyright)
{
    return {{"url", url}, {"support", support}, {"email", email}, {"copyright", copyright}};
}

// Runs the real section against a simulated web service and a recording link shell. Much of what
// it sets is static or global: the about record, the version texts, the log address and the shell
// instance. Tests that show several sections in a loop clear, delete and null the pointer between
// rounds; the last one left is taken down by TearDown.
class AboutViewTest : public DisplayFixture {
protected:
    // A tween starts at the clock's next turn: its end values stand a moment after its duration.
    static constexpr qint64 SETTLE = 20;
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        AssetModel::getInstance().initialize();
        ThemeModel::getInstance().initialize();
        // Taken after the models are initialized, so TearDown puts back the record as it stood
        // before the test's own one replaced it.
        savedAbout = ThemeData::ABOUT_DATA;
        ThemeData::ABOUT_DATA = aboutRecord("http://www.zantrel.com", "1-800-555-0199", "support@zantrel.com",
                                            "© 2026 Zantrel Communications <b>Inc.</b>");
        MainData::APP_VERSION = "2.7.1";
        MainData::BUILD_DATE = "12/01/26 10:20:30 AM";
        AppShell::setInstance(&shell);
        QString error;
        // A failed start skips the test body, but TearDown still runs, with no section created
        // yet.
        ASSERT_TRUE(sim.start({}, &error)) << error.toStdString();
        MainData::applyConfig(sim.config());
        // The path alone, without scheme, host and port, because the service's recorded requests
        // are compared by path.
        logPath = QUrl(sim.config().logUrl).path();
    }
    void TearDown() override
    {
        // Null when the test never showed a section or deleted its last one. A test may also have
        // called clear() itself, so clear() has to bear a second call.
        if (about)
            about->clear();
        delete about;
        // The shell is a member and dies with the fixture, so the global pointer to it is
        // withdrawn first.
        AppShell::setInstance(nullptr);
        ThemeData::ABOUT_DATA = savedAbout;
        DisplayFixture::TearDown();
    }

    // The section as the content frame shows it: in the white area right of the tabs.
    AboutView *show(qreal w = 806, qreal h = 592)
    {
        // Overwrites the pointer without freeing what it held. A second call needs clear(), delete
        // and null first, or the earlier section stays on the stage and TearDown no longer reaches
        // it.
        about = AboutView::create();
        EXPECT_NE(about, nullptr);
        root()->addChild(about);
        about->setPos(190, 148);
        about->initialize({w, h, nullptr, {}});
        about->setCurWidth(w);
        about->setCurHeight(h);
        about->intro();
        advance(0);
        return about;
    }
    // The button's caption doubles as the sign of a running post: it reads SENDING... until the
    // last answer, failure or timeout, then SUBMIT LOG again.
    QString label() const { return about->mcSubmitLog->txtLabel->text(); }
    // The top of a part in the section's coordinates.
    qreal topOf(const DisplayNode *node) const { return about->mapFromItem(node, 0, 0).y(); }
    // Starts from a fresh scenario, so a delay or answer from an earlier call does not linger.
    void scriptLog(const QString &answer, qint64 delayMs = 0)
    {
        CtiScenario s;
        s.logAnswer = answer;
        s.logDelayMs = delayMs;
        sim.web().setScenario(s);
    }
    // Counts by path and ignores the method, so a redirect that arrived as a GET would be counted
    // too. The total covers the whole test; loops compare it with a count taken before.
    int logPosts()
    {
        int n = 0;
        for (const CtiWebRequest &r : sim.web().requests())
            n += r.path == logPath;
        return n;
    }
    // Shows the build date and with it SUBMIT LOG.
    void revealButton()
    {
        // Needs a shown section outside hide mode that still displays its version, since a second
        // click would hide the button again. It moves the clock 520 ms, which also carries a fresh
        // section past the 500 ms start of the instruction overlay.
        clickOn(about->txtVersion);
        advance(aboutStyle().versionFadeMs + SETTLE);
        ASSERT_TRUE(about->mcSubmitLog->isVisible());
    }

    CtisimHarness sim;
    LinkShell shell;
    QVariantMap savedAbout;
    QString logPath;
    AboutView *about = nullptr;
};

// Pins the literal values. Other tests read some of them from aboutStyle() and would follow a
// changed value without failing.
TEST_F(AboutViewTest, StyleHoldsTheFixedColoursTextsAndTimes)
{
    const AboutStyle &st = aboutStyle();
    EXPECT_EQ(st.highlightHex, "#02ae05");
    EXPECT_EQ(st.darkHex, "#393939");
    EXPECT_EQ(st.domainHex, "#B7B7B7");
    EXPECT_EQ(st.submitLabel, "SUBMIT LOG");
    EXPECT_EQ(st.sendingLabel, "SENDING...");
    EXPECT_EQ(st.versionFadeMs, 500);
    EXPECT_EQ(st.instruDelayMs, 500);
    EXPECT_EQ(st.instruFadeMs, 500);
    EXPECT_EQ(st.arrowWaitMs, 300);
    EXPECT_EQ(st.arrowMoveMs, 700);
    EXPECT_EQ(st.arrowTop, -7);
    EXPECT_EQ(st.arrowBottom, 240);
    EXPECT_EQ(st.logTimeoutMs, 30000);
    EXPECT_EQ(st.buildDateSize, 18);
    EXPECT_EQ(st.buildDateHideSize, 20);
}

TEST_F(AboutViewTest, ShowsTheVersionContactsAndNoticeAsPlainTextInTheirPlaces)
{
    show();
    EXPECT_FALSE(about->isHideMode());
    EXPECT_TRUE(about->isShowingVersion());
    EXPECT_EQ(about->txtVersion->text(), "VERSION 2.7.1");
    EXPECT_EQ(about->txtWebsite->text(), "http://www.zantrel.com");
    const auto *support = about->mcSupport->partAs<TextNode>("txtValue");
    const auto *email = about->mcEmail->partAs<TextNode>("txtValue");
    EXPECT_EQ(support->text(), "1-800-555-0199");
    EXPECT_FALSE(support->isHtml());
    EXPECT_EQ(email->text(), "support@zantrel.com");
    // The notice comes from the store: its markup is shown, not obeyed.
    EXPECT_FALSE(about->txtCopyright->isHtml());
    EXPECT_EQ(about->txtCopyright->text(), "© 2026 Zantrel Communications <b>Inc.</b>");
    EXPECT_TRUE(about->mcSupport->isVisible());
    EXPECT_TRUE(about->mcEmail->isVisible());
    // SUBMIT LOG waits for the version click.
    EXPECT_FALSE(about->mcSubmitLog->isVisible());
    EXPECT_EQ(about->mcSubmitLog->alpha(), 0);
    EXPECT_EQ(label(), "SUBMIT LOG");

    // The logo stands on its anchor, centred across it.
    ASSERT_NE(about->mcLogo->part("mcBitmap"), nullptr);
    // The bitmap is placed relative to its anchor, so its rectangle is mapped into the section
    // before it is compared with shares of the section's size.
    const QRectF logo = about->mapRectFromItem(about->mcLogo->part("mcBitmap"),
                                               about->mcLogo->part("mcBitmap")->boundingRect());
    EXPECT_EQ(logo.bottom(), 148); // 25 % of 592
    EXPECT_EQ(logo.center().x(), 403);
    EXPECT_EQ(about->mcInside->pos(), QPointF(403, 0));
    // Shares of the height are rounded to whole pixels: 0.35 × 592 = 207.2 gives 207, and 0.285 ×
    // 592 = 168.72 gives 169 for the button below.
    EXPECT_EQ(topOf(about->txtVersion), 207);  // 35 %
    EXPECT_EQ(topOf(about->mcSubmitLog), 169); // 28.5 %
    EXPECT_EQ(topOf(about->txtWebsite), 266);  // 45 %
    EXPECT_EQ(topOf(about->mcSupport), 343);   // 58 %
    // The e-mail line hangs a fixed 78 pixels below the support line rather than on a share of its
    // own.
    EXPECT_EQ(topOf(about->mcEmail), 343 + 78);
    EXPECT_EQ(topOf(about->txtCopyright), 562); // 95 %
    // Texts centred on the section.
    for (const TextNode *t : {about->txtVersion.data(), about->txtWebsite.data(), about->txtCopyright.data()})
        EXPECT_NEAR(about->mapRectFromItem(t, t->boundingRect()).center().x(), 403, 1)
            << t->name().toStdString();
    EXPECT_TRUE(windowMatchesRender());
    shot("about-section");
}

TEST_F(AboutViewTest, SideDecorationsFollowTheSize)
{
    struct Case {
        qreal w, h;
        qreal left, right, height;
    };
    // For 806 × 592, 15 % of the width is 120.9, so 121, and the right side stands at 806 - 121 =
    // 685; 80 % of the height is 473.6. The 449 row tells the minimum from the share: 0.8 × 449 =
    // 359.2 would miss 360 by more than the tolerance of 0.5.
    const Case cases[] = {
        {806, 592, 121, 685, 474}, // 15 % in, 80 % high
        {700, 450, 105, 595, 360}, // at 450 the share again
        {700, 449, 105, 595, 360}, // lower than 450: 360
        {600, 380, 90, 510, 360},
    };
    show();
    // The same section is resized through all rows, so the positions must come from the size
    // setters and not from the first layout.
    for (const Case &c : cases) {
        about->setCurWidth(c.w);
        about->setCurHeight(c.h);
        EXPECT_EQ(about->mcLeft->x(), c.left) << c.w << "x" << c.h;
        EXPECT_EQ(about->mcRight->x(), c.right) << c.w << "x" << c.h;
        EXPECT_NEAR(about->mcLeft->height(), c.height, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(about->mcRight->height(), c.height, 0.5) << c.w << "x" << c.h;
        // Half the height, rounded with halves going up: 449 / 2 = 224.5 gives 225.
        EXPECT_EQ(about->mcLeft->y(), std::floor(c.h / 2 + 0.5));
    }
}

// Hide mode follows from support and e-mail being the same text, empty or not. The e-mail line is
// then hidden in both cases, and the support line stays if it has something to show.
TEST_F(AboutViewTest, HideModeShowsTheBuildDateAndTheButtonAndIgnoresVersionClicks)
{
    struct Case {
        const char *name;
        QString text; // support and e-mail alike
        bool supportShown;
    };
    const Case cases[] = {{"both empty", "", false}, {"equal", "help@zantrel.com", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ThemeData::ABOUT_DATA = aboutRecord("http://www.zantrel.com", c.text, c.text, "notice");
        show();
        EXPECT_TRUE(about->isHideMode());
        EXPECT_EQ(about->mcSupport->isVisible(), c.supportShown);
        EXPECT_FALSE(about->mcEmail->isVisible());
        EXPECT_EQ(about->txtWebsite->text(), "BUILD DATE: 12/01/26 10:20:30 AM");
        // Larger than the 18 pixels the build date has when it replaces the version line.
        EXPECT_EQ(about->txtWebsite->font().pixelSize(), 20);
        EXPECT_TRUE(about->mcSubmitLog->isVisible());
        EXPECT_EQ(about->mcSubmitLog->alpha(), 1);
        // The button moves from its usual 28.5 % down to 50 %, and the website line, now holding
        // the build date, from 45 % to 60 %: 0.6 × 592 = 355.2, so 355.
        EXPECT_EQ(topOf(about->mcSubmitLog), 296); // 50 %
        EXPECT_EQ(topOf(about->txtWebsite), 355);  // 60 %

        clickOn(about->txtVersion);
        // Longer than the 500 ms fade, so a toggle started by mistake would have finished and
        // changed the text or alpha checked next.
        advance(600);
        EXPECT_TRUE(about->isShowingVersion());
        EXPECT_EQ(about->txtVersion->text(), "VERSION 2.7.1");
        EXPECT_EQ(about->txtVersion->alpha(), 1);
        EXPECT_TRUE(about->mcSubmitLog->isVisible());
        shot(QStringLiteral("about-hide-mode-%1").arg(c.supportShown ? "support" : "empty"));
        // The pointer goes back to null so that TearDown does not touch a deleted section if this
        // was the last round.
        about->clear();
        delete about;
        about = nullptr;
    }
}

// The text changes at the click while its alpha drops to 0 and climbs again. The button fades
// along with it, but its visibility is switched at different ends: on when the fade in starts, off
// once the fade out is over.
TEST_F(AboutViewTest, VersionClicksToggleTheBuildDateAndFadeSubmitLogInAndOut)
{
    show();
    const AboutStyle &st = aboutStyle();
    clickOn(about->txtVersion);
    EXPECT_FALSE(about->isShowingVersion());
    EXPECT_EQ(about->txtVersion->text(), "BUILD DATE: 12/01/26 10:20:30 AM");
    EXPECT_EQ(about->txtVersion->font().pixelSize(), st.buildDateSize);
    EXPECT_EQ(about->txtVersion->alpha(), 0);
    // Half of the 500 ms fade. The bounds are wide so that they hold for an eased curve as well as
    // a straight one.
    advance(250);
    EXPECT_GT(about->txtVersion->alpha(), 0.1);
    EXPECT_LT(about->txtVersion->alpha(), 0.9);
    EXPECT_TRUE(about->mcSubmitLog->isVisible());
    EXPECT_LT(about->mcSubmitLog->alpha(), 0.9);
    advance(250 + SETTLE);
    EXPECT_EQ(about->txtVersion->alpha(), 1);
    EXPECT_EQ(about->mcSubmitLog->alpha(), 1);
    EXPECT_NEAR(about->mapRectFromItem(about->txtVersion, about->txtVersion->boundingRect()).center().x(),
                403, 1);
    shot("about-build-date");

    clickOn(about->txtVersion);
    EXPECT_TRUE(about->isShowingVersion());
    EXPECT_EQ(about->txtVersion->text(), "VERSION 2.7.1");
    EXPECT_EQ(about->txtVersion->alpha(), 0);
    advance(250);
    // Still visible half way through the fade out; hiding it at the click would cut the fade
    // short.
    EXPECT_TRUE(about->mcSubmitLog->isVisible());
    advance(250 + SETTLE);
    EXPECT_EQ(about->txtVersion->alpha(), 1);
    EXPECT_FALSE(about->mcSubmitLog->isVisible());
    EXPECT_EQ(about->mcSubmitLog->alpha(), 0);
    // A click where the hidden button stands posts nothing.
    clickOn(about->mcSubmitLog);
    EXPECT_EQ(about->pendingPosts(), 0);
    EXPECT_EQ(label(), "SUBMIT LOG");
}

TEST_F(AboutViewTest, WebsiteFormatHandlesEveryAddress)
{
    // The dark opening tag, the highlight opening tag and the closing tag, kept short so that the
    // expected strings stay readable.
    const QString d = "<font color='#393939'>", g = "<font color='#02ae05'>", e = "</font>";
    struct Case {
        QString url;
        QString html;
        QString shown;
    };
    const Case cases[] = {
        {"", "", ""},
        // Scheme, "//" and three labels: the shape the format was made for.
        {"http://www.zantrel.com", "http://" + d + "www." + e + g + "zantrel" + e + d + ".com" + e,
         "http://www.zantrel.com"},
        {"https://zantrel.com", "https://" + g + "zantrel" + e + d + ".com" + e, "https://zantrel.com"},
        {"http://intranet", "http://" + d + "intranet" + e, "http://intranet"},
        {"www.zantrel.com", d + "www." + e + g + "zantrel" + e + d + ".com" + e, "www.zantrel.com"},
        {"zantrel", d + "zantrel" + e, "zantrel"},
        // More labels are shown whole, not cut after the third.
        {"https://www.zantrel.co.uk/help",
         "https://" + d + "www." + e + g + "zantrel" + e + d + ".co.uk/help" + e,
         "https://www.zantrel.co.uk/help"},
        {"http://www..", "http://" + d + "www." + e + g + e + d + "." + e, "http://www.."},
        // Markup in a stored address is text.
        {"http://<b>x</b>.y.z", "http://" + d + "&lt;b&gt;x&lt;/b&gt;." + e + g + "y" + e + d + ".z" + e,
         "http://<b>x</b>.y.z"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AboutView::formatWebsite(c.url), c.html) << c.url.toStdString();
        ThemeData::ABOUT_DATA = aboutRecord(c.url, "1-800-555-0199", "support@zantrel.com", "");
        show();
        // text() gives what a reader sees, without the colour tags and with escaped characters
        // turned back, so an address containing markup must come out exactly as stored.
        EXPECT_EQ(about->txtWebsite->text(), c.shown) << c.url.toStdString();
        about->clear();
        delete about;
        about = nullptr;
    }
}

TEST_F(AboutViewTest, EmailFormatColoursTheDomain)
{
    EXPECT_EQ(AboutView::formatEmail(""), "");
    EXPECT_EQ(AboutView::formatEmail("support@zantrel.com"),
              "support<font color='#02ae05'>@</font><font color='#B7B7B7'>zantrel.com</font>");
    // Without an "@" there is no domain to colour, and the text comes back unchanged.
    EXPECT_EQ(AboutView::formatEmail("no-at-sign"), "no-at-sign");
    EXPECT_EQ(AboutView::formatEmail("<i>a</i>@b"),
              "&lt;i&gt;a&lt;/i&gt;<font color='#02ae05'>@</font><font color='#B7B7B7'>b</font>");
}

TEST_F(AboutViewTest, EmailClickOpensTheExactMailLink)
{
    struct Case {
        QString email;
        QByteArray link;
    };
    // Characters with a meaning in a link are percent-encoded in the address: "?" becomes %3F, "="
    // %3D, "&" %26, "#" %23 and "%" itself %25. The "@" stays as it is, and the one plain "?" left
    // starts the subject.
    const Case cases[] = {
        {"support@zantrel.com", "mailto:support@zantrel.com?subject=Zantrel%20CTI%20Support"},
        // Nothing in the address starts a header or a second query field.
        {"a?cc=x@evil.com&bcc=y@z.com",
         "mailto:a%3Fcc%3Dx@evil.com%26bcc%3Dy@z.com?subject=Zantrel%20CTI%20Support"},
        {"help desk#1%@zantrel.com", "mailto:help%20desk%231%25@zantrel.com?subject=Zantrel%20CTI%20Support"},
    };
    for (const bool mobile : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.email.toStdString() + (mobile ? " mobile" : " desktop"));
            MainData::MOBILE = mobile;
            ThemeData::ABOUT_DATA = aboutRecord("http://www.zantrel.com", "1-800-555-0199", c.email, "");
            show();
            shell.opened.clear();
            EXPECT_TRUE(about->mcEmail->handCursor());
            clickOn(about->mcEmail);
            // Fatal because first() on an empty list is not allowed.
            ASSERT_EQ(shell.opened.size(), 1);
            const QUrl url = shell.opened.first();
            EXPECT_EQ(url.toEncoded(), c.link);
            // The system's handler takes it: a valid mail link.
            EXPECT_TRUE(AppShell::isBrowsable(url));
            // The encoding must lose nothing: decoded, the path is the stored address again, and
            // the query holds the subject and no other field.
            EXPECT_EQ(url.path(QUrl::FullyDecoded), c.email);
            EXPECT_EQ(QUrlQuery(url).queryItems(QUrl::FullyDecoded),
                      (QList<QPair<QString, QString>>{{"subject", "Zantrel CTI Support"}}));
            about->clear();
            delete about;
            about = nullptr;
        }
    }
    MainData::MOBILE = false;
}

TEST_F(AboutViewTest, SubmitLogPostsTheLogAsItWasAtTheClick)
{
    // A full log, its last lines carrying the characters a form body must escape.
    for (int i = 0; i < MainData::LOG_MAX; ++i)
        MainData::addLog(QStringLiteral(">>>>>>>> SENDING: PING|%1").arg(i));
    // Each line would be damaged by a form body written without escaping: "&" and "=" split
    // fields, "+" reads as a blank, "%41" would decode to "A", and "%2" is an incomplete escape.
    const QStringList special{"<<<<<< RECIEVING: a&b=c", "+1 555 0100 + more", "100% done %41%2",
                              "x&y=z+w%20"};
    for (const QString &line : special)
        MainData::addLog(line);
    ASSERT_EQ(MainData::LOG.size(), 200);
    // A copy taken before the section is shown. The comparison with the message therefore also
    // fails if showing, revealing or clicking added a line of its own ahead of the post.
    const QStringList atClick = MainData::LOG;

    show();
    revealButton();
    clickOn(about->mcSubmitLog);
    EXPECT_EQ(label(), "SENDING...");
    // Added before the test waits for the request, so a message put together late, when the
    // request is sent, would contain this line.
    MainData::addLog("LOGGED AFTER THE CLICK");

    const auto request = sim.web().waitForRequest(logPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    // One field in all: the "&" and "=" inside the log have not opened further ones.
    EXPECT_EQ(request->form.queryItems(QUrl::FullyDecoded).size(), 1);
    const QString message = request->value("message");
    EXPECT_TRUE(message.startsWith("LOG START...\n\n>>>>>>>> SENDING: PING|4\n"));
    EXPECT_EQ(message, "LOG START...\n\n" + atClick.join('\n') + '\n');
    EXPECT_TRUE(
        message.endsWith("<<<<<< RECIEVING: a&b=c\n+1 555 0100 + more\n100% done %41%2\nx&y=z+w%20\n"));
    EXPECT_FALSE(message.contains("LOGGED AFTER THE CLICK"));
    // "+" goes as %2B: a service reading "+" as a blank still gets the plus signs.
    EXPECT_TRUE(request->body.contains("%2B1%20555%200100%20%2B%20more"));

    // The answer comes over a real local connection, so the test waits on events here instead of
    // advancing the clock.
    ASSERT_TRUE(waitUntil([&] { return label() == "SUBMIT LOG"; }));
    EXPECT_EQ(about->pendingPosts(), 0);
}

TEST_F(AboutViewTest, AnEmptyLogSendsTheHeadLineOnly)
{
    MainData::LOG.clear();
    show();
    revealButton();
    clickOn(about->mcSubmitLog);
    const auto request = sim.web().waitForRequest(logPath);
    ASSERT_TRUE(request);
    // No newline follows the heading's two, unlike a filled log, whose last line is closed with
    // one.
    EXPECT_EQ(request->value("message"), "LOG START...\n\n");
    EXPECT_EQ(request->body, "message=LOG%20START...%0A%0A");
}

TEST_F(AboutViewTest, EachClickPostsAndTheLabelWaitsForTheLastAnswer)
{
    // With answers due 1000 ms after their request and clicks 500 ms apart, the first answer falls
    // at 1000 and the second at 1500 on the manual clock.
    scriptLog("", 1000);
    MainData::addLog("one line");
    show();
    revealButton();
    clickOn(about->mcSubmitLog);
    // The request must have reached the service before the clock moves, or its delay would start
    // later and the two answers would no longer fall 500 ms apart.
    ASSERT_TRUE(sim.web().waitForRequest(logPath));
    advance(500);
    clickOn(about->mcSubmitLog);
    ASSERT_TRUE(waitUntil([&] { return logPosts() == 2; }));
    EXPECT_EQ(about->pendingPosts(), 2);
    EXPECT_EQ(label(), "SENDING...");

    advance(500); // the first answer
    // The first answer lowers the count but must not restore the caption, because the second post
    // is still open.
    ASSERT_TRUE(waitUntil([&] { return about->pendingPosts() == 1; }));
    EXPECT_EQ(label(), "SENDING...");
    advance(500); // the second
    ASSERT_TRUE(waitUntil([&] { return label() == "SUBMIT LOG"; }));
    EXPECT_EQ(about->pendingPosts(), 0);
    EXPECT_EQ(logPosts(), 2);
}

TEST_F(AboutViewTest, AnEndpointThatNeverAnswersGivesUpAfterThirtySeconds)
{
    scriptLog(CtiAccountScript::SILENT);
    show();
    revealButton();
    clickOn(about->mcSubmitLog);
    ASSERT_TRUE(sim.web().waitForRequest(logPath));
    // One millisecond short of logTimeoutMs, so together with the next step the limit is tested
    // exactly and not just roughly.
    advance(29999);
    EXPECT_EQ(label(), "SENDING...");
    // The button stays usable meanwhile.
    EXPECT_TRUE(about->mcSubmitLog->isControlEnabled());
    advance(1);
    EXPECT_EQ(label(), "SUBMIT LOG");
    EXPECT_EQ(about->pendingPosts(), 0);
    shot("about-after-timeout");
}

TEST_F(AboutViewTest, AFailedPostEndsSending)
{
    // An empty url keeps the simulated service's address, "-" stands for no address at all, and
    // anything else replaces it.
    struct Case {
        const char *name;
        QString url;
        QString answer;
    };
    const Case cases[] = {
        {"nobody listening", "http://127.0.0.1:1/zdrvx/email.php", ""},
        {"server error", "", CtiAccountScript::HTTP_ERROR},
        {"no endpoint configured", "-", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the log address, which the previous round may have replaced or cleared.
        MainData::applyConfig(sim.config());
        if (c.url == "-")
            MainData::URL_EMAIL_LOG.clear();
        else if (!c.url.isEmpty())
            MainData::URL_EMAIL_LOG = c.url;
        scriptLog(c.answer);
        show();
        revealButton();
        clickOn(about->mcSubmitLog);
        // Not fatal, so that a failing round still clears and deletes its section before the next
        // one.
        EXPECT_TRUE(waitUntil([&] { return label() == "SUBMIT LOG"; }));
        EXPECT_EQ(about->pendingPosts(), 0);
        about->clear();
        delete about;
        about = nullptr;
    }
}

TEST_F(AboutViewTest, AnHttpsEndpointsRedirectToPlainHttpIsNotFollowed)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    RedirectingTlsServer tls;
    ASSERT_TRUE(tls.listen());
    // The default configuration is shared by the whole process, so the original is kept and set
    // again at the end. The peer's certificate is added to a copy, which lets the client accept
    // the peer and reach the redirect at all.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(tls.cert);
    QSslConfiguration::setDefaultConfiguration(trusting);

    struct Case {
        const char *name;
        int code;
        QString location;
        QStringList served; // what the HTTPS peer saw
        int plainPosts;     // what reached the plain-HTTP service
    };
    // The third row shows that redirects as such are followed: 307 keeps the method, so the peer
    // sees POST twice. In the first two the peer sees one request and the plain service none,
    // whichever method the redirect would have led to.
    const Case cases[] = {
        {"to plain HTTP", 307, sim.config().logUrl, {"POST /log"}, 0},
        {"to plain HTTP, as a GET", 302, sim.config().logUrl, {"POST /log"}, 0},
        {"to HTTPS", 307, tls.url("/final"), {"POST /log", "POST /final"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tls.code = c.code;
        tls.location = c.location;
        tls.requests.clear();
        // The service's list is not emptied between rounds, so the round's own posts are the
        // difference.
        const int before = logPosts();
        MainData::URL_EMAIL_LOG = tls.url("/log");
        show();
        revealButton();
        clickOn(about->mcSubmitLog);
        // The caption returns when the post is finished, redirects included, so the counts below
        // are final.
        EXPECT_TRUE(waitUntil([&] { return label() == "SUBMIT LOG"; }));
        EXPECT_EQ(tls.requests, c.served);
        EXPECT_EQ(logPosts() - before, c.plainPosts);
        about->clear();
        delete about;
        about = nullptr;
    }
    QSslConfiguration::setDefaultConfiguration(saved);
}

TEST_F(AboutViewTest, InstructionOverlayPlaysOnceOnTheFirstShowing)
{
    show();
    const AboutStyle &st = aboutStyle();
    DisplayNode *overlay = about->mcInstructions;
    DisplayNode *arrow = about->mcArrow;
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_TRUE(about->isInstructionsPending());
    // The delay runs from the intro, and the overlay is still waiting one millisecond before its
    // 500 ms are over.
    advance(499);
    EXPECT_TRUE(about->isInstructionsPending());
    advance(1); // 0.5 s after the intro
    EXPECT_FALSE(about->isInstructionsPending());
    EXPECT_EQ(arrow->y(), st.arrowTop);
    advance(500 + SETTLE);
    EXPECT_EQ(overlay->alpha(), 1);
    shot("about-instructions");
    // The arrow waits 0.3 s, goes down in 0.7 s, waits, comes up: twice; then the overlay fades out.
    struct Step {
        qint64 at; // since the overlay began, a moment after each move's end
        qreal y;
        int passes;
    };
    // Each move ends 1000 ms after the previous one, 300 of waiting and 700 of travel. The rows at
    // 1290 and 2290 fall just before the next wait ends at 1300 and 2300, so the arrow must still
    // be resting. A pass is already counted by the end of its way down, so the count is 2 at 3020,
    // not first at 4000.
    const Step steps[] = {{1000 + SETTLE, 240, 1}, {1290, 240, 1},          {2000 + SETTLE, -7, 1},
                          {2290, -7, 1},           {3000 + SETTLE, 240, 2}, {4000 + SETTLE, -7, 2}};
    // The overlay began at 500 ms and the clock has since moved 520, so the first step advances
    // 1020 - 520 = 500.
    qint64 now = 500 + SETTLE;
    for (const Step &s : steps) {
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(arrow->y(), s.y, 0.5) << s.at;
        EXPECT_EQ(about->passCount(), s.passes) << s.at;
    }
    EXPECT_TRUE(overlay->isVisible());
    // The fade out starts when the second pass ends, 4000 ms after the overlay began, and takes
    // 500 ms.
    advance(500 + SETTLE);
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(Tween::isTweening(arrow));

    // Later showings play nothing.
    about->outro();
    about->intro();
    // Longer than a complete play of 500 + 4000 + 500 = 5000 ms, so a second one would have left
    // its marks or still be running.
    advance(6000);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(arrow->y(), st.arrowTop);
}

TEST_F(AboutViewTest, ComingBackDuringTheOverlayStopsItsFadeAndTheArrowFinishes)
{
    show();
    advance(750); // the fade in is half way
    const qreal half = about->mcInstructions->alpha();
    EXPECT_GT(half, 0.2);
    EXPECT_LT(half, 0.8);
    about->outro();
    about->intro();
    advance(250);
    // Unchanged after 250 ms, in which the fade would have reached 1 had it gone on. The arrow's
    // sequence is separate and keeps running to its end, which then hides the overlay.
    EXPECT_EQ(about->mcInstructions->alpha(), half);
    advance(5000);
    EXPECT_EQ(about->passCount(), 2);
    EXPECT_EQ(about->mcArrow->y(), -7);
    EXPECT_FALSE(about->mcInstructions->isVisible());
}

TEST_F(AboutViewTest, ComingBackDuringTheFadeOutLeavesNoOverlayBehind)
{
    show();
    // In at 0.5 s, two passes of 2 s each, then the fade out from 4.5 s.
    advance(4750);
    EXPECT_EQ(about->passCount(), 2);
    ASSERT_TRUE(about->mcInstructions->isVisible());
    EXPECT_LT(about->mcInstructions->alpha(), 0.8);
    about->outro();
    about->intro();
    advance(1000);
    EXPECT_FALSE(about->mcInstructions->isVisible());
    EXPECT_EQ(about->mcInstructions->alpha(), 0);
    EXPECT_FALSE(Tween::isTweening(about->mcInstructions));
}

TEST_F(AboutViewTest, ClearStopsClicksAndLeavesNothingToCallBack)
{
    scriptLog(CtiAccountScript::SILENT);
    show();
    revealButton();
    clickOn(about->mcSubmitLog);
    ASSERT_TRUE(sim.web().waitForRequest(logPath));
    // The reveal took 520 ms, so the clock stands at 720, inside the fade in from 500 to 1000. An
    // open post, a running fade and the arrow's sequence are thus all there for clear() to end.
    advance(200); // the overlay is on its way in
    about->clear();
    EXPECT_EQ(Delay::pendingOf(about), 0);
    EXPECT_FALSE(Tween::isTweening(about->mcInstructions));
    EXPECT_FALSE(Tween::isTweening(about->mcArrow));
    EXPECT_EQ(about->pendingPosts(), 0);

    shell.opened.clear();
    // Counted after the first post, so that just the clicks on the cleared section can change it.
    const int posts = logPosts();
    clickOn(about->mcEmail);
    clickOn(about->mcSubmitLog);
    clickOn(about->txtVersion);
    // Passes both the 30000 ms limit of the abandoned post and the overlay's whole play, so a
    // leftover timer or callback would go off within it.
    advance(31000);
    EXPECT_TRUE(shell.opened.isEmpty());
    // The reveal had switched the line to the build date; a click that still worked would have
    // switched it back to true.
    EXPECT_FALSE(about->isShowingVersion());
    EXPECT_EQ(logPosts(), posts);
}

} // namespace
