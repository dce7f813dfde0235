#pragma once
// The strip across the top of the main surface: the logo, the account selector that decides the selected
// account, the mailbox message bar with its one-time hint, the restore-calls button and, on the desktop,
// the main window's own buttons and drag area.

#include "platform/display/DisplayNode.h"
#include "platform/time/Clock.h"
#include "util/OwnedActions.h"
#include "view/widget/DropDownItemData.h"

#include <QImage>
#include <QPointer>

class BasicEvent;
class BitmapNode;
class ControlBinding;
class MainAccountDropDownView;
class MainHeaderInstruView;
class MainHeaderMessageBarView;
class SaveData;

class MainHeaderView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainHeader");

    explicit MainHeaderView(DisplayNode *parent = nullptr);

    // Keeps the store and builds the header; the selector stays invisible until SETUP_COMPLETE.
    void initialize(SaveData *saveData);
    void intro() {}
    // Lays the header out for the width of WINDOW_MAIN.
    void resize();
    bool isMini() const { return _bolMini; }
    // Only a change of value acts.
    void setIsMini(bool on);
    void restoreButtonShow();
    void restoreButtonHide();
    void messageInstruShow();
    void messageInstruHide();
    // Stops every tween and delayed step and drops every subscription, action and handler.
    void clear();

    // The restore-calls button of the current layout.
    DisplayNode *restoreButton() const { return _bolMini ? mcRestoreMini : mcRestore; }
    bool isRestoreShown() const { return _bolRestoreShown; }
    bool isRebuildPending() const { return _timerRebuild.isPending(); }
    bool isChangePending() const { return _timerChange.isPending(); }
    // The band's tile of the layout (null after clear).
    const QImage &backgroundBitmap(bool mini) const { return mini ? _bmpBGMini : _bmpBG; }
    // The window-button group of the platform (nullptr on the mobile path).
    DisplayNode *windowButtons() const { return _mcButs; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG, mcLogo, mcSwish, mcLip, mcRestore, mcRestoreMini, mcWinButs, mcOSXButs;
    QPointer<MainAccountDropDownView> mcDropDown;
    QPointer<MainHeaderMessageBarView> mcMessageBar;
    QPointer<MainHeaderInstruView> mcInstru;

private:
    qreal surfaceWidth() const;
    void drawBackground();
    void placeSelector();
    void showLogo();
    void bindRestoreButtons(bool on);
    void bindWindowButtons();
    void bindWinStyle();
    void bindMacStyle();
    void showMaxFrame(bool maximized);
    void windowEvent(const QString &type);
    void maximizeOrRestore();

    void _updateDropDown();
    void _realUpdateDropDown();
    void _dropDownItemSelect(const DropDownItemData &item);
    void _realDropDownSelect();

    void _recieveSetupComplete(const BasicEvent &event);
    void _recieveReconnectShow(const BasicEvent &event);
    void _recieveReconnectHide(const BasicEvent &event);
    void _recieveRestoreCallsShow(const BasicEvent &event);
    void _recieveRestoreCallsHide(const BasicEvent &event);
    void _recieveMailboxLoadComplete(const BasicEvent &event);
    void _recieveMailboxRecount(const BasicEvent &event);
    void _recieveAccountOut(const BasicEvent &event);

    QPointer<SaveData> _saveData;
    QPointer<DisplayNode> _mcButs;
    QList<QPointer<ControlBinding>> _arrRestoreControls;
    QList<QPointer<ControlBinding>> _arrWindowControls;
    QPointer<BitmapNode> _bmpLogo, _bmpLogoMini;
    QImage _bmpBG, _bmpBGMini;
    OwnedActions<>::Id _saveAction = 0, _loginAction = 0;
    ClockTimer _timerRebuild, _timerChange, _timerHint;
    QString _strChoice; // the alias of the last choice, until the account change
    bool _bolMini = false;
    bool _bolRestoreShown = false;
    bool _bolInstruOnce = true;
    bool _bolInitialized = false;
};
