// Cross references of the sample content that need no engine: the text keys the first screens'
// code names are in both catalogues; the damaged pseudo-locale differs from the real one only
// in its placeholders; a pack refuses names that are not plain relative names before it writes
// anything.
#include "ReadText.h"
#include "SampleContent.h"
#include "SamplePack.h"
#include "SampleScreenTexts.h"

#include "Localization/PortableObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

namespace fs = std::filesystem;

using sample_content::tests::ReadText;

// "context \x04 id" -> text of every entry of a catalogue.
std::map<std::string, std::string> Entries(const std::string& catalogue) {
    std::map<std::string, std::string> entries;
    for (const Vorn::Localization::Entry& entry : Vorn::Localization::Parser::Parse(catalogue))
        if (entry.Id && entry.String)
            entries[entry.Context.value_or("") + "\x04" + *entry.Id] = *entry.String;
    return entries;
}

// The text with each string literal continued on the next line joined to its start: a quote,
// blanks, a line break (CR LF or LF), blanks and a quote are left out.
std::string JoinSplitLiterals(const std::string& text) {
    std::string joined;
    joined.reserve(text.size());
    const auto blanks = [&text](size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        return at;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            size_t at = blanks(i + 1);
            if (at < text.size() && text[at] == '\r')
                ++at;
            if (at < text.size() && text[at] == '\n') {
                at = blanks(at + 1);
                if (at < text.size() && text[at] == '"') {
                    i = at;
                    continue;
                }
            }
        }
        joined += text[i];
    }
    return joined;
}

// The "IDS_..." literals of the text: a quote, "IDS_", capitals, digits and underscores (one or
// more), a quote.
void AddKeyLiterals(const std::string& text, std::set<std::string>& keys) {
    const auto keyCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    for (size_t i = text.find("\"IDS_"); i != std::string::npos; i = text.find("\"IDS_", i)) {
        size_t end = i + 5;
        while (end < text.size() && keyCharacter(text[end]))
            ++end;
        if (end > i + 5 && end < text.size() && text[end] == '"') {
            keys.insert(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            i += 1;
        }
    }
}

// Every "IDS_..." literal in the code (tests left out) under a source folder. (A scan by hand:
// the standard library's regular expressions took over a minute for the whole tree under the
// sanitizers.)
std::set<std::string> KeysNamedUnder(const fs::path& folder) {
    std::set<std::string> keys;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder)) {
        const std::string path = file.path().generic_string();
        const std::string extension = file.path().extension().string();
        if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
            path.find("/tests/") != std::string::npos)
            continue;
        // A key split over lines is one literal once its pieces are joined.
        AddKeyLiterals(JoinSplitLiterals(ReadText(file.path())), keys);
    }
    return keys;
}

// The shell (start-up, downloading, region-locked and system dialogs, item tiles), the main
// bar, the factions screen and home: a key these name and the catalogues lack shows as the
// raw key on the first screens.
TEST(SampleCatalogueKeys, TheKeysTheFirstScreensNameAreInBothCatalogues) {
    const std::map<std::string, std::string> english = Entries(sample_content::CatalogueText("en"));
    const std::map<std::string, std::string> pseudo =
        Entries(sample_content::CatalogueText(sample_content::kPseudoLocale));
    const char* const folders[] = {"Assets/UI/Shell", "Assets/UI/Screens/MainBar",
                                   "Assets/UI/Screens/Factions", "Assets/UI/Screens/Home"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const fs::path root = fs::path(TARNWICK_SOURCE_ROOT) / folder;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        const std::set<std::string> keys = KeysNamedUnder(root);
        EXPECT_FALSE(keys.empty());
        for (const std::string& key : keys) {
            EXPECT_TRUE(english.count(std::string("\x04") + key)) << key << " not in en";
            EXPECT_TRUE(pseudo.count(std::string("\x04") + key))
                << key << " not in " << sample_content::kPseudoLocale;
        }
    }
}

// Every key the game's code names (screens, dialogs, the tutorial, the rules' texts) is in both
// catalogues; a literal ending in "_" is the start of a key the code completes and is left out.
TEST(SampleCatalogueKeys, EveryKeyTheGameNamesIsInBothCatalogues) {
    const std::map<std::string, std::string> english = Entries(sample_content::CatalogueText("en"));
    const std::map<std::string, std::string> pseudo =
        Entries(sample_content::CatalogueText(sample_content::kPseudoLocale));
    std::set<std::string> keys;
    for (const char* folder : {"Assets", "Classes", "engine-api"})
        keys.merge(KeysNamedUnder(fs::path(TARNWICK_SOURCE_ROOT) / folder));
    EXPECT_GT(keys.size(), 300u);
    for (const std::string& key : keys) {
        if (key.back() == '_')
            continue;
        EXPECT_TRUE(english.count(std::string("\x04") + key)) << key << " not in en";
        EXPECT_TRUE(pseudo.count(std::string("\x04") + key))
            << key << " not in " << sample_content::kPseudoLocale;
    }
}

// The values a format call passes: "GetStringFormat(" or "GetStringFormat(\n", the key's literal,
// then a braced list of that many values at its top level (none when the list is not braced).
void AddFormatArguments(const std::string& text, std::map<std::string, int>& counts) {
    const std::string call = "GetStringFormat(";
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        size_t i = at + call.size();
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (text.compare(i, 5, "\"IDS_") != 0)
            continue;
        const size_t close = text.find('"', i + 1);
        if (close == std::string::npos)
            continue;
        const std::string key = text.substr(i + 1, close - i - 1);
        i = close + 1;
        while (i < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
            ++i;
        if (i >= text.size() || text[i] != '{')
            continue;
        int depth = 0, items = 1;
        bool empty = true;
        for (size_t j = i; j < text.size(); ++j) {
            const char c = text[j];
            if (c == '{' || c == '(' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ')' || c == ']') {
                if (--depth == 0)
                    break;
            } else if (c == ',' && depth == 1) {
                ++items;
            } else if (depth >= 1 && !std::isspace(static_cast<unsigned char>(c))) {
                empty = false;
            }
        }
        int& count = counts[key];
        count = std::max(count, empty ? 0 : items);
    }
}

// Every format the code fills has a slot for each value it passes, so no value is dropped
// ("Building" without its countdown).
TEST(SampleCatalogueKeys, EveryFormatHasASlotForEachValueTheCodePasses) {
    const std::map<std::string, std::string> english = Entries(sample_content::CatalogueText("en"));
    std::map<std::string, int> counts;
    for (const char* folder : {"Assets", "Classes"})
        for (const fs::directory_entry& file :
             fs::recursive_directory_iterator(fs::path(TARNWICK_SOURCE_ROOT) / folder)) {
            const std::string path = file.path().generic_string();
            if (!file.is_regular_file() || file.path().extension() != ".cpp" ||
                path.find("/tests/") != std::string::npos)
                continue;
            AddFormatArguments(JoinSplitLiterals(ReadText(file.path())), counts);
        }
    EXPECT_GT(counts.size(), 50u);
    EXPECT_EQ(counts["IDS_BUILDING"], 1);
    for (const auto& [key, count] : counts) {
        const auto found = english.find(std::string("\x04") + key);
        if (found == english.end())
            continue; // the test above names it
        for (int slot = 0; slot < count; ++slot)
            EXPECT_NE(found->second.find("{" + std::to_string(slot)), std::string::npos)
                << key << " (" << found->second << ") has no slot {" << slot << "}";
    }
}

// A key without a text of its own reads as its words, its "X", "Y" and "N" as the format's
// arguments in order.
TEST(SampleCatalogueKeys, AKeyWithoutATextReadsAsItsWords) {
    const struct {
        const char* id;
        bool placeholders;
        const char* english;
    } cases[] = {
        {"IDS_BOUGHT_X_Y", true, "Bought {0} {1}"},
        {"IDS_ALLIANCES_WITH_RANKS_X_X_WILL_GET", true, "Alliances with ranks {0} {1} will get"},
        {"IDS_X_DAYS_LEFT", true, "{0} days left"},
        {"IDS_ALLIANCE_LEVEL_X_REQUIRED", false, "Alliance level x required"},
        {"IDS_EFFECT_0", false, "Effect 0"},
        {"IDS_OK", true, "Ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sample_content::EnglishOfKey(c.id, c.placeholders), c.english) << c.id;
}

// The scan joins a key split over lines and finds what the screens name, so a missing key
// would show above.
TEST(SampleCatalogueKeys, TheScanFindsTheKeysTheMainBarNames) {
    const std::set<std::string> keys =
        KeysNamedUnder(fs::path(TARNWICK_SOURCE_ROOT) / "Assets/UI/Screens/MainBar");
    for (const char* key : {"IDS_YOU_REACHED_LEVEL_X", "IDS_YOU_REACHED_LOYALTY_TIER_X"})
        EXPECT_TRUE(keys.count(key)) << key;
    const std::set<std::string> split =
        KeysNamedUnder(fs::path(TARNWICK_SOURCE_ROOT) / "Assets/UI/Screens/Facilities/Details");
    EXPECT_TRUE(split.count("IDS_BUIL_X_LEVEL_Y_TO_INCREASE_THE_MAXIMUM_CAPACITY_AND_UNLOCK_MORE_"
                            "FACILITIES_LIKE_THIS_ONE"));
}

// The hand scan finds what the literal's pattern finds, split literals joined as the pattern
// joins them (kept here for the comparison, over small texts).
TEST(SampleCatalogueKeys, TheHandScanFindsWhatTheLiteralPatternFinds) {
    const auto byPattern = [](const std::string& text) {
        const std::string joined =
            std::regex_replace(text, std::regex("\"[ \t]*\r?\n[ \t]*\""), "");
        const std::regex literal("\"(IDS_[A-Z0-9_]+)\"");
        std::set<std::string> keys;
        for (std::sregex_iterator it(joined.begin(), joined.end(), literal), end; it != end; ++it)
            keys.insert((*it)[1].str());
        return keys;
    };
    const char* const texts[] = {
        "Get(\"IDS_OK\"); Get(\"IDS_CANCEL\");",
        "\"IDS_SPLIT_\"\n    \"KEY\"",
        "\"IDS_CRLF_\" \t\r\n\t\"KEY\" \"IDS_NEXT\"",
        "\"IDS_\" \"IDS_lower\" \"IDS_A\"\"IDS_B\" \"IDS_C",
        "\"IDS_X\"\n\n\"IDS_Y\" \"\"IDS_Z\"",
        "\"IDS_TAB\"\t\n\"MORE\"\r\"IDS_R\"",
        "",
    };
    for (const char* text : texts) {
        std::set<std::string> byHand;
        AddKeyLiterals(JoinSplitLiterals(text), byHand);
        EXPECT_EQ(byHand, byPattern(text)) << text;
    }
}

// The damaged pseudo-locale holds exactly the real one's keys in their contexts; only texts
// with a placeholder differ, and those still bracketed.
TEST(SampleDamagedCopies, TheUnfittingPseudoLocaleKeepsEveryKeyInItsContext) {
    const std::vector<sample_content::DamagedCopy> copies = sample_content::DamagedCopies(
        std::string(64, 'x'), "ab", 64, sample_content::ClientConfText());
    const std::string name =
        std::string(sample_content::kPseudoLocale) + "-unfitting-placeholders.txt";
    const sample_content::DamagedCopy* damaged = nullptr;
    for (const sample_content::DamagedCopy& copy : copies)
        if (copy.name == name)
            damaged = &copy;
    ASSERT_NE(damaged, nullptr);
    const std::map<std::string, std::string> real =
        Entries(sample_content::CatalogueText(sample_content::kPseudoLocale));
    const std::map<std::string, std::string> shifted = Entries(damaged->bytes);
    ASSERT_EQ(shifted.size(), real.size());
    int inContext = 0, changed = 0;
    for (const auto& [key, text] : real) {
        const auto found = shifted.find(key);
        ASSERT_NE(found, shifted.end()) << key.substr(key.find('\x04') + 1);
        inContext += key.front() != '\x04';
        const bool placeholder = std::regex_search(text, std::regex(R"(\{[0-8]\})"));
        EXPECT_EQ(found->second != text, placeholder) << key.substr(key.find('\x04') + 1);
        changed += found->second != text;
        EXPECT_EQ(found->second.front(), '[');
        EXPECT_EQ(found->second.back(), ']');
    }
    EXPECT_GT(inContext, 0);
    EXPECT_GT(changed, 0);
}

// A name that climbs, is absolute or has empty parts never reaches the index: the writing
// fails with the name, before any bundle is built.
TEST(SamplePackNames, NamesThatAreNotPlainFailTheWriting) {
    using sample_content::PackBundle;
    const PackBundle good{"b.ondra3d", {{"Texts/a.txt", "a"}}, {}};
    struct Case {
        const char* what;
        std::string pack;
        PackBundle bundle;
        std::string bad;
    };
    auto withText = [&good](std::string path) {
        PackBundle bundle = good;
        bundle.texts[0].path = std::move(path);
        return bundle;
    };
    PackBundle sprite = good, prefab = good, texture = good;
    sprite.sprites.push_back({"Sprites/s.png", "Textures/../../t.png"});
    prefab.prefabs.push_back({"Prefabs/p.prefab", "P", "Sprites//s.png"});
    texture.textures.push_back({"/Textures/t.png", 1, 1, std::vector<uint8_t>(4, 0)});
    PackBundle url = good;
    url.url = "bundles/../b.ondra3d";
    const Case cases[] = {
        {"pack name climbing", "../pack", good, "../pack"},
        {"pack name with a folder", "served/pack", good, "served/pack"},
        {"bundle URL climbing", "pack", url, "bundles/../b.ondra3d"},
        {"text climbing", "pack", withText("../Texts/a.txt"), "../Texts/a.txt"},
        {"text inner climbing", "pack", withText("Texts/../../a.txt"), "Texts/../../a.txt"},
        {"text with a backslash", "pack", withText("Texts\\a.txt"), "Texts\\a.txt"},
        {"text empty", "pack", withText(""), ""},
        {"texture absolute", "pack", texture, "/Textures/t.png"},
        {"sprite's texture climbing", "pack", sprite, "Textures/../../t.png"},
        {"prefab's sprite with an empty part", "pack", prefab, "Sprites//s.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sample_content::WrittenPack pack;
        std::string error;
        EXPECT_FALSE(sample_content::WritePack(c.pack, {c.bundle}, pack, error));
        EXPECT_NE(error.find("not a plain"), std::string::npos) << error;
        ASSERT_GE(error.size(), c.bad.size()) << error;
        EXPECT_EQ(error.substr(error.size() - c.bad.size()), c.bad) << error;
        EXPECT_TRUE(pack.indexBundle.empty());
        EXPECT_TRUE(pack.hash.empty());
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
