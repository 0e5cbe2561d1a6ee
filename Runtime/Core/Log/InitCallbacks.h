#pragma once
// Per-module initialisation and clean-up callbacks, run by engine start-up and final
// shutdown. Register from a static initialiser:
//   static int s_Registered = RegisterInitAndCleanupCallbacks(0, &InitX, &CleanupX, 0);

#include <cstdint>

using InitCallbackFunction = void (*)();

int32_t RegisterInitAndCleanupCallbacks(int32_t value, InitCallbackFunction init,
                                        InitCallbackFunction cleanup, int32_t order);
// Sorts the table by ascending order and calls every init function, first to last.
void RunInitCallbacks();
// Calls every clean-up function, last to first.
void RunCleanupCallbacks();
