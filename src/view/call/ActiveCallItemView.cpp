/*
 * Draws a call on the mobile card: the base class decides statuses, buttons and sounds, and the
 * overrides here copy the results into the symbol's parts. initialize() hands the call to the
 * base, finds the parts, binds them and shows the first status last. A part the symbol lacks stays
 * null, so its uses are tested first. The close control only hides the card, while clear() ends it
 * for good.
 */
#include "view/call/ActiveCallItemView.h"

#include "assets/style/ActiveCallItemStyle.h"
#include "data/CallData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/TextNode.h"
#include "view/widget/CardLogo.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <cmath>

ActiveCallItemView::ActiveCallItemView(DisplayNode *parent)
    : CallBaseView(QStringLiteral("ActiveCallItem"), parent)
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    // Only a drag by the band raises a call card; its buttons do not.
    setRaiseOnPress(false);
    setCurWidth(st.width);
    setCurHeight(st.height);
    setIsTop(true);
}

ActiveCallItemView::~ActiveCallItemView()
{
    // Runs while this class's own members still exist; after an earlier clear() it returns at
    // once.
    ActiveCallItemView::clear();
}

ActiveCallItemView *ActiveCallItemView::create()
{
    if (auto *card = SymbolView::create<ActiveCallItemView>(QStringLiteral("ActiveCallItem")))
        return card;
    return new ActiveCallItemView;
}

// Looks the parts up by name inside mcInside; without that clip all of them stay null and the card
// works undrawn.
void ActiveCallItemView::findParts()
{
    mcInside = childByName(QStringLiteral("mcInside"));
    if (!mcInside)
        return;
    mcStatus = mcInside->childByName(QStringLiteral("mcStatus"));
    txtStatus = mcInside->partAs<TextNode>(QStringLiteral("txtStatus"));
    txtTime = mcInside->partAs<TextNode>(QStringLiteral("txtTime"));
    txtCaller = mcInside->partAs<TextNode>(QStringLiteral("txtCaller"));
    txtAccount = mcInside->partAs<TextNode>(QStringLiteral("txtAccount"));
    mcConnect = mcInside->childByName(QStringLiteral("mcConnect"));
    txtConnectedTo = mcInside->partAs<TextNode>(QStringLiteral("txtConnectedTo"));
    mcClose = mcInside->childByName(QStringLiteral("mcClose"));
    mcHit = mcInside->childByName(QStringLiteral("mcHit"));
}

void ActiveCallItemView::initialize(const std::shared_ptr<CallData> &call,
                                    const std::shared_ptr<AccountData> &account, bool solo, bool big)
{
    // A card takes one call in its life: a second call, or a first one after clear(), is ignored.
    if (!call || data() || _bolClosed)
        return;
    CallBaseView::initialize(call, account, solo, big);
    // Must come before setupItem(), which already calls updateTimer() and so needs txtTime.
    findParts();

    if (mcStatus)
        mcStatus->stop();
    for (TextNode *t : {txtCaller.data(), txtAccount.data(), txtConnectedTo.data()}) {
        if (!t)
            continue;
        t->setMouseEnabled(false);
        t->setAutoSize(TextNode::AutoSize::Left);
    }
    if (mcClose) {
        _closeControl = new ControlBinding(mcClose);
        _closeControl->setAction([this] { onClose(); });
        _closeControl->enable();
    }
    if (mcHit) {
        mcHit->setHandCursor(true);
        setHandle(mcHit);
    } else {
        // Without a band nothing drags the card.
        setDraggable(false);
    }

    // Buttons and panels are both sought in mcInside, or in the card itself when the symbol has no
    // such clip.
    DisplayNode *clip = mcInside ? mcInside.data() : this;
    setupItem(clip, clip);

    // This label carries markup for the contact's colour; setupItem() has escaped the number and
    // the contact in it.
    if (txtCaller)
        txtCaller->setHtmlText(displayLabelCaller());
    if (txtAccount)
        // The nickname is the person's own text: plain.
        txtAccount->setText(displayLabelAccount());
    // The empty text hides the mark until a connect status names the other side.
    showConnectedTo({});

    const ActiveCallItemStyle &st = activeCallItemStyle();
    _logo = CardLogo::create(st.logoSize);
    // Measured from the right edge: a width of 300, a margin of 10 and a logo of 40 give x = 250.
    _logo->setPos(st.width - st.logoRight - st.logoSize, st.logoY);
    addChild(_logo);

    // Last, because it sends the first status through statusIconUpdate() into the parts found
    // above.
    initializeComplete();
}

void ActiveCallItemView::statusIconUpdate(const QString &word)
{
    // The base goes first: it sets the label that is shown below.
    CallBaseView::statusIconUpdate(word);
    if (mcStatus)
        mcStatus->gotoFrame(word);
    if (txtStatus)
        txtStatus->setText(statusLabel());
}

void ActiveCallItemView::updateTimer()
{
    CallBaseView::updateTimer();
    if (txtTime)
        txtTime->setText(formattedTime());
}

void ActiveCallItemView::callStatusConnect()
{
    CallBaseView::callStatusConnect();
    // callStatus() has stored the record by now. An empty value leaves the text of an earlier
    // connect as it is.
    const QString to = data() ? data()->curStatus.value(QStringLiteral("extra1")).toString() : QString();
    if (!to.isEmpty())
        showConnectedTo(to);
}

void ActiveCallItemView::showConnectedTo(const QString &text)
{
    const ActiveCallItemStyle &st = activeCallItemStyle();
    if (txtConnectedTo)
        // A number from the server: plain text.
        txtConnectedTo->setText(text);
    if (mcConnect) {
        // Beside the account text, whose width its text decides.
        const qreal accountRight = txtAccount ? txtAccount->x() + txtAccount->width() : st.accountX;
        // Rounded to whole units: a band of 40 and a mark of 15 give (40 - 15) / 2 = 12.5, so y is
        // 13.
        mcConnect->setPos(std::round(accountRight + st.connectMarkGap),
                          std::round((st.bandHeight - st.connectSize) / 2));
        mcConnect->setVisible(!text.isEmpty());
        if (txtConnectedTo)
            txtConnectedTo->setX(mcConnect->x() + st.connectTextGap);
    }
}

QString ActiveCallItemView::connectedTo() const
{
    return txtConnectedTo ? txtConnectedTo->text() : QString();
}

void ActiveCallItemView::onClose()
{
    // Hiding stops nothing: the ringtone, the clock and the statuses go on.
    setShowing(false);
    MainDispatcher::dispatchEvent(BasicEvent(MainEvent::RESTORE_CALLS_SHOW, this));
}

void ActiveCallItemView::clear()
{
    if (_bolClosed)
        return;
    // Separate from the base's own flag, so that this part also runs just once when the destructor
    // calls clear() again.
    _bolClosed = true;
    // The base part also ends a drag in progress: the card no longer follows the pointer.
    CallBaseView::clear();
    if (_closeControl)
        _closeControl->disable();
    // The logo was made by initialize(), not by the symbol, so it is taken off and deleted here;
    // the guarded pointer then reads null.
    if (_logo) {
        removeChild(_logo);
        delete _logo.data();
    }
    Tween::killTree(this);
}
