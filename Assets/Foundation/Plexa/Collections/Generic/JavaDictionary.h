// Vorn.Plexa.Collections.Generic.JavaDictionary`2: the platform's hash map (Dictionary`2, which
// enumerates in insertion order) under the name the server-side model uses, with KeySet.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

namespace Vorn::Plexa::Collections::Generic {

template <class K, class V> class JavaDictionary final : public System::Object {
    FERROX_CLASS(JavaDictionary, System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<K, V>;
#define VORN_JAVADICTIONARY_FIELDS(F) F(ferrox::Ref<Map>, _map, ::ferrox::kFieldPrivate)
    VORN_JAVADICTIONARY_FIELDS(FERROX_DECLARE_FIELD)

    JavaDictionary() = default;
    static ferrox::Ref<JavaDictionary> New() {
        ferrox::Ref<JavaDictionary> d = ferrox::New<JavaDictionary>();
        d->_map = Map::New();
        return d;
    }
    // The dictionary itself, seen as its sequence of key-value pairs.
    Map& KeySet() {
        return *_map;
    }
    Map& Get() {
        return *_map;
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<JavaDictionary, K, V>(
            "Vorn.Plexa.Collections.Generic", "JavaDictionary`2");
    }
};

template <class K, class V>
void JavaDictionary<K, V>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    VORN_JAVADICTIONARY_FIELDS(FERROX_RECORD_FIELD)
}
#undef VORN_JAVADICTIONARY_FIELDS

} // namespace Vorn::Plexa::Collections::Generic

FERROX_GENERIC_SLOT2(Vorn::Plexa::Collections::Generic::JavaDictionary)
