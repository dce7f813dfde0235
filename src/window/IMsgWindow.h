#pragma once
// A window that shows one message; the controller keeps one per message domain id and drives it
// only through these operations.

#include <functional>
#include <memory>

class AccountData;
class MessageData;

class IMsgWindow {
public:
    // Called by the window with itself when the user closes it.
    using RemoveFn = std::function<void(IMsgWindow *window)>;

    struct ActivateOptions {
        RemoveFn remove;
        std::shared_ptr<AccountData> account; // the selected account
        bool forward = false;                 // open on the forward form
    };

    virtual ~IMsgWindow() = default;

    // Shows the window, or shows it again.
    virtual void windowActivate(const ActivateOptions &options) = 0;
    // Just before a window of an expunged message is taken away; may do nothing.
    virtual void windowPreClose() = 0;
    // Closes for good: stops showing and releases everything (see clear).
    virtual void windowClose() = 0;
    // The message's mailbox item changed state: re-read it and redraw what depends on it.
    virtual void update() = 0;
    // Releases listeners, animations, loaders and children.
    virtual void clear() = 0;
    // Builds the window for its message; once, right after it is made (and placed, on the mobile path).
    virtual void init() = 0;

    virtual bool isMobile() const = 0;
    virtual std::shared_ptr<MessageData> msgData() const = 0;
    // True from windowActivate until windowClose.
    virtual bool isShowing() const = 0;
    virtual bool isMinimized() const = 0;
};
