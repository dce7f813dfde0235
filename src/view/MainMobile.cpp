#include "view/MainMobile.h"

#include "controller/MainController.h"
#include "controller/stage/MobileController.h"
#include "platform/shell/AppShell.h"
#include "util/PackageInfo.h"

MainMobile::MainMobile(QObject *parent) : Main(parent) {}

MainMobile::~MainMobile()
{
    // The controller holds the adapter; it goes first.
    MainController::destroyInstance();
}

void MainMobile::init()
{
    Main::init();
    // Touch throws need no set-up in our animation engine, and desktop hosts have no soft keyboard.
    start();
}

void MainMobile::start()
{
    Main::start();
    _adapter =
        std::make_unique<MobileController>(rootSurface(), PackageInfo::thisBuild(), AppShell::instance());
    _stageControl = _adapter.get();
    _adapter->initialize();
    MainController::getInstance()->initialize(_adapter.get());
}
