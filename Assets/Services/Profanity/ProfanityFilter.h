// Vorn.Tarnwick.Services.ProfanityFilter: masks listed words in chat messages and mottos, and
// tells the name dialogs whether a proposed name holds one. Two caseless expressions are built
// once from the word list "profanity.en" and its rewrite rules "profanityRules.en": the
// full-word one (chat masks whole words only) and the partial one (a name merely containing a
// word is refused). Each match attempt is bounded by a match limit and the input by a length
// cap; past either, a text is masked whole and a name is refused, so a hostile message can
// neither stall the client nor slip through.
#pragma once

#include "Game/Operators/Chat/ChatSeams.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstddef>
#include <cstdint>

namespace ferrox {
class Image;
}
namespace System::Text::RegularExpressions {
class Match;
class Regex;
} // namespace System::Text::RegularExpressions

namespace Vorn::Tarnwick::Services {

// (resource name) -> its text, or null when there is no such text resource.
using ProfanityTextSource = System::Func<ferrox::StringRef, ferrox::StringRef>;

class ProfanityFilter final : public System::Object, public Game::Operators::IProfanityFilter {
    FERROX_CLASS(ProfanityFilter, System::Object)
public:
    static constexpr const char* PATTERN_TEMPLATE = "\\b({0})\\b";
    static constexpr const char* PROFANITY_FILE = "profanity.en";
    static constexpr const char* PROFANITY_RULES_FILE = "profanityRules.en";
    // Longest text checked, in UTF-16 units; a chat message or name is far shorter.
    static constexpr std::int32_t kMaxTextLength = 2000;
    // Work allowed per match attempt (PCRE2's match limit).
    static constexpr std::uint32_t kMatchLimit = 200000;
    // Longest alternation compiled as one expression, in UTF-16 units: a long list is split into
    // several expressions (one alternation of every word outgrows PCRE2's compiled-size limit);
    // the getters answer the first.
    static constexpr std::size_t kChunkUnits = 6000;

#define VORN_PROFANITYFILTER_FIELDS(F)                                                             \
    F(ferrox::Ref<::System::Text::RegularExpressions::Regex>, _regexFilter, ferrox::kFieldPrivate) \
    F(ferrox::Ref<::System::Text::RegularExpressions::Regex>, _regexFilterPartialMatch,            \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ProfanityTextSource>, _source,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::ArrayRef<ferrox::Ref<::System::Text::RegularExpressions::Regex>>, _fullChunks,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::ArrayRef<ferrox::Ref<::System::Text::RegularExpressions::Regex>>, _partialChunks,    \
      ferrox::kFieldPrivate)
    VORN_PROFANITYFILTER_FIELDS(FERROX_DECLARE_FIELD)

    ProfanityFilter() = default;
    // A filter over the engine's text resources.
    static ferrox::Ref<ProfanityFilter> New();
    // A filter over another text source (tests, tools).
    static ferrox::Ref<ProfanityFilter> New(ferrox::Ref<ProfanityTextSource> source);

    // Every whole-word match replaced by as many "*" as it is long; a text over the length cap
    // or whose check runs past the match limit comes back all "*". Null stays null.
    ferrox::StringRef FilterText(ferrox::StringRef text) override;
    // Whether the partial (or full-word) expression matches; true past the cap or the limit.
    bool HasProfanities(ferrox::StringRef text, bool partial);
    // Builds both expressions; a missing resource raises RuntimeException
    // ("File <name> reading error").
    void Init();
    // The resource's lines (split at line feeds).
    ferrox::ArrayRef<ferrox::StringRef> LoadFile(ferrox::StringRef name);
    // FilterText's replacement of one match: "*" repeated to the whole match's length.
    ferrox::StringRef
    ReplaceMatchWithStars(ferrox::Ref<System::Text::RegularExpressions::Match> match);

    ferrox::Ref<System::Text::RegularExpressions::Regex> get_regexFilter();
    ferrox::Ref<System::Text::RegularExpressions::Regex> get_regexFilterPartialMatch();
};

void RegisterProfanityFilterClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
