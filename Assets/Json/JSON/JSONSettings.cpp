/*
 * Keeps converters in insertion order and finds the one for a class, storing the result of each
 * scan, misses included, in a map guarded by a mutex. Adding a converter empties that map.
 */
#include "Json/JSON/JSONSettings.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "Json/JSON/JSONException.h"
#include "Json/Support/TypeModel.h"

namespace Vorn::JSON {

ferrox::Ref<JSONSettings> JSONSettings::New() {
    ferrox::Ref<JSONSettings> settings = ferrox::New<JSONSettings>();
    settings->Ctor();
    return settings;
}

void JSONSettings::Ctor() {
    _converters = ConverterList::New();
}

void JSONSettings::AddConverter(ferrox::Ref<JSONConverter> converter) {
    if (!converter)
        ferrox::corlib::ThrowArgumentNull("converter");
    if (!_converters)
        Ctor();
    if (ConverterForType(converter->TypeClass()))
        ThrowJSONException("Converter for this type is already present");
    _converters->Add(std::move(converter));
    // The lookup above may just have stored null for this very class. Without the clear, that
    // stale miss would hide the new converter.
    std::lock_guard lock(m_CacheMutex);
    m_Cache.clear();
}

JSONConverter* JSONSettings::ConverterForType(const ferrox::Class* type) {
    // With no converters the answer comes before the map is touched, so no miss is stored.
    if (!type || !_converters || _converters->Count() == 0)
        return nullptr;
    {
        std::lock_guard lock(m_CacheMutex);
        auto found = m_Cache.find(type);
        if (found != m_Cache.end())
            return found->second;
    }
    JSONConverter* match = nullptr;
    for (const ferrox::Ref<JSONConverter>& converter : *_converters) {
        if (converter->CanConvert(type)) {
            match = converter.Get();
            break;
        }
    }
    std::lock_guard lock(m_CacheMutex);
    m_Cache[type] = match;
    return match;
}

} // namespace Vorn::JSON
