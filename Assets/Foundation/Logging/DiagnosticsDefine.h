// The build switches of the logging library. A module's per-class log calls are written with
// the macros below; each call is compiled in only when the module is built with one of the
// switches of its row (for example target_compile_definitions (<target> PRIVATE
// LOGGING_LEVEL_WARN)), and otherwise vanishes with the evaluation of its arguments:
//
//   VORN_LOG_DEBUG                        LOGGING_ENABLED, LOGGING_LEVEL_DEBUG
//   VORN_LOG_INFO                         the above and LOGGING_LEVEL_INFO
//   VORN_LOG_WARN                         the above and LOGGING_LEVEL_WARN
//   VORN_LOG_ERROR                        the above and LOGGING_LEVEL_ERROR
//   VORN_LOG_CRITICAL, VORN_LOG           any of the six logging switches
//
//   VORN_LOG_WARN(Reference::Logger, "lost {0}", name);
//   VORN_LOG_WARN(Reference::Logger, gameObject, "lost {0}", name); // with a context
//   VORN_LOG(Reference::Logger, 35, "between warnings and errors");
//
// The first macro argument is the LoggerSingleton class. A direct Cls::Warn (...) call is never
// removed, so module code does not write one; an error the caller absorbs goes through the logger
// object, Cls::Instance ()->Error (...), which stays in every build. The switches leave the
// loggers, the Logging facade and the level queries alone. ASSERTION_ENABLED keeps the checks of
// Assertion.h.
#pragma once

#include <string_view>

namespace Vorn::Diagnostics {

// The switch names.
struct DiagnosticsDefine {
    static constexpr std::string_view LoggingEnabled = "LOGGING_ENABLED";
    static constexpr std::string_view LoggingLevelDebug = "LOGGING_LEVEL_DEBUG";
    static constexpr std::string_view LoggingLevelInfo = "LOGGING_LEVEL_INFO";
    static constexpr std::string_view LoggingLevelWarn = "LOGGING_LEVEL_WARN";
    static constexpr std::string_view LoggingLevelError = "LOGGING_LEVEL_ERROR";
    static constexpr std::string_view LoggingLevelCritical = "LOGGING_LEVEL_CRITICAL";
    static constexpr std::string_view AssertionEnabled = "ASSERTION_ENABLED";
};

} // namespace Vorn::Diagnostics

// Which rows this translation unit keeps.
#if defined(LOGGING_ENABLED) || defined(LOGGING_LEVEL_DEBUG)
#define VORN_LOGGING_KEEPS_DEBUG_ 1
#endif
#if defined(VORN_LOGGING_KEEPS_DEBUG_) || defined(LOGGING_LEVEL_INFO)
#define VORN_LOGGING_KEEPS_INFO_ 1
#endif
#if defined(VORN_LOGGING_KEEPS_INFO_) || defined(LOGGING_LEVEL_WARN)
#define VORN_LOGGING_KEEPS_WARN_ 1
#endif
#if defined(VORN_LOGGING_KEEPS_WARN_) || defined(LOGGING_LEVEL_ERROR)
#define VORN_LOGGING_KEEPS_ERROR_ 1
#endif
#if defined(VORN_LOGGING_KEEPS_ERROR_) || defined(LOGGING_LEVEL_CRITICAL)
#define VORN_LOGGING_KEEPS_CRITICAL_ 1
#endif

// A switched-off call: nothing is evaluated and nothing is emitted.
#define VORN_LOG_OFF_(...) ((void)0)

#ifdef VORN_LOGGING_KEEPS_DEBUG_
#define VORN_LOG_DEBUG(Cls, ...) Cls::Debug(__VA_ARGS__)
#else
#define VORN_LOG_DEBUG(Cls, ...) VORN_LOG_OFF_()
#endif
#ifdef VORN_LOGGING_KEEPS_INFO_
#define VORN_LOG_INFO(Cls, ...) Cls::Info(__VA_ARGS__)
#else
#define VORN_LOG_INFO(Cls, ...) VORN_LOG_OFF_()
#endif
#ifdef VORN_LOGGING_KEEPS_WARN_
#define VORN_LOG_WARN(Cls, ...) Cls::Warn(__VA_ARGS__)
#else
#define VORN_LOG_WARN(Cls, ...) VORN_LOG_OFF_()
#endif
#ifdef VORN_LOGGING_KEEPS_ERROR_
#define VORN_LOG_ERROR(Cls, ...) Cls::Error(__VA_ARGS__)
#else
#define VORN_LOG_ERROR(Cls, ...) VORN_LOG_OFF_()
#endif
#ifdef VORN_LOGGING_KEEPS_CRITICAL_
#define VORN_LOG_CRITICAL(Cls, ...) Cls::Critical(__VA_ARGS__)
#define VORN_LOG(Cls, ...) Cls::Log(__VA_ARGS__)
#else
#define VORN_LOG_CRITICAL(Cls, ...) VORN_LOG_OFF_()
#define VORN_LOG(Cls, ...) VORN_LOG_OFF_()
#endif
