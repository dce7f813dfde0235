#include "view/MainMobile.h"

#include "controller/MainController.h"
#include "controller/stage/MobileController.h"
#include "platform/shell/AppShell.h"
#include "util/PackageInfo.h"
#include "view/main/MobileWindow.h"
#include "view/widget/ItemClasses.h"

MainMobile::MainMobile(QObject *parent) : Main(parent) {}

MainMobile::~MainMobile()
{
    stop();
}

void MainMobile::stop()
{
    // The reverse order of start: the controller holds the adapter and its close hook, so it goes first.
    MainController::destroyInstance();
    _stageControl = nullptr;
    _adapter.reset();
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
    // The registry holds its classes from the adapter's creation on.
    ItemClasses::registerAll();
    // The controller makes the surface once it holds the settings store, which the surface reads.
    MainController::setSurfaceFactory([](Stage *stage) {
        return std::make_unique<MobileWindow>(stage, MainController::getInstance()->saveData());
    });
    _adapter =
        std::make_unique<MobileController>(rootSurface(), PackageInfo::thisBuild(), AppShell::instance());
    _stageControl = _adapter.get();
    _adapter->initialize();
    MainController::getInstance()->initialize(_adapter.get());
}
