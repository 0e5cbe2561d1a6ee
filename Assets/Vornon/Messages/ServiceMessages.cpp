#include "Vornon/Messages/ServiceMessages.h"

#include "Vornon/Messages/Generated/EscrowMessages.h"
#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/Ref.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <map>

namespace Vorn::Vornon {

namespace {

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return words;
}

} // namespace

const ServiceMessageRow* FindServiceMessageRow(const ferrox::Class* cls) {
    static const std::map<const ferrox::Class*, const ServiceMessageRow*> byClass = [] {
        std::map<const ferrox::Class*, const ServiceMessageRow*> table;
        for (const ServiceMessageRow& row : ServiceMessageRows())
            table.emplace(row.cls(), &row);
        return table;
    }();
    auto it = byClass.find(cls);
    return it == byClass.end() ? nullptr : it->second;
}

std::vector<std::string> RequiredFieldsOf(const ferrox::Class* cls) {
    const ServiceMessageRow* row = FindServiceMessageRow(cls);
    return row ? SplitWords(row->required) : std::vector<std::string>();
}

std::string FirstMissingField(System::Object* message) {
    if (!message)
        return "message";
    const std::vector<std::string> required = RequiredFieldsOf(message->GetClass());
    if (required.empty())
        return {};
    const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(message->GetClass());
    for (const std::string& key : required) {
        for (const Vorn::JsonSupport::Member& m : info.fields) {
            if (Vorn::JsonSupport::Narrow(m.name) != key)
                continue;
            ferrox::ObjectRef value = Vorn::JsonSupport::GetMemberValue(m, message);
            if (!value)
                return key;
            // An escrow account names its owner: without one it addresses nobody.
            if (ferrox::IsInstanceOf(value.Get(), ferrox::ClassOf<EscrowAccount>())) {
                const ferrox::StringRef& owner = static_cast<EscrowAccount*>(value.Get())->ownerId;
                if (!owner || owner->GetLength() == 0)
                    return key;
            }
            break;
        }
    }
    return {};
}

void RegisterServiceMessageCodes() {
    static const bool done = [] {
        for (const ServiceMessageRow& row : ServiceMessageRows()) {
            EdgeMessageTypes::AddType(EdgeMessageType(std::string_view(row.code)), row.cls());
            CoreLib::Serialization::RegisterCustomType(row.cls());
        }
        return true;
    }();
    (void)done;
}

} // namespace Vorn::Vornon
