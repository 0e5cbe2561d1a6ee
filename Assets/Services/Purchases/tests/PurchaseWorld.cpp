/*
 * Builds a world in which a purchase service runs against real play rules, a store kit that
 * records its calls and a scripted game server. SetUp fills the container, rules and state, but
 * the port and the main queue exist only after Online or Offline, so one of these must run before
 * NewService. The Store methods then feed store answers in through the purchase bridge, as native
 * callbacks would. What comes out is read from Log(), kit.calls, the server's payloads and the
 * player's HC. File-level references link the fixture to container factories that capture nothing,
 * so TearDown has to clear them by hand.
 */
#include "PurchaseWorld.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Platform/Purchases/IAP.h"
#include "Vornon/Messages/ServiceMessages.h"

#include <span>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

namespace M = Game::Model;
using M::Reference::Items::IAPRef;

// The objects the container factories hand out. SetUp fills all but s_Port, which stays null until
// Online or Offline sets it.
ferrox::Ref<System::Object> s_Port, s_Timer, s_Dispatcher, s_Serializer, s_Version;
// Points at the running world's resync counter and is null between tests.
int* s_Resyncs = nullptr;

// Products the reference knows: "com.small" grants 10 HC, "com.big" 100; "com.broken" names a
// store item that does not exist, so the rules refuse to grant it.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="IAPRef" id="small" productId="com.small" gainHC="10" defaultPrice="4.99" isVisible="true"/>
    <r refClass="IAPRef" id="big" productId="com.big" gainHC="100" defaultPrice="50" isVisible="true"/>
    <r refClass="IAPRef" id="broken" productId="com.broken" gainHC="7" defaultPrice="1" storeItem="ghost"/>)";

// A null text becomes "-", so a log line keeps its number of words: product com.small without a
// transaction id gives "success com.small -".
std::string Text(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string("-");
}

const char* StateName(IAPTransaction::State state) {
    switch (state) {
    case IAPTransaction::State::PROCESSING:
        return "PROCESSING";
    case IAPTransaction::State::COMPLETE:
        return "COMPLETE";
    case IAPTransaction::State::CANCELED:
        return "CANCELED";
    case IAPTransaction::State::FAILED:
        return "FAILED";
    }
    // Reached only by a value outside the four named states, so a log line can still be written
    // for it.
    return "?";
}

void RegisterPurchaseTestClasses(ferrox::Image& image) {
    Vornon::RegisterServiceMessageClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    M::RegisterModelClasses(image);
    M::State::RegisterStateClasses(image);
    M::State::RegisterPlayStateClasses(image);
    M::Rules::RegisterPlayRulesClasses(image);
    Game::Play::Commands::RegisterBackendCommandClasses(image);
    Game::Play::Commands::RegisterGameServerCommandClasses(image);
    Analytics::RegisterGameEventsClasses(image);
    IAP::RegisterPurchasesClasses(image);
    RegisterIAPServiceClasses(image);
    // The hook is read when this function runs, after the world's own classes are registered; null
    // means there is nothing to add.
    if (ExtraPurchaseTestClasses())
        ExtraPurchaseTestClasses()(image);
}

// The comma expression makes the registration run during static initialization; the stored true
// has no meaning of its own.
const bool kRuntime = (ClientKit::Testing::AddBackendRuntime(&RegisterPurchaseTestClasses), true);

} // namespace

// Returns a reference, so callers assign the hook through it. The function-local static is ready
// at first use, which lets a static initializer in another file set it whatever the initialization
// order.
void (*&ExtraPurchaseTestClasses())(ferrox::Image&) {
    static void (*extra)(ferrox::Image&) = nullptr;
    return extra;
}

// One log for the whole process. It outlives each fixture, so SetUp empties it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void RecordingKit::IAPValidateProducts(const char** ids, std::int32_t count) {
    std::string line = "validate";
    // Stops at count or at the first null id, whichever comes first. Two ids "a" and "b" are
    // recorded as the single line "validate a b".
    for (std::int32_t i = 0; i < count && ids[i]; ++i)
        line += std::string(" ") + ids[i];
    calls.push_back(line);
}

// One unit of com.small is recorded as "buy com.small 1". The id must not be null, since a
// std::string is built from it.
void RecordingKit::IAPBuyWithProductID(const char* productId, std::int32_t quantity) {
    calls.push_back("buy " + std::string(productId) + " " + std::to_string(quantity));
}

// The transaction id must not be null here either; "t1" is recorded as "finish t1".
void RecordingKit::IAPFinalizeTransaction(const char* transactionId) {
    calls.push_back("finish " + std::string(transactionId));
}

void PurchaseWorld::SetUp() {
    // The base goes first because the peer and the dispatcher used below belong to it.
    BackendWorld::SetUp();
    Vornon::RegisterServiceMessageCodes();
    Log().clear();
    resyncs = 0;
    s_Resyncs = &resyncs;
    // The bridge reaches the kit through this slot, so it is installed before a test can create a
    // service.
    installKit =
        std::make_unique<ScopedServiceInstall<IAP::PurchaseKit>>(IAP::PurchaseKitSlot(), kit);
    IAP::IAPBase::ResetState();

    server = std::make_shared<GameServer>();
    // The handler holds its own share of the server, so the object stays alive for as long as the
    // peer keeps the handler, even once the fixture has dropped its pointer.
    std::shared_ptr<GameServer> shared = server;
    peer->SetGameServer([shared](const std::string&, const std::string& payload) {
        std::lock_guard guard(shared->lock);
        // The payload is stored before the answer is chosen, so a request that gets no acceptance
        // is counted too. The lock is the one Count, Payload and Accept take, which lets the peer
        // call from another thread.
        shared->payloads.push_back(payload);
        return shared->accept;
    });

    container = DI::Container::New();
    s_Timer = TimerObject();
    s_Dispatcher = Obj(dispatcher.Get());
    // The factory reads s_Port at each resolve rather than now, when it is still null. That is why
    // the port can be chosen after SetUp.
    container->Register<ClientKit::VornOn::IVornOnPort>(
        [](ferrox::Ref<DI::Container>) { return s_Port; });
    container->Register<ClientKit::Common::ITimer>(
        [](ferrox::Ref<DI::Container>) { return s_Timer; });
    container->Register<ClientKit::Issues::IIssueDispatcher>(
        [](ferrox::Ref<DI::Container>) { return s_Dispatcher; });
    container->Register<ClientKit::Issues::IssueFactory>(
        [](ferrox::Ref<DI::Container>) { return ClientKit::Testing::TestIssueFactory(); });
    auto serializer =
        ClientKit::Serialization::MarlJSONSerializer::New({}, std::vector<const ferrox::Class*>{});
    auto version = ferrox::New<ClientKit::VornOn::ClientVersion>();
    version->referenceVersion = ferrox::NewString("ref-1");
    version->clientDlcVersion = ferrox::NewString("client-1");
    version->contentDlcVersion = ferrox::NewString("content-1");
    s_Serializer = Obj(serializer.Get());
    s_Version = Obj(version.Get());
    container->Register<System::String>(
        ferrox::NewString("mainCgsId"),
        [](ferrox::Ref<DI::Container>) { return ferrox::NewString("cgs-main"); });
    container->Register<ClientKit::VornOn::ClientVersion>([](ferrox::Ref<DI::Container>) {
        return ferrox::Ref<ClientKit::VornOn::ClientVersion>(
            static_cast<ClientKit::VornOn::ClientVersion*>(s_Version.Get()));
    });
    container->Register<ClientKit::Common::ISerializer>(
        [](ferrox::Ref<DI::Container>) { return s_Serializer; });
    // The resync operation and the version handler do nothing here. The resyncs counter follows
    // only the resync client that NewService passes to the service.
    container->Register<ClientKit::VornOn::ResyncFactory>(
        ferrox::NewString("resync"), [](ferrox::Ref<DI::Container>) {
            return ClientKit::VornOn::ResyncFactory::Static([] {
                auto op = ClientKit::Operations::DelegateOperation::New(
                    ClientKit::Operations::ExecuteHandler::Static([] {}));
                return ferrox::Ref<System::Object>(op.Get());
            });
        });
    container->Register<ClientKit::VornOn::InvalidVersionHandler>(
        ferrox::NewString("resyncVersion"), [](ferrox::Ref<DI::Container>) {
            return ClientKit::VornOn::InvalidVersionHandler::Static([] {});
        });
    Game::Play::Commands::RegisterGameServerCommandServices(container.Get());

    // The play rules over the two products, with a player holding 20 HC.
    const std::string xml =
        std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
    reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only points into xml, which therefore has to stay alive until the parse returns.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
    auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
    rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = M::State::PlayState::New();
    state->playerLevel = 1;
    // The baseline for balance checks: one granted com.small takes HC() from 20 to 30.
    state->resources->set_Item(M::Enums::Resource::HC, 20);
    // The loop runs over the addresses of the state's fields, so each new miner lands in the state
    // itself. Mining starts at the clock's current time, and the state is complete before the
    // rules receive it.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = M::State::Miner::New();
        (*miner)->lastMineTime = clock->GetUtcTime();
    }
    state->lastTimeDonated = clock->GetUtcTime();
    rules->AssignGame(cfg, state);

    gameEvents = Analytics::GameEvents::New();
    gameEvents->OnIAPSuccess = Analytics::GameEventTypes::OnTwoTexts::Static(
        [](ferrox::StringRef product, ferrox::StringRef transaction) {
            Log().push_back("success " + Text(product) + " " + Text(transaction));
        });
    // The last two words are numbers: the code, then the error type cast to int.
    gameEvents->OnIAPFail = Analytics::GameEventTypes::OnIAPFailed::Static(
        [](ferrox::StringRef product, ferrox::StringRef transaction, std::int32_t code,
           Vornon::ErrorType error) {
            Log().push_back("fail " + Text(product) + " " + Text(transaction) + " " +
                            std::to_string(code) + " " + std::to_string(static_cast<int>(error)));
        });
    gameEvents->OnIAPCancelClicked = Analytics::GameEventTypes::OnTwoTexts::Static(
        [](ferrox::StringRef product, ferrox::StringRef transaction) {
            Log().push_back("cancel clicked " + Text(product) + " " + Text(transaction));
        });
}

// Detaches the bridge and the peer's handler first, then releases the objects, and tears the base
// down last because the peer belongs to it.
void PurchaseWorld::TearDown() {
    IAP::IAPBase::ResetState();
    peer->SetGameServer(nullptr);
    server = {};
    installKit = {};
    // These outlive the fixture, so without this line they would carry one test's objects into the
    // next.
    s_Port = s_Timer = s_Dispatcher = s_Serializer = s_Version = {};
    s_Resyncs = nullptr;
    gameEvents = {};
    rules = {};
    state = {};
    reference = {};
    portObject = {};
    container = {};
    BackendWorld::TearDown();
}

void PurchaseWorld::Online() {
    // A failed assertion leaves only this method: the port and queue set below are then missing
    // while the calling test runs on.
    ASSERT_TRUE(Authenticate());
    portObject = Obj(port.Get());
    // The container and the queue must see the same port object, so both get this one.
    s_Port = portObject;
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), portObject, false);
}

// Needs no login. The last argument of the queue is what differs from Online.
void PurchaseWorld::Offline() {
    auto offline = ClientKit::VornOn::VornOnPortOffline::New(TimerObject());
    portObject = Obj(offline.Get());
    s_Port = portObject;
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), portObject, true);
}

// Call after Online or Offline, since the service takes the queue they create. The callbacks wired
// here and the game events from SetUp write to the same log, so their relative order can be
// checked.
ferrox::Ref<IAPService> PurchaseWorld::NewService() {
    IAP::IAPBase::ResetState();
    auto ended = IAPTransactionHandler::Static([](ferrox::Ref<IAPTransaction> t) {
        Log().push_back("ended " + Text(t->productId) + " " + Text(t->transactionId) + " " +
                        StateName(t->state));
    });
    auto resync = ClientKit::Issues::ResyncClient::Static([] {
        Log().push_back("resync");
        // The callback may outlive the world that made it, so the counter is touched only while
        // one is set up; the log line is written either way.
        if (s_Resyncs)
            ++*s_Resyncs;
    });
    auto factories = ClientKit::Common::FactoryFactory::New(container);
    ferrox::Ref<IAPService> service =
        IAPService::New(rules, Obj(queue.Get()), Obj(factories.Get()), Obj(reference.Get()), ended,
                        gameEvents, resync);
    service->add_OnValidationSuccess(System::Action<>::Static([] { Log().push_back("opened"); }));
    service->add_OnValidationFail(System::Action<>::Static([] { Log().push_back("closed"); }));
    return service;
}

void PurchaseWorld::StoreValidates(const std::vector<const char*>& productIds) {
    for (const char* id : productIds)
        IAP::IAPCocoa::CreateProduct("title", "description", id, 4.99f, "4,99 EUR", "EUR-sign",
                                     "EUR", "de_DE", "DE");
    // A call without a product id closes the list; until it arrives the validation has not ended.
    IAP::IAPCocoa::CreateProduct(nullptr, nullptr, nullptr, 0.0f, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
}

// A failure travels through the product callback: the message sits in the description and the code
// in the price, so ("down", 7) arrives as "down" and 7.0. A float holds whole numbers exactly up
// to 16,777,216. A null message with code 0 would be the very call that ends a good list.
void PurchaseWorld::StoreValidationFails(const char* message, std::int32_t code) {
    IAP::IAPCocoa::CreateProduct(nullptr, message, nullptr, static_cast<float>(code), nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
}

void PurchaseWorld::StorePaid(const char* productId, const char* transactionId,
                              const char* receipt) {
    // Of the three transaction reports this is the one that carries a transaction id and a
    // receipt.
    IAP::IAPCocoa::TransactionUpdated(productId, 1, transactionId, receipt, 1, 0, nullptr);
}

void PurchaseWorld::StoreCancelled(const char* productId) {
    // Cancelling and failing share the second argument, 2, and differ in the code. StoreFailed
    // with code 2 therefore makes the same call as this one, apart from the text.
    IAP::IAPCocoa::TransactionUpdated(productId, 2, nullptr, nullptr, 1, 2, "cancelled");
}

void PurchaseWorld::StoreFailed(const char* productId, std::int32_t code, const char* message) {
    IAP::IAPCocoa::TransactionUpdated(productId, 2, nullptr, nullptr, 1, code, message);
}

void PurchaseWorld::Open(IAPService& service) {
    service.StartProcessing();
    // The broken product is left out. The store's answer is handled within this call, so the state
    // can be checked at once without pumping.
    StoreValidates({"com.small", "com.big"});
    ASSERT_EQ(service.GetState(), IAPService::State::OPENED);
    // Drops the traces of opening, so a test sees only what follows. If the assertion above fails,
    // they are kept.
    Log().clear();
    kit.calls.clear();
}

void PurchaseWorld::Buy(IAPService& service, const char* productId, const std::string& tag) {
    ferrox::Ref<IAPRef> product;
    // Searches by store product id, such as "com.small", whereas Product takes the record id, such
    // as "small". If several records matched, the last would win.
    for (const auto& candidate : *reference->GetAll<IAPRef>())
        if (Text(candidate->productId) == productId)
            product = candidate;
    ASSERT_TRUE(product) << productId;
    // The tag is bound to each callback as its first argument, which tells purchases apart: tag
    // "first" logs "first complete", or "first failed 5 -" for code 5 without a text.
    auto closure = ferrox::NewString(tag.c_str());
    service.BuyIAP(
        product,
        System::Action<>::Bind(
            closure, [](System::String* t) { Log().push_back(t->ToUtf8() + " complete"); }),
        System::Action<>::Bind(
            closure, [](System::String* t) { Log().push_back(t->ToUtf8() + " canceled"); }),
        IAPFailedHandler::Bind(
            closure, [](System::String* t, std::int32_t code, ferrox::StringRef text) {
                Log().push_back(t->ToUtf8() + " failed " + std::to_string(code) + " " + Text(text));
            }));
}

// More than count payloads also pass, and refused requests count, so a check for exactly one
// request has to compare server->Count() as well.
bool PurchaseWorld::ServerGot(std::size_t count) {
    return PumpUntil([&] { return server->Count() >= count; });
}

// Compares whole lines and searches the log from its start, so a line left from an earlier step
// matches at once. Clear the log before waiting for the same line again.
bool PurchaseWorld::LogHas(const std::string& line) {
    return PumpUntil([&] {
        for (const auto& l : Log())
            if (l == line)
                return true;
        return false;
    });
}

// Reads the state object that was assigned to the rules, so a grant shows here directly.
std::int32_t PurchaseWorld::HC() {
    return state->resources->get_Item(Game::Model::Enums::Resource::HC);
}

ferrox::Ref<Game::Model::Reference::Items::IAPRef> PurchaseWorld::Product(const char* id) {
    return reference->Get<IAPRef>(ferrox::NewString(id));
}

} // namespace Vorn::Tarnwick::Services::Tests
