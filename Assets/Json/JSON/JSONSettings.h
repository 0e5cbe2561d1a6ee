// Vorn.JSON.JSONSettings: the output switches and the ordered converters shared by a codec's
// readers and writers. Filled once, then read.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "Json/JSON/JSONConverter.h"

#include <mutex>
#include <unordered_map>

namespace Vorn::JSON {

using ConverterList = System::Collections::Generic::List<ferrox::Ref<JSONConverter>>;

#define VORN_JSONSETTINGS_FIELDS(F)                                                                \
    F(ferrox::Ref<Vorn::JSON::ConverterList>, _converters, ferrox::kFieldPrivate)                  \
    F(bool, beautify, ferrox::kFieldPrivate)                                                       \
    F(bool, charactersEscaping, ferrox::kFieldPrivate)

class JSONSettings final : public System::Object {
    FERROX_CLASS(JSONSettings, System::Object)
public:
    VORN_JSONSETTINGS_FIELDS(FERROX_DECLARE_FIELD)

    JSONSettings() = default;
    static ferrox::Ref<JSONSettings> New();
    void Ctor();

    ferrox::Ref<ConverterList> get_converters() const { return _converters; }
    bool get_beautify() const noexcept { return beautify; }
    void set_beautify(bool value) noexcept { beautify = value; }
    bool get_charactersEscaping() const noexcept { return charactersEscaping; }
    void set_charactersEscaping(bool value) noexcept { charactersEscaping = value; }

    // JSONException "Converter for this type is already present" when a converter already
    // accepts the new converter's own class.
    void AddConverter(ferrox::Ref<JSONConverter> converter);
    // The first converter, in insertion order, that accepts the class; null when none.
    JSONConverter* ConverterForType(const ferrox::Class* type);

private:
    std::mutex m_CacheMutex;
    std::unordered_map<const ferrox::Class*, JSONConverter*> m_Cache;
};

} // namespace Vorn::JSON
