#pragma once
// The mobile application: prepares the shell features the views need, then builds the platform adapter and
// the controller, in that order.

#include "view/Main.h"

#include <memory>

class MobileController;
class Stage;

class MainMobile : public Main {
    Q_OBJECT
public:
    explicit MainMobile(QObject *parent = nullptr);
    ~MainMobile() override;

protected:
    void init() override;
    void start() override;
    // Ends what start built, controller first, then the adapter (whose settings file writes what is pending).
    void stop();
    // The root display surface the adapter lays out and the presentation goes on.
    virtual Stage *rootSurface() const = 0;

private:
    std::unique_ptr<MobileController> _adapter;
};
