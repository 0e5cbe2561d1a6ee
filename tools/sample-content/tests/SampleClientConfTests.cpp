// The sample's client.conf read back by the game's own reader: accepted, maintenance and every
// service off, placeholder hosts; its sections and members are exactly the configuration
// classes' fields in their order (a member renamed in a class shows here, not as a switch that
// silently reads OFF in the game); the damaged copy without Status is refused.
#include "SampleContent.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Configuration/ClientConfigurationReader.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn::Tarnwick::Configuration;
namespace fs = std::filesystem;

// Handed by address to AddRuntimeEnvironment just below, as the registration function of the
// "Vorn.Game" image. The configuration classes go in last, after those of the JSON libraries and
// the client kit.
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
    Vorn::Tarnwick::Services::RegisterClientConfigurationClasses(image);
}
// A namespace-scope initializer, so the call runs during static initialization, before main starts
// any test. The pointer only gives that call a place to run.
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);

// A null string becomes "<null>" instead of being dereferenced, so an absent member fails its
// EXPECT_EQ with a readable value.
std::string Utf8(const ferrox::StringRef& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}

// The VORN_..._FIELDS lists apply this macro to each of their entries. It drops the type and the
// flags and keeps the quoted name with a comma, so an entry named Maintenance becomes
// "Maintenance", and a whole list expands into a brace initializer, where the trailing comma is
// allowed.
#define SAMPLE_FIELD_NAME(type, name, flags) #name,

// Each section of the document with its members, as the classes declare them.
const std::vector<std::pair<std::string, std::vector<std::string>>>& DeclaredSections() {
    // Pairs in a vector rather than a map, because the order of the sections is itself checked.
    // The section names are written by hand here; the Python script compares them with
    // DeclaredDocument, so a section added to ClientCfg but not to this table fails.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> sections = {
        {"Status", {VORN_STATUSCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Network", {VORN_NETWORKCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Analytics", {VORN_ANALYTICSCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Kontagent", {VORN_KONTAGENTCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Playhaven", {VORN_PLAYHAVENCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Nanigans", {VORN_NANIGANSCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Helpshift", {VORN_HELPSHIFTCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"FlurryAds", {VORN_FLURRYADSCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"AdColony", {VORN_ADCOLONYCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"MoPub", {VORN_MOPUBCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"Adx", {VORN_ADXCFG_FIELDS(SAMPLE_FIELD_NAME)}},
        {"VornAdjust", {VORN_VORNADJUSTCFG_FIELDS(SAMPLE_FIELD_NAME)}},
    };
    return sections;
}

const std::vector<std::string>& DeclaredDocument() {
    static const std::vector<std::string> names = {VORN_CLIENTCFG_FIELDS(SAMPLE_FIELD_NAME)};
    return names;
}

// Kept apart from DeclaredSections because this object is not a top-level section: it is nested in
// Network, under the member VornOnEnvironment.
const std::vector<std::string>& DeclaredEnvironment() {
    static const std::vector<std::string> names = {
        VORN_VORNONENVIRONMENT_FIELDS(SAMPLE_FIELD_NAME)};
    return names;
}

#undef SAMPLE_FIELD_NAME

class SampleClientConfTest : public ::testing::Test {
protected:
    ferrox::Ref<Vorn::ClientKit::Serialization::MarlJSONSerializer> serializer =
        Vorn::ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{});
    // The string made from text is a temporary that lives until the end of the full expression, so
    // the raw pointer from Get() holds for the whole ReadClientCfg call.
    ClientCfgVerdict Read(const std::string& text) {
        return ReadClientCfg(ferrox::NewString(text).Get(), *serializer);
    }
};

TEST_F(SampleClientConfTest, TheReaderAcceptsItWithEveryServiceOff) {
    const ClientCfgVerdict v = Read(sample_content::ClientConfText());
    ASSERT_TRUE(v.cfg) << v.error;
    const ClientCfg& cfg = *v.cfg;
    // Stops the test here on a null section, since the lines below dereference Status, Network and
    // the nested environment.
    ASSERT_TRUE(cfg.Status && cfg.Network && cfg.Network->VornOnEnvironment);
    EXPECT_EQ(cfg.Status->Maintenance, Switch::OFF);
    EXPECT_EQ(Utf8(cfg.Status->MaintenanceMessage), "IDS_MAINTENANCE");
    EXPECT_EQ(cfg.Status->ObsoleteTags->get_Count(), 0);
    EXPECT_EQ(cfg.Status->DeprecatedTags->get_Count(), 0);
    EXPECT_EQ(Utf8(cfg.Status->ForcedUpdateUrl), "https://update.invalid/");
    EXPECT_EQ(cfg.Network->BackgroundDLC, Switch::OFF);
    EXPECT_EQ(Utf8(cfg.Network->VornOnEnvironment->EdgeUri), "http://127.0.0.1:8080");
    EXPECT_FLOAT_EQ(cfg.Network->VornOnTimeout, 30.0f);
    EXPECT_EQ(cfg.Analytics->region, AWSRegion::Unknown);
    EXPECT_EQ(Utf8(cfg.Analytics->GeolocationURL), "http://127.0.0.1:8080/geo");
    // Every service section is there and switched off by the document itself.
    const std::pair<const char*, Switch> switches[] = {
        {"Analytics", cfg.Analytics ? cfg.Analytics->Switch : Switch::ON},
        {"Kontagent", cfg.Kontagent ? cfg.Kontagent->Switch : Switch::ON},
        {"Playhaven", cfg.Playhaven ? cfg.Playhaven->Switch : Switch::ON},
        {"Nanigans", cfg.Nanigans ? cfg.Nanigans->Switch : Switch::ON},
        {"Helpshift", cfg.Helpshift ? cfg.Helpshift->Switch : Switch::ON},
        {"FlurryAds", cfg.FlurryAds ? cfg.FlurryAds->Switch : Switch::ON},
        {"AdColony", cfg.AdColony ? cfg.AdColony->Switch : Switch::ON},
        {"MoPub", cfg.MoPub ? cfg.MoPub->Switch : Switch::ON},
        {"MoPub.MoPubAvailableForNonSpendersOnly",
         cfg.MoPub ? cfg.MoPub->MoPubAvailableForNonSpendersOnly : Switch::ON},
        {"Adx", cfg.Adx ? cfg.Adx->Switch : Switch::ON},
        {"VornAdjust", cfg.VornAdjust ? cfg.VornAdjust->Switch : Switch::ON},
    };
    // A null section was entered in the table as ON, so it fails here under its own name. With
    // MoPub null, for example, both MoPub rows are reported. EXPECT lets the loop go on, so one
    // run lists each switch that is not OFF.
    for (const auto& [name, value] : switches)
        EXPECT_EQ(value, Switch::OFF) << name;
    // The loop above reports a null VornAdjust but does not stop the test, so the pointer needs
    // its own check before the next line uses it.
    ASSERT_TRUE(cfg.VornAdjust);
    // The sandbox switch is expected ON although the section's own Switch is OFF, which is why it
    // is not in the table above.
    EXPECT_EQ(cfg.VornAdjust->VornAdjustIsSandboxSwitch, Switch::ON);
    EXPECT_EQ(Utf8(cfg.Helpshift->HelpShiftDomainName), "support.invalid");
    EXPECT_EQ(Utf8(cfg.Kontagent->KontagentId), "sample-placeholder");
}

// Python's json keeps the document's order; the expected names come from the classes' field
// lists, so a member the class renames, adds or drops fails here with the section named.
TEST_F(SampleClientConfTest, SectionsAndMembersAreTheClassesFieldsInOrder) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("sample-client-conf-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before Python opens it.
    std::ofstream(dir / "client.conf") << sample_content::ClientConfText();
    std::string expected = "expected = [\n";
    // Writes the names as a Python list: a and b give ["a", "b", ], and no names give []. Python
    // accepts the trailing comma, and the names need no escaping because they are C++ identifiers.
    auto list = [](const std::vector<std::string>& names) {
        std::string text = "[";
        for (const std::string& name : names)
            text += "\"" + name + "\", ";
        return text + "]";
    };
    for (const auto& [section, members] : DeclaredSections())
        expected += "  (\"" + section + "\", " + list(members) + "),\n";
    expected += "]\ndocument = " + list(DeclaredDocument()) + "\n";
    expected += "environment = " + list(DeclaredEnvironment()) + "\n";
    // The generated lists come first, then the fixed checks. Comparing whole key lists catches a
    // missing, extra or reordered name at once. Both the document's keys and the table's names
    // must equal the same list before the loop, so doc[name] always finds its section.
    std::ofstream(dir / "check.py") << expected << R"(import json, sys
doc = json.load(open(sys.argv[1]), object_pairs_hook=lambda pairs: dict(pairs))
assert list(doc) == document, (list(doc), document)
assert [name for name, _ in expected] == document
for name, members in expected:
    assert list(doc[name]) == members, (name, list(doc[name]), members)
assert list(doc["Network"]["VornOnEnvironment"]) == environment
)";
    // The quotes keep a temporary path with spaces as one argument.
    const std::string check =
        "python3 '" + (dir / "check.py").string() + "' '" + (dir / "client.conf").string() + "'";
    // A failed assert makes Python exit with a nonzero status, and so does a shell that finds no
    // python3. EXPECT rather than ASSERT lets the cleanup below still run.
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
    fs::remove_all(dir);
}

TEST_F(SampleClientConfTest, TheDamagedCopyWithoutStatusIsRefused) {
    const std::string conf = sample_content::ClientConfText();
    const std::vector<sample_content::DamagedCopy> copies =
        sample_content::DamagedCopies(std::string(64, 'x'), "ab", 64, conf);
    // Points into copies, which therefore has to stay alive and unchanged until the read below.
    // The loop binds by reference, so the address is that of the vector's element.
    const sample_content::DamagedCopy* noStatus = nullptr;
    for (const sample_content::DamagedCopy& copy : copies)
        if (copy.name == "client-no-status.conf")
            noStatus = &copy;
    // Without a copy of that name the test fails here instead of dereferencing null.
    ASSERT_NE(noStatus, nullptr);
    const ClientCfgVerdict v = Read(noStatus->bytes);
    EXPECT_FALSE(v.cfg);
    // The error has to name Status: a copy refused for some other reason, such as broken JSON,
    // would also leave cfg empty.
    EXPECT_NE(v.error.find("Status"), std::string::npos) << v.error;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
