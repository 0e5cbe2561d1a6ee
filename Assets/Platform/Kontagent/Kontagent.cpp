/*
 * Passes analytics events and revenue to the native kit once a session has been started.
 * StartSession sets a process-wide flag; until then LogEvent and RevenueTracking return without
 * doing anything, while GetUserID asks the kit regardless. LogEvent converts its arguments to C
 * strings, with the extra pairs packed into one JSON object by DictionaryToJSON.
 */
#include "Platform/Kontagent/Kontagent.h"

#include "Platform/Kontagent/KontagentNative.h"

#include "ferrox/corlib/System/Exceptions.h"

#include <array>
#include <string>
#include <string_view>

namespace Vorn::Kontagent {
namespace {

bool g_Initialized = false;

// Filled by the native side; a caller's pair of the same key would contradict it.
constexpr std::array<std::string_view, 7> kReservedKeys = {
    "ver", "os_version", "device_version", "idfa", "idfv", "language", "country"};

std::string Utf8(const System::String* text) {
    // Null and empty become the same here; NativeText keeps them apart where the kit must see the
    // difference.
    return text ? ferrox::ToUtf8(text) : std::string();
}

void AppendJsonString(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and above. As signed char they would be
        // negative and fall into the control range below, so the comparison needs the unsigned
        // value.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

// Owns the UTF-8 text behind a C string and remembers whether the source was null. The pointer
// from Get lives only as long as the object, so a temporary serves for a single native call, until
// the full expression ends.
class NativeText {
public:
    explicit NativeText(const System::String* text) : m_Null(text == nullptr), m_Text(Utf8(text)) {}
    explicit NativeText(std::optional<std::string> text)
        : m_Null(!text), m_Text(text.value_or(std::string())) {}
    const char* Get() const { return m_Null ? nullptr : m_Text.c_str(); }

private:
    bool m_Null;
    std::string m_Text;
};

std::optional<std::string> Decimal(std::optional<std::int32_t> value) {
    // 5 becomes "5", while an absent number stays absent and reaches the kit as null, distinct
    // from "0".
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(KontagentNativeSlot, KontagentNative, NullKontagentNative)
ONDRA_DEFINE_SERVICE_SLOT(BundleVersionSourceSlot, BundleVersionSource, NullBundleVersionSource)

void Kontagent::StartSession(System::String* apiKey, bool testMode) {
    const std::string version = BundleVersionSourceSlot().Get().BundleVersion();
    KontagentNativeSlot().Get().StartSession(NativeText(apiKey).Get(), testMode, version.c_str());
    // Set only after the native call has returned, so a call that throws leaves events switched
    // off.
    g_Initialized = true;
}

void Kontagent::LogEvent(System::String* name, System::String* st1, System::String* st2,
                         System::String* st3, std::optional<std::int32_t> level,
                         std::optional<std::int32_t> val, StringData* data) {
    if (!g_Initialized)
        return;
    // The reserved keys are removed from a copy, so the caller's dictionary stays as it was.
    ferrox::Ref<StringData> copy;
    if (data) {
        copy = StringData::New();
        for (auto pair : *data)
            copy->Add(pair.Key, pair.Value);
        for (std::string_view key : kReservedKeys)
            copy->Remove(ferrox::NewString(key));
    }
    // These checks follow the session test, so a null name raises only once a session has started.
    if (!name)
        ferrox::corlib::ThrowArgumentNull("name");
    if (!st1)
        ferrox::corlib::ThrowArgumentNull("st1");
    // No data, or data that held nothing but reserved keys, gives null here and a null pointer for
    // the kit.
    const ferrox::StringRef json = DictionaryToJSON(copy.Get());
    KontagentNativeSlot().Get().CustomEvent(
        NativeText(name).Get(), NativeText(st1).Get(), NativeText(st2).Get(), NativeText(st3).Get(),
        NativeText(Decimal(level)).Get(), NativeText(Decimal(val)).Get(),
        NativeText(json.Get()).Get());
}

void Kontagent::RevenueTracking(std::int32_t val) {
    if (!g_Initialized)
        return;
    KontagentNativeSlot().Get().RevenueTracking(val);
}

ferrox::StringRef Kontagent::GetUserID() {
    const char* id = KontagentNativeSlot().Get().GetUserID();
    return id ? ferrox::NewString(id) : ferrox::StringRef();
}

ferrox::StringRef Kontagent::DictionaryToJSON(StringData* dict) {
    // An empty dictionary gives null rather than "{}".
    if (!dict || dict->Count() == 0)
        return nullptr;
    std::string text = "{";
    bool first = true;
    for (auto pair : *dict) {
        // The comma goes before each pair but the first, as in {"a":"1","b":"2"}. Values are
        // written as strings, and a null value becomes "".
        if (!first)
            text.push_back(',');
        first = false;
        AppendJsonString(text, Utf8(pair.Key.Get()));
        text.push_back(':');
        AppendJsonString(text, Utf8(pair.Value.Get()));
    }
    text.push_back('}');
    return ferrox::NewString(text);
}

bool Kontagent::Initialized() {
    return g_Initialized;
}

void Kontagent::ResetForTests() {
    // Only the flag is cleared; the kit is not told that the session is over.
    g_Initialized = false;
}

} // namespace Vorn::Kontagent
