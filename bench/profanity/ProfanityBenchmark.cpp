// FilterText and HasProfanities on 200-character messages over a 2,000-word list, against
// PCRE2's JIT matching the filter's own compiled expressions (same options, same match limit),
// in the same run. Clean, dirty and adversarial messages are timed separately; the adversarial
// ones are where the partial expressions (\w*?word.*?) backtrack most.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "ferrox/corlib/System/Text/RegularExpressions/Regex.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vorn::Tarnwick::Services::ProfanityFilter;
using Vorn::Tarnwick::Services::ProfanityTextSource;

// Passed to StartRuntimeOrAbort through the image definition in TheFixture, so it runs as part of
// starting the runtime, before any filter or string is created.
void RegisterBenchClasses(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    ferrox::RegisterInterface<Vorn::Tarnwick::Game::Operators::IProfanityFilter>(
        image, "Vorn.Tarnwick.Services");
    Vorn::Tarnwick::Services::RegisterProfanityFilterClasses(image);
}

// A fixed pseudo-random sequence, so every run times the same texts.
struct Lcg {
    // Each Lcg starts from this same state, so a new generator always replays the same sequence.
    // The arithmetic is unsigned and wraps modulo 2^32 by definition.
    std::uint32_t state = 12345;
    std::uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    // The low 8 bits are dropped because they are the weakest in a generator with a power-of-two
    // modulus: with an odd multiplier and an odd increment, the lowest bit simply alternates. n
    // must not be zero.
    std::uint32_t Below(std::uint32_t n) { return (Next() >> 8) % n; }
};

// Sixteen entries, a count that Below(16) and i % 16 in the functions below rely on. Add or remove
// a syllable and those numbers have to change too.
const char* const kSyllables[] = {"ka",  "ro",  "mi", "tsu", "ven", "dor", "ali", "que",
                                  "bra", "nix", "ul", "per", "zo",  "ith", "gar", "sel"};

// Joins two or three syllables of two or three letters, so a word has 4 to 9 letters. Nothing
// removes repeats, so the same word can be drawn more than once.
std::string MakeWord(Lcg& rng) {
    std::string word;
    const std::uint32_t parts = 2 + rng.Below(2);
    for (std::uint32_t i = 0; i < parts; ++i)
        word += kSyllables[rng.Below(16)];
    return word;
}

struct Corpus {
    std::vector<std::string> words;
    std::string wordFile;
    std::string rulesFile = "a ; [a@4]\no ; [o0]\ne ; [e3]\ni ; [i1!]\n";
};

// Built on the first call and kept for the whole run. FromCorpus serves the filter from it and
// DirtyMessage picks from its words, so the messages really contain listed words.
Corpus& TheCorpus() {
    static Corpus corpus = [] {
        Corpus c;
        Lcg rng;
        while (c.words.size() < 2000) {
            std::string word = MakeWord(rng);
            // The bare word is kept here, while the file line may carry the plural suffix.
            // DirtyMessage can therefore paste entries straight into a message.
            c.words.push_back(word);
            // About one word in five takes an optional plural, as real lists do.
            c.wordFile += word + (rng.Below(5) == 0 ? ";s?\n" : "\n");
        }
        return c;
    }();
    return corpus;
}

// The filter's text source: it answers the two file names from memory, so no disk is involved, and
// gives an empty reference for any other name.
ferrox::StringRef FromCorpus(ferrox::StringRef name) {
    const std::string file = name->ToUtf8();
    if (file == ProfanityFilter::PROFANITY_FILE)
        return ferrox::NewString(TheCorpus().wordFile);
    if (file == ProfanityFilter::PROFANITY_RULES_FILE)
        return ferrox::NewString(TheCorpus().rulesFile);
    return {};
}

std::string Pad(std::string text) {
    // Resizing pads a short text and cuts a long one, so the last word may lose its end. The texts
    // are plain ASCII, so 200 bytes are also 200 UTF-16 units.
    text.resize(200, ' ');
    return text;
}

// Ordinary chat: words that are not on the list.
std::string CleanMessage(Lcg& rng) {
    const char* chat[] = {"hello", "team", "attack", "at",  "dawn", "who",     "is",     "online",
                          "need",  "more", "agents", "for", "the",  "bastion", "thanks", "later"};
    std::string text;
    while (text.size() < 200)
        text += std::string(chat[rng.Below(16)]) + " ";
    return Pad(text);
}

// Ordinary chat with three listed words, one of them in a look-alike spelling.
std::string DirtyMessage(Lcg& rng) {
    // Cutting to 120 leaves room for the listed words: three words of at most 9 letters and four
    // spaces add at most 31, giving 151. Pad then only appends spaces and never cuts a listed
    // word.
    std::string text = CleanMessage(rng).substr(0, 120);
    const auto& words = TheCorpus().words;
    text += " " + words[rng.Below(2000)] + " " + words[rng.Below(2000)] + " ";
    // The swap matches the rule "a ; [a@4]" in the corpus, so "kaven" becomes "k@ven" and should
    // still be found. A word without an "a" goes in unchanged.
    std::string odd = words[rng.Below(2000)];
    for (char& ch : odd)
        if (ch == 'a')
            ch = '@';
    text += odd + " ";
    return Pad(text);
}

// One long word: every position starts a lazy \w*? run over the rest of the word.
std::string OneLongWord() {
    return std::string(200, 'k');
}
// Listed syllables run together: many near-matches inside one long word.
std::string SyllableRun() {
    std::string text;
    // One round of the sixteen syllables is 43 letters. Four rounds give 172, and the next eleven
    // syllables bring the text to 201, so Pad drops one letter and adds no space: the text stays a
    // single word.
    for (int i = 0; text.size() < 200; ++i)
        text += kSyllables[i % 16];
    return Pad(text);
}
// Many short words, each a prefix of listed words.
std::string Prefixes() {
    std::string text;
    for (int i = 0; text.size() < 200; ++i)
        text += std::string(kSyllables[i % 16]) + " ";
    return Pad(text);
}

// Owns the compiled expressions and the match state (freed with it).
struct Baseline {
    Baseline() = default;
    // The source is left with empty vectors and null pointers, so its destructor frees nothing and
    // each PCRE2 object has one owner. Fixture needs this move to be returned by value from the
    // lambda in TheFixture.
    Baseline(Baseline&& other) noexcept
        : full(std::move(other.full)), partial(std::move(other.partial)),
          data(std::exchange(other.data, nullptr)), context(std::exchange(other.context, nullptr)) {
    }
    // Assigning over a live Baseline would first have to free what it already holds, so only
    // construction can take over another's objects. Copying is ruled out as well by the declared
    // move members.
    Baseline& operator=(Baseline&&) = delete;
    ~Baseline() {
        for (pcre2_code* code : full)
            pcre2_code_free(code);
        for (pcre2_code* code : partial)
            pcre2_code_free(code);
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
    }

    std::vector<pcre2_code*> full;
    std::vector<pcre2_code*> partial;
    // Shared by all the expressions: each match overwrites the offsets of the one before, so they
    // must be read before the next call, and two threads cannot use one Baseline at once.
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
};

// Compiles the filter's pattern text again for the baseline. The caller owns the result;
// Baseline's destructor frees it.
pcre2_code* Jit(System::Text::RegularExpressions::Regex& regex) {
    std::u16string pattern(regex.ToString()->View());
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
        PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    // pcre2_jit_match needs JIT code to exist for the pattern. A PCRE2 built without JIT support
    // also fails here, which ends the run instead of giving a baseline that measures something
    // else.
    if (!code || pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0)
        std::abort();
    return code;
}

struct Fixture {
    ferrox::Ref<ProfanityFilter> filter;
    Baseline jit;
    std::vector<ferrox::StringRef> clean, dirty;
    ferrox::StringRef longWord, syllableRun, prefixes;
};

// Everything costly happens on the first call. The benchmarks make that call before their timing
// loop, so start-up, list compilation and message building are not timed.
Fixture& TheFixture() {
    static Fixture f = [] {
        const ferrox::ImageDefinition images[] = {
            {"Vorn.Tarnwick.Services", &RegisterBenchClasses}};
        // Must come first: the filter and the strings made below are runtime objects.
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        Fixture made;
        made.filter = ProfanityFilter::New(ProfanityTextSource::Static(&FromCorpus));
        made.filter->Init();
        // Taken from the filter after Init, one baseline expression for each chunk and in the same
        // order, so both sides search with the same patterns.
        for (std::int32_t i = 0; i < made.filter->_fullChunks.Length(); ++i)
            made.jit.full.push_back(Jit(*made.filter->_fullChunks[i]));
        for (std::int32_t i = 0; i < made.filter->_partialChunks.Length(); ++i)
            made.jit.partial.push_back(Jit(*made.filter->_partialChunks[i]));
        // Room for one offset pair, the whole match. If a pattern also has capture groups, PCRE2
        // returns 0 rather than a positive count, so the callers treat only negative results as no
        // match.
        made.jit.data = pcre2_match_data_create(1, nullptr);
        made.jit.context = pcre2_match_context_create(nullptr);
        // Past this limit a match returns a negative error. JitHas then goes on to the next chunk
        // and JitFilter stops searching the current one.
        pcre2_set_match_limit(made.jit.context, ProfanityFilter::kMatchLimit);
        Lcg rng;
        // One generator feeds both sets in turn, so a change in how many numbers either message
        // takes shifts all the texts after it.
        for (int i = 0; i < 32; ++i) {
            made.clean.push_back(ferrox::NewString(CleanMessage(rng)));
            made.dirty.push_back(ferrox::NewString(DirtyMessage(rng)));
        }
        made.longWord = ferrox::NewString(OneLongWord());
        made.syllableRun = ferrox::NewString(SyllableRun());
        made.prefixes = ferrox::NewString(Prefixes());
        return made;
    }();
    return f;
}

// The baseline's FilterText: every match of every chunk masked in a copy.
std::u16string JitFilter(Baseline& jit, std::u16string_view text) {
    // Matching reads the untouched text and masking writes to this copy, so stars from one chunk
    // cannot hide a match from a later one. Overlapping matches are just masked twice.
    std::u16string out(text);
    for (pcre2_code* code : jit.full) {
        PCRE2_SIZE start = 0;
        // The end position itself is allowed, since an empty match can occur there.
        while (start <= text.size()) {
            const int rc = pcre2_jit_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()),
                                           text.size(), start, 0, jit.data, jit.context);
            if (rc < 0)
                break;
            PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(jit.data);
            for (PCRE2_SIZE k = ovector[0]; k < ovector[1]; ++k)
                out[k] = u'*';
            // A match over 3 to 8 masks units 3 to 7 and the search resumes at 8. An empty match
            // at 5 would leave the start at 5 for ever, so it moves on to 6.
            start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
        }
    }
    return out;
}

// Stops at the first chunk that matches. A text with no match pays for every chunk, so clean
// messages are not the cheap case.
bool JitHas(Baseline& jit, std::u16string_view text, bool partial) {
    for (pcre2_code* code : partial ? jit.partial : jit.full)
        if (pcre2_jit_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                            jit.data, jit.context) >= 0)
            return true;
    return false;
}

// Returns a copy of the references, made before the timing loop. Clean and dirty hold 32 texts
// each, the adversarial sets one.
std::vector<ferrox::StringRef> Set(Fixture& f, int which) {
    switch (which) {
    case 0:
        return f.clean;
    case 1:
        return f.dirty;
    case 2:
        return {f.longWord};
    case 3:
        return {f.syllableRun};
    default:
        return {f.prefixes};
    }
}

// In the order of the cases in Set; both are indexed by the benchmark's first argument.
const char* const kSetNames[] = {"clean", "dirty", "adversarial:one_long_word",
                                 "adversarial:syllable_run", "adversarial:prefixes"};

void BM_FilterText(benchmark::State& state) {
    Fixture& f = TheFixture();
    auto texts = Set(f, static_cast<int>(state.range(0)));
    // Steps through the set in turn, so the reported time is an average over its texts.
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.filter->FilterText(texts[i++ % texts.size()]));
    state.SetLabel(kSetNames[state.range(0)]);
}

void BM_FilterText_Jit(benchmark::State& state) {
    Fixture& f = TheFixture();
    auto texts = Set(f, static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(JitFilter(f.jit, texts[i++ % texts.size()]->View()));
    state.SetLabel(kSetNames[state.range(0)]);
}

void BM_HasProfanities(benchmark::State& state) {
    Fixture& f = TheFixture();
    auto texts = Set(f, static_cast<int>(state.range(0)));
    // The second argument picks the expressions: 0 for full, 1 for partial. The label shows which
    // one ran.
    const bool partial = state.range(1) != 0;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.filter->HasProfanities(texts[i++ % texts.size()], partial));
    state.SetLabel(std::string(kSetNames[state.range(0)]) + (partial ? " partial" : " full"));
}

void BM_HasProfanities_Jit(benchmark::State& state) {
    Fixture& f = TheFixture();
    auto texts = Set(f, static_cast<int>(state.range(0)));
    const bool partial = state.range(1) != 0;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(JitHas(f.jit, texts[i++ % texts.size()]->View(), partial));
    state.SetLabel(std::string(kSetNames[state.range(0)]) + (partial ? " partial" : " full"));
}

// DenseRange includes both ends, so this covers the five sets. The products below pair each set
// with full and partial, ten runs each.
BENCHMARK(BM_FilterText)->DenseRange(0, 4);
BENCHMARK(BM_FilterText_Jit)->DenseRange(0, 4);
BENCHMARK(BM_HasProfanities)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}});
BENCHMARK(BM_HasProfanities_Jit)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}});

} // namespace

BENCHMARK_MAIN();
