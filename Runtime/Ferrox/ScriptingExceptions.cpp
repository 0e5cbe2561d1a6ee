/*
 * Turns engine errors into script exceptions and script exceptions into log text. The raise
 * functions format a message, create the exception object and hand it to the run time, so control
 * does not come back to the caller. In the other direction ExtractExceptionInfo gets message and
 * trace from a caught exception, and PostprocessManagedStackTrace has a script method rework the
 * trace. The log pre-filter either takes the current script trace or, while a
 * ScopedPrefilledStackTrace is alive on the thread, copies the traces set there. Script calls made
 * here switch logging off in the invocation, because logging a script exception leads back into
 * this code.
 */
#include "Ferrox/ScriptingExceptions.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Threads/CurrentThread.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "ferrox/runtime/Threads.h"

#include <cstdarg>
#include <cstdio>

namespace {

// One more than kScriptExceptionMessageLimit, for the terminator: a text that fits the buffer has
// at most 5119 bytes and needs no cut.
constexpr std::size_t kMessageBufferSize = 5120;

// Borrowed pointers, set and restored as a pair by ScopedPrefilledStackTrace; the strings belong
// to whoever opened the scope.
thread_local const std::string* t_PrefilledProcessed = nullptr;
thread_local const std::string* t_PrefilledRaw = nullptr;
bool s_ProjectFolderSet = false;

// Formats on the stack first and takes a heap buffer only for long texts. A result of 5119 bytes
// is returned from the buffer; one of 5120 is formatted again at full size and then cut.
std::string FormatMessageV(const char* format, va_list args) {
    char buffer[kMessageBufferSize];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first pass works on a copy and leaves args
    // intact for a possible second pass.
    va_copy(copy, args);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // A formatting error gives an empty message, so the exception is still raised, only without
    // text.
    if (written < 0)
        return std::string();
    if (static_cast<std::size_t>(written) < kMessageBufferSize)
        return std::string(buffer, static_cast<std::size_t>(written));
    // Longer than the buffer: format it whole, then cut without splitting a character.
    std::string text(static_cast<std::size_t>(written) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    // Drops the extra byte that made room for the terminator; otherwise the string would end in a
    // zero character.
    text.resize(static_cast<std::size_t>(written));
    return CutAtUTF8Boundary(std::move(text), kScriptExceptionMessageLimit);
}

// Common end of the raise functions. The fallback keeps the wanted class name in the text, for
// example "System.Foo: bad value", but a script handler for that specific class will not catch it.
[[noreturn]] void RaiseCreated(const ferrox::Image* image, const char* ns, const char* name,
                               const std::string& message) {
    ferrox::ExceptionRef exception = ferrox::CreateException(image, ns, name, message);
    if (!exception) {
        // The class is missing from the image: raise a plain System.Exception with the text.
        exception = ferrox::CreateException(ferrox::CorlibImage(), "System", "Exception",
                                            FormatString("%s.%s: %s", ns, name, message.c_str()));
    }
    ferrox::Raise(std::move(exception));
}

// The cast is unchecked: pass only references whose object is a System::String.
std::string ToUtf8OrEmpty(const ferrox::ObjectRef& object) {
    return ferrox::ToUtf8(static_cast<const System::String*>(object.Get()));
}

} // namespace

// With limit 4 and the five bytes "abc" C3 A9, the cut starts at index 4 on A9, a continuation
// byte, and moves to C3 at index 3, leaving "abc". Reading text[cut] is in range because the size
// is above the limit here.
std::string CutAtUTF8Boundary(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t cut = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

// A macro, because va_start must run in the variadic function itself; that function's last named
// parameter has to be called format. va_end comes before RaiseCreated since nothing after that
// call is reached.
#define ONDRA_RAISE_FORMATTED(image, ns, name)                                                     \
    va_list args;                                                                                  \
    va_start(args, format);                                                                        \
    std::string message = FormatMessageV(format, args);                                            \
    va_end(args);                                                                                  \
    RaiseCreated((image), (ns), (name), message)

// Looks only in the core library image; a class that is not there arrives as System.Exception with
// its name in the message.
void RaiseExceptionByName(const char* ns, const char* className, const char* format, ...) {
    ONDRA_RAISE_FORMATTED(ferrox::CorlibImage(), ns, className);
}

// Prefers the first assembly the manager holds; the count is tested before index 0 is used.
void RaiseEngineException(const char* format, ...) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    const ferrox::Image* image = manager != nullptr && manager->GetAssemblyCount() > 0
                                     ? manager->GetAssemblyImage(0)
                                     : nullptr;
    if (image == nullptr) {
        // No engine script library open: look the class up in every image.
        for (const ferrox::Image* candidate : ferrox::Images())
            if (ferrox::ClassFromName(candidate, "OndraEngine", "OndraException") != nullptr)
                image = candidate;
    }
    ONDRA_RAISE_FORMATTED(image, "OndraEngine", "OndraException");
}

void RaiseIndexOutOfRangeException(const char* format, ...) {
    ONDRA_RAISE_FORMATTED(ferrox::CorlibImage(), "System", "IndexOutOfRangeException");
}

void RaiseNullExceptionWithMessage(const char* format, ...) {
    ONDRA_RAISE_FORMATTED(ferrox::CorlibImage(), "System", "NullReferenceException");
}

void RaiseArgumentException(const char* format, ...) {
    ONDRA_RAISE_FORMATTED(ferrox::CorlibImage(), "System", "ArgumentException");
}

void RaiseSecurityException(const char* format, ...) {
    ONDRA_RAISE_FORMATTED(ferrox::CorlibImage(), "System.Security", "SecurityException");
}

#undef ONDRA_RAISE_FORMATTED

// Raises with an empty message and skips the formatting step, unlike
// RaiseNullExceptionWithMessage, which uses the same class.
void RaiseNullReferenceException() {
    RaiseCreated(ferrox::CorlibImage(), "System", "NullReferenceException", std::string());
}

// Prefers the script-side extraction method and otherwise asks the exception object itself. If the
// extraction method raises, the strings come back empty and the numbers keep their defaults of 0.
ScriptExceptionInfo ExtractExceptionInfo(System::Object* exception) {
    ScriptExceptionInfo info;
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingMethodPtr extract =
        manager != nullptr ? manager->GetCommonClasses().extractStringFromExceptionInternal
                           : nullptr;
    if (extract != nullptr) {
        ScriptingInvocation invocation(extract);
        // Must stay off: LogScriptingException calls this function, so an extraction that keeps
        // raising would recurse without end.
        invocation.logException = false;
        // These references must outlive Invoke, since the argument list stores just their
        // addresses.
        ferrox::ObjectRef message;
        ferrox::ObjectRef stackTrace;
        invocation.arguments.AddObject(exception);
        // Out parameters: the method writes through pointers to the two reference slots.
        invocation.arguments.AddStruct(&message);
        invocation.arguments.AddStruct(&stackTrace);
        ferrox::ExceptionRef raised;
        invocation.Invoke(&raised);
        if (raised) {
            const ferrox::Class* cls = raised->GetClass();
            // Logged as a plain error naming the second exception's class, not through
            // LogScriptingException, which would try the extraction again.
            LogMessage("Couldn't extract exception string from exception (another exception of "
                       "class '" +
                           (cls != nullptr ? cls->name : std::string()) +
                           "' was thrown while processing the stack trace)",
                       0, "", __LINE__, kLogModeError);
            return info;
        }
        info.message = ToUtf8OrEmpty(message);
        info.stackTrace = ToUtf8OrEmpty(stackTrace);
    } else if (exception != nullptr) {
        // Without the script-side utility the run time's own text and trace are used.
        auto* ex = static_cast<System::Exception*>(exception);
        info.message = ferrox::ToUtf8(ex->ToString().Get());
        info.stackTrace = ferrox::ToUtf8(ex->get_StackTrace().Get());
    }
    // Both branches meet here. processedStackTrace stays empty when there is no manager, no
    // post-processing method, or that method raises.
    PostprocessManagedStackTrace(info.stackTrace, info.processedStackTrace);
    info.errorNum = 0;
    // File and line are fixed values, not read from the exception.
    info.file = "currently not available on ferrox";
    info.line = -1;
    return info;
}

// Writes output only as its last step; on the earlier exits the caller's string keeps what it
// held.
void PostprocessManagedStackTrace(const std::string& text, std::string& output) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr)
        return;
    const CommonScriptingEntries& common = manager->GetCommonClasses();
    if (!s_ProjectFolderSet) {
        // Set before the call, because logging a failure below comes back here through
        // ExtractExceptionInfo; with the flag already true that inner call skips this block. A
        // failed or absent setProjectFolder is therefore not retried until
        // ResetStackTracePostprocessing.
        s_ProjectFolderSet = true;
        if (common.setProjectFolder != nullptr) {
            ScriptingInvocation invocation(common.setProjectFolder);
            invocation.logException = false;
            invocation.arguments.AddString("FERROXTOBEIMPLEMENTED");
            ferrox::ExceptionRef raised;
            invocation.Invoke(&raised);
            if (raised)
                LogScriptingException(raised.Get(), 0);
        }
    }
    if (common.postprocessStacktrace == nullptr)
        return;
    ScriptingInvocation invocation(common.postprocessStacktrace);
    // A failure goes to the console instead of the log: logging it would post-process the new
    // exception's trace and could fail the same way again.
    invocation.logException = false;
    invocation.arguments.AddString(text.c_str());
    invocation.arguments.AddBoolean(true);
    ferrox::ExceptionRef raised;
    ferrox::ObjectRef result = invocation.Invoke(&raised);
    if (raised) {
        PrintConsole("%s", "Failed to postprocess stacktrace\n");
        return;
    }
    output = ToUtf8OrEmpty(result);
}

void ScriptLogPreFilter(const std::string&, std::string& processedStackTrace,
                        std::string& stackTrace, std::int32_t, std::string& file,
                        std::int32_t& line, std::int32_t mode, std::int32_t) {
    // Tested before the thread and run-time checks, so a record that carries its own trace keeps
    // it on other threads too. Testing one pointer is enough, as both are set together.
    if (t_PrefilledRaw != nullptr) {
        processedStackTrace = *t_PrefilledProcessed;
        stackTrace = *t_PrefilledRaw;
        return;
    }
    // Taking a live trace needs the main thread, a running script run time and a current script
    // thread. Otherwise the entry goes on with its strings untouched.
    if (!IsMainThread() || !ferrox::IsInitialized() || ferrox::CurrentThread() == nullptr ||
        (mode & kLogModeNoStackTrace) != 0)
        return;
    FerroxManager* manager = GetFerroxManagerOrNull();
    if (manager == nullptr)
        return;
    ScriptingClassPtr utility = manager->FindClass("", "OndraEngine", "StackTraceUtility");
    // Asks for the overload without parameters; the invocation below leaves its object null, so
    // the method is run without an instance.
    ScriptingMethodPtr extract =
        utility != nullptr ? ScriptingFindMethodWithFlags(utility, "ExtractStackTrace", 0, 0)
                           : nullptr;
    if (extract == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(extract);
    // Keeps a failure from starting another log entry from inside the log's own pre-filter.
    invocation.logException = false;
    ferrox::ExceptionRef raised;
    ferrox::ObjectRef result = invocation.Invoke(&raised);
    if (raised) {
        PrintConsole("%s", "Failed to extract ferrox stacktrace from Log message\n");
        return;
    }
    stackTrace = ToUtf8OrEmpty(result);
    if (stackTrace.empty())
        return;
    if ((mode & kLogModeNoFileAndLine) == 0)
        stackTrace = FormatString("%s\n[%s line %d]", stackTrace.c_str(), file.c_str(), line);
    PostprocessManagedStackTrace(stackTrace, processedStackTrace);
}

// Saves the previous pointers so scopes can nest. Only addresses are stored: both strings must
// outlive this object and must not be temporaries.
ScopedPrefilledStackTrace::ScopedPrefilledStackTrace(const std::string& processed,
                                                     const std::string& raw)
    : m_PreviousProcessed(t_PrefilledProcessed), m_PreviousRaw(t_PrefilledRaw) {
    t_PrefilledProcessed = &processed;
    t_PrefilledRaw = &raw;
}

// Puts the outer scope's traces back, or null for the outermost. Scopes must end in reverse order
// on the thread that opened them.
ScopedPrefilledStackTrace::~ScopedPrefilledStackTrace() {
    t_PrefilledProcessed = m_PreviousProcessed;
    t_PrefilledRaw = m_PreviousRaw;
}

// The next PostprocessManagedStackTrace call that finds a manager runs setProjectFolder again, if
// there is one.
void ResetStackTracePostprocessing() {
    s_ProjectFolderSet = false;
}
