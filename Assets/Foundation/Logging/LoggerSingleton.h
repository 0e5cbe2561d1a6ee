// Per-class loggers: a class T derived from LoggerSingleton<T> names its logger in its
// constructor with SetLoggerName; every static call binds it at first use. A disabled call
// costs a few atomic loads and formats nothing.
#pragma once

#include "Foundation/Logging/Logging.h"

#include <atomic>
#include <string_view>

namespace Vorn::Diagnostics {

template <class T> class LoggerSingleton {
public:
    static Logger* Instance() {
        Logger* l = s_Instance.load(std::memory_order_acquire);
        if (l)
            return l;
        {
            T bind;
            (void)bind;
        }
        l = s_Instance.load(std::memory_order_acquire);
        if (!l) {
            SetLoggerName(std::string("App.") + std::string(T::kClassName));
            l = s_Instance.load(std::memory_order_acquire);
        }
        return l;
    }
    template <class... A> static void Log(std::int32_t level, std::string_view f, A&&... a) {
        Instance()->Log(level, f, std::forward<A>(a)...);
    }
    template <class... A> static void Debug(std::string_view f, A&&... a) {
        Log(DEBUG, f, std::forward<A>(a)...);
    }
    template <class... A> static void Info(std::string_view f, A&&... a) {
        Log(INFO, f, std::forward<A>(a)...);
    }
    template <class... A> static void Warn(std::string_view f, A&&... a) {
        Log(WARN, f, std::forward<A>(a)...);
    }
    template <class... A> static void Error(std::string_view f, A&&... a) {
        Log(ERROR, f, std::forward<A>(a)...);
    }
    template <class... A> static void Critical(std::string_view f, A&&... a) {
        Log(CRITICAL, f, std::forward<A>(a)...);
    }
    static bool IsEnabledFor(std::int32_t level) { return Instance()->IsEnabledFor(level); }
    static void SetLevel(std::int32_t level) { Instance()->SetLevel(level); }
    static std::int32_t GetLevel() { return Instance()->GetLevel(); }
    static std::int32_t GetEffectiveLevel() { return Instance()->GetEffectiveLevel(); }

protected:
    static void SetLoggerName(std::string_view name) {
        s_Instance.store(Logging::GetLogger(name), std::memory_order_release);
        Logging::RegisterDestructor([] { s_Instance.store(nullptr, std::memory_order_release); });
    }

private:
    static inline std::atomic<Logger*> s_Instance{nullptr};
};

// The application's general logger "App".
class AppLogger : public LoggerSingleton<AppLogger> {
public:
    static constexpr std::string_view kClassName = "AppLogger";
    AppLogger() { SetLoggerName("App"); }
};

} // namespace Vorn::Diagnostics
