// The boss screens' registration over a container holding the scene's services: one lobby for
// the hierarchy, digests and fight view models made from the container, the dialogs' commands
// dispatching their events on "UINavigation".
#include "BossTestSupport.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Boss/BossFightViewModel.h"
#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossScreenRegistration.h"
#include "UI/Shell/Navigation/NavigationCommands.h"

#include <typeindex>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

// "UINavigation": records the events dispatched to it.
class RecordingNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    std::vector<std::type_index> kinds;
    std::vector<ferrox::Ref<System::Object>> events;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind kind,
                       const ferrox::Ref<System::Object>& evt) override {
        kinds.push_back(kind);
        events.push_back(evt);
        return true;
    }
};
FERROX_DESCRIBE(RecordingNavigation) {}

void RegisterBossRegistrationTestClasses(ferrox::Image& image) {
    // The container keys its services by their script interfaces.
    ferrox::RegisterInterface<ClientKit::Common::IFactoryFactory>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterInterface<ClientKit::Common::ITimer>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterInterface<ClientKit::Operations::IOperationsQueue>(image,
                                                                       "Vorn.ClientKit.Operations");
    ferrox::RegisterInterface<ClientKit::VornOn::IVornOnPort>(image, "Vorn.ClientKit.VornOn");
    Tarnwick::Game::Play::RegisterPlayOrdersInterface(image);
    ferrox::RegisterClass<RecordingNavigation>(image, "BossTests");
}

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;

class BossRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

template <class T> void Give(const CRef& c, ObjectRef value) {
    c->Register<T>(
        DI::Factory<T>::Bind(value, [](System::Object* v, CRef) { return ObjectRef(v); }));
}

struct Registered {
    BossScene scene;
    CRef c = DI::Container::New();
    ferrox::Ref<RecordingNavigation> navigation = ferrox::New<RecordingNavigation>();
    Registered() {
        namespace CK = ::Vorn::ClientKit;
        c->Register<Tarnwick::Game::Model::Rules::PlayRules>(
            DI::Factory<Tarnwick::Game::Model::Rules::PlayRules>::Bind(
                scene.world.rules, [](Tarnwick::Game::Model::Rules::PlayRules* r, CRef) {
                    return ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules>(r);
                }));
        Give<CK::Operations::IOperationsQueue>(c, scene.queue);
        Give<CK::Common::IFactoryFactory>(c, scene.factories);
        Give<Tarnwick::Game::Play::IPlayOrders>(c, scene.orders);
        Give<CK::Pushes::IClientPushTransmitter>(c, scene.transmitter);
        Give<CK::VornOn::IVornOnPort>(c, scene.port);
        Give<CK::Common::ISerializer>(
            c, ObjectRef(dynamic_cast<System::Object*>(
                   Tarnwick::Game::Model::Rules::Tests::Json(scene.world.reference.Get()))));
        Give<Tarnwick::Game::Operators::IVornOnRequests>(c, scene.requests);
        Give<CK::Pushes::IBroadcastsListener>(c, scene.channels);
        c->Register<UIIoC::Common::Fsm::IState>(
            ferrox::NewString("UINavigation"),
            DI::Factory<UIIoC::Common::Fsm::IState>::Bind(
                navigation, [](RecordingNavigation* n, CRef) { return ObjectRef(n); }));
        BossScreenRegistrationSteps::Register(c);
    }
};

TEST_F(BossRegistrationTest, TheLobbyIsOneForTheWholeHierarchyAndFetchesThroughTheQueue) {
    Registered r;
    auto child = r.c->Child();
    ObjectRef lobby = r.c->Resolve<Services::IInfusionLobby>(ferrox::NewString("BossLobby"));
    ObjectRef again = child->Resolve<Services::IInfusionLobby>(ferrox::NewString("BossLobby"));
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby.Get(), again.Get());
    dynamic_cast<Services::IInfusionLobby&>(*lobby).RequestActiveInfusions();
    EXPECT_EQ(r.scene.journal->Count("FetchActiveBossesOrder"), 1u);
}

TEST_F(BossRegistrationTest, DigestsShareOneLiveChannelAndTheFightComesFromTheContainer) {
    Registered r;
    auto make = r.c->Resolve<BossDigestFactory>();
    auto first =
        make->Invoke(r.scene.Info(SI::InfusionScope::Alliance, "boss", r.scene.Now(), -1, "alpha"));
    auto second =
        make->Invoke(r.scene.Info(SI::InfusionScope::Public, "plain", r.scene.Now(), -1, "beta"));
    ASSERT_TRUE(dynamic_cast<Services::IBossDigest*>(first.Get()));
    ASSERT_TRUE(dynamic_cast<Common::IBossDigest*>(first.Get())) << "the navigation carries it";
    dynamic_cast<Services::IBossDigest&>(*first).Refresh();
    dynamic_cast<Services::IBossDigest&>(*second).Refresh();
    EXPECT_FALSE(static_cast<BossDigestStub*>(first.Get())->IsLive());
    EXPECT_TRUE(static_cast<BossDigestStub*>(second.Get())->IsLive());

    auto fight = r.c->Resolve<BossFightViewModelFactory>()->Invoke(second);
    ASSERT_TRUE(fight);
    fight->Settings();
    fight->Rewards();
    fight->CollectReward();
    fight->ChooseAction();
    ASSERT_EQ(r.navigation->events.size(), 4u);
    auto* settings = dynamic_cast<EvtShowBossSettings*>(r.navigation->events[0].Get());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->boss.Get(), second.Get());
    auto* rewards = dynamic_cast<EvtShowBossRewardList*>(r.navigation->events[1].Get());
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->boss.Get(), r.scene.world.Boss("plain").Get());
    auto* collect = dynamic_cast<EvtShowBossResultedReward*>(r.navigation->events[2].Get());
    ASSERT_TRUE(collect);
    EXPECT_FALSE(collect->isLobbyRefreshReq);
    auto* choose = dynamic_cast<EvtShowBossChooseAction*>(r.navigation->events[3].Get());
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->onPerform);
    fight->Destroy();
}

TEST_F(BossRegistrationTest, EveryExitAndPlainShowCommandDispatchesItsOwnEvent) {
    Registered r;
    r.c->Resolve<ShowBossRefillStamina>()->Invoke();
    r.c->Resolve<ShowBossHPRestoration>()->Invoke();
#define VORN_BOSS_INVOKE_EXIT(Name_, Event_) r.c->Resolve<Name_>()->Invoke();
    VORN_BOSS_EXIT_COMMANDS(VORN_BOSS_INVOKE_EXIT)
#undef VORN_BOSS_INVOKE_EXIT
    const std::vector<std::type_index> expected = {
        typeid(EvtShowBossRefillStamina), typeid(EvtShowBossHPRestoration),
        typeid(EvtExitBossCreation),      typeid(EvtExitBossSettings),
        typeid(EvtExitBossRewardList),    typeid(EvtExitBossResultedReward),
        typeid(EvtExitBossChooseAction),  typeid(EvtExitBossRefillStamina),
        typeid(EvtExitBossHPRestoration)};
    EXPECT_EQ(r.navigation->kinds, expected);
    auto infRef = r.scene.world.Boss();
    r.c->Resolve<ShowBossCreation>()->Invoke(infRef);
    auto* creation = dynamic_cast<EvtShowBossCreation*>(r.navigation->events.back().Get());
    ASSERT_TRUE(creation);
    EXPECT_EQ(creation->boss.Get(), infRef.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
