// The reference ids the game's rules and screens name are records of the sample's catalogue: a
// tutorial step whose location, mission, objective or facility the sample lacks leaves a new
// player with no spot to tap.
#include "ReadText.h"
#include "ReferenceIdScan.h"
#include "SampleReference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

namespace fs = std::filesystem;
using sample_content::tests::IdsNamedUnder;
using sample_content::tests::MissingIds;
using sample_content::tests::NamedId;
using sample_content::tests::ReadText;
using sample_content::tests::RecordsOf;

const fs::path kFixture =
    fs::path(TARNWICK_SOURCE_ROOT) / "tools/sample-content/tests/fixtures/reference-ids";

std::vector<NamedId> GameIds() {
    std::vector<NamedId> named;
    for (const char* folder : {"Assets/Game", "Assets/UI"}) {
        std::vector<NamedId> found = IdsNamedUnder(fs::path(TARNWICK_SOURCE_ROOT) / folder);
        named.insert(named.end(), found.begin(), found.end());
    }
    return named;
}

std::set<std::string> Pairs(const std::vector<NamedId>& named) {
    std::set<std::string> pairs;
    for (const NamedId& id : named)
        pairs.insert(id.refClass + " " + id.id);
    return pairs;
}

// Every id the code names is a record of its class in the sample's catalogue.
TEST(SampleReferenceIds, EveryIdTheGameNamesIsInTheSample) {
    const std::vector<NamedId> named = GameIds();
    const std::set<std::string> pairs = Pairs(named);
    std::string listed;
    for (const std::string& pair : pairs)
        listed += "  " + pair + "\n";
    std::printf("reference ids the game names:\n%s", listed.c_str());
    const std::vector<std::string> missing =
        MissingIds(named, RecordsOf(sample_content::ReferenceXmlText()));
    for (const std::string& id : missing)
        ADD_FAILURE() << "the sample lacks " << id;
}

// The scan finds what the tutorial's first chapter names, in each of its forms, so a lost form
// would not pass the check above unseen.
TEST(SampleReferenceIds, TheScanFindsTheTutorialsIds) {
    const std::set<std::string> pairs = Pairs(GameIds());
    for (const char* pair :
         {"LocationRef kingston", "PveMissionRef pve_1_1", "PveMissionRef pve_1_2",
          "ObjectiveRef obj030", "ObjectiveRef obj011", "ObjectiveRef obj031",
          "FacilityRef facility_universal", "GameRef default", "FactionRef faction_love"})
        EXPECT_TRUE(pairs.count(pair)) << pair;
}

// On the fixture: each form is read (a list of ids, a constant, a class fetched by name), tests
// are left out, and the ids the fixture's document lacks, or holds under another class, are the
// ones reported.
TEST(SampleReferenceIds, TheCheckReportsWhatAFixtureLacks) {
    const std::vector<NamedId> named = IdsNamedUnder(kFixture / "code");
    EXPECT_EQ(Pairs(named),
              (std::set<std::string>{"LocationRef harbour", "LocationRef port", "PveMissionRef m1",
                                     "PveMissionRef m2", "PveMissionRef m3", "ObjectiveRef o1",
                                     "ObjectiveRef o2", "ObjectiveRef o3", "ObjectiveRef o4",
                                     "FacilityRef f1", "FactionRef red", "EffectRef boost",
                                     "GameRef default"}));
    const std::vector<std::string> missing =
        MissingIds(named, RecordsOf(ReadText(kFixture / "reference.xml")));
    EXPECT_EQ(missing, (std::vector<std::string>{"FacilityRef f1 (Steps.cpp:12)",
                                                 "ObjectiveRef o4 (Steps.cpp:9)"}));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
