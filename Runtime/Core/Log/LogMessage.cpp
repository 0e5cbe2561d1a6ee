/*
 * Carries a report from LogMessage through the optional pre-filter to PrintLogMessage, which calls
 * the script callback and then prints to the console. Console output passes through
 * PrintConsoleLevelV, where an installed console callback sees it first and decides whether it
 * also goes to stderr. The callbacks are plain globals without locking, while the guard against
 * nested reports is kept per thread.
 */
#include "Core/Log/LogMessage.h"
#include "Core/Log/ConsoleCallbackAccess.h"

#include <cstdio>
#include <cstring>

#include "Core/Threads/CurrentThread.h"

namespace {

ConsoleCallback s_ConsoleCallback = nullptr;
ScriptLogCallback s_ScriptLogCallback = nullptr;
// When false, reports from other threads skip the script callback but still reach the console.
bool s_ScriptLogAnyThread = false;
LogPreFilterCallback s_PreFilter = nullptr;
// Set while the calling thread is inside a report: a report raised meanwhile is dropped.
thread_local bool t_InsideReport = false;

constexpr int32_t kErrorBits = 0x1 | 0x10 | 0x40 | 0x100 | 0x800 | 0x2000 | 0x100000;
constexpr int32_t kWarningBits = 0x80 | 0x200 | 0x1000;
constexpr int32_t kLogLevelBits = 0x4 | 0x400;

void PrintConsoleLevelV(int level, const char* format, va_list args) {
    if (s_ConsoleCallback != nullptr) {
        // The callback uses up the list it is given, and vfprintf below may still need the
        // arguments, so it gets a copy.
        va_list copy;
        va_copy(copy, args);
        int result = s_ConsoleCallback(level, format, copy);
        va_end(copy);
        if (result != 1)
            return;
    }
    FILE* stream = stderr;
    std::vfprintf(stream, format, args);
    std::fflush(stream);
}

void PrintConsoleLevel(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintConsoleLevelV(level, format, args);
    va_end(args);
}

void PrintLogMessage(const char* message, const std::string& stackTrace,
                     const std::string& consoleStackTrace, int32_t errorNum, const char* file,
                     int32_t line, int32_t mode) {
    LogType type = LogTypeFromMode(mode);
    if (t_InsideReport)
        return;
    t_InsideReport = true;

    // Taken once, so the null test and the call use the same pointer.
    ScriptLogCallback callback = s_ScriptLogCallback;
    if (callback != nullptr && (s_ScriptLogAnyThread || IsMainThread()))
        callback(message, stackTrace.c_str(), type);

    std::string consoleText = message;
    consoleText += "\n";
    consoleText += consoleStackTrace;
    int level = ConsoleLevelFromMode(mode);
    if (errorNum != 0)
        PrintConsoleLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n",
                          consoleText.c_str(), long(errorNum), file, long(line));
    else
        PrintConsoleLevel(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), file,
                          long(line));
    t_InsideReport = false;
}

} // namespace

// The order of the tests decides mixed modes: 0x20104 also holds the error bit 0x100, but the
// exception bit is checked first.
LogType LogTypeFromMode(int32_t mode) {
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & kErrorBits)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & kWarningBits)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Independent of the log type: 0x804 is an error for the script callback, yet its 0x4 bit gives it
// console level 3.
int ConsoleLevelFromMode(int32_t mode) {
    if (mode & kLogLevelBits)
        return 3;
    if (mode & (0x80 | 0x200))
        return 2;
    if (mode & 0x2)
        return 1;
    return 0;
}

void LogMessage(const char* message, int32_t errorNum, const char* file, int32_t line, int32_t mode,
                int32_t instanceID, int32_t identifier) {
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    std::string stackTrace;
    std::string consoleStackTrace;
    LogPreFilterCallback preFilter = s_PreFilter;
    if (preFilter != nullptr && !t_InsideReport) {
        // The filter may rewrite fileText and line, and both are passed on. The message isn't open
        // to change: the original text is what gets printed.
        std::string fileText = file;
        std::string messageCopy = message;
        preFilter(messageCopy, stackTrace, consoleStackTrace, errorNum, fileText, line, mode,
                  instanceID);
        PrintLogMessage(message, stackTrace, consoleStackTrace, errorNum, fileText.c_str(), line,
                        mode);
        return;
    }
    PrintLogMessage(message, stackTrace, consoleStackTrace, errorNum, file, line, mode);
}

void SetConsoleCallback(ConsoleCallback callback) {
    s_ConsoleCallback = callback;
}

ConsoleCallback GetConsoleCallback() {
    return s_ConsoleCallback;
}

void SetScriptLogCallback(ScriptLogCallback callback, bool anyThread) {
    s_ScriptLogAnyThread = anyThread;
    s_ScriptLogCallback = callback;
}

void SetLogPreFilterCallback(LogPreFilterCallback callback) {
    s_PreFilter = callback;
}

void PrintConsole(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintConsoleLevelV(5, format, args);
    va_end(args);
}

// Runs of line breaks count as one, so blank lines vanish. A line over the limit is printed in
// pieces: 2000 characters at the default limit come out as 1023 and 977.
void PrintLongText(const char* text, int maxLineLength) {
    size_t maximum = maxLineLength == -1 ? 1023 : size_t(maxLineLength);
    if (text == nullptr || maximum == 0)
        return;
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    const char* p = text;
    while (isBreak(*p))
        ++p;
    std::string piece;
    while (*p != '\0') {
        size_t length = 0;
        while (p[length] != '\0' && !isBreak(p[length]))
            ++length;
        bool cut = length > maximum;
        if (cut)
            length = maximum;
        piece.assign(p, length);
        // Goes through "%s" so that percent signs in the text are printed as they are.
        PrintConsole("%s\n", piece.c_str());
        p += length;
        if (!cut)
            while (isBreak(*p))
                ++p;
    }
}
