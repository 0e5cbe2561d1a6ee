// The small JSON text codec of the load-balancer lookup: a forgiving reader (skips what cannot
// start a value, never raises) and a writer.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vorn::Vornon {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

// null, boolean, number (64-bit float), string, array or object.
struct JsonValue {
    std::variant<std::monostate, bool, double, std::string, JsonArray, JsonObject> value;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    const JsonObject* AsObject() const { return std::get_if<JsonObject>(&value); }
    const std::string* AsString() const { return std::get_if<std::string>(&value); }
    const double* AsNumber() const { return std::get_if<double>(&value); }
    // Default text form of the value (for log lines): strings as they are, numbers in their
    // shortest round-trip form, booleans "True"/"False", null empty.
    std::string Text() const;
};

struct JSON {
    // One value from the start of the text; absent on any error.
    static std::optional<JsonValue> Decode(std::string_view text);
    static std::string Encode(const JsonValue& value);
};

} // namespace Vorn::Vornon
