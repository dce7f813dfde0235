#pragma once
// The base platform adapter: the display surface set-up, the item-class registry and the close hook.

#include "platform/shell/AppShell.h"
#include "util/ForceClass.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Stage;

class StageController : public QObject {
    Q_OBJECT
public:
    // stage: the root display surface, which outlives the adapter; loaderInfo: the packaged-code bytes
    // (PackageInfo::thisBuild()).
    StageController(Stage *stage, const QByteArray &loaderInfo, AppShell &shell, QObject *parent = nullptr);
    ~StageController() override;

    void initialize() {}
    void addTryClose(std::function<void()> hook) { _funcTryClose = std::move(hook); }
    const std::function<void()> &tryClose() const { return _funcTryClose; }
    Stage *stage() const { return _stage; }
    const QByteArray &loaderInfo() const { return _loaderInfo; }
    virtual void exit() {}

    AppShell &shell() const { return _shell; }
    const ForceClass &forceClass() const { return *_forceClass; }

private:
    Stage *_stage;
    QByteArray _loaderInfo;
    AppShell &_shell;
    std::function<void()> _funcTryClose;
    std::unique_ptr<ForceClass> _forceClass;
};
