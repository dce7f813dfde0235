/*
 * Ties the application's focus to the account store and builds message windows. Activation
 * restores the active frame rate; deactivation goes through saveClose(), except on one system.
 * Message windows come from an installed factory, which also receives the selected account.
 */
#include "controller/stage/MobileController.h"

#include "data/MainData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/MainEvent.h"

MobileController::MobileController(Stage *stage, const QByteArray &loaderInfo, AppShell &shell,
                                   ReachabilityMonitor::Prober prober, QObject *parent)
    : AIRController(stage, loaderInfo, shell, std::move(prober), parent)
{
    MainData::MOBILE = true;
    connect(&shell, &AppShell::activated, this, &MobileController::_onActivate);
    connect(&shell, &AppShell::deactivated, this, &MobileController::_onDeactivate);
}

void MobileController::saveClose()
{
    // The SAVE event goes out before the hook runs, so listeners are told to save before any
    // closing work starts.
    MainDispatcher::dispatchEvent(MainEvent(MainEvent::SAVE, this));
    if (const auto &hook = tryClose())
        hook();
}

std::shared_ptr<IMsgWindow> MobileController::generateMsgWindow(const std::shared_ptr<MessageData> &message)
{
    if (!_funcMsgWindow)
        return nullptr;
    // The selected account is looked up for each message; without a store the factory gets a null
    // account.
    SaveData *store = saveData();
    return _funcMsgWindow(message, store ? store->selectedAccount() : nullptr);
}

void MobileController::_onActivate()
{
    shell().setFrameRate(MainData::FRAME_RATE_ACTIVE);
}

void MobileController::_onDeactivate()
{
    // As it always was: on that one system a focus loss neither saves nor ends.
    if (shell().osName() == WINDOWS_7)
        return;
    saveClose();
}
