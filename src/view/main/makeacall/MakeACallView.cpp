/*
 * Joins a left side, with an account list and two number fields, to a right side with a key pad
 * and its display, and sends a call request from them. Pad keys and the back key edit whichever
 * field _focused points to; each edit then refreshes the display and the fade of the text beside
 * it. The call button filters and compares both numbers, dispatches the request and shows a panel
 * that the later result event rewrites. initialize finds and wires the parts once, intro refills
 * the lists and starts listening, outro stops keys and repeats, and clear detaches everything.
 * Setting a size reruns layout, which places both sides from one dividing x.
 */
#include "view/main/makeacall/MakeACallView.h"

#include "assets/style/MakeACallStyle.h"
#include "data/AccountData.h"
#include "data/MainData.h"
#include "data/SaveData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/CTIEvent.h"
#include "event/MainEvent.h"
#include "platform/anim/Tween.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "util/FormatUtil.h"
#include "view/main/makeacall/MakeACallDialButView.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/main/makeacall/MakeACallNumberView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/SymbolView.h"

#include <QFontMetricsF>
#include <QLineEdit>

#include <cmath>

namespace {
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

// part is looked up under the pad's inner node, character is what the key inserts or does, and
// letters is the small text handed to the key.
struct PadKey {
    const char *part;
    const char *character;
    const char *letters;
};
// "<" and ">" are commands: keyDown moves the caret for them instead of inserting them. The other
// characters go into the number as they stand.
const PadKey kPadKeys[] = {
    {"mc1", "1", ""},    {"mc2", "2", "ABC"},  {"mc3", "3", "DEF"}, {"mc4", "4", "GHI"},  {"mc5", "5", "JKL"},
    {"mc6", "6", "MNO"}, {"mc7", "7", "PQRS"}, {"mc8", "8", "TUV"}, {"mc9", "9", "WXYZ"}, {"mcStar", "*", ""},
    {"mc0", "0", ""},    {"mcNum", "#", ""},   {"mcLeft", "<", ""}, {"mcRight", ">", ""}, {"mcPlus", "+", ""},
};

// Fifteen keys in rows of three make five rows with four gaps between them. With a display of 60,
// keys of 50 and gaps of 2 the pad is 60 + 250 + 8 = 318 high.
qreal padHeight()
{
    const MakeACallStyle &st = makeACallStyle();
    return st.displayHeight + 5 * st.keyHeight + 4 * st.keyGap;
}
} // namespace

// The location target starts at the same alpha that initialize gives the text, so the first
// updateLocation starts no fade unless the target really differs.
MakeACallView::MakeACallView(DisplayNode *parent)
    : MainSectionView(parent), _repeat(makeACallStyle().repeatEveryMs),
      _numLocationTarget(makeACallStyle().locationAlpha)
{
}

// The stage handlers and the event listener call into this object, so both are removed before it
// goes.
MakeACallView::~MakeACallView()
{
    stopKeyboard();
    MainDispatcher::removeEventListeners(this);
}

MakeACallView *MakeACallView::create()
{
    return SymbolView::create<MakeACallView>(SYMBOL);
}

void MakeACallView::initialize(const SectionInitData &initData)
{
    const MakeACallStyle &st = makeACallStyle();
    MainSectionView::initialize(initData);
    _saveData = initData.saveData;

    // Paths to the parts.
    mcAccountDrop = MakeACallDropView::adopt(part(QStringLiteral("mcAccountDrop")));
    txtAccountDir = partAs<TextNode>(QStringLiteral("txtAccountDir"));
    mcToNumber = MakeACallNumberView::adopt(part(QStringLiteral("mcToNumber")));
    mcMyNumber = MakeACallNumberView::adopt(part(QStringLiteral("mcMyNumber")));
    mcButton = part(QStringLiteral("mcButton"));
    mcButtonInside = part(QStringLiteral("mcButton.mcInside"));
    txtButtonLabel = partAs<TextNode>(QStringLiteral("mcButton.txtLabel"));
    mcDial = part(QStringLiteral("mcDial"));
    mcDialInside = part(QStringLiteral("mcDial.mcInside"));
    txtNumber = partAs<TextNode>(QStringLiteral("mcDial.mcInside.txtNumber"));
    txtLocation = partAs<TextNode>(QStringLiteral("mcDial.mcInside.txtLocation"));
    mcBackspace = part(QStringLiteral("mcDial.mcBackspace"));
    mcBackDown = part(QStringLiteral("mcDial.mcBackspace.mcDown"));
    mcBackContent = part(QStringLiteral("mcDial.mcBackspace.mcContent"));
    mcBackBG = part(QStringLiteral("mcDial.mcBackspace.mcBG"));
    mcResult = part(QStringLiteral("mcResult"));
    mcResultBG = part(QStringLiteral("mcResult.mcBG"));
    mcResultInside = part(QStringLiteral("mcResult.mcInside"));
    mcTitle = part(QStringLiteral("mcResult.mcInside.mcTitle"));
    txtResult1 = partAs<TextNode>(QStringLiteral("mcResult.mcInside.txtResult1"));
    txtResult2 = partAs<TextNode>(QStringLiteral("mcResult.mcInside.txtResult2"));
    mcPick = part(QStringLiteral("mcPick"));
    mcArrowLeft = part(QStringLiteral("mcArrowLeft"));
    mcArrowRight = part(QStringLiteral("mcArrowRight"));
    mcBG = part(QStringLiteral("mcBG"));
    mcShadow = part(QStringLiteral("mcShadow"));
    mcFrame = part(QStringLiteral("mcFrame"));
    mcIcon = part(QStringLiteral("mcIcon"));

    // Defaults.
    if (mcAccountDrop)
        mcAccountDrop->initialize([this](const DropDownItemData &row) { _chosen = row; }, st.dropWidth,
                                  st.dropRowSpacing, st.dropListStart, QStringLiteral("MakeACallDropItem"),
                                  st.accountHit, QStringLiteral("Select An Account"));
    if (txtAccountDir)
        txtAccountDir->setText(QStringLiteral("Select the Caller ID the person you are calling will see."));
    if (txtButtonLabel)
        txtButtonLabel->setText(QStringLiteral("INITIATE CALL"));
    if (txtNumber)
        txtNumber->setText(QString());
    if (txtLocation) {
        txtLocation->setText(QString());
        txtLocation->setAlpha(st.locationAlpha);
    }
    // With its children deaf to the mouse, a click on a text in the panel counts as a click on the
    // panel and closes it.
    if (mcResult) {
        mcResult->setMouseChildren(false);
        mcResult->setVisible(false);
        mcResult->setAlpha(0);
        mcResult->on(PointerType::Click, this, [this](PointerEvent &) { hideResult(); });
    }
    setResult(QString(), QString());
    // The arrows, marker and icon take no presses, so they do not catch those meant for the
    // controls they overlap.
    for (DisplayNode *deaf : {mcArrowLeft.data(), mcArrowRight.data(), mcPick.data(), mcIcon.data()})
        if (deaf) {
            deaf->setMouseEnabled(false);
            deaf->setMouseChildren(false);
        }
    // Drawn once: the pad's frame does not change.
    if (mcFrame)
        mcFrame->setCacheAsBitmap(true);

    // The button and the back key.
    if (mcButton) {
        mcButton->setMouseChildren(false);
        _buttonControl = new ControlBinding(mcButton);
        _buttonControl->setLookTarget(mcButtonInside);
        _buttonControl->setAction([this] { initiateCall(); });
        _buttonControl->enable();
    }
    if (mcBackspace) {
        mcBackspace->setMouseChildren(false);
        if (mcBackDown)
            mcBackDown->setAlpha(0);
        if (MainData::MOBILE) {
            _backControl = new ControlBinding(mcBackspace);
            _backControl->setRule(ControlBinding::Rule::Mobile);
            _backControl->setLookTarget(nullptr);
            _backControl->onPressStart = [this] { backDown(); };
            _backControl->onPressEnd = [this](bool) { backUp(); };
            _backControl->enable();
        } else {
            mcBackspace->setVisible(false); // the keyboard edits the fields on the desktop
        }
    }

    // The left side.
    auto selected = [this](MakeACallNumberView *f) { focusField(f); };
    auto changed = [this](MakeACallNumberView *f) { fieldChanged(f); };
    if (mcToNumber)
        mcToNumber->initialize(QStringLiteral("Where do you want to call?"), QString(), 0, 0, selected,
                               changed, [this] { clearHistory(mcToNumber); });
    if (mcMyNumber)
        mcMyNumber->initialize(QStringLiteral("Where are you now?"), QString(), 0, 0, selected, changed,
                               [this] { clearHistory(mcMyNumber); });
    // The index grows only for a field that has an input, so the tab order has no hole when a part
    // is missing.
    int tab = 0;
    for (MakeACallNumberView *field : {mcToNumber.data(), mcMyNumber.data()}) {
        if (!field || !field->drop())
            continue;
        field->drop()->setTypingLimit(st.maxChars);
        if (InputTextNode *input = field->drop()->input()) {
            input->setTabIndex(++tab);
            // On the phone the pad is the only input; the number can still be selected.
            input->lineEdit()->setReadOnly(MainData::MOBILE);
        }
    }

    // An open list lies over the fields below its own: its field comes up first (under the marker).
    for (auto [drop, owner] : {std::pair<MakeACallDropView *, DisplayNode *>{mcAccountDrop, mcAccountDrop},
                               {mcToNumber ? mcToNumber->drop() : nullptr, mcToNumber},
                               {mcMyNumber ? mcMyNumber->drop() : nullptr, mcMyNumber}}) {
        if (!drop || !owner || !drop->hitArea())
            continue;
        // The handler can outlive the field it raises, so it holds a guarded pointer and checks it
        // at each press.
        QPointer<DisplayNode> raised(owner);
        drop->hitArea()->on(PointerType::Press, this, [this, raised](PointerEvent &) {
            // The target is the index just below the marker, or below the result panel when there
            // is no marker: a marker at 7 gives 6. The lower bound of 0 covers a marker at the
            // very bottom.
            if (DisplayNode *above = mcPick ? mcPick.data() : mcResult.data(); raised && above)
                setChildIndex(raised, std::max(0, childIndex(above) - 1));
        });
    }

    // The right side.
    for (const PadKey &k : kPadKeys) {
        MakeACallDialButView *key =
            MakeACallDialButView::adopt(mcDialInside ? mcDialInside->part(k.part) : nullptr);
        if (!key)
            continue;
        key->initialize(
            QString::fromLatin1(k.character), QString::fromLatin1(k.letters),
            [this](MakeACallDialButView *b, bool) { keyDown(b); },
            [this](MakeACallDialButView *b, bool) { keyUp(b); });
        // Stored under the key's character, so the text that padKeyFor returns finds the pad key
        // directly.
        _keys.insert(key->number(), key);
    }
    layout();
}

// ----------------------------------------------------------------------------------------------------------
// Showing and leaving

void MakeACallView::intro(const QVariant &data)
{
    MainSectionView::intro(data);
    // intro runs at each showing, and the flag keeps the listener from being added twice. outro
    // leaves it in place, so a result still arrives after the section is left; clear removes it
    // and resets the flag.
    if (!_bolResultListening) {
        _bolResultListening = true;
        MainDispatcher::addEventListener(MainEvent::MAKE_A_CALL_RESULT, this,
                                         &MakeACallView::_recieveMakeACallResult);
    }
    // Handlers are added only when there are none or the stage has changed. stopKeyboard comes
    // first to take them off the old stage while its handler ids are still known.
    if (Stage *s = stage(); s && (!_keyStage || _keyStage != s || !_keyPress)) {
        stopKeyboard();
        _keyStage = s;
        _keyPress = s->onKey(this, [this](KeyEvent &ev) { keyboardPressed(ev); });
        _keyRelease = s->onKeyRelease(this, [this](KeyEvent &ev) { keyboardReleased(ev); });
    }

    // A non-empty map means a call-back: "account" names the account to preselect and "cid" is the
    // number to call. Without it the section opens plainly.
    const QVariantMap callBack = data.toMap();
    const bool isCallBack = !callBack.isEmpty();
    const QString wantedAccount = callBack.value(QStringLiteral("account")).toString();

    QList<DropDownItemData> rows;
    int preselected = -1;
    if (_saveData) {
        const auto &accounts = _saveData->classAccounts();
        for (int i = 0; i < accounts.size(); ++i) {
            const auto &a = accounts.at(i);
            // A nickname "Office" on 5551234 reads "Office | 5551234"; when both are equal the
            // number stands alone. The row's second value stays the bare username, which
            // initiateCall uses for its lookup.
            const QString number = a->username();
            const QString label =
                a->nickname() != number ? a->nickname() + QStringLiteral(" | ") + number : number;
            rows.append({label, number});
            // isSelected is text, so it is compared with "true". If several accounts match, the
            // last one wins; if none does, the index stays -1.
            if (isCallBack ? number == wantedAccount : a->isSelected() == QLatin1String("true"))
                preselected = i;
        }
    }
    // Forgotten before the list is filled, so a choice from the last showing cannot be used, while
    // a row reported during populate is kept.
    _chosen.reset();
    if (mcAccountDrop)
        mcAccountDrop->populate(std::make_shared<QList<DropDownItemData>>(rows), preselected);

    auto historyRows = [](const QStringList &numbers) {
        QList<DropDownItemData> list;
        for (const QString &n : numbers)
            list.append({n, n});
        return list;
    };
    if (mcToNumber)
        mcToNumber->populate(historyRows(_saveData ? _saveData->dataMAC_toLog() : QStringList()));
    if (mcMyNumber)
        mcMyNumber->populate(historyRows(_saveData ? _saveData->dataMAC_myLog() : QStringList()));

    // A plain opening starts in the field for the number to call. In a call-back that number is
    // already filled in, so the user's own number is next.
    MakeACallNumberView *first = mcToNumber;
    if (isCallBack) {
        if (mcToNumber)
            mcToNumber->setSelected(callBack.value(QStringLiteral("cid")).toString());
        first = mcMyNumber;
    }
    if (first) {
        // focusField makes the field current for the pad, display and marker; focus then gives it
        // the keyboard and puts the caret at the end.
        focusField(first);
        first->focus();
    }
}

// Repeats are stopped here because a key still held when the section leaves would go on editing.
// The fields are released before the base class takes over.
void MakeACallView::outro()
{
    stopKeyboard();
    stopRepeat();
    for (MakeACallNumberView *field : {mcToNumber.data(), mcMyNumber.data()})
        if (field)
            field->carotReset();
    clearFocus();
    MainSectionView::outro();
}

// Timers and listeners stop before the parts are cleared, so none of them fires into a
// half-cleared view. The last two calls sweep up delays and tweens still tied to the view or its
// children.
void MakeACallView::clear()
{
    stopKeyboard();
    stopRepeat();
    _resultHide.stop();
    _backFade.stop();
    MainDispatcher::removeEventListeners(this);
    _bolResultListening = false;
    for (MakeACallNumberView *field : {mcToNumber.data(), mcMyNumber.data()})
        if (field)
            field->clear();
    if (mcAccountDrop)
        mcAccountDrop->clear();
    for (MakeACallDialButView *key : std::as_const(_keys))
        key->clear();
    if (_buttonControl)
        _buttonControl->disable();
    if (_backControl)
        _backControl->disable();
    if (mcResult)
        mcResult->offAll(this);
    Delay::cancelOf(this);
    Tween::killTree(this);
}

// May be called at any time and more than once, since without a stage it only resets the state.
// Shift is forgotten too, because its release would no longer be heard.
void MakeACallView::stopKeyboard()
{
    if (_keyStage) {
        _keyStage->off(_keyPress);
        _keyStage->off(_keyRelease);
    }
    _keyStage = nullptr;
    _keyPress = _keyRelease = 0;
    _bolShift = false;
}

// ----------------------------------------------------------------------------------------------------------
// Layout

void MakeACallView::setCurWidth(qreal w)
{
    MainSectionView::setCurWidth(w);
    layout();
}

// Puts the pad's centre back to half the height, so a centre given by setCurRightY lasts only
// until the next height change and must be set after it.
void MakeACallView::setCurHeight(qreal h)
{
    MainSectionView::setCurHeight(h);
    _numRightY = curHeightHalf();
    layout();
}

void MakeACallView::setCurRightY(qreal y)
{
    _numRightY = y;
    layout();
}

void MakeACallView::layout()
{
    const MakeACallStyle &st = makeACallStyle();
    const qreal W = curWidth(), H = curHeight();
    // L divides the two sides: with a width of 900 and a pad of 300 the left side is 600 wide and
    // the pad starts at x 600.
    const qreal L = W - st.padWidth;
    // What remains of the height after the reserve is shared by the two fields: 600 with a reserve
    // of 200 gives 200 each, unless maxFieldHeight is lower. placePick needs this height later, so
    // it is kept.
    const qreal h = std::min(st.maxFieldHeight, roundHalfUp((H - st.fieldsReserve) / 2));
    _numFieldHeight = h;

    for (DisplayNode *n : {mcBG.data(), mcShadow.data(), mcDial.data(), mcFrame.data()})
        if (n)
            n->setX(L);
    if (H > 0) {
        if (mcBG)
            mcBG->setHeight(H);
        if (mcShadow)
            mcShadow->setHeight(H);
    }
    if (mcIcon)
        mcIcon->setPos(L - st.iconLeft, st.iconY);

    const qreal toY = st.fieldsTop, myY = st.fieldsTop + h + st.fieldGap;
    if (mcToNumber) {
        mcToNumber->setPos(0, toY);
        mcToNumber->setCurWidth(L);
        mcToNumber->setCurHeight(h);
    }
    if (mcMyNumber) {
        mcMyNumber->setPos(0, myY);
        mcMyNumber->setCurWidth(L);
        mcMyNumber->setCurHeight(h);
    }
    // The button is centred in the band between the second field's bottom and the view's bottom.
    // The inner face is measured, not the whole button.
    if (mcButtonInside && mcButton) {
        const qreal bandTop = st.fieldsTop + 2 * h + st.fieldGap;
        const QRectF face = mcButtonInside->contentBounds();
        mcButton->setPos(roundHalfUp(L / 2 - face.width() / 2),
                         roundHalfUp((bandTop + H) / 2 - face.height() / 2));
    }
    if (mcAccountDrop)
        mcAccountDrop->setX(roundHalfUp(L / 2 - st.dropWidth / 2));
    if (txtAccountDir)
        txtAccountDir->setX(roundHalfUp(L / 2 - txtAccountDir->width() / 2));

    // Half the pad lies above _numRightY: a centre of 300 and a pad of 318 give a top of 141.
    // Frame and back key are placed from the same value to stay aligned with the keys.
    const qreal padTop = roundHalfUp(_numRightY - padHeight() / 2);
    if (mcDialInside)
        mcDialInside->setY(padTop);
    if (DisplayNode *frameInside = mcFrame ? mcFrame->part(QStringLiteral("mcInside")) : nullptr)
        frameInside->setY(padTop - 1);
    if (mcBackspace)
        mcBackspace->setY(padTop - st.backKeyAbovePad);

    if (mcPick)
        mcPick->setX(L - st.pickLeft);
    // Jumps without a tween, so the marker keeps up while the view is being resized.
    placePick(false);

    // On a narrow left side the arrows' inner parts move left by half of what is lacking: with a
    // threshold of 500 and L at 440 that is 30, capped by arrowShiftMax. At or above the threshold
    // the shift is 0, which also undoes an earlier one.
    const qreal shift =
        L < st.arrowShiftBelow ? std::min(st.arrowShiftMax, roundHalfUp((st.arrowShiftBelow - L) / 2)) : 0;
    if (mcArrowLeft) {
        mcArrowLeft->setPos(L, toY - st.arrowGap);
        if (DisplayNode *in = mcArrowLeft->part(QStringLiteral("mcInside")))
            in->setX(-shift);
    }
    if (mcArrowRight) {
        mcArrowRight->setPos(L, myY + h + st.arrowGap);
        if (DisplayNode *in = mcArrowRight->part(QStringLiteral("mcInside")))
            in->setX(-shift);
    }

    if (mcResultBG && W > 0 && H > 0) {
        mcResultBG->setWidth(W);
        mcResultBG->setHeight(H);
    }
    if (mcResultInside) {
        // Centred by the measured content, so the message block sits in the middle of the whole
        // view and not just of the left side.
        const QRectF r = mcResultInside->contentBounds();
        mcResultInside->setPos(roundHalfUp(W / 2 - r.width() / 2), roundHalfUp(H / 2 - r.height() / 2));
    }
}

// ----------------------------------------------------------------------------------------------------------
// Focus and the pad display

void MakeACallView::focusField(MakeACallNumberView *field)
{
    if (!field)
        return;
    // Only a different field loses its caret mark; selecting the current one again must not switch
    // it off.
    if (_focused && _focused != field)
        _focused->carotHide();
    if (txtLocation)
        txtLocation->setText(field->label2());
    // Set before the calls below, which all read it. showDisplay also has to precede
    // updateLocation, which counts the characters now on the display.
    _focused = field;
    field->carotShow();
    showDisplay();
    placePick(true);
    updateLocation();
}

// Runs after the field's text has changed, by typing or by a picked row. It leaves the marker and
// the caret alone; only what depends on the text is refreshed.
void MakeACallView::fieldChanged(MakeACallNumberView *field)
{
    _focused = field;
    showDisplay();
    updateLocation();
}

void MakeACallView::clearFocus()
{
    if (_focused)
        _focused->carotHide();
    // With no current field, placePick moves the marker to the line between the two fields, and
    // pad keys change no text until a field is selected again.
    _focused = nullptr;
    for (MakeACallNumberView *field : {mcToNumber.data(), mcMyNumber.data()})
        if (field)
            field->clearFocus();
    if (txtNumber)
        txtNumber->setText(QString());
    if (txtLocation)
        txtLocation->setText(QString());
    updateLocation();
    placePick(true);
}

void MakeACallView::showDisplay()
{
    const MakeACallStyle &st = makeACallStyle();
    if (!txtNumber)
        return;
    const QString digits = _focused ? FormatUtil::convertToNumbers(_focused->value()) : QString();
    // A long number shrinks to fit the display rather than losing its ends.
    const qreal room = txtNumber->width() - 4 * TextNode::Gutter;
    // Measured with the style's own font and not with the size now set, so an earlier shrink does
    // not add up. At size 30 with room for 200, a width of 250 gives 30 * 200 / 250 = 24; the size
    // does not go under 10.
    const qreal wide = QFontMetricsF(st.displayFont()).horizontalAdvance(digits);
    txtNumber->setFontSize(wide > room ? std::max(10.0, std::floor(st.displaySize * room / wide))
                                       : st.displaySize);
    txtNumber->setText(digits);
}

void MakeACallView::updateLocation()
{
    const MakeACallStyle &st = makeACallStyle();
    if (!txtLocation || !txtNumber)
        return;
    // Judged by the text on the display, not by the field's value. With a limit of 12, twelve
    // characters keep the location visible and the thirteenth fades it out.
    const qreal target = txtNumber->text().size() > st.locationHideAbove ? 0 : st.locationAlpha;
    // Called after each edit, so a fade starts only when the target changes; otherwise typing
    // would keep restarting it.
    if (target == _numLocationTarget)
        return;
    _numLocationTarget = target;
    // These fades run also with animations off.
    Tween::to(txtLocation, st.locationFadeMs, {{"alpha", target}});
}

void MakeACallView::placePick(bool animate)
{
    const MakeACallStyle &st = makeACallStyle();
    if (!mcPick)
        return;
    const qreal h = _numFieldHeight;
    // The line between the fields; half a field up or down from it is a field's middle. With
    // fieldsTop 100 and h 200 it is 301, the upper field gives 201 and the lower 401.
    const qreal line = st.fieldsTop + h + 1;
    qreal y = line;
    if (_focused && _focused == mcToNumber)
        y = line - h / 2;
    else if (_focused && _focused == mcMyNumber)
        y = line + h / 2;
    y = roundHalfUp(y);
    if (animate && MainData::ANIMATE) {
        Tween::to(mcPick, st.pickMs, {{"y", y}}, {.ease = st.pickEase});
    } else {
        // A marker tween still running would overwrite the position set here.
        Tween::killOf(mcPick, {"y"});
        mcPick->setY(y);
    }
}

void MakeACallView::clearHistory(MakeACallNumberView *field)
{
    if (!field || !_saveData)
        return;
    // The saved log is chosen by which field asked. Afterwards unPopulate empties the list on
    // screen but keeps the number that was entered.
    if (field == mcToNumber)
        _saveData->clearMACtoLog();
    else
        _saveData->clearMACmyLog();
    field->unPopulate();
}

// ----------------------------------------------------------------------------------------------------------
// The pad

void MakeACallView::keyDown(MakeACallDialButView *key)
{
    const MakeACallStyle &st = makeACallStyle();
    // The key shows its press even when no field is current; only the edit needs one.
    key->down();
    if (!_focused)
        return;
    const QString c = key->number();
    if (c == QLatin1String("<") || c == QLatin1String(">")) {
        const int step = c == QLatin1String("<") ? -1 : 1;
        // The arrows and the back key share one pair of timers, so whatever was repeating ends
        // before this key starts. The caret moves once at once, again after repeatFirstMs, and
        // then at the interval given to _repeat.
        stopRepeat();
        moveCaret(step);
        _repeatStart.start(this, st.repeatFirstMs, [this, step] {
            moveCaret(step);
            _repeat.start(this, [this, step] { moveCaret(step); });
        });
        return;
    }
    // Characters are inserted once per press; holding such a key does not repeat it.
    insert(c);
}

// Only the arrows end the repeat, so releasing a digit does not stop an arrow that is still held.
void MakeACallView::keyUp(MakeACallDialButView *key)
{
    key->up();
    if (key->number() == QLatin1String("<") || key->number() == QLatin1String(">"))
        stopRepeat();
}

void MakeACallView::moveCaret(int step)
{
    if (!_focused)
        return;
    // Kept between 0 and the length: at 3 in "555" a step right stays at 3, and at 0 a step left
    // stays at 0.
    const int p = std::clamp(_focused->caretIndex() + step, 0, int(_focused->value().size()));
    _focused->setSelection(p);
}

// The caller must have checked _focused, as keyDown does. With "5512", the caret at 2 and "3"
// pressed, the text becomes "55312" and the caret 3.
void MakeACallView::insert(const QString &character)
{
    const MakeACallStyle &st = makeACallStyle();
    const QString text = _focused->value();
    // A full field ignores the key, so the text and the caret stay as they were.
    if (text.size() >= st.maxChars)
        return;
    const int p = std::clamp(_focused->caretIndex(), 0, int(text.size()));
    _focused->setText(text.left(p) + character + text.mid(p));
    showDisplay();
    // Has to follow setText: after adding to the end of "55" the caret goes to 3, a position the
    // old text did not have.
    _focused->setSelection(p + 1);
    updateLocation();
}

void MakeACallView::backDown()
{
    const MakeACallStyle &st = makeACallStyle();
    // A quick second press would otherwise be faded out by the delayed release of the first.
    _backFade.stop();
    const qint64 ms = MainData::ANIMATE ? st.keyDownMs : 0;
    if (mcBackDown) {
        mcBackDown->setAlpha(0);
        Tween::to(mcBackDown, ms, {{"alpha", 1}});
    }
    // The filter is made at the first press and kept; later presses only animate its amount.
    if (mcBackContent && !_backTint) {
        _backTint = new TintFilter(Qt::white, 0);
        mcBackContent->addFilter(_backTint);
    }
    if (_backTint)
        Tween::to(_backTint, ms, {{"amount", 1}});
    stopRepeat();
    // One character goes at once, the next after repeatFirstMs, and more at the repeat interval
    // until backUp stops it.
    deleteBack();
    _repeatStart.start(this, st.repeatFirstMs, [this] {
        deleteBack();
        _repeat.start(this, [this] { deleteBack(); });
    });
}

void MakeACallView::backUp()
{
    const MakeACallStyle &st = makeACallStyle();
    stopRepeat();
    // The pressed look stays for keyUpDelayMs, so even a very short tap can be seen.
    _backFade.start(this, st.keyUpDelayMs, [this] {
        const qint64 ms = MainData::ANIMATE ? makeACallStyle().keyUpMs : 0;
        if (mcBackDown)
            Tween::to(mcBackDown, ms, {{"alpha", 0}});
        if (_backTint)
            Tween::to(_backTint, ms, {{"amount", 0}});
    });
}

// Removes the character before the caret: "5512" with the caret at 2 becomes "512" with the caret
// at 1. At position 0, which includes an empty field, nothing happens.
void MakeACallView::deleteBack()
{
    if (!_focused)
        return;
    const QString text = _focused->value();
    const int p = std::clamp(_focused->caretIndex(), 0, int(text.size()));
    if (p == 0)
        return;
    _focused->setText(text.left(p - 1) + text.mid(p));
    showDisplay();
    _focused->setSelection(p - 1);
    updateLocation();
}

// Both must stop: a first delay left waiting would start the repeat again after the key is up.
void MakeACallView::stopRepeat()
{
    _repeatStart.stop();
    _repeat.stop();
}

// ----------------------------------------------------------------------------------------------------------
// The keyboard

QString MakeACallView::padKeyFor(int key, Qt::KeyboardModifiers mods, bool shift)
{
    const bool keypad = mods & Qt::KeypadModifier;
    // The offset from Key_A gives the lower-case letter, so Key_C becomes 'c'. It is converted by
    // the same function as the display, which keeps the lit key and the shown digit in agreement.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return FormatUtil::convertToNumbers(QString(QChar('a' + (key - Qt::Key_A))));
    switch (key) {
    // Only the keypad's plus stands for 0; the main row's plus gives an empty string.
    case Qt::Key_Plus:
        return keypad ? QStringLiteral("0") : QString();
    case Qt::Key_Asterisk:
        // The keypad's multiply key, or shift and 8 of the main row as most layouts send it.
        return QStringLiteral("*");
    case Qt::Key_NumberSign:
        return QStringLiteral("#");
    // Some layouts report shift and 3 as the 3 key, so the tracked shift decides between "#" and
    // "3"; 8 works the same way with "*". Keypad digits ignore shift.
    case Qt::Key_3:
        return !keypad && shift ? QStringLiteral("#") : QStringLiteral("3");
    case Qt::Key_8:
        return !keypad && shift ? QStringLiteral("*") : QStringLiteral("8");
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar('0' + (key - Qt::Key_0)));
    return {};
}

// Drives only the look of the pad key and calls no insert. Typed text reaches the view through the
// input's changed signal and fieldChanged.
void MakeACallView::keyboardPressed(KeyEvent &ev)
{
    if (ev.key == Qt::Key_Shift) {
        _bolShift = true;
        return;
    }
    // A held key keeps its pad key down; only the first press counts.
    if (ev.autoRepeat)
        return;
    if (MakeACallDialButView *k = _keys.value(padKeyFor(ev.key, ev.modifiers, _bolShift)))
        k->down();
}

void MakeACallView::keyboardReleased(KeyEvent &ev)
{
    if (ev.key == Qt::Key_Shift) {
        _bolShift = false;
        // If shift is let go before the 3, the later release maps to "3" and would leave "#" down.
        // So both shifted keys are released here, if they are down.
        for (const QString &c : {QStringLiteral("#"), QStringLiteral("*")})
            if (MakeACallDialButView *k = _keys.value(c); k && k->isDown())
                k->up();
        return;
    }
    if (ev.autoRepeat)
        return;
    if (MakeACallDialButView *k = _keys.value(padKeyFor(ev.key, ev.modifiers, _bolShift)))
        k->up();
}

// ----------------------------------------------------------------------------------------------------------
// INITIATE CALL and the result

QString MakeACallView::numberOnly(const QString &text)
{
    const QString &allowed = makeACallStyle().numberRestrict;
    // Characters keep their order, and the result may be empty, which initiateCall treats as a
    // number not entered.
    QString out;
    for (const QChar c : text)
        if (InputTextNode::allows(allowed, c))
            out += c;
    return out;
}

// Without a chosen account, or with one that is unknown or not logged in, the press does nothing
// and shows no message. Otherwise it either sends the request or shows what is missing.
void MakeACallView::initiateCall()
{
    const MakeACallStyle &st = makeACallStyle();
    // The hide timer of an earlier message would otherwise close the new one too soon.
    _resultHide.stop();
    if (!_chosen || !_saveData)
        return;
    // Looked up again at each press, since the chosen row holds only the username and the login
    // state may have changed since the list was filled.
    const SaveData::Account account = _saveData->getAccountFromUsername(_chosen->alias);
    if (!account || !account->loggedIn())
        return;
    // A number from a stored history or a call-back may hold characters no field takes (a "|" would
    // split the server message): only the field's own characters go out.
    const QString to = numberOnly(mcToNumber ? mcToNumber->value() : QString());
    const QString my = numberOnly(mcMyNumber ? mcMyNumber->value() : QString());
    // The test uses the filtered numbers, so two entries that differ only in characters that were
    // dropped count as equal and are refused.
    if (!to.isEmpty() && !my.isEmpty() && to != my) {
        clearFocus();
        // The saved log and the visible lists are both extended, because the lists are read from
        // the log only in intro.
        _saveData->addMACLog(to, my);
        if (mcToNumber)
            mcToNumber->addItem({to, to});
        if (mcMyNumber)
            mcMyNumber->addItem({my, my});
        // Text and panel are set before the dispatch, so an answer that comes back during it
        // replaces "Initializing..." and is not overwritten by it. No hide timer runs here: the
        // panel waits for the result or a click.
        setResult(QStringLiteral("Initializing..."), QString());
        if (mcTitle)
            mcTitle->setVisible(true);
        showResult();
        MainDispatcher::dispatchEvent(
            CTIEvent(CTIEvent::MAKE_A_CALL, this,
                     {{QStringLiteral("my"), my},
                      {QStringLiteral("to"), to},
                      {QStringLiteral("account"), account->username()},
                      {QStringLiteral("connection"),
                       account->loginData().value(QStringLiteral("connection")).toString()}}));
        return;
    }
    if (mcTitle)
        mcTitle->setVisible(false);
    // Only the first problem is named, the number to call before the user's own. The last branch
    // is reached only when both are filled in and equal.
    QString why;
    if (to.isEmpty())
        why = QStringLiteral("Please enter the Number you wish to Call.");
    else if (my.isEmpty())
        why = QStringLiteral("Please enter the Number of your location.");
    else
        why = QStringLiteral("The number you wish to call and the number of your location cannot match.");
    setResult(QStringLiteral("<font color='") + ThemeData::COLOR_FAIL_HEX +
                  QStringLiteral("'>Missing Requirement</font>"),
              why);
    showResult();
    _resultHide.start(this, st.resultHideMs, [this] { hideResult(); });
}

void MakeACallView::setResult(const QString &line1Html, const QString &line2Plain)
{
    // The first line is the core's own snippet; the second may carry the server's text: plain.
    if (txtResult1)
        txtResult1->setHtmlText(line1Html);
    if (txtResult2)
        txtResult2->setText(line2Plain);
}

// Alpha counts as well as visibility, so a panel that has been made visible but is still at alpha
// 0 does not count as showing.
bool MakeACallView::isResultShowing() const
{
    return mcResult && mcResult->isVisible() && mcResult->alpha() > 0;
}

void MakeACallView::showResult()
{
    const MakeACallStyle &st = makeACallStyle();
    if (!mcResult)
        return;
    // A fade-out still running would pull against the new fade-in, so it is ended and the fade
    // starts again from 0.
    Tween::killOf(mcResult, {"alpha"});
    mcResult->setAlpha(0);
    mcResult->setVisible(true);
    Tween::to(mcResult, MainData::ANIMATE ? st.resultFadeMs : 0, {{"alpha", 1}});
}

// Reached from a click and from the timer, whichever comes first. The timer is stopped even when
// the panel is already hidden, so it cannot close a later message.
void MakeACallView::hideResult()
{
    const MakeACallStyle &st = makeACallStyle();
    _resultHide.stop();
    if (!mcResult || !mcResult->isVisible())
        return;
    Tween::to(mcResult, MainData::ANIMATE ? st.resultFadeMs : 0, {{"autoAlpha", 0}});
}

// Rewrites the texts without showing the panel, so a result that comes after the user closed it
// stays out of sight.
void MakeACallView::_recieveMakeACallResult(const BasicEvent &event)
{
    const MakeACallStyle &st = makeACallStyle();
    const QVariantMap d = event.details();
    _resultHide.stop();
    setResult(d.value(QStringLiteral("result1")).toString(), d.value(QStringLiteral("result2")).toString());
    // An error stays until it is clicked away; other results close after resultHideMs. A missing
    // "error" entry reads as false and so counts as no error.
    if (!d.value(QStringLiteral("error")).toBool())
        _resultHide.start(this, st.resultHideMs, [this] { hideResult(); });
}
