#pragma once
// Engine-log seam of the persistence library. Messages go to the installed sink (the engine
// log once it is wired in); without a sink they are written to stderr.
#include <cstdint>

enum PersistenceLogMode : int {
    kLogModeConsole = 0,         // console report (unloaded files and the like)
    kLogModeError = 1,           // error
    kLogModeOutOfBounds = 17,    // out-of-bounds read of a cached reader
    kLogModeSizeAssert = 0x8011, // size assertion of the block reader
};

using PersistenceLogSink = void (*)(const char* text, int mode, int32_t instanceID, void* user);

void SetPersistenceLogSink(PersistenceLogSink sink, void* user);
void PersistenceLog(const char* text, int mode, int32_t instanceID = 0);
void PersistenceLogFormat(int mode, int32_t instanceID, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void PersistencePrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
