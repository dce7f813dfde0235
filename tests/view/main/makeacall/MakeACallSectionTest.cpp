// The make-a-call section on the real mobile surface with the controller and the simulated server, driven
// as a person does: tab, fields, pad keys, keyboard and INITIATE CALL through window-system events on the
// manual clock. The checks, the request as the server receives it, the histories, the result overlay and
// its timing, the account rules, the call-back, the pad's limit and caret repeat, the keyboard table and
// the sideways scroll of a long number.
#include "controller/ControllerFixture.h"

#include "assets/style/MakeACallStyle.h"
#include "data/ThemeData.h"
#include "event/CTIEvent.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/TextNode.h"
#include "view/main/makeacall/MakeACallDialButView.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/main/makeacall/MakeACallNumberView.h"
#include "view/main/makeacall/MakeACallView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/DropDownItemView.h"

#include <QLineEdit>

namespace {

const QString kRequest = QStringLiteral("^send1\\|JNXCTIREG1\\|localhost\\|00000000\\|MAKECALL\\|");

class MakeACallSectionTest : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        CtiScenario s;
        s.fallback.login = QStringLiteral("PASS");
        s.accounts[QStringLiteral("1003")].login = QStringLiteral("BADPW");
        startServer(s);
        seedSettings({{"1001", "Office", true}, {"1002", "Home"}, {"1003", "1003"}}, seedExtra());
        startApp();
        ASSERT_TRUE(waitLoginsComplete());
        ASSERT_TRUE(MainData::MOBILE);
        ASSERT_TRUE(waitUntil([&] { return store()->getAccountFromUsername("1002")->loggedIn(); }));
        MainDispatcher::addEventListener(CTIEvent::MAKE_A_CALL,
                                         [this](const BasicEvent &e) { requests.append(e.details()); });
    }
    virtual QString seedExtra() const { return {}; }

    // The section opened by its tab.
    MakeACallView *open()
    {
        MainContentView *frame = surface()->contentFrame();
        advance(3000); // the content's slide-in after the login
        clickOn(frame->tab(MainData::MAIN_MAKE_A_CALL));
        advance(1000);
        return qobject_cast<MakeACallView *>(frame->shownSection());
    }
    // A pad key pressed and released where it shows.
    void pad(MakeACallView *v, const QString &keys)
    {
        for (const QChar c : keys) {
            MakeACallDialButView *k = v->key(QString(c));
            ASSERT_NE(k, nullptr) << c.toLatin1();
            pressOn(k);
            releaseOn(k);
        }
    }
    // A field selected by a press on its band, then the digits on the pad.
    void enter(MakeACallView *v, MakeACallNumberView *field, const QString &digits)
    {
        click(stagePosOf(field->mcBG, QPointF(10, 10))); // the band beside the number
        ASSERT_EQ(v->focusedField(), field);
        pad(v, digits);
    }
    void initiate(MakeACallView *v) { clickOn(v->mcButton); }
    int requestsReceived() { return received(kRequest); }
    static QString shownLabel(MakeACallDropView *drop) { return drop->selectedLabel(); }
    // Pixels of the node's drawing close to the colour.
    static int pixelsNear(const DisplayNode *node, const QColor &c)
    {
        const QImage img = display_test::renderState(node, Qt::white, 0);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                n += std::abs(qRed(p) - c.red()) < 30 && std::abs(qGreen(p) - c.green()) < 30 &&
                     std::abs(qBlue(p) - c.blue()) < 30;
            }
        return n;
    }

    QList<QVariantMap> requests;
};

TEST_F(MakeACallSectionTest, TheSectionOpensOnTheSelectedAccountWithTheToFieldFocused)
{
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isShowing());
    EXPECT_EQ(shownLabel(v->mcAccountDrop), "Office | 1001");
    ASSERT_TRUE(v->chosenAccount());
    EXPECT_EQ(v->chosenAccount()->alias, "1001");
    ASSERT_EQ(v->mcAccountDrop->items()->size(), 3);
    EXPECT_EQ(v->mcAccountDrop->items()->at(2).label, "1003") << "a nickname equal to the number shows once";
    EXPECT_EQ(v->focusedField(), v->mcToNumber);
    EXPECT_TRUE(v->mcToNumber->drop()->input()->hasFocus());
    EXPECT_TRUE(v->mcToNumber->drop()->isCarotShowing());
    EXPECT_FALSE(v->mcMyNumber->drop()->isCarotShowing());
    EXPECT_FALSE(v->isResultShowing());
    EXPECT_EQ(v->txtButtonLabel->text(), "INITIATE CALL");
    EXPECT_EQ(v->txtAccountDir->text(), "Select the Caller ID the person you are calling will see.");
    EXPECT_EQ(v->mcToNumber->txtLabel->text(), "Where do you want to call?");
    EXPECT_EQ(v->mcMyNumber->txtLabel->text(), "Where are you now?");
    EXPECT_TRUE(v->mcToNumber->drop()->input()->lineEdit()->isReadOnly()) << "the pad is the phone's input";

    // Layout of the 1024 by 768 surface's white area.
    const MakeACallStyle &st = makeACallStyle();
    const qreal L = v->curWidth() - 283;
    EXPECT_EQ(v->fieldHeight(), std::min(180.0, std::floor((v->curHeight() - 272) / 2 + 0.5)));
    EXPECT_EQ(v->mcToNumber->pos(), QPointF(0, 170));
    EXPECT_EQ(v->mcMyNumber->pos(), QPointF(0, 172 + v->fieldHeight()));
    EXPECT_EQ(v->mcToNumber->curWidth(), L);
    EXPECT_EQ(v->mcDial->x(), L);
    EXPECT_EQ(v->mcPick->x(), L - 29);
    EXPECT_EQ(v->mcPick->y(), std::floor(170 + v->fieldHeight() + 1 - v->fieldHeight() / 2 + 0.5));
    EXPECT_EQ(st.padWidth, 283);

    // The keys: fifteen, "#" as text and "*" as the drawn star, letters from 2 to 9.
    ASSERT_EQ(v->keys().size(), 15);
    EXPECT_FALSE(v->key("#")->isSymbolGlyph());
    EXPECT_TRUE(v->key("#")->txtNum->isVisible());
    EXPECT_EQ(v->key("#")->txtNum->text(), "#");
    EXPECT_TRUE(v->key("*")->isSymbolGlyph());
    EXPECT_EQ(v->key("*")->mcSym->currentFrameLabel(), "star");
    EXPECT_FALSE(v->key("*")->txtNum->isVisible());
    EXPECT_EQ(v->key("7")->letters(), "PQRS");
    EXPECT_EQ(v->key("7")->txtLetters->text(), "PQRS");
    EXPECT_EQ(v->key("<")->mcSym->currentFrameLabel(), "left");

    // INITIATE CALL's pressed look: contrast and brightness to 1.3 over 0.3 s; a release outside sends
    // nothing.
    auto *binding = v->mcButton->findChild<ControlBinding *>();
    ASSERT_NE(binding, nullptr);
    press(stagePosOf(v->mcButton));
    advance(250);
    ASSERT_NE(binding->lookFilter(), nullptr);
    EXPECT_LT(binding->lookFilter()->contrast(), 1.3);
    advance(100);
    EXPECT_DOUBLE_EQ(binding->lookFilter()->contrast(), 1.3);
    EXPECT_DOUBLE_EQ(binding->lookFilter()->brightness(), 1.3);
    EXPECT_EQ(binding->lookTarget(), v->mcButtonInside.data());
    release(stagePosOf(v->mcIcon));
    advance(350);
    EXPECT_EQ(binding->lookFilter(), nullptr) << "gone at rest";
    EXPECT_FALSE(v->isResultShowing());
    EXPECT_TRUE(requests.isEmpty());

    // The keyboard is heard while the section shows only.
    clickOn(surface()->contentFrame()->tab(MainData::MAIN_ACCOUNTS));
    advance(1000);
    EXPECT_FALSE(v->isShowing());
    EXPECT_EQ(v->focusedField(), nullptr);
    EXPECT_FALSE(v->mcToNumber->drop()->isCarotShowing());
    QTest::keyPress(window(), Qt::Key_5);
    EXPECT_FALSE(v->key("5")->isDown());
    QTest::keyRelease(window(), Qt::Key_5);
}

// Missing or equal numbers: the message of the first failed check in the failure colour, hidden after
// 3 s; nothing goes out and no history changes.
TEST_F(MakeACallSectionTest, MissingOrEqualNumbersShowTheirMessageAndSendNothing)
{
    struct Case {
        QString to, my, message;
    };
    const QList<Case> cases{
        {"", "", "Please enter the Number you wish to Call."},
        {"", "5559876", "Please enter the Number you wish to Call."},
        {"5551234", "", "Please enter the Number of your location."},
        {"5551234", "5551234", "The number you wish to call and the number of your location cannot match."},
    };
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " to=" + c.to.toStdString() + " my=" + c.my.toStdString());
        v->mcToNumber->setText({});
        v->mcMyNumber->setText({});
        if (!c.to.isEmpty())
            enter(v, v->mcToNumber, c.to);
        if (!c.my.isEmpty())
            enter(v, v->mcMyNumber, c.my);
        initiate(v);
        advance(500);
        EXPECT_TRUE(v->isResultShowing());
        EXPECT_EQ(v->txtResult1->text(), "Missing Requirement");
        EXPECT_TRUE(v->txtResult1->isHtml());
        EXPECT_GT(pixelsNear(v->txtResult1, QColor(ThemeData::COLOR_FAIL_HEX)), 20)
            << "in the failure colour";
        EXPECT_EQ(v->txtResult2->text(), c.message);
        EXPECT_FALSE(v->mcTitle->isVisible());
        advance(2400);
        EXPECT_TRUE(v->isResultShowing()) << "still up before 3 s";
        advance(200);
        advance(600);
        EXPECT_FALSE(v->isResultShowing()) << "hidden after 3 s";
        EXPECT_NE(v->focusedField(), nullptr) << "the focus stays";
    }
    settle();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(requestsReceived(), 0);
    EXPECT_TRUE(store()->dataMAC_toLog().isEmpty());
    EXPECT_TRUE(store()->dataMAC_myLog().isEmpty());
    EXPECT_TRUE(v->mcToNumber->drop()->items()->isEmpty());
}

TEST_F(MakeACallSectionTest, AValidRequestGoesOutOnceAndRecordsEachNumberOnce)
{
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    enter(v, v->mcToNumber, "5551234");
    enter(v, v->mcMyNumber, "5559876");
    EXPECT_EQ(v->txtNumber->text(), "5559876");
    initiate(v);

    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("to").toString(), "5551234");
    EXPECT_EQ(requests[0].value("my").toString(), "5559876");
    EXPECT_EQ(requests[0].value("account").toString(), "1001");
    EXPECT_EQ(requests[0].value("connection").toString(), "C1001");
    ASSERT_TRUE(waitReceived(kRequest));
    settle();
    EXPECT_EQ(requestsReceived(), 1);
    EXPECT_TRUE(server().received().contains(
        "send1|JNXCTIREG1|localhost|00000000|MAKECALL|C1001|1001|1001|5559876|5551234|"));

    // Waiting: no time-out, the focus cleared.
    EXPECT_EQ(v->txtResult1->text(), "Initializing...");
    EXPECT_EQ(v->txtResult2->text(), "");
    EXPECT_TRUE(v->mcTitle->isVisible());
    EXPECT_EQ(v->focusedField(), nullptr);
    EXPECT_EQ(v->txtNumber->text(), "");
    advance(10'000);
    EXPECT_EQ(v->mcPick->y(), std::floor(170 + v->fieldHeight() + 1 + 0.5))
        << "on the line between the fields";
    EXPECT_TRUE(v->isResultShowing());

    // Each number in its history and its list once, and saved.
    EXPECT_EQ(store()->dataMAC_toLog(), QStringList{"5551234"});
    EXPECT_EQ(store()->dataMAC_myLog(), QStringList{"5559876"});
    const auto back = readBack();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->macToLog, QStringList{"5551234"});
    EXPECT_EQ(back->macMyLog, QStringList{"5559876"});
    ASSERT_EQ(v->mcToNumber->drop()->items()->size(), 1);

    // The accepted answer hides after 3 s.
    server().sendMakeCallResult(QStringLiteral("status=0&result=Request accepted"));
    ASSERT_TRUE(waitUntil([&] { return v->txtResult1->text() == "Request Accepted!"; }));
    EXPECT_EQ(v->txtResult2->text(), "please stand by...");
    EXPECT_GT(pixelsNear(v->txtResult1, QColor(ThemeData::COLOR_SUCCESS_HEX)), 20);
    advance(2900);
    EXPECT_TRUE(v->isResultShowing());
    advance(700);
    EXPECT_FALSE(v->isResultShowing());

    // With no field focused the pad only shows its presses.
    pressOn(v->key("7"));
    EXPECT_TRUE(v->key("7")->isDown());
    releaseOn(v->key("7"));
    EXPECT_FALSE(v->key("7")->isDown());
    pressOn(v->mcBackspace);
    releaseOn(v->mcBackspace);
    EXPECT_EQ(v->mcToNumber->value(), "5551234");
    EXPECT_EQ(v->mcMyNumber->value(), "5559876");

    // The same numbers again: one more request, no new row or history entry.
    initiate(v);
    ASSERT_TRUE(waitReceived(kRequest, 2));
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(store()->dataMAC_toLog(), QStringList{"5551234"});
    EXPECT_EQ(v->mcToNumber->drop()->items()->size(), 1);
    EXPECT_EQ(v->mcMyNumber->drop()->items()->size(), 1);

    // An error stays until clicked; the server's text shows as plain text.
    server().sendMakeCallResult(QStringLiteral("status=1&result=Error <b>line busy</b>"));
    ASSERT_TRUE(waitUntil([&] { return v->txtResult1->text() == "Error"; }));
    EXPECT_EQ(v->txtResult2->text(), "Error <b>line busy</b>");
    EXPECT_FALSE(v->txtResult2->isHtml());
    advance(20'000);
    EXPECT_TRUE(v->isResultShowing());
    shot("make-a-call-error");
    clickOn(v->mcResultInside);
    advance(600);
    EXPECT_FALSE(v->isResultShowing());

    // A result after the user dismissed the wait shows nothing; the next request waits again.
    initiate(v);
    ASSERT_TRUE(waitReceived(kRequest, 3));
    advance(600);
    clickOn(v->mcResultBG);
    advance(600);
    server().sendMakeCallResult(QStringLiteral("status=0&result=Request accepted"));
    ASSERT_TRUE(waitUntil([&] { return v->txtResult1->text() == "Request Accepted!"; }));
    EXPECT_FALSE(v->isResultShowing());
    initiate(v);
    advance(600);
    EXPECT_TRUE(v->isResultShowing());
    EXPECT_EQ(v->txtResult1->text(), "Initializing...");
}

// Without a usable account INITIATE CALL does nothing at all.
TEST_F(MakeACallSectionTest, NoChosenUnknownOrLoggedOutAccountDoesNothing)
{
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    enter(v, v->mcToNumber, "5551234");
    enter(v, v->mcMyNumber, "5559876");
    const auto pressedWithNothing = [&](const char *why) {
        SCOPED_TRACE(why);
        initiate(v);
        advance(600);
        EXPECT_FALSE(v->isResultShowing());
        EXPECT_TRUE(requests.isEmpty());
        EXPECT_TRUE(store()->dataMAC_toLog().isEmpty());
    };

    // Lab (1003) is refused by the server: picked from the list, it is not logged in.
    ASSERT_FALSE(store()->getAccountFromUsername("1003")->loggedIn());
    clickOn(v->mcAccountDrop->hitArea());
    advance(600);
    ASSERT_EQ(v->mcAccountDrop->rows().size(), 3);
    clickOn(v->mcAccountDrop->rows().at(2));
    advance(600);
    EXPECT_EQ(v->chosenAccount()->alias, "1003");
    pressedWithNothing("not logged in");

    // A call-back for a number no account has: no account chosen.
    surface()->contentFrame()->intro({{"tab", MainData::MAIN_MAKE_A_CALL},
                                      {"data", QVariantMap{{"account", "4444"}, {"cid", "5551234"}}}});
    advance(600);
    EXPECT_EQ(shownLabel(v->mcAccountDrop), "Select An Account");
    EXPECT_FALSE(v->chosenAccount());
    enter(v, v->mcMyNumber, "5559876");
    pressedWithNothing("no account");

    // The chosen account removed from the store meanwhile.
    clickOn(v->mcAccountDrop->hitArea());
    advance(600);
    clickOn(v->mcAccountDrop->rows().at(1));
    advance(600);
    ASSERT_EQ(v->chosenAccount()->alias, "1002");
    store()->deleteAccount(store()->getAccountFromUsername("1002"));
    pressedWithNothing("unknown account");
    settle();
    EXPECT_EQ(requestsReceived(), 0);
}

// A call-back: the account of the call, its number in the to-field (whole, beyond the pad's limit, only
// the characters of a number), the my-field focused; the number that goes out holds only those.
TEST_F(MakeACallSectionTest, ACallBackFillsTheToFieldAndFocusesTheMyField)
{
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    const QString cid = QStringLiteral("1800|FLOWERS|0123456789");
    surface()->contentFrame()->intro(
        {{"tab", MainData::MAIN_MAKE_A_CALL}, {"data", QVariantMap{{"account", "1002"}, {"cid", cid}}}});
    advance(600);
    EXPECT_EQ(shownLabel(v->mcAccountDrop), "Home | 1002");
    EXPECT_EQ(v->chosenAccount()->alias, "1002");
    EXPECT_EQ(v->mcToNumber->value(), "1800FLOWERS0123456789") << "21 characters: the limit is the pad's";
    EXPECT_EQ(v->focusedField(), v->mcMyNumber);
    EXPECT_TRUE(v->mcMyNumber->drop()->input()->hasFocus());

    // Letters and the digits they stand for differ as texts; both go out as digits.
    pad(v, "18003569377");
    initiate(v);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("to").toString(), "1800FLOWERS0123456789");
    EXPECT_EQ(requests[0].value("account").toString(), "1002");
    ASSERT_TRUE(waitReceived(kRequest));
    const QStringList sent = server().received().filter(QRegularExpression(kRequest));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], "send1|JNXCTIREG1|localhost|00000000|MAKECALL|C1002|1002|1002|18003569377|"
                       "180035693770123456789|");
}

// The pad: 20 characters at most, the caret keys repeating while held (at the press, 0.6 s, then every
// 0.1 s), the back key, and a long number scrolled so that the caret stays in view.
TEST_F(MakeACallSectionTest, ThePadKeepsItsLimitAndMovesTheCaretWhileAKeyIsHeld)
{
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    MakeACallNumberView *to = v->mcToNumber;
    MakeACallDropView *drop = to->drop();
    pad(v, "12345678901234567890");
    EXPECT_EQ(to->value(), "12345678901234567890");
    pad(v, "5");
    EXPECT_EQ(to->value(), "12345678901234567890") << "the 21st character is ignored";
    EXPECT_EQ(to->caretIndex(), 20);
    EXPECT_FALSE(v->key("5")->isDown());

    // Wider than the 173 px window: the end shows at 14 + 173.
    TextNode measure;
    measure.setFont(makeACallStyle().numberFont());
    measure.setAutoSize(TextNode::AutoSize::Left);
    measure.setText(to->value());
    const qreal w = measure.textWidth();
    ASSERT_GT(w, 173);
    shot("make-a-call-long-number");
    EXPECT_DOUBLE_EQ(drop->textX(), 14 - (w - 173));

    // ">" at the end stays.
    pressOn(v->key(">"));
    releaseOn(v->key(">"));
    EXPECT_EQ(to->caretIndex(), 20);

    // "<" held: once at the press, again at 0.6 s, then every 0.1 s; the release stops it.
    MakeACallDialButView *left = v->key("<");
    pressOn(left);
    EXPECT_TRUE(left->isDown());
    EXPECT_EQ(to->caretIndex(), 19);
    advance(599);
    EXPECT_EQ(to->caretIndex(), 19);
    advance(1);
    EXPECT_EQ(to->caretIndex(), 18);
    advance(100);
    EXPECT_EQ(to->caretIndex(), 17);
    advance(1000);
    EXPECT_EQ(to->caretIndex(), 7);
    releaseOn(left);
    EXPECT_FALSE(left->isDown());
    advance(1000);
    EXPECT_EQ(to->caretIndex(), 7);

    // Held to the start: the number's start comes back into view; "<" at 0 stays.
    pressOn(left);
    advance(2000);
    release(stagePosOf(v->mcIcon)); // released anywhere
    EXPECT_EQ(to->caretIndex(), 0);
    EXPECT_DOUBLE_EQ(drop->textX(), 14);
    EXPECT_FALSE(left->isDown());

    // The back key at 0 deletes nothing; elsewhere the character before the caret, repeating while held.
    pressOn(v->mcBackspace);
    releaseOn(v->mcBackspace);
    EXPECT_EQ(to->value(), "12345678901234567890");
    pad(v, ">>>");
    pressOn(v->mcBackspace);
    EXPECT_EQ(to->value(), "1245678901234567890");
    EXPECT_EQ(to->caretIndex(), 2);
    advance(600);
    EXPECT_EQ(to->value(), "145678901234567890");
    advance(100);
    EXPECT_EQ(to->value(), "45678901234567890");
    EXPECT_EQ(to->caretIndex(), 0);
    advance(500);
    releaseOn(v->mcBackspace);
    EXPECT_EQ(to->value(), "45678901234567890");

    // A character goes in at the caret, and the display shows the keypad digits.
    pad(v, "*");
    EXPECT_EQ(to->value(), "*45678901234567890");
    EXPECT_EQ(to->caretIndex(), 1);
    EXPECT_EQ(v->txtNumber->text(), "*45678901234567890");
    advance(600);
    EXPECT_DOUBLE_EQ(v->txtLocation->alpha(), 0) << "more than 5 characters";
}

TEST_F(MakeACallSectionTest, KeyboardKeysShowTheirPadKeyPressed)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool shift;
        QString pad;
    };
    QList<Case> cases{
        {Qt::Key_0, {}, false, "0"},
        {Qt::Key_0, Qt::KeypadModifier, false, "0"},
        {Qt::Key_Plus, Qt::KeypadModifier, false, "0"},
        {Qt::Key_1, Qt::KeypadModifier, false, "1"},
        {Qt::Key_2, {}, false, "2"},
        {Qt::Key_C, {}, false, "2"},
        {Qt::Key_3, {}, false, "3"},
        {Qt::Key_3, Qt::KeypadModifier, true, "3"},
        {Qt::Key_3, Qt::ShiftModifier, true, "#"},
        {Qt::Key_F, {}, false, "3"},
        {Qt::Key_I, {}, false, "4"},
        {Qt::Key_J, {}, false, "5"},
        {Qt::Key_O, {}, false, "6"},
        {Qt::Key_S, {}, false, "7"},
        {Qt::Key_8, {}, false, "8"},
        {Qt::Key_V, {}, false, "8"},
        {Qt::Key_8, Qt::ShiftModifier, true, "*"},
        {Qt::Key_8, Qt::KeypadModifier, true, "8"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, false, "*"},
        {Qt::Key_9, Qt::KeypadModifier, false, "9"},
        {Qt::Key_Z, {}, false, "9"},
        {Qt::Key_Plus, {}, false, ""},
        {Qt::Key_Less, {}, false, ""},
        {Qt::Key_Greater, {}, false, ""},
        {Qt::Key_Space, {}, false, ""},
    };
    // Every digit of the main row and the keypad, and every letter by the groups of a phone's keys.
    for (int d = 0; d <= 9; ++d) {
        const auto k = Qt::Key(Qt::Key_0 + d);
        cases.append({k, {}, false, QString::number(d)});
        cases.append({k, Qt::KeypadModifier, false, QString::number(d)});
    }
    for (const QString group : {"2ABC", "3DEF", "4GHI", "5JKL", "6MNO", "7PQRS", "8TUV", "9WXYZ"})
        for (const QChar letter : group.mid(1))
            cases.append({Qt::Key(Qt::Key_A + (letter.unicode() - 'A')), {}, false, group.left(1)});
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " -> " + c.pad.toStdString());
        if (c.shift)
            QTest::keyPress(window(), Qt::Key_Shift, Qt::ShiftModifier);
        EXPECT_EQ(v->isShiftHeld(), c.shift);
        QTest::keyPress(window(), c.key, c.mods);
        for (auto it = v->keys().cbegin(); it != v->keys().cend(); ++it)
            EXPECT_EQ(it.value()->isDown(), it.key() == c.pad) << it.key().toStdString();
        QTest::keyRelease(window(), c.key, c.mods);
        if (c.shift)
            QTest::keyRelease(window(), Qt::Key_Shift);
        EXPECT_FALSE(v->isShiftHeld());
        for (MakeACallDialButView *k : v->keys())
            EXPECT_FALSE(k->isDown()) << k->number().toStdString();
        advance(400);
    }
    EXPECT_EQ(v->mcToNumber->value(), "") << "the keyboard never writes through the pad";

    // Letting go of shift first releases "#".
    QTest::keyPress(window(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(window(), Qt::Key_3, Qt::ShiftModifier);
    EXPECT_TRUE(v->key("#")->isDown());
    QTest::keyRelease(window(), Qt::Key_Shift);
    EXPECT_FALSE(v->key("#")->isDown());
    QTest::keyRelease(window(), Qt::Key_3);
}

class MakeACallHistoryTest : public MakeACallSectionTest {
protected:
    QString seedExtra() const override
    {
        return QStringLiteral("  <mac_toLog>\n    <to>5551111</to>\n    <to>555|2222</to>\n"
                              "  </mac_toLog>\n  <mac_myLog>\n    <my>5553333</my>\n  </mac_myLog>\n");
    }
};

// The history lists: rows from the store, a picked row focusing its field, a stored value with a
// character no field takes going out without it, CLEAR HISTORY keeping the number.
TEST_F(MakeACallHistoryTest, HistoryRowsArePickedAndClearedWhileTheNumberStays)
{
    ASSERT_EQ(store()->dataMAC_toLog().size(), 2) << "the seeded histories did not load";
    MakeACallView *v = open();
    ASSERT_NE(v, nullptr);
    MakeACallDropView *toDrop = v->mcToNumber->drop();
    ASSERT_EQ(toDrop->items()->size(), 2);
    EXPECT_EQ(toDrop->items()->at(1).label, "555|2222");
    EXPECT_EQ(toDrop->rows().at(1)->txtLabel->text(), "555|2222");
    EXPECT_EQ(v->mcToNumber->value(), "");

    // The my-number picked from its list: the field is focused and its number shown on the pad.
    clickOn(v->mcMyNumber->drop()->hitArea());
    advance(600);
    clickOn(v->mcMyNumber->drop()->rows().at(0));
    advance(600);
    EXPECT_EQ(v->mcMyNumber->value(), "5553333");
    EXPECT_EQ(v->focusedField(), v->mcMyNumber);
    EXPECT_EQ(v->txtNumber->text(), "5553333");

    clickOn(toDrop->hitArea());
    advance(600);
    shot("make-a-call-history-open");
    clickOn(toDrop->rows().at(1));
    advance(600);
    EXPECT_EQ(v->focusedField(), v->mcToNumber);
    initiate(v);
    ASSERT_TRUE(waitReceived(kRequest));
    EXPECT_TRUE(server().received().contains(
        "send1|JNXCTIREG1|localhost|00000000|MAKECALL|C1001|1001|1001|5553333|5552222|"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("to").toString(), "5552222");
    // The numbers as sent join the history once.
    EXPECT_EQ(store()->dataMAC_toLog(), (QStringList{"5551111", "555|2222", "5552222"}));
    EXPECT_EQ(store()->dataMAC_myLog(), QStringList{"5553333"});
    clickOn(v->mcResultBG);
    advance(600);

    // CLEAR HISTORY of the to-field, pressed and let go outside it first: nothing.
    pressOn(toDrop->mcClear);
    release(stagePosOf(v->mcIcon));
    EXPECT_EQ(store()->dataMAC_toLog().size(), 3);
    clickOn(toDrop->mcClear);
    EXPECT_TRUE(store()->dataMAC_toLog().isEmpty());
    EXPECT_TRUE(toDrop->items()->isEmpty());
    EXPECT_EQ(v->mcToNumber->value(), "5552222");
    EXPECT_EQ(store()->dataMAC_myLog(), QStringList{"5553333"});
    const auto back = readBack();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->macToLog.isEmpty());

    // Every later showing starts the field with that number; the other field with its default, empty.
    v->mcToNumber->setText("999");
    clickOn(surface()->contentFrame()->tab(MainData::MAIN_ACCOUNTS));
    advance(1000);
    open();
    EXPECT_EQ(v->mcToNumber->value(), "5552222");
    EXPECT_EQ(v->mcMyNumber->value(), "");
    EXPECT_EQ(v->mcMyNumber->drop()->items()->size(), 1);
}

} // namespace
