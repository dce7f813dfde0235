// A first start of the zdrvx binary with no settings file, against the ctisim binary on a private X
// display: the wizard's form shows under the header; a number typed with the X keyboard and a press on the
// button check the password; a wrong number shows its error beside the moved button; the right one logs
// the account in (ctisim sees the check and LOGI1), the content slides in, and the settings file on disk
// holds the account as the selected one. Each state is grabbed from the screen and kept as a PNG
// (ZDRVX_SHOTS, else tests/shots/ in the build folder).
#include "assets/Style.h"
#include "assets/style/AboutStyle.h"
#include "assets/style/MainContentStyle.h"
#include "assets/style/SetupStyle.h"
#include "data/SettingsFile.h"
#include "support/AppOnDisplayFixture.h"
#include "support/StoredSettings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using screen_test::countNear;
using screen_test::keep;
using screen_test::near;
using screen_test::rgb;

class FirstRunLoginOnScreenTest : public AppOnDisplayFixture {
protected:
    void SetUp() override
    {
        startDisplayAndServer(R"({"default": {"login": "PASS"},
                                  "accounts": {"5550000": {"web": "BADPW"}}})");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(QFile::exists(settingsPath()));
        launchApp();
    }
    QString settingsPath() const { return QDir(data.path()).filePath(SettingsFile::FILE_NAME); }
    // The form's places on the 1024 by 768 surface: centred in the 1024 by 648 area under the header.
    static QPoint insideAt()
    {
        const SetupStyle &st = setupStyle();
        return {int(512 - st.formWidth / 2), 120 + int(std::floor(324 - st.formHeight() / 2 + 0.5))};
    }
    static QPoint numberField()
    {
        const SetupStyle &st = setupStyle();
        return insideAt() + QPoint(200, int(st.fieldTop + st.fieldHeight / 2));
    }
    static QPoint passwordField()
    {
        const SetupStyle &st = setupStyle();
        return numberField() + QPoint(0, int(st.fieldHeight + st.fieldGap));
    }
    static QPoint buttonAt(qreal x)
    {
        const SetupStyle &st = setupStyle();
        return insideAt() + QPoint(int(x + st.buttonWidth / 2), int(st.buttonTop + st.buttonHeight / 2));
    }
    static bool formShown(const QImage &img)
    {
        const QPoint f = numberField();
        const int left = insideAt().x();
        // Both white field boxes at rest (the left edge where it lands), the button's green, no content.
        return rgb(img, left + 2, f.y()) == Style::PanelWhite &&
               rgb(img, left - 3, f.y()) != Style::PanelWhite &&
               rgb(img, passwordField().x() + 250, passwordField().y()) == Style::PanelWhite &&
               countNear(img, QRect(buttonAt(170) - QPoint(60, 10), QSize(30, 20)), Style::Green, 40) > 100;
    }
    // The button's right end at its place for X, not beyond.
    static bool buttonAtRest(const QImage &img, qreal x)
    {
        const SetupStyle &st = setupStyle();
        const QPoint mid = buttonAt(x);
        const int right = mid.x() + int(st.buttonWidth / 2);
        return near(rgb(img, right - 4, mid.y() + 12), Style::GreenDark, 40) &&
               !near(rgb(img, right + 4, mid.y() + 12), Style::GreenDark, 40);
    }
    static int errorPixels(const QImage &img)
    {
        const SetupStyle &st = setupStyle();
        const QPoint in = insideAt();
        return countNear(
            img, QRect(in.x(), in.y() + int(st.buttonTop), int(st.buttonErrorX), int(st.buttonHeight)),
            QColor(st.errorColour).rgb() & 0xFFFFFF, 40);
    }
    void fill(QPoint field, const QString &text)
    {
        x.click(win, field);
        x.key(QStringLiteral("a"), {QStringLiteral("Control_L")});
        x.key(QStringLiteral("BackSpace"));
        x.type(text);
    }
};

} // namespace

TEST_F(FirstRunLoginOnScreenTest, TheWizardLogsTheFirstAccountInAndTheFileKeepsIt)
{
    bool held = false;
    const QImage form = waitForShown(formShown, 10000, &held);
    keep(QStringLiteral("e2e-wizard-form"), form);
    ASSERT_TRUE(held) << "no wizard form on screen";
    EXPECT_NE(rgb(form, 600, 200), Style::PanelWhite) << "the content came without the wizard";

    // A number the service refuses: the error beside the button, which moved right.
    const int from = int(sim.logLines().size());
    fill(numberField(), QStringLiteral("5550000"));
    fill(passwordField(), QStringLiteral("secret"));
    x.click(win, buttonAt(170));
    ASSERT_TRUE(sim.waitForLog("HTTP POST \\S*checkpw2\\.php .*dnis=5550000", 5000, from));
    const QImage refused = waitForShown(
        [](const QImage &img) { return errorPixels(img) > 80 && buttonAtRest(img, 320); }, 5000, &held);
    keep(QStringLiteral("e2e-wizard-bad-password"), refused);
    ASSERT_TRUE(held) << "no error text";
    EXPECT_FALSE(sim.waitForLog("LOGI1", 0, from)) << "a refused account was logged in";

    // The right number, the button pressed where it stands now.
    fill(numberField(), QStringLiteral("5551001"));
    x.click(win, buttonAt(320));
    ASSERT_TRUE(sim.waitForLog("HTTP POST \\S*checkpw2\\.php .*dnis=5551001", 5000, from));
    ASSERT_TRUE(sim.waitForLog("<<< LOGI1\\|5551001\\|", 8000, from));
    for (const QString &line : sim.logLines())
        EXPECT_FALSE(line.contains("secret")) << "the password reached the log: " << line.toStdString();

    // The content slides in over the wizard's place.
    const QImage loggedIn = waitForShown(
        [](const QImage &img) {
            // The white box, the tab column left of it and, once the slide has ended, the start section (the
            // about page: its logo on its plate) in the box.
            return rgb(img, 600, 200) == Style::PanelWhite &&
                   countNear(img, QRect(20, 140, 160, 400), mainContentStyle().tab, 2) > 2000 &&
                   countNear(img, QRect(390, 218, 406, 70), aboutStyle().plate, 4) > 3000;
        },
        8000, &held);
    keep(QStringLiteral("e2e-wizard-logged-in"), loggedIn);
    ASSERT_TRUE(held) << "no content after the login";

    // The settings file holds the account, enciphered, as the selected one.
    std::optional<SaveData::BaseData> stored;
    ASSERT_TRUE(XvfbSession::waitUntil(
        [&] {
            stored = readStoredSettings(settingsPath(), sim.config().lockKey, PlainSettings::Refuse);
            return stored && !stored->accounts.isEmpty();
        },
        5000));
    ASSERT_EQ(stored->accounts.size(), 1);
    const QVariantMap account = *stored->accounts[0];
    EXPECT_EQ(account.value("username").toString(), "5551001");
    EXPECT_EQ(account.value("nickname").toString(), "5551001");
    EXPECT_EQ(account.value("password").toString(), "secret");
    EXPECT_EQ(account.value("isSelected").toString(), "true");
    QFile raw(settingsPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("secret"));
}
