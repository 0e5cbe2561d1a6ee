// Writing: one pass of recursion over the object graph into a UTF-16 buffer. What the writer
// learns about a class (how its objects are written, its members' keys, its enumeration texts)
// is worked out once per Encode call and reused for every object of that class.
#include "Json/MarlJSON/CodecGuard.h"
#include "Json/MarlJSON/EntityReferences.h"
#include "Json/MarlJSON/JSONCodec.h"
#include "Json/Support/Values.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/runtime/Box.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

namespace Vorn::MarlJSON {

using JsonSupport::InfoOf;
using JsonSupport::Member;
using JsonSupport::TypeInfo;
using JsonSupport::ValueKind;

namespace {

// Deeper graphs are almost certainly cycles, which would otherwise recurse until the stack ends.
constexpr int kMaxEncodeDepth = 512;

// The size of the last text written on this thread: the next buffer starts about that large.
thread_local std::size_t t_LastSize = 0;

// A growable UTF-16 buffer written through raw pointers: callers reserve room for what they
// are about to write, write it, and commit the new end.
class Output {
public:
    explicit Output(std::size_t capacity)
        : m_Data(std::make_unique_for_overwrite<char16_t[]>(capacity)), m_Capacity(capacity) {}

    // Room for `count` more characters; the returned pointer is where they go.
    char16_t* Reserve(std::size_t count) {
        if (m_Capacity - m_Size < count)
            Grow(count);
        return m_Data.get() + m_Size;
    }
    void Commit(char16_t* end) noexcept { m_Size = static_cast<std::size_t>(end - m_Data.get()); }

    void Put(char16_t c) {
        *Reserve(1) = c;
        ++m_Size;
    }
    void Put(std::u16string_view text) {
        char16_t* out = Reserve(text.size());
        std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
        m_Size += text.size();
    }
    void Ascii(std::string_view text) {
        char16_t* out = Reserve(text.size());
        for (char c : text)
            *out++ = static_cast<unsigned char>(c);
        m_Size += text.size();
    }

    std::u16string_view View() const noexcept { return {m_Data.get(), m_Size}; }

private:
    void Grow(std::size_t count) {
        const std::size_t capacity = std::max(m_Capacity * 2, m_Size + count);
        auto data = std::make_unique_for_overwrite<char16_t[]>(capacity);
        std::memcpy(data.get(), m_Data.get(), m_Size * sizeof(char16_t));
        m_Data = std::move(data);
        m_Capacity = capacity;
    }

    std::unique_ptr<char16_t[]> m_Data;
    std::size_t m_Size = 0;
    std::size_t m_Capacity = 0;
};

// The first double quote, backslash or control character (below U+0020) in [begin, end), or
// end. Four characters are tested at a time: a lane of `word ^ pattern` is zero exactly where
// the character matches, and a lane below 0x20 borrows into its high bit when 0x20 is taken
// from it (no lane's high bit is set before).
const char16_t* FindSpecial(const char16_t* begin, const char16_t* end) noexcept {
    constexpr std::uint64_t kOnes = 0x0001000100010001ull;
    constexpr std::uint64_t kHigh = 0x8000800080008000ull;
    constexpr std::uint64_t kQuotes = kOnes * u'"';
    constexpr std::uint64_t kSlashes = kOnes * u'\\';
    constexpr std::uint64_t kSpaces = kOnes * 0x20;
    const char16_t* p = begin;
    while (end - p >= 4) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t quotes = word ^ kQuotes;
        const std::uint64_t slashes = word ^ kSlashes;
        const std::uint64_t special = ((quotes - kOnes) & ~quotes & kHigh) |
                                      ((slashes - kOnes) & ~slashes & kHigh) |
                                      ((word - kSpaces) & ~word & kHigh);
        if (special)
            break;
        p += 4;
    }
    while (p < end && *p != u'"' && *p != u'\\' && *p >= 0x20)
        ++p;
    return p;
}

// The most characters one text character takes when written: a control character's \u00XX.
constexpr std::size_t kMaxEscapedLength = 6;

// Texts are written as JSON strings: a double quote and a backslash get a backslash of their
// own; the control characters below U+0020 are escaped (\b \f \n \r \t, the others \u00XX);
// everything else, the slash included, goes out as it is. Writes at most kMaxEscapedLength times
// the text's length.
char16_t* WriteEscaped(char16_t* out, std::u16string_view text) noexcept {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t* special = FindSpecial(p, end);
        std::memcpy(out, p, static_cast<std::size_t>(special - p) * sizeof(char16_t));
        out += special - p;
        if (special == end)
            break;
        const char16_t c = *special;
        *out++ = u'\\';
        switch (c) {
        case u'"':
        case u'\\':
            *out++ = c;
            break;
        case u'\b':
            *out++ = u'b';
            break;
        case u'\f':
            *out++ = u'f';
            break;
        case u'\n':
            *out++ = u'n';
            break;
        case u'\r':
            *out++ = u'r';
            break;
        case u'\t':
            *out++ = u't';
            break;
        default:
            *out++ = u'u';
            *out++ = u'0';
            *out++ = u'0';
            *out++ = kHex[(c >> 4) & 0xF];
            *out++ = kHex[c & 0xF];
            break;
        }
        p = special + 1;
    }
    return out;
}

std::u16string EscapedText(std::u16string_view text) {
    std::u16string escaped(kMaxEscapedLength * text.size(), u'\0');
    escaped.resize(static_cast<std::size_t>(WriteEscaped(escaped.data(), text) - escaped.data()));
    return escaped;
}

// How the objects of a class are written.
enum class Shape : std::uint8_t {
    Value,      // value classes: Raw
    String,     // System.String
    Entity,     // reference entities: "@" and the id
    Array,      // one-dimensional arrays
    Sequence,   // generic enumerables of one argument
    Pair,       // KeyValuePair`2
    Dictionary, // generic dictionaries
    Object,     // members in braces
};

struct ClassPlan;

// A field or property with its key ("name":) already escaped.
struct MemberPlan {
    const Member* member = nullptr;
    std::u16string key;
    ClassPlan* type = nullptr; // fields: the declared class's plan, made on first use
};

struct ClassPlan {
    const ferrox::Class* cls = nullptr;
    const TypeInfo* info = nullptr;
    Shape shape = Shape::Object;
    bool membersReady = false;
    std::u16string typeMember;       // "@type":"Name" for polymorphic classes, else empty
    std::vector<MemberPlan> fields;  // Object shape, after MakeMembers
    std::vector<MemberPlan> getters; // readable properties
    std::vector<std::pair<std::int64_t, std::u16string>> enumTexts; // escaped, quotes included
};

class Writer {
public:
    explicit Writer(PolymorphTypes polymorph)
        : m_Out(std::max<std::size_t>(256, t_LastSize + t_LastSize / 8)), m_Polymorph(polymorph) {
        m_EntityClass = GetEntityReferences().entityClass();
    }

    std::u16string_view Text() const noexcept { return m_Out.View(); }

    void Object(System::Object* obj) {
        if (!obj) {
            m_Out.Ascii("null");
            return;
        }
        ClassPlan& plan = PlanOf(obj->GetClass());
        switch (plan.shape) {
        case Shape::Value:
            Raw(plan, ferrox::Unbox(obj));
            return;
        case Shape::String:
            Quoted(static_cast<System::String*>(obj)->View());
            return;
        case Shape::Entity: {
            ferrox::StringRef id = GetEntityReferences().idOf(obj);
            m_Out.Ascii("\"@");
            Escaped(id ? id->View() : std::u16string_view());
            m_Out.Put(u'"');
            return;
        }
        default:
            break;
        }
        Enter();
        switch (plan.shape) {
        case Shape::Array:
            ArrayBody(static_cast<System::Array*>(obj));
            break;
        case Shape::Sequence:
            Sequence(obj);
            break;
        case Shape::Pair:
            Pair(*plan.info, obj);
            break;
        case Shape::Dictionary:
            Dictionary(*plan.info, obj);
            break;
        default:
            ObjectBody(plan, obj, reinterpret_cast<const char*>(obj));
            break;
        }
        --m_Depth;
    }

private:
    // Plans live as long as the writer; a small open-addressed table finds them by class.
    ClassPlan& PlanOf(const ferrox::Class* cls) {
        if (m_Table.empty())
            m_Table.assign(64, nullptr);
        std::size_t mask = m_Table.size() - 1;
        std::size_t slot = Hash(cls) & mask;
        while (ClassPlan* plan = m_Table[slot]) {
            if (plan->cls == cls)
                return *plan;
            slot = (slot + 1) & mask;
        }
        m_Plans.push_back(MakePlan(cls));
        ClassPlan* plan = m_Plans.back().get();
        if (2 * m_Plans.size() > m_Table.size()) {
            std::vector<ClassPlan*> table(2 * m_Table.size(), nullptr);
            mask = table.size() - 1;
            for (const auto& p : m_Plans) {
                std::size_t s = Hash(p->cls) & mask;
                while (table[s])
                    s = (s + 1) & mask;
                table[s] = p.get();
            }
            m_Table = std::move(table);
        } else {
            m_Table[slot] = plan;
        }
        return *plan;
    }
    static std::size_t Hash(const ferrox::Class* cls) noexcept {
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(cls) >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }

    std::unique_ptr<ClassPlan> MakePlan(const ferrox::Class* cls) {
        auto plan = std::make_unique<ClassPlan>();
        plan->cls = cls;
        const TypeInfo& info = InfoOf(cls);
        plan->info = &info;
        if (cls->valueType)
            plan->shape = Shape::Value;
        else if (cls->type.code == ferrox::TypeCode::String)
            plan->shape = Shape::String;
        else if (m_EntityClass && ferrox::IsSubclassOf(cls, m_EntityClass))
            plan->shape = Shape::Entity;
        else if (info.kind == ValueKind::Array)
            plan->shape = Shape::Array;
        else if (info.genericDefinition && info.genericArgs.size() == 1 && info.isEnumerable)
            plan->shape = Shape::Sequence;
        else if (info.keyValuePair)
            plan->shape = Shape::Pair;
        else if (info.genericDefinition && (info.isDictionary || info.linqDictionaryName))
            plan->shape = Shape::Dictionary;
        else
            plan->shape = Shape::Object;
        return plan;
    }

    // The member keys of an Object-shaped plan (or a value struct's), made when first written.
    void MakeMembers(ClassPlan& plan) {
        const TypeInfo& info = *plan.info;
        if (IsPolymorph(plan.cls))
            plan.typeMember = u"\"@type\":\"" + EscapedText(info.simpleName) + u"\"";
        for (const Member& m : info.fields) {
            if (!m.type)
                detail::ThrowUnregisteredMember(info, m);
            plan.fields.push_back({&m, MemberKey(m), nullptr});
        }
        for (const Member& m : info.properties)
            if (m.getter)
                plan.getters.push_back({&m, MemberKey(m), nullptr});
        plan.membersReady = true;
    }
    static std::u16string MemberKey(const Member& m) {
        return u"\"" + EscapedText(m.name) + u"\":";
    }

    void Enter() {
        if (++m_Depth > kMaxEncodeDepth)
            ThrowJSONException("Object graph is nested too deeply (a cycle?)");
    }
    void Escaped(std::u16string_view text) {
        char16_t* out = m_Out.Reserve(kMaxEscapedLength * text.size());
        m_Out.Commit(WriteEscaped(out, text));
    }
    void Quoted(std::u16string_view text) {
        char16_t* out = m_Out.Reserve(kMaxEscapedLength * text.size() + 2);
        *out++ = u'"';
        out = WriteEscaped(out, text);
        *out++ = u'"';
        m_Out.Commit(out);
    }
    template <class N> void Number(N value) {
        char buffer[24];
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_Out.Ascii(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    void Date(std::uint64_t dateData) {
        char chars[JsonSupport::kDateTimeTextSize];
        if (!JsonSupport::DateTimeChars(dateData, chars)) {
            m_Out.Put(u'"');
            m_Out.Ascii(JsonSupport::DateTimeText(dateData));
            m_Out.Put(u'"');
            return;
        }
        char16_t* out = m_Out.Reserve(JsonSupport::kDateTimeTextSize + 2);
        *out++ = u'"';
        for (char c : chars)
            *out++ = static_cast<char16_t>(c);
        *out++ = u'"';
        m_Out.Commit(out);
    }
    // Enumeration texts are looked up once per value and kept, escaped and quoted.
    void EnumValue(ClassPlan& plan, const void* data) {
        const TypeInfo& info = *plan.info;
        // The stored bits identify the value whatever the underlying type's sign.
        const std::int64_t value = JsonSupport::ReadInteger(data, info.byteSize, false);
        auto& texts = plan.enumTexts;
        for (const auto& [known, text] : texts) {
            if (known == value) {
                m_Out.Put(text);
                return;
            }
        }
        std::u16string text =
            u"\"" + EscapedText(JsonSupport::Widen(JsonSupport::EnumText(info.cls, data))) + u"\"";
        m_Out.Put(text);
        texts.emplace_back(value, std::move(text));
    }

    // A value of a value class, from its raw storage.
    void Raw(ClassPlan& plan, const void* data) {
        const TypeInfo& info = *plan.info;
        switch (info.kind) {
        case ValueKind::Boolean:
            m_Out.Ascii(*static_cast<const bool*>(data) ? "true" : "false");
            return;
        case ValueKind::Char:
            Quoted(std::u16string_view(static_cast<const char16_t*>(data), 1));
            return;
        case ValueKind::Signed:
            Number(JsonSupport::ReadInteger(data, info.byteSize, true));
            return;
        case ValueKind::Unsigned:
            if (info.byteSize == 8)
                Number(*static_cast<const std::uint64_t*>(data));
            else
                Number(JsonSupport::ReadInteger(data, info.byteSize, false));
            return;
        case ValueKind::Single:
            m_Out.Ascii(ferrox::corlib::FormatSingle(*static_cast<const float*>(data), {}));
            return;
        case ValueKind::Double:
            m_Out.Ascii(ferrox::corlib::FormatDouble(*static_cast<const double*>(data), {}));
            return;
        case ValueKind::IntPtr:
            Number(static_cast<std::int64_t>(*static_cast<const std::intptr_t*>(data)));
            return;
        case ValueKind::Decimal:
            m_Out.Ascii(static_cast<const System::Decimal*>(data)->Format());
            return;
        case ValueKind::Enum:
            EnumValue(plan, data);
            return;
        case ValueKind::DateTime:
            Date(*static_cast<const std::uint64_t*>(data));
            return;
        default:
            break;
        }
        // Any other value struct: its members, as for objects. Field offsets count the header.
        Enter();
        if (info.properties.empty()) {
            ObjectBody(plan, nullptr, static_cast<const char*>(data) - ferrox::kObjectHeaderSize);
        } else {
            ferrox::ObjectRef box = ferrox::BoxValue(info.cls, data);
            ObjectBody(plan, box.Get(), reinterpret_cast<const char*>(box.Get()));
        }
        --m_Depth;
    }

    // A member's storage whose declared class has the plan `plan`.
    void Slot(ClassPlan& plan, const void* address) {
        if (plan.shape == Shape::Value)
            Raw(plan, address);
        else
            Object(static_cast<const ferrox::RefBase*>(address)->GetObject());
    }

    void ArrayBody(System::Array* array) {
        m_Out.Put(u'[');
        ClassPlan& element = PlanOf(array->GetElementClass());
        const std::uint32_t size = array->GetElementSize();
        const char* data = static_cast<const char*>(array->GetData());
        const std::int32_t length = array->GetLength();
        for (std::int32_t i = 0; i < length; ++i) {
            if (i > 0)
                m_Out.Put(u',');
            Slot(element, data + static_cast<std::size_t>(i) * size);
        }
        m_Out.Put(u']');
    }

    void Sequence(System::Object* obj) {
        m_Out.Put(u'[');
        if (auto* list = System::Collections::As<System::Collections::IList>(obj)) {
            const std::int32_t count = list->get_Count();
            for (std::int32_t i = 0; i < count; ++i) {
                if (i > 0)
                    m_Out.Put(u',');
                Object(list->GetItemObject(i).Get());
            }
        } else if (auto* items = System::Collections::As<System::Collections::IEnumerable>(obj)) {
            ferrox::ObjectRef enumerator = items->GetEnumerator();
            auto* e = System::Collections::As<System::Collections::IEnumerator>(enumerator.Get());
            bool first = true;
            while (e && e->MoveNext()) {
                if (!first)
                    m_Out.Put(u',');
                first = false;
                Object(e->get_Current().Get());
            }
        }
        m_Out.Put(u']');
    }

    void Key(System::Object* key) {
        if (!key)
            ThrowJSONException(JSONCodec::ERROR_JSON_KEY_MUST_BE_STRING);
        Object(key);
    }

    void Pair(const TypeInfo& info, System::Object* obj) {
        if (info.genericArgs.size() != 2)
            ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(info.cls));
        m_Out.Put(u'{');
        Key(JsonSupport::PairKey(obj).Get());
        m_Out.Put(u':');
        Object(JsonSupport::PairValue(obj).Get());
        m_Out.Put(u'}');
    }

    void Dictionary(const TypeInfo& info, System::Object* obj) {
        if (info.genericArgs.size() != 2)
            ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(info.cls));
        m_Out.Put(u'{');
        if (auto* map = System::Collections::As<System::Collections::IDictionary>(obj)) {
            ferrox::ObjectRef enumerator = map->GetDictionaryEnumerator();
            auto* e = System::Collections::As<System::Collections::IDictionaryEnumerator>(
                enumerator.Get());
            bool first = true;
            while (e && e->MoveNext()) {
                if (!first)
                    m_Out.Put(u',');
                first = false;
                Key(e->get_Key().Get());
                m_Out.Put(u':');
                Object(e->get_Value().Get());
            }
        }
        m_Out.Put(u'}');
    }

    bool IsPolymorph(const ferrox::Class* cls) const noexcept {
        return std::find(m_Polymorph.begin(), m_Polymorph.end(), cls) != m_Polymorph.end();
    }

    // `target` is the object (or box) for property getters; `base` is where field offsets
    // start.
    void ObjectBody(ClassPlan& plan, System::Object* target, const char* base) {
        if (!plan.membersReady)
            MakeMembers(plan);
        m_Out.Put(u'{');
        bool first = plan.typeMember.empty();
        m_Out.Put(plan.typeMember);
        for (MemberPlan& m : plan.fields) {
            if (!m.type)
                m.type = &PlanOf(m.member->type);
            const ferrox::Field* field = m.member->field;
            const void* address = m.member->isStatic ? field->staticAddress : base + field->offset;
            if (m.member->omittedWhenNull && m.type->shape != Shape::Value &&
                !static_cast<const ferrox::RefBase*>(address)->GetObject())
                continue; // absent from the forms written before the field existed
            if (!first)
                m_Out.Put(u',');
            first = false;
            m_Out.Put(m.key);
            Slot(*m.type, address);
        }
        for (const MemberPlan& m : plan.getters) {
            if (!first)
                m_Out.Put(u',');
            first = false;
            m_Out.Put(m.key);
            Object(JsonSupport::GetMemberValue(*m.member, target).Get());
        }
        m_Out.Put(u'}');
    }

    Output m_Out;
    PolymorphTypes m_Polymorph;
    const ferrox::Class* m_EntityClass = nullptr;
    int m_Depth = 0;
    std::vector<std::unique_ptr<ClassPlan>> m_Plans;
    std::vector<ClassPlan*> m_Table; // a power of two in size, at most half full
};

} // namespace

ferrox::StringRef JSONCodec::Encode(System::Object* obj, PolymorphTypes polymorphTypes) {
    return detail::Guarded([&] {
        Writer writer(polymorphTypes);
        writer.Object(obj);
        t_LastSize = writer.Text().size();
        return ferrox::NewStringUtf16(writer.Text());
    });
}

std::string JSONCodec::GetMessageTypeIsNotSupported(const ferrox::Class* type) {
    return "Type " + (type ? type->FullName() : std::string()) + " is not supported";
}

bool JSONCodec::Check(bool condition, std::string_view message) {
    if (!condition)
        ThrowJSONException(message);
    return true;
}

} // namespace Vorn::MarlJSON
