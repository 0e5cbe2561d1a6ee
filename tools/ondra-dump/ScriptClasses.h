#pragma once
// The script-class side of ondra-dump.

#include <string>

// Starts the script run time with the whole class library and every image compiled into the
// tool (the engine's values, then the game libraries). False, with the reason in `error`, when
// a registration fails.
bool StartScriptRuntime(std::string& error);

// For every image in start order, every class in registration order: full name, parent, size,
// flags, interfaces, instance fields (name, offset, type, flags), methods (name, flags,
// parameter and return types) and static fields (name, type, flags).
std::string DumpScriptClasses();

// Shuts the run time down again.
void StopScriptRuntime();
