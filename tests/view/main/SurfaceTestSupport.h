#pragma once
// The mobile surface on a 1024 by 768 stage in its real window, with a settings store of its own and the
// controller's call-removal function played by the surface itself.

#include "data/AccountData.h"
#include "data/CallData.h"
#include "data/MainData.h"
#include "data/MessageData.h"
#include "data/SaveData.h"
#include "dispatcher/MainDispatcher.h"
#include "support/DisplayFixture.h"
#include "view/main/MobileWindow.h"
#include "view/main/mobile/PlaceholderCards.h"
#include "window/IMsgWindow.h"

#include <QCoreApplication>

#include <memory>

// A message window that only carries its message.
class StubMsgWindow : public IMsgWindow {
public:
    explicit StubMsgWindow(const QString &type, const QString &vtt = {})
        : _msg(std::make_shared<MessageData>(QVariantMap{}))
    {
        _msg->type = type;
        _msg->vtt = vtt;
        _msg->from = QStringLiteral("5550123");
    }
    void windowActivate(const ActivateOptions &) override {}
    void windowPreClose() override {}
    void windowClose() override {}
    void update() override {}
    void clear() override {}
    void init() override {}
    bool isMobile() const override { return true; }
    std::shared_ptr<MessageData> msgData() const override { return _msg; }
    bool isShowing() const override { return true; }
    bool isMinimized() const override { return false; }

private:
    std::shared_ptr<MessageData> _msg;
};

class SurfaceFixture : public DisplayFixture {
protected:
    QSize stageSize() const override { return {1024, 768}; }

    void SetUp() override
    {
        DisplayFixture::SetUp();
        store = std::make_unique<SaveData>(SaveData::BaseData{});
        surface = std::make_unique<MobileWindow>(&stage(), store.get());
    }
    void TearDown() override
    {
        surface.reset();
        store.reset();
        DisplayFixture::TearDown();
    }

    // init as the controller runs it: the removal function ends the card through the surface.
    void build()
    {
        surface->init([this](const QString &id) {
            ++removals;
            return surface->deleteCall(id);
        });
    }

    static std::shared_ptr<CallData> call(const QString &ref,
                                          const QString &number = QStringLiteral("5551000"))
    {
        return std::make_shared<CallData>(
            QVariantMap{{"messagingRefNum", ref}, {"number", number}, {"domainID", "d" + ref}});
    }
    std::shared_ptr<AccountData> account()
    {
        if (!_account)
            _account = std::make_shared<AccountData>(
                std::make_shared<QVariantMap>(QVariantMap{{"nickname", "Office"}}), 0, [] {});
        return _account;
    }
    // Lets deferred deletions run.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<SaveData> store;
    std::unique_ptr<MobileWindow> surface;
    int removals = 0;

private:
    std::shared_ptr<AccountData> _account;
};
