#pragma once
// Base of the application class: holds the platform adapter and completes the web-service addresses once.

#include <QObject>

class IStageController;

class Main : public QObject {
    Q_OBJECT
public:
    explicit Main(QObject *parent = nullptr);
    ~Main() override;

    // The platform adapter, once the application has started.
    IStageController *stageControl() const { return _stageControl; }

protected:
    virtual void init() {}
    virtual void start() {}

    IStageController *_stageControl = nullptr;
};
