/*
 * Builds the world, the shell commands and the order recorder that the alliance war screens' tests
 * run against. BastionWorld sets up a small war, and SlotFactory and the marker makers create real
 * view models over its digest and rules. What the view models then do comes back as plain strings:
 * shell calls in ShellLog, orders in RecordingBastionOrders. Recorded orders wait until a test
 * calls Answer, so the test decides when and how a reply arrives. The raw pointers given to the
 * factories are not owned, so their targets must outlive them.
 */
#include "AllianceBastionTestSupport.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/State/PlayState.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionClasses.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapRegistration.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {

namespace M = Tarnwick::Game::Model;

// Null prints as "<null>", so a log line can tell a missing string from an empty one.
std::string Text(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string("<null>");
}

// The command is bound to a Ref to this log, so the lambda needs no capture. Calls with false,
// false, true log "block", "block", "release" and leave blocks at 1.
ferrox::Ref<Common::EnableScreenCommand> ShellLog::EnableScreen() {
    return Common::EnableScreenCommand::Bind(
        ferrox::Ref<ShellLog>(this), [](ShellLog* log, bool enabled) {
            log->calls.push_back(enabled ? "release" : "block");
            log->blocks += enabled ? -1 : 1;
        });
}

// Logs the dialog and returns the action that closes it. Running that action only logs and counts
// the closing; it does not run onClosed, which a test must invoke through lastOnClosed.
ferrox::Ref<Common::MessageDialogCommand> ShellLog::MessageDialog() {
    return Common::MessageDialogCommand::Bind(
        ferrox::Ref<ShellLog>(this),
        [](ShellLog* log, ferrox::StringRef caption, ferrox::StringRef text,
           Common::DialogCallback onClosed) -> Common::DialogCallback {
            log->calls.push_back("message " + Text(caption) + ": " + Text(text));
            // A later dialog replaces this, so a test that needs an earlier callback must copy it
            // first.
            log->lastOnClosed = onClosed;
            return System::Action<>::Bind(ferrox::Ref<ShellLog>(log), [](ShellLog* l) {
                l->calls.push_back("close dialog");
                ++l->closedDialogs;
            });
        });
}

namespace {
// Gives a parameterless action somewhere to keep its text: the action is bound to this object,
// which holds the name and a Ref to the log.
class NamedAction final : public System::Object {
    FERROX_CLASS(NamedAction, System::Object)
public:
    NamedAction() = default;
    ferrox::Ref<ShellLog> log;
    std::string name;
    // The log must be set before this runs; ShellLog::Action sets it before it creates the action.
    void Run() { log->calls.push_back(name); }
};
FERROX_DESCRIBE(NamedAction) {}
} // namespace

ferrox::Ref<System::Action<>> ShellLog::Action(const std::string& name) {
    auto action = ferrox::New<NamedAction>();
    action->log = ferrox::Ref<ShellLog>(this);
    action->name = name;
    return System::Action<>::Create<&NamedAction::Run>(action);
}

namespace {
// The target behind SlotFactory's delegate. Both pointers are borrowed: the world must outlive the
// factory, and so must the list when one is given.
class SlotMaker final : public System::Object {
    FERROX_CLASS(SlotMaker, System::Object)
public:
    SlotMaker() = default;
    BastionWorld* world = nullptr;
    std::vector<ferrox::Ref<StructureAttackSlotViewModel>>* made = nullptr;
    ferrox::Ref<IStructureAttackSlotViewModel> Make(bool isOpponent, ferrox::StringRef structureId,
                                                    ferrox::StringRef playerId) {
        // The rules, digest, orders and player are read from the world on each call, so a slot
        // made later gets what the world holds then.
        auto slot =
            StructureAttackSlotViewModel::New(world->Rules(), isOpponent, structureId, playerId,
                                              world->Digest(), world->d.orders, world->d.player);
        // The list keeps the concrete type, while the caller gets only the interface, so a test
        // can reach members the screen does not see.
        if (made)
            made->push_back(slot);
        return slot;
    }
};
FERROX_DESCRIBE(SlotMaker) {}
} // namespace

// Pass null for made when the test does not need the slots; they are then created without being
// noted.
ferrox::Ref<StructureAttackSlotViewModelFactory>
SlotFactory(BastionWorld& w, std::vector<ferrox::Ref<StructureAttackSlotViewModel>>* made) {
    auto maker = ferrox::New<SlotMaker>();
    maker->world = &w;
    maker->made = made;
    return StructureAttackSlotViewModelFactory::Create<&SlotMaker::Make>(maker);
}

namespace {
// Equal soldiers, no randomness: every exchange is a win dealing 5 and taking 1.
const char* kFixedDamage =
    R"(aw_stat_random_roll="1" aw_damage_min="5" aw_damage_max="5" aw_damage_coeff="0" aw_counter_min="1" aw_counter_max="1" aw_counter_coeff="0" aw_crit_chance="0" aw_unalerted_player_damage_coef="1" aw_unalerted_player_counter_coef="1")";
} // namespace

// The caller's attributes are appended to the fixed damage ones after a space, so the two lists
// stay separate. The order of the steps matters to tests: soldiers and roster first, then the
// watch, then the war.
BastionWorld::BastionWorld(bool war, bool offline, bool crowded, const std::string& attributes)
    : d(offline, std::string(kFixedDamage) + " " + attributes) {
    // The first argument picks the side: false posts to the own alliance, true to the opponent.
    d.war.Post(false, "p1", "str_1");
    d.war.Post(true, "e1", "str_4");
    d.war.Post(true, "e2", "str_5");
    // Both sides use the id str_2 here, so a structure id alone does not identify a structure; the
    // side is needed too.
    if (crowded) {
        d.war.Post(false, "p2", "str_2");
        d.war.Post(true, "e3", "str_2");
    }
    Enlist("p1", Tarnwick::Game::Model::Alliances::Terms::AllyRank::Leader);
    // The watch starts before the war, so the digest is already watching when StartWar runs.
    d.digest->StartWarfareWatch();
    if (war)
        d.StartWar();
}

// Adds straight to the roster with no check for a member already there; the constructor has
// enlisted p1 as Leader.
void BastionWorld::Enlist(const char* playerId,
                          Tarnwick::Game::Model::Alliances::Terms::AllyRank rank) {
    d.war.A().GetState()->roster->Add(
        Tarnwick::Game::Model::Alliances::Tests::Ally(playerId, rank));
}

// Sets the stat to this amount and does not add to it: calls with 3 and then 5 leave 5.
void BastionWorld::SetTokens(std::int32_t tokens) {
    d.war.world.player.state->curStats->set_Item(M::Enums::CoreStat::EAW, tokens);
}

ferrox::Ref<BastionMapItemViewModel> Markers::Make(const char* id, bool inWar, bool isOpponent) {
    // The target is chosen by the same function the screens' code provides, so the logged name
    // shows its decision for this id, side and war state.
    const MapTapTarget target = ChooseMapTapTarget(digest.Get(), S(id), inWar, isOpponent);
    // Indexed by the value of MapTapTarget, so the texts must follow that enum's order and cover
    // each of its values. Value 0 for str_4 logs "attack str_4" on a tap.
    const char* names[] = {"attack", "hq deployment", "structure deployment"};
    return BastionMapItemViewModel::New(
        digest, S(id), isOpponent,
        log->Action(std::string(names[static_cast<int>(target)]) + " " + id), rules, S("p1"));
}

// The markers pointer must be set before the first call. An opponent's str_4 during a war is noted
// as "opponent str_4 in war", an own one in peace as "str_4".
ferrox::Ref<IBastionMapItemViewModel> MarkerFactory::Make(ferrox::StringRef id, bool inWar,
                                                          bool isOpponent) {
    made.push_back(std::string(isOpponent ? "opponent " : "") + U(id) + (inWar ? " in war" : ""));
    return markers->Make(U(id).c_str(), inWar, isOpponent);
}

ferrox::Ref<System::Object> RecordingBastionOrders::SetWarTimeslots(
    ::Vorn::ClientKit::Reference::StringList slotIds,
    Tarnwick::Game::Model::Warfare::TimeGrid timeGridMode,
    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) {
    std::string line = "slots";
    // A null list is tested before its count is read and records the same bare "slots" as an empty
    // one.
    for (std::int32_t i = 0; slotIds && i < slotIds->Count(); ++i)
        line += " " + Text((*slotIds)[i]);
    line += timeGridMode == Tarnwick::Game::Model::Warfare::TimeGrid::Debug_Mode ? " (debug)" : "";
    // An unsent order leaves no line and no answer. The null result also makes the OrFail variant
    // drop its failure action.
    if (sendNothing)
        return nullptr;
    sent.push_back(line);
    // Each recorded order adds one entry to sent and one to answers, so an index means the same
    // order in both. The failures list grows only for OrFail orders, so its indexes can differ.
    answers.push_back(answer);
    return Tarnwick::Game::Operators::Tests::TestOp::Make(line);
}

// The line names the target first although the replacement is the first parameter: replacement p2,
// target p1 and str_1 give "slot of p1 in str_1 to p2".
ferrox::Ref<System::Object> RecordingBastionOrders::SetupBastionSlot(
    ferrox::StringRef replacementPlayerId, ferrox::StringRef targetPlayerId,
    ferrox::StringRef structureId,
    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) {
    if (sendNothing)
        return nullptr;
    sent.push_back("slot of " + Text(targetPlayerId) + " in " + Text(structureId) + " to " +
                   Text(replacementPlayerId));
    answers.push_back(answer);
    // The operation takes its text from the line just pushed, so the push must come before this.
    return Tarnwick::Game::Operators::Tests::TestOp::Make(sent.back());
}

// A null previous holder is still recorded, as in "keycard to p2 from <null>".
ferrox::Ref<System::Object> RecordingBastionOrders::AssignKeycard(
    ferrox::StringRef playerHolderId, ferrox::StringRef previousHolderId,
    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) {
    if (sendNothing)
        return nullptr;
    sent.push_back("keycard to " + Text(playerHolderId) + " from " + Text(previousHolderId));
    answers.push_back(answer);
    return Tarnwick::Game::Operators::Tests::TestOp::Make(sent.back());
}

ferrox::Ref<System::Object> RecordingBastionOrders::UpgradeStructure(
    ferrox::StringRef structureId, ferrox::StringRef upgradeId,
    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) {
    if (sendNothing)
        return nullptr;
    sent.push_back("upgrade " + Text(structureId) + " to " + Text(upgradeId));
    answers.push_back(answer);
    return Tarnwick::Game::Operators::Tests::TestOp::Make(sent.back());
}

// Both ids go into the line as received, with no check against the rules, so a test sees exactly
// what the screen asked for.
ferrox::Ref<System::Object> RecordingBastionOrders::SpecializeStructure(
    ferrox::StringRef structureId, ferrox::StringRef specializedStructureId,
    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) {
    if (sendNothing)
        return nullptr;
    sent.push_back("specialize " + Text(structureId) + " as " + Text(specializedStructureId));
    answers.push_back(answer);
    return Tarnwick::Game::Operators::Tests::TestOp::Make(sent.back());
}

// Plays the server's reply to an order already sent; the index counts from 0, and at() throws when
// it is out of range. The entry stays in the list, so an order can be answered more than once. The
// failure actions are not run here.
void RecordingBastionOrders::Answer(std::size_t index, bool passed,
                                    Tarnwick::Game::Model::Terms::ValidationResult result) {
    auto response = ferrox::New<Tarnwick::Game::Model::Orders::ValidatedResponse>();
    response->validationPassed = passed;
    response->validationResult = result;
    answers.at(index)->Invoke(response);
}

// Names IBastionOrders in the runtime class description, alongside the C++ inheritance; the
// descriptions below add nothing to their classes.
FERROX_DESCRIBE(RecordingBastionOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Operators::IBastionOrders>());
}
FERROX_DESCRIBE(MarkerFactory) {}
FERROX_DESCRIBE(TestSlotsList) {}
FERROX_DESCRIBE(TestUpgradesList) {}
FERROX_DESCRIBE(AttackPicker) {}
FERROX_DESCRIBE(ShellLog) {}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests

// The doubles of these tests alone, for a program whose image already holds the game's classes.
void RegisterAllianceBastionTestDoubles(ferrox::Image& image) {
    namespace T = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests;
    constexpr const char* ns = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.AllianceBastion.Tests";
    ferrox::RegisterClass<T::ShellLog>(image, ns);
    // NamedAction and SlotMaker can be named only in this source file, which ties their
    // registration to it.
    ferrox::RegisterClass<T::NamedAction>(image, ns);
    ferrox::RegisterClass<T::SlotMaker>(image, ns);
    ferrox::RegisterClass<T::MarkerFactory>(image, ns);
    ferrox::RegisterClass<T::AttackPicker>(image, ns);
    ferrox::RegisterClass<T::TestSlotsList>(image, ns);
    ferrox::RegisterClass<T::TestUpgradesList>(image, ns);
    ferrox::RegisterClass<T::RecordingBastionOrders>(image, ns);
}
