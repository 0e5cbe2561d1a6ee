// The sample's entity catalogue read back the way the game reads it: the LZ4 container decodes
// to the document, and the reference parses it with every family present and every link
// resolved (a link naming a missing id fails the parse).
#include "ModelTestRuntime.h"
#include "SampleReference.h"

#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"

#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
using ClientKit::Reference::Reference;

class SampleReferenceTest : public ModelTest {
protected:
    // The sample tool's reference document, parsed.
    static ferrox::Ref<Reference> ParsedSampleReference() {
        const std::string xml = sample_content::ReferenceXmlText();
        ferrox::Ref<Reference> reference = ferrox::New<Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        return reference;
    }
};

TEST_F(SampleReferenceTest, ContainerDecodesToTheDocumentAndEveryFamilyLinks) {
    const std::string xml = sample_content::ReferenceXmlText();
    const std::vector<uint8_t> container = sample_content::ReferenceContainer(xml);
    ClientKit::Compression::ByteBuffer decoded;
    ClientKit::Compression::Lz4Decoder::DecodeBytes(container, decoded);
    ASSERT_EQ(std::string(decoded.begin(), decoded.end()), xml);

    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()));
    EXPECT_GT(reference->GetAll<Refs::Game::GameRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::Effects::EffectRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::Agents::AgentRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::Gear::GearRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::Factions::FactionRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::Facilities::FacilityRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::PlayerClasses::PlayerClassRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::Pve::PveMissionRef>()->Count(), 0);
    EXPECT_GT(reference->GetAll<Refs::World::LocationRef>()->Count(), 0);

    // Every class the document names has its records registered.
    const std::regex refClass("refClass=\"([A-Za-z]+)\"");
    std::set<std::string> classes;
    for (std::sregex_iterator it(xml.begin(), xml.end(), refClass), end; it != end; ++it)
        classes.insert((*it)[1]);
    EXPECT_GE(classes.size(), 30u);
}

// The ids the game's code names are records of the catalogue: the game's tuning under the
// default configuration name, and the status update its five status links fall back on.
TEST_F(SampleReferenceTest, TheIdsTheGameNamesResolve) {
    ferrox::Ref<Reference> reference = ParsedSampleReference();
    ferrox::Ref<Refs::Game::GameRef> game = reference->Get<Refs::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(ferrox::ToUtf8(game->id.Get()), "default");
    for (const auto& link :
         {game->pvpWinStatusUpdate, game->pvpLoseStatusUpdate, game->saWinStatusUpdate,
          game->saLoseStatusUpdate, game->emptyStatusUpdate}) {
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(ferrox::ToUtf8(link->id.Get()), "su_empty");
    }
}

// A mission step can wound the team leader; its card then shows the theme's incapacitation update,
// so every theme links one (before, a wounded step's card raised on the sample's themes).
TEST_F(SampleReferenceTest, EveryNarrativeThemeLinksItsIncapacitationUpdate) {
    ferrox::Ref<Reference> reference = ParsedSampleReference();
    auto themes = reference->GetAll<Refs::Pve::NarrativeThemeRef>();
    ASSERT_GT(themes->Count(), 0);
    for (const auto& theme : *themes)
        EXPECT_NE(theme->incapacitationUpdate, nullptr) << ferrox::ToUtf8(theme->id.Get());
}

// The help dialog's catalogue: two titled sections holding titled topics with texts, each at
// its link (what a run opens the help at); a topic with a title of its own keeps it, the
// generated one (gear) reads the generic one.
TEST_F(SampleReferenceTest, TheHelpSectionsHoldTitledTopics) {
    ferrox::Ref<Reference> reference = ParsedSampleReference();
    using Refs::Game::HelpSectionRef;
    using Refs::Game::HelpTextRef;
    const std::map<std::string, std::string> sections = {
        {"help_section", "IDS_HELP_SECTION"}, {"help_section_field", "IDS_HELP_SECTION_FIELD"}};
    for (const auto& [id, name] : sections) {
        auto section = reference->Get<HelpSectionRef>(ferrox::NewString(id.c_str()));
        ASSERT_NE(section, nullptr) << id;
        EXPECT_EQ(ferrox::ToUtf8(section->nameId.Get()), name);
    }
    struct Topic {
        std::string section, name, text;
        int link;
    };
    const std::map<std::string, Topic> expected = {
        {"help_text",
         {"help_section", "IDS_HELP_TOPIC", "IDS_HELP_TEXT",
          static_cast<int>(Enums::HelpTextLink::Gear)}},
        {"help_currencies",
         {"help_section", "IDS_HELP_TOPIC_CURRENCIES", "IDS_HELP_TEXT_CURRENCIES",
          static_cast<int>(Enums::HelpTextLink::Currencies)}},
        {"help_missions",
         {"help_section_field", "IDS_HELP_TOPIC_MISSIONS", "IDS_HELP_TEXT_MISSIONS",
          static_cast<int>(Enums::HelpTextLink::FieldMissions)}},
        {"help_facilities",
         {"help_section_field", "IDS_HELP_TOPIC_FACILITIES", "IDS_HELP_TEXT_FACILITIES",
          static_cast<int>(Enums::HelpTextLink::Facilities)}},
    };
    std::size_t seen = 0;
    for (const auto& help : *reference->GetAll<HelpTextRef>()) {
        const std::string id = ferrox::ToUtf8(help->id.Get());
        const auto found = expected.find(id);
        ASSERT_NE(found, expected.end()) << id;
        ++seen;
        ASSERT_NE(help->section, nullptr) << id;
        EXPECT_EQ(ferrox::ToUtf8(help->section->id.Get()), found->second.section) << id;
        EXPECT_EQ(ferrox::ToUtf8(help->nameId.Get()), found->second.name) << id;
        EXPECT_EQ(ferrox::ToUtf8(help->descriptionId.Get()), found->second.text) << id;
        EXPECT_EQ(static_cast<int>(help->link), found->second.link) << id;
    }
    EXPECT_EQ(seen, expected.size());
}

// The store dialogs' records: the epic agent box on sale holds three agents of three rarities
// weighing 70/20/10, the epic one shown first, the rare box sells at full price, and the sample
// bundle links one entry of each gain kind with its count.
TEST_F(SampleReferenceTest, TheAgentBoxesAndTheBundleLink) {
    ferrox::Ref<Reference> reference = ParsedSampleReference();
    using Refs::Prizes::MysteryBoxRef;
    ferrox::Ref<MysteryBoxRef> box =
        reference->Get<MysteryBoxRef>(ferrox::NewString("mbox_agents"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, Enums::StoreItemType::MboxAgent);
    EXPECT_TRUE(box->inStore);
    EXPECT_TRUE(box->isOnSale);
    EXPECT_EQ(box->price_HC3, 270);
    EXPECT_EQ(box->saleprice_HC3, 220);
    EXPECT_EQ(box->keysCount3, 3);
    ASSERT_EQ(box->itemsPackage->Count(), 3);
    std::map<int, float> weights;
    std::vector<int> order;
    for (const auto& entry : *box->itemsPackage) {
        ASSERT_NE(entry->item, nullptr) << ferrox::ToUtf8(entry->itemId.Get());
        weights[static_cast<int>(entry->rarity)] += entry->weight;
        order.push_back(entry->displayOrder);
    }
    EXPECT_EQ(weights, (std::map<int, float>{{0, 70.0f}, {2, 20.0f}, {3, 10.0f}}));
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));

    ferrox::Ref<MysteryBoxRef> rare =
        reference->Get<MysteryBoxRef>(ferrox::NewString("mbox_agents_rare"));
    ASSERT_NE(rare, nullptr);
    EXPECT_FALSE(rare->isOnSale);
    EXPECT_EQ(rare->itemsPackage->Count(), 2);

    auto bundle =
        reference->Get<Refs::Items::StoreItemBundleRef>(ferrox::NewString("bundle_sample"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->isActive);
    EXPECT_EQ(bundle->priceHC, 150);
    EXPECT_EQ(bundle->offerAgents->Count(), 1);
    EXPECT_EQ(bundle->offerGear->Count(), 1);
    EXPECT_EQ(bundle->offerRefills->Count(), 1);
    auto gear = reference->Get<Refs::Items::ItemRef>(ferrox::NewString("gear_1"));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(bundle->offerGear->get_Item(gear), 2);
    EXPECT_EQ(bundle->offerHC, 50);
    EXPECT_EQ(bundle->offerSC, 1000);
    EXPECT_EQ(bundle->offerCF, 5);
    EXPECT_EQ(bundle->freeMbox, 1);

    // The store offers it: the offer's content rows are found by the offer's tag.
    auto offer =
        reference->Get<Refs::Items::StoreItemRef>(ferrox::NewString("store_bundle_sample"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->type, Vorn::Tarnwick::Game::Model::Enums::StoreItemType::Bundle);
    EXPECT_EQ(offer->price_HC, 150);
    ASSERT_TRUE(offer->tag && bundle->tag);
    EXPECT_EQ(ferrox::ToUtf8(offer->tag.Get()), ferrox::ToUtf8(bundle->tag.Get()));
}

// The damaged forms are damaged as declared: the cut container does not decode, and the renamed
// record names a class the model does not have while the rest of the document is unchanged.
// An evolution spends the recombinator of the evolved agent's rarity: the catalogue holds the one
// of every agent's rarity.
TEST_F(SampleReferenceTest, EveryAgentsRarityHasItsRecombinator) {
    ferrox::Ref<Reference> reference = ParsedSampleReference();
    auto agents = reference->GetAll<Refs::Agents::AgentRef>();
    ASSERT_GT(agents->Count(), 0);
    for (const auto& agent : *agents) {
        ASSERT_NE(agent->rarityRef, nullptr) << ferrox::ToUtf8(agent->id.Get());
        ferrox::Ref<Refs::Items::RecombinatorRef> recombinator =
            reference->Get<Refs::Items::RecombinatorRef>(agent->rarityRef->recombinatorId);
        ASSERT_NE(recombinator, nullptr) << ferrox::ToUtf8(agent->id.Get());
        EXPECT_EQ(recombinator->rarity, agent->rarity) << ferrox::ToUtf8(agent->id.Get());
    }
}

// The gear shop has gear of every class and type to list, and the facilities screens a
// facility of every kind, each with the first level a new player builds from.
TEST_F(SampleReferenceTest, GearOfEveryClassAndTypeAndFacilitiesOfEveryKind) {
    const std::string xml = sample_content::ReferenceXmlText();
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    try {
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    } catch (const ferrox::ScriptException& e) {
        FAIL() << ferrox::ExceptionMessage(e.Get());
    }
    std::set<int> classes;
    std::set<int> types;
    for (const auto& gear : *reference->GetAll<Refs::Gear::GearRef>()) {
        classes.insert(static_cast<int>(gear->gearClass));
        types.insert(static_cast<int>(gear->gearType));
    }
    EXPECT_EQ(classes, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5}));
    auto vehicle = reference->Get<Refs::Gear::GearRef>(ferrox::NewString("gear_vehicle"));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->playerLevelLock, 3);
    EXPECT_EQ(vehicle->priceSC, 500);
    EXPECT_EQ(vehicle->purchaseDurationSec, 300);

    std::set<int> kinds;
    for (const auto& facility : *reference->GetAll<Refs::Facilities::FacilityRef>())
        kinds.insert(static_cast<int>(facility->facilityType));
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    std::map<std::string, int> firstLevels;
    for (const auto& upgrade : *reference->GetAll<Refs::Facilities::FacilityUpgradeRef>())
        if (upgrade->level == 1)
            ++firstLevels[ferrox::ToUtf8(upgrade->tag.Get())];
    EXPECT_EQ(firstLevels["ftag_safe"], 1);
    EXPECT_EQ(firstLevels["ftag_bonus"], 1);
}

// The class shop shows a class by its name: every player class has one of its own, of the
// family its tag gives (the first three classes lead their families).
TEST_F(SampleReferenceTest, EveryPlayerClassHasANameOfItsFamily) {
    ferrox::Ref<Reference> reference = ParsedSampleReference();
    const std::map<std::string, std::string> families = {
        {"tag_0", "IDS_INFILTRATOR_"}, {"tag_1", "IDS_ANALYST_"}, {"tag_2", "IDS_HANDLER_"}};
    std::set<std::string> names;
    int classes = 0;
    for (const auto& playerClass : *reference->GetAll<Refs::PlayerClasses::PlayerClassRef>()) {
        ++classes;
        const std::string id = ferrox::ToUtf8(playerClass->id.Get());
        ASSERT_TRUE(playerClass->nameId) << id;
        const std::string name = ferrox::ToUtf8(playerClass->nameId.Get());
        const auto family = families.find(ferrox::ToUtf8(playerClass->tag.Get()));
        ASSERT_NE(family, families.end()) << id;
        EXPECT_EQ(name.rfind(family->second, 0), 0u) << id << ": " << name;
        EXPECT_TRUE(names.insert(name).second) << "named twice: " << name;
    }
    EXPECT_GE(classes, 3);
    for (const auto& [id, name] : {std::pair{"class_0", "IDS_INFILTRATOR_1"},
                                   {"class_1", "IDS_ANALYST_1"},
                                   {"class_2", "IDS_HANDLER_1"}}) {
        auto playerClass =
            reference->Get<Refs::PlayerClasses::PlayerClassRef>(ferrox::NewString(id));
        ASSERT_NE(playerClass, nullptr) << id;
        EXPECT_EQ(ferrox::ToUtf8(playerClass->nameId.Get()), name) << id;
    }
}

TEST_F(SampleReferenceTest, DamagedFormsAreDamagedAsDeclared) {
    const std::string xml = sample_content::ReferenceXmlText();
    const std::vector<uint8_t> truncated = sample_content::TruncatedReferenceContainer(xml);
    ASSERT_FALSE(truncated.empty());
    ClientKit::Compression::ByteBuffer decoded;
    EXPECT_ANY_THROW(ClientKit::Compression::Lz4Decoder::DecodeBytes(truncated, decoded));

    const std::string unknown = sample_content::UnknownRefClassXml(xml);
    const std::string mark = std::string("refClass=\"") + sample_content::kUnknownRefClass + "\"";
    const size_t at = unknown.find(mark);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(unknown.find(mark, at + 1), std::string::npos);
    EXPECT_EQ(unknown.substr(0, at), xml.substr(0, at));
    EXPECT_EQ(xml.find(sample_content::kUnknownRefClass), std::string::npos);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Tests
