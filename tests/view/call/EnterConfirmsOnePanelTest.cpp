// One Enter confirms one panel: with panels open on two call cards, the Enter key goes to the panel that
// holds the keyboard focus, else to the only open panel of the front card, never to both. The cards here
// are bare floating items with the surface's front-card flag, each holding a quick-reply panel.

#include "data/MainData.h"
#include "platform/display/InputTextNode.h"
#include "support/DisplayFixture.h"
#include "view/call/CallMeetMeView.h"
#include "view/call/CallReplyView.h"
#include "view/main/IMobile.h"
#include "view/widget/ItemClasses.h"

namespace {
// The last step of a tween lands on the frame at or after its end.
constexpr qint64 kFrameMs = 1000 / Stage::FrameRateActive;

// A floating card as the surface sees it: a place, a size and the front-card flag.
class FakeCard : public DisplayNode, public IMobile {
public:
    bool isShowing() const override { return isVisible(); }
    qreal curX() const override { return x(); }
    void setCurX(qreal v) override { setX(v); }
    qreal curXPer() const override { return 0; }
    qreal curY() const override { return y(); }
    void setCurY(qreal v) override { setY(v); }
    qreal curYPer() const override { return 0; }
    bool isTop() const override { return _top; }
    void setIsTop(bool top) override { _top = top; }
    qreal curWidth() const override { return 381; }
    void setCurWidth(qreal) override {}
    qreal curHeight() const override { return 212; }
    void setCurHeight(qreal) override {}

private:
    bool _top = false;
};

class EnterConfirmsOnePanelTest : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }
    void SetUp() override
    {
        DisplayFixture::SetUp();
        MainData::MOBILE = true;
        ItemClasses::registerAll();
        for (int i = 0; i < 2; ++i) {
            cards[i] = new FakeCard;
            root()->addChild(cards[i]);
            cards[i]->setPos(60 + 440 * i, 100 + 40 * i);
            replies[i] = CallReplyView::create();
            cards[i]->addChild(replies[i]);
            replies[i]->initialize(
                [this, i](const QString &t) { sent.append(QString("card%1:%2").arg(i).arg(t)); }, [] {});
        }
        cards[1]->setIsTop(true);
    }
    void openWith(int card, const QString &text)
    {
        replies[card]->intro();
        advance(300 + kFrameMs);
        replies[card]->txtInput->setText(text);
    }

    FakeCard *cards[2] = {};
    CallReplyView *replies[2] = {};
    QStringList sent;
};
} // namespace

TEST_F(EnterConfirmsOnePanelTest, WithNoFocusTheFrontCardsPanelAlone)
{
    openWith(0, "No");
    openWith(1, "Yes");
    key(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"card1:Yes"});

    // The other card comes to the front.
    cards[1]->setIsTop(false);
    cards[0]->setIsTop(true);
    key(Qt::Key_Return);
    EXPECT_EQ(sent, (QStringList{"card1:Yes", "card0:No"}));
}

TEST_F(EnterConfirmsOnePanelTest, TheFocusedFieldWinsOverTheFrontCard)
{
    openWith(0, "");
    openWith(1, "Yes");
    clickOn(replies[0]->txtInput);
    type("typed here");
    key(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"card0:typed here"});

    // The focused panel's field is empty: Enter does nothing, and still not on the other call.
    replies[0]->txtInput->setText({});
    key(Qt::Key_Return);
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(EnterConfirmsOnePanelTest, OneOpenPanelTakesEnterAndAmbiguityTakesNone)
{
    // Only the back card has a panel open: it is the one meant.
    openWith(0, "Go Away.");
    key(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"card0:Go Away."});

    // Two panels open on the front card and none focused: which one is meant is unclear, so none.
    sent.clear();
    auto *meet = CallMeetMeView::create();
    cards[1]->addChild(meet);
    meet->initialize([this](const QString &t) { sent.append("meet:" + t); }, [] {});
    openWith(1, "Yes");
    meet->intro();
    advance(300);
    meet->txtInput->setText("room");
    key(Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());

    // Closing one of them settles it.
    meet->outro();
    key(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"card1:Yes"});
    for (CallReplyView *r : replies)
        r->clear();
    meet->clear();
    EXPECT_FALSE(stage().hasStageListeners());
}
