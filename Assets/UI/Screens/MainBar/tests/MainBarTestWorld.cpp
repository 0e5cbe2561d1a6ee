/*
 * Builds the world the main bar's tests run in: real play rules over a small inline reference and
 * a hand-filled player, with doubles for the services around them, all served from one container.
 * The container's factories capture nothing and reach the world through the statics s_World and
 * s_Mailbox, so one World may live at a time. Delegates that would navigate, show a message or
 * request an ad append a line to a shared list instead, which tests query with Count. Time moves
 * only as a test moves it: Tick raises the timer's events, and the clock is a separate object.
 */
#include "MainBarTestWorld.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Services/Mail/CombinedMail.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {

namespace Shell = UIIoC::Game::Common;
namespace Rules = Tarnwick::Game::Model::Rules;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

class MailboxDouble final : public System::Object,
                            public Tarnwick::Game::Operators::NullMailboxMembers {
    FERROX_CLASS(MailboxDouble, System::Object)
public:
    MailboxDouble() = default;
};

FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
// The factories below hand the doubles over as plain System::Object references, so the interface
// each one stands for is declared in its class description rather than by the factory's return
// type.
FERROX_DESCRIBE(BundlesDouble) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}
FERROX_DESCRIBE(PrefsDouble) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}
FERROX_DESCRIBE(OffersDouble) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayHavenService>());
}
FERROX_DESCRIBE(MailboxDouble) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Operators::IMailbox>());
}

// Outlives each World: entries can still be read after one is destroyed, and the next World's
// constructor clears them.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Matches whole entries, not prefixes: after "nav:NavigateToStore:1" is recorded, counting
// "nav:NavigateToStore" gives 0.
std::int32_t Count(const std::string& entry) {
    return static_cast<std::int32_t>(std::count(Seen().begin(), Seen().end(), entry));
}

// An unknown key reads as 0 and is not added to the map, so a test can still tell from ints what
// was really written.
std::int32_t PrefsDouble::GetInt(ferrox::StringRef key) {
    auto found = ints.find(Text(key));
    return found == ints.end() ? 0 : found->second;
}

void PrefsDouble::SetInt(ferrox::StringRef key, std::int32_t value) {
    ints[Text(key)] = value;
}

namespace {

// The constructor fetches the game record by its id "default", so that id must stay. The player
// starts at level 1: "box" with levelReq 1 is within reach, "lockedBox" with 4 is not, and
// "hiddenBox" is on sale but has inStore false.
const char* const kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" alliance_player_level_required="5"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="PlayerLevelupRef" id="lvl3" level="3" nextLevelXp="300"/>
    <r refClass="PlayerLevelupRef" id="lvl4" level="4" nextLevelXp="400"/>
    <r refClass="PlayerLevelupRef" id="lvl5" level="5" nextLevelXp="500"/>
    <r refClass="PlayerLevelupRef" id="lvl6" level="6" nextLevelXp="600"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxGear" inStore="true" isOnSale="true" levelReq="1"/>
    <r refClass="MysteryBoxRef" id="lockedBox" type="MboxGear" inStore="true" levelReq="4"/>
    <r refClass="MysteryBoxRef" id="hiddenBox" type="MboxGear" inStore="false" isOnSale="true"/>
    <r refClass="IAPRef" id="iap" isVisible="true" onSale="false"/>)";

// Each navigation delegate records its name.
#define VORN_RECORDING(Name_)                                                                      \
    c->Register<Shell::Name_>(                                                                     \
        [](CRef) { return Shell::Name_::Static([]() { Seen().push_back("nav:" #Name_); }); });
// Same, with the store tab's number added: focus value 2 on NavigateToStore records
// "nav:NavigateToStore:2". Both macros expect a container named c in scope.
#define VORN_RECORDING_TAB(Name_)                                                                  \
    c->Register<Shell::Name_>([](CRef) {                                                           \
        return Shell::Name_::Static([](Shell::StoreFocusItem focus) {                              \
            Seen().push_back("nav:" #Name_ ":" + std::to_string(static_cast<int>(focus)));         \
        });                                                                                        \
    });

} // namespace

// With navigation false, none of the recording navigation delegates below are registered; the
// message and ad recorders always are.
World::World(bool navigation) {
    Seen().clear();
    const std::string xml =
        std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
    reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only views the string's bytes, so xml must stay alive and unchanged during the
    // parse.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    // The miners and lastTimeDonated below take their times from this clock, so at the start no
    // time has passed for any of them.
    clock = ferrox::New<FixedClock>();
    clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto cfg = reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(S("default"));
    rules = Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = Tarnwick::Game::Model::State::PlayState::New();
    state->playerLevel = 1;
    state->resources->set_Item(Rules::Resource::HC, 20);
    state->resources->set_Item(Rules::Resource::Money, 1000);
    const std::pair<Rules::CoreStat, int> stats[] = {
        {Rules::CoreStat::HP, 100},     {Rules::CoreStat::EPvE, 50},
        {Rules::CoreStat::EPvP, 20},    {Rules::CoreStat::EAW, 70},
        {Rules::CoreStat::Offense, 5},  {Rules::CoreStat::Defense, 5},
        {Rules::CoreStat::Influence, 0}};
    // Stats start full, for example HP at 100 of 100. Influence is the exception: it starts at 0
    // under the largest 32-bit value, so it has room to grow.
    for (auto [stat, value] : stats) {
        state->maxStats->set_Item(stat, stat == Rules::CoreStat::Influence ? 2147483647 : value);
        state->curStats->set_Item(stat, value);
    }
    // Loops over the addresses of the state's fields so that each assignment fills the field
    // itself; looping over copies of the references would leave the state's miners unset.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = Tarnwick::Game::Model::State::Miner::New();
        (*miner)->lastMineTime = clock->now;
    }
    // A team of one: a single slot with its lock flag false, to go with the single TeamSlotRef
    // above, and one preset holding passport 0.
    auto preset = ferrox::New<Tarnwick::Game::Model::State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    preset->agentPassports->Add(0);
    state->teamSlotLockStates->Add(false);
    state->teamPresets->Add(preset);
    state->lastTimeDonated = clock->now;
    // Comes after the state is filled, so whatever the rules read on assignment is already there.
    rules->AssignGame(cfg, state);

    timer = ferrox::New<ClientKit::Common::Timer>();
    timer->Ctor();
    digest = ClientKit::Notifications::NotificationDigest::New();
    orders = ferrox::New<BundlesDouble>();
    prefs = ferrox::New<PrefsDouble>();
    container = DI::Container::New();
    // Must be set before a factory runs. Each factory reads the World's field at that moment, not
    // at registration.
    World::s_World = this;
    CRef c = container;
    c->Register<Rules::PlayRules>([](CRef) { return World::s_World->rules; });
    c->Register<Tarnwick::Game::Play::IPlayOrders>(
        [](CRef) -> ObjectRef { return World::s_World->orders; });
    // Kept in a static because the captureless factories can't reach a local; IMailbox and
    // CombinedMail thus work on the same mailbox.
    const ObjectRef mailbox = ferrox::New<MailboxDouble>();
    World::s_Mailbox = mailbox;
    c->Register<Tarnwick::Game::Operators::IMailbox>([](CRef) { return World::s_Mailbox; });
    c->Register<Services::CombinedMail>([](CRef) {
         return Services::CombinedMail::New(World::s_Mailbox);
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<Services::IPlayerPrefsWrapper>(
        [](CRef) -> ObjectRef { return World::s_World->prefs; });
    c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return World::s_World->timer; });
    c->Register<ClientKit::Notifications::INotificationDigest>(
        [](CRef) -> ObjectRef { return World::s_World->digest; });
    // Made by the factory itself, while the factories above hand out objects the World holds.
    c->Register<Services::IPlayHavenService>(
        [](CRef) -> ObjectRef { return ferrox::New<OffersDouble>(); });
    // Registered under a name, since the bare function type doesn't tell what it is for. It
    // answers true to every placement, after recording it as "ad:" and the placement.
    c->Register<System::Func<bool, ferrox::StringRef>>(S(kAdRequest), [](CRef) {
        return System::Func<bool, ferrox::StringRef>::Static([](ferrox::StringRef placement) {
            Seen().push_back("ad:" + Text(placement));
            return true;
        });
    });
    c->Register<Shell::MessageDialogCommand>([](CRef) {
        return Shell::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text,
               Shell::DialogCallback) -> Shell::DialogCallback {
                // Caption "A" with text "B" is recorded as "message:A|B". The caller's callback is
                // dropped, so a test never sees the dialog answered.
                Seen().push_back("message:" + Text(caption) + "|" + Text(text));
                return nullptr;
            });
    });
    if (navigation) {
        VORN_RECORDING(NavigateToHomeCommand)
        VORN_RECORDING(NavigateToObjectivesCommand)
        VORN_RECORDING(NavigateToAllianceLandingPage)
        VORN_RECORDING(ShowMailbox)
        VORN_RECORDING(ShowRefillPveEnergy)
        VORN_RECORDING(ShowRefillPvpEnergy)
        VORN_RECORDING(ShowRestoreHP)
        VORN_RECORDING(NavigateToDistributeAp)
        VORN_RECORDING(NavigateToAgentListCommand)
        VORN_RECORDING(HideMainbarDialog)
        VORN_RECORDING(NavigateToMoreMenu)
        VORN_RECORDING(ShowChangeNickname)
        VORN_RECORDING_TAB(NavigateToStore)
        VORN_RECORDING_TAB(NavigateToShopBank)
        c->Register<Shell::NavigateBack>([](CRef) {
            // Written out rather than made by the macro, because it also runs the test's onBack
            // hook when one is set. The entry is recorded first, so the hook already finds it in
            // Seen.
            return Shell::NavigateBack::Static([]() {
                Seen().push_back("nav:NavigateBack");
                if (World::s_World->onBack)
                    World::s_World->onBack();
            });
        });
    }
    // Runs once the doubles are in place, so the bar's own registration can count on them.
    MainBarRegistration().Register(container.Get());
}

// The container is disposed of while s_World is still set, as anything resolved during disposal
// would go through it. A delegate kept from this container, such as NavigateBack, must not be
// invoked afterwards.
World::~World() {
    container->Dispose();
    container = nullptr;
    World::s_World = nullptr;
    World::s_Mailbox = nullptr;
}

// Raises the timer's events directly, without waiting: Tick(5.0f) counts as five seconds for
// OnTick's listeners. The clock's now is untouched, so a test that needs the rules' time to pass
// must move that too.
void World::Tick(float dt) {
    timer->OnTick->Invoke(dt);
    timer->OnUpdate->Invoke();
}

// Lives here because MailboxDouble is defined only in this file. A test program calls it while
// filling its image, as the prefab tests do right after the game's classes.
void RegisterMainBarTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedClock>(image, "MainBarTests");
    ferrox::RegisterClass<BundlesDouble>(image, "MainBarTests");
    ferrox::RegisterClass<PrefsDouble>(image, "MainBarTests");
    ferrox::RegisterClass<OffersDouble>(image, "MainBarTests");
    ferrox::RegisterClass<MailboxDouble>(image, "MainBarTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
