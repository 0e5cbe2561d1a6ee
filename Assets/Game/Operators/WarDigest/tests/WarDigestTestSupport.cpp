/*
 * Builds the world in which the war digest is tested and registers the classes it needs. The
 * DigestWorld constructor wires a WarfareDigest to fakes that only record what the digest asks of
 * them. Record turns the events of the digest and of the game events into lines of text, in the
 * order they are raised. Answers travel the other way: AnswerWarState and StartWar invoke the
 * callbacks that FakeOrders kept, so the digest must have asked for the war state before.
 */
#include "WarDigestTestSupport.h"

#include "Game/Rules/State/PlayState.h"
#include "engine-api/Application/OndraException.h"
#include "ferrox/runtime/ClassBuilder.h"

void RegisterWarfareTestClasses(ferrox::Image& image);

// The warfare tests' redis peer is not part of these tests.
void RegisterWarfareRedisTestClasses(ferrox::Image&) {}

namespace Vorn::Tarnwick::Game::Operators::Tests {
// The class RecordingQueue is visible only in its own source, so its registration is reached
// through this function.
void RegisterRecordingQueue(ferrox::Image& image);

FERROX_DESCRIBE(TestOp) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
}
FERROX_DESCRIBE(FakeDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IWarAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IWarPlayerAllianceDigest>());
}
// One fake serves both order interfaces; the description lists the same two as the C++ base list,
// and they have to stay in step.
FERROX_DESCRIBE(FakeOrders) {
    builder.AddInterface(ferrox::ClassOf<IBastionOrders>());
    builder.AddInterface(ferrox::ClassOf<IAllianceWarfareOrders>());
}
FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}
FERROX_DESCRIBE(Recorder) {}

ferrox::Ref<TestOp> TestOp::Make(const std::string& opName) {
    auto op = ferrox::New<TestOp>();
    op->name = opName;
    return op;
}

// Sets only validationPassed; a test fills in the other fields that matter to it before it sends
// the answer.
ferrox::Ref<OW::SyncWarfareOrderResponse> PassedSync() {
    auto answer = OW::SyncWarfareOrderResponse::New();
    answer->validationPassed = true;
    return answer;
}

// The stepped clock is installed in the member initialisers, before the body creates the digest,
// so engine time already comes from the clock when the digest is built.
DigestWorld::DigestWorld(bool offline, const std::string& gameAttributes)
    : war(gameAttributes), installedClock(UI::GameActions::EngineTimeSlot(), clock) {
    player = ferrox::New<FakeDigest>();
    player->name = "abc";
    // The fake holds the same rules object as the warfare world, so what a test changes there is
    // what the digest reads through GetRules.
    player->rules = war.world.alliance;
    opponent = ferrox::New<FakeDigest>();
    opponent->name = "xyz";
    opponent->rules = war.opponent;
    orders = ferrox::New<FakeOrders>();
    timer = ferrox::New<SteppedTimer>();
    dispatcher = MakeRecordingQueue();
    gameEvents = Services::Analytics::GameEvents::New();
    recorder = ferrox::New<Recorder>();
    // The factory makes no new digest: it renames the one opponent fake to the requested alliance
    // and clears its summary requests. Bastion requests and subscribed handlers carry over from
    // the previous use.
    auto factory = Services::AllianceDigestFactory::Bind(
        opponent, [](FakeDigest* made, ferrox::StringRef allianceId) {
            made->summaryRequests.clear();
            made->name = U(allianceId);
            return ferrox::Ref<System::Object>(made);
        });
    // The orders fake is passed twice, once for each of its two interfaces.
    digest = WarfareDigest::New(S("p1"), player, orders, orders, factory, war.world.player.rules,
                                nullptr, war.world.player.reference, timer, dispatcher, nullptr,
                                nullptr, war.logger, gameEvents, offline);
}

// The cast is unchecked and the result is dereferenced, so GetInfo must already return a
// WarfareRules.
Model::Warfare::Rules::WarfareRules& DigestWorld::Rules() {
    return static_cast<Model::Warfare::Rules::WarfareRules&>(*digest->GetInfo());
}

// Events raised before this call are not recorded. The digest's events are subscribed to, while
// the handlers of gameEvents are assigned and so replace what was set there.
void DigestWorld::Record() {
    using Services::DigestChanged;
    auto r = recorder;
    // Takes the add method as a member pointer, which fits the events that share the
    // WarDigestEvent type; the two with arguments are bound separately below.
    auto add = [&](void (WarfareDigest::*subscribe)(ferrox::Ref<WarDigestEvent>), auto fn) {
        (digest.Get()->*subscribe)(WarDigestEvent::Bind(r, fn));
    };
    add(&WarfareDigest::add_OnSyncStarted, [](Recorder* x) { x->events.push_back("SyncStarted"); });
    add(&WarfareDigest::add_OnSyncStopped, [](Recorder* x) { x->events.push_back("SyncStopped"); });
    add(&WarfareDigest::add_OnWarStateChanged,
        [](Recorder* x) { x->events.push_back("WarStateChanged"); });
    add(&WarfareDigest::add_OnBastionChanged,
        [](Recorder* x) { x->events.push_back("BastionChanged"); });
    add(&WarfareDigest::add_OnAllianceChanged,
        [](Recorder* x) { x->events.push_back("AllianceChanged"); });
    add(&WarfareDigest::add_OnPacketHitsStarted,
        [](Recorder* x) { x->events.push_back("PacketHitsStarted"); });
    add(&WarfareDigest::add_OnOpponentDigestSynced,
        [](Recorder* x) { x->events.push_back("OpponentDigestSynced"); });
    // The line ends with the runtime class name of the notification, so a test can check its kind
    // from the text; the object itself is kept as well.
    digest->add_OnNotificationCreated(NotificationCreated::Bind(
        r, [](Recorder* x, ferrox::Ref<Model::State::Notifications::Notification> n) {
            x->events.push_back(std::string("Notification:") + n->GetClass()->name);
            x->notifications.push_back(n);
        }));
    // The answer is stored even when it is null, so packetAnswers has one entry for each
    // PacketHitsResponseReceived line.
    digest->add_OnPacketHitsResponseReceived(PacketHitsResponseReceived::Bind(
        r, [](Recorder* x, ferrox::Ref<OW::PacketHitSoldierOrderResponse> answer) {
            x->events.push_back("PacketHitsResponseReceived");
            x->packetAnswers.push_back(answer);
        }));
    // Booleans are written as 1 or 0: a hit without class power on player p2 of the opponent gives
    // "AWMissionAction:1:p2:1".
    gameEvents->OnAWMissionAction = Services::Analytics::GameEventTypes::OnAWMission::Bind(
        r, [](Recorder* x, ferrox::Ref<W::HitSoldierResult>, bool isOpponent,
              ferrox::StringRef target, bool plain) {
            x->events.push_back("AWMissionAction:" + std::to_string(isOpponent) + ":" + U(target) +
                                ":" + std::to_string(plain));
        });
    gameEvents->OnAWWarStarted =
        Services::Analytics::GameEventTypes::OnBool::Bind(r, [](Recorder* x, bool starter) {
            x->events.push_back("AWWarStarted:" + std::to_string(starter));
        });
    gameEvents->OnAWWarEnded = Services::Analytics::GameEventTypes::OnWarEnded::Bind(
        r,
        [](Recorder* x, ferrox::Ref<W::PreviousWarResult>) { x->events.push_back("AWWarEnded"); });
    gameEvents->OnAWWarParticipatedChanged =
        Services::Analytics::GameEventTypes::OnInt::Bind(r, [](Recorder* x, std::int32_t wars) {
            x->events.push_back("AWWarParticipated:" + std::to_string(wars));
        });
    gameEvents->OnAWMatchmakingFailed = Services::Analytics::GameEventTypes::OnText::Bind(
        r, [](Recorder* x, ferrox::StringRef reason) {
            x->events.push_back("AWMatchmakingFailed:" + U(reason));
        });
}

void DigestWorld::AnswerWarState(ferrox::Ref<OW::SyncWarfareOrderResponse> answer) {
    // There must have been a request. The callback stays in the list after use, so the same
    // request can be answered again.
    ASSERT_FALSE(orders->syncAnswers.empty());
    orders->syncAnswers.back()->Invoke(answer);
}

// The order matters: the war is launched on the alliance rules first, then the answer announces it
// to the digest, and only then are the bastion states applied, own side first, through the
// digest's war rules.
void DigestWorld::StartWar() {
    war.Launch();
    auto answer = PassedSync();
    answer->newWarStarted = true;
    answer->thirdEnergy = 70;
    answer->newWarStarter = true;
    AnswerWarState(answer);
    Rules().ApplyBastionState(false);
    Rules().ApplyBastionState(true);
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests

// Fills an image with the production classes and interfaces that the tests use, and then with the
// doubles from the test namespace.
void RegisterWarDigestTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick::Game::Operators;
    RegisterWarfareTestClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterOrderKindClasses(image);
    ferrox::RegisterInterface<Vorn::ClientKit::Common::ITimer>(image, "Vorn.ClientKit.Common");
    Vorn::Tarnwick::Game::Model::Orders::Warfare::RegisterWarfareOrderClasses(image);
    Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
    RegisterWarDigestClasses(image);
    ferrox::RegisterClass<OndraEngine::OndraException>(image, "OndraEngine");
    constexpr const char* ns = "Vorn.Tarnwick.Game.Operators.Tests";
    ferrox::RegisterClass<Tests::TestOp>(image, ns);
    ferrox::RegisterClass<Tests::FakeDigest>(image, ns);
    ferrox::RegisterClass<Tests::FakeOrders>(image, ns);
    ferrox::RegisterClass<Tests::SteppedTimer>(image, ns);
    ferrox::RegisterClass<Tests::Recorder>(image, ns);
    Tests::RegisterRecordingQueue(image);
}
