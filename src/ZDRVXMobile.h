#pragma once
// The application class: a 1024 by 768 stage on black with a letterboxed splash; once the event loop runs
// it starts the mobile chain (adapter, then controller).

#include "view/MainMobile.h"

#include <memory>

class QSplashScreen;
class QWidget;
class Stage;

class ZDRVXMobile : public MainMobile {
    Q_OBJECT
public:
    static constexpr int DESIGN_WIDTH = 1024;
    static constexpr int DESIGN_HEIGHT = 768;

    explicit ZDRVXMobile(QObject *parent = nullptr);
    ~ZDRVXMobile() override;

    // The window that shows the stage.
    QWidget *surfaceWidget() const;

protected:
    Stage *rootSurface() const override;

private:
    void _onApplicationComplete();

    std::unique_ptr<Stage> _stage;
    std::unique_ptr<QSplashScreen> _splash;
};
