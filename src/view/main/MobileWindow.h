/*
 * Declares the surface that a controller drives through IMobileSurface. Calls, conferences and
 * message windows arrive as shared objects or variant records, and the floating items that stand
 * for them are kept in lists, in maps by ID and in a front pointer for each kind. Lists and front
 * pointers are guarded by QPointer, while the ID maps hold raw pointers, so removal has to keep
 * the two in step. Window size goes through winWidth and winHeight, and resize lays the surface
 * out for whatever they currently hold.
 */
#pragma once
// The one full-screen surface of the mobile presentation: five layers on the stage (background, main,
// message cards, Meet-Me panels, call cards), the fixed parts of the main layer, and the floating items the
// controller hands it, placed, raised and re-placed on every resize.

#include "view/main/MainContentTabView.h"
#include "view/main/MainContentView.h"
#include "view/main/MainHeaderView.h"
#include "view/main/MainReconnectView.h"
#include "view/main/MainSectionView.h"
#include "view/call/ActiveCallItemView.h"
#include "view/conf/ActiveConfItemView.h"
#include "view/main/mobile/PlaceholderCards.h"
#include "view/main/setup/SetupView.h"
#include "view/widget/BGView.h"
#include "window/IMobileSurface.h"

#include <QList>
#include <QObject>
#include <QPointer>

class BasicEvent;
class DisplayNode;
class SaveData;
class Stage;
class WindowData;

// QObject has to stay the first base class, because moc requires it under multiple inheritance.
class MobileWindow : public QObject, public IMobileSurface {
    Q_OBJECT
public:
    using CallCard = ActiveCallItemView;
    using ConfPanel = ActiveConfItemView;
    using MessageCard = MessageCardPlaceholderView;

    // saveData: the controller's settings store, which the content frame and the header read.
    explicit MobileWindow(Stage *stage, SaveData *saveData = nullptr, QObject *parent = nullptr);
    ~MobileWindow() override;

    // IMobileSurface
    void init(DeleteCallFn deleteCall) override;
    void intro(const QVariantMap &activation) override;
    void addCall(const std::shared_ptr<CallData> &call, const std::shared_ptr<AccountData> &account) override;
    std::shared_ptr<CallData> deleteCall(const QString &id) override;
    void callStatus(const QVariantMap &record) override;
    void conferenceStatus(const QVariantMap &record, const std::shared_ptr<AccountData> &account) override;
    void endConferenceItem(const QVariantMap &record) override;
    void deleteConfItemID(const QString &confID) override;
    void resetConfData() override;
    void reactivateHiddenCalls() override;
    void addMessageWindow(const std::shared_ptr<IMsgWindow> &window) override;
    void removeMessageWindow(const std::shared_ptr<IMsgWindow> &window) override;
    // The map is returned by value, so adding or removing entries in it does not touch the window.
    // The CallData objects behind the pointers are shared, and a change to one of them is seen on
    // both sides.
    QMap<QString, std::shared_ptr<CallData>> calls() const override;
    std::shared_ptr<CallData> call(const QString &id) const override;
    // The list is built anew on each call and comes in ascending key order, not in the order the
    // panels were opened.
    QStringList confs() const override { return _dictConfs.keys(); }
    // Hands out the member itself, not a copy: what the caller inserts or removes changes the
    // window's own map, and the reference must not be kept longer than the window.
    QMap<QString, QVariantMap> &pendingConfMembers() override { return _dictPendingConfMembers; }
    QList<std::shared_ptr<ConferenceGroupItemData>> allConfMembers() const override
    {
        return _arrAllConfMembers;
    }

    // Closes a panel: off the conference layer, out of confs under the key it was registered with.
    void deleteConfItem(ConfPanel *panel);
    // Lays the surface out for the current winWidth and winHeight.
    void resize();

    // Copy the shared pointer to keep the data beyond the window's life; the reference itself dies
    // with the window.
    const std::shared_ptr<WindowData> &data() const { return _data; }
    qreal winWidth() const;
    void setWinWidth(qreal w);
    qreal winHeight() const;
    void setWinHeight(qreal h);
    qreal contentWidth() const { return _numContentWidth; }
    qreal contentHeight() const { return _numContentHeight; }
    bool isLow() const;
    bool isNarrow() const;
    // The record intro was given.
    const QVariantMap &activation() const { return _objActivation; }

    // The layers and the fixed parts.
    DisplayNode *containerMain() const { return _containerMain; }
    // The layer and part getters read guarded pointers, so they give nullptr for a node that was
    // not created or has already been destroyed.
    DisplayNode *containerPopup() const { return _containerPopup; }
    DisplayNode *containerConf() const { return _containerConf; }
    DisplayNode *containerAbove() const { return _containerAbove; }
    DisplayNode *containerBackground() const { return _containerBG; }
    DisplayNode *contentHolder() const { return _contentHolder; }
    BGView *background() const { return _bg; }
    MainContentView *contentFrame() const { return _content; }
    MainHeaderView *header() const { return _header; }
    SetupView *wizard() const { return _wizard; }
    MainReconnectView *overlay() const { return _reconnect; }

    // The floating items.
    CallCard *callCard(const QString &id) const { return _dictCalls.value(id); }
    // An unknown ID gives nullptr and adds no entry to the map. The returned pointer is raw, so a
    // caller that keeps it must guard it.
    ConfPanel *panel(const QString &confID) const { return _dictConfs.value(confID); }
    // An entry turns null when its card is destroyed elsewhere, so test each one while iterating.
    const QList<QPointer<CallCard>> &callCards() const { return _arrCalls; }
    const QList<QPointer<MessageCard>> &messageCards() const { return _arrMsgWindows; }
    MessageCard *messageCard(const std::shared_ptr<IMsgWindow> &window) const;
    CallCard *frontCall() const { return _topCall; }
    ConfPanel *frontPanel() const { return _topConf; }
    MessageCard *frontMessage() const { return _topMsg; }

private:
    void showContent();
    void setContentWidth(qreal w);
    void setContentHeight(qreal h);
    void onStageResize();
    void _recieveDragWindowStart(const BasicEvent &event);
    void _recieveTabsEnable(const BasicEvent &event);
    void _recieveTabsDisable(const BasicEvent &event);

    // The guard tracks the stage without keeping it alive.
    QPointer<Stage> _stage;
    // Unguarded, and null by default: whoever passes a store has to keep it alive as long as the
    // window uses it.
    SaveData *_saveData;
    DeleteCallFn _funcDeleteCall;
    QVariantMap _objActivation;
    std::shared_ptr<WindowData> _data;
    qreal _numContentWidth = 0, _numContentHeight = 0;

    QPointer<DisplayNode> _containerBG, _containerMain, _containerPopup, _containerConf, _containerAbove;
    QPointer<DisplayNode> _contentHolder;
    QPointer<BGView> _bg;
    QPointer<MainContentView> _content;
    QPointer<MainHeaderView> _header;
    QPointer<SetupView> _wizard;
    QPointer<MainReconnectView> _reconnect;

    // Destroying a card clears its guarded entry here but leaves the raw pointer in _dictCalls
    // dangling, so the map entry must go no later than the card.
    QList<QPointer<CallCard>> _arrCalls;
    QMap<QString, CallCard *> _dictCalls;
    // One panel per key: inserting a second under the same key replaces the first pointer without
    // deleting that panel.
    QMap<QString, ConfPanel *> _dictConfs;
    QMap<QString, QVariantMap> _dictPendingConfMembers;
    QList<std::shared_ptr<ConferenceGroupItemData>> _arrAllConfMembers;
    QList<QPointer<MessageCard>> _arrMsgWindows;
    // These turn null by themselves when the front item is destroyed; no other item moves up
    // automatically.
    QPointer<CallCard> _topCall;
    QPointer<ConfPanel> _topConf;
    QPointer<MessageCard> _topMsg;
};
