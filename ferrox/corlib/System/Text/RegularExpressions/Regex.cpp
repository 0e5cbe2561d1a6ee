// Runs script regular expressions on PCRE2, using its 16-bit functions so that offsets count
// UTF-16 units; the width macro has to be defined before pcre2.h is included. A Regex compiles its
// pattern once in the constructor and owns the resulting code until its destructor. Searches go
// through MakeMatch, which has RunAt make one attempt and stores the group spans in a new Match.
// That Match refers back to its Regex and input, so NextMatch can resume from m_NextStart.
// Matches, Replace and Split are loops over NextMatch that end at the first failed match.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "ferrox/corlib/System/Text/RegularExpressions/Regex.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/MethodThunk.h"

#include <memory>
#include <pcre2.h>
#include <string>

namespace System::Text::RegularExpressions {

using ferrox::Ref;
using StringArray = ferrox::ArrayRef<Ref<String>>;

namespace {

// Points into the string's own storage, so the string must outlive every use of the result.
// Callers pass the length separately, which lets patterns and inputs contain NUL units.
PCRE2_SPTR16 Units(const String* text) {
    return reinterpret_cast<PCRE2_SPTR16>(text->GetChars());
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data_16* data) const { pcre2_match_data_free_16(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context_16* context) const { pcre2_match_context_free_16(context); }
};

// Regex.h keeps the handle as void* and so does not need pcre2.h; this restores the type.
pcre2_code_16* Code(void* code) {
    return static_cast<pcre2_code_16*>(code);
}

// Runs the pattern once from `start`; fills the group spans or returns false.
bool RunAt(pcre2_code_16* code, std::uint32_t matchLimit, const String* input, std::int32_t start,
           std::vector<Match::Span>& groups) {
    // Sized from the pattern, so there is a slot for group 0 and every capture group, and a
    // successful match cannot return 0 for lack of room.
    std::unique_ptr<pcre2_match_data_16, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern_16(code, nullptr));
    if (!data)
        ferrox::RaiseOutOfMemory();
    // Stays null when no limit is set, which makes pcre2_match_16 use its defaults. The
    // interpreted retry below gets the same context, so the limit holds there too.
    std::unique_ptr<pcre2_match_context_16, MatchContextDeleter> context;
    if (matchLimit != 0) {
        context.reset(pcre2_match_context_create_16(nullptr));
        if (!context)
            ferrox::RaiseOutOfMemory();
        pcre2_set_match_limit_16(context.get(), matchLimit);
    }
    int rc = pcre2_match_16(code, Units(input), static_cast<PCRE2_SIZE>(input->GetLength()),
                            static_cast<PCRE2_SIZE>(start), 0, data.get(), context.get());
    // Machine code runs on a small fixed stack; what outgrows it runs again interpreted, whose
    // frames live on the heap, so a compiled pattern matches exactly what an interpreted one does.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc =
            pcre2_match_16(code, Units(input), static_cast<PCRE2_SIZE>(input->GetLength()),
                           static_cast<PCRE2_SIZE>(start), PCRE2_NO_JIT, data.get(), context.get());
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    // Any other negative code is a failed attempt, not a missing match. Exceeding the match limit
    // ends up here, as do the library's other run-time errors, all under one exception type with
    // PCRE2's own message.
    if (rc < 0) {
        PCRE2_UCHAR16 message[256];
        pcre2_get_error_message_16(rc, message, 256);
        std::u16string text(reinterpret_cast<const char16_t*>(message));
        ferrox::corlib::RaiseNamed("System", "RegexMatchTimeoutException",
                                   "The regular expression failed: " +
                                       ferrox::ToUtf8(ferrox::NewStringUtf16(text).Get()));
    }
    std::uint32_t count = 0;
    pcre2_pattern_info_16(code, PCRE2_INFO_CAPTURECOUNT, &count);
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer_16(data.get());
    // Every group starts as "did not take part" (length -1), because rc is only one more than the
    // highest group that was set. For (a)|(b)|(c) on "a", count is 3 but rc is 2, so groups 2 and
    // 3 keep this value.
    groups.assign(count + 1, {0, -1});
    for (std::uint32_t i = 0; i <= count && i < static_cast<std::uint32_t>(rc); ++i) {
        // A group below rc can still be unset: (a)|(b) on "b" gives rc 3 with group 1 unset.
        if (vector[2 * i] == PCRE2_UNSET)
            continue;
        // PCRE2 reports start and end offsets; the span holds start and length, so the pair 4, 7
        // becomes {4, 3}.
        groups[i] = {static_cast<std::int32_t>(vector[2 * i]),
                     static_cast<std::int32_t>(vector[2 * i + 1] - vector[2 * i])};
    }
    return true;
}

// Makes one attempt from `start` and always returns a Match, never null. A failed one has
// m_Success false and no groups, so GroupCount is 0 and every GetGroup on it gives a failed group.
Ref<Match> MakeMatch(const Ref<Regex>& regex, const Ref<String>& input, std::int32_t start) {
    auto match = ferrox::New<Match>();
    match->m_Regex = regex;
    match->m_Input = input;
    // After an empty match at the end of the input, m_NextStart is the length plus one. PCRE2
    // rejects such an offset with an error, which RunAt would raise as an exception, so it has to
    // count as "no match" before the call.
    if (start > input->GetLength() || !RunAt(Code(regex->CodeHandle()), regex->MatchLimit(),
                                             input.Get(), start, match->m_Groups)) {
        match->m_Groups.clear();
        return match;
    }
    match->m_Success = true;
    match->m_Index = match->m_Groups[0].index;
    match->m_Length = match->m_Groups[0].length;
    // After an empty match the search moves on by one unit, as the platform does.
    match->m_NextStart = match->m_Index + match->m_Length + (match->m_Length == 0 ? 1 : 0);
    return match;
}

} // namespace

// --- Group / Match ---------------------------------------------------------------------------

Ref<String> Group::get_Value() const {
    if (!m_Success || !m_Input)
        return ferrox::EmptyString();
    return ferrox::NewStringUtf16(m_Input->View().substr(static_cast<std::size_t>(m_Index),
                                                         static_cast<std::size_t>(m_Length)));
}

// The returned Group has its own copy of the span and refers to the input, so it does not depend
// on this Match afterwards. A group that matched empty text has length 0 and succeeds; only length
// -1 or a number out of range fails.
Ref<Group> Match::GetGroup(std::int32_t number) const {
    auto group = ferrox::New<Group>();
    group->m_Input = m_Input;
    if (number >= 0 && number < GroupCount() && m_Groups[number].length >= 0) {
        group->m_Success = true;
        group->m_Index = m_Groups[number].index;
        group->m_Length = m_Groups[number].length;
    }
    return group;
}

Ref<Group> Match::GetGroup(Ref<String> name) const {
    if (!name)
        ferrox::corlib::RaiseArgumentNull("groupname");
    // A default-constructed Match, such as NextMatch returns after a failure, has no regex; -1
    // then selects a failed group.
    return GetGroup(m_Regex ? m_Regex->GroupNumberFromName(name) : -1);
}

// Calling this on a failed match gives another failed match, so a loop that tests get_Success
// always has an object to test.
Ref<Match> Match::NextMatch() const {
    if (!m_Success)
        return ferrox::New<Match>();
    return MakeMatch(m_Regex, m_Input, m_NextStart);
}

// --- Regex -----------------------------------------------------------------------------------

Regex::Regex(Ref<String> pattern, RegexOptions options)
    : m_Pattern(std::move(pattern)), m_Options(options) {
    if (!m_Pattern)
        ferrox::corlib::RaiseArgumentNull("pattern");
    auto bits = static_cast<std::int32_t>(options);
    // UTF mode matches whole code points, and UCP gives classes such as \w and \d their Unicode
    // meaning. Script strings can hold unpaired surrogates, which PCRE2 would otherwise refuse as
    // invalid UTF-16; the third flag lets the search go on around them.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (bits & static_cast<std::int32_t>(RegexOptions::IgnoreCase))
        flags |= PCRE2_CASELESS;
    if (bits & static_cast<std::int32_t>(RegexOptions::Multiline))
        flags |= PCRE2_MULTILINE;
    if (bits & static_cast<std::int32_t>(RegexOptions::Singleline))
        flags |= PCRE2_DOTALL;
    // Plain parentheses then only group; named groups still capture.
    if (bits & static_cast<std::int32_t>(RegexOptions::ExplicitCapture))
        flags |= PCRE2_NO_AUTO_CAPTURE;
    if (bits & static_cast<std::int32_t>(RegexOptions::IgnorePatternWhitespace))
        flags |= PCRE2_EXTENDED;
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_Code =
        pcre2_compile_16(Units(m_Pattern.Get()), static_cast<PCRE2_SIZE>(m_Pattern->GetLength()),
                         flags, &error, &offset, nullptr);
    // Raising here leaves nothing to free: m_Code is null, and the destructor does not run for an
    // object whose constructor threw.
    if (!m_Code) {
        PCRE2_UCHAR16 message[256];
        pcre2_get_error_message_16(error, message, 256);
        std::string text = ferrox::ToUtf8(
            ferrox::NewStringUtf16(reinterpret_cast<const char16_t*>(message)).Get());
        ferrox::RaiseArgument("parsing \"" + m_Pattern->ToUtf8() + "\" - " + text + " at offset " +
                              std::to_string(offset) + ".");
    }
    // Compiled: also translated to machine code where the library can (otherwise interpreted).
    if (bits & static_cast<std::int32_t>(RegexOptions::Compiled))
        (void)pcre2_jit_compile_16(Code(m_Code), PCRE2_JIT_COMPLETE);
}

// Each Match from MakeMatch holds a reference to its Regex, so the code stays alive while a match
// may still call NextMatch. A default-constructed Regex has a null handle, which
// pcre2_code_free_16 ignores.
Regex::~Regex() {
    pcre2_code_free_16(Code(m_Code));
}

bool Regex::IsMatch(Ref<String> input) {
    return Match(std::move(input))->get_Success();
}

Ref<Match> Regex::Match(Ref<String> input) {
    return Match(std::move(input), 0);
}

Ref<Match> Regex::Match(Ref<String> input, std::int32_t startAt) {
    if (!input)
        ferrox::corlib::RaiseArgumentNull("input");
    // A start equal to the length is allowed, since a pattern can match empty text at the end. The
    // start is an offset into the whole input, not a cut: lookbehind sees the text before it, and
    // ^ without Multiline still means the start of the input.
    if (startAt < 0 || startAt > input->GetLength())
        ferrox::corlib::RaiseArgumentOutOfRange("startat");
    return MakeMatch(Ref<Regex>(this), input, startAt);
}

// Matches are gathered first because the array needs its size up front. For a* on "baa" this finds
// an empty match at 0, "aa" at 1 and an empty match at 3; the next start, 4, is past the end and
// stops the loop.
ferrox::ArrayRef<Ref<Match>> Regex::Matches(Ref<String> input) {
    std::vector<Ref<RegularExpressions::Match>> found;
    for (auto match = Match(std::move(input)); match->get_Success(); match = match->NextMatch())
        found.push_back(match);
    auto array = ferrox::ArrayRef<Ref<RegularExpressions::Match>>::New(
        static_cast<std::int32_t>(found.size()));
    for (std::size_t i = 0; i < found.size(); ++i)
        array[static_cast<std::int32_t>(i)] = found[i];
    return array;
}

std::int32_t Regex::GroupNumberFromName(Ref<String> name) const {
    if (!name)
        return -1;
    // The lookup takes no length and needs a terminated string, hence the copy of the view.
    std::u16string text(name->View());
    int number = pcre2_substring_number_from_name_16(Code(m_Code),
                                                     reinterpret_cast<PCRE2_SPTR16>(text.c_str()));
    if (number >= 0)
        return number;
    // A purely numeric name is a group number.
    std::string digits = name->ToUtf8();
    // At most five digits keeps std::stoi within range. The number is not checked against the
    // pattern, so callers must compare it with GroupCount, as GetGroup and Replace do.
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
        digits.size() < 6)
        return std::stoi(digits);
    return -1;
}

Ref<String> Regex::Replace(Ref<String> input, Ref<String> replacement) {
    if (!input)
        ferrox::corlib::RaiseArgumentNull("input");
    if (!replacement)
        ferrox::corlib::RaiseArgumentNull("replacement");
    std::u16string_view text = input->View();
    std::u16string_view with = replacement->View();
    std::u16string out;
    // End of the last match, up to which the input is already handled. Each round copies the text
    // from here to the next match, then the expanded replacement.
    std::size_t copied = 0;
    for (auto match = Match(input); match->get_Success(); match = match->NextMatch()) {
        out += text.substr(copied, static_cast<std::size_t>(match->m_Index) - copied);
        for (std::size_t i = 0; i < with.size(); ++i) {
            char16_t c = with[i];
            // A dollar sign at the very end has nothing to introduce and is copied as it is.
            if (c != u'$' || i + 1 >= with.size()) {
                out += c;
                continue;
            }
            char16_t next = with[i + 1];
            std::int32_t group = -1;
            // Number of units after the dollar sign that belong to the substitution; 0 means none
            // was recognised.
            std::size_t used = 0;
            if (next == u'$') {
                out += u'$';
                ++i;
                continue;
            }
            if (next == u'&') {
                group = 0;
                used = 1;
            } else if (next >= u'0' && next <= u'9') {
                // The longest number naming an existing group.
                std::size_t j = i + 1;
                std::int32_t value = 0;
                while (j < with.size() && with[j] >= u'0' && with[j] <= u'9' && value < 100000) {
                    std::int32_t candidate = value * 10 + (with[j] - u'0');
                    // The first digit is taken even if no such group exists; later digits only
                    // while the number still names a group. With one capture group, "$12" stops at
                    // 1 and inserts group 1 followed by a literal 2. With "$5" the group test
                    // below fails and the text stays "$5".
                    if (candidate >= match->GroupCount() && j > i + 1)
                        break;
                    value = candidate;
                    ++j;
                }
                group = value;
                used = j - (i + 1);
            } else if (next == u'{') {
                std::size_t close = with.find(u'}', i + 2);
                if (close != std::u16string_view::npos) {
                    group = GroupNumberFromName(
                        ferrox::NewStringUtf16(with.substr(i + 2, close - i - 2)));
                    // Covers the braces and the name: for "${ab}" at i = 0, close is 4, so i moves
                    // to the brace and the loop steps past it. An unknown name leaves the text as
                    // written.
                    used = group >= 0 ? close - i : 0;
                }
            }
            if (group >= 0 && group < match->GroupCount() && used > 0) {
                const auto& span = match->m_Groups[group];
                // An existing group that is empty or took no part inserts nothing, but its marker
                // is still consumed.
                if (span.length > 0)
                    out += text.substr(static_cast<std::size_t>(span.index),
                                       static_cast<std::size_t>(span.length));
                i += used;
            } else {
                out += c; // not a substitution: kept as written
            }
        }
        copied = static_cast<std::size_t>(match->m_Index + match->m_Length);
    }
    out += text.substr(copied);
    return ferrox::NewStringUtf16(out);
}

// The result has at least one piece: without a match it is the whole input. Splitting "a1b" by
// (\d) gives "a", "1", "b", and an empty pattern splits "abc" into "a", "b", "c". A non-empty
// match at either end yields an empty piece there.
StringArray Regex::Split(Ref<String> input) {
    if (!input)
        ferrox::corlib::RaiseArgumentNull("input");
    std::u16string_view text = input->View();
    std::vector<Ref<String>> pieces;
    std::size_t copied = 0;
    for (auto match = Match(input); match->get_Success(); match = match->NextMatch()) {
        if (match->m_Length == 0 &&
            (match->m_Index == 0 || match->m_Index == static_cast<std::int32_t>(text.size())))
            continue; // empty matches at the ends split nothing
        pieces.push_back(ferrox::NewStringUtf16(
            text.substr(copied, static_cast<std::size_t>(match->m_Index) - copied)));
        // Groups that took no part are left out, so the number of pieces per match can vary.
        for (std::int32_t g = 1; g < match->GroupCount(); ++g)
            if (match->m_Groups[g].length >= 0)
                pieces.push_back(match->GetGroup(g)->get_Value());
        copied = static_cast<std::size_t>(match->m_Index + match->m_Length);
    }
    pieces.push_back(ferrox::NewStringUtf16(text.substr(copied)));
    auto array = StringArray::New(static_cast<std::int32_t>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i)
        array[static_cast<std::int32_t>(i)] = pieces[i];
    return array;
}

// The static forms compile the pattern anew on each call, so repeated use is cheaper through one
// Regex object. The pattern is checked first, by the constructor; a null input is reported only
// after it compiles.
bool Regex::IsMatch(Ref<String> input, Ref<String> pattern) {
    return ferrox::New<Regex>(std::move(pattern))->IsMatch(std::move(input));
}

Ref<Match> Regex::Match(Ref<String> input, Ref<String> pattern) {
    return ferrox::New<Regex>(std::move(pattern))->Match(std::move(input));
}

Ref<String> Regex::Replace(Ref<String> input, Ref<String> pattern, Ref<String> replacement) {
    return ferrox::New<Regex>(std::move(pattern))
        ->Replace(std::move(input), std::move(replacement));
}

StringArray Regex::Split(Ref<String> input, Ref<String> pattern) {
    return ferrox::New<Regex>(std::move(pattern))->Split(std::move(input));
}

// Makes text match literally: "1+1" becomes "1\+1". The space and # are escaped because they would
// be dropped or start a comment under IgnorePatternWhitespace. The closing ] and } need no escape
// once their opening signs have one.
Ref<String> Regex::Escape(Ref<String> text) {
    if (!text)
        ferrox::corlib::RaiseArgumentNull("str");
    std::u16string out;
    for (char16_t c : text->View()) {
        switch (c) {
        case u'\\':
        case u'*':
        case u'+':
        case u'?':
        case u'|':
        case u'{':
        case u'[':
        case u'(':
        case u')':
        case u'^':
        case u'$':
        case u'.':
        case u'#':
        case u' ':
            out += u'\\';
            out += c;
            break;
        // These controls are written as letter escapes, so the result holds a backslash and a
        // letter instead of the raw character.
        case u'\t':
            out += u"\\t";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\f':
            out += u"\\f";
            break;
        default:
            out += c;
        }
    }
    return ferrox::NewStringUtf16(out);
}

FERROX_DESCRIBE(Group) {
    FERROX_REGEX_GROUP_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Success);
    FERROX_METHOD(builder, get_Value);
    FERROX_METHOD(builder, get_Index);
    FERROX_METHOD(builder, get_Length);
}
FERROX_DESCRIBE(Match) {
    FERROX_REGEX_MATCH_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, NextMatch);
}
FERROX_DESCRIBE(Regex) {
    FERROX_REGEX_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<static_cast<bool (Regex::*)(Ref<String>)>(&Regex::IsMatch)>("IsMatch");
    // The casts pick one overload each, since the bare member name would be ambiguous.
    builder.Def<static_cast<Ref<RegularExpressions::Match> (Regex::*)(Ref<String>)>(&Regex::Match)>(
        "Match");
    builder.Def<static_cast<Ref<String> (Regex::*)(Ref<String>, Ref<String>)>(&Regex::Replace)>(
        "Replace");
    builder.Def<static_cast<bool (*)(Ref<String>, Ref<String>)>(&Regex::IsMatch)>("IsMatch");
    FERROX_METHOD(builder, Escape);
}

void RegisterRegexClasses(ferrox::Image& image) {
    const char* ns = "System.Text.RegularExpressions";
    ferrox::RegisterEnum<RegexOptions>(image, ns);
    ferrox::RegisterClass<Group>(image, ns);
    ferrox::RegisterClass<Match>(image, ns);
    ferrox::RegisterClass<Regex>(image, ns);
}

} // namespace System::Text::RegularExpressions
