/*
 * Wraps a conference panel in a draggable card and stands in for it towards callers. initialize
 * finds the parts, makes the header and footer drag handles, fills the header and then initializes
 * the panel. The conference calls go straight to _panel and give an empty or neutral answer while
 * there is none, as before initialize. The life of a card runs one way: initialize works once,
 * clear works once, and a cleared card cannot be initialized again.
 */
#include "view/conf/ActiveConfItemView.h"

#include "assets/style/ActiveConfItemStyle.h"
#include "data/ConferenceData.h"
#include "data/ThemeData.h"
#include "platform/anim/Tween.h"
#include "view/conf/ConferenceView.h"
#include "view/widget/CardLogo.h"
#include "view/widget/SymbolView.h"

#include <QColor>

#include <cmath>

ActiveConfItemView::ActiveConfItemView(DisplayNode *parent)
    : MobileItemView(QStringLiteral("conf"), SYMBOL, parent)
{
    const ActiveConfItemStyle &st = activeConfItemStyle();
    setCurWidth(st.width);
    setCurHeight(st.height);
    setIsTop(true);
    // Until initialize names the header and the footer, nothing drags the card.
    setDraggable(false);
}

ActiveConfItemView::~ActiveConfItemView()
{
    // Named with its class because virtual dispatch no longer reaches a subclass from a
    // destructor. After an earlier clear() the call returns at once.
    ActiveConfItemView::clear();
}

ActiveConfItemView *ActiveConfItemView::create()
{
    if (auto *card = SymbolView::create<ActiveConfItemView>(SYMBOL))
        return card;
    // A bare card has no header or footer, so it never becomes draggable, but findParts still
    // gives it a panel.
    return new ActiveConfItemView;
}

void ActiveConfItemView::findParts()
{
    mcHeader = childByName(QStringLiteral("mcHeader"));
    mcFooter = childByName(QStringLiteral("mcFooter"));
    if (mcHeader) {
        txtTitle = mcHeader->partAs<TextNode>(QStringLiteral("txtTitle"));
        txtSubTitle = mcHeader->partAs<TextNode>(QStringLiteral("txtSubTitle"));
    }
    // The panel takes the place of its drawing; a card drawn without one still has a panel.
    DisplayNode *placed = childByName(QStringLiteral("mcItem"));
    _panel = placed ? ConferenceView::adopt(placed) : ConferenceView::create();
    if (!_panel)
        _panel = new ConferenceView;
    // An adopted panel may already sit in the card; one made here has no parent yet and is added.
    if (!_panel->parentNode())
        addChild(_panel);
}

void ActiveConfItemView::initialize(const QString &accountNickname,
                                    const std::shared_ptr<ConferenceData> &data)
{
    // Also refuses a card that was cleared before it was ever initialized.
    if (_bolInitialized || _bolCleared)
        return;
    _bolInitialized = true;
    const ActiveConfItemStyle &st = activeConfItemStyle();
    findParts();

    bool first = true;
    // The first band that exists becomes the main handle and a later one is added to it. With no
    // header the footer takes the first role.
    for (DisplayNode *handle : {mcHeader.data(), mcFooter.data()}) {
        if (!handle)
            continue;
        handle->setHandCursor(true);
        if (first)
            setHandle(handle);
        else
            addHandle(handle);
        first = false;
    }
    // first is still true only when neither band was found; the card then stays fixed.
    setDraggable(!first);

    if (txtTitle) {
        // The theme's text colour wins; the style's primary colour, written as a hex name, fills
        // in when the theme has none.
        QString hex = ThemeData::COLOR_TEXT_HEX;
        if (hex.isEmpty())
            hex = QColor::fromRgb(Style::TextPrimary).name();
        txtTitle->setHtmlText(QStringLiteral("<font color='") + hex +
                              QStringLiteral("'>MEET ME CONFERENCE</font>"));
    }
    if (txtSubTitle) {
        // The nickname is the person's own text: plain.
        txtSubTitle->setText(accountNickname);
        // Placed from the title's right edge, so the title must be filled first. Rounding keeps
        // the subtitle on a whole pixel.
        if (txtTitle)
            txtSubTitle->setX(std::round(txtTitle->x() + txtTitle->width() + st.subTitleGap));
    }

    _logo = CardLogo::create(st.logoSize);
    // Set in from the card's right edge and centred in the header's height: a header of 50 with a
    // logo of 25 gives 12.5, rounded to 13. Without a header the logo goes on the card itself, at
    // the same coordinates.
    _logo->setPos(st.width - st.logoRight - st.logoSize, std::round((st.headerHeight - st.logoSize) / 2));
    (mcHeader ? mcHeader.data() : static_cast<DisplayNode *>(this))->addChild(_logo);

    // findParts has made sure there is a panel by now, so no check is needed here.
    _panel->initialize(accountNickname, data);
}

void ActiveConfItemView::start(const QString &confID)
{
    if (_panel)
        _panel->start(confID);
}

void ActiveConfItemView::end()
{
    if (_panel)
        _panel->end();
}

void ActiveConfItemView::listMode(bool lock)
{
    if (_panel)
        _panel->listMode(lock);
}

void ActiveConfItemView::anyMode(bool unlock)
{
    if (_panel)
        _panel->anyMode(unlock);
}

QString ActiveConfItemView::confID() const
{
    return _panel ? _panel->confID() : QString();
}

QString ActiveConfItemView::account() const
{
    return _panel ? _panel->account() : QString();
}

bool ActiveConfItemView::isStarted() const
{
    return _panel && _panel->isStarted();
}

ConferenceGroupItemDataPtr ActiveConfItemView::addStatus(const QVariantMap &status,
                                                         const QVariantMap &meetMeStart)
{
    // Without a panel the caller gets a null pointer and has to allow for it.
    return _panel ? _panel->addStatus(status, meetMeStart) : nullptr;
}

void ActiveConfItemView::addItem(const ConferenceGroupItemDataPtr &member)
{
    if (_panel)
        _panel->addItem(member);
}

void ActiveConfItemView::removeItem(const ConferenceGroupItemDataPtr &member)
{
    if (_panel)
        _panel->removeItem(member);
}

void ActiveConfItemView::confStatus(const QVariantMap &status)
{
    if (_panel)
        _panel->confStatus(status);
}

const QList<ConferenceGroupItemDataPtr> &ActiveConfItemView::members() const
{
    // The function returns a reference, so the empty answer needs a list that outlives the call.
    static const QList<ConferenceGroupItemDataPtr> none;
    return _panel ? _panel->members() : none;
}

void ActiveConfItemView::clear()
{
    if (_bolCleared)
        return;
    // Set before the teardown, so that a call coming back in from the end of a drag finds the work
    // already claimed.
    _bolCleared = true;
    // A drag in progress ends (with its DRAG_WINDOW_STOP) and the bands drag no more.
    stopDrag();
    setDraggable(false);
    for (DisplayNode *handle : {mcHeader.data(), mcFooter.data()}) {
        if (handle)
            handle->setHandCursor(false);
    }
    // The panel is cleared only if this card initialized it. It stays in place, and the pointer to
    // it is kept.
    if (_panel && _bolInitialized)
        _panel->clear();
    Tween::killTree(this);
}
