/*
 * Writes configuration text into the members of runtime objects, choosing the parser by the
 * member's type. FindAttributeMember looks a name up in a table that BuildTable makes once per
 * class, and the AttributeMember it returns tells AssignAttribute which parser to use and where to
 * store the result. Tables and enum names stay cached for the life of the process. Empty text
 * gives a default value for the supported field kinds except DateTime, and text that cannot be
 * parsed raises an error.
 */
#include "ClientKit/Reference/AttributeMembers.h"

#include "ClientKit/Reference/EntityTypes.h"
#include "ClientKit/Reference/ReferenceSupport.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn::ClientKit::Reference {

namespace {

using MemberTable =
    std::unordered_map<std::u16string, AttributeMember, U16NameHash, std::equal_to<>>;

// Sorts a type into the kinds AssignAttribute can parse. cls is filled in even for an unsupported
// type, so the error text can name it.
MemberKind KindOf(const ferrox::Type& type, const ferrox::Class*& cls) {
    using namespace ferrox;
    cls = type.GetClassOrElementClass();
    switch (type.code) {
    case TypeCode::R4:
        return MemberKind::Float;
    case TypeCode::I4:
        return MemberKind::Int;
    case TypeCode::Boolean:
        return MemberKind::Boolean;
    case TypeCode::String:
        return MemberKind::String;
    case TypeCode::ValueType:
        if (cls && cls->isEnum)
            return MemberKind::Enum;
        if (cls && cls == ClassOf<System::DateTime>())
            return MemberKind::DateTime;
        return MemberKind::Unsupported;
    case TypeCode::Class:
    case TypeCode::GenericInstance:
        if (type.weak)
            return MemberKind::Unsupported;
        // Classes are compared by identity, so a list of another element type or a subclass of
        // these containers is unsupported.
        if (cls == ClassOf<System::Collections::Generic::List<RString>>())
            return MemberKind::PlainList;
        if (cls == ClassOf<Plexa::Collections::Generic::LinqList<RString>>())
            return MemberKind::LinqList;
        if (cls == ClassOf<Plexa::Collections::Generic::LinqDictionary<RString, RString>>())
            return MemberKind::LinqDictionary;
        return MemberKind::Unsupported;
    default:
        return MemberKind::Unsupported;
    }
}

// Fields are collected first and setters second, both from the class up to its root. The first
// entry for a name stays, so a derived setter beats an inherited one, and a public field beats a
// setter of the same name wherever it is declared.
std::unique_ptr<MemberTable> BuildTable(const ferrox::Class* cls) {
    auto table = std::make_unique<MemberTable>();
    for (const ferrox::Class* c = cls; c; c = c->parent)
        for (const ferrox::Field& field : c->fields) {
            // Skipped fields do not claim their name, so a private field in a derived class leaves
            // a public one of the parent reachable.
            if (field.IsStatic() || (field.flags & ferrox::kFieldPublic) == 0)
                continue;
            std::u16string name(field.name.begin(), field.name.end());
            if (table->contains(name))
                continue; // a derived class's field hides its parent's
            AttributeMember member;
            member.kind = KindOf(field.type, member.type);
            member.offset = field.offset;
            table->emplace(std::move(name), member);
        }
    for (const ferrox::Class* c = cls; c; c = c->parent)
        for (const ferrox::Method& method : c->methods) {
            // The length test demands at least one character after the four of set_, and the
            // single parameter leaves out indexer setters, which take an index as well.
            if (!method.IsInstance() || method.ParamCount() != 1 || method.name.size() <= 4 ||
                method.name.compare(0, 4, "set_") != 0)
                continue;
            std::u16string name(method.name.begin() + 4, method.name.end());
            if (table->contains(name))
                continue;
            AttributeMember member;
            member.kind = KindOf(method.params[0], member.type);
            member.setter = &method;
            table->emplace(std::move(name), member);
        }
    return table;
}

std::string Utf8(const System::String* s) {
    return ferrox::ToUtf8(s);
}

[[noreturn]] void WrongFormat(const char* expected, const System::String* refId,
                              const System::String* text, const std::string& innerMessage,
                              const std::string& typeName = {}) {
    ferrox::ExceptionRef inner =
        ferrox::corlib::MakeException(ferrox::ClassOf<System::FormatException>(), innerMessage);
    std::string message = std::string("Input string is in wrong format! Expected ") + expected +
                          "!\n\rrefId: " + Utf8(refId);
    if (!typeName.empty())
        message += ", type: " + typeName;
    message += ", Input string: " + Utf8(text);
    FailReference(message, inner);
}

std::u16string_view Trim(std::u16string_view s) {
    auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Characters outside ASCII become 0x7f instead of being cut to their low byte. Otherwise U+0131
// would turn into 0x31, the digit 1, and pass as a number.
std::string Ascii(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
    return out;
}

// Nothing is checked here: T must match the member's kind, and offset must count bytes from the
// start of the object.
template <class T> T& At(System::Object* target, std::int32_t offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(target) + offset);
}

// The loop runs one step past the end so that the last piece is stored too. Pieces are not trimmed
// and may be empty: "a,,b" gives a, an empty string and b, and an empty text gives one empty
// piece.
std::vector<RString> SplitAt(std::u16string_view text, std::u16string_view separators) {
    std::vector<RString> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || separators.find(text[i]) != std::u16string_view::npos) {
            pieces.push_back(ferrox::NewStringUtf16(text.substr(start, i - start)));
            start = i + 1;
        }
    return pieces;
}

// Writes as many bytes as the enum's own storage has. A wider write would spill into the memory
// that follows the field.
void StoreEnum(System::Object* target, const AttributeMember& member, std::int64_t value) {
    switch (member.type->valueSize) {
    case 1:
        At<std::int8_t>(target, member.offset) = static_cast<std::int8_t>(value);
        break;
    case 2:
        At<std::int16_t>(target, member.offset) = static_cast<std::int16_t>(value);
        break;
    case 8:
        At<std::int64_t>(target, member.offset) = value;
        break;
    default:
        At<std::int32_t>(target, member.offset) = static_cast<std::int32_t>(value);
        break;
    }
}

// Month/day/year dates with an optional "h:mm[:ss] [AM|PM]" time, the "en-US" numeric form.
bool ParseUsDate(std::string_view s, System::DateTime& value) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char ampm[3] = {};
    int consumed = 0;
    const std::string text(s);
    const int fields = std::sscanf(text.c_str(), "%d/%d/%d%n %d:%d:%d %2s", &month, &day, &year,
                                   &consumed, &hour, &minute, &second, ampm);
    // A date without a time is enough; the time parts then stay zero, which is midnight.
    if (fields < 3)
        return false;
    if (ampm[0]) {
        const bool pm = ampm[0] == 'P' || ampm[0] == 'p';
        if (hour < 1 || hour > 12)
            return false;
        // Converts a twelve-hour clock: 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Create throws for parts that form no date, such as month 13; here that means no match, and
    // the caller decides what to report.
    try {
        value = System::DateTime::Create(year, month, day, hour, minute, second);
    } catch (const ferrox::ScriptException&) {
        return false;
    }
    return true;
}

} // namespace

// The returned reference stays valid because std::map does not move its entries when others are
// added.
const EnumNames& EnumNamesOf(const ferrox::Class* cls) {
    static std::map<const ferrox::Class*, EnumNames> cache;
    auto it = cache.find(cls);
    if (it != cache.end())
        return it->second;
    EnumNames names;
    bool first = true;
    for (auto& [name, value] : ferrox::corlib::GetEnumConstants(cls)) {
        names.constants.emplace_back(std::u16string(name.begin(), name.end()), value);
        // The first constant sets the lowest value whatever it is, so an enum of 3 and 5 gives 3
        // and not the field's initial value.
        if (first || value < names.lowest)
            names.lowest = value;
        first = false;
    }
    return cache.emplace(cls, std::move(names)).first->second;
}

// Accepts digits with surrounding whitespace and one leading sign, nothing else. value is written
// only on success.
bool ParseInvariantInt32(std::u16string_view text, std::int32_t& value) noexcept {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    std::int64_t v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // The limit is one above the largest int so that -2147483648 can pass; the check after the
        // sign rejects +2147483648. Testing at each digit also keeps v far from overflowing 64
        // bits.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Returns null for an unknown name. The pointer stays valid, as a table is not changed after it is
// built and is held through unique_ptr.
const AttributeMember* FindAttributeMember(const ferrox::Class* cls, std::u16string_view name) {
    static std::unordered_map<const ferrox::Class*, std::unique_ptr<MemberTable>> tables;
    auto it = tables.find(cls);
    if (it == tables.end())
        it = tables.emplace(cls, BuildTable(cls)).first;
    auto found = it->second->find(name);
    return found == it->second->end() ? nullptr : &found->second;
}

void AssignAttribute(System::Object* target, const AttributeMember& member,
                     const ferrox::StringRef& text, const System::String* refId) {
    const std::u16string_view view = text ? text->View() : std::u16string_view();
    // Setters take text only. They receive it as it came, so null stays null, whereas a String
    // field stores an empty string.
    if (member.setter) {
        if (member.kind != MemberKind::String)
            FailReference("Unsupported target type in configurations, " + Utf8(refId) + ": " +
                          (member.type ? member.type->name : std::string("?")) + ". ");
        // invoke reports a failure through this reference, so it has to be raised again here to
        // reach the caller.
        ferrox::ExceptionRef exception;
        void* args[1] = {text.Get()};
        member.setter->invoke(member.setter, target, args, &exception);
        if (exception)
            ferrox::Raise(exception);
        return;
    }
    switch (member.kind) {
    case MemberKind::Float: {
        float value = 0;
        if (!view.empty()) {
            std::string ascii = Ascii(view);
            // A comma is read as the decimal point, so "1,5" gives 1.5.
            std::replace(ascii.begin(), ascii.end(), ',', '.');
            if (!ferrox::corlib::TryParseNumber<float>(ascii, value))
                WrongFormat("float", refId, text.Get(),
                            "Input string was not in a correct format.");
        }
        At<float>(target, member.offset) = value;
        return;
    }
    case MemberKind::Int: {
        std::int32_t value = 0;
        // The emptiness test uses the untrimmed text, so a single blank is an error while empty
        // text is 0.
        if (!view.empty() && !ParseInvariantInt32(view, value))
            WrongFormat("Int32", refId, text.Get(), "Input string was not in a correct format.");
        At<std::int32_t>(target, member.offset) = value;
        return;
    }
    case MemberKind::PlainList: {
        auto list = System::Collections::Generic::List<RString>::New();
        // Without this test SplitAt would turn empty text into one empty piece, and the list would
        // hold one entry instead of none.
        if (!view.empty())
            for (RString& piece : SplitAt(view, u","))
                list->Add(std::move(piece));
        At<ferrox::Ref<System::Collections::Generic::List<RString>>>(target, member.offset) = list;
        return;
    }
    case MemberKind::LinqList: {
        StringList list = Plexa::Collections::Generic::LinqList<RString>::New();
        if (!view.empty())
            for (RString& piece : SplitAt(view, u","))
                list->Add(std::move(piece));
        At<StringList>(target, member.offset) = list;
        return;
    }
    case MemberKind::LinqDictionary: {
        StringMap map = Plexa::Collections::Generic::LinqDictionary<RString, RString>::New();
        if (!view.empty())
            for (const RString& piece : SplitAt(view, u",")) {
                // Both ':' and '|' separate key from value: "a:1,b|2" gives a=1 and b=2. A
                // trailing comma leaves an empty entry, which fails the test below.
                std::vector<RString> parts = SplitAt(piece->View(), u":|");
                if (parts.size() < 2)
                    FailReference("Entry '" + Utf8(piece.Get()) + "' of " + Utf8(refId) +
                                  " has no ':' or '|' between key and value.");
                map->Add(parts[0], parts[1]);
            }
        At<StringMap>(target, member.offset) = map;
        return;
    }
    case MemberKind::String:
        At<RString>(target, member.offset) = text ? text : ferrox::EmptyString();
        return;
    case MemberKind::Enum: {
        const EnumNames& names = EnumNamesOf(member.type);
        if (view.empty()) {
            StoreEnum(target, member, names.lowest);
            return;
        }
        // The match is exact, so case and surrounding blanks count.
        for (const auto& [name, value] : names.constants)
            if (name == view) {
                StoreEnum(target, member, value);
                return;
            }
        WrongFormat("existing Enum field", refId, text.Get(),
                    "Requested value '" + Utf8(text.Get()) + "' was not found.", member.type->name);
    }
    case MemberKind::Boolean: {
        bool value = false;
        if (!view.empty()) {
            std::string t = Ascii(Trim(view));
            // Ascii returns only values from 0 to 0x7f, so tolower never sees a negative char.
            std::transform(t.begin(), t.end(), t.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
            if (t == "true")
                value = true;
            else if (t != "false")
                WrongFormat("Boolean", refId, text.Get(),
                            "String was not recognized as a valid Boolean.");
        }
        At<bool>(target, member.offset) = value;
        return;
    }
    case MemberKind::DateTime: {
        if (view.empty())
            FailReference("Cannot interpret default values for DateTime properties");
        const std::string utf8 = Utf8(text.Get());
        System::DateTime value;
        if (!System::DateTime::TryParse(utf8, value) && !ParseUsDate(utf8, value))
            FailReference("Failed to parse DateTime value for: " + utf8);
        At<System::DateTime>(target, member.offset) = value;
        return;
    }
    case MemberKind::Unsupported:
        break;
    }
    FailReference("Unsupported target type in configurations, " + Utf8(refId) + ": " +
                  (member.type ? member.type->name : std::string("?")) + ". ");
}

} // namespace Vorn::ClientKit::Reference
