#pragma once
// The engine log: every engine report goes through LogMessage, which hands it to the
// script log callback and prints it to the console.

#include <cstdarg>
#include <cstdint>
#include <string>

// Mode bits of a log call.
enum LogMode : int32_t {
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeFatal = 0x10,
    kLogModeImportError = 0x40,
    kLogModeImportWarning = 0x80,
    kLogModeScriptError = 0x100,
    kLogModeWarning = 0x200,
    kLogModeScriptLog = 0x400,
    kLogModeCompileError = 0x800,
    kLogModeCompileWarning = 0x1000,
    kLogModeStickyError = 0x2000,
    kLogModeNoFileAndLine = 0x4000, // read by the pre-filter only
    kLogModeReport = 0x8000,
    kLogModeException = 0x20000,
    kLogModeNoStackTrace = 0x40000, // read by the pre-filter only
    kLogModeGraphError = 0x100000,
    // Combinations used by engine code.
    kLogModeErrorAtLogLevel = 0x804,
    kLogModeFurtherError = 0x11,
    kLogModeOutOfMemory = 0x8011,
    kLogModeScriptException = 0x20104,
};

// Log type handed to the script log callback.
enum LogType : int32_t {
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

LogType LogTypeFromMode(int32_t mode);
int ConsoleLevelFromMode(int32_t mode);

// Reports a message. Engine call sites pass an empty file text and their own line;
// instanceID is 0 when no object is concerned.
void LogMessage(const char* message, int32_t errorNum, const char* file, int32_t line, int32_t mode,
                int32_t instanceID = 0, int32_t identifier = 0);
inline void LogMessage(const std::string& message, int32_t errorNum, const char* file, int32_t line,
                       int32_t mode, int32_t instanceID = 0, int32_t identifier = 0) {
    LogMessage(message.c_str(), errorNum, file, line, mode, instanceID, identifier);
}

// Console callback: (level, format, arguments) -> 1 to let the text go on to the stream.
using ConsoleCallback = int (*)(int level, const char* format, va_list args);
void SetConsoleCallback(ConsoleCallback callback);

// Script log callback: (message, stack trace, log type).
using ScriptLogCallback = void (*)(const char* message, const char* stackTrace, int32_t logType);
void SetScriptLogCallback(ScriptLogCallback callback, bool anyThread);

// Pre-filter: may fill both stack traces and rewrite the file and line.
using LogPreFilterCallback = void (*)(const std::string& message, std::string& stackTrace,
                                      std::string& consoleStackTrace, int32_t errorNum,
                                      std::string& file, int32_t& line, int32_t mode,
                                      int32_t instanceID);
void SetLogPreFilterCallback(LogPreFilterCallback callback);

// Formatted console output at level 5.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints a long text line by line; maxLineLength -1 means 1023.
void PrintLongText(const char* text, int maxLineLength = -1);

// One-line reports for engine code (the engine never unwinds: log, then go on).
#define ONDRA_LOG(msg) LogMessage((msg), 0, "", __LINE__, kLogModeLog)
#define ONDRA_WARNING(msg) LogMessage((msg), 0, "", __LINE__, kLogModeWarning)
#define ONDRA_ERROR(msg) LogMessage((msg), 0, "", __LINE__, kLogModeError)
#define ONDRA_ERROR_OBJECT(msg, instanceID)                                                        \
    LogMessage((msg), 0, "", __LINE__, kLogModeError, (instanceID))
// Formatted variants: ONDRA_ERROR_FORMAT("bad %d", x).
#define ONDRA_LOG_FORMAT(...) ONDRA_LOG(FormatString(__VA_ARGS__))
#define ONDRA_WARNING_FORMAT(...) ONDRA_WARNING(FormatString(__VA_ARGS__))
#define ONDRA_ERROR_FORMAT(...) ONDRA_ERROR(FormatString(__VA_ARGS__))
// An assertion that reports and carries on.
#define ONDRA_ASSERT(cond)                                                                         \
    do {                                                                                           \
        if (!(cond))                                                                               \
            LogMessage("Assertion failed: " #cond, 0, "", __LINE__, kLogModeAssert);               \
    } while (0)
// Preconditions: report the error and return from the calling function.
#define ONDRA_CHECK_RETURN(cond, msg)                                                              \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ONDRA_ERROR(msg);                                                                      \
            return;                                                                                \
        }                                                                                          \
    } while (0)
#define ONDRA_CHECK_RETURN_VALUE(cond, msg, value)                                                 \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ONDRA_ERROR(msg);                                                                      \
            return (value);                                                                        \
        }                                                                                          \
    } while (0)

#include "Core/Log/FormatString.h"
