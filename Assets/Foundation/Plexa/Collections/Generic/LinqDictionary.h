// Vorn.Plexa.Collections.Generic.LinqDictionary`2: the keyed table of the model. Every entry
// lives in one JavaDictionary (`_dict`); keys, values and pairs come back as new lists in the
// dictionary's order (insertion order), so the caller may change the dictionary while walking
// them.
#pragma once

#include "Foundation/Plexa/Collections/Generic/JavaDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"

#include <vector>

namespace Vorn::Plexa::Collections::Generic {

template <class K, class V>
class LinqDictionary final : public System::Object, public System::Collections::IDictionary {
    FERROX_CLASS(LinqDictionary, System::Object)
public:
    using Java = JavaDictionary<K, V>;
    using Pair = System::Collections::Generic::KeyValuePair<K, V>;
#define VORN_LINQDICTIONARY_FIELDS(F) F(ferrox::Ref<Java>, _dict, ::ferrox::kFieldPrivate)
    VORN_LINQDICTIONARY_FIELDS(FERROX_DECLARE_FIELD)

    LinqDictionary() = default;
    // The script constructor: objects made by reflection (serializers) get an empty map.
    void Ctor() {
        _dict = Java::New();
    }
    static ferrox::Ref<LinqDictionary> New() {
        ferrox::Ref<LinqDictionary> d = ferrox::New<LinqDictionary>();
        d->_dict = Java::New();
        return d;
    }

    // Raises ArgumentException when the key is present (and for a null key).
    void Add(K key, V value) {
        Map().Add(std::move(key), std::move(value));
    }
    bool ContainsKey(const K& key) {
        return Map().ContainsKey(key);
    }
    bool Remove(const K& key) {
        return Map().Remove(key);
    }
    bool TryGetValue(const K& key, V* value) {
        return Map().TryGetValue(key, value);
    }
    // The stored value, or defaultValue when the key is absent.
    V GetValue(const K& key, V defaultValue) {
        V* found = Map().Lookup(key);
        return found ? *found : defaultValue;
    }
    // Raises KeyNotFoundException when absent.
    V get_Item(const K& key) {
        return Map()[key];
    }
    void set_Item(K key, V value) {
        Map().set_Item(std::move(key), std::move(value));
    }
    std::int32_t get_Count() override {
        return Map().Count();
    }
    std::int32_t Count() {
        return Map().Count();
    }
    bool get_IsReadOnly() const noexcept {
        return false;
    }
    void Clear() override {
        Map().Clear();
    }
    bool Contains(const Pair& pair) {
        V* found = Map().Lookup(pair.Key);
        return found && ferrox::corlib::DefaultEquality<V>::Equal(*found, pair.Value);
    }
    bool Remove(const Pair& pair) {
        return Contains(pair) && Remove(pair.Key);
    }
    void Add(const Pair& pair) {
        Add(pair.Key, pair.Value);
    }

    ferrox::Ref<LinqList<K>> get_Keys() {
        return GetKeysList();
    }
    ferrox::Ref<LinqList<V>> get_Values() {
        return GetValuesList();
    }
    ferrox::Ref<LinqList<K>> GetKeysList() {
        ferrox::Ref<LinqList<K>> keys = LinqList<K>::New(Count());
        for (auto pair : Map())
            keys->Add(pair.Key);
        return keys;
    }
    ferrox::Ref<LinqList<V>> GetValuesList() {
        ferrox::Ref<LinqList<V>> values = LinqList<V>::New(Count());
        for (auto pair : Map())
            values->Add(pair.Value);
        return values;
    }
    // The pairs in the dictionary's order (a C++ list: pairs are not script values here).
    std::vector<Pair> GetKeyValueList() {
        std::vector<Pair> pairs;
        pairs.reserve(static_cast<std::size_t>(Count()));
        for (auto pair : Map())
            pairs.push_back(Pair{pair.Key, pair.Value});
        return pairs;
    }

    // C++ iteration over (Key, Value) in the dictionary's order.
    auto begin() {
        return Map().begin();
    }
    auto end() {
        return Map().end();
    }

    // Type-erased operations.
    System::Collections::ObjectRef GetEnumerator() override {
        return Map().GetEnumerator();
    }
    System::Collections::ObjectRef GetDictionaryEnumerator() override {
        return Map().GetDictionaryEnumerator();
    }
    System::Collections::ObjectRef GetItemObject(System::Collections::ObjectRef key) override {
        return Map().GetItemObject(std::move(key));
    }
    void SetItemObject(System::Collections::ObjectRef key,
                       System::Collections::ObjectRef value) override {
        Map().SetItemObject(std::move(key), std::move(value));
    }
    void AddObject(System::Collections::ObjectRef key,
                   System::Collections::ObjectRef value) override {
        Map().AddObject(std::move(key), std::move(value));
    }
    bool ContainsObject(System::Collections::ObjectRef key) override {
        return Map().ContainsObject(std::move(key));
    }
    void RemoveObject(System::Collections::ObjectRef key) override {
        Map().RemoveObject(std::move(key));
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<LinqDictionary, K, V>(
            detail::kCollectionsNamespace, "LinqDictionary`2");
    }

private:
    typename Java::Map& Map() {
        return _dict->Get();
    }
};

template <class K, class V>
void LinqDictionary<K, V>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<System::Collections::IDictionary>());
    VORN_LINQDICTIONARY_FIELDS(FERROX_RECORD_FIELD)
    builder.template Constructor<&LinqDictionary::Ctor>();
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef VORN_LINQDICTIONARY_FIELDS

// Vorn.Plexa.Collections.Generic.RDictionaries: integer tables added together.
class RDictionaries {
public:
    // For each key of `from` in its order: to[key] += from[key] (added when absent), wrapping on
    // overflow. `from` is unchanged.
    template <class K>
    static void AccumulateDictionary(LinqDictionary<K, std::int32_t>& to,
                                     LinqDictionary<K, std::int32_t>& from) {
        for (auto pair : from) {
            std::int32_t* old = to._dict->Get().Lookup(pair.Key);
            if (old)
                *old = static_cast<std::int32_t>(static_cast<std::uint32_t>(*old) +
                                                 static_cast<std::uint32_t>(pair.Value));
            else
                to.Add(pair.Key, pair.Value);
        }
    }
};

} // namespace Vorn::Plexa::Collections::Generic

FERROX_GENERIC_SLOT2(Vorn::Plexa::Collections::Generic::LinqDictionary)
