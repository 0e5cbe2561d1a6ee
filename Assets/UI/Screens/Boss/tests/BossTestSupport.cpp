/*
 * Builds boss fights that run without a backend and registers the classes they need. An order goes
 * through the recording factory into the journal, the queue then marks where it was put, and a
 * test answers it by calling the handler kept beside it. BossScene ties the doubles to one world
 * and one journal, so digests and lobbies made from the same scene see each other's orders, clock
 * and events. The registration at the end has to run before tests make these objects.
 */
#include "BossTestSupport.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Rules/Infusions/BossPushes.h"
#include "MemoryDynamicsStore.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Screens/Boss/BossFightItems.h"
#include "UI/Screens/Boss/BossFightViewModel.h"
#include "UI/Screens/Boss/BossScreenRegistration.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

FERROX_DESCRIBE(Op) {}
FERROX_DESCRIBE(Requests) {}
FERROX_DESCRIBE(Journal) {}
FERROX_DESCRIBE(RecordingQueue) {}
FERROX_DESCRIBE(ContainerFactories) {}
FERROX_DESCRIBE(Transmitter) {}
FERROX_DESCRIBE(Channels) {}
FERROX_DESCRIBE(Port) {}
FERROX_DESCRIBE(RewardOrders) {}
FERROX_DESCRIBE(ScreenCounter) {}

// The pointers lead into the `orders` vector, and the next recorded order may move its elements,
// so use them at once and do not keep them. No match gives an empty list, on which back() must not
// be called.
std::vector<SentOrder*> Journal::Of(const std::string& name) {
    std::vector<SentOrder*> found;
    for (auto& sent : orders)
        if (sent.Name() == name)
            found.push_back(&sent);
    return found;
}

// An order reaches the queue in two steps: the factory records it with `queued` empty and returns
// null, then the caller puts that null here. Enqueueing it sets `queued` to "enqueue" and leaves
// `operations` alone. A real operation is counted instead, as is a null when no order has been
// recorded.
ferrox::Ref<System::Object> RecordingQueue::Put(const ferrox::Ref<System::Object>& op,
                                                const char* where) {
    // The factory makes no command object: a null is the last order it wrapped.
    if (!op && journal && !journal->orders.empty())
        journal->orders.back().queued = where;
    else
        ++operations;
    // The caller gets an operation even for a null, so it has something to hold on to as the
    // queued order.
    return op ? op : ferrox::Ref<System::Object>(ferrox::New<Op>().Get());
}

// Two bindings are nested: the outer one runs when the container resolves the factory, the inner
// one for each order wrapped. Both carry the journal, so orders land in the same list whoever
// resolved the factory.
ferrox::Ref<ContainerFactories> ContainerFactories::Recording(const ferrox::Ref<Journal>& journal) {
    auto container = DI::Container::New();
    using ClientKit::Orders::OrderCGSCommand;
    using ClientKit::Orders::OrderCGSCommandFactory;
    container->Register<OrderCGSCommandFactory>(DI::Factory<OrderCGSCommandFactory>::Bind(
        journal, [](Journal* log, ferrox::Ref<DI::Container>) {
            return OrderCGSCommandFactory::Bind(
                ferrox::Ref<Journal>(log),
                [](Journal* l, ferrox::Ref<ClientKit::Orders::Order> order,
                   ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onResponse,
                   ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail) {
                    // The empty last field means "not queued" until RecordingQueue::Put fills it
                    // in.
                    l->orders.push_back({order, onResponse, onFail, ""});
                    return ferrox::Ref<OrderCGSCommand>();
                });
        }));
    auto factories = ferrox::New<ContainerFactories>();
    factories->container = container;
    return factories;
}

// The first stage names the same target four times, so its targets can be told apart only by
// index. "st2" and "click" are not defined here and have to come from the records this text is
// added to.
const char* const kQuadBoss =
    R"(<r refClass="InfusionStageRef" id="st4" targetIds="grunt,grunt,grunt,grunt"/>
       <r refClass="InfusionRef" id="quad" eventType="Boss" stageIds="st4,st2" lifeTimeSec="3600" coolDownTimeSec="600" maxParticipantsCount="3" clickRewardRefId="click"/>)";

// The quad boss goes in ahead of the test's extra records, so those may refer to it.
BossScene::BossScene(const std::string& gruntAttributes, const std::string& extraRecords)
    : world(gruntAttributes, "", "", std::string(kQuadBoss) + extraRecords) {
    // The queue and the channels start without a journal and use it when called, so both are
    // linked here. The factories already received the same one when the members were initialized.
    queue->journal = journal;
    channels->journal = journal;
    world.state->nickname = S("Me");
}

// The count runs opposite to the flag: false blocks, true releases. After false, false, true
// `blocked` is 1 and `taken` is 2, since `taken` never goes down. A release without a block would
// take `blocked` below zero.
ferrox::Ref<Common::EnableScreenCommand> BossScene::EnableScreen() {
    return Common::EnableScreenCommand::Bind(screen, [](ScreenCounter* counter, bool enabled) {
        if (enabled)
            --counter->blocked;
        else {
            ++counter->blocked;
            ++counter->taken;
        }
    });
}

// Only the clock moves; no timer or refresh runs, so a test has to trigger those itself.
void BossScene::Advance(std::int64_t ms) {
    world.clock->now = world.clock->now.AddMilliseconds(static_cast<double>(ms));
}

// The player is the literal "me" and not the port's playerId, so renaming the port's player does
// not change the lobby's steps.
ferrox::Ref<BossLobby> BossScene::Lobby() {
    // The client's steps for the signed-in "me", as the game registers them.
    return BossLobby::New(world.rules, queue, factories, EnableScreen(), events,
                          Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New(
                              nullptr, nullptr, world.rules, S("me")));
}

// Only an alliance boss gets the alliance "a1", while any scope but personal gets a share time. A
// creator other than "me" makes the boss someone else's. The creator must not be null, as it is
// turned into a std::string.
ferrox::Ref<SI::InfusionInfo> BossScene::Info(SI::InfusionScope scope, const char* proto,
                                              std::int64_t startedMS, std::int64_t beatenMS,
                                              const char* creator) {
    auto state = ferrox::New<SI::InfusionState>();
    state->eventRef = world.Boss(proto);
    state->scope = scope;
    state->playerId = S(creator);
    state->allianceId = scope == SI::InfusionScope::Alliance ? S("a1") : nullptr;
    state->shareTime = scope == SI::InfusionScope::Personal ? 0 : 1000;
    auto info = ferrox::New<SI::InfusionInfo>();
    info->state = state;
    info->timeStartedMS = startedMS;
    info->timeBeatenMS = beatenMS;
    info->participants = 1;
    info->isCreatedByMe = std::string(creator) == "me";
    return info;
}

// The digest is returned unrefreshed, so the caller decides when its first orders go out. Digests
// of one scene share the live channel, the queue and the events.
ferrox::Ref<BossDigestStub> BossScene::Digest(const ferrox::Ref<SI::InfusionInfo>& info) {
    return BossDigestStub::New(
        world.rules, orders, world.rules, transmitter, EnableScreen(), port,
        ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(
            Tarnwick::Game::Model::Rules::Tests::Json(world.reference.Get()))),
        requests, queue, factories, channels, nullptr, info, events, live);
}

// The world has to start first, because the summary takes world.boss as its state. The digest thus
// works on the same state object that the world holds, not on a separate one as with Info.
ferrox::Ref<BossDigestStub> BossScene::PersonalFight() {
    world.Start();
    auto info = ferrox::New<SI::InfusionInfo>();
    info->state = world.boss;
    info->timeStartedMS = Now();
    info->timeBeatenMS = -1;
    info->participants = 1;
    info->isCreatedByMe = true;
    auto digest = Digest(info);
    digest->Refresh();
    return digest;
}

// Counters travel as text under string keys. Stage 1 with points {5, 0} gives "currentStage" =
// "1", "targetPoints_0" = "5" and "targetPoints_1" = "0"; an empty list adds no target keys.
void BossScene::AnswerDynamics(SentOrder& sent, std::int32_t stage,
                               std::vector<std::int32_t> points) {
    auto response = ferrox::New<MI::RequestInfusionDynamicsOrderResponse>();
    response->dict = ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                         ferrox::StringRef>::New();
    // The state's name and its start time are joined with no separator: at time 5000 the value is
    // "timeStarted5000".
    response->dict->set_Item(S("state"),
                             ferrox::NewString(("timeStarted" + std::to_string(Now())).c_str()));
    response->dict->set_Item(S("currentStage"), ferrox::NewString(std::to_string(stage).c_str()));
    // Differs from the single participant that Info sets, so a test can tell the answered count
    // from the summary's.
    response->dict->set_Item(S("participantsCount"), S("2"));
    for (std::size_t i = 0; i < points.size(); ++i)
        response->dict->set_Item(ferrox::NewString(("targetPoints_" + std::to_string(i)).c_str()),
                                 ferrox::NewString(std::to_string(points[i]).c_str()));
    // The handler runs inside this call, so the digest has taken in the answer by the time it
    // returns.
    sent.onResponse->Invoke(response);
}

// Relies on Refresh having sent a dynamics order, since back() needs one to exist. The last one is
// taken because earlier fights in the same scene may have left theirs in the journal. The answer
// is for stage 0, the first.
ferrox::Ref<BossDigestStub> BossScene::SharedFight(std::vector<std::int32_t> points,
                                                   const char* creator) {
    auto digest = Digest(Info(SI::InfusionScope::Alliance, "boss", Now(), -1, creator));
    digest->Refresh();
    AnswerDynamics(*journal->Of("RequestInfusionDynamicsOrder").back(), 0, std::move(points));
    return digest;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

// The boss rules' test classes (InfusionTestSupport.cpp).
void RegisterInfusionTestClasses(ferrox::Image& image);

void RegisterBossHostTestClasses(ferrox::Image& image);

// The boss classes, the order host's and the doubles in the play rules' test run time.
void RegisterBossTestClasses(ferrox::Image& image) {
    namespace B = ::Vorn::Tarnwick::UIIoC::Game::Boss;
    namespace T = B::Tests;
    // The rules' test classes come first, then the order, push and shell classes, and the boss
    // screens and their doubles after the classes they build on.
    RegisterInfusionTestClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterOrderKindClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Infusions::RegisterInfusionOrderClasses(image);
    Vorn::ClientKit::Pushes::RegisterPushesClasses(image);
    Vorn::Tarnwick::Game::Operators::RegisterVornOnRequestsClasses(image);
    ferrox::RegisterClass<Vorn::ClientKit::VornOn::VornOnPlayerInfo>(image,
                                                                     "Vorn.ClientKit.VornOn");
    Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
    ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>(
        image, "Vorn.Tarnwick.UIIoC.Game.Common");
    ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>(
        image, "Vorn.Tarnwick.UIIoC.Game.Common");
    Vorn::Tarnwick::UIIoC::Game::Common::RegisterScreenSeamClasses(image);
    // The shell's state factories, which the boss registration fills in, and its states.
    Vorn::Tarnwick::UIIoC::Game::Common::RegisterUINavigationClasses(image);
    Vorn::Tarnwick::Services::RegisterInfusionLobbyInterface(image);
    Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
    Vorn::Tarnwick::UIIoC::Game::Common::RegisterUIStateClasses(image); // over the machines
    // Comes after the shell's navigation classes, whose state factories the boss registration
    // fills in.
    B::RegisterBossScreenClasses(image);
    T::RegisterBossRegistrationTestClasses(image);
    T::RegisterBossRunningItemTestClasses(image);
    T::RegisterBossDialogTestClasses(image);
    T::RegisterBossFightTestClasses(image);
    T::RegisterBossStateTestClasses(image);
    RegisterBossHostTestClasses(image);
    // The same namespace that the state tests give their own doubles, so class names have to be
    // unique across both.
    constexpr const char* ns = "BossTests";
    ferrox::RegisterClass<T::Op>(image, ns);
    ferrox::RegisterClass<T::Requests>(image, ns);
    ferrox::RegisterClass<T::Journal>(image, ns);
    ferrox::RegisterClass<T::RecordingQueue>(image, ns);
    ferrox::RegisterClass<T::ContainerFactories>(image, ns);
    ferrox::RegisterClass<T::Transmitter>(image, ns);
    ferrox::RegisterClass<T::Channels>(image, ns);
    ferrox::RegisterClass<T::Port>(image, ns);
    ferrox::RegisterClass<T::RewardOrders>(image, ns);
    ferrox::RegisterClass<T::ScreenCounter>(image, ns);
}
