// An ordered list of filters without duplicates, owned by one logger or one handler.
// Guarded by its own lock: loggers and handlers are used from any thread.
#pragma once

#include "Foundation/Logging/LogRecord.h"

#include <mutex>
#include <vector>

namespace Vorn::Diagnostics {

class Filterer {
public:
    void AddFilter(std::shared_ptr<IFilter> filter);
    void RemoveFilter(const std::shared_ptr<IFilter>& filter);
    std::int32_t Count() const;
    // Raises IndexOutOfRange (ArgumentOutOfRangeException) outside the list.
    std::shared_ptr<IFilter> GetFilter(std::int32_t index) const;
    // Asks every filter in order; false at the first refusal, true for an empty list.
    bool Filter(const LogRecord& record) const;
    void RemoveAllFromLast();

private:
    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<IFilter>> m_Filters;
};

} // namespace Vorn::Diagnostics
