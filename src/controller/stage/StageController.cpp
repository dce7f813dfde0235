/*
 * Prepares the shell's display surface and creates the item-class registry; the shell is held by
 * reference and must outlive this object.
 */
#include "controller/stage/StageController.h"

#include "data/MainData.h"

StageController::StageController(Stage *stage, const QByteArray &loaderInfo, AppShell &shell,
                                 QObject *parent)
    : QObject(parent), _stage(stage), _loaderInfo(loaderInfo), _shell(shell)
{
    _shell.setStageTopLeftNoScale();
    _shell.setFrameRate(MainData::FRAME_RATE_ACTIVE);
    _forceClass = std::make_unique<ForceClass>();
}

StageController::~StageController() = default;
