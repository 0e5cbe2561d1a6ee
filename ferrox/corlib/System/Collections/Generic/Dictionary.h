// System.Collections.Generic.Dictionary`2: a hash table that enumerates in insertion order.
// Keys and values live in script arrays (`_keys`, `_values`, traced by the collector) in the
// order they were added; removal leaves a gap that a later growth compacts, so the order of the
// remaining entries never changes. The index is open addressing over entry numbers.
#pragma once

#include "ferrox/corlib/System/Collections/CollectionEnumerator.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace System::Collections {

// A lookup hashes the key, probes m_Slots for an entry number and reads the key and value stored
// under that number. Entry numbers tie everything together: m_Hashes, _keys and _values are
// parallel, and enumeration walks the numbers upward, skipping removed ones. Insert and Remove
// keep these in step with the slots, and Rebuild renumbers the entries when room runs out. Insert,
// Remove and Clear increment _version, which C++ iterators and script enumerators compare with the
// value they started from. The object-based members convert their arguments and then use the same
// typed methods.
#define FERROX_DICTIONARY_ENTRY_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, m_key, ::ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, m_value, ::ferrox::kFieldPrivate)

// A key and value as objects (what a non-generic dictionary enumerator gives as Current).
class DictionaryEntry final : public Object {
    FERROX_CLASS(DictionaryEntry, Object)
public:
    FERROX_DICTIONARY_ENTRY_FIELDS(FERROX_DECLARE_FIELD)
    DictionaryEntry() = default;
    ObjectRef get_Key() const { return m_key; }
    ObjectRef get_Value() const { return m_value; }
};

// IDictionaryEnumerator over a collection enumerator whose elements are DictionaryEntry objects.
class DictionaryEnumerator final : public Object, public IDictionaryEnumerator {
    FERROX_CLASS(DictionaryEnumerator, Object)
public:
// GetDictionaryEnumerator sets m_inner right after construction; the members forward to it without
// a null test.
#define FERROX_DICTIONARY_ENUMERATOR_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Collections::CollectionEnumerator>, m_inner, ::ferrox::kFieldPrivate)
    FERROX_DICTIONARY_ENUMERATOR_FIELDS(FERROX_DECLARE_FIELD)
    DictionaryEnumerator() = default;
    bool MoveNext() override {
        return m_inner->MoveNext();
    }
    ObjectRef get_Current() override {
        return m_inner->get_Current();
    }
    void Reset() override {
        m_inner->Reset();
    }
    ObjectRef get_Key() override;
    ObjectRef get_Value() override;
};

} // namespace System::Collections

namespace System::Collections::Generic {

// A key and value of a generic dictionary, as C++ iteration gives them.
template <class K, class V> struct KeyValuePair {
    // Iter instantiates this with K& and V&, so the two members then refer to the array elements
    // themselves and not to copies.
    K Key;
    V Value;
};

// A new dictionary has null arrays and an empty m_Slots; the first Insert allocates them through
// Rebuild. Reading methods therefore test m_Slots.empty() or loop up to _count, which is 0, before
// they touch an array.
template <class K, class V> class Dictionary final : public Object, public IDictionary {
    FERROX_CLASS(Dictionary, Object)
public:
// _count is how many entry numbers are in use, gaps included: after three adds and one removal it
// is 3 while m_Live is 2. The index members at the end of the class are not in this list, so
// FerroxDescribe does not record them.
#define FERROX_DICTIONARY_FIELDS(F)                                                                \
    F(ferrox::ArrayRef<K>, _keys, ::ferrox::kFieldPrivate)                                         \
    F(ferrox::ArrayRef<V>, _values, ::ferrox::kFieldPrivate)                                       \
    F(std::int32_t, _count, ::ferrox::kFieldPrivate)                                               \
    F(std::int32_t, _version, ::ferrox::kFieldPrivate)
    FERROX_DICTIONARY_FIELDS(FERROX_DECLARE_FIELD)

    Dictionary() = default;
    static ferrox::Ref<Dictionary> New() {
        return ferrox::New<Dictionary>();
    }

    std::int32_t get_Count() override {
        return m_Live;
    }
    std::int32_t Count() const noexcept {
        return m_Live;
    }

    // Raises ArgumentException when the key is present.
    void Add(K key, V value) {
        Insert(std::move(key), std::move(value), true);
    }
    // Raises KeyNotFoundException when absent.
    V& operator[](const K& key) {
        // The returned reference points into _values. A later insert may replace that array in
        // Rebuild, so the reference must not be kept across one. Writing through it leaves
        // _version unchanged, unlike set_Item.
        const std::int32_t entry = Find(key);
        if (entry < 0)
            ferrox::corlib::ThrowKeyNotFound();
        return _values.begin()[entry];
    }
    V get_Item(K key) {
        return (*this)[key];
    }
    // Overwriting a present key keeps its place in the enumeration order; an absent key is
    // appended.
    void set_Item(K key, V value) {
        Insert(std::move(key), std::move(value), false);
    }
    // A miss stores V{}, so the old content of *value is lost either way.
    bool TryGetValue(const K& key, V* value) {
        const std::int32_t entry = Find(key);
        if (entry < 0) {
            *value = V{};
            return false;
        }
        *value = _values.begin()[entry];
        return true;
    }
    // The stored value, or null when absent (C++ convenience).
    V* Lookup(const K& key) {
        const std::int32_t entry = Find(key);
        return entry < 0 ? nullptr : &_values.begin()[entry];
    }
    bool ContainsKey(const K& key) {
        return Find(key) >= 0;
    }
    bool ContainsValue(const V& value) {
        // Values have no index, so this visits the entries in turn. Removed entries hold V{};
        // without the hash test, a search for 0 or null would match a gap.
        for (std::int32_t i = 0; i < _count; ++i)
            if (m_Hashes[i] != kRemoved &&
                ferrox::corlib::DefaultEquality<V>::Equal(_values.begin()[i], value))
                return true;
        return false;
    }
    bool Remove(const K& key) {
        if (m_Slots.empty())
            return false;
        const std::uint32_t hash = HashOf(key);
        for (std::size_t slot = SlotOf(hash);; slot = (slot + 1) & (m_Slots.size() - 1)) {
            const std::int32_t entry = m_Slots[slot];
            if (entry == kEmpty)
                return false;
            if (entry >= 0 && m_Hashes[entry] == hash &&
                ferrox::corlib::DefaultEquality<K>::Equal(_keys.begin()[entry], key)) {
                // The mark must be kDeleted, not kEmpty, because other keys may have probed past
                // this slot. If A and B both start at slot 4 and B landed in 5, an empty slot 4
                // would end the search for B too early.
                m_Slots[slot] = kDeleted;
                // _count and m_Used stay as they are: the entry number is not handed out again
                // before a Rebuild or Clear, and the marked slot still counts as occupied.
                m_Hashes[entry] = kRemoved;
                _keys.begin()[entry] = K{};
                _values.begin()[entry] = V{};
                --m_Live;
                ++_version;
                return true;
            }
        }
    }
    // Keeps the arrays and the slot table, so m_Bits still fits and numbering restarts at entry 0.
    // The blanking loop needs the old _count and so runs before the reset.
    void Clear() override {
        for (std::int32_t i = 0; i < _count; ++i) {
            _keys.begin()[i] = K{};
            _values.begin()[i] = V{};
        }
        std::fill(m_Slots.begin(), m_Slots.end(), kEmpty);
        m_Hashes.clear();
        _count = 0;
        m_Live = 0;
        m_Used = 0;
        ++_version;
    }

    // Keys and values in insertion order.
    std::vector<K> Keys() {
        std::vector<K> keys;
        for (auto& pair : *this)
            keys.push_back(pair.Key);
        return keys;
    }
    std::vector<V> Values() {
        std::vector<V> values;
        for (auto& pair : *this)
            values.push_back(pair.Value);
        return values;
    }

    // C++ iteration in insertion order; raises InvalidOperationException after a change.
    class Iter {
    public:
        Iter(Dictionary* d, std::int32_t index) noexcept
            : m_D(d), m_Index(index), m_Version(d->_version) {
            // Moves begin() past leading gaps. For end() the index is already _count and Skip
            // stops at once, so both compare equal when every entry has been removed.
            Skip();
        }
        // The key is handed out by mutable reference, but its stored hash does not follow a
        // change. Its hash and equality must stay the same while it is in the dictionary.
        KeyValuePair<K&, V&> operator*() const {
            return {m_D->_keys.begin()[m_Index], m_D->_values.begin()[m_Index]};
        }
        Iter& operator++() {
            // A change is noticed when the loop advances, not when the body makes it. A body that
            // changes the dictionary and then breaks out does not raise.
            if (m_D->_version != m_Version)
                ferrox::corlib::ThrowCollectionModified();
            ++m_Index;
            Skip();
            return *this;
        }
        bool operator!=(const Iter& other) const noexcept { return m_Index != other.m_Index; }

    private:
        void Skip() noexcept {
            while (m_Index < m_D->_count && m_D->m_Hashes[m_Index] == kRemoved)
                ++m_Index;
        }
        Dictionary* m_D;
        std::int32_t m_Index;
        std::int32_t m_Version;
    };
    Iter begin() {
        return Iter(this, 0);
    }
    Iter end() {
        return Iter(this, _count);
    }

    // Script enumeration: DictionaryEntry objects (key and value as objects).
    ObjectRef GetEnumerator() override {
        return CollectionEnumerator::Make(ObjectRef(this), _version, &Step);
    }
    ObjectRef GetDictionaryEnumerator() override {
        ferrox::Ref<DictionaryEnumerator> e = ferrox::New<DictionaryEnumerator>();
        e->m_inner = CollectionEnumerator::Make(ObjectRef(this), _version, &Step);
        return e;
    }
    // The next entry number at or after `cursor` (advanced past it); -1 at the end.
    std::int32_t NextEntry(std::int32_t& cursor) const noexcept {
        // With entries 0 to 2 and entry 1 removed, successive calls from cursor 0 return 0, 2 and
        // -1. HashSet steps through its items with this too.
        while (cursor < _count && m_Hashes[cursor] == kRemoved)
            ++cursor;
        return cursor < _count ? cursor++ : -1;
    }
    // An absent key gives a null object here, where get_Item raises. A stored null looks the same;
    // ContainsObject tells the two apart.
    ObjectRef GetItemObject(ObjectRef key) override {
        V* value = Lookup(ferrox::corlib::FromObject<K>(key.Get()));
        return value ? ferrox::corlib::ToObject(*value) : ObjectRef();
    }
    void SetItemObject(ObjectRef key, ObjectRef value) override {
        set_Item(ferrox::corlib::FromObject<K>(std::move(key)),
                 ferrox::corlib::FromObject<V>(std::move(value)));
    }
    void AddObject(ObjectRef key, ObjectRef value) override {
        Add(ferrox::corlib::FromObject<K>(std::move(key)),
            ferrox::corlib::FromObject<V>(std::move(value)));
    }
    bool ContainsObject(ObjectRef key) override {
        return ContainsKey(ferrox::corlib::FromObject<K>(key.Get()));
    }
    // The result of Remove is dropped, so an absent key is not reported.
    void RemoveObject(ObjectRef key) override {
        Remove(ferrox::corlib::FromObject<K>(key.Get()));
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<Dictionary, K, V>("System.Collections.Generic",
                                                                   "Dictionary`2");
    }

private:
    // Both slot marks are negative, so a test for entry >= 0 separates them from entry numbers.
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kDeleted = -2;
    static constexpr std::uint32_t kRemoved = 0xffffffffu; // entry hash of a removed entry

    static std::uint32_t HashOf(const K& key) {
        if constexpr (ferrox::detail::IsRef<K>::value)
            if (!key)
                ferrox::corlib::ThrowArgumentNull("key");
        // Clearing the top bit keeps each key's hash different from kRemoved.
        return ferrox::corlib::DefaultEquality<K>::Hash(key) & 0x7fffffffu;
    }
    // Multiplies modulo 2^32 and keeps the top m_Bits bits. With m_Bits 3 the shift is 29, so hash
    // 1 gives slot 4 and hash 2 gives slot 1. m_Bits must not be 0, as a shift by 32 is undefined;
    // callers make sure the table exists first.
    std::size_t SlotOf(std::uint32_t hash) const noexcept {
        return static_cast<std::size_t>((hash * 2654435769u) >> (32 - m_Bits));
    }
    std::int32_t Find(const K& key) {
        if (m_Slots.empty())
            return -1;
        const std::uint32_t hash = HashOf(key);
        const K* keys = _keys.begin();
        // The size is a power of two, so the mask wraps the probe: with 8 slots, 7 is followed by
        // 0. The loop has no other bound and relies on Insert and Rebuild leaving at least one
        // empty slot.
        for (std::size_t slot = SlotOf(hash);; slot = (slot + 1) & (m_Slots.size() - 1)) {
            const std::int32_t entry = m_Slots[slot];
            if (entry == kEmpty)
                return -1;
            // The sign test must come first, since a deleted mark is no index into m_Hashes.
            // Comparing hashes next avoids most key comparisons.
            if (entry >= 0 && m_Hashes[entry] == hash &&
                ferrox::corlib::DefaultEquality<K>::Equal(keys[entry], key))
                return entry;
        }
    }
    // Key and value are taken by value, so a caller may pass elements of this same dictionary even
    // though Rebuild can replace the arrays.
    void Insert(K key, V value, bool add) {
        const std::uint32_t hash = HashOf(key);
        // This must happen before probing, because Rebuild changes the slot positions. Afterwards
        // there is an empty slot to end the probe and an array element for entry number _count.
        if (m_Slots.empty() || (m_Used + 1) * 4 > static_cast<std::int32_t>(m_Slots.size()) * 3 ||
            _count == ferrox::ArrayLength(_keys.Get()))
            Rebuild();
        std::size_t free = SIZE_MAX;
        std::size_t slot = SlotOf(hash);
        for (;; slot = (slot + 1) & (m_Slots.size() - 1)) {
            const std::int32_t entry = m_Slots[slot];
            if (entry == kEmpty)
                break;
            if (entry == kDeleted) {
                // Remembers the first deleted slot for reuse but goes on probing: the key may lie
                // further along, and stopping here could store it twice.
                if (free == SIZE_MAX)
                    free = slot;
                continue;
            }
            if (m_Hashes[entry] == hash &&
                ferrox::corlib::DefaultEquality<K>::Equal(_keys.begin()[entry], key)) {
                if (add)
                    ferrox::RaiseArgument("An item with the same key has already been added.");
                _values.begin()[entry] = std::move(value);
                ++_version;
                return;
            }
        }
        // Only a slot that was empty adds to m_Used; a reused deleted slot was already counted.
        if (free == SIZE_MAX) {
            free = slot;
            ++m_Used;
        }
        // Entries are appended, so a key that was removed and added again enumerates last. The
        // push_back below keeps m_Hashes.size() equal to _count.
        const std::int32_t entry = _count++;
        m_Slots[free] = entry;
        m_Hashes.push_back(hash);
        _keys.begin()[entry] = std::move(key);
        _values.begin()[entry] = std::move(value);
        ++m_Live;
        ++_version;
    }
    // Compacts the entries (keeping their order) and rebuilds the index with room to grow.
    void Rebuild() {
        // Sized from the live entries, so gaps are not carried over: 4 live entries give capacity
        // 8, while 3 live ones give 6 however many were removed.
        const std::int32_t capacity = std::max(4, m_Live * 2);
        auto keys = ferrox::ArrayRef<K>::New(capacity);
        auto values = ferrox::ArrayRef<V>::New(capacity);
        std::vector<std::uint32_t> hashes;
        hashes.reserve(static_cast<std::size_t>(capacity));
        for (std::int32_t i = 0; i < _count; ++i) {
            if (m_Hashes[i] == kRemoved)
                continue;
            const std::int32_t to = static_cast<std::int32_t>(hashes.size());
            keys.begin()[to] = std::move(_keys.begin()[i]);
            values.begin()[to] = std::move(_values.begin()[i]);
            // The saved hash moves along with its entry, so keys are not hashed again.
            hashes.push_back(m_Hashes[i]);
        }
        _keys = std::move(keys);
        _values = std::move(values);
        m_Hashes = std::move(hashes);
        _count = static_cast<std::int32_t>(m_Hashes.size());
        // Picks the smallest power of two, at least 8, that is no less than twice the capacity:
        // capacity 4 gives 8 slots and capacity 6 gives 16. The entries can then fill at most half
        // of them.
        m_Bits = 3;
        while ((std::size_t{1} << m_Bits) < static_cast<std::size_t>(capacity) * 2)
            ++m_Bits;
        m_Slots.assign(std::size_t{1} << m_Bits, kEmpty);
        // Entries are known to be distinct and the new table has no deleted marks, so the first
        // empty slot will do without comparing keys.
        for (std::int32_t i = 0; i < _count; ++i) {
            std::size_t slot = SlotOf(m_Hashes[i]);
            while (m_Slots[slot] != kEmpty)
                slot = (slot + 1) & (m_Slots.size() - 1);
            m_Slots[slot] = i;
        }
        m_Used = _count;
    }
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t version,
                     ObjectRef& current) {
        auto* self = static_cast<Dictionary*>(collection);
        // Checked before the cursor is used, because a Rebuild renumbers entries and would make an
        // old cursor point elsewhere.
        if (self->_version != version)
            ferrox::corlib::ThrowCollectionModified();
        const std::int32_t entry = self->NextEntry(cursor);
        if (entry < 0)
            return false;
        ferrox::Ref<DictionaryEntry> pair = ferrox::New<DictionaryEntry>();
        pair->m_key = ferrox::corlib::ToObject(self->_keys.begin()[entry]);
        pair->m_value = ferrox::corlib::ToObject(self->_values.begin()[entry]);
        current = std::move(pair);
        return true;
    }

    std::vector<std::int32_t> m_Slots;   // entry number, kEmpty or kDeleted
    std::vector<std::uint32_t> m_Hashes; // per entry; kRemoved for removed entries
    std::int32_t m_Live = 0;             // entries present
    std::int32_t m_Used = 0;             // slots not empty (entries and deleted marks)
    // Once Rebuild has run, m_Slots.size() is 1 << m_Bits; change them together.
    int m_Bits = 0;
};

template <class K, class V> void Dictionary<K, V>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<IDictionary>());
    FERROX_DICTIONARY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, get_Item);
    FERROX_METHOD(builder, set_Item);
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_DICTIONARY_FIELDS

} // namespace System::Collections::Generic

FERROX_GENERIC_SLOT2(System::Collections::Generic::Dictionary)
