// The client configuration document: a complete document read field by field, the verdict on
// each doubtful document (refused whole, the held one kept), switches left out reading OFF, the
// exact obsolete-tag match, the holder before its first document, and the strict grammar
// checked against Python's json.
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Configuration/ClientConfigurationReader.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Vorn::Tarnwick::Configuration {
namespace TARNWICK_TEST_UNIT {

// Handed to the runtime environment below as the callback for the "Vorn.Game" image. The last call
// adds both the holder and the document classes that the tests read into.
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
    Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::UI::GameActions::RegisterGameActionClasses(image);
    Vorn::ClientKit::VornOn::RegisterVornOnClasses(image);
    Services::RegisterClientConfigurationClasses(image);
}
// Initialised at namespace scope so that the environment is in place before the tests start; the
// pointer itself is not used again.
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);

// Shared by four tests that depend on its details: Helpshift and Adx are left out on purpose of
// the absent-section checks, and 1.2.0 is deprecated but not obsolete. Change a value here and the
// matching expectations must follow.
const std::string kComplete = R"({
 "Status": {"Maintenance": "OFF", "MaintenanceMessage": "maint_key",
            "ObsoleteTags": ["1.0.0", "1.1.0"], "DeprecatedTags": ["1.2.0"],
            "ForcedUpdateUrl": "https://store.example/app"},
 "Network": {"VornOnEnvironment": {"GameId": "g1", "MainCgsId": "cgs", "EdgeUri": "https://edge.example",
             "StoreId": "APP_STORE"}, "VornOnTimeout": 12.5, "BackgroundDLC": "ON"},
 "Analytics": {"Switch": "ON", "region": "EUWest1", "StreamName": "s"},
 "Kontagent": {"Switch": "OFF", "KontagentId": "k"},
 "Playhaven": {"Switch": "ON", "PlayHavenSecretCode": "sec", "PlayHavenMaxMissionCompletedCount": 3},
 "MoPub": {"Switch": "ON", "MoPubAmountPerDay": 4, "MoPubAvailableForNonSpendersOnly": "ON"},
 "VornAdjust": {"Switch": "ON", "VornAdjustAppToken": "tok"}
})";

// GoogleTest builds a new fixture for each test, so no test sees a serializer another one has
// used.
class ClientConfigurationTest : public ::testing::Test {
protected:
    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer =
        ClientKit::Serialization::MarlJSONSerializer::New({}, std::vector<const ferrox::Class*>{});
    ClientCfgVerdict Read(const std::string& text) {
        // The temporary string lives until the full expression ends, so the raw pointer stays
        // valid throughout the read.
        return ReadClientCfg(ferrox::NewString(text).Get(), *serializer);
    }
};

// A null string becomes visible text, so a missing member fails its comparison with a readable
// message instead of being dereferenced.
std::string Text(const ferrox::StringRef& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}

TEST_F(ClientConfigurationTest, ACompleteDocumentReadsEveryMember) {
    ClientCfgVerdict v = Read(kComplete);
    // Stops the test on a refusal, since the lines below dereference the document; the streamed
    // error tells why it was refused.
    ASSERT_TRUE(v.cfg) << v.error;
    ClientCfg& cfg = *v.cfg;
    EXPECT_EQ(cfg.Status->Maintenance, Switch::OFF);
    EXPECT_EQ(Text(cfg.Status->MaintenanceMessage), "maint_key");
    EXPECT_EQ(cfg.Status->ObsoleteTags->get_Count(), 2);
    EXPECT_EQ(Text(cfg.Status->ForcedUpdateUrl), "https://store.example/app");
    EXPECT_EQ(Text(cfg.Network->VornOnEnvironment->EdgeUri), "https://edge.example");
    EXPECT_FLOAT_EQ(cfg.Network->VornOnTimeout, 12.5f);
    EXPECT_EQ(cfg.Network->BackgroundDLC, Switch::ON);
    EXPECT_EQ(cfg.Analytics->Switch, Switch::ON);
    EXPECT_EQ(cfg.Analytics->region, AWSRegion::EUWest1);
    EXPECT_EQ(cfg.Kontagent->Switch, Switch::OFF);
    EXPECT_EQ(cfg.Playhaven->PlayHavenMaxMissionCompletedCount, 3);
    EXPECT_EQ(cfg.MoPub->MoPubAmountPerDay, 4);
    EXPECT_EQ(cfg.MoPub->MoPubAvailableForNonSpendersOnly, Switch::ON);
    EXPECT_EQ(Text(cfg.VornAdjust->VornAdjustAppToken), "tok");
    // Sections the document leaves out stay absent.
    EXPECT_FALSE(cfg.Helpshift);
    EXPECT_FALSE(cfg.Adx);
}

// `name` serves only to identify the row in a failure message.
struct Case {
    const char* name;
    std::string text;
    bool accepted;
};

TEST_F(ClientConfigurationTest, EachDoubtfulDocumentHasItsVerdict) {
    // A sound Network section spliced into most rows, so that a row fails for the fault it is
    // named after and not for a missing section. Rows whose fault lies inside Network write their
    // own, as naming it twice would be refused for another reason.
    const std::string net = R"("Network": {"BackgroundDLC": "ON"})";
    // The rows reach different stages. "too deep" opens 40 arrays under a root at depth 1, so the
    // 32nd bracket is at depth 33 and exceeds the limit of 32. "string where a number goes" is
    // valid JSON with no bad switch, so it passes both Scanner and CheckValues and can be refused
    // only once the serializer has read it.
    const std::vector<Case> cases = {
        {"complete", kComplete, true},
        {"truncated", kComplete.substr(0, kComplete.size() / 2), false},
        {"no Maintenance", R"({"Status": {}, )" + net + "}", true},
        {"no Status", "{" + net + "}", false},
        {"no Network", R"({"Status": {"Maintenance": "OFF"}})", false},
        {"Status is not an object", R"({"Status": "OFF", )" + net + "}", false},
        {"no Switch in a section", R"({"Status": {}, )" + net + R"(, "Helpshift": {}})", true},
        {"unknown switch value", R"({"Status": {"Maintenance": "MAYBE"}, )" + net + "}", false},
        {"switch as a number", R"({"Status": {"Maintenance": 0}, )" + net + "}", false},
        {"switch null", R"({"Status": {}, )" + net + R"(, "MoPub": {"Switch": null}})", false},
        {"unknown region", R"({"Status": {}, )" + net + R"(, "Analytics": {"region": "Moon"}})",
         false},
        {"lower-case switch", R"({"Status": {}, "Network": {"BackgroundDLC": "on"}})", false},
        {"member named twice",
         R"({"Status": {"Maintenance": "OFF", "Maintenance": "ON"}, )" + net + "}", false},
        {"trailing comma", R"({"Status": {}, )" + net + ",}", false},
        {"text after the document", R"({"Status": {}, )" + net + "} {}", false},
        {"not an object", "[1, 2]", false},
        {"empty", "", false},
        {"too deep",
         R"({"Status": {}, )" + net + R"(, "x": )" + std::string(40, '[') + std::string(40, ']') +
             "}",
         false},
        {"string where a number goes", R"({"Status": {}, "Network": {"VornOnTimeout": "soon"}})",
         false},
    };
    for (const Case& c : cases) {
        ClientCfgVerdict v = Read(c.text);
        EXPECT_EQ(static_cast<bool>(v.cfg), c.accepted) << c.name << ": " << v.error;
        // Together with the line above this pins the verdict's rule: either a document and an
        // empty error, or no document and a reason.
        EXPECT_EQ(v.error.empty(), c.accepted) << c.name;
    }
}

TEST_F(ClientConfigurationTest, WhatTheDocumentLeavesOutIsOff) {
    // The sections are present but lack their switches, so their objects exist and can be
    // dereferenced below. Helpshift even has a key, which must not turn it on by itself.
    ClientCfgVerdict v = Read(
        R"({"Status": {}, "Network": {}, "Helpshift": {"HelpShiftApiKey": "k"}, "MoPub": {}, "VornAdjust": {}})");
    ASSERT_TRUE(v.cfg) << v.error;
    EXPECT_EQ(v.cfg->Status->Maintenance, Switch::OFF);
    EXPECT_EQ(v.cfg->Network->BackgroundDLC, Switch::OFF);
    EXPECT_EQ(v.cfg->Helpshift->Switch, Switch::OFF);
    EXPECT_EQ(v.cfg->MoPub->MoPubAvailableForNonSpendersOnly, Switch::OFF);
    EXPECT_EQ(v.cfg->VornAdjust->VornAdjustIsSandboxSwitch, Switch::OFF);
    // The document names no list, yet the call needs a non-null one: FillDefaults makes sure of an
    // empty TagList.
    EXPECT_EQ(v.cfg->Status->ObsoleteTags->get_Count(), 0);
    EXPECT_EQ(Text(v.cfg->Status->ForcedUpdateUrl), kDefaultForcedUpdateUrl);
    // Maintenance is on only when the document says so.
    ClientCfgVerdict on = Read(R"({"Status": {"Maintenance": "ON"}, "Network": {}})");
    ASSERT_TRUE(on.cfg) << on.error;
    EXPECT_EQ(on.cfg->Status->Maintenance, Switch::ON);
}

TEST_F(ClientConfigurationTest, ObsoleteTagsMatchExactly) {
    ClientCfgVerdict v = Read(kComplete);
    ASSERT_TRUE(v.cfg);
    StatusCfg& status = *v.cfg->Status;
    // Near misses around "1.0.0": a shorter prefix, a trailing space, a leading letter and the
    // empty tag must all fail to match, so trimming or prefix matching would show up here.
    const std::vector<std::pair<const char*, bool>> tags = {
        {"1.0.0", true}, {"1.1.0", true},   {"1.2.0", false}, // deprecated only
        {"1.0", false},  {"1.0.0 ", false}, {"V1.0.0", false}, {"", false}};
    for (const auto& [tag, obsolete] : tags)
        EXPECT_EQ(status.IsObsolete(ferrox::NewString(tag).Get()), obsolete) << "'" << tag << "'";
    // A null tag counts as not obsolete and must not throw.
    EXPECT_FALSE(status.IsObsolete(nullptr));
}

TEST_F(ClientConfigurationTest, ARefusedDocumentKeepsTheHeldOne) {
    auto holder = Services::ClientConfiguration::New();
    // Caught by hand so that the message can be compared too; ADD_FAILURE is reached only if Get
    // returns normally.
    try {
        holder->Get();
        ADD_FAILURE() << "Get before the first document must throw";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), Services::ClientConfiguration::NOT_LOADED);
    }
    EXPECT_EQ(holder->ApplyText(ferrox::NewString(kComplete).Get(), *serializer), "");
    // Keeps a reference to the first document, so the last check can compare identity and not
    // merely equal content.
    ferrox::Ref<ClientCfg> first = holder->Get();
    // Valid JSON with a valid switch but no Network section. The refusal must name that section,
    // and Maintenance ON must not leak into the held document.
    const std::string error = holder->ApplyText(
        ferrox::NewString(R"({"Status": {"Maintenance": "ON"}})").Get(), *serializer);
    EXPECT_NE(error.find("Network"), std::string::npos) << error;
    EXPECT_EQ(holder->Get().Get(), first.Get());
}

TEST_F(ClientConfigurationTest, ARefusalNeverQuotesTheDocument) {
    // The marker sits in two places: as text in a numeric member, where a conversion error could
    // quote it, and in an ordinary string member. Grammar and switches are sound, so the refusal
    // comes from the typed read, whose own message ReadClientCfg replaces.
    ClientCfgVerdict v = Read(
        R"({"Status": {}, "Network": {"VornOnTimeout": "secret-key-123"}, "Playhaven": {"PlayHavenSecretCode": "secret-key-123"}})");
    ASSERT_FALSE(v.cfg);
    EXPECT_EQ(v.error.find("secret-key-123"), std::string::npos) << v.error;
}

// The grammar agrees with Python's json on texts both read the same way.
TEST_F(ClientConfigurationTest, TheGrammarAgreesWithPythonsJson) {
    // Each value goes into the unknown member `x`, which CheckValues ignores, so grammar alone
    // decides. Python's json also takes NaN, repeated names and lone surrogates, which Scanner
    // refuses, so such values do not belong in this list. The fourth entry holds a real tab, not
    // an escape.
    const std::vector<std::string> values = {
        R"("plain")", R"("\u00e9\n\t\/")",
        R"("\x")",    "\"a\tb\"",
        "01",         "-0.5e+3",
        "1.",         ".5",
        "-",          "true",
        "True",       "nul",
        "[1,]",       "[1 2]",
        "{\"a\" 1}",  "{'a': 1}",
        "[[[]]]",     R"("\ud83d\ude00")",
        "1e",         "\"unterminated",
    };
    // One Python run answers every document: a line of 1 (parsed) or 0 per document.
    char path[] = "/tmp/cfgjsonXXXXXX";
    // mkstemp creates the file and writes its name into `path`, which is why that is a writable
    // array. The descriptor is closed at once because the stream below opens the file by name.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::vector<std::string> docs;
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before
        // Python opens it.
        std::ofstream out(path, std::ios::binary);
        for (const std::string& value : values) {
            docs.push_back(R"({"Status": {}, "Network": {}, "x": )" + value + "}");
            // NUL can separate the documents because none of them contains one. The separator
            // after the last document leaves an empty final piece, which the script drops with
            // [:-1].
            out << docs.back() << '\0';
        }
    }
    // The script stands in single quotes for the shell, so it must use only double quotes inside.
    // json.loads reports bad text with a subclass of ValueError; any other error ends the script
    // with a failing status.
    const std::string command =
        "python3 -c '\n"
        "import json, sys\n"
        "for d in open(sys.argv[1], encoding=\"utf-8\").read().split(\"\\0\")[:-1]:\n"
        "    try:\n"
        "        json.loads(d); print(1)\n"
        "    except ValueError:\n"
        "        print(0)\n"
        "' " +
        std::string(path);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string answers;
    char buffer[256];
    // Each answer arrives as its own short line, so one fgets call yields one answer and the
    // newline is left behind.
    while (std::fgets(buffer, sizeof buffer, pipe))
        if (buffer[0] == '0' || buffer[0] == '1')
            answers.push_back(buffer[0]);
    // Catches a missing python3 or a script that broke off. A failure here does not end the test,
    // so the temporary file is still removed.
    EXPECT_EQ(pclose(pipe), 0);
    std::remove(path);
    // Has to hold before the loop, which indexes `answers` by document.
    ASSERT_EQ(answers.size(), docs.size());
    for (std::size_t i = 0; i < docs.size(); ++i)
        EXPECT_EQ(static_cast<bool>(Read(docs[i]).cfg), answers[i] == '1') << values[i];
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Configuration
