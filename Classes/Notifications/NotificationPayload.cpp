/*
 * Moves notification data between JSON text, PlatformValue trees and script objects. Text passes a
 * depth check and the JSON parser before FromJSON copies it into a tree, and
 * ParseRemoteNotification picks the known fields out of such a tree. ConvertNativeObjectToScript
 * and ConvertScriptObjectToNative walk trees recursively in opposite directions and leave out
 * values they can't carry, so a round trip can lose entries. Dates are seconds in the tree and
 * ticks in script objects, and one pair of helpers converts them.
 */
#include "Classes/Notifications/NotificationPayload.h"

#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// The tick count that 0 seconds maps to. Both date helpers use it, which keeps the two directions
// on the same origin.
constexpr int64_t kReferenceDateTicks = 631139040000000000;
constexpr int kMaxPayloadDepth = 64;

// The deepest nesting of arrays and objects, strings skipped; stops counting past the limit.
bool WithinDepth(const std::string& json) {
    // Brackets inside strings must not count, so the scan follows quotes, and escapes too, because
    // an escaped quote does not end a string. The text {"a":"[["} reaches depth 1.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // Incremented before the test, so 64 open levels pass and the 65th fails. Bracket
            // kinds are not matched against each other; malformed text is left to the parser.
            if (++depth > kMaxPayloadDepth)
                return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// Copies a node and its children, one nested call per level, so the depth check made before
// parsing also bounds this recursion.
PlatformValue FromJSON(const nlohmann::json& json) {
    PlatformValue value;
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        value.kind = PlatformValue::kBoolean;
        value.boolean = json.get<bool>();
        break;
    case nlohmann::json::value_t::number_integer:
        value.kind = PlatformValue::kInteger;
        value.integer = json.get<int64_t>();
        break;
    // The parser reports non-negative integers as unsigned, so an ordinary 5 comes through here
    // and still ends as kInteger.
    case nlohmann::json::value_t::number_unsigned: {
        const uint64_t number = json.get<uint64_t>();
        // A value above INT64_MAX does not fit the integer field and becomes a double, which may
        // lose low digits: 9223372036854775807 stays exact, 9223372036854775808 turns into
        // kDouble.
        if (number > uint64_t(INT64_MAX)) {
            value.kind = PlatformValue::kDouble;
            value.real = double(number);
        } else {
            value.kind = PlatformValue::kInteger;
            value.integer = int64_t(number);
        }
        break;
    }
    case nlohmann::json::value_t::number_float:
        value.kind = PlatformValue::kDouble;
        value.real = json.get<double>();
        break;
    case nlohmann::json::value_t::string:
        value.kind = PlatformValue::kString;
        value.text = json.get<std::string>();
        break;
    case nlohmann::json::value_t::array:
        value.kind = PlatformValue::kArray;
        for (const nlohmann::json& item : json)
            value.items.push_back(FromJSON(item));
        break;
    case nlohmann::json::value_t::object:
        value.kind = PlatformValue::kDictionary;
        for (auto it = json.begin(); it != json.end(); ++it)
            value.entries.push_back({it.key(), FromJSON(it.value())});
        break;
    default:
        value.kind = PlatformValue::kNull;
        break;
    }
    return value;
}

ferrox::ObjectRef Text(const std::string& text) {
    return ferrox::NewString(std::string_view(text));
}

} // namespace

bool ParsePushPayloadJSON(const std::string& json, PlatformValue& payload, std::string& error) {
    // Runs on the raw text first, so an overly nested payload is refused before any tree is built.
    if (!WithinDepth(json)) {
        error = "payload nested too deeply";
        return false;
    }
    // nlohmann keeps object keys sorted; a payload's key order is not significant.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    // Exceptions are switched off in the parse call, so a syntax error shows up as a discarded
    // value and has to be tested for here.
    if (parsed.is_discarded()) {
        error = "payload is not valid JSON";
        return false;
    }
    // Valid JSON such as [1] or 5 is refused as well, since callers read the result as a
    // dictionary's entries.
    if (!parsed.is_object()) {
        error = "payload is not a JSON object";
        return false;
    }
    // Assigned after the checks have passed, so a failed call leaves the caller's payload as it
    // was and sets just the error.
    payload = FromJSON(parsed);
    return true;
}

// Splits the top-level entries: "aps" supplies alert, badge and sound, and other keys are copied
// to the user information. Fields of an unexpected kind are ignored and keep the record's
// defaults. For example {"aps":{"alert":"Hi","badge":3},"id":7} gives the body "Hi", badge 3 and
// user information holding id 7.
RemoteNotificationData ParseRemoteNotification(const PlatformValue& payload) {
    RemoteNotificationData data;
    for (const auto& [key, value] : payload.entries) {
        if (key != "aps") {
            data.hasUserInfo = true;
            data.userInfo.entries.push_back({key, value});
            continue;
        }
        if (value.kind != PlatformValue::kDictionary)
            continue;
        if (const PlatformValue* alert = value.Find("alert")) {
            // An alert is either plain text or a dictionary whose "body" holds the text; the
            // dictionary's other keys are not read.
            if (alert->kind == PlatformValue::kDictionary) {
                const PlatformValue* body = alert->Find("body");
                if (body != nullptr && body->kind == PlatformValue::kString)
                    data.alertBody = body->text;
            } else if (alert->kind == PlatformValue::kString) {
                data.alertBody = alert->text;
            }
        }
        if (const PlatformValue* badge = value.Find("badge")) {
            // A double is cut toward zero, so 2.9 gives 2. It is tested for being finite and in
            // range first, because converting an out-of-range double to int32_t is undefined.
            if (badge->kind == PlatformValue::kInteger)
                data.badge = static_cast<int32_t>(badge->integer);
            else if (badge->kind == PlatformValue::kDouble && std::isfinite(badge->real) &&
                     std::fabs(badge->real) < 2147483648.0)
                data.badge = static_cast<int32_t>(badge->real);
        }
        if (const PlatformValue* sound = value.Find("sound"))
            if (sound->kind == PlatformValue::kString)
                data.soundName = sound->text;
    }
    return data;
}

// The product is cut to a whole tick before the origin is added: 1.5 seconds gives 15000000 ticks
// past it.
int64_t DateSecondsToTicks(double seconds) {
    return static_cast<int64_t>(seconds * 10000000.0) + kReferenceDateTicks;
}

// Subtracts in integers first. Tick counts of this size are beyond what a double holds exactly, so
// converting before subtracting would lose low digits.
double TicksToDateSeconds(int64_t ticks) {
    return double(ticks - kReferenceDateTicks) / 10000000.0;
}

// Returns a reference the caller owns, or null for a null or unsupported value. Detach gives up
// the local hold, so the caller has to take it over, as the recursive calls do with Adopt.
ScriptingObjectPtr ConvertNativeObjectToScript(const PlatformValue& value) {
    ferrox::ObjectRef result;
    switch (value.kind) {
    case PlatformValue::kDictionary: {
        ferrox::Ref<System::Collections::Hashtable> table = System::Collections::Hashtable::New();
        for (const auto& [key, item] : value.entries) {
            // An entry that converts to null is left out: {"a":null,"b":1} becomes a table with
            // just "b".
            ferrox::ObjectRef converted =
                ferrox::ObjectRef::Adopt(ConvertNativeObjectToScript(item));
            if (converted)
                table->SetItemObject(Text(key), converted);
        }
        result = table;
        break;
    }
    case PlatformValue::kArray: {
        ferrox::Ref<System::Collections::ArrayList> list = System::Collections::ArrayList::New();
        for (const PlatformValue& item : value.items) {
            // Dropped items close the gap, so positions can shift: [1,null,2] becomes a list of
            // two.
            ferrox::ObjectRef converted =
                ferrox::ObjectRef::Adopt(ConvertNativeObjectToScript(item));
            if (converted)
                list->AddObject(converted);
        }
        result = list;
        break;
    }
    case PlatformValue::kString:
        result = Text(value.text);
        break;
    // Bytes become a list of boxed uint8_t, which ConvertScriptObjectToNative recognises by its
    // first element. Empty data has no first element and comes back as an empty array.
    case PlatformValue::kData: {
        ferrox::Ref<System::Collections::ArrayList> list = System::Collections::ArrayList::New();
        for (char byte : value.text)
            list->AddObject(ferrox::Box<uint8_t>(static_cast<uint8_t>(byte)));
        result = list;
        break;
    }
    case PlatformValue::kDate:
        result = ferrox::Box<System::DateTime>(
            System::DateTime::FromTicks(DateSecondsToTicks(value.real)));
        break;
    case PlatformValue::kBoolean:
        result = ferrox::Box<bool>(value.boolean);
        break;
    case PlatformValue::kDouble:
        result = ferrox::Box<double>(value.real);
        break;
    case PlatformValue::kSingle:
        result = ferrox::Box<float>(static_cast<float>(value.real));
        break;
    case PlatformValue::kInteger:
        // An integer the device holds in 32 bits reads as Int32, as scripts cast it; a wider
        // one keeps every bit as Int64.
        if (value.integer >= INT32_MIN && value.integer <= INT32_MAX)
            result = ferrox::Box<int32_t>(static_cast<int32_t>(value.integer));
        else
            result = ferrox::Box<int64_t>(value.integer);
        break;
    default:
        break; // null and unsupported values are skipped
    }
    return result.Detach();
}

// Picks the kind by runtime type, containers first, and recurses into their members. When given,
// skipped is added to and not reset, so the caller sets its starting value and one counter serves
// the whole tree. A null object is not counted.
PlatformValue ConvertScriptObjectToNative(ScriptingObjectPtr object, int* skipped) {
    PlatformValue value;
    // Starts again from a fresh value, so bytes already gathered are not returned with the
    // unsupported kind.
    auto skip = [&] {
        if (skipped != nullptr)
            ++*skipped;
        value = PlatformValue();
        value.kind = PlatformValue::kUnsupported;
    };
    if (object == nullptr)
        return value;
    if (auto* table = System::Collections::As<System::Collections::IDictionary>(object)) {
        value.kind = PlatformValue::kDictionary;
        // This reference keeps the enumerator alive through the loop; entries is a plain pointer
        // to the same object.
        ferrox::ObjectRef walker = table->GetDictionaryEnumerator();
        auto* entries =
            System::Collections::As<System::Collections::IDictionaryEnumerator>(walker.Get());
        while (entries != nullptr && entries->MoveNext()) {
            ferrox::ObjectRef key = entries->get_Key();
            auto* name = dynamic_cast<System::String*>(key.Get());
            // Native entries are keyed by text, so an entry with another kind of key counts as one
            // skip and its value is not visited.
            if (name == nullptr) {
                if (skipped != nullptr)
                    ++*skipped;
                continue;
            }
            PlatformValue converted =
                ConvertScriptObjectToNative(entries->get_Value().Get(), skipped);
            // Nulls are dropped uncounted; an unsupported value was already counted inside the
            // recursive call.
            if (converted.kind != PlatformValue::kNull &&
                converted.kind != PlatformValue::kUnsupported)
                value.entries.push_back({ferrox::ToUtf8(name), std::move(converted)});
        }
        return value;
    }
    if (auto* list = System::Collections::As<System::Collections::IList>(object)) {
        const int32_t count = list->get_Count();
        const ferrox::Class* byteClass = ferrox::ClassOf<uint8_t>();
        ferrox::ObjectRef first = count > 0 ? list->GetItemObject(0) : ferrox::ObjectRef();
        // The first element decides: a boxed uint8_t makes the list raw data, anything else, or an
        // empty list, makes it an array.
        if (first && first->GetClass() == byteClass) {
            value.kind = PlatformValue::kData;
            for (int32_t i = 0; i < count; ++i) {
                ferrox::ObjectRef item = list->GetItemObject(i);
                // One element that is not a byte makes the whole list unsupported, counted once,
                // and the bytes before it are discarded.
                if (!item || item->GetClass() != byteClass) {
                    skip();
                    return value;
                }
                value.text.push_back(static_cast<char>(ferrox::UnboxAs<uint8_t>(item.Get())));
            }
            return value;
        }
        // A byte later in such a list matches none of the type tests below, so it is counted and
        // dropped: int 1 followed by byte 2 gives a one-item array.
        value.kind = PlatformValue::kArray;
        for (int32_t i = 0; i < count; ++i) {
            PlatformValue converted =
                ConvertScriptObjectToNative(list->GetItemObject(i).Get(), skipped);
            if (converted.kind != PlatformValue::kNull &&
                converted.kind != PlatformValue::kUnsupported)
                value.items.push_back(std::move(converted));
        }
        return value;
    }
    if (auto* text = dynamic_cast<System::String*>(object)) {
        value.kind = PlatformValue::kString;
        value.text = ferrox::ToUtf8(text);
        return value;
    }
    // Boxed values are matched by exact class with no widening, so a type without a branch here,
    // such as a lone uint8_t, ends in skip.
    const ferrox::Class* cls = object->GetClass();
    if (cls == ferrox::ClassOf<System::DateTime>()) {
        value.kind = PlatformValue::kDate;
        // The seconds carry no time zone, so the date is brought to universal time before its
        // ticks are read; a local time would otherwise be off by its offset.
        const System::DateTime date = ferrox::UnboxAs<System::DateTime>(object).ToUniversalTime();
        value.real = TicksToDateSeconds(date.Ticks());
    } else if (cls == ferrox::ClassOf<int32_t>()) {
        value.kind = PlatformValue::kInteger;
        value.integer = ferrox::UnboxAs<int32_t>(object);
    } else if (cls == ferrox::ClassOf<int64_t>()) {
        value.kind = PlatformValue::kInteger;
        value.integer = ferrox::UnboxAs<int64_t>(object);
    } else if (cls == ferrox::ClassOf<float>()) {
        // Kept apart from kDouble so that converting back boxes a float again.
        value.kind = PlatformValue::kSingle;
        value.real = ferrox::UnboxAs<float>(object);
    } else if (cls == ferrox::ClassOf<double>()) {
        value.kind = PlatformValue::kDouble;
        value.real = ferrox::UnboxAs<double>(object);
    } else if (cls == ferrox::ClassOf<bool>()) {
        value.kind = PlatformValue::kBoolean;
        value.boolean = ferrox::UnboxAs<bool>(object);
    } else {
        skip();
    }
    return value;
}
