// Writing: one pass of recursion over the object graph into a UTF-16 buffer.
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

namespace Vorn::MarlJSON {

using JsonSupport::InfoOf;
using JsonSupport::Member;
using JsonSupport::TypeInfo;
using JsonSupport::ValueKind;

namespace {

// Deeper graphs are almost certainly cycles, which would otherwise recurse until the stack ends.
constexpr int kMaxEncodeDepth = 512;

class Writer {
public:
    explicit Writer(PolymorphTypes polymorph) : m_Polymorph(polymorph) {
        m_Out.reserve(256);
        m_EntityClass = GetEntityReferences().entityClass();
    }

    std::u16string& Text() noexcept { return m_Out; }

    void Object(System::Object* obj) {
        if (!obj) {
            Ascii("null");
            return;
        }
        const ferrox::Class* cls = obj->GetClass();
        if (cls->valueType) {
            Raw(InfoOf(cls), ferrox::Unbox(obj));
            return;
        }
        if (cls->type.code == ferrox::TypeCode::String) {
            Quoted(static_cast<System::String*>(obj)->View());
            return;
        }
        if (m_EntityClass && ferrox::IsSubclassOf(cls, m_EntityClass)) {
            ferrox::StringRef id = GetEntityReferences().idOf(obj);
            m_Out += u"\"@";
            Escaped(id ? id->View() : std::u16string_view());
            m_Out += u'"';
            return;
        }
        const TypeInfo& info = InfoOf(cls);
        Enter();
        if (info.kind == ValueKind::Array)
            ArrayBody(static_cast<System::Array*>(obj));
        else if (info.genericDefinition && info.genericArgs.size() == 1 && info.isEnumerable)
            Sequence(obj);
        else if (info.keyValuePair)
            Pair(info, obj);
        else if (info.genericDefinition && (info.isDictionary || info.linqDictionaryName))
            Dictionary(info, obj);
        else
            ObjectBody(info, obj, reinterpret_cast<const char*>(obj));
        --m_Depth;
    }

private:
    void Enter() {
        if (++m_Depth > kMaxEncodeDepth)
            ThrowJSONException("Object graph is nested too deeply (a cycle?)");
    }
    void Ascii(std::string_view text) { m_Out.append(text.begin(), text.end()); }
    // Texts go out as they are, backslashes included, except where that would break the
    // string: a double quote gets a backslash of its own (and each backslash right before it
    // is doubled), and backslashes at the very end are doubled so they cannot escape the
    // closing quote. The reader undoes exactly these two cases.
    void Escaped(std::u16string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] != u'\\' && text[i] != u'"') {
                std::size_t end = i;
                while (end < text.size() && text[end] != u'\\' && text[end] != u'"')
                    ++end;
                m_Out.append(text.substr(i, end - i));
                i = end;
                continue;
            }
            std::size_t run = i;
            while (run < text.size() && text[run] == u'\\')
                ++run;
            const std::size_t slashes = run - i;
            if (run == text.size()) {
                m_Out.append(2 * slashes, u'\\');
            } else if (text[run] == u'"') {
                m_Out.append(2 * slashes + 1, u'\\');
                m_Out += u'"';
                ++run;
            } else {
                m_Out.append(slashes, u'\\');
            }
            i = run;
        }
    }
    void Quoted(std::u16string_view text) {
        m_Out += u'"';
        Escaped(text);
        m_Out += u'"';
    }
    void Integer(std::int64_t value) {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_Out.append(buffer, end);
    }
    void Unsigned(std::uint64_t value) {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_Out.append(buffer, end);
    }

    // A value of a value class, from its raw storage.
    void Raw(const TypeInfo& info, const void* data) {
        switch (info.kind) {
        case ValueKind::Boolean:
            Ascii(*static_cast<const bool*>(data) ? "true" : "false");
            return;
        case ValueKind::Char:
            Quoted(std::u16string_view(static_cast<const char16_t*>(data), 1));
            return;
        case ValueKind::Signed:
            Integer(JsonSupport::ReadInteger(data, info.byteSize, true));
            return;
        case ValueKind::Unsigned:
            if (info.byteSize == 8)
                Unsigned(*static_cast<const std::uint64_t*>(data));
            else
                Integer(JsonSupport::ReadInteger(data, info.byteSize, false));
            return;
        case ValueKind::Single:
            Ascii(ferrox::corlib::FormatSingle(*static_cast<const float*>(data), {}));
            return;
        case ValueKind::Double:
            Ascii(ferrox::corlib::FormatDouble(*static_cast<const double*>(data), {}));
            return;
        case ValueKind::IntPtr:
            Integer(static_cast<std::int64_t>(*static_cast<const std::intptr_t*>(data)));
            return;
        case ValueKind::Decimal:
            Ascii(static_cast<const System::Decimal*>(data)->Format());
            return;
        case ValueKind::Enum:
            m_Out += u'"';
            Escaped(JsonSupport::Widen(JsonSupport::EnumText(info.cls, data)));
            m_Out += u'"';
            return;
        case ValueKind::DateTime:
            m_Out += u'"';
            Ascii(JsonSupport::DateTimeText(*static_cast<const std::uint64_t*>(data)));
            m_Out += u'"';
            return;
        default:
            break;
        }
        // Any other value struct: its members, as for objects. Field offsets count the header.
        Enter();
        if (info.properties.empty()) {
            ObjectBody(info, nullptr, static_cast<const char*>(data) - ferrox::kObjectHeaderSize);
        } else {
            ferrox::ObjectRef box = ferrox::BoxValue(info.cls, data);
            ObjectBody(info, box.Get(), reinterpret_cast<const char*>(box.Get()));
        }
        --m_Depth;
    }

    // A member's storage whose declared class is `cls`.
    void Slot(const ferrox::Class* cls, const void* address) {
        if (cls->valueType)
            Raw(InfoOf(cls), address);
        else
            Object(static_cast<const ferrox::RefBase*>(address)->GetObject());
    }

    void ArrayBody(System::Array* array) {
        m_Out += u'[';
        const ferrox::Class* element = array->GetElementClass();
        const std::uint32_t size = array->GetElementSize();
        const char* data = static_cast<const char*>(array->GetData());
        const std::int32_t length = array->GetLength();
        for (std::int32_t i = 0; i < length; ++i) {
            if (i > 0)
                m_Out += u',';
            Slot(element, data + static_cast<std::size_t>(i) * size);
        }
        m_Out += u']';
    }

    void Sequence(System::Object* obj) {
        m_Out += u'[';
        if (auto* list = System::Collections::As<System::Collections::IList>(obj)) {
            const std::int32_t count = list->get_Count();
            for (std::int32_t i = 0; i < count; ++i) {
                if (i > 0)
                    m_Out += u',';
                Object(list->GetItemObject(i).Get());
            }
        } else if (auto* items = System::Collections::As<System::Collections::IEnumerable>(obj)) {
            ferrox::ObjectRef enumerator = items->GetEnumerator();
            auto* e = System::Collections::As<System::Collections::IEnumerator>(enumerator.Get());
            bool first = true;
            while (e && e->MoveNext()) {
                if (!first)
                    m_Out += u',';
                first = false;
                Object(e->get_Current().Get());
            }
        }
        m_Out += u']';
    }

    void Key(System::Object* key) {
        if (!key)
            ThrowJSONException(JSONCodec::ERROR_JSON_KEY_MUST_BE_STRING);
        Object(key);
    }

    void Pair(const TypeInfo& info, System::Object* obj) {
        if (info.genericArgs.size() != 2)
            ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(info.cls));
        m_Out += u'{';
        Key(JsonSupport::PairKey(obj).Get());
        m_Out += u':';
        Object(JsonSupport::PairValue(obj).Get());
        m_Out += u'}';
    }

    void Dictionary(const TypeInfo& info, System::Object* obj) {
        if (info.genericArgs.size() != 2)
            ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(info.cls));
        m_Out += u'{';
        if (auto* map = System::Collections::As<System::Collections::IDictionary>(obj)) {
            ferrox::ObjectRef enumerator = map->GetDictionaryEnumerator();
            auto* e = System::Collections::As<System::Collections::IDictionaryEnumerator>(
                enumerator.Get());
            bool first = true;
            while (e && e->MoveNext()) {
                if (!first)
                    m_Out += u',';
                first = false;
                Key(e->get_Key().Get());
                m_Out += u':';
                Object(e->get_Value().Get());
            }
        }
        m_Out += u'}';
    }

    bool IsPolymorph(const ferrox::Class* cls) const noexcept {
        return std::find(m_Polymorph.begin(), m_Polymorph.end(), cls) != m_Polymorph.end();
    }

    // `target` is the object (or box) for property getters; `base` is where field offsets
    // start.
    void ObjectBody(const TypeInfo& info, System::Object* target, const char* base) {
        m_Out += u'{';
        bool first = true;
        if (IsPolymorph(info.cls)) {
            m_Out += u"\"@type\":";
            Quoted(info.simpleName);
            first = false;
        }
        for (const Member& m : info.fields) {
            if (!first)
                m_Out += u',';
            first = false;
            MemberName(m);
            const void* address = m.isStatic ? m.field->staticAddress : base + m.field->offset;
            Slot(m.type, address);
        }
        for (const Member& m : info.properties) {
            if (!m.getter)
                continue;
            if (!first)
                m_Out += u',';
            first = false;
            MemberName(m);
            Object(JsonSupport::GetMemberValue(m, target).Get());
        }
        m_Out += u'}';
    }

    void MemberName(const Member& m) {
        m_Out += u'"';
        Escaped(m.name);
        m_Out += u"\":";
    }

    std::u16string m_Out;
    PolymorphTypes m_Polymorph;
    const ferrox::Class* m_EntityClass = nullptr;
    int m_Depth = 0;
};

} // namespace

ferrox::StringRef JSONCodec::Encode(System::Object* obj, PolymorphTypes polymorphTypes) {
    return detail::Guarded([&] {
        Writer writer(polymorphTypes);
        writer.Object(obj);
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
