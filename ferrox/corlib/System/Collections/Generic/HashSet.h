// System.Collections.Generic.HashSet`1: a set over a Dictionary, enumerating in insertion order.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

namespace System::Collections::Generic {

// Stores each element as a key of a Dictionary whose bool value is always true and carries no
// meaning. Hashing, ordering, gaps and the version counter are those of that dictionary, and both
// kinds of enumeration here read its entries and its _version. Changes to the set therefore
// invalidate running enumerations just as they do for the dictionary.
template <class T> class HashSet final : public Object, public ICollection {
    FERROX_CLASS(HashSet, Object)
public:
    using Items = Dictionary<T, bool>;
#define FERROX_HASHSET_FIELDS(F) F(ferrox::Ref<Items>, m_items, ::ferrox::kFieldPrivate)
    FERROX_HASHSET_FIELDS(FERROX_DECLARE_FIELD)

    HashSet() = default;
    // Creates the dictionary together with the set, because the methods below dereference m_items
    // without a test.
    static ferrox::Ref<HashSet> New() {
        ferrox::Ref<HashSet> set = ferrox::New<HashSet>();
        set->m_items = Dictionary<T, bool>::New();
        return set;
    }
    std::int32_t get_Count() override {
        return m_items->Count();
    }
    std::int32_t Count() const noexcept {
        return m_items->Count();
    }
    // False when already present.
    bool Add(T value) {
        // Dictionary::Add raises on a duplicate, so presence is tested first. Adding a present
        // value thus changes nothing, not even the version.
        if (m_items->ContainsKey(value))
            return false;
        m_items->Add(std::move(value), true);
        return true;
    }
    bool Contains(const T& value) {
        return m_items->ContainsKey(value);
    }
    bool Remove(const T& value) {
        return m_items->Remove(value);
    }
    void Clear() {
        m_items->Clear();
    }
    template <class Range> void UnionWith(const Range& values) {
        for (const auto& value : values)
            Add(value);
    }
    std::vector<T> ToVector() {
        return m_items->Keys();
    }

    class Iter {
    public:
        explicit Iter(typename Dictionary<T, bool>::Iter inner) : m_Inner(inner) {}
        // The reference outlives the temporary pair because Key itself refers to the array
        // element.
        T& operator*() const { return (*m_Inner).Key; }
        Iter& operator++() {
            ++m_Inner;
            return *this;
        }
        bool operator!=(const Iter& other) const noexcept { return m_Inner != other.m_Inner; }

    private:
        typename Dictionary<T, bool>::Iter m_Inner;
    };
    Iter begin() {
        return Iter(m_items->begin());
    }
    Iter end() {
        return Iter(m_items->end());
    }

    ObjectRef GetEnumerator() override {
        // The enumerator is given the set but the version of its dictionary, which is what Step
        // compares.
        return CollectionEnumerator::Make(ObjectRef(this), m_items->_version, &Step);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<HashSet, T>("System.Collections.Generic",
                                                             "HashSet`1");
    }

private:
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t version,
                     ObjectRef& current) {
        // The cursor is an entry number of the dictionary, so NextEntry skips the gaps that
        // removals left.
        Items& items = *static_cast<HashSet*>(collection)->m_items;
        if (items._version != version)
            ferrox::corlib::ThrowCollectionModified();
        const std::int32_t entry = items.NextEntry(cursor);
        if (entry < 0)
            return false;
        current = ferrox::corlib::ToObject(items._keys.begin()[entry]);
        return true;
    }
};

template <class T> void HashSet<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    FERROX_HASHSET_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_HASHSET_FIELDS

} // namespace System::Collections::Generic

FERROX_GENERIC_SLOT1(System::Collections::Generic::HashSet)
