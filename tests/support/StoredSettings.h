#pragma once
// The settings file as a run left it on disk, deciphered with the configuration's key and typed as the
// store types it.

#include "data/SaveData.h"

#include <optional>

enum class PlainSettings {
    Accept, // a plain document (as seeded, before the first save) is read as it is
    Refuse, // only an enciphered file counts: a plain one was never saved
};

std::optional<SaveData::BaseData> readStoredSettings(const QString &path, const QString &lockKey,
                                                     PlainSettings plain);
