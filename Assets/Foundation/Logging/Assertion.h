// Assertions: a failed check logs a report (the message and the caller's stack) at ERROR
// through the logger "Assertion", then asks the assertion filter whether it is fatal and, when
// it is, runs the failure handler. The calls are compiled in only under ASSERTION_ENABLED:
//
//   VORN_CHECK(count > 0, "count is {0}", count);
//   VORN_CHECK_CONTEXT(ok, gameObject, "lost {0}", name);
//   VORN_FAIL("unreachable");
//
// Both hooks are bound at first use to the static methods FilterAssertion (String message,
// String[] frames) -> bool and FailAssertion () of the script class
// Diagnostics.DiagnosticsHandlers when the application has one; the setters replace them.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Diagnostics {

// The facility's error (raised by the default failure handler in the editor).
FERROX_DECLARE_EXCEPTION(AssertionException, System::Exception)

class Assertion {
public:
    using Exception = AssertionException;
    // A frame of the reported stack, innermost (the caller of the check) first.
    struct Frame {
        std::string declaringType; // full name; empty for a native function frame
        std::string method;
        std::string file;
        int line = 0;
    };
    using AssertionFilter =
        std::function<bool(const std::string& message, const std::vector<Frame>& frames)>;
    using FailHandler = std::function<void()>;

    class Logger : public LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Assertion"); }
    };

    static void Check(bool condition) {
        if (!condition)
            TriggerAssertion(nullptr, "", {});
    }
    template <class... A> static void Check(bool condition, std::string_view format, A&&... args) {
        if (!condition)
            TriggerAssertion(nullptr, format, FormatArgs{FormatArg(std::forward<A>(args))...});
    }
    template <class... A>
    static void CheckContext(bool condition, const System::Object* context,
                             std::string_view format = "", A&&... args) {
        if (!condition)
            TriggerAssertion(context, format, FormatArgs{FormatArg(std::forward<A>(args))...});
    }
    static void Fail() { TriggerAssertion(nullptr, "", {}); }
    template <class... A> static void Fail(std::string_view format, A&&... args) {
        TriggerAssertion(nullptr, format, FormatArgs{FormatArg(std::forward<A>(args))...});
    }
    template <class... A>
    static void FailContext(const System::Object* context, std::string_view format = "",
                            A&&... args) {
        TriggerAssertion(context, format, FormatArgs{FormatArg(std::forward<A>(args))...});
    }

    // The report: logs it, asks the filter, runs the failure handler when the filter says so.
    static void TriggerAssertion(const System::Object* context, std::string_view format,
                                 const FormatArgs& args);

    static AssertionFilter GetAssertionFilter();
    static void SetAssertionFilter(AssertionFilter filter);
    static FailHandler GetFailHandler();
    static void SetFailHandler(FailHandler handler);
    // In the editor (platform 0 or 7) raises AssertionException "Assertion triggered";
    // elsewhere ends the process with status 1.
    static void DefaultFailedAssertionHandler();
};

} // namespace Vorn::Diagnostics

#ifdef ASSERTION_ENABLED
#define VORN_ASSERTION_SITE_ ::ferrox::FrameScope vornAssertionSite_(__func__, __FILE__, __LINE__)
#define VORN_CHECK(...)                                                                            \
    do {                                                                                           \
        VORN_ASSERTION_SITE_;                                                                      \
        ::Vorn::Diagnostics::Assertion::Check(__VA_ARGS__);                                        \
    } while (false)
#define VORN_CHECK_CONTEXT(...)                                                                    \
    do {                                                                                           \
        VORN_ASSERTION_SITE_;                                                                      \
        ::Vorn::Diagnostics::Assertion::CheckContext(__VA_ARGS__);                                 \
    } while (false)
#define VORN_FAIL(...)                                                                             \
    do {                                                                                           \
        VORN_ASSERTION_SITE_;                                                                      \
        ::Vorn::Diagnostics::Assertion::Fail(__VA_ARGS__);                                         \
    } while (false)
#define VORN_FAIL_CONTEXT(...)                                                                     \
    do {                                                                                           \
        VORN_ASSERTION_SITE_;                                                                      \
        ::Vorn::Diagnostics::Assertion::FailContext(__VA_ARGS__);                                  \
    } while (false)
#else
// Switched off: the call and its arguments vanish.
#define VORN_CHECK(...) ((void)0)
#define VORN_CHECK_CONTEXT(...) ((void)0)
#define VORN_FAIL(...) ((void)0)
#define VORN_FAIL_CONTEXT(...) ((void)0)
#endif
