// The one logger class: a named node of the logger tree with its own level, filters and
// handlers. Loggers are made only by Logging::GetLogger and live until Logging::Destroy.
// Any thread may log: the level, parent and threshold are atomics, the lists have locks.
#pragma once

#include "Foundation/Logging/Filterer.h"
#include "Foundation/Logging/LogRecord.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Vorn::Diagnostics {

class Logging;

class Logger {
public:
    const std::string& Name() const noexcept { return m_Name; }

    template <class... A> void Log(std::int32_t level, std::string_view format, A&&... args) {
        if (IsEnabledFor(level))
            LogEnabled(level, nullptr, format, FormatArgs{FormatArg(std::forward<A>(args))...});
    }
    template <class... A>
    void Log(const System::Object* context, std::int32_t level, std::string_view format,
             A&&... args) {
        if (IsEnabledFor(level))
            LogEnabled(level, context, format, FormatArgs{FormatArg(std::forward<A>(args))...});
    }
    // The named levels, without and with an engine object as the record's context.
    template <class... A> void Debug(std::string_view f, A&&... a) {
        Log(DEBUG, f, std::forward<A>(a)...);
    }
    template <class... A> void Info(std::string_view f, A&&... a) {
        Log(INFO, f, std::forward<A>(a)...);
    }
    template <class... A> void Warn(std::string_view f, A&&... a) {
        Log(WARN, f, std::forward<A>(a)...);
    }
    template <class... A> void Error(std::string_view f, A&&... a) {
        Log(ERROR, f, std::forward<A>(a)...);
    }
    template <class... A> void Critical(std::string_view f, A&&... a) {
        Log(CRITICAL, f, std::forward<A>(a)...);
    }
    template <class... A> void Debug(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, DEBUG, f, std::forward<A>(a)...);
    }
    template <class... A> void Info(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, INFO, f, std::forward<A>(a)...);
    }
    template <class... A> void Warn(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, WARN, f, std::forward<A>(a)...);
    }
    template <class... A> void Error(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, ERROR, f, std::forward<A>(a)...);
    }
    template <class... A> void Critical(const System::Object* c, std::string_view f, A&&... a) {
        Log(c, CRITICAL, f, std::forward<A>(a)...);
    }

    // level > the global threshold and level >= the effective level.
    bool IsEnabledFor(std::int32_t level) const noexcept;
    void SetLevel(std::int32_t level) noexcept { m_Level.store(level, std::memory_order_relaxed); }
    std::int32_t GetLevel() const noexcept { return m_Level.load(std::memory_order_relaxed); }
    std::int32_t GetEffectiveLevel() const noexcept;

    void AddFilter(std::shared_ptr<IFilter> filter) { m_Filters.AddFilter(std::move(filter)); }
    void RemoveFilter(const std::shared_ptr<IFilter>& filter) { m_Filters.RemoveFilter(filter); }
    bool Filter(const LogRecord& record) const { return m_Filters.Filter(record); }
    std::int32_t GetFilterCount() const { return m_Filters.Count(); }
    std::shared_ptr<IFilter> GetFilter(std::int32_t index) const {
        return m_Filters.GetFilter(index);
    }

    void AddHandler(std::shared_ptr<IHandler> handler);
    void RemoveHandler(const std::shared_ptr<IHandler>& handler);
    std::int32_t GetHandlerCount() const;
    std::shared_ptr<IHandler> GetHandler(std::int32_t index) const;
    // This logger's handlers in order, then the parent's when propagating.
    void CallHandlers(const LogRecord& record);

    bool GetPropagate() const noexcept { return m_Propagate.load(std::memory_order_relaxed); }
    void SetPropagate(bool value) noexcept { m_Propagate.store(value, std::memory_order_relaxed); }
    Logger* GetParent() const noexcept { return m_Parent.load(std::memory_order_acquire); }
    void SetParent(Logger* parent) noexcept { m_Parent.store(parent, std::memory_order_release); }

    // The formatted path, out of line so that suppressed calls stay small.
    void LogEnabled(std::int32_t level, const System::Object* context, std::string_view format,
                    const FormatArgs& args);

private:
    // Only Logging::GetLogger makes loggers.
    friend class Logging;
    explicit Logger(std::string name) : m_Name(std::move(name)) {}
    void DestroyNode();

    const std::string m_Name;
    std::atomic<std::int32_t> m_Level{0};
    Filterer m_Filters;
    mutable std::mutex m_HandlersMutex;
    std::vector<std::shared_ptr<IHandler>> m_Handlers;
    std::atomic<Logger*> m_Parent{nullptr};
    std::atomic<bool> m_Propagate{true};
};

// The global threshold, read on every enabled test.
extern std::atomic<std::int32_t> g_DisableLevel;

inline bool Logger::IsEnabledFor(std::int32_t level) const noexcept {
    return level > g_DisableLevel.load(std::memory_order_relaxed) && level >= GetEffectiveLevel();
}

inline std::int32_t Logger::GetEffectiveLevel() const noexcept {
    for (const Logger* l = this; l; l = l->GetParent()) {
        const std::int32_t own = l->GetLevel();
        if (own != 0)
            return own;
    }
    return 0;
}

} // namespace Vorn::Diagnostics
