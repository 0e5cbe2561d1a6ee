// System.Text.RegularExpressions over PCRE2's 16-bit library: patterns and subjects stay in
// UTF-16 code units, so indices and lengths are those of the script strings.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <vector>

namespace System::Text::RegularExpressions {

enum class RegexOptions : std::int32_t {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,
    ExplicitCapture = 4,
    Compiled = 8, // also translated to machine code (same matches, faster)
    Singleline = 16,
    IgnorePatternWhitespace = 32,
    CultureInvariant = 512,
};
FERROX_ENUM(RegexOptions);
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// One capture: where it is in the input and its text.
class Group : public Object {
    FERROX_CLASS(Group, Object)
public:
    Group() = default;
    bool get_Success() const { return m_Success; }
    std::int32_t get_Index() const { return m_Index; }
    std::int32_t get_Length() const { return m_Length; }
    // "" for a failed group.
    ferrox::Ref<String> get_Value() const;
    ferrox::Ref<String> ToString() const { return get_Value(); }

#define FERROX_REGEX_GROUP_FIELDS(F)                                                               \
    F(ferrox::Ref<System::String>, m_Input, ::ferrox::kFieldPrivate)
    FERROX_REGEX_GROUP_FIELDS(FERROX_DECLARE_FIELD)
    bool m_Success = false;
    std::int32_t m_Index = 0;
    std::int32_t m_Length = 0;
};

class Regex;

// A match: group 0 is the whole match; further groups by number or name.
class Match final : public Group {
    FERROX_CLASS(Match, Group)
public:
    Match() = default;
    std::int32_t GroupCount() const { return static_cast<std::int32_t>(m_Groups.size()); }
    // A group by number; a number past the last gives a failed group.
    ferrox::Ref<Group> GetGroup(std::int32_t number) const;
    // A group by name; an unknown name gives a failed group.
    ferrox::Ref<Group> GetGroup(ferrox::Ref<String> name) const;
    // The next match after this one (a failed match at the end).
    ferrox::Ref<Match> NextMatch() const;

#define FERROX_REGEX_MATCH_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Text::RegularExpressions::Regex>, m_Regex, ::ferrox::kFieldPrivate)
    FERROX_REGEX_MATCH_FIELDS(FERROX_DECLARE_FIELD)
    struct Span {
        std::int32_t index;
        std::int32_t length; // -1 for a group that did not take part
    };
    std::vector<Span> m_Groups;
    std::int32_t m_NextStart = 0;
};

class Regex final : public Object {
    FERROX_CLASS(Regex, Object)
public:
    Regex() = default;
    // A pattern that does not compile raises ArgumentException naming the pattern and the error.
    explicit Regex(ferrox::Ref<String> pattern, RegexOptions options = RegexOptions::None);
    ~Regex() override;

    bool IsMatch(ferrox::Ref<String> input);
    ferrox::Ref<RegularExpressions::Match> Match(ferrox::Ref<String> input);
    ferrox::Ref<RegularExpressions::Match> Match(ferrox::Ref<String> input, std::int32_t startAt);
    // Every non-overlapping match, left to right.
    ferrox::ArrayRef<ferrox::Ref<RegularExpressions::Match>> Matches(ferrox::Ref<String> input);
    // Replacement text: $n and ${name} insert groups, $0 and $& the match, $$ a dollar.
    ferrox::Ref<String> Replace(ferrox::Ref<String> input, ferrox::Ref<String> replacement);
    // The pieces between matches; captured groups are included, as the platform does.
    ferrox::ArrayRef<ferrox::Ref<String>> Split(ferrox::Ref<String> input);
    ferrox::Ref<String> ToString() const { return m_Pattern; }
    RegexOptions get_Options() const { return m_Options; }
    // Bounds the work of each match attempt (PCRE2's match limit; 0 keeps the library default);
    // an attempt over it raises RegexMatchTimeoutException.
    void SetMatchLimit(std::uint32_t limit) noexcept { m_MatchLimit = limit; }
    std::uint32_t MatchLimit() const noexcept { return m_MatchLimit; }
    // Number of a named group, -1 when there is none.
    std::int32_t GroupNumberFromName(ferrox::Ref<String> name) const;
    void* CodeHandle() const noexcept { return m_Code; }

    static bool IsMatch(ferrox::Ref<String> input, ferrox::Ref<String> pattern);
    static ferrox::Ref<RegularExpressions::Match> Match(ferrox::Ref<String> input,
                                                        ferrox::Ref<String> pattern);
    static ferrox::Ref<String> Replace(ferrox::Ref<String> input, ferrox::Ref<String> pattern,
                                       ferrox::Ref<String> replacement);
    static ferrox::ArrayRef<ferrox::Ref<String>> Split(ferrox::Ref<String> input,
                                                       ferrox::Ref<String> pattern);
    // Escapes \ * + ? | { [ ( ) ^ $ . # and white space.
    static ferrox::Ref<String> Escape(ferrox::Ref<String> text);

private:
#define FERROX_REGEX_FIELDS(F) F(ferrox::Ref<System::String>, m_Pattern, ::ferrox::kFieldPrivate)
    FERROX_REGEX_FIELDS(FERROX_DECLARE_FIELD)
    void* m_Code = nullptr; // pcre2_code_16
    RegexOptions m_Options = RegexOptions::None;
    std::uint32_t m_MatchLimit = 0;
    friend void RegisterRegexClasses(ferrox::Image&);
};

void RegisterRegexClasses(ferrox::Image& image);

} // namespace System::Text::RegularExpressions
