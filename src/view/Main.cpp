#include "view/Main.h"

#include "data/MainData.h"
#include "util/AppConfig.h"

Main::Main(QObject *parent) : QObject(parent)
{
    // Before any adapter exists: the password checks its settings load starts need full addresses.
    MainData::applyConfig(AppConfig::current());
}

Main::~Main() = default;
