// Per-class loggers: a class T derived from LoggerSingleton<T> names its logger in its
// constructor with SetLoggerName; every static call binds it at first use. A disabled call
// costs a few atomic loads and formats nothing.
//
// Module code logs through the switch macros of DiagnosticsDefine.h (VORN_LOG_DEBUG (T, ...)
// and the rest), which vanish with their arguments unless the module is built with a switch
// of the call's row; the level queries and the other statics below are always there.
#pragma once

#include "Foundation/Logging/DiagnosticsDefine.h"
#include "Foundation/Logging/Logging.h"

#include <atomic>
#include <string_view>

namespace Vorn::Diagnostics {

// Each T gets its own instantiation and therefore its own s_Instance, so classes never share a
// binding by accident. Two classes share a logger only when they give the same name.
template <class T> class LoggerSingleton {
public:
    static Logger* Instance() {
        Logger* l = s_Instance.load(std::memory_order_acquire);
        if (l)
            return l;
        {
            // The object is built only for its constructor, which is expected to call
            // SetLoggerName. Threads that race here are harmless to each other: the same name
            // yields the same logger, so both store the same pointer.
            T bind;
            (void)bind;
        }
        l = s_Instance.load(std::memory_order_acquire);
        if (!l) {
            // Fallback for a constructor that sets no name: a class with kClassName "Door" gets
            // the logger "App.Door", a child of "App".
            SetLoggerName(std::string("App.") + std::string(T::kClassName));
            l = s_Instance.load(std::memory_order_acquire);
        }
        return l;
    }
    // The logger tests the level before it wraps the arguments, but the argument expressions
    // themselves have already been evaluated by the caller.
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
    template <class... A>
    static void Log(const System::Object* c, std::int32_t level, std::string_view f, A&&... a) {
        Instance()->Log(c, level, f, std::forward<A>(a)...);
    }
    template <class... A> static void Debug(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, DEBUG, f, std::forward<A>(a)...);
    }
    template <class... A> static void Info(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, INFO, f, std::forward<A>(a)...);
    }
    template <class... A> static void Warn(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, WARN, f, std::forward<A>(a)...);
    }
    template <class... A> static void Error(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, ERROR, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Critical(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, CRITICAL, f, std::forward<A>(a)...);
    }

    // Even a query binds the logger, and the first one may thereby initialise the whole logging
    // state.
    static bool IsEnabledFor(std::int32_t level) { return Instance()->IsEnabledFor(level); }
    // Setting 0 removes the class's own level, so it follows its ancestors again.
    static void SetLevel(std::int32_t level) { Instance()->SetLevel(level); }
    // Gives the logger's own level, which may be 0; GetEffectiveLevel gives the one that decides.
    static std::int32_t GetLevel() { return Instance()->GetLevel(); }
    static std::int32_t GetEffectiveLevel() { return Instance()->GetEffectiveLevel(); }
    static void AddFilter(std::shared_ptr<IFilter> f) { Instance()->AddFilter(std::move(f)); }
    static void RemoveFilter(const std::shared_ptr<IFilter>& f) { Instance()->RemoveFilter(f); }
    static bool Filter(const LogRecord& record) { return Instance()->Filter(record); }
    static std::int32_t GetFilterCount() { return Instance()->GetFilterCount(); }
    static std::shared_ptr<IFilter> GetFilter(std::int32_t i) { return Instance()->GetFilter(i); }
    static void AddHandler(std::shared_ptr<IHandler> h) { Instance()->AddHandler(std::move(h)); }
    static void RemoveHandler(const std::shared_ptr<IHandler>& h) { Instance()->RemoveHandler(h); }
    static std::int32_t GetHandlerCount() { return Instance()->GetHandlerCount(); }
    static std::shared_ptr<IHandler> GetHandler(std::int32_t i) {
        return Instance()->GetHandler(i);
    }
    static bool GetPropagate() { return Instance()->GetPropagate(); }
    // With false, records stop at this logger's own handlers and no longer reach those of the
    // root.
    static void SetPropagate(bool value) { Instance()->SetPropagate(value); }

protected:
    static void SetLoggerName(std::string_view name) {
        // The release store pairs with the acquire load in Instance, so a thread that sees the
        // pointer also sees the finished logger.
        s_Instance.store(Logging::GetLogger(name), std::memory_order_release);
        // Tear-down clears the pointer, so the next call binds to the new tree. Without this the
        // class would go on logging to a retired logger that has no handlers. Tear-down also drops
        // the callback, so each binding registers it anew.
        Logging::RegisterDestructor([] { s_Instance.store(nullptr, std::memory_order_release); });
    }

private:
    static inline std::atomic<Logger*> s_Instance{nullptr};
};

// The application's general logger "App".
class AppLogger : public LoggerSingleton<AppLogger> {
public:
    // Needed even though the constructor picks another name, because Instance refers to
    // T::kClassName for its fallback.
    static constexpr std::string_view kClassName = "AppLogger";
    AppLogger() { SetLoggerName("App"); }
};

} // namespace Vorn::Diagnostics
