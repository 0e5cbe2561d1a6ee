#pragma once
// Script exceptions in both directions: raising them into the calling script from internal-call
// bodies, extracting the text and stack trace of one the engine caught, and the engine log's
// pre-filter that gives log entries written while scripts run their script stack trace.

#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>
#include <string>

namespace System {
class Exception;
}

// The formatted message is cut to at most this many bytes, at a UTF-8 character boundary.
inline constexpr std::size_t kScriptExceptionMessageLimit = 5119;

// None of these returns: the run time unwinds to the nearest script handler. Script text is
// passed only as a "%s" argument, never as the format.
[[noreturn]] void RaiseExceptionByName(const char* ns, const char* className, const char* format,
                                       ...) __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseEngineException(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullExceptionWithMessage(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException();

template <class T> T* ScriptingEnsureNotNull(T* pointer) {
    if (pointer == nullptr)
        RaiseNullExceptionWithMessage("%s", "(null)");
    return pointer;
}
template <class T> T ScriptingEnsureNonZero(T handle) {
    if (handle == 0)
        RaiseNullExceptionWithMessage("%s", "(null)");
    return handle;
}

// Cuts text to at most `limit` bytes without splitting a UTF-8 character.
std::string CutAtUTF8Boundary(std::string text, std::size_t limit);

struct ScriptExceptionInfo {
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    std::int32_t errorNum = 0;
    std::string file;
    std::int32_t line = 0;
};

ScriptExceptionInfo ExtractExceptionInfo(System::Object* exception);
void PostprocessManagedStackTrace(const std::string& text, std::string& output);
// The engine log's pre-filter (installed by FerroxManager's awake).
void ScriptLogPreFilter(const std::string& message, std::string& processedStackTrace,
                        std::string& stackTrace, std::int32_t errorNum, std::string& file,
                        std::int32_t& line, std::int32_t mode, std::int32_t instanceID);

// While set on the calling thread, the pre-filter hands out these traces instead of taking
// the current one: a caught exception's record already carries its own.
class ScopedPrefilledStackTrace {
public:
    ScopedPrefilledStackTrace(const std::string& processed, const std::string& raw);
    ~ScopedPrefilledStackTrace();
    ScopedPrefilledStackTrace(const ScopedPrefilledStackTrace&) = delete;
    ScopedPrefilledStackTrace& operator=(const ScopedPrefilledStackTrace&) = delete;

private:
    const std::string* m_PreviousProcessed;
    const std::string* m_PreviousRaw;
};

// Test support: forget that the project folder was handed to the stack-trace utility.
void ResetStackTracePostprocessing();
