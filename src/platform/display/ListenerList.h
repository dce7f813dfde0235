#pragma once
// Listener storage for the display layer: the platform's owner-bound callback registry, safe to add to,
// remove from or destroy (with its host) while a dispatch runs.

#include "platform/callback/CallbackList.h"

using ListenerId = CallbackId;
template <typename... Args> using ListenerList = CallbackList<Args...>;
