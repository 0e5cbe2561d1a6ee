// The home screen's alliance-war plate over the real play rules and small doubles of the player's
// alliance digest and the war digest: the state it chooses (level, alliance, roster, members,
// war schedule, rank), the texts and picture of each state, the routes and lock messages of a
// tap, the loading requests, the countdown in the view, the registration's factory and the
// unhooking on destruction.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Home/HomeAllianceWarPlateViewModel.h"
#include "UI/Screens/Home/HomePlateViews.h"
#include "UI/Screens/Home/HomeRegistration.h"
#include "UI/Screens/Home/HomeViewModel.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Home::Testing {

namespace M = Tarnwick::Game::Model;
namespace Shell = UIIoC::Game::Common;
namespace Ops = Tarnwick::Game::Operators;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Alliances::State::AllyState;
using M::Alliances::Terms::AllyRank;
using State = HomeAllianceWarPlateState;

// The player's alliance digest as the plate reads it; the test sets what it holds and raises
// its two sync events.
class PlateDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(PlateDigest, System::Object)
public:
    PlateDigest() = default;
    // The defaults describe a player whose alliance data is fully loaded, so a test that changes
    // nothing gets past the loading state; clearing one of the two valid flags puts the plate back
    // into it.
    bool hasAlliance = true, validRoster = true, validSummary = true;
    // The roster count starts at 5, exactly the minimum the test configuration asks for a war, so
    // one member fewer is enough to lock the plate.
    std::int32_t rosterCount = 5, rosterRequests = 0, summaryRequests = 0;
    std::vector<std::int32_t> requestedPages;
    // Null until SetRank is called, and GetPlayer hands that null on.
    ferrox::Ref<AllyState> player;
    // Null while nothing is hooked. RosterArrives checks for that, and the destruction test uses
    // it to see that the plate has let go.
    ferrox::Ref<System::Action<>> rosterSynced, summarySynced;

    // Puts a new AllyState in place of the old one and raises no event. A plate that already
    // exists has to be told separately, for instance by RosterArrives, before it acts on the new
    // rank.
    void SetRank(AllyRank rank) {
        player = ferrox::New<AllyState>();
        player->rank = rank;
    }
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return nullptr; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        // Combine gives back the joined delegate and leaves its arguments as they were, so the
        // result has to be stored. It also accepts a null first argument, which is the case for
        // the first handler.
        summarySynced = ferrox::corlib::Combine(summarySynced, h);
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        // Removing the last handler yields null, which is what DestructionUnhooksEveryEvent looks
        // for.
        summarySynced = ferrox::corlib::Remove(summarySynced, h);
    }
    void add_OnRosterSynced(ferrox::Ref<System::Action<>> h) override {
        rosterSynced = ferrox::corlib::Combine(rosterSynced, h);
    }
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>> h) override {
        rosterSynced = ferrox::corlib::Remove(rosterSynced, h);
    }
    bool HasValidSummary() override { return validSummary; }
    bool HasValidRoster() override { return validRoster; }
    std::int32_t GetRosterCount() override { return rosterCount; }
    // Records the request and answers nothing: no flag changes and no event is raised, so the
    // plate stays in its loading state until the test calls RosterArrives.
    ObjectRef RequestRoster(std::int32_t page) override {
        ++rosterRequests;
        requestedPages.push_back(page);
        return nullptr;
    }
    // Counted like the roster request, but no helper delivers a summary; a test sets validSummary
    // itself and then raises one of the events.
    ObjectRef RequestSummary() override {
        ++summaryRequests;
        return nullptr;
    }
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return true; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
    ferrox::Ref<AllyState> GetPlayer() override { return player; }

    // A roster page arrives.
    void RosterArrives(std::int32_t count) {
        // The flag and the count are set before the event is raised, because the handlers run
        // inside Invoke and read both of them there.
        validRoster = true;
        rosterCount = count;
        if (rosterSynced)
            rosterSynced->Invoke();
    }
};
FERROX_DESCRIBE(PlateDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}

// The war digest and its war information: the time till the next war-state check and whether
// the alliance is at war; the test raises the war-state event.
class PlateWar final : public System::Object,
                       public Ops::IWarfareDigest,
                       public M::Warfare::IWarfareInfo {
    FERROX_CLASS(PlateWar, System::Object)
    using Event = ferrox::Ref<Ops::WarDigestEvent>;

public:
    PlateWar() = default;
    // Empty means that no war is scheduled. A span of zero or below still counts as a schedule:
    // the countdown test keeps its pending-war text at 0 and at -5 seconds.
    std::optional<System::TimeSpan> nextCheck;
    bool inWar = false;
    Event warStateChanged;

    void add_OnWarStateChanged(Event h) override {
        warStateChanged = ferrox::corlib::Combine(warStateChanged, h);
    }
    void remove_OnWarStateChanged(Event h) override {
        warStateChanged = ferrox::corlib::Remove(warStateChanged, h);
    }
    std::optional<System::TimeSpan> GetTimeTillNextWarStateCheck() override { return nextCheck; }
    // One object plays both the digest and its war information, so a change to inWar is visible
    // through GetInfo at once. The pointer is not owning and is good as long as this PlateWar
    // lives.
    M::Warfare::IWarfareInfo* GetInfo() override { return this; }
    bool InWar() override { return inWar; }

    // The handlers of the events from here on are dropped, so a plate that came to depend on one
    // of them could not be moved by this double. The data queries below answer with null, zero or
    // false.
    void add_OnSyncStarted(Event) override {}
    void remove_OnSyncStarted(Event) override {}
    void add_OnSyncStopped(Event) override {}
    void remove_OnSyncStopped(Event) override {}
    void add_OnBastionChanged(Event) override {}
    void remove_OnBastionChanged(Event) override {}
    void add_OnAllianceChanged(Event) override {}
    void remove_OnAllianceChanged(Event) override {}
    void add_OnNotificationCreated(ferrox::Ref<Ops::NotificationCreated>) override {}
    void remove_OnNotificationCreated(ferrox::Ref<Ops::NotificationCreated>) override {}
    void add_OnPacketHitsStarted(Event) override {}
    void remove_OnPacketHitsStarted(Event) override {}
    void add_OnPacketHitsResponseReceived(ferrox::Ref<Ops::PacketHitsResponseReceived>) override {}
    void
    remove_OnPacketHitsResponseReceived(ferrox::Ref<Ops::PacketHitsResponseReceived>) override {}
    void add_OnOpponentDigestSynced(Event) override {}
    void remove_OnOpponentDigestSynced(Event) override {}
    ObjectRef StartWarfareWatch() override { return nullptr; }
    void StopWarfareWatch() override {}
    ferrox::Ref<Ops::WarDigestTypes::HitSoldierResult>
    HitSoldier(bool, ferrox::StringRef, Ops::WarDigestTypes::ClassPowerRef) override {
        return nullptr;
    }
    ObjectRef GetPlayerAllianceDigest() override { return nullptr; }
    ObjectRef GetOpponentAllianceDigest() override { return nullptr; }
    bool isSyncingWarState() override { return false; }
    bool HasValidBastion(bool) override { return false; }

    ferrox::Ref<M::Warfare::WarState> GetWarState() override { return nullptr; }
    ferrox::StringRef GetOpponentId() override { return nullptr; }
    ferrox::Ref<M::Alliances::Rules::AllianceRules> GetAllianceInfo() override { return nullptr; }
    ferrox::Ref<M::Alliances::Rules::AllianceRules> GetOpponentAllianceInfo() override {
        return nullptr;
    }
    ClientKit::Reference::StringList GetStructureIds(bool, bool) override { return nullptr; }
    ferrox::Ref<M::Warfare::StructureInfo> GetStructureInfo(bool, ferrox::StringRef) override {
        return nullptr;
    }
    ClientKit::Reference::StringList GetSoldierIds(bool, ferrox::StringRef) override {
        return nullptr;
    }
    ferrox::Ref<M::Warfare::SoldierInfo> GetSoldier(bool, ferrox::StringRef,
                                                    ferrox::StringRef) override {
        return nullptr;
    }
    ferrox::Ref<M::Warfare::SoldierInfo> GetSoldier(bool, ferrox::StringRef) override {
        return nullptr;
    }
    std::int32_t GetAWPoints(bool) override { return 0; }
    std::int32_t GetKeycardsLeft(bool) override { return 0; }
    std::pair<M::Warfare::PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(M::Warfare::SoldierInfo*,
                                       M::Warfare::SoldierInfo*) override {
        return {nullptr, false};
    }
    M::Warfare::PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef) override {
        return nullptr;
    }
};
FERROX_DESCRIBE(PlateWar) {
    builder.AddInterface(ferrox::ClassOf<Ops::IWarfareDigest>());
    builder.AddInterface(ferrox::ClassOf<M::Warfare::IWarfareInfo>());
}

// A timer whose update the test raises.
class PlateTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(PlateTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    PlateTimer() = default;
    ferrox::Ref<UpdateHandler> updates;
    // The local copy holds the delegate for the length of the call, so a handler that unhooks
    // itself and thereby changes updates does not release what is being invoked. Without handlers
    // a step does nothing.
    void Step() {
        if (auto now = updates)
            now->Invoke();
    }
    // Of the timer's events just OnUpdate is kept. A countdown hooked to a tick or to the early or
    // late update would stand still in these tests.
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler> h) override {
        updates = ferrox::corlib::Combine(updates, h);
    }
    void remove_OnUpdate(ferrox::Ref<UpdateHandler> h) override {
        updates = ferrox::corlib::Remove(updates, h);
    }
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};
FERROX_DESCRIBE(PlateTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

// The interfaces are registered ahead of the doubles whose descriptions name them. This function
// and RegisterWarPlateServices stand outside the unnamed namespace below and so can be called from
// other source files.
void RegisterWarPlateTestClasses(ferrox::Image& image) {
    M::Alliances::Terms::RegisterAllianceTermClasses(image);
    ferrox::RegisterInterface<M::Alliances::Rules::IAllyInfo>(
        image, "Vorn.Tarnwick.Game.Model.Alliances.Rules");
    M::Alliances::State::RegisterAllianceStateClasses(image);
    ferrox::RegisterInterface<Services::IAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                         "IAllianceDigest");
    ferrox::RegisterInterface<Services::IPlayerAllianceDigest>(image, "Vorn.Tarnwick.Services",
                                                               "IPlayerAllianceDigest");
    ferrox::RegisterInterface<Ops::IWarfareDigest>(image, "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterInterface<M::Warfare::IWarfareInfo>(image, "Vorn.Tarnwick.Game.Model.Warfare");
    ferrox::RegisterClass<PlateDigest>(image, "HomeWarPlateTests");
    ferrox::RegisterClass<PlateWar>(image, "HomeWarPlateTests");
    ferrox::RegisterClass<PlateTimer>(image, "HomeWarPlateTests");
}

// Supplies the services of the war plate for a container whose test is about something else: a
// player without an alliance, no scheduled war, and a dialog command that opens nothing.
void RegisterWarPlateServices(const ferrox::Ref<DI::Container>& c) {
    c->Register<Services::IPlayerAllianceDigest>([](CRef) -> ObjectRef {
        auto digest = ferrox::New<PlateDigest>();
        // Without an alliance the plate has nothing to load, so it sends no requests. The player
        // stays null as well, since SetRank is not called.
        digest->hasAlliance = false;
        return digest;
    });
    c->Register<Ops::IWarfareDigest>([](CRef) -> ObjectRef { return ferrox::New<PlateWar>(); });
    c->Register<Shell::MessageDialogCommand>([](CRef) {
        // Swallows the dialog: nothing is shown, the close callback passed in is not run, and the
        // caller gets an empty callback back.
        return Shell::MessageDialogCommand::Static(
            [](ferrox::StringRef, ferrox::StringRef, Shell::DialogCallback) {
                return Shell::DialogCallback();
            });
    });
}

namespace {

// Has to agree with alliance_player_level_required in the XML of PlateWorld and with the literal 3
// in the expected texts.
constexpr std::int32_t kLevelRequired = 3;
// Has to agree with aw_min_member_count in the XML, with the literal 5 in the expected texts and
// with PlateDigest's default roster count, which is meant to sit right on the limit.
constexpr std::int32_t kMinMembers = 5;

// The play rules over a configuration that asks level 3 for alliances and 5 members for a war.
struct PlateWorld {
    // Kept beside the rules, which are built from its raw pointer and from a GameRef looked up in
    // it.
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    // The same object the rules work on. A test may change playerLevel here and call ThrowEvent on
    // the rules to make the plate look again.
    ferrox::Ref<M::State::PlayState> state;

    // Parses a minimal reference table, builds the rules on its GameRef, fills in a state and
    // hands that to the rules. The level is written straight into the state, so 10 works although
    // the table has a record for level 1 alone.
    explicit PlateWorld(std::int32_t playerLevel) {
        const std::string xml =
            "<reference><t><records>"
            R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" landingPageBannerIds="" alliance_player_level_required="3" aw_min_member_count="5"/>)"
            R"(<r refClass="StatusUpdateRef" id="su_empty"/>)"
            R"(<r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>)"
            "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // Views the string's bytes without copying them, so xml has to live through the call. The
        // size leaves out the terminating null.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        // The id must match the GameRef record in the XML above; that record carries the two
        // limits the plate tests depend on.
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->playerLevel = playerLevel;
        // The loop runs over the addresses of the five fields, so each field itself receives a new
        // Miner; a loop over the references would fill temporary copies. The stamps come from the
        // same clock the rules were given.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // Comes last, so that the rules receive a state whose level, miners and donation time are
        // already filled in.
        rules->AssignGame(cfg, state);
    }
};

// Formats for the keys the plate fills in, so that the filled numbers show.
class CatalogueScope {
public:
    // pending: the text of the pending-war subtitle (the countdown's format).
    explicit CatalogueScope(std::string pending = "next war in {0}")
        : m_Previous(Localization::Strings::Manager()) {
        // The new manager is given no translations, so lookups end in the handler below, which
        // either supplies a format or gives the key back.
        auto manager = std::make_shared<Localization::LocalizationManager>();
        manager->SetUntranslatedStringHandler(
            [pending](const Localization::Text&,
                      const Localization::Text& id) -> Localization::Text {
                // A missing id is compared as an empty string, matches none of the keys and is
                // returned unchanged at the end.
                const std::string key = id.value_or("");
                if (key == "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_ACTIVE")
                    return pending;
                if (key == "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NEED_MEMBERS_IN_ALLIANCE")
                    return std::string("needs {0} members");
                if (key == "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_LOW_LEVEL")
                    return std::string("from level {0}");
                if (key == "IDS_FEATURE_LOCKED_ALLIANCE")
                    return std::string("alliances open at level {0}");
                if (key == "IDS_FEATURE_LOCKED_ALLIANCE_MEMBERS")
                    return std::string("a war needs {0} members");
                // Other keys come back as themselves, which lets a test compare a title or a
                // caption with its key while the formats above show their numbers.
                return id;
            });
        // The manager is global to the process, so the scope affects texts everywhere while it
        // lives. The tests declare it before Make, so that the plate's texts are formed with these
        // formats.
        Localization::Strings::SetManager(manager);
    }
    // Puts back the manager that was saved before the constructor's body replaced it, also when a
    // test leaves early on a failed assertion.
    ~CatalogueScope() { Localization::Strings::SetManager(m_Previous); }

private:
    std::shared_ptr<Localization::LocalizationManager> m_Previous;
};

class WarPlateTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        digest = ferrox::New<PlateDigest>();
        // With the default level 10 this gives the plain starting case: level 10 is at least 3,
        // the alliance and its data are there, 5 members are enough, no check is scheduled and the
        // rank is Member, so the state is NoWarScheduledMember.
        digest->SetRank(AllyRank::Member);
        war = ferrox::New<PlateWar>();
        // Both lists are static and would otherwise carry the entries of the test before.
        s_routes.clear();
        s_messages.clear();
    }
    void TearDown() override {
        // The plate goes first, while the rules and the doubles it is hooked to still exist. A
        // test that destroys the plate itself must set vm to null, or it would be destroyed a
        // second time here.
        if (vm)
            vm->Destroy();
        vm = nullptr;
        world.reset();
        EngineApiTest::TearDown();
    }
    // Binds the name as the delegate's first argument, so one lambda without captures serves all
    // four routes and a tap leaves the name of the route taken.
    static ferrox::Ref<System::Action<>> Route(const char* name) {
        return System::Action<>::Bind(ferrox::NewString(name),
                                      [](System::String* n) { s_routes.push_back(n->ToUtf8()); });
    }
    static ferrox::Ref<Shell::MessageDialogCommand> Messages() {
        return Shell::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text, Shell::DialogCallback onClosed) {
                // Writes each dialog as caption and text joined by a bar, and marks a missing
                // close callback. An exact comparison with the plain form therefore also proves
                // that the plate passed a callback.
                s_messages.push_back(Text(caption) + " | " + Text(text) +
                                     (onClosed ? "" : " | no close action"));
                return Shell::DialogCallback();
            });
    }
    // Builds a new world and a plate over the current digest and war, so the doubles have to be
    // set or replaced before the call. It overwrites vm without destroying it; a caller that still
    // has a plate destroys that first.
    ferrox::Ref<HomeAllianceWarPlateViewModel> Make(std::int32_t playerLevel = 10) {
        world.emplace(playerLevel);
        // The four routes have the same type, so two swapped arguments would still compile. The
        // distinct names are what lets the route checks notice it.
        vm = HomeAllianceWarPlateViewModel::New(world->rules, digest, war, Route("createOrJoin"),
                                                Route("alliance"), Route("baseDeployment"),
                                                Route("allianceWar"), Messages());
        return vm;
    }
    // Takes the reference itself in order to clear it, so that after Destroy(vm) TearDown finds
    // nothing left to destroy.
    void Destroy(ferrox::Ref<HomeAllianceWarPlateViewModel>& plate) {
        plate->Destroy();
        plate = nullptr;
    }
    std::optional<PlateWorld> world;
    ferrox::Ref<PlateDigest> digest;
    ferrox::Ref<PlateWar> war;
    ferrox::Ref<HomeAllianceWarPlateViewModel> vm;
    static inline std::vector<std::string> s_routes, s_messages;
};

// Computes in whole 64-bit ticks, so the spans compare exactly, with no rounding from fractional
// seconds.
System::TimeSpan Span(std::int64_t seconds) {
    return System::TimeSpan::FromTicks(seconds * System::TimeSpan::TicksPerSecond);
}

TEST_F(WarPlateTest, EachStandingChoosesItsStateTextsPictureAndRoute) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool alliance, roster, summary;
        std::int32_t members;
        AllyRank rank;
        // Seconds until the next war-state check, or empty when no war is scheduled.
        std::optional<std::int64_t> nextCheck;
        bool inWar;
        State state;
        const char* title;
        const char* image;
        const char* route; // "" for none
    };
    const std::optional<std::int64_t> none;
    // Several rows set more than one condition to pin down which is decided first. The low-level
    // row has a leader, 9 members and a running war, yet the level wins. In the row one member
    // short there are 4 members and a running war, and the member count wins.
    const Case cases[] = {
        {"low level, in an alliance", 2, true, true, true, 9, AllyRank::Leader, 60, true,
         State::BelowLevelRequirement, "IDS_HOME_ALLIANCE_PLATE_TITLE_LOW_LEVEL", "ui_LP_aw_no_war",
         ""},
        {"no alliance", 10, false, false, false, 0, AllyRank::Member, none, false,
         State::NotInAlliance, "IDS_HOME_ALLIANCE_PLATE_TITLE_NOT_IN_ALLIANCE", "ui_LP_aw_no_war",
         "createOrJoin"},
        {"roster missing", 10, true, false, true, 9, AllyRank::Member, none, false,
         State::LoadingData, "IDS_HOME_ALLIANCE_PLATE_TITLE_LOADING", "ui_LP_aw_no_war", ""},
        {"summary missing", 10, true, true, false, 9, AllyRank::Member, none, false,
         State::LoadingData, "IDS_HOME_ALLIANCE_PLATE_TITLE_LOADING", "ui_LP_aw_no_war", ""},
        {"one member short", 10, true, true, true, kMinMembers - 1, AllyRank::Leader, 60, true,
         State::NeedMoreMembersInAlliance, "IDS_HOME_ALLIANCE_PLATE_TITLE_NEED_MEMBERS_IN_ALLIANCE",
         "ui_LP_aw_no_war", ""},
        {"leader, no war scheduled", 10, true, true, true, kMinMembers, AllyRank::Leader, none,
         false, State::NoWarScheduledLeader,
         "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_LEADER", "ui_LP_aw_no_war",
         "baseDeployment"},
        {"officer, no war scheduled", 10, true, true, true, kMinMembers, AllyRank::Officer, none,
         false, State::NoWarScheduledMember,
         "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_MEMBER", "ui_LP_aw_no_war", "alliance"},
        {"member, no war scheduled", 10, true, true, true, kMinMembers, AllyRank::Member, none,
         false, State::NoWarScheduledMember,
         "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_SCHEDULED_MEMBER", "ui_LP_aw_no_war", "alliance"},
        {"war pending", 10, true, true, true, kMinMembers, AllyRank::Member, 60, false,
         State::AllianceWarNotActive, "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_ACTIVE",
         "ui_LP_aw_no_war", "baseDeployment"},
        {"at war", 10, true, true, true, kMinMembers, AllyRank::Member, 60, true,
         State::AllianceWarActive, "IDS_HOME_ALLIANCE_PLATE_TITLE_WAR_ACTIVE", "ui_LP_aw_war",
         "allianceWar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New doubles for each row, so that no handlers, counts or flags of the previous row reach
        // the next plate.
        digest = ferrox::New<PlateDigest>();
        digest->hasAlliance = c.alliance;
        digest->validRoster = c.roster;
        digest->validSummary = c.summary;
        digest->rosterCount = c.members;
        digest->SetRank(c.rank);
        war = ferrox::New<PlateWar>();
        if (c.nextCheck)
            war->nextCheck = Span(*c.nextCheck);
        war->inWar = c.inWar;
        s_routes.clear();
        s_messages.clear();
        // Has to come before Make, which overwrites vm. The plate of the last row is left for
        // TearDown.
        if (vm)
            vm->Destroy();
        Make(c.level);
        EXPECT_EQ(vm->state()->get_value(), c.state);
        EXPECT_EQ(Text(vm->title()->get_value()), c.title);
        EXPECT_EQ(Text(vm->image()->get_value()), c.image);
        // Loading alone disables the button. The two locked states keep it enabled, because a tap
        // there opens the message that says what is needed.
        EXPECT_EQ(vm->buttonEnabled()->get_value(), c.state != State::LoadingData);
        // Clicks in every state, the loading one included, to show that a plate without a route
        // sends the player nowhere.
        vm->Click();
        // Tests the first character, which is the terminating null for an empty route.
        if (*c.route)
            EXPECT_EQ(s_routes, std::vector<std::string>{c.route});
        else
            EXPECT_TRUE(s_routes.empty());
    }
}

TEST_F(WarPlateTest, LockedTapsOpenTheirMessagesWithTheNumbersNeeded) {
    CatalogueScope catalogue;
    // Level 2 against the required 3, one below the limit.
    Make(kLevelRequired - 1);
    EXPECT_EQ(Text(vm->subtitle()->get_value()), "from level 3");
    vm->Click();
    Destroy(vm);
    // The digest is shared with the next plate, so this takes effect when Make builds it: 4
    // members against the required 5.
    digest->rosterCount = kMinMembers - 1;
    Make(10);
    EXPECT_EQ(vm->state()->get_value(), State::NeedMoreMembersInAlliance);
    EXPECT_EQ(Text(vm->subtitle()->get_value()), "needs 5 members");
    vm->Click();
    // One entry for each tap, in order. The caption shows as its key because the catalogue has no
    // format for it, and the missing suffix shows that a close callback was given.
    EXPECT_EQ(s_messages, (std::vector<std::string>{
                              "IDS_FEATURE_LOCKED | alliances open at level 3",
                              "IDS_FEATURE_LOCKED | a war needs 5 members",
                          }));
    EXPECT_TRUE(s_routes.empty());
}

TEST_F(WarPlateTest, AMissingRosterIsAskedForOnceAndItsArrivalMovesThePlateOn) {
    // Both flags are cleared before Make, because the plate sends its requests while it is being
    // built.
    digest->validRoster = false;
    digest->validSummary = false;
    Make();
    EXPECT_EQ(vm->state()->get_value(), State::LoadingData);
    EXPECT_FALSE(vm->buttonEnabled()->get_value());
    // Comparing the whole list checks two things at once: the request went out a single time, and
    // it asked for page 0.
    EXPECT_EQ(digest->requestedPages, std::vector<std::int32_t>{0});
    EXPECT_EQ(digest->summaryRequests, 1);
    vm->Click();
    EXPECT_TRUE(s_routes.empty());

    // Set without raising the summary event, and before the roster arrives. The roster handler
    // then finds both parts valid; in the opposite order the summary would still be missing when
    // the plate looked.
    digest->validSummary = true;
    digest->RosterArrives(kMinMembers);
    EXPECT_EQ(vm->state()->get_value(), State::NoWarScheduledMember);
    EXPECT_TRUE(vm->buttonEnabled()->get_value());
    // The plate worked out its state again when the roster came, and that must not send a second
    // request for either part.
    EXPECT_EQ(digest->rosterRequests, 1);
    EXPECT_EQ(digest->summaryRequests, 1);
}

TEST_F(WarPlateTest, NothingIsRequestedWithoutAnAllianceOrWhenBothAreHeld) {
    digest->hasAlliance = false;
    digest->validRoster = false;
    digest->validSummary = false;
    Make();
    // The counters can only go up, so a sum of zero means that neither request was sent.
    EXPECT_EQ(digest->rosterRequests + digest->summaryRequests, 0);
    Destroy(vm);
    // A new digest holds both parts by default. Its player is null, since SetRank is not called on
    // it, so this also builds a plate without a rank to read.
    digest = ferrox::New<PlateDigest>();
    Make();
    EXPECT_EQ(digest->rosterRequests + digest->summaryRequests, 0);
}

TEST_F(WarPlateTest, TheWarStateEventAndTheRulesChangeMoveThePlate) {
    Make();
    EXPECT_EQ(vm->state()->get_value(), State::NoWarScheduledMember);
    war->nextCheck = Span(100);
    war->inWar = true;
    // Invoked without a null check: the call relies on the plate having hooked the event in Make.
    war->warStateChanged->Invoke();
    EXPECT_EQ(vm->state()->get_value(), State::AllianceWarActive);
    EXPECT_EQ(Text(vm->image()->get_value()), "ui_LP_aw_war");
    // The war is still on, so the last expectation also shows that the level outranks a running
    // war when the rules change later, not just at creation.
    world->state->playerLevel = 1;
    world->rules->ThrowEvent();
    EXPECT_EQ(vm->state()->get_value(), State::BelowLevelRequirement);
}

TEST_F(WarPlateTest, TheRemainingTimeIsTheDigestsSpanAndZeroWithoutACheck) {
    // 7509 seconds and 108000 seconds come back unchanged, the second being longer than a day, and
    // a missing check reads as zero.
    const std::pair<std::optional<std::int64_t>, std::int64_t> cases[] = {
        {2 * 3600 + 5 * 60 + 9, 2 * 3600 + 5 * 60 + 9},
        {30 * 3600, 30 * 3600},
        {std::nullopt, 0},
    };
    for (auto [nextCheck, seconds] : cases) {
        war = ferrox::New<PlateWar>();
        if (nextCheck)
            war->nextCheck = Span(*nextCheck);
        if (vm)
            vm->Destroy();
        Make();
        EXPECT_EQ(vm->remainingTime()->get_value(), Span(seconds)) << seconds;
    }
}

TEST_F(WarPlateTest, DestructionUnhooksEveryEvent) {
    Make();
    // Makes sure the events were hooked to begin with; otherwise the checks after Destroy would
    // pass for a plate that had hooked none of them.
    ASSERT_TRUE(digest->rosterSynced && digest->summarySynced && war->warStateChanged);
    vm->Destroy();
    vm = nullptr;
    EXPECT_FALSE(digest->rosterSynced);
    EXPECT_FALSE(digest->summarySynced);
    EXPECT_FALSE(war->warStateChanged);
}

// --- the view

class WarPlateViewTest : public WarPlateTest {
protected:
    void TearDown() override {
        // The view's objects go before the base destroys the view model they are bound to. The
        // root is null or already destroyed in some cases, hence the check, and DestroyImmediate
        // does not wait for the end of a frame as Destroy would.
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        WarPlateTest::TearDown();
    }
    ferrox::Ref<UIIoC::Common::Localization::LabelLocalization> Label(const char* name) {
        ferrox::Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New(S(name).Get());
        // Passing false keeps the child's local transform instead of preserving its world
        // position.
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        go->AddComponent<UILabel>();
        return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    }
    // Needs a plate from Make, since it binds vm. A null timer skips Setup, which suits tests that
    // do not look at the countdown.
    ferrox::Ref<HomeAllianceWarPlateView> MakeView(const ferrox::Ref<System::Object>& timer) {
        root = OndraEngine::GameObject::New(S("HomeAllianceWarPlateView").Get());
        ferrox::Ref<HomeAllianceWarPlateView> view = root->AddComponent<HomeAllianceWarPlateView>();
        // The widgets are assigned by hand, and before the view model is set, because binding
        // shows the current state at once: the tests read the subtitle right after this method
        // returns.
        view->Title = Label("Title");
        view->Subtitle = Label("Subtitle");
        ferrox::Ref<OndraEngine::GameObject> button =
            OndraEngine::GameObject::New(S("Button").Get());
        button->get_transform()->SetParent(root->get_transform().Get(), false);
        view->Button = button->AddComponent<UIButton>();
        ferrox::Ref<OndraEngine::GameObject> image = OndraEngine::GameObject::New(S("Image").Get());
        image->get_transform()->SetParent(root->get_transform().Get(), false);
        view->Image = image->AddComponent<UITexture>();
        view->LoadingGroup = OndraEngine::GameObject::New(S("LoadingGroup").Get());
        view->LoadingGroup->get_transform()->SetParent(root->get_transform().Get(), false);
        // The timer is handed over before the view is bound, so the plate already has it when the
        // view first shows the countdown.
        if (timer)
            vm->Setup(timer);
        view->set_viewModel(vm);
        return view;
    }
    static std::string Shown(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& l) {
        return Text(l->get_nonLocalizedText());
    }
    ferrox::Ref<OndraEngine::GameObject> root;
};

TEST_F(WarPlateViewTest, ThePendingWarSubtitleCountsDownInUpperCaseOnEveryTick) {
    CatalogueScope catalogue;
    // 7509 seconds, which is 2 hours, 5 minutes and 9 seconds, hence 02H 05M 09S below.
    war->nextCheck = Span(2 * 3600 + 5 * 60 + 9);
    Make();
    auto timer = ferrox::New<PlateTimer>();
    ferrox::Ref<HomeAllianceWarPlateView> view = MakeView(timer);
    EXPECT_EQ(Shown(view->Subtitle), "NEXT WAR IN 02H 05M 09S");
    EXPECT_EQ(Shown(view->Title), "IDS_HOME_ALLIANCE_PLATE_TITLE_NO_WAR_ACTIVE");
    // Hours are not carried over into days, so 30 hours show as 30H, and a negative span is shown
    // as zero.
    const std::pair<std::int64_t, const char*> steps[] = {
        {2 * 3600 + 5 * 60 + 8, "NEXT WAR IN 02H 05M 08S"},
        {30 * 3600, "NEXT WAR IN 30H 00M 00S"},
        {0, "NEXT WAR IN 00H 00M 00S"},
        {-5, "NEXT WAR IN 00H 00M 00S"}, // a check time already passed
    };
    for (auto [seconds, shown] : steps) {
        war->nextCheck = Span(seconds);
        // No war-state event is raised here, so the new text can come from the timer's update
        // alone.
        timer->Step();
        EXPECT_EQ(Shown(view->Subtitle), shown) << seconds;
    }
}

// A downloaded text that does not fit the countdown is shown as it is, on every tick.
TEST_F(WarPlateViewTest, APendingWarTextThatDoesNotFitTheCountdownIsShownAsItIs) {
    // Three ways a format can fail with a single argument: an index that has no argument, a brace
    // that is not closed, and a name in place of a number. The text is still put in upper case, so
    // {x} shows as {X}.
    const std::pair<const char*, const char*> texts[] = {
        {"next war in {1}", "NEXT WAR IN {1}"},
        {"next war in {0", "NEXT WAR IN {0"},
        {"next war in {x}", "NEXT WAR IN {X}"},
    };
    for (auto [pending, shown] : texts) {
        // Declared inside the loop, so each text has its own manager and the previous one is back
        // before the next round.
        CatalogueScope catalogue(pending);
        war->nextCheck = Span(65);
        Make();
        auto timer = ferrox::New<PlateTimer>();
        ferrox::Ref<HomeAllianceWarPlateView> view = MakeView(timer);
        EXPECT_EQ(Shown(view->Subtitle), shown) << pending;
        // The span changes from 65 to 64 seconds but the text must not, which shows that the
        // failed format is handled on a later update as well as on the first.
        war->nextCheck = Span(64);
        timer->Step();
        EXPECT_EQ(Shown(view->Subtitle), shown) << pending;
        // Destroyed within the round because the next Make would overwrite vm.
        vm->Destroy();
        vm = nullptr;
    }
}

TEST_F(WarPlateViewTest, LoadingShowsItsGroupGreysThePictureAndDisablesTheButton) {
    // The summary is still valid, so one missing part is enough for the loading state.
    digest->validRoster = false;
    Make();
    ferrox::Ref<HomeAllianceWarPlateView> view = MakeView(nullptr);
    EXPECT_TRUE(view->LoadingGroup->get_activeSelf());
    // Half the brightness with full opacity: the picture is darkened, not faded.
    EXPECT_FLOAT_EQ(view->Image->get_color().r, 0.5f);
    EXPECT_FLOAT_EQ(view->Image->get_color().a, 1.0f);
    EXPECT_FALSE(view->Button->get_isEnabled());
    EXPECT_EQ(Shown(view->Subtitle), "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_LOADING");

    // No timer is involved. The event runs through the view model to the widgets before the call
    // returns, so they can be checked straight away.
    digest->RosterArrives(kMinMembers);
    EXPECT_FALSE(view->LoadingGroup->get_activeSelf());
    EXPECT_FLOAT_EQ(view->Image->get_color().r, 1.0f);
    EXPECT_TRUE(view->Button->get_isEnabled());
    EXPECT_EQ(Shown(view->Subtitle), "IDS_HOME_ALLIANCE_PLATE_SUBTITLE_NO_WAR_SCHEDULED_MEMBER");
}

TEST_F(WarPlateViewTest, BelowTheLevelThePictureIsGreyButTheButtonWorks) {
    Make(1);
    ferrox::Ref<HomeAllianceWarPlateView> view = MakeView(nullptr);
    EXPECT_FALSE(view->LoadingGroup->get_activeSelf());
    EXPECT_FLOAT_EQ(view->Image->get_color().g, 0.5f);
    // Unlike in the loading state, the tap has something to do here: it opens the message with the
    // level needed.
    EXPECT_TRUE(view->Button->get_isEnabled());
}

// --- the registration's factory

TEST_F(WarPlateTest, TheRegisteredFactoryRoutesThroughTheCommandsResolvedAtTheTap) {
    // Creates the rules without Make, because the plate comes from the container here. The
    // fixture's vm stays null, so the test has to destroy the plate itself.
    world.emplace(10);
    // Static because the registration lambdas capture nothing. The container hands out these same
    // instances, so later changes to digest reach the resolved plate.
    static ObjectRef s_rules, s_digest, s_war;
    static std::vector<std::string> s_resolved;
    s_rules = world->rules;
    s_digest = digest;
    s_war = war;
    s_resolved.clear();
    CRef c = DI::Container::New();
    c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
    c->Register<Services::IPlayerAllianceDigest>([](CRef) -> ObjectRef { return s_digest; });
    c->Register<Ops::IWarfareDigest>([](CRef) -> ObjectRef { return s_war; });
    c->Register<Shell::MessageDialogCommand>([](CRef) { return Messages(); });
    HomeRegistrationSteps::Register(c);
    ferrox::Ref<IHomeAllianceWarPlateViewModel> plate =
        c->Resolve<HomeAllianceWarPlateViewModelFactory>()->Invoke();
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->state()->get_value(), State::NoWarScheduledMember);
    // The commands are registered after the plate is made: they are looked up at the tap.
    c->Register<Shell::NavigateToAllianceLandingPage>([](CRef) {
        return Shell::NavigateToAllianceLandingPage::Static(
            [] { s_resolved.push_back("NavigateToAllianceLandingPage"); });
    });
    c->Register<Shell::NavigateToAllianceBastion>([](CRef) {
        return Shell::NavigateToAllianceBastion::Static(
            [] { s_resolved.push_back("NavigateToAllianceBastion"); });
    });
    plate->Click();
    // The new rank raises no event, so the roster arrival after it is what makes the plate choose
    // again. As a Member the first tap leads to the landing page; as a Leader the second leads to
    // the bastion.
    digest->SetRank(AllyRank::Leader);
    digest->RosterArrives(kMinMembers);
    plate->Click();
    EXPECT_EQ(s_resolved, (std::vector<std::string>{"NavigateToAllianceLandingPage",
                                                    "NavigateToAllianceBastion"}));
    // Unhooks the plate while the doubles are still held.
    plate->Destroy();
    // The statics outlive the fixture, so they are cleared to keep the rules and the doubles from
    // staying alive after this test.
    s_rules = s_digest = s_war = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Home::Testing
