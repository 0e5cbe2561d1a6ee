#pragma once
// The installed console callback, for code that replaces it for a while and puts it back.

#include "Core/Log/LogMessage.h"

// The callback SetConsoleCallback installed last (null: none).
ConsoleCallback GetConsoleCallback();
