/*
 * Plays a PvP fight between two sample players in this process and shows the battle screen as it
 * stands after the first attack. ShowSampleBattle builds a BattleWorld and publishes it through
 * Shown(), where the order facade and the view factories find it. Creating the battle view model
 * makes it ask LocalBattleOrders for a mission, which is started, attacked once and answered
 * within that same call. The view is then set up and bound, and the returned closure takes
 * everything down again. Shown() has to be set before the view model is made and cleared only
 * after the view is unbound.
 */
#include "PvpBattleVariant.h"
#include "SamplePictures.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "SampleReference.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/PvpBattleViewModel.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Views/Mappers.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace Screenshots {
namespace Pvp = Vorn::Tarnwick::UIIoC::Game::Pvp;

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn::Tarnwick;
namespace Shell = UIIoC::Game::Common;
using Game::Model::Rules::PlayRules;
using MissionRef = ferrox::Ref<Game::Model::State::Pvp::PvpMissionState>;
using Game::Model::State::Pvp::PvpOpponent;
using Game::Model::State::Pvp::PvpOpponentState;

// Goes into both seed fields of both players. Another value can roll another fight and so change
// the picture.
constexpr std::int32_t kSeed = 20261228;

// The fight's two sides over the sample catalogue, each a new player with the catalogue's first
// player class and first faction, whose agent leads its team.
struct BattleWorld {
    // Both players' rules are given this catalogue and the clock through Get(). Members are
    // destroyed in reverse order, so these two, declared ahead of the rules, are released after
    // them.
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Vorn::ClientKit::Common::PlayTimeOffline> clock;
    ferrox::Ref<PlayRules> player;
    ferrox::Ref<PlayRules> rival;
    // Null until LocalBattleOrders starts the fight; ShowSampleBattle tests it to learn whether
    // that happened.
    MissionRef mission;
    // Empty after construction; ShowSampleBattle sets it before it publishes the world, and
    // SpawnPart calls it.
    SpawnView spawn;

    BattleWorld() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
        // Fighter() reads `reference` and `clock`, so both sides can be made only once the
        // catalogue is parsed and the clock exists.
        player = Fighter("Avery");
        rival = Fighter("Kestrel");
    }

    // Makes one side's rules: game, default state, name and seeds, then class and faction, and the
    // team leader last, so that the leader is worked out from a player who already has both.
    ferrox::Ref<PlayRules> Fighter(const char* nickname) {
        auto game = reference->Get<Game::Model::Reference::Game::GameRef>(S("default"));
        ferrox::Ref<PlayRules> rules =
            PlayRules::New({}, reference.Get(), clock.Get(), System::Action<>::Static([] {}));
        rules->AssignGame(game, {});
        auto state = rules->AssignDefaultPlayState();
        state->nickname = S(nickname);
        // A new player's dice start from the clock: the picture's fight is the same every time.
        state->seed = kSeed;
        state->seedServerOnly = kSeed;
        const auto classes = rules->GetAllPlayerClasses();
        // front() needs a list with something in it. A catalogue without classes, or without
        // factions below, leaves that choice unmade instead of failing here.
        if (!classes.empty()) {
            rules->AddPlayerClass(classes.front());
            rules->SetActivePlayerClass(classes.front());
        }
        const auto factions = rules->GetFactions();
        if (!factions.empty())
            rules->SetCurrentFaction(factions.front(), true);
        rules->UpdateTeamLeaderInfo();
        return rules;
    }
};

// The world the static delegates read while the battle is shown.
std::shared_ptr<BattleWorld>& Shown() {
    // Null while no battle is shown. The returned closure holds the world too, so clearing this
    // pointer does not by itself free it.
    static std::shared_ptr<BattleWorld> world;
    return world;
}

// The facade as far as the battle uses it, over the rules of both sides: the mission starts at
// once, its first attack played by the rules as the facade plays it before it answers.
class LocalBattleOrders final : public System::Object, public Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(LocalBattleOrders, System::Object)
public:
    LocalBattleOrders() = default;
    // Ignores the opponent it is handed and fights the world's rival, whose full rules are at
    // hand. Shown() is dereferenced unchecked, so a world has to be published before any call.
    void StartPvpMission(Game::Model::State::Pvp::PvpType, ferrox::Ref<PvpOpponent>,
                         ferrox::Ref<PvpOpponentState>,
                         ferrox::Ref<Game::Play::PvpMissionStarted> onResponse) override {
        BattleWorld& world = *Shown();
        world.player->StartPvpMission(world.rival.Get(), nullptr);
        world.mission = world.player->GetActivePvpMission();
        // The attack comes before the answer, so the receiver gets a mission with one attack
        // already played. If no mission started, the attack is skipped and the answer carries
        // null.
        if (world.mission)
            world.player->PerformPvpAttack(world.mission, nullptr);
        if (onResponse)
            onResponse->Invoke(world.mission);
    }
};
FERROX_DESCRIBE(LocalBattleOrders) {
    builder.AddInterface(ferrox::ClassOf<Game::Play::IPlayOrders>());
}

// Makes one part from a sample prefab. The checked cast gives null both for a failed spawn and for
// a view of another class; either one fails the test without stopping it, so callers have to test
// the result before using it.
template <class TView> ferrox::Ref<TView> SpawnPart(const char* prefab, const char* viewClass) {
    ferrox::Ref<TView> view(dynamic_cast<TView*>(Shown()->spawn(prefab, viewClass)));
    if (!view)
        ADD_FAILURE() << "the sample prefab " << prefab << " has no " << viewClass;
    return view;
}

// Gives the item its portrait source and rarity colours before the group receives it. A failed
// spawn is passed on as null, already reported by SpawnPart.
ferrox::Ref<Pvp::PvpAgentItemView> SpawnAgentItem() {
    auto item = SpawnPart<Pvp::PvpAgentItemView>("PvpAgentItem", "PvpAgentItemView");
    if (item)
        item->Setup(ShownPictureFactory<
                        ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
                    Shell::Mappers::RarityToColor::Static(&Shell::Mappers::RarityColor));
    return item;
}

// Works like SpawnAgentItem, but gear takes its picture from the texture factory instead of the
// agent icon factory.
ferrox::Ref<Pvp::PvpGearItemView> SpawnGearItem() {
    auto item = SpawnPart<Pvp::PvpGearItemView>("PvpGearItem", "PvpGearItemView");
    if (item)
        item->Setup(ShownPictureFactory<
                        ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>(),
                    Shell::Mappers::RarityToColor::Static(&Shell::Mappers::RarityColor));
    return item;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Returns an empty function when no mission could be started, so the caller has to test the result
// before calling it.
std::function<void()> ShowSampleBattle(Pvp::PvpBattleView& view, SpawnView spawn) {
    using namespace TARNWICK_TEST_UNIT;
    auto world = std::make_shared<BattleWorld>();
    world->spawn = std::move(spawn);
    Shown() = world;
    StartShownPictures(); // the agents' portraits and the gear's pictures
    // The rival describes itself as an opponent, so what the screen shows of it comes from the
    // same rules the player fights.
    const ferrox::Ref<PvpOpponent> opponent = world->rival->SelfAsOpponent(S("loopback-rival-1"));
    const auto nothing = System::Action<>::Static([] {});
    // The group factory holds a second factory for its items. Neither captures anything: both look
    // up the player through Shown() when called, so the world has to stay published while groups
    // or items can still be made.
    auto gearGroups = Pvp::PvpGearGroupFactory::Static([](MissionRef mission) {
        return ferrox::Ref<Pvp::IGearGroupViewModel>(Pvp::GearGroupViewModel::New(
            Shown()->player, std::move(mission),
            Pvp::PvpGearItemFactory::Static([](Pvp::GroupGearRef gear) {
                return ferrox::Ref<Pvp::IPvpGearItemViewModel>(Pvp::PvpGearItemViewModel::New(
                    Shown()->player, std::move(gear),
                    Pvp::GearOpenAction::Static([](Pvp::GroupGearRef) {})));
            })));
    });
    auto agentGroups = Pvp::PvpAgentGroupFactory::Static([](MissionRef mission) {
        return ferrox::Ref<Pvp::IAgentGroupViewModel>(Pvp::AgentGroupViewModel::New(
            Shown()->player, std::move(mission),
            Pvp::PvpAgentItemFactory::Static([](Pvp::AgentStateRef agent) {
                return ferrox::Ref<Pvp::IPvpAgentItemViewModel>(Pvp::PvpAgentItemViewModel::New(
                    Shown()->player, std::move(agent),
                    Pvp::AgentOpenAction::Static([](Pvp::GroupAgentRef) {})));
            })));
    });
    // The mission check below relies on the fight being started inside this call, since
    // LocalBattleOrders answers before it returns. Commands that would open dialogs or block the
    // screen are given empty actions.
    ferrox::Ref<Pvp::PvpBattleViewModel> battle = Pvp::PvpBattleViewModel::New(
        Shell::PvpType::SOLO, world->player, nullptr, ferrox::New<LocalBattleOrders>(), opponent,
        gearGroups, agentGroups, nothing, Shell::ShowRestoreHP::Static([] {}),
        Shell::ShowRefillPvpEnergy::Static([] {}), Shell::EnableScreenCommand::Static([](bool) {}),
        nothing, nothing, nullptr,
        Shell::ConfirmationDialogCommand::Static([](ferrox::StringRef, ferrox::StringRef,
                                                    ferrox::Ref<System::Action<>>,
                                                    ferrox::Ref<System::Action<>>) {}));
    // Undoes by hand what was done so far, because no closure is returned: the view model, the
    // published world and the picture factories. The view has not been touched yet.
    if (!world->mission) {
        ADD_FAILURE() << "the sample's new players started no PvP mission";
        battle->Destroy();
        Shown() = nullptr;
        EndShownPictures();
        return {};
    }
    // The first attack's card has been seen: the picture is the battle at rest.
    battle->AcceptOutcome();
    ferrox::Ref<Pvp::PvpBattleView> self(&view);
    view.Setup(
        ShownPictureFactory<
            ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
        Pvp::GearGroupViewFactory::Static([] {
            // An item maker is set only on a group that was really spawned; a null group is
            // returned as it is.
            auto group = SpawnPart<Pvp::GearGroupView>("PvpGearGroup", "GearGroupView");
            if (group)
                group->Setup(Pvp::PvpGearItemViewMaker::Static(&SpawnGearItem));
            return group;
        }),
        Pvp::AgentGroupViewFactory::Static([] {
            auto group = SpawnPart<Pvp::AgentGroupView>("PvpAgentGroup", "AgentGroupView");
            if (group)
                group->Setup(Pvp::PvpAgentItemViewMaker::Static(&SpawnAgentItem));
            return group;
        }),
        ShownPictureFactory<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>());
    // Bound after Setup, so the picture and group factories are in place when the view starts to
    // show the battle.
    view.set_viewModel(battle);
    // The view is unbound first, while the world and the pictures still exist, then the view model
    // is destroyed, and only then are the shared pointer and the pictures given up.
    // EndShownPictures() pairs with the StartShownPictures() above.
    return [self, battle, world] {
        self->set_viewModel(nullptr);
        battle->Destroy();
        Shown() = nullptr;
        EndShownPictures();
    };
}

// LocalBattleOrders is local to this source file, so its registration has to be offered from here.
// It should run before ShowSampleBattle creates an instance.
void RegisterPvpBattleVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::RegisterClass<LocalBattleOrders>(image, "ScreenshotTests");
}

} // namespace Screenshots
