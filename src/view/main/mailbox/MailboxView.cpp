/*
 * Shows one account's mailbox as a filtered grid with command buttons, a cover for empty lists, a
 * confirm overlay for emptying and a notice about new messages. reloadMailbox() asks for the list,
 * listArrived() checks that the answer is still wanted, and applyList() builds the rows and fades
 * the section in. Filters and counts work from the full row list, while the grid may hold a subset
 * sharing the same rows. Commands leave as bus events, and their results come back through
 * listeners that exist between intro() and outro().
 */
#include "view/main/mailbox/MailboxView.h"

#include "assets/style/MailboxStyle.h"
#include "assets/style/MainContentStyle.h"
#include "data/AccountData.h"
#include "data/MailboxMessageData.h"
#include "data/MainData.h"
#include "data/MenuData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/TextNode.h"
#include "view/main/mailbox/MailboxDropView.h"
#include "view/main/mailbox/MailboxRequest.h"
#include "view/main/mailbox/MailboxRows.h"
#include "view/widget/DataGridView.h"
#include "view/widget/GenButView.h"
#include "view/widget/GridRowRules.h"
#include "view/widget/SectionPreloaderBasicView.h"
#include "view/widget/SectionPreloaderView.h"
#include "view/widget/SymbolView.h"
#include "view/widget/ZDDataGridView.h"

#include <QEasingCurve>

#include <cmath>

namespace {
// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

const QString ICON = QStringLiteral("icon");
// Serves both as the glyph of the EMPTY buttons and as the `icon` value of a deleted row, so it
// must stay equal to MailboxRows::ICON_DELETE.
const QString DELETE_ICON = QStringLiteral("delete");

// Goes by the row's stored `icon`, not by its message, so a row has to be refreshed after a status
// change before this tells the truth. A null row counts as not deleted.
bool isDeletedRow(const GridRow &row)
{
    return row && row->value(ICON).toString() == DELETE_ICON;
}

// These keys form the inner records of `typeNew`, `typeOld` and `typeDel` in the MAILBOX_RECOUNT
// event, so renaming one changes what its listeners receive.
QVariantMap kindsRecord(const MailboxCounts::Kinds &k)
{
    return {{QStringLiteral("vm"), k.vm},
            {QStringLiteral("sms"), k.sms},
            {QStringLiteral("rec"), k.rec},
            {QStringLiteral("fax"), k.fax}};
}

int total(const MailboxCounts::Kinds &k)
{
    return k.vm + k.sms + k.rec + k.fax;
}

// Each entry wraps the shared row itself, not a copy of its record, so a listener that changes the
// row changes it for the grid too.
QVariantList rowsVariant(const GridRows &rows)
{
    QVariantList list;
    list.reserve(rows.size());
    for (const GridRow &row : rows)
        list << QVariant::fromValue(row);
    return list;
}

} // namespace

MailboxView::MailboxView(DisplayNode *parent) : MainSectionView(parent) {}

// clear() does nothing on a second call, so it may have been called by hand before the view is
// destroyed.
MailboxView::~MailboxView()
{
    clear();
}

MailboxView *MailboxView::create()
{
    auto *view = new MailboxView;
    SymbolView::build(view, SYMBOL);
    // Parts are looked up by name and may be absent from the symbol, which is why later code tests
    // these pointers before using them.
    view->mcCover = view->part(QStringLiteral("mcCover"));
    view->mcConfirm = view->part(QStringLiteral("mcConfirm"));
    view->mcNewMessages = view->part(QStringLiteral("mcNewMessages"));
    if (view->mcCover) {
        view->txtCoverTitle = view->mcCover->partAs<TextNode>(QStringLiteral("txtTitle"));
        view->txtCoverDesc = view->mcCover->partAs<TextNode>(QStringLiteral("txtDesc"));
    }
    if (view->mcConfirm) {
        view->mcConfirmInside = view->mcConfirm->part(QStringLiteral("mcInside"));
        if (view->mcConfirmInside)
            view->mcLoader = view->mcConfirmInside->part(QStringLiteral("mcLoader"));
    }
    if (view->mcNewMessages)
        view->txtNotice = view->mcNewMessages->partAs<TextNode>(QStringLiteral("txtLabel"));
    return view;
}

// --- the filter's table

DropDownItemList MailboxView::filterItems()
{
    // The leading blanks indent the three kinds of recording under "Recordings". Only the alias
    // takes part in the filtering: admits() compares it with the row, and emptyFilterText() builds
    // its sentence from it.
    return std::make_shared<QList<DropDownItemData>>(QList<DropDownItemData>{
        {QStringLiteral("All Messages"), ALL},
        {QStringLiteral("Voicemail"), QStringLiteral("VOICEMAIL")},
        {QStringLiteral("Fax"), QStringLiteral("FAX")},
        {QStringLiteral("SMS"), QStringLiteral("SMS")},
        {QStringLiteral("Recordings"), QStringLiteral("CALLREC")},
        {QStringLiteral("   Inbound"), QStringLiteral("INBOUND")},
        {QStringLiteral("   Outbound"), QStringLiteral("OUTBOUND")},
        {QStringLiteral("   Conference"), QStringLiteral("CONFERENCE")},
    });
}

QString MailboxView::emptyFilterText(const QString &alias)
{
    // The callers turn the result into capitals, so "FAX" ends as "YOU HAVE NO FAX MESSAGES" and
    // "INBOUND" as "YOU HAVE NO INBOUND RECORDINGS".
    if (alias == ALL)
        return QStringLiteral("You have no Messages");
    if (alias == QLatin1String("CALLREC"))
        return QStringLiteral("You have no Recordings");
    if (alias == QLatin1String("INBOUND") || alias == QLatin1String("OUTBOUND") ||
        alias == QLatin1String("CONFERENCE"))
        return QStringLiteral("You have no ") + alias + QStringLiteral(" Recordings");
    return QStringLiteral("You have no ") + alias + QStringLiteral(" Messages");
}

bool MailboxView::admits(const QString &alias, const GridRow &row)
{
    // A null row is refused before the test for ALL, so no filter lets one through to the grid.
    if (!row)
        return false;
    if (alias == ALL)
        return true;
    const QString kind = row->value(QStringLiteral("msgtype")).toString();
    const bool outbound = row->value(QStringLiteral("outbound")).toBool();
    const bool conference = row->value(QStringLiteral("conference")).toBool();
    // Inbound is what remains of the recordings once outbound and conference ones are taken out.
    // The other two go by their flag alone, so a recording with both flags shows under both
    // filters.
    if (alias == QLatin1String("INBOUND"))
        return kind == QLatin1String("CALLREC") && !outbound && !conference;
    if (alias == QLatin1String("OUTBOUND"))
        return outbound;
    if (alias == QLatin1String("CONFERENCE"))
        return conference;
    return kind == alias;
}

// --- set-up

void MailboxView::initialize(const SectionInitData &initData)
{
    const MailboxStyle &st = mailboxStyle();
    MainSectionView::initialize(initData);
    _saveData = initData.saveData;
    // Three separate requests, so that a reload can cancel the list and the background list while
    // an EXPUNGE that was already sent still gets its answer.
    _listRequest = new MailboxRequest(this);
    _expungeRequest = new MailboxRequest(this);
    _backgroundRequest = new MailboxRequest(this);
    connect(_listRequest, &MailboxRequest::listed, this, &MailboxView::listArrived);
    connect(_expungeRequest, &MailboxRequest::expunged, this, &MailboxView::expungeAnswered);
    connect(_backgroundRequest, &MailboxRequest::listed, this, &MailboxView::backgroundListArrived);

    // Below every other child.
    _container = new DisplayNode(QStringLiteral("mcContainer"));
    addChildAt(_container, 0);
    _container->setAutoAlpha(0);

    // Either indicator is held through the same interface pointer, and node() gives the display
    // object behind it for adding and deleting.
    if (ThemeData::ZDRV_THEME) {
        auto *globe = new SectionPreloaderView;
        _preloader = globe;
    } else {
        auto *spinner = new SectionPreloaderBasicView;
        _preloader = spinner;
    }
    addChildAt(_preloader->node(), 1);
    _preloader->initialize();

    if (mcCover) {
        mcCover->setAutoAlpha(0);
        if (DisplayNode *bg = mcCover->part(QStringLiteral("mcBG")))
            bg->setMouseEnabled(true); // the sheet keeps taps off the empty grid below
    }

    if (mcConfirm) {
        mcConfirm->setAutoAlpha(0);
        // The overlay is transparent at first but lies over the section; with the mouse off it
        // lets clicks through until confirmShow() opens it.
        mcConfirm->setMouseEnabled(false);
        mcConfirm->setMouseChildren(false);
        _butConfirmCancel = GenButView::create();
        _butConfirmEmpty = GenButView::create();
        if (mcConfirmInside) {
            mcConfirmInside->addChild(_butConfirmCancel);
            mcConfirmInside->addChild(_butConfirmEmpty);
        }
        _butConfirmCancel->initialize(
            QStringLiteral("CANCEL"), [this] { confirmCancel(); }, {}, QStringLiteral("red"));
        _butConfirmEmpty->initialize(
            QStringLiteral("EMPTY"), [this] { confirmEmpty(); }, DELETE_ICON, QStringLiteral("red"));
        _butConfirmCancel->buttonEnable();
        _butConfirmEmpty->buttonEnable();
        if (mcLoader) {
            // The buttons were added to the card after the loader, so it has to be raised again to
            // be drawn above them.
            mcLoader->raiseToTop();
            mcLoader->setAutoAlpha(0);
        }
    }

    if (mcNewMessages) {
        mcNewMessages->setAutoAlpha(0);
        mcNewMessages->setScaleX(st.noticeStartScale);
        mcNewMessages->setScaleY(st.noticeStartScale);
        mcNewMessages->setMouseEnabled(false);
        mcNewMessages->setMouseChildren(false);
        mcNewMessages->on(PointerType::Click, this, [this](PointerEvent &) { noticeHide(false); });
        if (txtNotice) {
            txtNotice->setHtmlText(
                QStringLiteral("You may have <font color='") + ThemeData::COLOR_SUCCESS_HEX +
                QStringLiteral("'>New</font> messages,<br><font color='#242424'>Click here "
                               "to refresh!</font>"));
            // Centred in the bubble, which stands above the tail's tip.
            txtNotice->setHeight(txtNotice->textHeight() + 2 * TextNode::Gutter);
            // The origin is the tail's tip, so the text lies at negative y. With a tail of 10, a
            // bubble of 60 and a text of 40 the result is -10 - 30 - 20 = -60: the text runs from
            // -60 to -20 inside a bubble from -70 to -10.
            txtNotice->setY(roundHalfUp(-st.noticeTail - st.noticeHeight / 2 - txtNotice->height() / 2));
        }
    }

    // layout() comes last because it sizes and places what the three builders create.
    buildButtons();
    buildGrid();
    buildFilter();
    layout();
}

void MailboxView::buildButtons()
{
    struct ButtonEntry {
        QString label;
        QString icon;
        QString colour;
        std::function<void()> action;
    };
    const QString green = QStringLiteral("green"), red = QStringLiteral("red");
    const QList<ButtonEntry> buttons{
        {{}, QStringLiteral("refresh"), green, [this] { reloadMailbox(); }},
        {QStringLiteral("OPEN"), {}, green, [this] { openSelected(); }},
        {QStringLiteral("FORWARD"), {}, green, [this] { forwardSelected(); }},
        {QStringLiteral("MARK READ"), {}, green, [this] { changeSelected(MailboxMessageData::ACTION_READ); }},
        {QStringLiteral("MARK UN-READ"),
         {},
         green,
         [this] { changeSelected(MailboxMessageData::ACTION_UNREAD); }},
        {QStringLiteral("DELETE"), {}, red, [this] { changeSelected(MailboxMessageData::ACTION_DELETE); }},
        {QStringLiteral("UN-DELETE"),
         {},
         green,
         [this] { changeSelected(MailboxMessageData::ACTION_UNDELETE); }},
    };
    // The order of the entries is the order on screen from left to right, since layoutButtons()
    // walks the same list.
    for (const ButtonEntry &entry : buttons) {
        GenButView *b = GenButView::create();
        _container->addChild(b);
        b->initialize(entry.label, entry.action, entry.icon, entry.colour);
        b->buttonEnable();
        _bottomButtons << b;
    }
    // Relies on the refresh entry being the first of the table. The notice is placed under this
    // button, so a new first entry would move the notice with it.
    _butRefresh = _bottomButtons.first();

    _butEmpty = GenButView::create();
    _container->addChild(_butEmpty);
    _butEmpty->initialize(
        QStringLiteral("EMPTY"), [this] { confirmShow(); }, DELETE_ICON, red);
    // With no list there is nothing to purge. applyList() and updateEmptyButton() enable the
    // button once a deleted row is present.
    _butEmpty->buttonDisable();
}

void MailboxView::buildGrid()
{
    const MailboxStyle &st = mailboxStyle();
    const bool mobile = MainData::MOBILE;
    // The cell class is set for the touch grid only; on the desktop the column keeps its default
    // renderer.
    const auto column = [mobile](const QString &label, const QString &alias, qreal share,
                                 const QString &cell) {
        auto c = std::make_shared<GridColumn>();
        c->label = label;
        c->alias = alias;
        c->perWidth = share;
        if (mobile)
            c->renderer = cell;
        return c;
    };
    GridColumns columns{
        column({}, ICON, st.shareIcon, QStringLiteral("DataGridItemCellIcon")),
        column(QStringLiteral("Type"), QStringLiteral("type"), st.shareType,
               QStringLiteral("DataGridItemCellBasic")),
        column(QStringLiteral("From"), QStringLiteral("from"), st.shareFrom,
               QStringLiteral("DataGridItemCellScroll")),
        column(QStringLiteral("To"), QStringLiteral("to"), st.shareTo,
               QStringLiteral("DataGridItemCellBasic")),
        column(QStringLiteral("Date/Time"), QStringLiteral("date"), st.shareDate,
               QStringLiteral("DataGridItemCellDate")),
        column(QStringLiteral("Length"), QStringLiteral("size"), st.shareSize,
               QStringLiteral("DataGridItemCellBasic")),
    };
    // Index 4 is the Date/Time column in the list above and must follow it if columns are added or
    // moved. Both hooks get the same comparison.
    columns[4]->sort = MailboxRows::compareDate;
    columns[4]->sortData = MailboxRows::compareDate;

    if (mobile) {
        DataGridView *touch = DataGridView::create();
        _grid = touch;
    } else {
        _grid = new ZDDataGridView;
    }
    _container->addChild(_grid->gridNode());
    _grid->setX(st.gridX);
    _grid->setY(st.gridY);
    // A section smaller than the margins, or one not sized yet, would give a negative size, so
    // both values stop at zero.
    _grid->initialize(columns, std::max<qreal>(0, curWidth() - st.gridWidthLess),
                      std::max<qreal>(0, curHeight() - st.gridHeightLess));
}

void MailboxView::buildFilter()
{
    const MailboxStyle &st = mailboxStyle();
    _filter = MailboxDropView::create();
    if (!_filter)
        return;
    // Under the confirm overlay, whose veil covers the whole section.
    addChildAt(_filter, mcConfirm ? childIndex(mcConfirm) : numChildren());
    _filter->initialize([this](const DropDownItemData &item) { filterSelected(item); }, st.filterWidth,
                        st.filterItemHeight, st.filterMaskStartY, MailboxDropView::ITEM_CLASS,
                        QRectF(0, 0, st.filterWidth, st.filterHitHeight), QStringLiteral("All Messages"));
    _filter->setPos(st.filterX, st.filterY);
    _filter->setAutoAlpha(0);
    // Matches the default label passed above; applyList() resets the label and this alias together
    // for each new list.
    _strCurFilter = ALL;
}

// --- layout

void MailboxView::setCurWidth(qreal w)
{
    // The base class takes the new width first, because layout() reads it back through curWidth().
    MainSectionView::setCurWidth(w);
    layout();
}

void MailboxView::setCurHeight(qreal h)
{
    MainSectionView::setCurHeight(h);
    layout();
}

void MailboxView::refreshSize()
{
    if (_grid)
        _grid->refreshSize();
}

void MailboxView::layout()
{
    // The size can be set before initialize() has made the container or after clear() has deleted
    // it; in both cases there is nothing to place.
    if (!_container || _bolCleared)
        return;
    const MailboxStyle &st = mailboxStyle();
    const qreal w = curWidth(), h = curHeight();
    if (_grid) {
        _grid->setCurWidth(std::max<qreal>(0, w - st.gridWidthLess));
        _grid->setCurHeight(std::max<qreal>(0, h - st.gridHeightLess));
    }
    layoutButtons();
    if (_butEmpty)
        _butEmpty->setPos(w - st.emptyRight - _butEmpty->curWidth(), st.emptyY);
    if (_preloader) {
        _preloader->setX(roundHalfUp(w / 2 - _preloader->curWidth() / 2));
        _preloader->setY(roundHalfUp(h / 2 - _preloader->curHeight() / 2));
        _preloader->resizeWidth(w);
        _preloader->resizeHeight(h);
    }
    drawBackgrounds();
    if (txtCoverTitle) {
        txtCoverTitle->setWidth(w);
        txtCoverTitle->setY(roundHalfUp(h / 2) - st.coverTitleAbove);
    }
    if (txtCoverDesc) {
        txtCoverDesc->setWidth(w);
        txtCoverDesc->setY(roundHalfUp(h / 2) - st.coverDescAbove);
    }
    // The icon's lower edge ends 18 above the top of the title, whatever the icon's height,
    // because its own height is subtracted as well.
    if (mcCover)
        if (DisplayNode *icon = mcCover->part(QStringLiteral("mcIcon")))
            icon->setPos(roundHalfUp(w / 2 - icon->width() / 2),
                         roundHalfUp(h / 2) - st.coverTitleAbove - icon->height() - 18);
    if (mcConfirmInside) {
        mcConfirmInside->setPos(roundHalfUp(w / 2 - st.cardWidth / 2),
                                roundHalfUp(h / 2 - st.cardHeight / 2));
        if (_butConfirmCancel && _butConfirmEmpty) {
            // Centres the two buttons as one block. With a card of 300, buttons of 80 and 100 and
            // a gap of 20, the block is 200 wide, the first button starts at 50 and the second at
            // 150, which leaves 50 on the right.
            const qreal both = _butConfirmCancel->curWidth() + st.confirmGap + _butConfirmEmpty->curWidth();
            const qreal x0 = roundHalfUp(st.cardWidth / 2 - both / 2);
            _butConfirmCancel->setPos(x0, st.cardButtonsY);
            _butConfirmEmpty->setPos(x0 + _butConfirmCancel->curWidth() + st.confirmGap, st.cardButtonsY);
        }
    }
    // Reads the position of the refresh button, so it has to run after layoutButtons() has moved
    // that button.
    if (mcNewMessages && _butRefresh)
        mcNewMessages->setPos(_butRefresh->x() + roundHalfUp(_butRefresh->curWidth() / 2),
                              _butRefresh->y() + st.noticeBelow);
}

void MailboxView::drawBackgrounds()
{
    const MailboxStyle &st = mailboxStyle();
    const qreal w = curWidth(), h = curHeight();
    if (mcCover)
        if (DisplayNode *bg = mcCover->part(QStringLiteral("mcBG"))) {
            // This runs on every layout; without clear() each new rectangle would be added on top
            // of those drawn for earlier sizes.
            Graphics &g = bg->graphics();
            g.clear();
            g.beginFill(st.coverFill);
            g.drawRect(0, 0, w, std::max<qreal>(0, h - st.coverHeightLess));
            g.endFill();
        }
    if (mcConfirm)
        if (DisplayNode *bg = mcConfirm->part(QStringLiteral("mcBG"))) {
            Graphics &g = bg->graphics();
            g.clear();
            // The panel's own shape: its top-left corner meets the selected tab.
            const qreal r = mainContentStyle().panelRadius;
            g.beginFill(st.veil, st.veilAlpha);
            g.drawRoundRectComplex(0, 0, w, h, 0, r, r, r);
            g.endFill();
        }
}

void MailboxView::layoutButtons()
{
    const MailboxStyle &st = mailboxStyle();
    // The first pass measures the enabled buttons and the second places them, so a disabled one
    // leaves no hole. The gap is the same between buttons and at both ends: a width of 700 with
    // three buttons of 100 leaves 400 for four gaps, and they start at 100, 300 and 500.
    qreal sum = 0;
    int n = 0;
    for (GenButView *b : std::as_const(_bottomButtons))
        if (b->isEnabled()) {
            sum += b->curWidth();
            ++n;
        }
    if (!n)
        return;
    const qreal gap = roundHalfUp((curWidth() - sum) / (n + 1));
    qreal x = gap;
    for (GenButView *b : std::as_const(_bottomButtons)) {
        if (!b->isEnabled())
            continue;
        b->setPos(x, curHeight() - st.buttonsFromBottom);
        x += b->curWidth() + gap;
    }
}

GenButView *MailboxView::button(const QString &label) const
{
    for (GenButView *b : _bottomButtons)
        if (b->label() == label)
            return b;
    // The EMPTY button is not part of the bottom row, so the loop cannot find it and it is
    // answered here.
    return label == QLatin1String("EMPTY") ? _butEmpty.data() : nullptr;
}

// --- lifecycle

void MailboxView::intro(const QVariant &data)
{
    MainSectionView::intro(data);
    addListeners();
    const std::shared_ptr<AccountData> selected = _saveData ? _saveData->selectedAccount() : nullptr;
    // A list fetched for another account is not this account's, whatever its flag says.
    if (!selected || !selected->isMailboxLoaded() || selected != _account || !_bolLoaded) {
        reloadMailbox();
        return;
    }
    // Reached only when the list in hand was loaded for the selected account, so its rows can be
    // shown again without a new request.
    if (_grid)
        _grid->refresh();
    // A stale mailbox only raises the notice; the rows stay as they are until a reload, and
    // applyList() lowers the flag.
    if (MainData::MAILBOX_OLD)
        noticeShow();
}

void MailboxView::outro()
{
    MainSectionView::outro();
    // Only the grid lets go of its rows. The view keeps its own lists and its loaded flag, which
    // lets intro() come back without asking for the list again.
    if (_grid)
        _grid->unpopulate();
    noticeHide(true);
    removeListeners();
}

void MailboxView::clear()
{
    if (_bolCleared)
        return;
    // Set before the teardown starts, so that layout(), reloadMailbox() and pending callbacks that
    // test it turn back instead of touching deleted nodes.
    _bolCleared = true;
    removeListeners();
    // A file picker may still answer "Set CID Ring".
    MainDispatcher::removeEventListener(MainEvent::GET_FILE_MP3_RESPONSE, this,
                                        &MailboxView::_recieveMp3Response);
    // Requests, delays and tweens are stopped before any node goes, since their callbacks use the
    // grid, the preloader and the overlay.
    for (MailboxRequest *r : {_listRequest.data(), _expungeRequest.data(), _backgroundRequest.data()})
        if (r)
            r->cancel();
    Delay::cancelOf(this);
    _confirmClose.stop();
    _noticeIn.stop();
    Tween::killTree(this);
    if (mcNewMessages)
        mcNewMessages->offAll(this);
    if (_filter) {
        _filter->clear();
        delete _filter.data();
    }
    if (_grid) {
        // The grid pointer is an interface, not the node itself, so it is set to null by hand once
        // the node is deleted; other methods test it.
        _grid->clear();
        delete _grid->gridNode();
        _grid = nullptr;
    }
    // The member list is emptied before the first button is cleared, so nothing that runs
    // meanwhile can walk over half-cleared buttons. The buttons are cleared before the container
    // that holds them is deleted.
    for (GenButView *b : std::exchange(_bottomButtons, {}))
        b->clear();
    for (GenButView *b : {_butEmpty.data(), _butConfirmEmpty.data(), _butConfirmCancel.data()})
        if (b)
            b->clear();
    delete _container.data();
    if (_preloader) {
        _preloader->clear();
        delete _preloader->node();
        _preloader = nullptr;
    }
    _arrData.clear();
    // An empty list and not null, because countAll() and showFiltered() dereference it without a
    // test.
    _arrGridData = std::make_shared<GridRows>();
}

void MailboxView::addListeners()
{
    // A second intro() without an outro() between them must not register the listeners twice, or
    // each event would be handled twice.
    if (_bolListening)
        return;
    _bolListening = true;
    MainDispatcher::addEventListener(MainEvent::MENU_SELECT_MAILBOX, this, &MailboxView::_recieveMenuSelect);
    MainDispatcher::addEventListener(MainEvent::ACCOUNT_CHANGED, this, &MailboxView::_recieveAccountChanged);
    MainDispatcher::addEventListener(MainEvent::MESSAGE_CHANGE_RESPONSE, this,
                                     &MailboxView::_recieveMessageChangeResponse);
    MainDispatcher::addEventListener(MainEvent::DRAG_WINDOW_START, this, &MailboxView::_recieveDragStart);
    MainDispatcher::addEventListener(MainEvent::DRAG_WINDOW_STOP, this, &MailboxView::_recieveDragStop);
}

void MailboxView::removeListeners()
{
    // There is no test of the flag here: clear() after outro() simply removes the same listeners
    // once more.
    _bolListening = false;
    MainDispatcher::removeEventListener(MainEvent::MENU_SELECT_MAILBOX, this,
                                        &MailboxView::_recieveMenuSelect);
    MainDispatcher::removeEventListener(MainEvent::ACCOUNT_CHANGED, this,
                                        &MailboxView::_recieveAccountChanged);
    MainDispatcher::removeEventListener(MainEvent::MESSAGE_CHANGE_RESPONSE, this,
                                        &MailboxView::_recieveMessageChangeResponse);
    MainDispatcher::removeEventListener(MainEvent::DRAG_WINDOW_START, this, &MailboxView::_recieveDragStart);
    MainDispatcher::removeEventListener(MainEvent::DRAG_WINDOW_STOP, this, &MailboxView::_recieveDragStop);
}

// --- the list

void MailboxView::reloadMailbox()
{
    if (_bolCleared)
        return;
    coverHide();
    if (_grid)
        _grid->outro();
    // From here on an answer to the former list request no longer matches the serial and is
    // dropped by listArrived().
    cancelList();
    // A list after an EXPUNGE speaks for the rows that go now; the overlay it would have closed closes.
    if (_backgroundRequest && _backgroundRequest->isPending()) {
        _backgroundRequest->cancel();
        scheduleConfirmClose();
    }
    // The fade-in of an earlier applyList() may still be running and would raise the alpha again
    // after it is set to zero, so it is stopped first.
    Tween::killOf(_container);
    Tween::killOf(_filter);
    _container->setAutoAlpha(0);
    if (_filter)
        _filter->setAutoAlpha(0);
    noticeHide(true);

    // Remembered for the whole life of the list: commands, EXPUNGE and intro() compare with or act
    // on this account, not on whatever is selected later.
    _account = _saveData ? _saveData->selectedAccount() : nullptr;
    _preloader->setLabel({});
    _preloader->intro();
    _bolLoaded = false;
    _bolLoading = true;
    sendList(_account);
}

void MailboxView::sendList(const std::shared_ptr<AccountData> &account)
{
    // Zero means that no list is awaited. If list() returns it, the request was not sent and no
    // answer will come, so the failure is handled at once.
    _numListSerial = _listRequest ? _listRequest->list(account) : 0;
    if (!_numListSerial)
        listFailed();
}

void MailboxView::cancelList()
{
    if (_listRequest)
        _listRequest->cancel();
    _numListSerial = 0;
}

void MailboxView::listFailed()
{
    cancelList();
    // The container stays hidden and the preloader stays up with the error text. As the loaded
    // flag is down, the next intro() asks for the list again.
    _bolLoaded = false;
    _bolLoading = false;
    _preloader->setLabel(QStringLiteral("ERROR LOADING"));
}

void MailboxView::listArrived(const MailboxRequest::ListAnswer &answer)
{
    if (answer.serial != _numListSerial)
        return;
    // An answer that is not a list is a failed load, not an empty mailbox.
    if (!answer.loaded) {
        listFailed();
        return;
    }
    // The member keeps its value while the indicator plays out. If serial 5 is waiting here and a
    // reload sets 6, the callback sees that they differ and leaves the new load alone. The answer
    // is captured by value because it is used after this method has returned.
    const quint64 serial = _numListSerial;
    _preloader->outro([this, serial, answer] {
        // A reload while the indicator finished asked for another list.
        if (_bolCleared || serial != _numListSerial)
            return;
        _numListSerial = 0;
        applyList(answer);
    });
}

void MailboxView::applyList(const MailboxRequest::ListAnswer &answer)
{
    const MailboxStyle &st = mailboxStyle();
    MainData::MAILBOX_OLD = false;
    _bolLoaded = true;
    _bolLoading = false;
    // The account the list was asked for, which may no longer be the selected one.
    _account = answer.account;
    // This flag together with _bolLoaded and _account is what lets intro() skip a reload.
    if (_account)
        _account->setIsMailboxLoaded(true);

    _arrData.clear();
    // A new list object, not the old one emptied, since the grid may still hold the old one until
    // populate() hands over the new.
    _arrGridData = std::make_shared<GridRows>();
    if (_butEmpty)
        _butEmpty->buttonDisable();
    if (_filter)
        _filter->populate(filterItems()); // shows its default label, "All Messages", without a choice
    // Populating the filter makes no choice, so filterSelected() does not run and the alias has to
    // be reset here to agree with the label.
    _strCurFilter = ALL;

    _arrData = answer.items;
    *_arrGridData = MailboxRows::buildAll(_arrData, menus());
    // The flag comes with the answer and is not the row count. Without messages the grid is still
    // given the empty list, so rows of the former mailbox do not linger under the cover.
    if (answer.hasMessages) {
        if (std::any_of(_arrGridData->cbegin(), _arrGridData->cend(), isDeletedRow))
            _butEmpty->buttonEnable();
        _grid->sort(QStringLiteral("date"));
        _grid->populate(_arrGridData);
        _grid->intro();
    } else {
        _grid->populate(_arrGridData);
        coverIn(QStringLiteral("MAILBOX"), QStringLiteral("Your mailbox is currently empty."));
    }

    dispatch(MainEvent::MAILBOX_LOAD_COMPLETE, answer.parsed);
    // A listener of the event may have cleared the view, and with it the container and the filter
    // that are faded in below.
    if (_bolCleared)
        return;
    const qint64 ms = MainData::ANIMATE ? st.showFadeMs : 0;
    Tween::to(_filter, ms, {{"autoAlpha", 1}});
    Tween::to(_container, ms, {{"autoAlpha", 1}});
}

// --- the filter

void MailboxView::filterSelected(const DropDownItemData &item)
{
    _strCurFilter = item.alias;
    showFiltered();
}

void MailboxView::showFiltered()
{
    // Rows are picked from the full list, not from what the grid shows now, so going from one
    // filter to another loses nothing. The grid gets a separate list of the same shared rows, and
    // the full one stays whole for the counts.
    auto admitted = std::make_shared<GridRows>();
    for (const GridRow &row : std::as_const(*_arrGridData))
        if (admits(_strCurFilter, row))
            admitted->append(row);
    if (!admitted->isEmpty())
        coverOut();
    else
        coverIn({}, emptyFilterText(_strCurFilter).toUpper());
    _grid->sort(QStringLiteral("date"));
    _grid->populate(admitted);
}

void MailboxView::coverIn(const QString &title, const QString &desc)
{
    if (!mcCover)
        return;
    // The texts are set before the test of the flag, so a cover that is already in changes its
    // wording, as when one empty filter follows another, without a second fade.
    if (txtCoverTitle)
        txtCoverTitle->setText(title);
    if (txtCoverDesc)
        txtCoverDesc->setText(desc);
    if (_bolCoverIn)
        return;
    _bolCoverIn = true;
    Tween::to(mcCover, MainData::ANIMATE ? mailboxStyle().coverFadeMs : 0, {{"autoAlpha", 1}});
}

void MailboxView::coverOut()
{
    if (!mcCover || !_bolCoverIn)
        return;
    _bolCoverIn = false;
    Tween::to(mcCover, MainData::ANIMATE ? mailboxStyle().coverFadeMs : 0, {{"autoAlpha", 0}});
}

void MailboxView::coverHide()
{
    _bolCoverIn = false;
    if (!mcCover)
        return;
    // Unlike coverOut() this hides at once. A running fade has to be stopped first, or it would
    // bring the cover back over the reload.
    Tween::killOf(mcCover);
    mcCover->setAutoAlpha(0);
}

// --- commands

void MailboxView::openSelected()
{
    if (!_grid)
        return;
    // A listener may delete the view while it handles the event, so the guard is tested before the
    // next row is sent. Each selected row goes out as its own event, with a copy of its record.
    QPointer<MailboxView> self(this);
    for (const GridRow &row : _grid->selectedItems()) {
        dispatch(MainEvent::MESSAGE_SHOW, {{QStringLiteral("data"), QVariant(*row)}});
        if (!self)
            return;
    }
}

void MailboxView::forwardSelected()
{
    if (!_grid)
        return;
    QPointer<MailboxView> self(this);
    for (const GridRow &row : _grid->selectedItems()) {
        // Recordings are left out of forwarding; the other selected rows still go.
        if (row->value(QStringLiteral("msgtype")).toString() == QLatin1String("CALLREC"))
            continue;
        dispatch(MainEvent::MESSAGE_SHOW,
                 {{QStringLiteral("data"), QVariant(*row)}, {QStringLiteral("forward"), true}});
        if (!self)
            return;
    }
}

void MailboxView::changeSelected(const QString &action)
{
    if (!_grid)
        return;
    const GridRows rows = _grid->selectedItems();
    if (rows.isEmpty())
        return;
    // Only a request: the rows are not touched here, and the grid is redrawn when
    // MESSAGE_CHANGE_RESPONSE arrives. `dnis` is the account the list was loaded for, or empty
    // without one.
    dispatch(MainEvent::MESSAGE_CHANGE_REQUEST,
             {{QStringLiteral("action"), action},
              {QStringLiteral("dnis"), _account ? _account->username() : QString()},
              {QStringLiteral("items"), rowsVariant(rows)}});
}

void MailboxView::setCidRing()
{
    if (!_grid || !_grid->selectedItem())
        return;
    // Listens just for this one answer. The handler removes the listener again, and clear() does
    // so if no answer has come by then.
    MainDispatcher::addEventListener(MainEvent::GET_FILE_MP3_RESPONSE, this,
                                     &MailboxView::_recieveMp3Response);
    dispatch(MainEvent::GET_FILE_MP3_REQUEST);
}

void MailboxView::_recieveMp3Response(const BasicEvent &event)
{
    MainDispatcher::removeEventListener(MainEvent::GET_FILE_MP3_RESPONSE, this,
                                        &MailboxView::_recieveMp3Response);
    const GridRow row = _grid ? _grid->selectedItem() : nullptr;
    const QString url = event.detail(QStringLiteral("url")).toString();
    // Needs a selected row at the moment of the answer and a non-empty url; otherwise nothing is
    // stored. The key is the row's `cid`, the number as received and not the combined "from" text.
    if (row && !url.isEmpty() && _saveData)
        _saveData->setCIDRingtone(row->value(QStringLiteral("cid")).toString(), url);
}

// --- the recount

MailboxCounts MailboxView::countAll() const
{
    return MailboxRows::count(*_arrGridData);
}

void MailboxView::updateEmptyButton(const MailboxCounts &counts)
{
    if (!_butEmpty)
        return;
    // Only the sum over the four kinds matters: one deleted fax is enough to enable the button.
    if (total(counts.typeDel) > 0)
        _butEmpty->buttonEnable();
    else
        _butEmpty->buttonDisable();
}

void MailboxView::_recieveMessageChangeResponse(const BasicEvent &event)
{
    // After a failed change the grid, the counts and the EMPTY button stay as they were.
    if (!event.detail(QStringLiteral("success")).toBool() || !_grid)
        return;
    // The grid redraws its rows; the counts cover every row of the mailbox, not only the filtered ones.
    _grid->refresh();
    const MailboxCounts counts = countAll();
    updateEmptyButton(counts);
    dispatch(MainEvent::MAILBOX_RECOUNT,
             {{QStringLiteral("typeNew"), kindsRecord(counts.typeNew)},
              {QStringLiteral("typeOld"), kindsRecord(counts.typeOld)},
              {QStringLiteral("typeDel"), kindsRecord(counts.typeDel)},
              {QStringLiteral("action"), event.detail(QStringLiteral("action"))}});
}

// --- EMPTY

void MailboxView::confirmShow()
{
    if (!mcConfirm || _bolCleared)
        return;
    const qint64 ms = MainData::ANIMATE ? mailboxStyle().overlayFadeMs : 0;
    _bolConfirmOpen = true;
    // A close still waiting from an earlier EXPUNGE would otherwise shut the overlay that is being
    // opened now.
    _confirmClose.stop();
    mcConfirm->setMouseEnabled(true);
    mcConfirm->setMouseChildren(true);
    Tween::to(mcConfirm, ms, {{"autoAlpha", 1}});
    // confirmEmpty() leaves the spinner on and the buttons faded out, so both are put back before
    // the overlay is used again. The buttons' fades are stopped first, or they would undo the
    // alpha set here.
    spinnerStop();
    for (GenButView *b : {_butConfirmCancel.data(), _butConfirmEmpty.data()})
        if (b) {
            Tween::killOf(b);
            b->setAutoAlpha(1);
        }
}

void MailboxView::confirmCancel()
{
    if (!mcConfirm)
        return;
    _bolConfirmOpen = false;
    // The mouse goes off before the fade starts, so a click on the vanishing card cannot still
    // press EMPTY.
    mcConfirm->setMouseEnabled(false);
    mcConfirm->setMouseChildren(false);
    Tween::to(mcConfirm, MainData::ANIMATE ? mailboxStyle().overlayFadeMs : 0, {{"autoAlpha", 0}});
}

void MailboxView::confirmEmpty()
{
    if (!mcConfirm)
        return;
    const qint64 ms = MainData::ANIMATE ? mailboxStyle().overlayFadeMs : 0;
    // The overlay stays visible but takes no more clicks, so one confirmation sends one EXPUNGE.
    // It is closed later through scheduleConfirmClose().
    mcConfirm->setMouseEnabled(false);
    mcConfirm->setMouseChildren(false);
    spinnerStart();
    for (GenButView *b : {_butConfirmCancel.data(), _butConfirmEmpty.data()})
        if (b)
            Tween::to(b, ms, {{"autoAlpha", 0}});
    if (mcLoader)
        Tween::to(mcLoader, ms, {{"autoAlpha", 1}});

    // The rows' account: the one their list was asked for.
    _expungeAccount = _account;
    // If the request cannot be sent there will be no answer to close the overlay, so the close is
    // scheduled here.
    if (!_expungeRequest || !_expungeRequest->expunge(_expungeAccount))
        scheduleConfirmClose();
}

void MailboxView::expungeAnswered(const MailboxRequest::ActionAnswer &answer)
{
    // Rows of another account are not the ones that went.
    if (!answer.answered || !answer.success || answer.account != _account || !_grid) {
        // The rows stay untouched in these cases. An account that differs means that a reload for
        // another one came in between.
        scheduleConfirmClose();
        return;
    }
    _grid->removeDeleted();
    GridRows deleted;
    GridRows kept;
    for (const GridRow &row : std::as_const(*_arrGridData))
        (isDeletedRow(row) ? deleted : kept).append(row);
    // In place: the touch grid keeps this very list.
    *_arrGridData = kept;

    // The overlay is left open on success: the answer to this list closes it in
    // backgroundListArrived().
    if (_backgroundRequest)
        _backgroundRequest->list(answer.account);

    QPointer<MailboxView> self(this);
    dispatch(MainEvent::MESSAGE_REMOVE_DELETED, {{QStringLiteral("deleted"), rowsVariant(deleted)}});
    // The event's listeners may have deleted the view or only cleared it, and the lines below need
    // its grid and buttons, so both cases are tested.
    if (!self || _bolCleared)
        return;
    // While a reload runs the grid waits for the new list: no filter of it is empty yet.
    if (_bolLoaded && _grid->dataLen() == 0)
        coverIn({}, emptyFilterText(_strCurFilter).toUpper());
    // The full list has just been reduced to rows that are not deleted, so there is nothing left
    // to purge.
    if (_butEmpty)
        _butEmpty->buttonDisable();
}

void MailboxView::backgroundListArrived(const MailboxRequest::ListAnswer &answer)
{
    // Comes before the test of the answer, so the overlay closes even when this list failed to
    // load.
    scheduleConfirmClose();
    // The header's counters; the rows stay as they are.
    if (answer.loaded)
        dispatch(MainEvent::MAILBOX_LOAD_COMPLETE, answer.parsed);
}

void MailboxView::scheduleConfirmClose()
{
    // The shared end of an EXPUNGE: it is reached when the request was not sent, when it failed,
    // when the list after it arrived, and when a reload overtook that list.
    _confirmClose.start(this, mailboxStyle().overlayCloseWaitMs, [this] { confirmClose(); });
}

void MailboxView::confirmClose()
{
    if (!mcConfirm)
        return;
    _bolConfirmOpen = false;
    mcConfirm->setMouseEnabled(false);
    mcConfirm->setMouseChildren(false);
    // The spinner stops only once the overlay has faded out, so it does not vanish from a card
    // that is still visible.
    Tween::to(mcConfirm, MainData::ANIMATE ? mailboxStyle().overlayCloseMs : 0, {{"autoAlpha", 0}},
              {.onComplete = [this] { spinnerStop(); }});
}

void MailboxView::spinnerStart()
{
    if (!mcLoader)
        return;
    // Only the rotation is stopped; a fade of the loader's alpha may go on. One turn from 0 to
    // -360 ends in the position it began with, so the repeats join without a jump, and the linear
    // ease keeps the speed even.
    Tween::killOf(mcLoader, {"rotation"});
    mcLoader->setRotation(0);
    Tween::fromTo(mcLoader, mailboxStyle().spinnerTurnMs, {{"rotation", 0, -360}},
                  {.ease = Ease::linear(), .repeat = -1});
}

void MailboxView::spinnerStop()
{
    if (!mcLoader)
        return;
    // Ends every tween of the loader, the endless turn and the fade-in alike, so that the values
    // set next are final.
    Tween::killOf(mcLoader);
    mcLoader->setRotation(0);
    mcLoader->setAutoAlpha(0);
}

// --- the notice

void MailboxView::noticeShow()
{
    if (!mcNewMessages)
        return;
    const MailboxStyle &st = mailboxStyle();
    _bolNoticeIn = true;
    mcNewMessages->setMouseEnabled(true);
    mcNewMessages->setMouseChildren(true);
    mcNewMessages->setHandCursor(true);
    // The bubble appears after a wait, and noticeHide() can still call it off during that time.
    // OutBack overshoots its target, so the bubble grows slightly past full size and then settles.
    _noticeIn.start(this, st.noticeInWaitMs, [this, &st] {
        Tween::to(mcNewMessages, st.noticeInMs, {{"scaleX", 1}, {"scaleY", 1}, {"autoAlpha", 1}},
                  {.ease = QEasingCurve(QEasingCurve::OutBack)});
    });
}

void MailboxView::noticeHide(bool atOnce)
{
    if (!mcNewMessages)
        return;
    const MailboxStyle &st = mailboxStyle();
    _bolNoticeIn = false;
    // Without this a notice hidden during its wait would still pop up afterwards.
    _noticeIn.stop();
    mcNewMessages->setMouseEnabled(false);
    mcNewMessages->setMouseChildren(false);
    // reloadMailbox() and outro() hide at once, with a duration of zero; a click on the notice
    // plays the shrinking.
    Tween::to(mcNewMessages, atOnce ? 0 : st.noticeOutMs,
              {{"scaleX", st.noticeOutScale}, {"scaleY", st.noticeOutScale}, {"autoAlpha", 0}},
              {.ease = QEasingCurve(QEasingCurve::InBack)});
}

// --- bus

void MailboxView::_recieveMenuSelect(const BasicEvent &event)
{
    // The context menu runs the same methods as the buttons. Purging only opens the confirm
    // overlay, so it is never done without a second step, and an unknown label does nothing.
    const QString label = event.detail(QStringLiteral("label")).toString();
    if (label == MenuData::MB_DELETE)
        changeSelected(MailboxMessageData::ACTION_DELETE);
    else if (label == MenuData::MB_UNDELETE)
        changeSelected(MailboxMessageData::ACTION_UNDELETE);
    else if (label == MenuData::MB_READ)
        changeSelected(MailboxMessageData::ACTION_READ);
    else if (label == MenuData::MB_UNREAD)
        changeSelected(MailboxMessageData::ACTION_UNREAD);
    else if (label == MenuData::MB_OPEN)
        openSelected();
    else if (label == MenuData::MB_FORWARD)
        forwardSelected();
    else if (label == MenuData::MB_PURGE)
        confirmShow();
    else if (label == MenuData::MB_SETCIDRING)
        setCidRing();
}

void MailboxView::_recieveAccountChanged(const BasicEvent &)
{
    // The event's details are not read: reloadMailbox() takes the selected account from the saved
    // data.
    reloadMailbox();
}

void MailboxView::_recieveDragStart(const BasicEvent &)
{
    // The grid stays locked for as long as the window is dragged; the stop event unlocks it.
    if (_grid)
        _grid->lock();
}

void MailboxView::_recieveDragStop(const BasicEvent &)
{
    if (_grid)
        _grid->unlock();
}

QVariantMap MailboxView::menus() const
{
    // Without `menus` in the extra data the result is an empty map, and the rows are then built
    // without a `menu`.
    return extraData().value(QStringLiteral("menus")).toMap();
}

void MailboxView::dispatch(const QString &type, const QVariantMap &details)
{
    // Listeners can act on the view before this returns, even clear or delete it. A caller that
    // goes on using members afterwards has to test a guard pointer or _bolCleared first.
    MainDispatcher::dispatchEvent(MainEvent(type, this, details));
}
