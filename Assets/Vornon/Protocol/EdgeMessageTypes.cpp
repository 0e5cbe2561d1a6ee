#include "Vornon/Protocol/EdgeMessageTypes.h"

#include "ferrox/runtime/Exception.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace Vorn::Vornon {

namespace {

struct CodeTable {
    std::shared_mutex lock;
    std::map<std::int32_t, const ferrox::Class*> codeToType;
    std::map<const ferrox::Class*, std::int32_t> typeToCode;
};

CodeTable& Table() {
    static CodeTable table;
    return table;
}

} // namespace

EdgeMessageType::EdgeMessageType(std::string_view code) {
    if (code.empty() || code.size() > 4)
        ferrox::RaiseArgument("A message type code has 1 to 4 characters: \"" + std::string(code) +
                              "\"");
    std::uint32_t value = 0;
    for (char c : code) {
        const auto byte = static_cast<std::uint8_t>(c);
        value = (value << 8) | (byte < 128 ? byte : static_cast<std::uint8_t>('?'));
    }
    m_Value = static_cast<std::int32_t>(value);
}

std::string EdgeMessageType::GetStringValue() const {
    std::string reversed;
    auto value = static_cast<std::uint32_t>(m_Value);
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint8_t>(value & 0xff);
        if (byte == 0)
            break;
        reversed += byte < 128 ? static_cast<char>(byte) : '?';
        value >>= 8;
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

void EdgeMessageTypes::Register(EdgeMessageType code, const ferrox::Class* cls) {
    CodeTable& table = Table();
    std::unique_lock lock(table.lock);
    if (table.codeToType.count(code.Value()) || table.typeToCode.count(cls))
        ferrox::RaiseArgument("An item with the same key has already been added: " +
                              code.GetStringValue());
    table.codeToType.emplace(code.Value(), cls);
    table.typeToCode.emplace(cls, code.Value());
}

const ferrox::Class* EdgeMessageTypes::GetTypeByCode(EdgeMessageType code) {
    CodeTable& table = Table();
    std::shared_lock lock(table.lock);
    auto it = table.codeToType.find(code.Value());
    return it == table.codeToType.end() ? nullptr : it->second;
}

bool EdgeMessageTypes::TryGetCodeByType(const ferrox::Class* cls, EdgeMessageType& code) {
    CodeTable& table = Table();
    std::shared_lock lock(table.lock);
    auto it = table.typeToCode.find(cls);
    if (it == table.typeToCode.end())
        return false;
    code = EdgeMessageType(it->second);
    return true;
}

} // namespace Vorn::Vornon
