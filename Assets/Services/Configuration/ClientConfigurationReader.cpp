/*
 * Turns configuration text into a ClientCfg in stages, all driven by ReadClientCfg. Scanner checks
 * the grammar and records names, kinds and string values; CheckValues holds that record against
 * the tables of sections, switches and regions; the serializer then reads the same text again into
 * the typed object, and FillDefaults fills its gaps. A stage refuses by throwing Refused, which
 * ReadClientCfg turns into the verdict's error. The value checks come before the typed read, so
 * they judge what the document wrote and not what a conversion made of it.
 */
#include "Services/Configuration/ClientConfigurationReader.h"

#include "ClientKit/Common/ISerializer.h"
#include "Services/Configuration/ClientCfg.h"
#include "ferrox/runtime/Exception.h"

#include <array>
#include <map>
#include <string_view>

namespace Vorn::Tarnwick::Configuration {

namespace {

enum class Kind { Object, Array, String, Number, Literal };

// `text` stays empty for objects, arrays and numbers. The string "true" and the literal true carry
// the same `text`, so a check must look at `kind` as well.
struct Member {
    Kind kind = Kind::Literal;
    std::u16string text; // a string's value, or a literal's spelling
};

// A section's members by name (one level: nested values are only checked).
using Members = std::map<std::u16string, Member>;

// An object member of the root appears in both maps: {"Status": {"Maintenance": "OFF"}, "x": 1}
// puts `Status` and `x` in `root`, and `Status` with its one member in `sections`.
struct Document {
    std::map<std::u16string, Member> root;
    std::map<std::u16string, Members> sections; // root members that are objects
};

// Internal to this file and not a std::exception: ReadClientCfg catches it by this type. `why` is
// shown to the caller, so it must not carry values from the document.
struct Refused {
    std::string why;
};

// Strict JSON scanner: grammar, escapes, surrogates, depth and duplicate names; records the root
// members and the members of the root's objects.
class Scanner {
public:
    // Keeps a view, not a copy, so the text must outlive the scanner. One scanner serves one Scan,
    // since m_Pos is not set back.
    explicit Scanner(std::u16string_view text) : m_Text(text) {}

    Document Scan() {
        Document doc;
        SkipSpace();
        if (Peek() != u'{')
            throw Refused{"the document is not an object"};
        // The root is depth 1 and the one object given a `doc`, which is what limits section
        // recording to its direct members.
        Object(1, &doc.root, &doc);
        SkipSpace();
        if (m_Pos != m_Text.size())
            throw Refused{"text follows the document"};
        return doc;
    }

private:
    // Gives NUL at the end of the text, so comparisons with a grammar character need no end check
    // of their own. A NUL inside the text matches none of them either.
    char16_t Peek() const { return m_Pos < m_Text.size() ? m_Text[m_Pos] : u'\0'; }
    bool AtEnd() const { return m_Pos >= m_Text.size(); }
    // The offset counts UTF-16 units and may lie just past the offending one, because String and
    // Escape4 advance before they test.
    [[noreturn]] void Fail() const {
        throw Refused{"the document is not valid JSON (offset " + std::to_string(m_Pos) + ")"};
    }
    void Expect(char16_t c) {
        if (AtEnd() || m_Text[m_Pos] != c)
            Fail();
        ++m_Pos;
    }
    void SkipSpace() {
        while (!AtEnd() &&
               (Peek() == u' ' || Peek() == u'\t' || Peek() == u'\n' || Peek() == u'\r'))
            ++m_Pos;
    }

    // `into` receives this object's members (root or section level), `doc` the sections of the
    // root's object members.
    void Object(int depth, std::map<std::u16string, Member>* into, Document* doc) {
        // Bounds the recursion through Value. Depth 32 is still read; with the root at 1, the 32nd
        // nested '[' under a root member is at depth 33 and is refused.
        if (depth > kMaxDocumentDepth)
            throw Refused{"the document nests too deep"};
        Expect(u'{');
        SkipSpace();
        std::map<std::u16string, bool> seen;
        // The empty object is settled here because the loop insists on a name. That also refuses a
        // trailing comma: after ',' String meets '}' instead of a quote.
        if (Peek() == u'}') {
            ++m_Pos;
            return;
        }
        for (;;) {
            SkipSpace();
            std::u16string name = String();
            if (!seen.emplace(name, true).second)
                throw Refused{"a member is named twice"};
            SkipSpace();
            Expect(u':');
            SkipSpace();
            Member member;
            Members* section = nullptr;
            // Creates the entry even for {}, so an empty section differs from an absent one. Map
            // nodes do not move, so the pointer stays good while Value fills it.
            if (doc && Peek() == u'{')
                section = &doc->sections[name];
            Value(depth, member, section);
            if (into)
                (*into)[name] = std::move(member);
            SkipSpace();
            if (Peek() == u',') {
                ++m_Pos;
                continue;
            }
            Expect(u'}');
            return;
        }
    }

    // Elements are checked and dropped; an object inside an array gets no `section`, so its
    // members are not recorded.
    void Array(int depth) {
        if (depth > kMaxDocumentDepth)
            throw Refused{"the document nests too deep"};
        Expect(u'[');
        SkipSpace();
        if (Peek() == u']') {
            ++m_Pos;
            return;
        }
        for (;;) {
            SkipSpace();
            Member ignored;
            Value(depth, ignored, nullptr);
            SkipSpace();
            if (Peek() == u',') {
                ++m_Pos;
                continue;
            }
            Expect(u']');
            return;
        }
    }

    // Expects the space before the value to be skipped already. Depth grows only on entering an
    // object or array, and a number is checked but its digits are not kept.
    void Value(int depth, Member& out, Members* section) {
        const char16_t c = Peek();
        if (c == u'{') {
            out.kind = Kind::Object;
            Object(depth + 1, section, nullptr);
        } else if (c == u'[') {
            out.kind = Kind::Array;
            Array(depth + 1);
        } else if (c == u'"') {
            out.kind = Kind::String;
            out.text = String();
        } else if (c == u'-' || (c >= u'0' && c <= u'9')) {
            out.kind = Kind::Number;
            Number();
        } else {
            out.kind = Kind::Literal;
            for (std::u16string_view word : {u"true", u"false", u"null"}) {
                // Matches a prefix only: for `nullx` it consumes `null`, and the caller then fails
                // on the `x` where it wants a comma or a closing bracket. The end of the text
                // matches no word and fails below.
                if (m_Text.substr(m_Pos, word.size()) == word) {
                    out.text = word;
                    m_Pos += word.size();
                    return;
                }
            }
            Fail();
        }
    }

    // Demands at least one digit, which refuses `-`, `1.` and `1e`.
    void Digits() {
        if (AtEnd() || Peek() < u'0' || Peek() > u'9')
            Fail();
        while (!AtEnd() && Peek() >= u'0' && Peek() <= u'9')
            ++m_Pos;
    }

    void Number() {
        if (Peek() == u'-')
            ++m_Pos;
        // A leading zero stands alone: `01` is read as 0, and the leftover 1 fails in the caller.
        if (Peek() == u'0')
            ++m_Pos;
        else
            Digits();
        if (Peek() == u'.') {
            ++m_Pos;
            Digits();
        }
        if (Peek() == u'e' || Peek() == u'E') {
            ++m_Pos;
            if (Peek() == u'+' || Peek() == u'-')
                ++m_Pos;
            Digits();
        }
    }

    static int Hex(char16_t c) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    char16_t Escape4() {
        if (m_Pos + 4 > m_Text.size())
            Fail();
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(m_Text[m_Pos++]);
            if (digit < 0)
                Fail();
            value = value * 16 + digit;
        }
        return static_cast<char16_t>(value);
    }

    // Returns the decoded text, so a switch spelled with escapes compares equal to the plain
    // spelling.
    std::u16string String() {
        Expect(u'"');
        std::u16string out;
        for (;;) {
            if (AtEnd())
                Fail();
            char16_t c = m_Text[m_Pos++];
            if (c == u'"')
                return out;
            // Tested before escapes are decoded: a raw tab is refused, while the two characters \t
            // pass and yield a tab.
            if (c < 0x20)
                Fail();
            if (c == u'\\') {
                if (AtEnd())
                    Fail();
                const char16_t e = m_Text[m_Pos++];
                switch (e) {
                case u'"':
                    c = u'"';
                    break;
                case u'\\':
                    c = u'\\';
                    break;
                case u'/':
                    c = u'/';
                    break;
                case u'b':
                    c = u'\b';
                    break;
                case u'f':
                    c = u'\f';
                    break;
                case u'n':
                    c = u'\n';
                    break;
                case u'r':
                    c = u'\r';
                    break;
                case u't':
                    c = u'\t';
                    break;
                case u'u':
                    c = Escape4();
                    break;
                default:
                    Fail();
                }
            }
            // Surrogates must pair, whether written or escaped.
            if (c >= 0xDC00 && c <= 0xDFFF)
                Fail();
            if (c >= 0xD800 && c <= 0xDBFF) {
                out.push_back(c);
                char16_t low = 0;
                if (m_Text.substr(m_Pos, 2) == u"\\u") {
                    m_Pos += 2;
                    low = Escape4();
                } else if (!AtEnd()) {
                    low = m_Text[m_Pos++];
                }
                if (low < 0xDC00 || low > 0xDFFF)
                    Fail();
                c = low;
            }
            out.push_back(c);
        }
    }

    std::u16string_view m_Text;
    std::size_t m_Pos = 0;
};

// Writes ASCII only, with '?' for any other unit. The callers pass names from the tables and
// literals here, which are all ASCII, so nothing is lost.
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// A row with a null `section` ends the list. The array size counts that row, so adding a switch
// means raising the size as well.
struct SwitchMember {
    const char16_t* section;
    const char16_t* member;
};

// Every switch-typed member of the document.
constexpr std::array<SwitchMember, 15> kSwitches{{
    {u"Status", u"Maintenance"},
    {u"Network", u"BackgroundDLC"},
    {u"Analytics", u"Switch"},
    {u"Kontagent", u"Switch"},
    {u"Playhaven", u"Switch"},
    {u"Nanigans", u"Switch"},
    {u"Helpshift", u"Switch"},
    {u"FlurryAds", u"Switch"},
    {u"AdColony", u"Switch"},
    {u"MoPub", u"Switch"},
    {u"MoPub", u"MoPubAvailableForNonSpendersOnly"},
    {u"Adx", u"Switch"},
    {u"VornAdjust", u"Switch"},
    {u"VornAdjust", u"VornAdjustIsSandboxSwitch"},
    {nullptr, nullptr},
}};

// Must list each section used in kSwitches. A section that is not an object has no entry in
// `doc.sections`, so without the kind check made from this list its switches would be skipped
// instead of refused.
constexpr std::array<const char16_t*, 12> kSections{
    u"Status",    u"Network",   u"Analytics", u"Kontagent", u"Playhaven", u"Nanigans",
    u"Helpshift", u"FlurryAds", u"AdColony",  u"MoPub",     u"Adx",       u"VornAdjust"};

constexpr std::array<const char16_t*, 11> kRegions{
    u"Unknown",      u"USEast1",      u"USWest1",      u"USWest2", u"EUWest1", u"EUCentral1",
    u"APSoutheast1", u"APNortheast1", u"APSoutheast2", u"SAEast1", u"CNNorth1"};

// An exact comparison, case included: "on" does not match "ON".
bool OneOf(std::u16string_view value, std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view name : names)
        if (value == name)
            return true;
    return false;
}

void CheckValues(const Document& doc) {
    for (const char16_t* name : kSections) {
        auto it = doc.root.find(name);
        if (it != doc.root.end() && it->second.kind != Kind::Object)
            throw Refused{"section " + Utf8(name) + " is not an object"};
    }
    // Presence is enough here, because the loop above has already refused either section if it is
    // not an object.
    for (const char16_t* required : {u"Status", u"Network"})
        if (!doc.root.count(required))
            throw Refused{"the document has no " + Utf8(required) + " section"};
    for (const SwitchMember& sw : kSwitches) {
        if (!sw.section)
            break;
        auto section = doc.sections.find(sw.section);
        if (section == doc.sections.end())
            continue;
        auto member = section->second.find(sw.member);
        if (member == section->second.end())
            continue;
        // The kind is tested too, so a number or null is refused like an unknown word; a switch
        // that is merely absent was passed over above.
        if (member->second.kind != Kind::String || !OneOf(member->second.text, {u"ON", u"OFF"}))
            throw Refused{Utf8(sw.section) + "." + Utf8(sw.member) + " is not ON or OFF"};
    }
    if (auto analytics = doc.sections.find(u"Analytics"); analytics != doc.sections.end()) {
        if (auto region = analytics->second.find(u"region"); region != analytics->second.end()) {
            bool known = false;
            for (const char16_t* name : kRegions)
                known =
                    known || (region->second.kind == Kind::String && region->second.text == name);
            if (!known)
                throw Refused{"Analytics.region is not a known region"};
        }
    }
}

// The document's own null lists and address fall back to the defaults.
void FillDefaults(ClientCfg& cfg) {
    // Needs a non-null Status, which ReadClientCfg checks before the call. Only nulls are
    // replaced: an empty list or empty address stays as the document gave it.
    StatusCfg& status = *cfg.Status;
    if (!status.ObsoleteTags)
        status.ObsoleteTags = ferrox::New<TagList>();
    if (!status.DeprecatedTags)
        status.DeprecatedTags = ferrox::New<TagList>();
    if (!status.ForcedUpdateUrl)
        status.ForcedUpdateUrl = ferrox::NewString(kDefaultForcedUpdateUrl);
}

} // namespace

ClientCfgVerdict ReadClientCfg(const System::String* text,
                               ClientKit::Common::ISerializer& serializer) {
    ClientCfgVerdict verdict;
    try {
        if (!text)
            throw Refused{"there is no document"};
        // Checked before the scan, so an oversized text costs no parsing. Exactly 1 << 20 =
        // 1,048,576 units is still accepted.
        if (text->View().size() > kMaxDocumentLength)
            throw Refused{"the document is too long"};
        CheckValues(Scanner(text->View()).Scan());
        ferrox::ObjectRef value;
        // The inner handler's Refused travels on to the outer catch. Exceptions other than
        // ScriptException and Refused pass through to the caller.
        try {
            value = serializer.DeserializeObject(text, ferrox::ClassOf<ClientCfg>());
        } catch (const ferrox::ScriptException&) {
            // The codec's message may quote the document.
            throw Refused{"a member does not fit its type"};
        }
        // `cfg` is a raw pointer to the object `value` holds, so it must be used before `value`
        // goes out of scope. A null or differently typed result gives null here.
        auto* cfg = dynamic_cast<ClientCfg*>(value.Get());
        if (!cfg || !cfg->Status || !cfg->Network)
            throw Refused{"the document does not read as a configuration"};
        FillDefaults(*cfg);
        // Set last, so a refusal at any earlier step leaves the verdict without a document.
        verdict.cfg = ferrox::Ref<ClientCfg>(cfg);
    } catch (const Refused& refused) {
        verdict.error = "client.conf refused: " + refused.why;
    }
    return verdict;
}

} // namespace Vorn::Tarnwick::Configuration
