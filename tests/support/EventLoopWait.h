#pragma once
// Real-time waits for tests whose other side answers on the event loop (a simulated server in the same
// process, a child process, an X server). The one clock is not moved.

#include <functional>

// Pumps the event loop in steps of STEPMS until PRED holds (true) or TIMEOUTMS have passed (false).
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000, int stepMs = 5);
