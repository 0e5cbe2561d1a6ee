// The text lookup facade: keys, contexts, formats, locales, listeners, the configuration and
// string sources, and the reference entities' names answered through it.
#include "ClientKit/Reference/ReferenceStrings.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

namespace Vorn::Localization::Tests {
namespace TARNWICK_TEST_UNIT {

// Handed to the runtime as the registration callback of the "Vorn.Game" image. It adds the Plexa
// classes and nothing else, so a test that needs another class of that image has to register it
// here.
void RegisterAll(ferrox::Image& image) {
    Plexa::RegisterPlexaClasses(image);
}

// Fixture for the tests that go through the static Strings facade. That facade, the reference
// resolver and the engine log keep process-wide state, so SetUp installs known catalogues and
// TearDown puts each of those pieces back.
class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        // A failed ASSERT returns from SetUp at once, so no catalogues are installed when the
        // runtime cannot start.
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
        // The catalogues differ on purpose: "de" has no IDS_LVL, IDS_BAD is unusable in both "en"
        // and "de" but for different reasons, and "agent_name" exists only in the Reference
        // context of "en". Several expectations below depend on these gaps.
        m_Files = Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_HELLO"}, "Hello"},
               {{"", "IDS_LVL"}, "Level {0} of {1}"},
               {{"", "IDS_EMPTY"}, ""},
               {{"", "IDS_BAD"}, "Level {0} of {5}"},
               {{"Reference", "agent_name"}, "Agent Smith"}}},
             {"de", {{{"", "IDS_HELLO"}, "Hallo"}, {{"", "IDS_BAD"}, "{x}"}}},
             {"zh-Hant", {{{"", "IDS_HELLO"}, "\xE4\xBD\xA0\xE5\xA5\xBD"}}}});
    }
    // Whatever a test installs in static state must be undone here, or the next test would start
    // with a foreign locale query, resolver or log callback.
    void TearDown() override {
        ClientKit::Reference::SetParticularStringResolver(nullptr);
        Strings::Destroy();
        Strings::SetLocaleQuery(nullptr);
        Diagnostics::SetEngineLog(Diagnostics::EngineLog{});
    }
    // Held so that a test can alter the files after installation. Names carry the extension, as in
    // "en.txt", while locales are passed without it.
    std::shared_ptr<Testing::MemoryStreamGetter> m_Files;
};

// Makes a null reference visible as "<null>", which keeps it apart from an empty text in the
// comparisons.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

TEST_F(StringsTest, KeysContextsAndFormats) {
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "Hello");
    EXPECT_EQ(U(Strings::GetString("IDS_MISSING")), "IDS_MISSING");
    // The cast picks the System::String overload; a null key answers null and is not treated as a
    // missing key, which would answer with its own name.
    EXPECT_EQ(U(Strings::GetString(static_cast<const System::String*>(nullptr))), "<null>");
    // "Level {0} of {1}" with 3 and 10 fills by position, giving "Level 3 of 10".
    EXPECT_EQ(U(Strings::GetStringFormat("IDS_LVL", {3, 10})), "Level 3 of 10");
    EXPECT_EQ(U(Strings::GetParticularString(ferrox::NewString("Reference").Get(),
                                             ferrox::NewString("agent_name").Get())),
              "Agent Smith");
    // The plain keys are not the reference context's.
    EXPECT_EQ(U(Strings::GetParticularString(ferrox::NewString("Reference").Get(),
                                             ferrox::NewString("IDS_HELLO").Get())),
              "IDS_HELLO");
}

TEST_F(StringsTest, LocaleSwitchesTheCatalogue) {
    EXPECT_EQ(Strings::Locale(), "en");
    Strings::SetLocale("de");
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "Hallo");
    // A key missing from a loaded catalogue shows itself, even though the English catalogue has a
    // text for it. The fallback to English works on whole files, not on single keys.
    EXPECT_EQ(U(Strings::GetString("IDS_LVL")), "IDS_LVL");
    // No catalogue of its own: the English one, under the locale's name.
    Strings::SetLocale("fr");
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "Hello");
    EXPECT_EQ(Strings::Manager()->Locale(), "fr");
    // "zh-HK" has no file under that name; it is mapped to "zh-Hant", and the manager reports the
    // mapped name, unlike "fr" above, which keeps its own.
    Strings::SetLocale("zh-HK");
    EXPECT_EQ(Strings::Manager()->Locale(), "zh-Hant");
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "\xE4\xBD\xA0\xE5\xA5\xBD");
    // Without an English file either, nothing changes.
    m_Files->files.erase("en.txt");
    // With "en.txt" erased, "en" fails directly and "pt" fails because its English fallback is
    // gone too. The failed loads must leave both the locale and the texts as they were.
    EXPECT_FALSE(Strings::Manager()->Load("en"));
    EXPECT_FALSE(Strings::Manager()->Load("pt"));
    EXPECT_EQ(Strings::Manager()->Locale(), "zh-Hant");
    // A malformed catalogue is dropped whole; the tables stay.
    m_Files->files["pt.txt"] =
        "msgid \"IDS_HELLO\"\nmsgstr \"Ola\"\n\nmsgid \"x\"\nmsgstr[0] \"\"\n";
    // The first entry of this file is well formed; the second has msgstr[0] without a plural id.
    // Seeing the zh-Hant text afterwards, and not "Ola", shows that the good entry was not taken
    // over on its own.
    EXPECT_FALSE(Strings::Manager()->Load("pt"));
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "\xE4\xBD\xA0\xE5\xA5\xBD");
}

TEST_F(StringsTest, MissingKeysNullsContextsAndEmptyTexts) {
    const auto manager = Strings::Manager();
    EXPECT_EQ(manager->GetString(std::string("IDS_NONE")), Text("IDS_NONE"));
    EXPECT_EQ(manager->GetString(std::nullopt), std::nullopt);
    // An entry with an empty text counts as found: the result is "", not the key.
    EXPECT_EQ(manager->GetString(std::string("IDS_EMPTY")), Text(""));
    // A key that exists only without a context is not found with one, nor a context key
    // without its context.
    EXPECT_EQ(manager->GetParticularString(std::string("ctx"), std::string("IDS_HELLO")),
              Text("IDS_HELLO"));
    EXPECT_EQ(manager->GetString(std::string("agent_name")), Text("agent_name"));
    EXPECT_EQ(manager->GetParticularString(std::nullopt, std::string("agent_name")),
              Text("agent_name"));
    // The handler supplies the text for keys that are not found, and the decorator then wraps
    // whatever the lookup produced. IDS_NONE becomes "?IDS_NONE" and then "[?IDS_NONE]", while
    // IDS_HELLO skips the handler and becomes "[Hello]".
    manager->SetUntranslatedStringHandler(
        [](const Text& context, const Text& id) { return Text("?" + id.value_or("")); });
    manager->SetStringDecorator([](const Text&, const Text&, const Text& text) {
        return Text("[" + text.value_or("") + "]");
    });
    EXPECT_EQ(manager->GetString(std::string("IDS_NONE")), Text("[?IDS_NONE]"));
    EXPECT_EQ(manager->GetString(std::string("IDS_HELLO")), Text("[Hello]"));
    // Null removes each hook and brings back the plain behaviour, where a missing key answers with
    // itself.
    manager->SetUntranslatedStringHandler(nullptr);
    manager->SetStringDecorator(nullptr);
    EXPECT_EQ(manager->GetString(std::string("IDS_NONE")), Text("IDS_NONE"));
}

// A downloaded translation whose placeholders do not fit shows the key, logged once per key
// and locale.
TEST_F(StringsTest, FormatsThatDoNotFitShowTheKey) {
    std::vector<std::string> errors;
    Diagnostics::EngineLog log;
    log.debugLog = [&errors](Diagnostics::LogType type, const std::string& text,
                             const System::Object*) {
        if (type == Diagnostics::LogType::Error)
            errors.push_back(text);
    };
    Diagnostics::SetEngineLog(log);
    // "Level {0} of {5}" is given one argument, so {5} has nothing to show. The second, identical
    // call must not add another error.
    EXPECT_EQ(U(Strings::GetStringFormat("IDS_BAD", {1})), "IDS_BAD");
    EXPECT_EQ(U(Strings::GetStringFormat("IDS_BAD", {1})), "IDS_BAD");
    EXPECT_EQ(errors.size(), 1u);
    Strings::SetLocale("de");
    // Here the text is "{x}", which is not a numbered placeholder. The key is the same but the
    // locale is new, so a second error is logged.
    EXPECT_EQ(U(Strings::GetStringFormat("IDS_BAD", {1})), "IDS_BAD");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_NE(errors.back().find("IDS_BAD"), std::string::npos);
    // A missing key is itself used as the format, so its {0} is filled with 7.
    EXPECT_EQ(U(Strings::GetStringFormat("IDS_MISSING {0}", {7})), "IDS_MISSING 7");
    Strings::SetLocale("en");
    // "Agent Smith" has no placeholder; the surplus argument is ignored and does not count as a
    // misfit.
    EXPECT_EQ(U(Strings::GetParticularStringFormat("Reference", "agent_name", {1})), "Agent Smith");
}

// Listener that writes "name:locale:text". It looks up IDS_HELLO from inside the callback, so the
// recorded text shows which catalogue was active at the moment of the call.
struct Recorder final : ILocaleListener {
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void HandleLocaleChanged(const std::string& locale) override {
        log.push_back(name + ":" + locale + ":" + U(Strings::GetString("IDS_HELLO")));
    }
    // Refers to the test's own vector, which is shared by its recorders and must outlive them.
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(StringsTest, ListenersHearInReverseOrderAfterTheManager) {
    std::vector<std::string> log;
    auto first = std::make_shared<Recorder>(log, "first");
    auto second = std::make_shared<Recorder>(log, "second");
    Strings::RegisterLocaleListener(first);
    Strings::RegisterLocaleListener(second);
    // The repeated registration neither adds a second call nor moves "first" to the end; if it
    // moved, "first" would be heard before "second" below.
    Strings::RegisterLocaleListener(first); // once only
    Strings::SetLocale("de");
    EXPECT_EQ(log, (std::vector<std::string>{"second:de:Hallo", "first:de:Hallo"}));
    log.clear();
    Strings::UnregisterLocaleListener(second.get());
    {
        // The only shared pointer to this listener ends with the block, and it is not heard
        // afterwards. Registering therefore does not keep a listener alive.
        auto gone = std::make_shared<Recorder>(log, "gone");
        Strings::RegisterLocaleListener(gone);
    }
    Strings::SetLocale("de"); // the same value reloads and refreshes too
    EXPECT_EQ(log, (std::vector<std::string>{"first:de:Hallo"}));
}

TEST_F(StringsTest, LocaleDetection) {
    // The facade is destroyed first so that the locale is worked out again through the query and
    // not kept from SetUp.
    Strings::Destroy();
    // The query receives a buffer of 32 bytes and returns the length written. Five bytes are
    // copied with no terminator, so the returned 5 is what bounds the text.
    Strings::SetLocaleQuery([](int size, char* buffer) {
        EXPECT_EQ(size, 32);
        std::memcpy(buffer, "zh-HK", 5);
        return 5;
    });
    EXPECT_EQ(Strings::DetectLocale(), "zh-HK");
    EXPECT_EQ(Strings::Locale(), "zh-HK");
    Strings::Destroy();
    Strings::SetLocaleQuery([](int, char*) { return -1; });
    EXPECT_EQ(Strings::Locale(), ""); // no device answer, no engine language
}

// Every code of the language table is an ISO 639-1 code.
TEST(LanguageTable, CodesAreIso639) {
    // Needs the iso-codes data installed on the machine; without it the test fails with the
    // message below and is not skipped.
    std::ifstream in("/usr/share/iso-codes/json/iso_639-2.json");
    ASSERT_TRUE(in) << "iso-codes is not installed";
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Indexes 0 to 39 must each give a two-letter code that maps back to the same index, so no two
    // languages may share a code. Index 40 is past the end and gives an empty code.
    for (std::int32_t language = 0; language < 40; ++language) {
        const std::string code = Utils::LanguageTable::GetIso639FromLanguage(language);
        ASSERT_EQ(code.size(), 2u) << language;
        EXPECT_NE(json.find("\"alpha_2\": \"" + code + "\""), std::string::npos) << code;
        EXPECT_EQ(Utils::LanguageTable::GetLanguageFromIso639(code), language);
    }
    EXPECT_EQ(Utils::LanguageTable::GetIso639FromLanguage(40), "");
    EXPECT_EQ(Utils::LanguageTable::GetIso639FromLanguage(10), Utils::LanguageTable::English);
}

TEST(LocalizationConfig, Versions) {
    using namespace Config;
    const std::string v1 = "<?xml version=\"1.0\"?><RuntimeConfigData><Version>1</Version>"
                           "<Locations><PoLocation><Source>AssetBundles</Source>"
                           "<BaseDirectory>Packs</BaseDirectory></PoLocation>"
                           "<PoLocation><Source>Resources</Source></PoLocation></Locations>"
                           "<BaseDirectory>Localization</BaseDirectory>"
                           "<EditorLocale>de</EditorLocale></RuntimeConfigData>";
    RuntimeConfig config;
    config.Load(v1);
    // In version 1, a location without a folder takes the top-level one, so the second entry
    // becomes "Localization", while the first keeps its own "Packs".
    EXPECT_EQ(config.Locations,
              (std::vector<PoLocation>{{ResourceSource::AssetBundles, "Packs"},
                                       {ResourceSource::Resources, "Localization"}}));
    EXPECT_EQ(config.EditorLocale, Text("de"));
    RuntimeConfig v2;
    // Only the version number changes. The same document read as version 2 ignores the top-level
    // folder, and the second location stays empty.
    v2.Load(std::regex_replace(v1, std::regex("<Version>1"), "<Version>2"));
    EXPECT_EQ(v2.Locations[1], (PoLocation{ResourceSource::Resources, ""}));

    // Saved as version 2 without the top-level folder; read back the same.
    const std::string saved = config.Save();
    EXPECT_NE(saved.find("<Version>2</Version>"), std::string::npos);
    EXPECT_EQ(saved.find("<BaseDirectory>Localization</BaseDirectory>\n  <EditorLocale"),
              std::string::npos);
    RuntimeConfig again;
    again.Load(saved);
    EXPECT_EQ(again.Locations, config.Locations);

    // Each broken document is paired with its exact message. A missing Version element reads as 0
    // and is refused like an unknown version.
    const std::pair<std::string, std::string> failures[] = {
        {"<RuntimeConfigData><Version>3</Version></RuntimeConfigData>",
         "Unsupported config version 3"},
        {"<RuntimeConfigData/>", "Unsupported config version 0"},
        {"<Other/>", "<RuntimeConfigData> was not expected."},
        {"<RuntimeConfigData><Version>x</Version>", "There is an error in the XML document."},
        {"<RuntimeConfigData><Version>2</Version><Locations><PoLocation><Source>Web</Source>"
         "</PoLocation></Locations></RuntimeConfigData>",
         "Instance validation error: 'Web' is not a valid value for ResourceSource."}};
    for (const auto& [text, message] : failures) {
        // Loading goes into a copy that already holds good locations, so a load that fails halfway
        // would show up as changed data.
        RuntimeConfig kept = config;
        try {
            kept.Load(text);
            ADD_FAILURE() << text;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(kept.Locations, config.Locations); // nothing replaced
    }
}

TEST_F(StringsTest, ConfiguredSourcesInOrder) {
    // Drops the catalogues installed by SetUp, so that the next SetLocale reads the configuration
    // through the engine log's resource loader.
    Strings::Destroy();
    std::map<std::string, std::string> resources = {
        {"Conf/localization",
         "<RuntimeConfigData><Version>2</Version><Locations>"
         "<PoLocation><Source>AssetBundles</Source><BaseDirectory>Loc</BaseDirectory></PoLocation>"
         "<PoLocation><Source>Resources</Source><BaseDirectory>Loc</BaseDirectory></PoLocation>"
         "<PoLocation><Source>StreamingAssets</Source></PoLocation>"
         "<PoLocation><Source>None</Source></PoLocation>"
         "</Locations></RuntimeConfigData>"},
        {"Loc/en", "msgid \"IDS_HELLO\"\nmsgstr \"Built in\"\n"}};
    Diagnostics::EngineLog log;
    log.loadTextResource = [&resources](const std::string& path) -> std::optional<std::string> {
        auto it = resources.find(path);
        return it == resources.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    std::vector<std::string> errors;
    log.debugLog = [&errors](Diagnostics::LogType, const std::string& text, const System::Object*) {
        errors.push_back(text);
    };
    Diagnostics::SetEngineLog(log);
    Strings::SetLocale("en");
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "Built in");
    // Of the four sources only None reports an error; the pack source without a facade and the
    // plain-file source are passed over quietly.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Localization: Not supported source None");

    // Once content delivery sets the facade, the pack's catalogue stands first.
    std::vector<std::string> asked;
    StreamGetters::AssetBundlesStreamGetter::SetFacade(
        [&asked](const std::string& path) -> std::optional<std::string> {
            asked.push_back(path);
            return std::string("msgid \"IDS_HELLO\"\nmsgstr \"From the pack\"\n");
        });
    // Setting the same locale again reloads it, which is what makes the newly set facade take
    // effect.
    Strings::SetLocale("en");
    StreamGetters::AssetBundlesStreamGetter::SetFacade(nullptr);
    EXPECT_EQ(U(Strings::GetString("IDS_HELLO")), "From the pack");
    // The pack is asked once, with the folder and the ".txt" extension; the text resource above is
    // found as "Loc/en", without it.
    EXPECT_EQ(asked, std::vector<std::string>{"Loc/en.txt"});
}

// Catalogues shipped as plain files sit in "Raw" on the device and "StreamingAssets" elsewhere;
// Android's are inside the package and cannot be opened as files.
TEST(StreamGetters, StreamingAssetsFolderByPlatform) {
    // Platform 8 gives "Raw"; 1 and -1 both give "StreamingAssets", so a negative number is
    // accepted as well.
    const std::pair<std::int32_t, const char*> cases[] = {
        {8, "/app/Data/Raw"}, {1, "/app/Data/StreamingAssets"}, {-1, "/app/Data/StreamingAssets"}};
    for (auto [platform, folder] : cases)
        EXPECT_EQ(Strings::StreamingAssetsFolder(platform, "/app/Data"), folder) << platform;
    try {
        Strings::StreamingAssetsFolder(11, "/app/Data");
        ADD_FAILURE() << "Android reads its streaming assets as files";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Have to use WWW in stream getter");
    }
}

TEST(StreamGetters, GroupAndFiles) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/loc-files-XXXXXX";
    // mkdtemp replaces the X characters in the array itself, which is why the root is copied from
    // it only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    fs::create_directories(root + "/base");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(root + "/base/de.txt") << "de";
    std::ofstream(root + "/secret.txt") << "secret";
    auto files = std::make_shared<StreamGetters::FileStreamGetter>();
    files->BaseDir = root + "/base";
    EXPECT_EQ(files->GetStream("de.txt"), Text("de"));
    EXPECT_EQ(files->GetStream("fr.txt"), std::nullopt);
    EXPECT_EQ(files->GetStream("../secret.txt"), std::nullopt); // never outside its folder
    EXPECT_EQ(files->GetStream(root + "/secret.txt"), std::nullopt);

    StreamGetters::GroupStreamGetter group;
    auto memory = std::make_shared<Testing::MemoryStreamGetter>();
    memory->files["fr.txt"] = "fr";
    group.AddChild(files);
    group.AddChild(memory);
    // Adding the same getter twice and adding null both leave the group unchanged, hence the count
    // of 2.
    group.AddChild(files);
    group.AddChild(nullptr);
    EXPECT_EQ(group.GetChildCount(), 2);
    // The file getter comes first but has no "fr.txt", so the group goes on to the memory getter.
    EXPECT_EQ(group.GetStream("fr.txt"), Text("fr"));
    EXPECT_TRUE(group.RemoveChild(files.get()));
    EXPECT_FALSE(group.RemoveChild(files.get()));
    EXPECT_EQ(group.GetStream("de.txt"), std::nullopt);
    fs::remove_all(root);

    // Backslashes become forward slashes, and an empty folder adds no leading slash.
    EXPECT_EQ(StreamGetters::CombinePath("a\\b", "c.txt"), "a/b/c.txt");
    EXPECT_EQ(StreamGetters::CombinePath("", "c.txt"), "c.txt");
}

TEST_F(StringsTest, ReferenceNamesGoThroughTheSameLookup) {
    const auto context = ferrox::NewString("Reference");
    const auto id = ferrox::NewString("agent_name");
    // Before the resolver is installed, the reference side answers with the id; afterwards the
    // same call reaches the catalogue. TearDown removes the resolver again.
    EXPECT_EQ(U(ClientKit::Reference::GetParticularString(context.Get(), id.Get())), "agent_name");
    Strings::InstallAsReferenceResolver();
    EXPECT_EQ(U(ClientKit::Reference::GetParticularString(context.Get(), id.Get())), "Agent Smith");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Localization::Tests
