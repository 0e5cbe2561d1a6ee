/*
 * Turns objects into BSON bytes and back by walking the descriptions of their classes.
 * Bson::Serialize runs an Encoder, which writes a record's members in a fixed order and recurses
 * into nested values. Bson::Deserialize runs a Decoder, which fills an object of the target class
 * or, without one, builds a dictionary and may rebuild it as the class its @customType entry
 * names. Both take member keys and enumeration names from per-class caches shared by all threads.
 * A class named by a document is used only while it is registered, so registration has to come
 * before the documents that need it.
 */
#include "Vornon/Serialization/Bson.h"

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/IO/IOException.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace CoreLib::Serialization {

using ferrox::Class;
using ferrox::ObjectRef;
using Vorn::JsonSupport::InfoOf;
using Vorn::JsonSupport::Member;
using Vorn::JsonSupport::TypeInfo;
using Vorn::JsonSupport::ValueKind;
using TextMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ObjectRef>;
using ObjectList = System::Collections::Generic::List<ObjectRef>;

namespace {

// Null means no logging. It is atomic because SetBsonLog may swap it while other threads are
// inside BsonLog, and neither takes a lock.
std::atomic<BsonLogFunction> s_Log{nullptr};

// One lock covers both containers: lookups take it shared, changes take it exclusively. The
// containers are independent, so a mapped name still gives no object unless the class it leads to
// is also in allowed.
struct CustomTypes {
    std::shared_mutex lock;
    std::set<const Class*> allowed;
    // The transparent comparator lets ResolveCustomType search with a string_view without building
    // a string.
    std::map<std::string, std::string, std::less<>> mapping;
};

// Built on first use, so a registration made while static objects elsewhere are being constructed
// still finds it ready.
CustomTypes& Types() {
    static CustomTypes types;
    return types;
}

// Does not return, and callers go on without a return statement after it. ReadStringBytes, for
// one, calls back() on a span that would be empty if a length of 0 got past the check.
void RaiseFormat(const std::string& text) {
    ferrox::Throw<System::FormatException>(text);
}

// Documents nest at most this deep, both ways: a cycle of objects or a crafted document ends
// in a clear error instead of exhausting the stack.
constexpr int kMaxDepth = 100;

// Counts one nesting level for as long as the guard lives, whether the scope ends normally or by
// an exception. The 100th level is accepted and the 101st raises FormatException.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_Depth(depth) {
        if (++m_Depth > kMaxDepth) {
            // The destructor does not run for an object whose constructor throws, so the count is
            // undone here.
            --m_Depth;
            RaiseFormat("BSON documents nested more than " + std::to_string(kMaxDepth) + " deep");
        }
    }
    ~DepthGuard() { --m_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_Depth;
};

// ---------------------------------------------------------------------------------------------
// Per-class facts worked out once: the keys of a record's members as they travel (ASCII bytes,
// '?' for other characters) and the names of an enumeration's members.

struct KeyedMember {
    std::string key;
    const Member* member;
};

// The member pointers lead into the TypeInfo that InfoOf returned, so a plan relies on that
// description staying where it is. Fields come before properties in both lists.
struct ClassPlan {
    std::vector<KeyedMember> writable; // readable members, in the order they are written
    std::vector<KeyedMember> settable; // members a document may set
    bool customType = false;
    // Made through its factory and parameterless constructor, found once.
    bool plainRecord = false;
    const ferrox::Method* constructor = nullptr;
};

struct EnumNames {
    std::map<std::int64_t, std::string> byValue;
    std::map<std::string, std::int64_t, std::less<>> byLowerName;
    // The same names hashed (views of byLowerName's keys, whose nodes never move).
    std::unordered_map<std::string_view, std::int64_t> byLowerView;
};

std::string AsciiKey(std::u16string_view name) {
    std::string key(name.size(), '?');
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] < 128 && name[i] != 0)
            key[i] = static_cast<char>(name[i]);
    return key;
}

// Folds A to Z and leaves other bytes alone, whatever the locale. ParseEnumName repeats this
// folding in its stack buffer; the two must stay the same, or its lookups would miss the table
// built with this one.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Holds one T per class, built on the first request. Each T sits behind its own pointer, so a
// returned reference stays valid for as long as the cache does.
template <class T> class PerClassCache {
public:
    template <class Make> const T& Get(const Class* cls, Make make) {
        // Entries are never removed or moved, so each thread remembers the ones it looked up
        // last (one slot per class pointer hash) and takes no lock for them.
        struct Slot {
            const PerClassCache* cache = nullptr;
            const Class* cls = nullptr;
            const T* item = nullptr;
        };
        thread_local Slot recent[16];
        // The low four address bits are dropped because aligned objects tend to share them, and
        // the rest picks the slot: 0x1000 gives 0, 0x1010 gives 1 and 0x1100 gives 0 again.
        // Classes that share a slot push each other out and are then found through the map.
        Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(cls) >> 4) % std::size(recent)];
        // The slots belong to the function and not to one cache object, so the cache pointer has
        // to match as well as the class.
        if (slot.cache == this && slot.cls == cls)
            return *slot.item;
        const T& item = Find(cls, make);
        slot = Slot{this, cls, &item};
        return item;
    }

private:
    template <class Make> const T& Find(const Class* cls, Make make) {
        {
            std::shared_lock lock(m_Lock);
            auto it = m_Items.find(cls);
            if (it != m_Items.end())
                return *it->second;
        }
        // Runs without the lock, so building an entry does not hold up other threads. Two threads
        // may therefore build the same entry; emplace keeps the first and drops the second, and
        // both callers get the same address.
        auto made = std::make_unique<T>(make(cls));
        std::unique_lock lock(m_Lock);
        auto [it, added] = m_Items.emplace(cls, std::move(made));
        return *it->second;
    }

    std::shared_mutex m_Lock;
    std::map<const Class*, std::unique_ptr<T>> m_Items;
};

const ClassPlan& PlanOf(const Class* cls) {
    // Never destroyed: a connection's thread may still be decoding while the process exits.
    static PerClassCache<ClassPlan>& cache = *new PerClassCache<ClassPlan>;
    return cache.Get(cls, [](const Class* c) {
        ClassPlan plan;
        const TypeInfo& info = InfoOf(c);
        for (const Member& m : info.fields)
            if (!m.isStatic) {
                plan.writable.push_back({AsciiKey(m.name), &m});
                plan.settable.push_back({AsciiKey(m.name), &m});
            }
        for (const Member& m : info.properties) {
            if (m.isStatic)
                continue;
            if (m.getter)
                plan.writable.push_back({AsciiKey(m.name), &m});
            // A property that shares its name with a field is left out, so the key sets the field.
            if (m.setter && !info.FindField(m.name))
                plan.settable.push_back({AsciiKey(m.name), &m});
        }
        plan.customType = ferrox::IsSubclassOf(c, ferrox::ClassOf<IJsonSerializable>());
        // A concrete reference type with a factory takes the short way in Decoder::Create. Value
        // types, abstract classes and interfaces go through JsonSupport::CreateInstance instead.
        plan.plainRecord = !c->valueType && !c->IsAbstract() && !c->IsInterface() && c->rawFactory;
        // Null when the class has no such constructor; Create then leaves the object as NewObject
        // made it.
        plan.constructor = ferrox::FindMethod(c, ".ctor", 0, ferrox::kFindInstanceOnly);
        return plan;
    });
}

const EnumNames& NamesOf(const Class* cls) {
    // Never destroyed: a connection's thread may still be decoding while the process exits.
    static PerClassCache<EnumNames>& cache = *new PerClassCache<EnumNames>;
    return cache.Get(cls, [](const Class* c) {
        EnumNames names;
        for (const auto& [name, value] : ferrox::corlib::GetEnumConstants(c)) {
            names.byValue.emplace(value, name); // the first name of a value wins
            // Names that differ only in case share one entry, and the first one listed keeps it.
            names.byLowerName.emplace(Lower(name), value);
        }
        // The views point at strings inside byLowerName's nodes. Moving the whole struct into the
        // cache keeps those nodes; copying it would leave the views pointing at the source's
        // strings.
        for (const auto& [name, value] : names.byLowerName)
            names.byLowerView.emplace(name, value);
        return names;
    });
}

// The value of a member name, compared without regard to case; ArgumentException otherwise.
std::int64_t ParseEnumName(const Class* cls, std::string_view text) {
    const EnumNames& names = NamesOf(cls);
    // Member names are short: they are lowered in a buffer on the stack, not a new string.
    char buffer[64];
    // Declared outside the branches because key may be a view of it and is used after them.
    std::string lowered;
    std::string_view key;
    if (text.size() <= sizeof buffer) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        key = std::string_view(buffer, text.size());
    } else {
        lowered = Lower(text);
        key = lowered;
    }
    auto it = names.byLowerView.find(key);
    if (it != names.byLowerView.end())
        return it->second;
    // Numbers and combined flags: the class library's parser.
    return ferrox::corlib::EnumParse(cls, text, true);
}

// Copies just the enumeration's own width: 300 in a two-byte enumeration is stored as the bytes 2C
// 01. valueSize must not exceed the eight bytes of value.
void StoreEnum(const Class* cls, void* addr, std::int64_t value) {
    std::memcpy(addr, &value, cls->valueSize); // little-endian: the low bytes come first
}

// ---------------------------------------------------------------------------------------------
// Writing

class Encoder {
public:
    explicit Encoder(BsonWriter& writer) : m_W(writer) {}

    // Returns the size without the terminator, as End computes it. The plan is that of the
    // object's own class, so an object held in a member of a base type is written with the members
    // of its derived class.
    std::int32_t WriteRecord(System::Object* obj) {
        const std::size_t start = Begin();
        const ClassPlan& plan = PlanOf(obj->GetClass());
        for (const KeyedMember& entry : plan.writable) {
            const Member& m = *entry.member;
            // Fields are written straight from the object's memory, which spares a box. Properties
            // have to run their getter, so their value arrives as an object.
            if (m.field) {
                WriteFromMemory(entry.key, m.type, Vorn::JsonSupport::FieldAddress(m, obj));
            } else {
                ObjectRef value = Vorn::JsonSupport::GetMemberValue(m, obj);
                WriteFromObject(entry.key, value.Get());
            }
        }
        if (plan.customType) {
            // The name carries no namespace, so on reading it is resolved through the mapping or
            // by the search of the registered classes.
            const std::string shortName = obj->GetClass()->name;
            BsonLog("[BsonSerializer] @customType appended to request (for CGS use): " + shortName,
                    0);
            // The string_view is needed: a bare literal would reach the template as a pointer,
            // which a range-based loop cannot walk.
            WriteHeader(Bson::TYPE_STRING, std::string_view("@customType"));
            WriteString(shortName);
        }
        return End(start);
    }

private:
    // Opens a document by leaving room for its length, which is unknown until the contents are
    // written, and returns the position End needs to fill it in. Calls nest like brackets: the
    // document opened last is closed first.
    std::size_t Begin() {
        if (m_Depth >= kMaxDepth)
            RaiseFormat("BSON documents nested more than " + std::to_string(kMaxDepth) + " deep");
        ++m_Depth;
        const std::size_t start = m_W.Position();
        m_W.WriteInt32(0);
        return start;
    }
    // Patches the length and writes the terminator; n counts the bytes since `start`.
    std::int32_t End(std::size_t start) {
        --m_Depth;
        // Includes the four length bytes but not the terminator. A document with one int32 under
        // the key "a" has 4 + 1 + 2 + 4 = 11 bytes here, so 12 is patched in and 11 is returned.
        // An empty one gives 5 and 4.
        const std::size_t n = m_W.Position() - start;
        if (n + 1 > static_cast<std::size_t>(INT32_MAX))
            ferrox::Throw<System::InvalidOperationException>("BSON document too large");
        const std::size_t end = m_W.Position();
        m_W.Seek(start);
        m_W.WriteInt32(static_cast<std::int32_t>(n + 1));
        // Without going back to the end, the terminator would overwrite the first byte after the
        // length.
        m_W.Seek(end);
        m_W.WriteByte(Bson::TERMINATOR);
        return static_cast<std::int32_t>(n);
    }

    // The data of a std::string is followed by a zero, so size() + 1 takes it along. The bytes go
    // out unchanged: member keys are already ASCII, while dictionary keys arrive as UTF-8.
    void WriteHeader(std::uint8_t type, const std::string& asciiKey) {
        m_W.WriteByte(type);
        m_W.WriteBytes(asciiKey.data(), asciiKey.size() + 1); // with its terminating zero
    }
    // For keys that are not a std::string. Characters are replaced by the same rule as in
    // AsciiKey, so both overloads write a member name alike.
    template <class Text> void WriteHeader(std::uint8_t type, Text key) {
        m_W.WriteByte(type);
        for (auto c : key) {
            const auto code = static_cast<std::uint32_t>(c);
            m_W.WriteByte(code < 128 && code != 0 ? static_cast<std::uint8_t>(code) : '?');
        }
        m_W.WriteByte(0);
    }
    // The length counts the closing zero: "abc" goes out as 4, three bytes and a zero, and an
    // empty string as 1 and a zero.
    void WriteString(std::string_view utf8) {
        m_W.WriteInt32(static_cast<std::int32_t>(utf8.size() + 1));
        m_W.WriteBytes(utf8.data(), utf8.size());
        m_W.WriteByte(0);
    }
    // A script string as UTF-8, straight from its UTF-16 characters when they are all ASCII.
    void WriteText(System::String* text) {
        const std::u16string_view chars = text->View();
        bool ascii = true;
        for (char16_t c : chars)
            if (c >= 0x80) {
                ascii = false;
                break;
            }
        if (!ascii) {
            WriteString(text->ToUtf8());
            return;
        }
        // With ASCII text the byte count equals the character count, so the length can be written
        // before anything is converted.
        m_W.WriteInt32(static_cast<std::int32_t>(chars.size() + 1));
        // The text is narrowed in pieces to keep the stack use fixed: 600 characters go out as
        // 256, 256 and 88.
        char buffer[256];
        std::size_t done = 0;
        while (done < chars.size()) {
            const std::size_t n = std::min(sizeof buffer, chars.size() - done);
            for (std::size_t i = 0; i < n; ++i)
                buffer[i] = static_cast<char>(chars[done + i]);
            m_W.WriteBytes(buffer, n);
            done += n;
        }
        m_W.WriteByte(0);
    }
    // Takes the raw word of a DateTime. It has to be passed whole, because the conversion asks the
    // rebuilt value for its kind as well as its ticks.
    void WriteDate(std::uint64_t dateData) {
        m_W.WriteInt64(Bson::ConvertDateTimeToUnixTimestamp(System::DateTime{dateData}));
    }

    // Writes the value stored at addr. A reference is handed to WriteFromObject, which goes by the
    // object it finds, and WriteFromObject sends boxed values back here, so the form of a value
    // type is decided in one place.
    template <class Key> void WriteFromMemory(const Key& key, const Class* cls, const void* addr) {
        if (!cls->valueType) {
            WriteFromObject(key, static_cast<const ferrox::RefBase*>(addr)->GetObject());
            return;
        }
        const TypeInfo& info = InfoOf(cls);
        switch (info.kind) {
        case ValueKind::Signed:
            if (info.byteSize == 8) {
                WriteHeader(Bson::TYPE_INT64, key);
                m_W.WriteInt64(*static_cast<const std::int64_t*>(addr));
                return;
            }
            if (info.byteSize == 4 || info.byteSize == 2) {
                WriteHeader(Bson::TYPE_INT32, key);
                // The last argument asks for sign extension: a two-byte FFFE becomes the int32 -2
                // and not 65534.
                m_W.WriteInt32(static_cast<std::int32_t>(
                    Vorn::JsonSupport::ReadInteger(addr, info.byteSize, true)));
                return;
            }
            break; // sbyte: a document of its (no) public properties
        case ValueKind::Unsigned:
            if (info.byteSize == 1) {
                WriteHeader(Bson::TYPE_INT32, key);
                m_W.WriteInt32(*static_cast<const std::uint8_t*>(addr));
                return;
            }
            break;
        case ValueKind::Single:
            WriteHeader(Bson::TYPE_DOUBLE, key);
            // Widening to double is exact, so a float survives the trip when the reader narrows it
            // again.
            m_W.WriteDouble(static_cast<double>(*static_cast<const float*>(addr)));
            return;
        case ValueKind::Double:
            WriteHeader(Bson::TYPE_DOUBLE, key);
            m_W.WriteDouble(*static_cast<const double*>(addr));
            return;
        case ValueKind::Boolean:
            WriteHeader(Bson::TYPE_BOOLEAN, key);
            m_W.WriteByte(*static_cast<const bool*>(addr) ? 1 : 0);
            return;
        case ValueKind::Enum: {
            // The signedness of the base type matters for the name lookup: a one-byte enumeration
            // holding FF must be looked up as -1 when its base is signed and as 255 when it is
            // not.
            const std::int64_t value =
                Vorn::JsonSupport::ReadInteger(addr, static_cast<std::uint8_t>(cls->valueSize),
                                               cls->enumBaseType.code == ferrox::TypeCode::I1 ||
                                                   cls->enumBaseType.code == ferrox::TypeCode::I2 ||
                                                   cls->enumBaseType.code == ferrox::TypeCode::I4 ||
                                                   cls->enumBaseType.code == ferrox::TypeCode::I8);
            const EnumNames& names = NamesOf(cls);
            // Looked up before the header is written. A value without a name of its own, such as
            // an unnamed combination of flags, ends the whole serialization with an exception.
            auto found = names.byValue.find(value);
            if (found == names.byValue.end())
                ferrox::Throw<System::ArgumentException>("The value " + std::to_string(value) +
                                                         " has no member name in " +
                                                         cls->FullName() + ".");
            WriteHeader(Bson::TYPE_STRING, key);
            WriteString(found->second);
            return;
        }
        case ValueKind::DateTime:
            WriteHeader(Bson::TYPE_UTCDATE, key);
            WriteDate(*static_cast<const std::uint64_t*>(addr));
            return;
        default:
            break;
        }
        // Any other value: a document of its public members.
        ObjectRef boxed = ferrox::BoxValue(cls, addr);
        WriteHeader(Bson::TYPE_OBJECT, key);
        WriteRecord(boxed.Get());
    }

    // The order of the tests decides the form. Arrays come before IList so that byte arrays can
    // become binary, and lists come before dictionaries, so a class that is both is written as an
    // array. Whatever is left is written as a record.
    template <class Key> void WriteFromObject(const Key& key, System::Object* value) {
        if (!value) {
            WriteHeader(Bson::TYPE_NULL, key);
            return;
        }
        const Class* cls = value->GetClass();
        if (cls->valueType) {
            WriteFromMemory(key, cls, ferrox::Unbox(value));
            return;
        }
        if (cls == ferrox::ClassOf<System::String>()) {
            WriteHeader(Bson::TYPE_STRING, key);
            WriteText(static_cast<System::String*>(value));
            return;
        }
        if (cls->IsArray()) {
            auto* array = static_cast<System::Array*>(value);
            const Class* element = cls->elementClass;
            // An enumeration based on byte is kept out of the binary form, so its elements are
            // written as names like other enumeration values.
            if (element->type.code == ferrox::TypeCode::U1 && !element->isEnum) {
                WriteHeader(Bson::TYPE_BINARY, key);
                // Counts the data only, not the subtype byte that follows.
                m_W.WriteInt32(array->GetLength());
                m_W.WriteByte(0);
                m_W.WriteBytes(array->GetData(), static_cast<std::size_t>(array->GetLength()));
                return;
            }
            // An array is a document whose keys are the indexes as text: "0", "1", "2". Elements
            // are read in place, so value types need no box on the way.
            WriteHeader(Bson::TYPE_ARRAY, key);
            const std::size_t start = Begin();
            for (std::int32_t i = 0; i < array->GetLength(); ++i)
                WriteFromMemory(std::to_string(i), element, array->ElementAt(i));
            End(start);
            return;
        }
        if (auto* list = System::Collections::As<System::Collections::IList>(value)) {
            WriteHeader(Bson::TYPE_ARRAY, key);
            const std::size_t start = Begin();
            // Taken once, so the list must not shrink while its items are being written, for
            // instance from a property getter.
            const std::int32_t count = list->get_Count();
            for (std::int32_t i = 0; i < count; ++i)
                WriteFromObject(std::to_string(i), list->GetItemObject(i).Get());
            End(start);
            return;
        }
        if (auto* map = System::Collections::As<System::Collections::IDictionary>(value)) {
            WriteHeader(Bson::TYPE_OBJECT, key);
            const std::size_t start = Begin();
            // This reference keeps the enumerator alive during the loop, since e is just a pointer
            // into it. If no usable enumerator comes back, the document stays empty.
            ObjectRef enumerator = map->GetDictionaryEnumerator();
            auto* e = System::Collections::As<System::Collections::IDictionaryEnumerator>(
                enumerator.Get());
            while (e && e->MoveNext()) {
                ObjectRef entryKey = e->get_Key();
                // Keys that are not strings are written as their text, and a key without text
                // becomes an empty key.
                ferrox::StringRef keyText = ferrox::corlib::ObjectToString(entryKey.Get());
                WriteFromObject(keyText ? keyText->ToUtf8() : std::string(), e->get_Value().Get());
            }
            End(start);
            return;
        }
        WriteHeader(Bson::TYPE_OBJECT, key);
        WriteRecord(value);
    }

    BsonWriter& m_W;
    int m_Depth = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading

bool IsListType(const Class* cls) {
    // Object is turned away because it says nothing about the wanted type, and arrays because
    // callers build them through ToArray.
    if (!cls || cls->IsArray() || cls == ferrox::ClassOf<System::Object>())
        return false;
    return InfoOf(cls).isList;
}

bool IsMapType(const Class* cls) {
    return cls && cls != ferrox::ClassOf<System::Object>() && InfoOf(cls).isDictionary;
}

// A null result means the element type is unknown; the items are then read or converted without a
// target.
const Class* FirstTypeArgument(const Class* cls) {
    if (!cls)
        return nullptr;
    if (cls->IsArray())
        return cls->elementClass;
    const TypeInfo& info = InfoOf(cls);
    return info.genericArgs.empty() ? nullptr : info.genericArgs[0];
}

ObjectRef LocalDate(std::int64_t milliseconds) {
    return ferrox::Box(Bson::ConvertUnixTimestampToDateTime(milliseconds));
}

// Builds an array of `cls`'s element class from the items.
ObjectRef ToArray(const Class* arrayClass, const std::vector<ObjectRef>& items) {
    const Class* element = arrayClass->elementClass;
    ferrox::Ref<System::Array> array =
        ferrox::NewArray(element, static_cast<std::int32_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        Vorn::JsonSupport::StoreValue(element, array->ElementAt(static_cast<std::int32_t>(i)),
                                      items[i].Get());
    return array;
}

const Class* ResolveCustomType(std::string_view name);
ObjectRef ParseDictionaryToObject(System::Object* map, const Class* cls);

// The string of UTF-8 text. Most texts of the protocol (identifiers, names, member names) are
// plain ASCII: those are widened in one pass into a buffer on the stack and copied once into
// the new string; anything else goes through the class library's full UTF-8 decoder.
ferrox::StringRef TextOf(std::string_view utf8) {
    char16_t units[256];
    // A text of exactly 256 bytes still fits. If a byte of 0x80 or more turns up later, the part
    // already widened is dropped and the text is decoded again from its start.
    if (utf8.size() > std::size(units))
        return ferrox::NewString(utf8);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80)
            return ferrox::NewString(utf8);
        units[i] = c;
    }
    return ferrox::NewStringUtf16(std::u16string_view(units, utf8.size()));
}

// Whether two short byte runs are equal: keys are a few bytes long, so they are compared eight
// bytes at a time inline rather than through a library call.
bool SameBytes(const void* a, const void* b, std::size_t size) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    // An 11-byte key takes one step of eight bytes and three single ones. The copies through
    // memcpy are needed because neither pointer has to be aligned. Both runs must hold size bytes,
    // which FindMember checks first.
    for (; size >= 8; size -= 8, x += 8, y += 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v)
            return false;
    }
    for (; size > 0; --size, ++x, ++y)
        if (*x != *y)
            return false;
    return true;
}

class Decoder {
public:
    explicit Decoder(BsonReader& reader) : m_R(reader) {}

    // Reads from the length bytes through the terminator and leaves the reader just after it. A
    // member whose key does not occur keeps what the constructor gave it.
    ObjectRef ReadDocument(const Class* target) {
        DepthGuard guard(m_Depth);
        if (!target || target == ferrox::ClassOf<System::Object>())
            return ReadAnonymous();
        if (IsMapType(target))
            return ReadMap(target);
        m_R.ReadInt32(); // the length is not checked: the document runs to its terminator
        const ClassPlan& plan = PlanOf(target);
        ObjectRef obj = Create(target, plan);
        std::size_t next = 0; // documents usually list their keys in declared order
        for (;;) {
            const std::uint8_t type = m_R.ReadByte();
            if (type == Bson::TERMINATOR)
                break;
            const Member* member = FindMember(plan, m_R.ReadCString(), next);
            if (!member) {
                // The value of an unknown key still has to be read, or its first byte would be
                // taken for the next type.
                ReadValue(type, nullptr);
                continue;
            }
            if (member->field) {
                void* addr = Vorn::JsonSupport::FieldAddress(*member, obj.Get());
                if (StoreFast(type, member->type, addr))
                    continue;
                Vorn::JsonSupport::StoreValue(member->type, addr, ReadValue(type, member->type));
            } else {
                Vorn::JsonSupport::SetMemberValue(*member, obj.Get(),
                                                  ReadValue(type, member->type));
            }
        }
        return obj;
    }

private:
    // A new object through its parameterless constructor (looked up once per class).
    static ObjectRef Create(const Class* cls, const ClassPlan& plan) {
        if (!plan.plainRecord)
            return Vorn::JsonSupport::CreateInstance(cls);
        ObjectRef made = ferrox::NewObject(cls);
        if (plan.constructor) {
            // Receives an exception raised by the constructor, which is then passed on so that a
            // half-built object is not returned.
            ferrox::ExceptionRef raised;
            ferrox::Invoke(plan.constructor, made.Get(), nullptr, &raised);
            if (raised)
                ferrox::Raise(raised);
        }
        return made;
    }

    // The member a key names; a byte above 127 reads as '?', as the key was written. The search
    // starts at `next` (the member after the last one found) and wraps around, so keys in
    // declared order are found at the first comparison.
    static const Member* FindMember(const ClassPlan& plan, std::span<const std::uint8_t> bytes,
                                    std::size_t& next) {
        const std::size_t count = plan.settable.size();
        for (std::size_t n = 0; n < count; ++n) {
            // Wraps without a division. With 5 members and next at 3, the indexes tried are 3, 4,
            // 0, 1, 2.
            const std::size_t index = next + n < count ? next + n : next + n - count;
            const std::string& key = plan.settable[index].key;
            if (key.size() != bytes.size())
                continue;
            // Keys are ASCII: equal bytes match; only a key holding '?' may match other bytes.
            bool same = SameBytes(key.data(), bytes.data(), bytes.size());
            // The key "a?" matches the bytes 61 3F directly and 61 E9 through this slower
            // comparison.
            if (!same && key.find('?') != std::string::npos) {
                same = true;
                for (std::size_t i = 0; i < bytes.size() && same; ++i)
                    same = key[i] == (bytes[i] < 128 ? static_cast<char>(bytes[i]) : '?');
            }
            if (same) {
                // Moves on only after a match, so an unknown key does not disturb the expected
                // order. A key that occurs twice is found again by wrapping round and its member
                // is set a second time.
                next = index + 1 < count ? index + 1 : 0;
                return plan.settable[index].member;
            }
        }
        return nullptr;
    }

    std::u16string ReadKey() {
        std::span<const std::uint8_t> bytes = m_R.ReadCString();
        std::u16string key(bytes.size(), u'?');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] < 128)
                key[i] = static_cast<char16_t>(bytes[i]);
        return key;
    }

    // The result is a view of the reader's bytes, without the closing zero, and has to be used or
    // copied while they exist.
    std::string_view ReadStringBytes() {
        const std::int32_t length = m_R.ReadInt32();
        // Even an empty string has length 1 for its zero. Refusing 0 and below also keeps a
        // negative length from turning into a huge size in the cast.
        if (length <= 0)
            RaiseFormat("BSON string with a length of " + std::to_string(length));
        std::span<const std::uint8_t> bytes = m_R.ReadSpan(static_cast<std::size_t>(length));
        if (bytes.back() != 0)
            RaiseFormat("BSON string without its terminating zero");
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1};
    }

    // Common field types stored without a box.
    bool StoreFast(std::uint8_t type, const Class* cls, void* addr) {
        // Each case checks the type before it reads, and a new case must do the same: after a
        // false return, ReadDocument gives the same value to ReadValue, which expects the reader
        // to be still at its first byte.
        if (cls->isEnum) {
            if (type != Bson::TYPE_STRING)
                return false;
            StoreEnum(cls, addr, ParseEnumName(cls, ReadStringBytes()));
            return true;
        }
        if (cls == ferrox::ClassOf<System::DateTime>()) {
            // Both types carry an eight-byte count of milliseconds, so they are read the same way.
            if (type != Bson::TYPE_UTCDATE && type != Bson::TYPE_INT64)
                return false;
            *static_cast<System::DateTime*>(addr) =
                Bson::ConvertUnixTimestampToDateTime(m_R.ReadInt64());
            return true;
        }
        switch (cls->type.code) {
        case ferrox::TypeCode::I4:
            if (type != Bson::TYPE_INT32 || cls->isEnum)
                return false;
            *static_cast<std::int32_t*>(addr) = m_R.ReadInt32();
            return true;
        case ferrox::TypeCode::I8:
            if (type != Bson::TYPE_INT64 || cls->isEnum)
                return false;
            *static_cast<std::int64_t*>(addr) = m_R.ReadInt64();
            return true;
        case ferrox::TypeCode::R8:
            if (type != Bson::TYPE_DOUBLE)
                return false;
            *static_cast<double*>(addr) = m_R.ReadDouble();
            return true;
        case ferrox::TypeCode::R4:
            if (type != Bson::TYPE_DOUBLE)
                return false;
            *static_cast<float*>(addr) = static_cast<float>(m_R.ReadDouble());
            return true;
        case ferrox::TypeCode::Boolean:
            if (type != Bson::TYPE_BOOLEAN)
                return false;
            *static_cast<bool*>(addr) = m_R.ReadByte() != 0;
            return true;
        case ferrox::TypeCode::String:
            if (type != Bson::TYPE_STRING)
                return false;
            static_cast<ferrox::RefBase*>(addr)->Assign(TextOf(ReadStringBytes()).Get());
            return true;
        default:
            return false;
        }
    }

    // The target guides the result but is not enforced: an int32 read for a string member comes
    // back as a boxed int32, and the code that stores it has to cope. Null stands for a BSON null
    // as well as for an unknown type.
    ObjectRef ReadValue(std::uint8_t type, const Class* target) {
        switch (type) {
        case Bson::TYPE_DOUBLE: {
            const double value = m_R.ReadDouble();
            // Without a target the number is narrowed to float. A target of Object is not the same
            // as none: it keeps the double.
            if (!target || target->type.code == ferrox::TypeCode::R4)
                return ferrox::Box(static_cast<float>(value));
            return ferrox::Box(value);
        }
        case Bson::TYPE_STRING: {
            std::string_view text = ReadStringBytes();
            if (target && target->isEnum) {
                return EnumBox(target, ParseEnumName(target, text));
            }
            return TextOf(text);
        }
        case Bson::TYPE_OBJECT:
            // ReadMap counts its own level. Going through ReadDocument, the same map would be
            // counted twice.
            if (IsMapType(target))
                return ReadMap(target);
            return ReadDocument(target);
        case Bson::TYPE_ARRAY:
            return ReadList(target);
        case Bson::TYPE_BINARY: {
            const std::int32_t length = m_R.ReadInt32();
            // Checked before the cast, where -1 would become an enormous size. A length of 0 is
            // valid and gives an empty array.
            if (length < 0)
                RaiseFormat("BSON binary with a length of " + std::to_string(length));
            m_R.ReadByte(); // subtype
            std::span<const std::uint8_t> bytes = m_R.ReadSpan(static_cast<std::size_t>(length));
            auto array = ferrox::ArrayRef<std::uint8_t>::New(length);
            // memcpy requires valid pointers even for zero bytes, and an empty array or span need
            // not have one.
            if (length > 0)
                std::memcpy(array.begin(), bytes.data(), bytes.size());
            return array;
        }
        case Bson::TYPE_BOOLEAN:
            return ferrox::Box(m_R.ReadByte() != 0);
        case Bson::TYPE_UTCDATE:
            return LocalDate(m_R.ReadInt64());
        case Bson::TYPE_NULL:
            return {};
        case Bson::TYPE_INT32:
            return ferrox::Box(m_R.ReadInt32());
        case Bson::TYPE_INT64: {
            const std::int64_t value = m_R.ReadInt64();
            if (target == ferrox::ClassOf<System::DateTime>())
                return LocalDate(value);
            return ferrox::Box(value);
        }
        default:
            // Not a type of the table: null, and no value bytes are consumed.
            return {};
        }
    }

    // BoxValue takes an address, so the value goes through a buffer of eight bytes, as wide as the
    // value itself.
    static ObjectRef EnumBox(const Class* enumClass, std::int64_t value) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, &value, sizeof bytes); // little-endian: the low bytes come first
        return ferrox::BoxValue(enumClass, bytes);
    }

    ObjectRef ReadMap(const Class* mapClass) {
        DepthGuard guard(m_Depth);
        // The length is ignored, but its bytes must be consumed to reach the first type byte.
        m_R.ReadInt32();
        ObjectRef map = Vorn::JsonSupport::CreateInstance(mapClass);
        const TypeInfo& info = InfoOf(mapClass);
        // The second type argument is the value type. Map classes with fewer than two arguments
        // have their values read without a target.
        const Class* valueTarget = info.genericArgs.size() > 1 ? info.genericArgs[1] : nullptr;
        for (;;) {
            const std::uint8_t type = m_R.ReadByte();
            if (type == Bson::TERMINATOR)
                break;
            ferrox::StringRef key = ferrox::NewStringUtf16(ReadKey());
            ObjectRef value = ReadValue(type, valueTarget);
            Vorn::JsonSupport::AddToDictionary(map.Get(), key.Get(), value.Get());
        }
        return map;
    }

    ObjectRef ReadList(const Class* target) {
        DepthGuard guard(m_Depth);
        m_R.ReadInt32();
        const Class* itemTarget = FirstTypeArgument(target);
        // Items are gathered first because an array needs its size when it is made, and that is
        // known only at the terminator.
        std::vector<ObjectRef> items;
        for (;;) {
            const std::uint8_t type = m_R.ReadByte();
            if (type == Bson::TERMINATOR)
                break;
            // The index keys are skipped unread: items keep the order of the document, even if the
            // keys say "5" and then "2".
            m_R.ReadCString();
            items.push_back(ReadValue(type, itemTarget));
        }
        if (target && target->IsArray())
            return ToArray(target, items);
        ObjectRef list = IsListType(target) ? Vorn::JsonSupport::CreateInstance(target)
                                            : ObjectRef(ObjectList::New());
        for (ObjectRef& item : items)
            Vorn::JsonSupport::AddToCollection(list.Get(), item.Get());
        return list;
    }

    ObjectRef ReadAnonymous() {
        // The whole map is read before the marker is looked up, so @customType may stand anywhere
        // in the document. Nested untyped documents pass through here first, so by the time an
        // outer object is built its inner custom objects already exist.
        ObjectRef map = ReadMap(ferrox::ClassOf<TextMap>());
        auto* typed = static_cast<TextMap*>(map.Get());
        ObjectRef* custom = typed->Lookup(ferrox::NewString("@customType"));
        // Without a marker, or with one that is not a string, the dictionary itself is the result.
        if (!custom || !*custom || (*custom)->GetClass() != ferrox::ClassOf<System::String>())
            return map;
        const std::string name = ferrox::ToUtf8(static_cast<System::String*>(custom->Get()));
        const Class* cls = ResolveCustomType(name);
        if (!cls)
            return map;
        return ParseDictionaryToObject(map.Get(), cls);
    }

    BsonReader& m_R;
    int m_Depth = 0;
};

// Images are searched in the order of Images(), and the first one that knows the name wins. Null
// means none does.
const Class* FindClassByFullName(std::string_view fullName) {
    for (ferrox::Image* image : ferrox::Images()) {
        auto it = image->byFullName.find(fullName);
        if (it != image->byFullName.end())
            return it->second;
    }
    return nullptr;
}

const Class* ResolveCustomType(std::string_view name) {
    BsonLog("[BsonDeserializer] @customType included in response (for deserialization from "
            "Dictionary): " +
                std::string(name),
            0);
    BsonLog("[BsonDeserializer] Checking type to assembly mapping for (CGS) registered types", 0);
    CustomTypes& types = Types();
    // Held until the function returns, with the log function called under it. That function must
    // therefore not register, unregister or map types: asking for the exclusive lock on the same
    // thread would block forever.
    std::shared_lock lock(types.lock);
    // The mapping is asked first, so it can redirect a name that is also the full name of a class.
    auto mapped = types.mapping.find(name);
    const Class* found = nullptr;
    if (mapped != types.mapping.end()) {
        found = FindClassByFullName(mapped->second);
        // A mapping that leads nowhere ends the decoding with an exception, whereas a name that is
        // simply unknown returns null and leaves the caller its dictionary.
        if (!found)
            ferrox::Throw<System::InvalidOperationException>("Could not load type '" +
                                                             mapped->second + "'.");
        BsonLog("[BsonDeserializer] found the type in assembly mapping: " + found->FullName(), 0);
    } else if ((found = FindClassByFullName(name)) != nullptr) {
        BsonLog("[BsonDeserializer] found the type directly from @customType string.", 0);
    } else {
        // Only the registered classes are searched, by short name: received data never names
        // an arbitrary class of the program.
        BsonLog("[BsonDeserializer] type not found in assembly mapping or directly from "
                "@customType, checking registered types..",
                2);
        for (const Class* cls : types.allowed)
            if (cls->name == name) {
                found = cls;
                BsonLog("[BsonDeserializer] found the type in the registered types: " +
                            cls->FullName(),
                        0);
                break;
            }
        BsonLog("[BsonDeserializer] Checked for @customType in " +
                    std::to_string(types.allowed.size()) + " registered types",
                0);
    }
    // The mapping and the full-name search can find any class of the loaded images, so both
    // results must pass this test. A class found by short name came from the set itself.
    if (found && !types.allowed.count(found)) {
        BsonLog("[BsonDeserializer] @customType names a class that is not a registered message "
                "or custom game-server type: " +
                    found->FullName(),
                2);
        return nullptr;
    }
    return found;
}

ObjectRef ConvertValue(System::Object* value, const Class* target);

ObjectRef ParseListToList(System::Object* list, const Class* target) {
    // Returns the same list when the target asks for nothing more specific or is not a list at
    // all.
    if (!target || target == ferrox::ClassOf<System::Object>() ||
        target == ferrox::ClassOf<ObjectList>() || (!target->IsArray() && !IsListType(target)))
        return ObjectRef(list);
    // The cast is unchecked. ConvertValue has compared the class with ObjectList before it calls.
    auto* items = static_cast<ObjectList*>(list);
    const Class* itemTarget = FirstTypeArgument(target);
    std::vector<ObjectRef> converted;
    for (std::int32_t i = 0; i < items->Count(); ++i)
        converted.push_back(ConvertValue(items->get_Item(i).Get(), itemTarget));
    if (target->IsArray())
        return ToArray(target, converted);
    ObjectRef result = Vorn::JsonSupport::CreateInstance(target);
    for (ObjectRef& item : converted)
        Vorn::JsonSupport::AddToCollection(result.Get(), item.Get());
    return result;
}

// Fits a value that was read without a target to the type of the member it is meant for. Lists and
// dictionaries are converted item by item through mutual recursion with ParseListToList and
// ParseDictionaryToObject.
ObjectRef ConvertValue(System::Object* value, const Class* target) {
    if (!value)
        return {};
    const Class* cls = value->GetClass();
    // The exact class is compared, since untyped reading builds just these two containers. An
    // inner object already rebuilt from its own @customType passes through to the end unchanged.
    if (cls == ferrox::ClassOf<TextMap>())
        return ParseDictionaryToObject(value, target);
    if (cls == ferrox::ClassOf<ObjectList>())
        return ParseListToList(value, target);
    if (target && target->isEnum && cls == ferrox::ClassOf<System::String>()) {
        const std::int64_t parsed =
            ParseEnumName(target, ferrox::ToUtf8(static_cast<System::String*>(value)));
        std::uint8_t bytes[8];
        std::memcpy(bytes, &parsed, sizeof bytes);
        return ferrox::BoxValue(target, bytes);
    }
    // A date sent as an int64 could not be recognised while the member's type was unknown; here it
    // is. UTC dates were already converted on reading.
    if (target == ferrox::ClassOf<System::DateTime>() && cls == ferrox::ClassOf<std::int64_t>())
        return LocalDate(ferrox::UnboxAs<std::int64_t>(value));
    return ObjectRef(value);
}

// Fills a new object of cls from the entries of map, which must be a TextMap. Entries without a
// matching instance member are skipped, the @customType marker among them unless the class has a
// member of that name.
ObjectRef ParseDictionaryToObject(System::Object* map, const Class* cls) {
    if (!cls || cls == ferrox::ClassOf<System::Object>() || cls == ferrox::ClassOf<TextMap>())
        return ObjectRef(map);
    ObjectRef obj = Vorn::JsonSupport::CreateInstance(cls);
    const TypeInfo& info = InfoOf(cls);
    for (auto [key, value] : *static_cast<TextMap*>(map)) {
        const std::u16string name(key->View());
        // Fields are tried before properties, the same preference PlanOf gives them.
        const Member* member = info.FindField(name);
        if (!member || member->isStatic) {
            member = info.FindProperty(name);
            if (!member || !member->setter || member->isStatic)
                continue;
        }
        ObjectRef converted;
        // Doubles inside a map were kept as doubles because their value type is not float, so a
        // float member needs the narrowing that ReadValue does when it knows the target.
        if (member->type->type.code == ferrox::TypeCode::R4 && value &&
            value->GetClass() == ferrox::ClassOf<double>())
            converted = ferrox::Box(static_cast<float>(ferrox::UnboxAs<double>(value.Get())));
        else
            converted = ConvertValue(value.Get(), member->type);
        Vorn::JsonSupport::SetMemberValue(*member, obj.Get(), std::move(converted));
    }
    return obj;
}

} // namespace

// Returns a view of the reader's bytes without the zero and moves past the zero: for 61 62 00 the
// view has 2 bytes and the position advances by 3. If no zero is left, the position stays where it
// was.
std::span<const std::uint8_t> BsonReader::ReadCString() {
    const std::uint8_t* begin = m_Bytes.data() + m_Position;
    const void* zero = std::memchr(begin, 0, Remaining());
    if (!zero)
        ferrox::Throw<System::IO::EndOfStreamException>(
            "Unable to read beyond the end of the stream.");
    const std::size_t count =
        static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - begin);
    m_Position += count + 1;
    return {begin, count};
}

void BsonReader::Need(std::size_t count) const {
    // Compared with what remains and not added to the position, so a huge count cannot wrap round
    // and pass.
    if (count > Remaining())
        ferrox::Throw<System::IO::EndOfStreamException>(
            "Unable to read beyond the end of the stream.");
}

// The result does not count the terminator, so it is one less than the length stored in the
// document. If writing fails part way, the bytes already written stay in the writer.
std::int32_t Bson::Serialize(System::Object* obj, BsonWriter& writer) {
    if (!obj)
        ferrox::Throw<System::ArgumentNullException>("obj");
    return Encoder(writer).WriteRecord(obj);
}

std::vector<std::uint8_t> Bson::SerializeToByteArray(System::Object* obj, BsonWriter& writer) {
    const std::size_t start = writer.Position();
    Serialize(obj, writer);
    // Copied before the rewind; afterwards the caller can use the writer again from the same
    // position.
    std::vector<std::uint8_t> copy = writer.Bytes();
    writer.Seek(start);
    return copy;
}

std::vector<std::uint8_t> Bson::SerializeToByteArray(System::Object* obj) {
    BsonWriter writer;
    writer.Reserve(256);
    Serialize(obj, writer);
    return writer.Take();
}

// Puts the text in as it stands: no type, key, length or terminator, and no base64 conversion
// either.
void Bson::SerializeBase64String(std::string_view text, BsonWriter& writer) {
    writer.WriteBytes(text.data(), text.size());
}

// Uses a fresh Decoder, so the nesting count starts at zero. A null target gives a dictionary or
// the object named by @customType.
ferrox::ObjectRef Bson::Deserialize(const ferrox::Class* target, BsonReader& reader) {
    return Decoder(reader).ReadDocument(target);
}

ferrox::ObjectRef Bson::DeserializeFromBson(std::span<const std::uint8_t> bytes,
                                            const ferrox::Class* target) {
    // Decoding stops at the outer document's terminator, so bytes after it are not looked at.
    BsonReader reader(bytes);
    return Deserialize(target, reader);
}

std::int64_t Bson::ConvertDateTimeToUnixTimestamp(System::DateTime value) {
    // Values of unspecified kind are converted too, not just local ones.
    if (value.Kind() != System::DateTimeKind::Utc)
        value = value.ToUniversalTime();
    // A tick is 100 nanoseconds, so 10000 of them make a millisecond.
    const double milliseconds =
        static_cast<double>(value.Ticks() - System::DateTime::UnixEpochTicks) / 10000.0;
    // In the default rounding mode halves go to the even neighbour: 15000 ticks are 1.5 and give
    // 2, and 25000 ticks are 2.5 and give 2 as well.
    return static_cast<std::int64_t>(std::nearbyint(milliseconds));
}

System::DateTime Bson::ConvertUnixTimestampToDateTime(std::int64_t milliseconds) {
    // The bounds are tested before the multiplication by 10000, which could otherwise overflow.
    if (milliseconds > (System::DateTime::MaxTicks - System::DateTime::UnixEpochTicks) / 10000 ||
        milliseconds < -System::DateTime::UnixEpochTicks / 10000)
        ferrox::Throw<System::ArgumentOutOfRangeException>(
            "The date is outside the range of DateTime: " + std::to_string(milliseconds) + " ms");
    // 1500 milliseconds add 15,000,000 ticks to the epoch. The result is in local time, so a UTC
    // value does not come back with its original kind.
    return GetUnixTimestampDateTime().AddTicks(milliseconds * 10000).ToLocalTime();
}

// The UTC kind matters: ToLocalTime needs it to know what it is converting from.
System::DateTime Bson::GetUnixTimestampDateTime() {
    return System::DateTime::FromTicks(System::DateTime::UnixEpochTicks, System::DateTimeKind::Utc);
}

// Null switches logging off. The function may be called from several threads at once, and a call
// already under way may still use the previous one.
void SetBsonLog(BsonLogFunction log) noexcept {
    s_Log.store(log);
}

void BsonLog(std::string_view text, std::int32_t level) {
    // Loaded once into a local, so a change to null between the test and the call does no harm.
    if (BsonLogFunction log = s_Log.load())
        log(text, level);
}

// The class is remembered by its address. Registering it twice changes nothing.
void RegisterCustomType(const ferrox::Class* cls) {
    std::unique_lock lock(Types().lock);
    Types().allowed.insert(cls);
}

// Does nothing for a class that is not registered. Documents resolved afterwards keep their
// dictionary when they name this class.
void UnregisterCustomType(const ferrox::Class* cls) {
    std::unique_lock lock(Types().lock);
    Types().allowed.erase(cls);
}

bool IsRegisteredCustomType(const ferrox::Class* cls) {
    std::shared_lock lock(Types().lock);
    return Types().allowed.count(cls) != 0;
}

// Replaces an earlier mapping of the same name. The full name is not checked here but when a
// document uses it, and the class must also be registered to be accepted.
void SetCustomTypeMapping(std::string name, std::string fullName) {
    std::unique_lock lock(Types().lock);
    Types().mapping.insert_or_assign(std::move(name), std::move(fullName));
}

void ClearCustomTypeMappings() {
    std::unique_lock lock(Types().lock);
    Types().mapping.clear();
}

// No members are described: PlanOf merely asks whether a class derives from this interface, to
// decide about the @customType marker.
FERROX_DESCRIBE(IJsonSerializable) {}

void RegisterSerializationClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IJsonSerializable>(image, "CoreLib.Serialization");
}

} // namespace CoreLib::Serialization
