// Founding and joining an alliance over the sample's catalogue with the real alliance rules, as
// the order host's creation and join orders do: the new alliance's bastion stands on the
// catalogue's headquarters and warehouses, each member gets a place in it (a free warehouse
// first, the headquarters once every warehouse is full) and the bastion's effects read.
#include "SampleReference.h"

#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "RulesTestSupport.h"

#include <set>
#include <span>
#include <string>
#include <vector>

void RegisterSampleAllianceClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
namespace W = Vorn::Tarnwick::Game::Model::Warfare;
using Alliances::Rules::AllianceRules;
using Alliances::Terms::AllyRank;
using Alliances::Terms::RecruitmentPolicy;
using Alliances::Terms::RecruitmentStatus;
using Model::Terms::ValidationResult;

// The served catalogue read back, and new players' rules over it on one clock.
struct SampleWorld {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<TestClock> clock;
    ferrox::Ref<Refs::Game::GameRef> game;

    SampleWorld() {
        const std::vector<uint8_t> container =
            sample_content::ReferenceContainer(sample_content::ReferenceXmlText());
        ClientKit::Compression::ByteBuffer decoded;
        ClientKit::Compression::Lz4Decoder::DecodeBytes(container, decoded);
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()));
        clock = ferrox::New<TestClock>();
        clock->now = At(2026, 3, 1, 12, 0, 0);
        game = reference->Get<Refs::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    }
    ferrox::Ref<PlayRules> NewPlayer() {
        ferrox::Ref<PlayRules> rules =
            PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();
        return rules;
    }
    ferrox::Ref<AllianceRules> Found(PlayRules* founder) {
        ferrox::Ref<AllianceRules> alliance = AllianceRules::New(nullptr, reference.Get());
        alliance->SetTimeProvider(clock.Get());
        alliance->CreateAllianceState(S("Nightjars"), S(""), RecruitmentStatus::Open,
                                      RecruitmentPolicy::Applications, S(""), S("founder"),
                                      founder);
        return alliance;
    }
};

bool IsHQ(const ferrox::Ref<W::StructureState>& structure) {
    return structure && structure->structureRef &&
           structure->structureRef->category == W::StructureCategory::HQ;
}

class SampleAllianceTest : public RulesTest {};

TEST_F(SampleAllianceTest, FoundingAndJoiningPlaceEachMemberInTheBastion) {
    SampleWorld world;
    ASSERT_NE(world.game, nullptr);
    ferrox::Ref<PlayRules> founder = world.NewPlayer();
    ferrox::Ref<PlayRules> joiner = world.NewPlayer();
    ferrox::Ref<AllianceRules> alliance = AllianceRules::New(nullptr, world.reference.Get());
    EXPECT_EQ(alliance->ValidateAllianceId(S("Nightjars")), ValidationResult::Passed);

    alliance = world.Found(founder.Get());
    ASSERT_NE(alliance->GetHQ(), nullptr);
    // The headquarters and the grid of warehouses around it.
    ASSERT_EQ(alliance->GetStructures()->Count(),
              1 + world.game->aw_base_col_count * world.game->aw_base_rows_count);
    for (const auto& structure : *alliance->GetStructures()) {
        SCOPED_TRACE(U(structure->structureId));
        ASSERT_NE(structure->structureRef, nullptr);
        EXPECT_EQ(structure->structureRef->category,
                  IsHQ(structure) ? W::StructureCategory::HQ : W::StructureCategory::Warehouse);
        EXPECT_GT(alliance->GetEffectiveStructureSolidersCap(structure.Get()), 0);
    }

    // The founder leads it from a warehouse.
    ferrox::Ref<Alliances::State::AllyState> leader =
        alliance->CreateAllyState(S("founder"), S("Founder"), AllyRank::Leader, founder.Get());
    ASSERT_NE(leader, nullptr);
    alliance->GetState()->roster->Add(leader);
    ferrox::Ref<W::StructureState> leaderPlace = alliance->GetStructureWithSoldier(S("founder"));
    ASSERT_NE(leaderPlace, nullptr);
    EXPECT_FALSE(IsHQ(leaderPlace));

    // A new player may join the open alliance of one member, and gets a warehouse of his own.
    EXPECT_EQ(alliance->CheckMemberCap(1), ValidationResult::Passed);
    EXPECT_EQ(alliance->IsPlayerEligibleToJoinAlliance(joiner.Get()), ValidationResult::Passed);
    ferrox::Ref<Alliances::State::AllyState> member =
        alliance->CreateAllyState(S("joiner"), S("Joiner"), AllyRank::Initiate, joiner.Get());
    ASSERT_NE(member, nullptr);
    ferrox::Ref<W::StructureState> memberPlace = alliance->GetStructureWithSoldier(S("joiner"));
    ASSERT_NE(memberPlace, nullptr);
    EXPECT_FALSE(IsHQ(memberPlace));
    EXPECT_NE(U(memberPlace->structureId), U(leaderPlace->structureId));
    EXPECT_GE(alliance->GetEffectiveMaxAllies(), 2);
}

TEST_F(SampleAllianceTest, MembersFillTheWarehousesThenTheHeadquarters) {
    SampleWorld world;
    ferrox::Ref<PlayRules> player = world.NewPlayer();
    ferrox::Ref<AllianceRules> alliance = world.Found(player.Get());
    std::int32_t warehouseSlots = 0;
    for (const auto& structure : *alliance->GetStructures())
        if (!IsHQ(structure))
            warehouseSlots += alliance->GetEffectiveStructureSolidersCap(structure.Get());
    ASSERT_GT(warehouseSlots, 0);

    std::set<std::string> placed;
    for (std::int32_t i = 0; i <= warehouseSlots; ++i) {
        const std::string id = "player_" + std::to_string(i);
        SCOPED_TRACE(id);
        alliance->CreateAllyState(S(id.c_str()), S(id.c_str()), AllyRank::Member, player.Get());
        ferrox::Ref<W::StructureState> place = alliance->GetStructureWithSoldier(S(id.c_str()));
        ASSERT_NE(place, nullptr);
        // Every warehouse slot is taken before the headquarters takes anyone.
        EXPECT_EQ(IsHQ(place), i == warehouseSlots);
        placed.insert(U(place->structureId));
    }
    EXPECT_EQ(placed.size(), alliance->GetStructures()->Count());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
