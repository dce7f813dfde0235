// The zdrvx binary against the ctisim binary on a private X display: after the login the start section is
// the about page (logo plate, version line); a click on the version line brings SUBMIT LOG, and a click on
// it posts the log, with the login it sent and its password masked, to the web service, which is scripted
// not to answer so that the SENDING state stays on screen. Each state is kept as a PNG.
#include "assets/Style.h"
#include "assets/style/AboutStyle.h"
#include "support/AppOnDisplayFixture.h"
#include "util/AppConfig.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using screen_test::countNear;
using screen_test::keep;
using screen_test::near;
using screen_test::rgb;

class AboutOnScreenTest : public AppOnDisplayFixture {
protected:
    // The white box of the 1024x768 surface starts at (190,148) and is 806 by 592: the section's centre
    // line is x 593; the version line stands at 35 % and the button at 28.5 % of its height.
    static constexpr int BOX_X = 190, BOX_Y = 148, BOX_W = 806, BOX_H = 592;
    static constexpr QPoint VERSION{BOX_X + BOX_W / 2, BOX_Y + 207 + 10};
    static constexpr QPoint BUTTON_FACE{BOX_X + BOX_W / 2 - 70, BOX_Y + 169 + 16};
    static constexpr QRect LABEL{BOX_X + BOX_W / 2 - 60, BOX_Y + 169 + 6, 120, 20};

    void SetUp() override
    {
        startDisplayAndServer(R"({"default": {"login": "PASS"}, "logAnswer": "SILENT"})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(writeSettings(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n  <accounts>\n"
            "    <account nickname=\"Office\" username=\"1001\" password=\"pw7\" ringtone=\"DEFAULT\" "
            "isSelected=\"true\"/>\n  </accounts>\n</data>\n"));
        // The maker's contacts, as a configuration's [about] section gives them.
        AppConfig config = sim.config();
        config.aboutUrl = QStringLiteral("http://www.zantrel.com");
        config.aboutSupport = QStringLiteral("1-800-555-0199");
        config.aboutEmail = QStringLiteral("support@zantrel.com");
        config.aboutCopyright = QStringLiteral("© 2026 Zantrel Communications. All rights reserved.");
        ASSERT_TRUE(config.save(sim.configFile()));
        launchApp();
    }

    // The slide-in is over (the box's top-left corner in place, the "About" tab in its white selected
    // state) and the about page stands in the box: the logo's dark plate and the green "VERSION". The dark
    // chrome of a box still sliding in matches the plate and the dark text, so these alone do not tell.
    static bool aboutShown(const QImage &img)
    {
        const QRect versionLine(VERSION.x() - 80, VERSION.y() - 10, 160, 20);
        return rgb(img, BOX_X + 12, BOX_Y + 12) == Style::PanelWhite &&
               rgb(img, 100, 482) == Style::PanelWhite &&
               countNear(img, QRect(BOX_X + 200, BOX_Y + 70, BOX_W - 400, 70), aboutStyle().plate, 4) >
                   3000 &&
               countNear(img, versionLine, Style::PanelWhite, 0) > 1000 &&
               countNear(img, versionLine, QColor(aboutStyle().highlightHex).rgb(), 40) > 30;
    }
    // The button's face near its green (it lightens under the pointer and while it fades in).
    static bool buttonShown(const QImage &img)
    {
        return near(rgb(img, BUTTON_FACE.x(), BUTTON_FACE.y()), Style::Green, 60);
    }
    // The build date's text in its full colour: the version line's fade, and the button's with it, are done.
    static bool buildDateOpaque(const QImage &img)
    {
        return countNear(img, QRect(VERSION.x() - 70, VERSION.y() - 10, 270, 20), Style::TextOnPanel, 6) >
               150;
    }
};

TEST_F(AboutOnScreenTest, StartSectionPostsTheLogFromSubmitLog)
{
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|1001\\|", 10000));
    bool held = false;
    const QImage opened = waitForShown(aboutShown, 8000, &held);
    keep(QStringLiteral("e2e-about"), opened);
    ASSERT_TRUE(held) << "no about page in the white box";
    EXPECT_FALSE(buttonShown(opened)) << "SUBMIT LOG waits for the version click";

    x.click(win, VERSION);
    const QImage withButton =
        waitForShown([](const QImage &img) { return buttonShown(img) && buildDateOpaque(img); }, 6000, &held);
    keep(QStringLiteral("e2e-about-build-date"), withButton);
    ASSERT_TRUE(held) << "no SUBMIT LOG after the version click";

    const int from = static_cast<int>(sim.logLines().size());
    x.click(win, BUTTON_FACE);
    const auto post =
        sim.waitForLog("HTTP POST /zdrvx/email\\.php message=LOG%20START\\.\\.\\.%0A%0A", 10000, from);
    ASSERT_TRUE(post) << "the log post did not reach the web service";
    EXPECT_TRUE(post->contains("SENDING%3A%20LOGI1%7C1001%7C")) << post->toStdString();
    EXPECT_FALSE(post->contains("%7Cpw7%7C")) << "the password left the application";

    // The label changed under the pointer and stays while the service keeps silent.
    const QImage sending = waitForShown(
        [&](const QImage &img) {
            int changed = 0;
            for (int y = LABEL.top(); y <= LABEL.bottom(); ++y)
                for (int x0 = LABEL.left(); x0 <= LABEL.right(); ++x0)
                    changed += !near(rgb(img, x0, y), rgb(withButton, x0, y), 24);
            return changed > 20 && buttonShown(img);
        },
        6000, &held);
    keep(QStringLiteral("e2e-about-sending"), sending);
    EXPECT_TRUE(held) << "the label did not change";
}

} // namespace
