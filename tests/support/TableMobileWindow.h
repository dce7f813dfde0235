#pragma once
// A mobile surface without pixels, for runs of the core that draw nothing (the controller's fuzzer, which has
// no display, and CallBench, whose figure is the controller's own): keeps the call cards, Meet-Me panels and
// message cards in tables and does for the core what the real cards do (status, duration on the one clock,
// the live-call count, the call beat).

#include "window/IMobileSurface.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class ClockTimer;
class ConferenceGroupItemData;

class TableMobileWindow : public QObject, public IMobileSurface {
    Q_OBJECT
public:
    // A call card: the call, its account and what a card shows of it.
    struct CallCard {
        std::shared_ptr<CallData> data;
        std::shared_ptr<AccountData> account;
        bool isShowing = true;
        QList<QVariantMap> statuses; // every status record that reached the card, in order
        std::unique_ptr<ClockTimer> clock;
        int beatCount = 0; // ticks since the last beat
        ~CallCard();
    };
    // A Meet-Me panel.
    struct ConfPanel {
        QString confID; // set by the first member that starts the panel
        QString nickname;
        bool isStarted = false;
        bool isShowing = true;
        QString recordLabel = QStringLiteral("START RECORDING");
        QList<std::shared_ptr<ConferenceGroupItemData>> members;
        QList<QVariantMap> statuses;
    };

    explicit TableMobileWindow(QObject *parent = nullptr);
    ~TableMobileWindow() override;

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
    QMap<QString, std::shared_ptr<CallData>> calls() const override;
    std::shared_ptr<CallData> call(const QString &id) const override;
    QStringList confs() const override;
    QMap<QString, QVariantMap> &pendingConfMembers() override { return _dictPendingConfMembers; }
    QList<std::shared_ptr<ConferenceGroupItemData>> allConfMembers() const override
    {
        return _arrAllConfMembers;
    }

    // What a test or a headless run reads back.
    const CallCard *card(const QString &id) const;
    const ConfPanel *panel(const QString &confID) const;
    QStringList callOrder() const; // call IDs in the order their cards were added
    const QList<std::shared_ptr<IMsgWindow>> &messageWindows() const { return _arrMsgWindows; }
    const QVariantMap &activation() const { return _objActivation; }
    // Hides a card as its close button does (the call stays live).
    void hideCall(const QString &id);

private:
    void _tick(CallCard *card);
    void _closePanel(const QString &key);

    DeleteCallFn _funcDeleteCall;
    QVariantMap _objActivation;
    std::vector<std::unique_ptr<CallCard>> _arrCalls;
    QMap<QString, std::shared_ptr<ConfPanel>> _dictConfs;
    QMap<QString, QVariantMap> _dictPendingConfMembers;
    QList<std::shared_ptr<ConferenceGroupItemData>> _arrAllConfMembers;
    QList<std::shared_ptr<IMsgWindow>> _arrMsgWindows;
};
