/*
 * Finds listed words in player text and either covers them with stars or reports that there are
 * some. On first use, two text resources are read: replacement rules, and a word list whose
 * entries are rewritten by those rules and joined into two sets of regular expressions, one for
 * whole words and one for partial matches. Filtering and checking then run over every expression
 * of a set. Text that is too long or makes the matching fail is treated as profane, not let
 * through.
 */
#include "Services/Profanity/ProfanityFilter.h"

#include "Foundation/Plexa/Exceptions.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Text/RegularExpressions/Regex.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Tarnwick::Services {

namespace RE = System::Text::RegularExpressions;

FERROX_DESCRIBE(ProfanityFilter) {
    builder.AddInterface(ferrox::ClassOf<Game::Operators::IProfanityFilter>());
    VORN_PROFANITYFILTER_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// Includes the no-break space and the byte order mark; without the latter, a mark at the start of
// a resource would become part of its first entry.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' ||
           c == 0x00A0 || c == 0xFEFF;
}

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The line's first two fields (split at ";"), trimmed; a missing field is empty.
void TwoFields(std::u16string_view line, std::u16string& first, std::u16string& second) {
    // For example " ab ; cd ; ef" gives "ab" and "cd"; the third field is ignored. Without a ";"
    // the position is npos, and the first field is the whole line.
    std::size_t semi = line.find(u';');
    first = Trim(line.substr(0, semi));
    second.clear();
    if (semi == std::u16string_view::npos)
        return;
    std::u16string_view rest = line.substr(semi + 1);
    second = Trim(rest.substr(0, rest.find(u';')));
}

// One rewriting rule. Despite its name, pattern is the replacement text; the expression searched
// for is input, compiled in regexCompiled.
struct ReplacementPair {
    std::u16string input;
    std::u16string pattern;
    ferrox::Ref<RE::Regex> regexCompiled;
};

// Each rule works on the result of the one before it, so the order of lines in the rules resource
// matters.
std::u16string ApplyRules(const std::vector<ReplacementPair>& rules, std::u16string text) {
    for (const auto& rule : rules) {
        ferrox::StringRef replaced = rule.regexCompiled->Replace(
            ferrox::NewStringUtf16(text), ferrox::NewStringUtf16(rule.pattern));
        text = replaced->View();
    }
    return text;
}

// The group keeps an alternation inside an entry between the word boundaries: "a|b" becomes
// \b(a|b)\b, where without it each boundary would bind to one side only.
std::u16string Entry(std::u16string_view text) {
    return u"\\b(" + std::u16string(text) + u")\\b";
}

ferrox::Ref<RE::Regex> Compile(const std::u16string& pattern) {
    auto regex =
        ferrox::New<RE::Regex>(ferrox::NewStringUtf16(pattern),
                               RE::RegexOptions::IgnoreCase | RE::RegexOptions::CultureInvariant |
                                   RE::RegexOptions::Compiled);
    // Matching past this limit throws, and FilterText and HasProfanities both catch that and
    // answer as for a profane text.
    regex->SetMatchLimit(ProfanityFilter::kMatchLimit);
    return regex;
}

// The entries joined with "|" into expressions of at most kChunkUnits units (an entry longer
// than that alone); no entry at all gives one expression that matches nothing.
ferrox::ArrayRef<ferrox::Ref<RE::Regex>> CompileChunks(const std::vector<std::u16string>& entries) {
    // The extra 1 in the size check stands for the "|". A chunk of 10 units and an entry of 9 make
    // 20, so they are joined if the limit is at least 20.
    std::vector<std::u16string> chunks;
    for (const auto& entry : entries) {
        if (chunks.empty() ||
            chunks.back().size() + 1 + entry.size() > ProfanityFilter::kChunkUnits)
            chunks.push_back(entry);
        else
            chunks.back() += u'|' + entry;
    }
    // No word at all: an empty alternation would match every text and refuse every name.
    if (chunks.empty())
        chunks.push_back(u"(?!)");
    auto array =
        ferrox::ArrayRef<ferrox::Ref<RE::Regex>>::New(static_cast<std::int32_t>(chunks.size()));
    for (std::size_t i = 0; i < chunks.size(); ++i)
        array[static_cast<std::int32_t>(i)] = Compile(chunks[i]);
    return array;
}

ferrox::StringRef Stars(std::int32_t length) {
    return ferrox::NewStringUtf16(std::u16string(static_cast<std::size_t>(length), u'*'));
}

// A missing asset gives a null text, which LoadFile turns into an error naming the resource.
ferrox::StringRef EngineText(ferrox::StringRef name) {
    auto asset = OndraEngine::Resources::Load<OndraEngine::TextAsset>(name.Get());
    return asset ? asset->get_text() : ferrox::StringRef();
}

} // namespace

ferrox::Ref<ProfanityFilter> ProfanityFilter::New() {
    return New(ProfanityTextSource::Static(&EngineText));
}

// Only keeps the source. Nothing is read until a getter, FilterText or HasProfanities needs the
// expressions.
ferrox::Ref<ProfanityFilter> ProfanityFilter::New(ferrox::Ref<ProfanityTextSource> source) {
    auto filter = ferrox::New<ProfanityFilter>();
    filter->_source = std::move(source);
    return filter;
}

ferrox::ArrayRef<ferrox::StringRef> ProfanityFilter::LoadFile(ferrox::StringRef name) {
    ferrox::StringRef text = _source ? _source->Invoke(name) : ferrox::StringRef();
    if (!text)
        Plexa::Exceptions::ThrowRuntime("File " + (name ? name->ToUtf8() : std::string()) +
                                        " reading error");
    // The views point into text, which has to stay referenced until the lines are copied into the
    // array.
    std::vector<std::u16string_view> lines;
    std::u16string_view all = text->View();
    // A final line break yields one more, empty line: "a\nb\n" gives "a", "b" and "". A "\r"
    // before the break is kept too; Init skips blank lines and trims the fields.
    for (std::size_t start = 0;;) {
        std::size_t end = all.find(u'\n', start);
        lines.push_back(all.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    auto array = ferrox::ArrayRef<ferrox::StringRef>::New(static_cast<std::int32_t>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        array[static_cast<std::int32_t>(i)] = ferrox::NewStringUtf16(lines[i]);
    return array;
}

ferrox::StringRef ProfanityFilter::ReplaceMatchWithStars(ferrox::Ref<RE::Match> match) {
    if (!match)
        ferrox::corlib::ThrowArgumentNull("match");
    return Stars(match->get_Length());
}

// The rules are loaded first because every word entry passes through them. If either resource
// can't be read, the exception leaves the four fields unset, and the next use tries again.
void ProfanityFilter::Init() {
    std::vector<ReplacementPair> rules;
    auto ruleLines = LoadFile(ferrox::NewString(PROFANITY_RULES_FILE));
    std::u16string first, second;
    for (std::int32_t i = 0; i < ruleLines.Length(); ++i) {
        std::u16string_view line = ruleLines[i]->View();
        if (Trim(line).empty())
            continue;
        TwoFields(line, first, second);
        // Compiled with default options, so unlike the word expressions the rules respect case and
        // have no match limit set here.
        rules.push_back({first, second, ferrox::New<RE::Regex>(ferrox::NewStringUtf16(first))});
    }
    auto wordLines = LoadFile(ferrox::NewString(PROFANITY_FILE));
    std::vector<std::u16string> full, partial;
    for (std::int32_t i = 0; i < wordLines.Length(); ++i) {
        std::u16string_view line = wordLines[i]->View();
        if (Trim(line).empty())
            continue;
        TwoFields(line, first, second);
        // The whole-word form joins both fields, while the partial one uses the first alone. If no
        // rule applies, "ab;cd" gives \b(abcd)\b and \b(\w*?ab.*?)\b. An entry that already starts
        // with \w*? is used as written.
        std::u16string fullText = ApplyRules(rules, first + second);
        std::u16string partialText =
            std::u16string_view(first).substr(0, 4) == u"\\w*?" ? first : u"\\w*?" + first + u".*?";
        partialText = ApplyRules(rules, partialText);
        full.push_back(Entry(fullText));
        partial.push_back(Entry(partialText));
    }
    _fullChunks = CompileChunks(full);
    _partialChunks = CompileChunks(partial);
    // The getters expose just the first expression of each set; a long list is split into more, so
    // a full check has to go through the chunks.
    _regexFilter = _fullChunks[0];
    _regexFilterPartialMatch = _partialChunks[0];
}

ferrox::Ref<RE::Regex> ProfanityFilter::get_regexFilter() {
    if (!_regexFilter)
        Init();
    return _regexFilter;
}

ferrox::Ref<RE::Regex> ProfanityFilter::get_regexFilterPartialMatch() {
    if (!_regexFilterPartialMatch)
        Init();
    return _regexFilterPartialMatch;
}

ferrox::StringRef ProfanityFilter::FilterText(ferrox::StringRef text) {
    if (!text)
        return text;
    // Over the limit, the whole text becomes stars without any matching, which bounds the work a
    // long input can cause.
    if (text->GetLength() > kMaxTextLength)
        return Stars(text->GetLength());
    if (!_fullChunks)
        Init();
    try {
        // Matches are sought in the unchanged text and written into this copy. Each is replaced by
        // as many stars as it is long, so positions stay valid from one expression to the next.
        std::u16string out(text->View());
        bool changed = false;
        for (std::int32_t c = 0; c < _fullChunks.Length(); ++c) {
            for (auto match = _fullChunks[c]->Match(text); match->get_Success();
                 match = match->NextMatch()) {
                // Several expressions of a split list may match over one another: each one's
                // stars are written in place over the one text.
                out.replace(static_cast<std::size_t>(match->get_Index()),
                            static_cast<std::size_t>(match->get_Length()),
                            ReplaceMatchWithStars(match)->View());
                // An empty match covers nothing and doesn't count, so a text without real hits is
                // returned as the same object.
                changed = changed || match->get_Length() > 0;
            }
        }
        return changed ? ferrox::NewStringUtf16(out) : text;
    } catch (const ferrox::ScriptException&) {
        // Our own expression over a plain text fails only past a match, depth or heap limit.
        return Stars(text->GetLength());
    }
}

// Null holds no profanity, but a text over the length limit is reported as profane without being
// examined.
bool ProfanityFilter::HasProfanities(ferrox::StringRef text, bool partial) {
    if (!text)
        return false;
    if (text->GetLength() > kMaxTextLength)
        return true;
    // Testing the whole-word set is enough for partial checks too, since Init builds both.
    if (!_fullChunks)
        Init();
    const auto& chunks = partial ? _partialChunks : _fullChunks;
    try {
        for (std::int32_t c = 0; c < chunks.Length(); ++c)
            if (chunks[c]->IsMatch(text))
                return true;
        return false;
    } catch (const ferrox::ScriptException&) {
        // A check that could not finish counts as a hit, in line with FilterText, which then stars
        // out the whole text.
        return true;
    }
}

void RegisterProfanityFilterClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ProfanityFilter>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
