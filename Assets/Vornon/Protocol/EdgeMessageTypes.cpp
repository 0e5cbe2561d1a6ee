#include "Vornon/Protocol/EdgeMessageTypes.h"

#include "Vornon/Protocol/Frames.h"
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

[[noreturn]] void RaiseVornon(const std::string& message) {
    ferrox::Raise(VornonException::FromMessage(message));
}

} // namespace

EdgeMessageType::EdgeMessageType(std::string_view code) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(code.size());
    for (char c : code) {
        const auto byte = static_cast<std::uint8_t>(c);
        bytes.push_back(byte < 128 ? byte : static_cast<std::uint8_t>('?'));
    }
    if (bytes.empty() || bytes.size() > 4)
        RaiseVornon("The string value must be between 1 and 4 ASCII characters but was: " +
                    std::to_string(bytes.size()));
    m_Value = byteArrayToInt(bytes);
}

std::int32_t EdgeMessageType::byteArrayToInt(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > 4)
        RaiseVornon("The byte array must have at most 4 bytes.");
    std::uint32_t value = 0;
    for (std::uint8_t byte : bytes)
        value = (value << 8) | byte;
    return static_cast<std::int32_t>(value);
}

std::vector<std::uint8_t> EdgeMessageType::intToByteArray(std::int32_t value) {
    std::uint8_t all[4];
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 3; i >= 0; --i) {
        all[i] = static_cast<std::uint8_t>(bits & 0xff);
        bits >>= 8;
    }
    // The bytes from the least significant up to the first zero one, most significant first.
    int first = 4;
    while (first > 0 && all[first - 1] != 0)
        --first;
    return std::vector<std::uint8_t>(all + first, all + 4);
}

std::string EdgeMessageType::GetStringValue() const {
    std::string text;
    for (std::uint8_t byte : intToByteArray(m_Value))
        text += byte < 128 ? static_cast<char>(byte) : '?';
    return text;
}

void EdgeMessageTypes::AddType(EdgeMessageType code, const ferrox::Class* cls) {
    CodeTable& table = Table();
    std::unique_lock lock(table.lock);
    if (table.codeToType.count(code.GetIntValue())) {
        lock.unlock();
        RaiseVornon("Code already exists: " + code.GetStringValue());
    }
    table.codeToType.emplace(code.GetIntValue(), cls);
    table.typeToCode.insert_or_assign(cls, code.GetIntValue());
}

const ferrox::Class* EdgeMessageTypes::GetTypeByCode(EdgeMessageType code) {
    CodeTable& table = Table();
    std::shared_lock lock(table.lock);
    auto it = table.codeToType.find(code.GetIntValue());
    return it == table.codeToType.end() ? nullptr : it->second;
}

std::optional<EdgeMessageType> EdgeMessageTypes::GetCodeByType(const ferrox::Class* cls) {
    CodeTable& table = Table();
    std::shared_lock lock(table.lock);
    auto it = table.typeToCode.find(cls);
    if (it == table.typeToCode.end())
        return std::nullopt;
    return EdgeMessageType(it->second);
}

bool EdgeMessageTypes::hasCode(EdgeMessageType code) {
    CodeTable& table = Table();
    std::shared_lock lock(table.lock);
    return table.codeToType.count(code.GetIntValue()) != 0;
}

} // namespace Vorn::Vornon
