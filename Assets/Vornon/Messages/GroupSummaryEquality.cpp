// A summary names its group by name and type: the owner, the size, the openness, the
// attributes and the members take no part, and every summary hashes alike.
#include "Vornon/Messages/Generated/GroupRecordsMessages.h"

namespace Vorn::Vornon {

namespace {

bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->Equals(b.Get());
}

} // namespace

bool GroupSummary::Equals(ferrox::ObjectRef other) {
    if (!other || !ferrox::IsInstanceOf(other.Get(), ferrox::ClassOf<GroupSummary>()))
        return false;
    auto* summary = static_cast<GroupSummary*>(other.Get());
    return SameText(name, summary->name) && SameText(type, summary->type);
}

} // namespace Vorn::Vornon
