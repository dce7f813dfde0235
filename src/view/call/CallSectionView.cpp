/*
 * Carries the behaviour shared by the action panels: showing, hiding, sending the field's text and
 * reacting to Enter. intro() registers the panel with a key router that belongs to the stage;
 * outro(), clear() and the destructor take it off again. On Enter the router picks at most one
 * showing panel and calls its confirm(), the same method the confirming button runs. confirm()
 * cleans the text and passes it to the card's handler. The _bolShowing flag ties these together,
 * since both the router and confirm() ignore a panel that is not showing.
 */
#include "view/call/CallSectionView.h"

#include "assets/style/CallSectionStyle.h"
#include "platform/anim/Tween.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"
#include "view/call/CallSectionButView.h"
#include "view/main/IMobile.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

// One per stage: takes the Enter key once for every open panel of that stage and hands it to one of
// them, so that a single Enter never confirms on two calls.
class CallSectionKeyRouter : public QObject {
public:
    static inline const QString NAME = QStringLiteral("CallSectionKeyRouter");

    // As a child of the stage the router is deleted with it, so the plain _stage pointer stays
    // usable. The object name is what of() searches for.
    explicit CallSectionKeyRouter(Stage *stage) : QObject(stage), _stage(stage) { setObjectName(NAME); }

    // Finds the stage's router by name, which keeps it to one per stage. With make false it
    // returns nullptr instead of creating one, as callers that only ask or remove need.
    static CallSectionKeyRouter *of(Stage *stage, bool make)
    {
        for (QObject *child : stage->children())
            if (child->objectName() == NAME)
                return static_cast<CallSectionKeyRouter *>(child);
        return make ? new CallSectionKeyRouter(stage) : nullptr;
    }

    void add(CallSectionView *panel)
    {
        if (!_panels.contains(panel))
            _panels.append(panel);
        // One key listener serves all panels: the first add() registers it, and remove() drops it
        // with the last panel while the router itself stays.
        if (!_keyWatch)
            _keyWatch = _stage->onKey(this, [this](KeyEvent &ev) { keyPressed(ev); });
    }
    void remove(CallSectionView *panel)
    {
        _panels.removeAll(panel);
        // Panels that have been destroyed leave null entries, which would keep the list from
        // becoming empty.
        _panels.removeAll(nullptr);
        if (_panels.isEmpty() && _keyWatch) {
            _stage->off(_keyWatch);
            _keyWatch = 0;
        }
    }
    bool holds(const CallSectionView *panel) const
    {
        return std::any_of(_panels.begin(), _panels.end(), [panel](const auto &p) { return p == panel; });
    }

private:
    void keyPressed(KeyEvent &ev)
    {
        if (ev.key != Qt::Key_Return && ev.key != Qt::Key_Enter)
            return;
        // The choice is finished before confirm() runs, because the card's handler may close the
        // panel and so change _panels.
        QList<CallSectionView *> open;
        for (const QPointer<CallSectionView> &p : _panels)
            if (p && p->isShowing())
                open.append(p);
        if (CallSectionView *chosen = choose(open))
            chosen->confirm();
    }

    // Applies the tests in order: focus, then a single open panel, then the front card. With one
    // panel open on the front card, another on a card behind and no focus in either, the front one
    // is chosen; with none open the result is nullptr.
    static CallSectionView *choose(const QList<CallSectionView *> &open)
    {
        for (CallSectionView *p : open)
            if (p->holdsFocus())
                return p;
        if (open.size() == 1)
            return open.front();
        CallSectionView *front = nullptr;
        for (CallSectionView *p : open) {
            if (!p->isOnFrontCard())
                continue;
            if (front)
                return nullptr; // two open panels on the front card: which one is meant is unclear
            front = p;
        }
        return front;
    }

    Stage *_stage;
    QList<QPointer<CallSectionView>> _panels;
    ListenerId _keyWatch = 0;
};

CallSectionView::CallSectionView(DisplayNode *parent) : DisplayNode({}, parent) {}

CallSectionView::~CallSectionView()
{
    // Done here, while the router's QPointer still refers to this panel and can be matched for
    // removal.
    stopKeyListening();
}

// Turns "a|b^c" into "abc"; the characters are dropped, not replaced by spaces.
QString CallSectionView::cleanCommandText(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('|'));
    out.remove(QLatin1Char('^'));
    return out;
}

void CallSectionView::initialize(ActionFn action, std::function<void()> outro)
{
    _funcAction = std::move(action);
    _funcOutro = std::move(outro);
    if (!txtInput)
        txtInput = partAs<InputTextNode>(QStringLiteral("txtInput"));
    if (txtInput)
        txtInput->setText({}); // the only time the panel empties it
    // A running alpha tween would overwrite the zero set below.
    Tween::killOf(this, {"alpha"});
    setAlpha(0);
    setVisible(false);
}

void CallSectionView::intro(const QVariantList &)
{
    _bolShowing = true;
    setVisible(true);
    const CallSectionStyle &st = callSectionStyle();
    Tween::to(this, st.fadeMs, {{"alpha", 1}}, {.ease = st.fadeEase});
    startKeyListening();
}

void CallSectionView::outro()
{
    // The flag drops before the fade starts, so confirm() refuses presses while the panel is still
    // visible.
    _bolShowing = false;
    stopKeyListening();
    const CallSectionStyle &st = callSectionStyle();
    Tween::to(this, st.fadeMs, {{"autoAlpha", 0}}, {.ease = st.fadeEase});
}

void CallSectionView::clear()
{
    Tween::killOf(this);
    stopKeyListening();
}

void CallSectionView::confirm()
{
    // Closing: a second press during the fade-out (a double click) must not send the command again.
    if (!_bolShowing)
        return;
    const QString text = cleanCommandText(fieldText());
    // Tested after the cleaning, so a field holding only "|^" sends nothing.
    if (text.isEmpty())
        return;
    // The field is written before the handler runs, since the handler may clear the panel. Typing
    // "12|34" sends "1234" and leaves "1234" in the field.
    if (text != fieldText())
        setFieldText(text); // reopened, the panel shows what was sent
    if (_funcAction) {
        auto action = _funcAction; // the card closes, maybe clears, the panel
        action(text);
    }
}

bool CallSectionView::isListeningKeys() const
{
    if (!_keyStage)
        return false;
    CallSectionKeyRouter *router = CallSectionKeyRouter::of(_keyStage, false);
    return router && router->holds(this);
}

QString CallSectionView::fieldText() const
{
    return txtInput ? txtInput->text() : QString();
}

void CallSectionView::setFieldText(const QString &text)
{
    if (txtInput)
        txtInput->setText(text);
}

void CallSectionView::startKeyListening()
{
    Stage *s = stage();
    // Repeated calls on one stage change nothing. If the panel has moved to another stage, it
    // leaves the old router before it joins the new one.
    if (!s || s == _keyStage)
        return;
    stopKeyListening();
    _keyStage = s;
    CallSectionKeyRouter::of(s, true)->add(this);
}

void CallSectionView::stopKeyListening()
{
    if (!_keyStage)
        return;
    if (CallSectionKeyRouter *router = CallSectionKeyRouter::of(_keyStage, false))
        router->remove(this);
    _keyStage = nullptr;
}

bool CallSectionView::holdsFocus() const
{
    if (txtInput && txtInput->hasFocus())
        return true;
    const QGraphicsScene *sc = scene();
    // The focused item may be an inner graphics item that is not a DisplayNode, so the walk goes
    // up to the nearest one and asks whether this panel contains it.
    for (QGraphicsItem *item = sc ? sc->focusItem() : nullptr; item; item = item->parentItem())
        if (auto *node = dynamic_cast<DisplayNode *>(item))
            return containsNode(node);
    return false;
}

bool CallSectionView::isOnFrontCard() const
{
    for (DisplayNode *n = parentNode(); n; n = n->parentNode())
        if (auto *card = dynamic_cast<IMobile *>(n))
            return card->isTop();
    return false;
}

void CallSectionView::bindButtons(CallSectionButView *confirmButton, const QString &label,
                                  CallSectionButView *cancel)
{
    if (confirmButton)
        confirmButton->initialize(label, [this] { confirm(); });
    if (cancel) {
        cancel->initialize(QStringLiteral("CANCEL"), [this] {
            // The handler is copied when the button is pressed, so it stays alive during the call
            // even if the panel's stored one is replaced.
            if (auto close = funcOutro())
                close();
        });
        // Has to follow the button's initialize(), which is what finds its mcBG.
        if (cancel->mcBG)
            cancel->mcBG->gotoFrame(QStringLiteral("plain"));
    }
}
