// System.Collections.Generic.KeyValuePair`2 as a script class: the class library registers the
// generic definition but has no closed classes yet, and both JSON codecs read and write pairs.
// Closed classes made here report that definition, so they are recognised like the library's
// own. To be replaced by the class library's KeyValuePair`2 once it exists.
#pragma once

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <utility>

namespace Vorn::JsonSupport {

template <class K, class V> class KeyValuePairObject final : public System::Object {
    FERROX_CLASS(KeyValuePairObject, System::Object)
public:
#define VORN_KEYVALUEPAIR_FIELDS(F)                                                                \
    F(K, key, ::ferrox::kFieldPrivate)                                                             \
    F(V, value, ::ferrox::kFieldPrivate)
    VORN_KEYVALUEPAIR_FIELDS(FERROX_DECLARE_FIELD)

    KeyValuePairObject() = default;
    static ferrox::Ref<KeyValuePairObject> New(K k, V v) {
        ferrox::Ref<KeyValuePairObject> pair = ferrox::New<KeyValuePairObject>();
        pair->key = std::move(k);
        pair->value = std::move(v);
        return pair;
    }
    K get_Key() const {
        return key;
    }
    V get_Value() const {
        return value;
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<KeyValuePairObject, K, V>(
            "System.Collections.Generic", "KeyValuePair`2");
    }
};

template <class K, class V>
void KeyValuePairObject<K, V>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    VORN_KEYVALUEPAIR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Key);
    FERROX_METHOD(builder, get_Value);
}
#undef VORN_KEYVALUEPAIR_FIELDS

} // namespace Vorn::JsonSupport

FERROX_GENERIC_SLOT2(Vorn::JsonSupport::KeyValuePairObject)
