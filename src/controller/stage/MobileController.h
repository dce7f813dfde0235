#pragma once
// The mobile platform adapter: forces the mobile presentation, follows the application's focus
// (saving and ending on its loss) and makes the mobile message cards.

#include "controller/stage/AIRController.h"

class AccountData;

class MobileController : public AIRController {
    Q_OBJECT
public:
    // Makes the message card of the presentation for a message and the selected account.
    using MsgWindowFactory = std::function<std::shared_ptr<IMsgWindow>(const std::shared_ptr<MessageData> &,
                                                                       const std::shared_ptr<AccountData> &)>;

    MobileController(Stage *stage, const QByteArray &loaderInfo, AppShell &shell,
                     ReachabilityMonitor::Prober prober = {}, QObject *parent = nullptr);

    void saveClose() override;
    std::shared_ptr<IMsgWindow> generateMsgWindow(const std::shared_ptr<MessageData> &message) override;
    // The presentation installs its message card here; until then no window is made.
    void setMsgWindowFactory(MsgWindowFactory factory) { _funcMsgWindow = std::move(factory); }

private:
    void _onActivate();
    void _onDeactivate();

    MsgWindowFactory _funcMsgWindow;
};
