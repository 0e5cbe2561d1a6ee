// System.Collections.Generic.SortedDictionary`2: keys kept in ascending order (numbers by value,
// strings ordinally) in script arrays; lookups by binary search.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"

namespace System::Collections::Generic {

template <class K, class V> class SortedDictionary final : public Object, public ICollection {
    FERROX_CLASS(SortedDictionary, Object)
public:
#define FERROX_SORTED_FIELDS(F)                                                                    \
    F(ferrox::ArrayRef<K>, _keys, ::ferrox::kFieldPrivate)                                         \
    F(ferrox::ArrayRef<V>, _values, ::ferrox::kFieldPrivate)                                       \
    F(std::int32_t, _size, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, _version, ::ferrox::kFieldPrivate)
    FERROX_SORTED_FIELDS(FERROX_DECLARE_FIELD)

    SortedDictionary() = default;
    static ferrox::Ref<SortedDictionary> New() {
        return ferrox::New<SortedDictionary>();
    }
    std::int32_t get_Count() override {
        return _size;
    }
    std::int32_t Count() const noexcept {
        return _size;
    }

    void Add(K key, V value) {
        Put(std::move(key), std::move(value), true);
    }
    void set_Item(K key, V value) {
        Put(std::move(key), std::move(value), false);
    }
    V& operator[](const K& key) {
        bool found = false;
        const std::int32_t at = Search(key, found);
        if (!found)
            ferrox::corlib::ThrowKeyNotFound();
        return _values.begin()[at];
    }
    bool TryGetValue(const K& key, V* value) {
        bool found = false;
        const std::int32_t at = Search(key, found);
        *value = found ? _values.begin()[at] : V{};
        return found;
    }
    bool ContainsKey(const K& key) {
        bool found = false;
        Search(key, found);
        return found;
    }
    bool Remove(const K& key) {
        bool found = false;
        const std::int32_t at = Search(key, found);
        if (!found)
            return false;
        for (std::int32_t i = at; i + 1 < _size; ++i) {
            _keys.begin()[i] = std::move(_keys.begin()[i + 1]);
            _values.begin()[i] = std::move(_values.begin()[i + 1]);
        }
        --_size;
        _keys.begin()[_size] = K{};
        _values.begin()[_size] = V{};
        ++_version;
        return true;
    }
    void Clear() {
        for (std::int32_t i = 0; i < _size; ++i) {
            _keys.begin()[i] = K{};
            _values.begin()[i] = V{};
        }
        _size = 0;
        ++_version;
    }

    class Iter {
    public:
        Iter(SortedDictionary* d, std::int32_t index) noexcept
            : m_D(d), m_Index(index), m_Version(d->_version) {}
        KeyValuePair<K&, V&> operator*() const {
            return {m_D->_keys.begin()[m_Index], m_D->_values.begin()[m_Index]};
        }
        Iter& operator++() {
            if (m_D->_version != m_Version)
                ferrox::corlib::ThrowCollectionModified();
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iter& other) const noexcept { return m_Index != other.m_Index; }

    private:
        SortedDictionary* m_D;
        std::int32_t m_Index;
        std::int32_t m_Version;
    };
    Iter begin() {
        return Iter(this, 0);
    }
    Iter end() {
        return Iter(this, _size);
    }
    ObjectRef GetEnumerator() override {
        return CollectionEnumerator::Make(ObjectRef(this), _version, &Step);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<SortedDictionary, K, V>(
            "System.Collections.Generic", "SortedDictionary`2");
    }

private:
    std::int32_t Search(const K& key, bool& found) const {
        if constexpr (ferrox::detail::IsRef<K>::value)
            if (!key)
                ferrox::corlib::ThrowArgumentNull("key");
        std::int32_t lo = 0, hi = _size;
        while (lo < hi) {
            const std::int32_t mid = lo + (hi - lo) / 2;
            const std::int32_t c = ferrox::corlib::DefaultCompare<K>(_keys.begin()[mid], key);
            if (c == 0) {
                found = true;
                return mid;
            }
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        found = false;
        return lo;
    }
    void Put(K key, V value, bool add) {
        bool found = false;
        const std::int32_t at = Search(key, found);
        if (found) {
            if (add)
                ferrox::RaiseArgument("An item with the same key has already been added.");
            _values.begin()[at] = std::move(value);
            ++_version;
            return;
        }
        const std::int32_t capacity = ferrox::ArrayLength(_keys.Get());
        if (_size == capacity) {
            auto keys = ferrox::ArrayRef<K>::New(std::max(4, capacity * 2));
            auto values = ferrox::ArrayRef<V>::New(std::max(4, capacity * 2));
            for (std::int32_t i = 0; i < _size; ++i) {
                keys.begin()[i] = std::move(_keys.begin()[i]);
                values.begin()[i] = std::move(_values.begin()[i]);
            }
            _keys = std::move(keys);
            _values = std::move(values);
        }
        for (std::int32_t i = _size; i > at; --i) {
            _keys.begin()[i] = std::move(_keys.begin()[i - 1]);
            _values.begin()[i] = std::move(_values.begin()[i - 1]);
        }
        _keys.begin()[at] = std::move(key);
        _values.begin()[at] = std::move(value);
        ++_size;
        ++_version;
    }
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t version,
                     ObjectRef& current) {
        auto* self = static_cast<SortedDictionary*>(collection);
        if (self->_version != version)
            ferrox::corlib::ThrowCollectionModified();
        if (cursor >= self->_size)
            return false;
        ferrox::Ref<DictionaryEntry> entry = ferrox::New<DictionaryEntry>();
        entry->m_key = ferrox::corlib::ToObject(self->_keys.begin()[cursor]);
        entry->m_value = ferrox::corlib::ToObject(self->_values.begin()[cursor]);
        ++cursor;
        current = std::move(entry);
        return true;
    }
};

template <class K, class V>
void SortedDictionary<K, V>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    FERROX_SORTED_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_SORTED_FIELDS

} // namespace System::Collections::Generic

FERROX_GENERIC_SLOT2(System::Collections::Generic::SortedDictionary)
