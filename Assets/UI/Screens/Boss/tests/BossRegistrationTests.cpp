// The boss screens' registration over a container holding the scene's services: one lobby for
// the hierarchy, digests and fight view models made from the container, the dialogs' commands
// dispatching their events on "UINavigation".
#include "BossTestSupport.h"

#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Boss/BossFightViewModel.h"
#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossRunningItems.h"
#include "UI/Screens/Boss/BossScreenRegistration.h"
#include "UI/Screens/Boss/BossScreenViewModel.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"

#include <typeindex>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

// "UINavigation": records the events dispatched to it.
class RecordingNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    // The two vectors grow in step: DispatchEvent appends to both, so events[i] was dispatched
    // under kinds[i]. Nothing clears them, so an index counts from the creation of the recorder,
    // not from the last command.
    std::vector<std::type_index> kinds;
    std::vector<ferrox::Ref<System::Object>> events;
    void Enter() override {}
    void Exit() override {}
    // Records the event and returns true without acting on it. The stored reference keeps the
    // event alive, so a test can cast it and read its fields long after the command that made it
    // has returned.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind kind,
                       const ferrox::Ref<System::Object>& evt) override {
        kinds.push_back(kind);
        events.push_back(evt);
        return true;
    }
};
FERROX_DESCRIBE(RecordingNavigation) {}

// The message dialogs opened: "title | text", and what closing the last one would run.
class RecordingMessages final : public System::Object {
    FERROX_CLASS(RecordingMessages, System::Object)
public:
    RecordingMessages() = default;
    std::vector<std::string> shown;
    // Empty until a message is shown, then replaced by the callback of each further message.
    ferrox::Ref<System::Action<>> onClosed;
};
FERROX_DESCRIBE(RecordingMessages) {}

// Stands outside the anonymous namespace, unlike the fixture and helpers below, so it has external
// linkage and another source file can call it with the image to fill.
void RegisterBossRegistrationTestClasses(ferrox::Image& image) {
    // The container keys its services by their script interfaces.
    ferrox::RegisterInterface<ClientKit::Common::IFactoryFactory>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterInterface<ClientKit::Common::ITimer>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterInterface<ClientKit::Operations::IOperationsQueue>(image,
                                                                       "Vorn.ClientKit.Operations");
    ferrox::RegisterInterface<ClientKit::VornOn::IVornOnPort>(image, "Vorn.ClientKit.VornOn");
    Tarnwick::Game::Play::RegisterPlayOrdersInterface(image);
    ferrox::RegisterClass<RecordingNavigation>(image, "BossTests");
    ferrox::RegisterClass<RecordingMessages>(image, "BossTests");
}

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;

class BossRegistrationTest : public ::testing::Test {
protected:
    // Runs after the fixture is constructed and before the test body. That is why Registered is a
    // local of each test and not a fixture member: as a member it would make its runtime objects
    // before EnsureRuntime had run.
    void SetUp() override { EnsureRuntime(); }
};

// Registers one existing object under the key T. The lambda ignores the container it is given and
// returns the bound value, so each call of the factory yields the same instance. The value is
// typed as a plain object, so the compiler does not check that it implements T: the caller has to
// pair key and object correctly.
template <class T> void Give(const CRef& c, ObjectRef value) {
    c->Register<T>(
        DI::Factory<T>::Bind(value, [](System::Object* v, CRef) { return ObjectRef(v); }));
}

// A container filled from one BossScene. Members are constructed in the order written, so the
// scene and the navigation recorder exist when the constructor body registers them; they are
// destroyed in reverse, so the scene outlives this struct's own reference to the container.
struct Registered {
    BossScene scene;
    CRef c = DI::Container::New();
    ferrox::Ref<RecordingNavigation> navigation = ferrox::New<RecordingNavigation>();
    Registered() {
        namespace CK = ::Vorn::ClientKit;
        // Written out instead of going through Give because this factory returns a Ref to the
        // rules class itself, while the lambda in Give returns a plain object reference.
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
        // Json hands over the serializer as a pointer to another type. The dynamic_cast finds the
        // System::Object of that same instance, which is what Give takes; a failed cast would
        // register null.
        Give<CK::Common::ISerializer>(
            c, ObjectRef(dynamic_cast<System::Object*>(
                   Tarnwick::Game::Model::Rules::Tests::Json(scene.world.reference.Get()))));
        Give<Tarnwick::Game::Operators::IVornOnRequests>(c, scene.requests);
        Give<CK::Pushes::IBroadcastsListener>(c, scene.channels);
        // Keyed by name as well as by type. This is the state the dialog commands dispatch to, so
        // their events end up in the recorder.
        c->Register<UIIoC::Common::Fsm::IState>(
            ferrox::NewString("UINavigation"),
            DI::Factory<UIIoC::Common::Fsm::IState>::Bind(
                navigation, [](RecordingNavigation* n, CRef) { return ObjectRef(n); }));
        // The screens' own steps come last, over a container that already holds the scene's
        // services.
        BossScreenRegistrationSteps::Register(c);
    }
};

TEST_F(BossRegistrationTest, TheLobbyIsOneForTheWholeHierarchyAndFetchesThroughTheQueue) {
    Registered r;
    auto child = r.c->Child();
    // Resolved from the parent first and then from the child. Equal addresses show that the child
    // hands out the parent's lobby instead of building a second one.
    ObjectRef lobby = r.c->Resolve<Services::IInfusionLobby>(ferrox::NewString("BossLobby"));
    ObjectRef again = child->Resolve<Services::IInfusionLobby>(ferrox::NewString("BossLobby"));
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby.Get(), again.Get());
    // The request is made on the resolved lobby but counted in the scene's journal, which shows
    // that the container wired this lobby to the scene's queue.
    dynamic_cast<Services::IInfusionLobby&>(*lobby).RequestActiveInfusions();
    EXPECT_EQ(r.scene.journal->Count("FetchActiveBossesOrder"), 1u);
}

TEST_F(BossRegistrationTest, DigestsShareOneLiveChannelAndTheFightComesFromTheContainer) {
    Registered r;
    // What is resolved is a factory; each Invoke makes a digest for the info passed to it. In Info
    // the third and fourth arguments are the start and the beaten time, with -1 for a boss not
    // beaten, and the last is the creator.
    auto make = r.c->Resolve<BossDigestFactory>();
    auto first =
        make->Invoke(r.scene.Info(SI::InfusionScope::Alliance, "boss", r.scene.Now(), -1, "alpha"));
    auto second =
        make->Invoke(r.scene.Info(SI::InfusionScope::Public, "plain", r.scene.Now(), -1, "beta"));
    ASSERT_TRUE(dynamic_cast<Services::IBossDigest*>(first.Get()));
    ASSERT_TRUE(dynamic_cast<Common::IBossDigest*>(first.Get())) << "the navigation carries it";
    // The order of the two refreshes decides the result: the later one takes the live channel
    // over, so the first digest is no longer live and the second is. Swapping these lines would
    // swap the two expectations.
    dynamic_cast<Services::IBossDigest&>(*first).Refresh();
    dynamic_cast<Services::IBossDigest&>(*second).Refresh();
    EXPECT_FALSE(static_cast<BossDigestStub*>(first.Get())->IsLive());
    EXPECT_TRUE(static_cast<BossDigestStub*>(second.Get())->IsLive());

    // The fight is built over the second digest, the "plain" boss. The settings event must
    // therefore carry that very digest, and the rewards event the model's own "plain" boss.
    auto fight = r.c->Resolve<BossFightViewModelFactory>()->Invoke(second);
    ASSERT_TRUE(fight);
    fight->Settings();
    fight->Rewards();
    fight->CollectReward();
    fight->ChooseAction();
    // The four commands above dispatch at once and in call order, so index 0 is settings, 1
    // rewards, 2 the collected reward and 3 the choice of action. A fatal check, because the
    // indexing below needs all four.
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
// VORN_BOSS_EXIT_COMMANDS applies the given macro to its pairs of command and event. This macro
// uses only the command, so the expected events are written out by hand below, in the order of
// that list. A command added to the list needs its event added here at the same position.
#define VORN_BOSS_INVOKE_EXIT(Name_, Event_) r.c->Resolve<Name_>()->Invoke();
    VORN_BOSS_EXIT_COMMANDS(VORN_BOSS_INVOKE_EXIT)
#undef VORN_BOSS_INVOKE_EXIT
    const std::vector<std::type_index> expected = {
        typeid(EvtShowBossRefillStamina), typeid(EvtShowBossHPRestoration),
        typeid(EvtExitBossCreation),      typeid(EvtExitBossSettings),
        typeid(EvtExitBossRewardList),    typeid(EvtExitBossResultedReward),
        typeid(EvtExitBossChooseAction),  typeid(EvtExitBossRefillStamina),
        typeid(EvtExitBossHPRestoration)};
    // Compares length, order and type together: two show commands followed by seven exits make
    // nine kinds, so a missing, doubled or swapped dispatch fails.
    EXPECT_EQ(r.navigation->kinds, expected);
    auto infRef = r.scene.world.Boss();
    // This command takes the boss as an argument, so its payload is checked too. Its event is read
    // with back() because the nine earlier ones are still in the recorder.
    r.c->Resolve<ShowBossCreation>()->Invoke(infRef);
    auto* creation = dynamic_cast<EvtShowBossCreation*>(r.navigation->events.back().Get());
    ASSERT_TRUE(creation);
    EXPECT_EQ(creation->boss.Get(), infRef.Get());
}

TEST_F(BossRegistrationTest, AFailedJoinShowsTheJoinFailedMessageAndReloadsTheJoinList) {
    Registered r;
    auto messages = ferrox::New<RecordingMessages>();
    using Message = UIIoC::Game::Common::MessageDialogCommand;
    // Stands in for the message dialog: it joins title and text into one string, keeps the closing
    // callback so the test can run it later, and returns an empty callback to the caller.
    auto command = Message::Bind(messages, [](RecordingMessages* m, ferrox::StringRef title,
                                              ferrox::StringRef text,
                                              UIIoC::Game::Common::DialogCallback closed) {
        m->shown.push_back(U(title) + " | " + U(text));
        m->onClosed = closed;
        return UIIoC::Game::Common::DialogCallback();
    });
    // Registered before the digest and the join item are made, so the recorder is there whenever
    // they look the command up.
    r.c->Register<Message>(DI::Factory<Message>::Bind(
        command, [](Message* m, CRef) { return ferrox::Ref<Message>(m); }));
    auto digest = r.c->Resolve<BossDigestFactory>()->Invoke(
        r.scene.Info(SI::InfusionScope::Public, "boss", r.scene.Now(), -1, "x"));
    auto item = r.c->Resolve<BossJoinItemViewModelFactory>()->Invoke(digest);
    ASSERT_TRUE(item);
    // Taken before the tap, so the reload is checked as a difference (finds + 1) and does not
    // depend on requests sent while the item was being made.
    const auto finds = r.scene.journal->Count("FindBossOrder");
    item->Click();
    auto joins = r.scene.journal->Of("JoinInfusionOrder");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_TRUE(messages->shown.empty()) << "nothing shown before the answer";
    // A new response leaves wasJoined unset, and the item treats that as a refused join.
    joins[0]->onResponse->Invoke(ferrox::New<MI::JoinInfusionOrderResponse>());
    const std::string title = U(Localization::Strings::GetString("IDS_BOSS_JOIN_FAILED_TITLE"));
    const std::string text = U(Localization::Strings::GetString("IDS_BOSS_JOIN_FAILED_MESSAGE"));
    // If both lookups gave the same string, the expected text would read the same with title and
    // text swapped, and the comparison below would prove less.
    ASSERT_NE(title, text);
    const std::string expected = title + " | " + text;
    EXPECT_EQ(messages->shown, (std::vector<std::string>{expected}));
    EXPECT_TRUE(r.navigation->events.empty()) << "a failed join opens no fight";
    EXPECT_EQ(r.scene.journal->Count("FindBossOrder"), finds + 1) << "the join list reloads";
    // Closing the message does nothing more.
    ASSERT_TRUE(messages->onClosed);
    // Counts orders of all kinds, so that any order sent by closing the message would show, not
    // just another reload of the join list.
    const auto sent = r.scene.journal->orders.size();
    messages->onClosed->Invoke();
    EXPECT_EQ(r.scene.journal->orders.size(), sent);
    EXPECT_TRUE(r.navigation->events.empty());
    EXPECT_EQ(messages->shown.size(), 1u);
}

// --- the boss screen, made by its registration

ferrox::Ref<MI::FetchActiveBossesOrderResponse>
Actives(std::vector<ferrox::Ref<SI::InfusionInfo>> infos) {
    // Builds the lobby's answer. Actives({}) gives a list that is present but empty, which is the
    // case "no active bosses", not an answer without a list.
    auto answer = ferrox::New<MI::FetchActiveBossesOrderResponse>();
    answer->activeInfusionInfo = Services::LobbyInfoList::New();
    for (auto& info : infos)
        answer->activeInfusionInfo->Add(info);
    return answer;
}

// Makes a new screen on each call. Opening one sends a FetchActiveBossesOrder, so a test has to
// answer that order before the screen settles on a folder.
ferrox::Ref<IBossScreenViewModel> OpenScreen(Registered& r) {
    return r.c->Resolve<BossScreenViewModelFactory>()->Invoke();
}

TEST_F(BossRegistrationTest, TheScreenOpensOnTheActiveBossesOrOnCreationWhenThereAreNone) {
    Registered r;
    auto screen = OpenScreen(r);
    ASSERT_EQ(r.scene.journal->Count("FetchActiveBossesOrder"), 1u);
    auto items = screen->items();
    EXPECT_EQ(items->get_Count(), 0);
    // Before the answer arrives the screen is on the active folder with nothing in it; the empty
    // answer below is what moves it to creation.
    EXPECT_TRUE(screen->isActiveFolderActiveAndEmpty()->get_value());
    EXPECT_TRUE(screen->helpButtonVisible()->get_value());
    r.scene.journal->Of("FetchActiveBossesOrder")[0]->onResponse->Invoke(Actives({}));
    EXPECT_EQ(screen->folder()->get_value(), BossScreenFolder::CreateOperation);
    EXPECT_FALSE(screen->helpButtonVisible()->get_value());
    // One entry per boss the rules let the player create, in their order, asking for nothing.
    const auto bosses = r.scene.world.rules->GetAllBossesForCreation();
    // Fatal, because the loop indexes the bosses by the item count.
    ASSERT_EQ(items->get_Count(), static_cast<std::int32_t>(bosses.size()));
    for (std::int32_t i = 0; i < items->get_Count(); ++i) {
        EXPECT_TRUE(dynamic_cast<IBossProtoItemViewModel*>(items->get_Item(i).Get()));
        // The name can be null. It is tested before U converts it, and the item is expected to
        // show an empty text in that case.
        auto name = bosses[static_cast<std::size_t>(i)]->eventRef->get_name();
        EXPECT_EQ(U(items->get_Item(i)->name()->get_value()), name ? U(name) : "");
    }
    EXPECT_EQ(r.scene.journal->Count("FetchActiveBossesOrder"), 1u);
    EXPECT_EQ(r.scene.journal->Count("FindBossOrder"), 0u);
    screen->Destroy();

    // With an active boss the screen stays on it.
    auto again = OpenScreen(r);
    // Index 1: the journal still holds the order of the first screen at index 0.
    r.scene.journal->Of("FetchActiveBossesOrder")[1]->onResponse->Invoke(
        Actives({r.scene.Info(SI::InfusionScope::Personal, "boss", r.scene.Now())}));
    EXPECT_EQ(again->folder()->get_value(), BossScreenFolder::ActiveOperations);
    ASSERT_EQ(again->items()->get_Count(), 1);
    EXPECT_TRUE(dynamic_cast<IBossRunningItemViewModel*>(again->items()->get_Item(0).Get()));
    EXPECT_FALSE(again->isActiveFolderActiveAndEmpty()->get_value());
    again->Destroy();
}

TEST_F(BossRegistrationTest, TheJoinFolderAsksOncePerEntryAndEqualEntriesKeepTheirItems) {
    Registered r;
    auto screen = OpenScreen(r);
    // A boss in the answer keeps the screen on the active folder; an empty list would have moved
    // it to creation and filled it with other items.
    r.scene.journal->Of("FetchActiveBossesOrder")[0]->onResponse->Invoke(
        Actives({r.scene.Info(SI::InfusionScope::Personal, "boss", r.scene.Now())}));
    auto items = screen->items();
    ASSERT_EQ(items->get_Count(), 1);
    // Held for the whole test. While this reference lives the old item's address cannot be reused,
    // so the pointer comparisons below really tell a kept item from a new one.
    auto first = items->get_Item(0);
    // A re-read of an equal entry keeps the item; a changed creator makes a new one.
    auto lobby = r.c->Resolve<Services::IInfusionLobby>(ferrox::NewString("BossLobby"));
    dynamic_cast<Services::IInfusionLobby&>(*lobby).RequestActiveInfusions();
    // The start lies 5 ms earlier than before and the item is still the same object, so a changed
    // start time alone does not make a new entry.
    r.scene.journal->Of("FetchActiveBossesOrder")
        .back()
        ->onResponse->Invoke(
            Actives({r.scene.Info(SI::InfusionScope::Personal, "boss", r.scene.Now() - 5)}));
    ASSERT_EQ(items->get_Count(), 1);
    EXPECT_EQ(items->get_Item(0).Get(), first.Get());
    dynamic_cast<Services::IInfusionLobby&>(*lobby).RequestActiveInfusions();
    // Each request adds an order to the journal, so back() picks the one just sent. Here the boss
    // and scope stay the same and only the creator becomes "other", which is enough to replace the
    // item.
    r.scene.journal->Of("FetchActiveBossesOrder")
        .back()
        ->onResponse->Invoke(Actives(
            {r.scene.Info(SI::InfusionScope::Personal, "boss", r.scene.Now(), -1, "other")}));
    ASSERT_EQ(items->get_Count(), 1);
    EXPECT_NE(items->get_Item(0).Get(), first.Get());
    // A broken entry from the backend equals nothing and makes no item.
    auto broken = ferrox::New<SI::InfusionInfo>();
    // The comparison is not reflexive for such an entry: even against itself the answer is false.
    EXPECT_FALSE(BossScreenViewModel::SameEntry(broken, broken));

    screen->folder()->set_value(BossScreenFolder::JoinOperation);
    // Setting the folder it already has is no new entry, so one request is expected after both
    // lines. Leaving for creation and coming back is one, which brings the count to 2.
    screen->folder()->set_value(BossScreenFolder::JoinOperation);
    EXPECT_EQ(r.scene.journal->Count("FindBossOrder"), 1u);
    screen->folder()->set_value(BossScreenFolder::CreateOperation);
    screen->folder()->set_value(BossScreenFolder::JoinOperation);
    EXPECT_EQ(r.scene.journal->Count("FindBossOrder"), 2u);
    auto found = ferrox::New<MI::FindBossOrderResponse>();
    found->publicInfusionInfo = Services::LobbyInfoList::New();
    found->publicInfusionInfo->Add(
        r.scene.Info(SI::InfusionScope::Public, "boss", r.scene.Now(), -1, "x"));
    // Answers the latest of the two requests; the first stays unanswered.
    r.scene.journal->Of("FindBossOrder").back()->onResponse->Invoke(found);
    ASSERT_EQ(items->get_Count(), 1);
    EXPECT_TRUE(dynamic_cast<BossJoinItemViewModel*>(items->get_Item(0).Get()));
    EXPECT_EQ(screen->folder()->get_value(), BossScreenFolder::JoinOperation);
    screen->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
