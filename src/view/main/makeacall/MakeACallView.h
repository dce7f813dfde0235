#pragma once
// The "Make A Call" section: the caller-ID account, the number to call and the number where the user is,
// a dial pad, and INITIATE CALL, which checks the numbers, records them in their histories and asks the
// core to place the call; the answer shows in the result overlay.

#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "view/main/MainSectionView.h"
#include "view/main/makeacall/MakeACallDropView.h"
#include "view/main/makeacall/MakeACallNumberView.h"

#include "platform/anim/Delay.h"
#include "platform/anim/RepeatTimer.h"
#include "platform/display/DisplayEvent.h"
#include "view/widget/DropDownItemData.h"

#include <QMap>
#include <QPointer>

#include <optional>

class BasicEvent;
class ControlBinding;
class MakeACallDialButView;
class SaveData;
class Stage;

class MakeACallView : public MainSectionView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MakeACall");

    explicit MakeACallView(DisplayNode *parent = nullptr);
    ~MakeACallView() override;
    static MakeACallView *create();

    void initialize(const SectionInitData &initData) override;
    // data: none for a tab press, {account, cid} of a call-history row for a call-back.
    void intro(const QVariant &data = {}) override;
    void outro() override;
    void clear() override;
    void setCurWidth(qreal w) override;
    void setCurHeight(qreal h) override;
    qreal curRightY() const { return _numRightY; }
    void setCurRightY(qreal y);

    // What the section holds now (for its owner and tests).
    std::optional<DropDownItemData> chosenAccount() const { return _chosen; }
    MakeACallNumberView *focusedField() const { return _focused; }
    bool isShiftHeld() const { return _bolShift; }
    qreal fieldHeight() const { return _numFieldHeight; }
    bool isResultShowing() const;
    MakeACallDialButView *key(const QString &character) const { return _keys.value(character); }
    const QMap<QString, MakeACallDialButView *> &keys() const { return _keys; }
    // The pad key that a keyboard key shows pressed with the shift state, or empty.
    static QString padKeyFor(int key, Qt::KeyboardModifiers mods, bool shift);
    // Only the characters a number field takes.
    static QString numberOnly(const QString &text);

    // Placed parts, found by initialize.
    QPointer<MakeACallDropView> mcAccountDrop;
    QPointer<TextNode> txtAccountDir;
    QPointer<MakeACallNumberView> mcToNumber, mcMyNumber;
    QPointer<DisplayNode> mcButton, mcButtonInside;
    QPointer<TextNode> txtButtonLabel;
    QPointer<DisplayNode> mcDial, mcDialInside, mcBackspace, mcBackDown, mcBackContent, mcBackBG;
    QPointer<TextNode> txtNumber, txtLocation;
    QPointer<DisplayNode> mcResult, mcResultBG, mcResultInside, mcTitle;
    QPointer<TextNode> txtResult1, txtResult2;
    QPointer<DisplayNode> mcPick, mcArrowLeft, mcArrowRight, mcBG, mcShadow, mcFrame, mcIcon;

private:
    void layout();
    void focusField(MakeACallNumberView *field);
    void fieldChanged(MakeACallNumberView *field);
    void clearFocus();
    void showDisplay();
    void updateLocation();
    void placePick(bool animate);
    void clearHistory(MakeACallNumberView *field);

    void keyDown(MakeACallDialButView *key);
    void keyUp(MakeACallDialButView *key);
    void moveCaret(int step);
    void insert(const QString &character);
    void backDown();
    void backUp();
    void deleteBack();
    void stopRepeat();

    void keyboardPressed(KeyEvent &ev);
    void keyboardReleased(KeyEvent &ev);
    void stopKeyboard();

    void initiateCall();
    void showResult();
    void hideResult();
    void setResult(const QString &line1Html, const QString &line2Plain);
    void _recieveMakeACallResult(const BasicEvent &event);

    QPointer<SaveData> _saveData;
    std::optional<DropDownItemData> _chosen;
    QPointer<MakeACallNumberView> _focused;
    QMap<QString, MakeACallDialButView *> _keys;
    ControlBinding *_buttonControl = nullptr;
    ControlBinding *_backControl = nullptr;
    QPointer<TintFilter> _backTint;
    DelayedCall _repeatStart;
    RepeatTimer _repeat;
    DelayedCall _backFade;
    DelayedCall _resultHide;
    QPointer<Stage> _keyStage;
    ListenerId _keyPress = 0, _keyRelease = 0;
    qreal _numFieldHeight = 0;
    qreal _numRightY = 0;
    qreal _numLocationTarget;
    bool _bolShift = false;
    bool _bolResultListening = false;
};
