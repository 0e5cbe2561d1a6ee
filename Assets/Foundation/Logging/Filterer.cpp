/*
 * Keeps an ordered list of shared filters behind a mutex and passes a log record only if every
 * filter accepts it.
 */
#include "Foundation/Logging/Filterer.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>

namespace Vorn::Diagnostics {

void Filterer::AddFilter(std::shared_ptr<IFilter> filter) {
    if (!filter)
        return;
    std::lock_guard lock(m_Mutex);
    // Duplicates are judged by pointer, so two equal but separate filter objects are both kept.
    if (std::find(m_Filters.begin(), m_Filters.end(), filter) == m_Filters.end())
        m_Filters.push_back(std::move(filter));
}

void Filterer::RemoveFilter(const std::shared_ptr<IFilter>& filter) {
    std::lock_guard lock(m_Mutex);
    auto it = std::find(m_Filters.begin(), m_Filters.end(), filter);
    if (it != m_Filters.end())
        m_Filters.erase(it);
}

std::int32_t Filterer::Count() const {
    std::lock_guard lock(m_Mutex);
    return static_cast<std::int32_t>(m_Filters.size());
}

std::shared_ptr<IFilter> Filterer::GetFilter(std::int32_t index) const {
    std::lock_guard lock(m_Mutex);
    // Valid indexes run from 0 to Count() - 1; another thread may change the count between the two
    // calls.
    if (index < 0 || index >= static_cast<std::int32_t>(m_Filters.size()))
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    return m_Filters[static_cast<std::size_t>(index)];
}

// Filters run on a copy outside the lock, so one may add or remove filters meanwhile; the first
// refusal ends the loop.
bool Filterer::Filter(const LogRecord& record) const {
    std::vector<std::shared_ptr<IFilter>> snapshot;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Filters.empty())
            return true;
        snapshot = m_Filters;
    }
    for (const auto& f : snapshot)
        if (!f->Filter(record))
            return false;
    return true;
}

void Filterer::RemoveAllFromLast() {
    std::lock_guard lock(m_Mutex);
    while (!m_Filters.empty())
        m_Filters.pop_back();
}

} // namespace Vorn::Diagnostics
