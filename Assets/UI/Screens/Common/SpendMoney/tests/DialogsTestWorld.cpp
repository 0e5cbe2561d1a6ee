/*
 * Builds a small game world in which dialogs run against real PlayRules, with doubles for the
 * services around them. The World constructor parses a short reference table, fills a PlayState,
 * assigns both to the rules and registers the services in a container. The doubles append text
 * entries to the one list behind Seen, in call order, so a test can check both what happened and
 * in what sequence. The container's lambdas find their objects through the static World::s_World,
 * so only one World can be in use at a time, and it must outlive any call into its container.
 */
#include "DialogsTestWorld.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing {

namespace Rules = Tarnwick::Game::Model::Rules;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

FERROX_DESCRIBE(RulesOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}
FERROX_DESCRIBE(NavigationDouble) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// Records the report of missing gold and nothing else; the other calls are accepted silently and
// leave no trace in Seen.
class OffersDouble final : public System::Object, public Services::IPlayHavenService {
    FERROX_CLASS(OffersDouble, System::Object)
public:
    OffersDouble() = default;
    void Init() override {}
    void GameLaunch() override {}
    void BankLaunch() override {}
    void StoreLaunch() override {}
    void AgentInventoryLaunch() override {}
    void GearInventoryLaunch() override {}
    void BankClose() override {}
    void StoreClose() override {}
    void AgentInventoryClose() override {}
    void GearInventoryClose() override {}
    void OfferwallClosed() override {}
    void IAPCancelledInStore() override {}
    void TutorialEnd() override {}
    void InsufficientFundsHC() override { Seen().push_back("crossPromotion"); }
    void MissionCompleted(ferrox::StringRef) override {}
    void Abort() override {}
    void Destroy() override {}
    bool Enabled() override { return true; }
};

namespace {

// World wraps these records in the table markup and appends the test's own after them. The GameRef
// keeps the id "default" because World looks it up by that name.
const char* const kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="UpsellRef" id="moneyUpsell" resource="Money" minValue="0" maxValue="10000" minHC="0" maxHC="5000"/>)";

} // namespace

FERROX_DESCRIBE(OffersDouble) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayHavenService>());
}

// The list is created on first use and outlives each World, so entries remain readable after one
// is gone. It is returned by reference because the doubles append to it directly.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Compares whole entries: "order:money 300" does not count an entry "order:money 300 for sword".
std::int32_t Count(const std::string& entry) {
    return static_cast<std::int32_t>(std::count(Seen().begin(), Seen().end(), entry));
}

// The entry is bound as the delegate's target because the lambda captures nothing. Each run
// appends once, so a continuation that runs twice shows up as two entries.
ferrox::Ref<System::Action<>> Recording(const char* entry) {
    return System::Action<>::Bind(ferrox::NewString(entry), [](System::String* text) {
        Seen().push_back(ferrox::ToUtf8(text));
    });
}

void RulesOrders::PurchaseResourcesForHCOrder(
    Tarnwick::Game::Play::PlayOrdersTypes::ResourceMap required,
    ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> sinkInfo) {
    // Only the money entry is read; a null map or one without money becomes an order for 0.
    const std::int32_t money = required ? required->GetValue(Rules::Resource::Money, 0) : 0;
    // Written before the refusal is checked, so a refused order shows up as well. An order for 300
    // with an item named sword reads "order:money 300 for sword".
    Seen().push_back("order:money " + std::to_string(money) +
                     (sinkInfo ? " for " + Text(sinkInfo->itemName) : std::string()));
    // A refusal leaves the balance as it was and raises no error, which is how ClickPurchase comes
    // to see too little money and cancels.
    if (!refuse)
        World::s_World->rules->PurchaseScForHc(money, sinkInfo);
}

void RulesOrders::BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) {
    // Two free items with the id medkit give "order:buy medkit 2 free". As with money orders, the
    // entry is made even when the order is refused.
    Seen().push_back("order:buy " + Text(itemId) + " " + std::to_string(count) +
                     (canUseFree ? " free" : ""));
    if (refuse)
        return;
    auto item =
        World::s_World->reference->Get<Tarnwick::Game::Model::Reference::Items::StoreItemRef>(
            itemId.Get());
    World::s_World->rules->PurchaseAndUseInventoryItem(item, count, canUseFree);
}

// Leaves its entry and changes nothing in the rules.
void RulesOrders::UseStoreItem(ferrox::StringRef itemId) {
    Seen().push_back("order:use " + Text(itemId));
}

bool NavigationDouble::DispatchEvent(UIIoC::Common::Fsm::EventKind,
                                     const ferrox::Ref<System::Object>& evt) {
    // The event object itself is kept so that a test can look at its fields; Seen gets only its
    // class name, or "nav:null" for a null event.
    events.push_back(evt);
    Seen().push_back(std::string("nav:") + (evt ? evt->GetClass()->name : "null"));
    return true;
}

World::World(const std::string& extraRecords) {
    // The list is shared by all worlds, so entries from an earlier test have to go before this one
    // starts.
    Seen().clear();
    const std::string xml = std::string("<reference><t><records>") + kRecords + extraRecords +
                            "</records></t></reference>";
    reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span points into xml without copying it, so the string must live until parsing has
    // finished.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    clock = ferrox::New<FixedClock>();
    // A fixed moment in UTC keeps results independent of the day and the machine the tests run on.
    clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto cfg = reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(S("default"));
    rules = Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = Tarnwick::Game::Model::State::PlayState::New();
    state->playerLevel = 1;
    state->resources->set_Item(Rules::Resource::HC, 1000);
    state->resources->set_Item(Rules::Resource::Money, 1000);
    const std::pair<Rules::CoreStat, int> stats[] = {
        {Rules::CoreStat::HP, 100},     {Rules::CoreStat::EPvE, 50},
        {Rules::CoreStat::EPvP, 20},    {Rules::CoreStat::EAW, 70},
        {Rules::CoreStat::Offense, 5},  {Rules::CoreStat::Defense, 5},
        {Rules::CoreStat::Influence, 0}};
    for (auto [stat, value] : stats) {
        // Influence starts at 0 under the largest 32-bit value as its maximum; the other stats
        // start full, with the current value equal to the maximum.
        state->maxStats->set_Item(stat, stat == Rules::CoreStat::Influence ? 2147483647 : value);
        state->curStats->set_Item(stat, value);
    }
    // Walks over the addresses of the fields, so each pass puts a new Miner into the state itself.
    // Their last time equals the clock's, which means no time has passed for them yet.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = Tarnwick::Game::Model::State::Miner::New();
        (*miner)->lastMineTime = clock->now;
    }
    auto preset = ferrox::New<Tarnwick::Game::Model::State::Teams::TeamPreset>();
    // One passport entry, one lock state and one preset go with the single TeamSlotRef in
    // kRecords.
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    preset->agentPassports->Add(0);
    state->teamSlotLockStates->Add(false);
    state->teamPresets->Add(preset);
    state->lastTimeDonated = clock->now;
    // Comes after the state is filled, so the rules are never handed a half-built one.
    rules->AssignGame(cfg, state);

    timer = ferrox::New<ClientKit::Common::Timer>();
    timer->Ctor();
    orders = ferrox::New<RulesOrders>();
    navigation = ferrox::New<NavigationDouble>();
    container = DI::Container::New();
    // Set before the first registration because the lambdas below read it when they run, not when
    // they are stored.
    World::s_World = this;
    CRef c = container;
    c->Register<Rules::PlayRules>([](CRef) { return World::s_World->rules; });
    c->Register<Rules::IPlayInfo>([](CRef) -> ObjectRef { return World::s_World->rules; });
    c->Register<Tarnwick::Game::Play::IPlayOrders>(
        [](CRef) -> ObjectRef { return World::s_World->orders; });
    c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return World::s_World->timer; });
    c->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"), [](CRef) -> ObjectRef { return World::s_World->navigation; });
    // The sounds go to Seen() as "sound X".
    c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef {
        // Each resolution may build a new audio double, yet no sound is lost, since all of them
        // write to the same list.
        return Audio::Testing::NewEchoingAudio(Audio::Testing::AudioCall::Sound, Seen());
    });
    c->Register<Services::IPlayHavenService>(
        [](CRef) -> ObjectRef { return ferrox::New<OffersDouble>(); });
    c->Register<HideSuperDialog>(
        [](CRef) { return HideSuperDialog::Static([] { Seen().push_back("hide"); }); });
    c->Register<HideMainbarDialog>(
        [](CRef) { return HideMainbarDialog::Static([] { Seen().push_back("hideMainbar"); }); });
    c->Register<NotEnoughGoldNotificationCommand>([](CRef) {
        return NotEnoughGoldNotificationCommand::Static([](ferrox::Ref<System::Action<>> onClose) {
            Seen().push_back("notEnoughGold");
            // The close continuation is stored, not run, so the test decides when the notification
            // closes and can check what follows, such as a "bank:" entry.
            World::s_World->goldNotificationClose = std::move(onClose);
        });
    });
    c->Register<NavigateToShopBank>([](CRef) {
        return NavigateToShopBank::Static([](StoreFocusItem focus) {
            Seen().push_back("bank:" + std::to_string(static_cast<int>(focus)));
        });
    });
    c->Register<EnableScreenCommand>([](CRef) {
        return EnableScreenCommand::Static(
            [](bool enable) { Seen().push_back(enable ? "enable:true" : "enable:false"); });
    });
    // The gold dialog gets its real registration here instead of a double.
    SpendGoldDialogRegistration::Register(c);
}

World::~World() {
    // Disposing comes before s_World is cleared, so a factory that runs during it can still find
    // the world.
    container->Dispose();
    container = nullptr;
    World::s_World = nullptr;
}

// Writes straight into the state and raises no event, so an open view model is not told of the
// change; Earn is the way to test that.
void World::SetMoney(std::int32_t money) {
    state->resources->set_Item(Rules::Resource::Money, money);
}
void World::SetGold(std::int32_t gold) {
    state->resources->set_Item(Rules::Resource::HC, gold);
}
// Reads through the rules, as the view models do, not from the state that SetMoney writes to.
std::int32_t World::Money() {
    return rules->GetPlayerResources()->GetValue(Rules::Resource::Money, 0);
}
std::int32_t World::Gold() {
    return rules->GetPlayerHC();
}
// Goes through the rules and then raises the state event, so HandleStateChanged runs in the
// subscribed view models.
void World::Earn(std::int32_t money) {
    rules->GainResource(Rules::Resource::Money, money, {});
    rules->ThrowEvent(); // the state change an order ends with
}

// Lists the navigation events alone, by class name and in order, without the "nav:" prefix and the
// other entries that Seen mixes in.
std::vector<std::string> World::Dispatched() const {
    std::vector<std::string> names;
    for (const auto& evt : navigation->events)
        names.push_back(evt ? evt->GetClass()->name : "null");
    return names;
}

// The doubles get a namespace of their own, apart from the game's classes; the audio double brings
// its own registration function.
void RegisterDialogsTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RulesOrders>(image, "DialogsTests");
    ferrox::RegisterClass<NavigationDouble>(image, "DialogsTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<FixedClock>(image, "DialogsTests");
    ferrox::RegisterClass<OffersDouble>(image, "DialogsTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing
