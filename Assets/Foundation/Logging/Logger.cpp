/*
 * Carries an enabled log call from its logger to the handlers. LogEnabled builds the record, asks
 * this logger's filters and passes it to CallHandlers, which climbs the parent chain. Handler
 * lists change under a lock of their own in each logger, and DestroyNode empties a node at
 * tear-down.
 */
#include "Foundation/Logging/Logger.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>

namespace Vorn::Diagnostics {

std::atomic<std::int32_t> g_DisableLevel{0};

void Logger::AddHandler(std::shared_ptr<IHandler> handler) {
    if (!handler)
        return;
    std::lock_guard lock(m_HandlersMutex);
    if (std::find(m_Handlers.begin(), m_Handlers.end(), handler) == m_Handlers.end())
        m_Handlers.push_back(std::move(handler));
}

void Logger::RemoveHandler(const std::shared_ptr<IHandler>& handler) {
    std::lock_guard lock(m_HandlersMutex);
    auto it = std::find(m_Handlers.begin(), m_Handlers.end(), handler);
    if (it != m_Handlers.end())
        m_Handlers.erase(it);
}

std::int32_t Logger::GetHandlerCount() const {
    std::lock_guard lock(m_HandlersMutex);
    return static_cast<std::int32_t>(m_Handlers.size());
}

std::shared_ptr<IHandler> Logger::GetHandler(std::int32_t index) const {
    std::lock_guard lock(m_HandlersMutex);
    if (index < 0 || index >= static_cast<std::int32_t>(m_Handlers.size()))
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    return m_Handlers[static_cast<std::size_t>(index)];
}

void Logger::CallHandlers(const LogRecord& record) {
    for (Logger* l = this; l; l = l->GetParent()) {
        std::vector<std::shared_ptr<IHandler>> snapshot;
        {
            std::lock_guard lock(l->m_HandlersMutex);
            snapshot = l->m_Handlers;
        }
        // Handlers run outside the lock, so one may log or change the list itself; the snapshot
        // keeps a removed handler alive until the loop ends. Ancestors' levels and filters are not
        // consulted.
        for (const auto& h : snapshot)
            h->Handle(record);
        if (!l->GetPropagate())
            break;
    }
}

void Logger::LogEnabled(std::int32_t level, const System::Object* context, std::string_view format,
                        const FormatArgs& args) {
    LogRecord record;
    record.Name = m_Name;
    record.Level = level;
    record.Format = format;
    // Borrowed from the caller, which is enough because handlers run before this call returns.
    record.Args = &args;
    record.Context = context;
    if (!Filter(record))
        return;
    CallHandlers(record);
}

void Logger::DestroyNode() {
    SetParent(nullptr);
    SetLevel(0);
    m_Filters.RemoveAllFromLast();
    std::vector<std::shared_ptr<IHandler>> handlers;
    {
        std::lock_guard lock(m_HandlersMutex);
        // The list is taken out first, so Close runs without the lock, last handler first.
        handlers.swap(m_Handlers);
    }
    while (!handlers.empty()) {
        handlers.back()->Close();
        handlers.pop_back();
    }
}

} // namespace Vorn::Diagnostics
