// Vorn.MarlJSON.JSONCodec: the game's own JSON form. Writes an object graph as compact JSON by
// recursion over the public fields and properties; reads text back by splitting it into a flat
// list of tokens and rebuilding the value for a requested class. Objects whose exact class is
// in the caller's polymorphic list lead with an "@type" member naming their class; reference
// entities travel as "@" and their id and are resolved in the registry on reading.
//
// Texts are JSON strings: the writer escapes a double quote, a backslash and the control
// characters below U+0020, the reader undoes JSON's escapes (a backslash that starts none reads
// as written, as texts stored before the writer escaped them do); texts without these characters
// are written exactly as before.
#pragma once

#include <type_traits>

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"
#include "Json/MarlJSON/JSONException.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::MarlJSON {

// The classes whose objects carry "@type" (compared with the object's exact class).
using PolymorphTypes = std::span<const ferrox::Class* const>;
using Tokens = std::vector<std::u16string_view>;

class JSONCodec final : public System::Object {
    FERROX_CLASS(JSONCodec, System::Object)
public:
    static constexpr const char* DATETIME_FORMAT = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* ERROR_JSON_UNHANDLED_EXCEPTION = "Unhandled exception";
    static constexpr const char* ERROR_JSON_KEY_MUST_BE_STRING = "JSON key must be a string";
    static constexpr const char* ERROR_JSON_STRING_IS_CORRUPTED = "JSON string is corrupted";

    JSONCodec() = default;

    static ferrox::StringRef Encode(System::Object* obj, PolymorphTypes polymorphTypes);
    template <class T>
    requires(!std::is_pointer_v<T>) static ferrox::StringRef
        Encode(const T& value, PolymorphTypes types) {
        return Encode(ferrox::corlib::ToObject(value).Get(), types);
    }

    // `reference` is the registry (an IReference) in which "@" ids are looked up.
    static ferrox::ObjectRef Decode(const System::String* str, System::Object* reference,
                                    PolymorphTypes polymorphTypes);
    // With a requested class (System.Object counts as none).
    static ferrox::ObjectRef Decode(const System::String* str, const ferrox::Class* type,
                                    System::Object* reference, PolymorphTypes polymorphTypes);
    template <class T>
    static T Decode(const System::String* str, System::Object* reference, PolymorphTypes types) {
        ferrox::ObjectRef value =
            Decode(str, ferrox::corlib::TypeArgClassOf<T>(), reference, types);
        return ferrox::corlib::FromObject<T>(value.Get());
    }

    // The tokens of a text: views into `str`, which must outlive them.
    static Tokens SplitForTokens(std::u16string_view str);
    // The value starting at tokens[idx]; idx is left on the value's last token.
    static ferrox::ObjectRef GenerateValue(const ferrox::Class* type, const Tokens& tokens,
                                           std::size_t& idx, System::Object* reference,
                                           PolymorphTypes polymorphTypes);
    // From the first token; the value must use every token.
    static ferrox::ObjectRef GenerateValue(const ferrox::Class* type, const Tokens& tokens,
                                           System::Object* reference,
                                           PolymorphTypes polymorphTypes);
    // True when the condition holds; otherwise raises JSONException with the message.
    static bool Check(bool condition, std::string_view message);
    // "Type {0} is not supported" with the class's full name.
    static std::string GetMessageTypeIsNotSupported(const ferrox::Class* type);
};

// The polymorphic list of a script array of type objects.
std::vector<const ferrox::Class*>
ClassesOf(const ferrox::ArrayRef<ferrox::Ref<System::Type>>& types);

void RegisterMarlJSONClasses(ferrox::Image& image);

} // namespace Vorn::MarlJSON
