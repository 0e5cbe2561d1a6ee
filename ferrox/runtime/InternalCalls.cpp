// The process-wide internal-call table.
#include "ferrox/runtime/InternalCalls.h"

#include "ferrox/runtime/Exception.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace ferrox {

namespace {
struct InternalCallTable {
    std::shared_mutex mutex;
    std::map<std::string, InternalCallFn, std::less<>> calls;
};
// Never destroyed: statics released at exit may make their first internal call after every
// static made later (this table among them) is gone.
InternalCallTable& GetInternalCallTable() {
    static InternalCallTable& table = *new InternalCallTable;
    return table;
}
} // namespace

void AddInternalCall(std::string_view name, InternalCallFn fn) {
    InternalCallTable& table = GetInternalCallTable();
    std::unique_lock lock(table.mutex);
    table.calls.insert_or_assign(std::string(name), fn);
}

InternalCallFn ResolveInternalCall(std::string_view name) {
    InternalCallTable& table = GetInternalCallTable();
    std::shared_lock lock(table.mutex);
    auto found = table.calls.find(name);
    if (found != table.calls.end())
        return found->second;
    std::size_t paren = name.find('(');
    if (paren == std::string_view::npos)
        return nullptr;
    found = table.calls.find(name.substr(0, paren));
    return found != table.calls.end() ? found->second : nullptr;
}

std::size_t InternalCallCount() {
    InternalCallTable& table = GetInternalCallTable();
    std::shared_lock lock(table.mutex);
    return table.calls.size();
}

void RaiseMissingInternalCall(const char* name) {
    RaiseMissingMethod(name ? name : "(null)");
}

} // namespace ferrox
