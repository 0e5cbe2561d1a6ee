// The start-up screen: the progress figure (creep, operation share, never falling, NaN), the
// finishing mode, when the screen finishes, the two logo sequences of the view and the state the
// registration makes.
#include "ClientKit/Operations/OperationSet.h"
#include "Foundation/DI/Container.h"
#include "ScreensTestSupport.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

using Services::StartupStatus;
using Services::Analytics::GameEvents;
using Startup::StartupView;
using Startup::StartupViewModel;
using CRef = ferrox::Ref<DI::Container>;

// Static because the handlers that write to these are lambdas without captures. SetUp resets them,
// as they outlive a test.
static int s_finished = 0;
static int s_introShown = 0;
static std::string s_dispatched;

// "UINavigation" as the screen sees it: it records what is dispatched.
class RecordingNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    void Enter() override {}
    void Exit() override {}
    // Answers true, so the sender sees the event as handled. The kind is ignored and the class
    // name alone is recorded, with a space after it.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        s_dispatched += evt->GetClass()->FullName();
        s_dispatched += " ";
        return true;
    }
};
FERROX_DESCRIBE(RecordingNavigation) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// "Baked/StartupUIRoot": the view with its labels and its two logo groups.
class StartupPrefabs final : public System::Object,
                             public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(StartupPrefabs, System::Object)
public:
    StartupPrefabs() = default;
    std::string made;
    bool parentless = false;
    // Any other name gives a bare object without a view.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        auto go = OndraEngine::GameObject::New(name);
        if (ferrox::ToUtf8(name) == Startup::kStartupPrefab)
            Build(go);
        return go;
    }
    // Notes the name and whether a parent was given, but does not attach the object to one.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        made += ferrox::ToUtf8(name) + " ";
        parentless = parent == nullptr;
        return CreatePrefab(name);
    }
    // Hands back the prefab itself and makes no copy, so changes to the result are changes to the
    // prefab.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
    // Static, so the view tests can build the same object without a factory or a container.
    static ferrox::Ref<StartupView> Build(const ferrox::Ref<OndraEngine::GameObject>& go) {
        auto view = go->AddComponent<StartupView>();
        auto root = Child(go, "Content");
        // Hidden at first, so a test can tell that giving the view its model is what turns it on.
        root->SetActive(false);
        view->VisibilityRoot = root->get_transform();
        view->ActionLabel = Child(root, "Action")->AddComponent<UILabel>();
        view->PercentageLabel = Child(root, "Percentage")->AddComponent<UILabel>();
        view->TipLabel = Child(root, "Tip")->AddComponent<UILabel>();
        // The logo groups hang beside the content root and not under it, so their visibility is
        // separate from the labels'.
        view->FirstGroup = Child(go, "Logos1");
        view->SecondGroup = Child(go, "Logos2");
        return view;
    }
};
FERROX_DESCRIBE(StartupPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

class StartupScreenTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_finished = 0;
        s_introShown = 0;
        s_dispatched.clear();
        timer = NewTimer();
        events = GameEvents::New();
        // Combine adds the counter to whatever handlers the event already has, where an assignment
        // alone would drop them.
        events->OnIntroShown = ferrox::corlib::Combine(
            events->OnIntroShown, System::Action<>::Static([] { ++s_introShown; }));
        status = ferrox::New<StartupStatus>();
        operation = ferrox::New<MemoryOperation>();
    }
    // The view models of one test share the fixture's operation, timer, events and status. A
    // second one therefore sees what the first has changed there.
    ferrox::Ref<StartupViewModel> MakeVm() {
        return StartupViewModel::New(
            operation, timer, System::Action<>::Static([] { ++s_finished; }), events, status);
    }
    float Progress(const ferrox::Ref<StartupViewModel>& vm) { return vm->progress()->get_value(); }
    // Runs the engine's frames (0.02 s each) until `seconds` have passed.
    static void Frames(float seconds) {
        // Rounded and not cut off: the division of two floats can come out just under a whole
        // number, and a cast alone would then lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i)
            Frame();
    }
    // Ticks just the timer handed to the view model, which moves the figure. The view's logo
    // sequence runs on engine frames and needs Frames instead.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i)
            Tick(timer, 0.02f);
    }

    ferrox::Ref<ClientKit::Common::Timer> timer;
    ferrox::Ref<GameEvents> events;
    ferrox::Ref<StartupStatus> status;
    ferrox::Ref<MemoryOperation> operation;
};

TEST_F(StartupScreenTest, CreepsTowardsThirtyPercentWhileNothingIsReported) {
    auto vm = MakeVm();
    EXPECT_FLOAT_EQ(Progress(vm), 0.0f);
    Run(1.0f);
    EXPECT_NEAR(Progress(vm), 0.3f * (1.0f - std::exp(-1.0f)), 1e-4f); // about 19 %
    EXPECT_EQ(Text(Startup::FormatPercent(Progress(vm))), "19 %");
    Run(2.0f);
    // Three seconds in all: 0.3 * (1 - e^-3) is about 0.285. The curve nears 0.3 without reaching
    // it, which the next check holds to.
    EXPECT_NEAR(Progress(vm), 0.285f, 1e-3f);
    EXPECT_LT(Progress(vm), 0.3f);
}

TEST_F(StartupScreenTest, FollowsTheOperationOverTheLastSeventyPercentAndNeverFalls) {
    auto vm = MakeVm();
    Run(1.0f);
    struct Step {
        float reported;
        float shown;
    };
    // A report that falls back changes nothing: the highest report and the figure only grow.
    const Step steps[] = {{0.5f, 0.65f}, {0.2f, 0.65f}, {0.0f, 0.65f}, {0.8f, 0.86f}, {1.0f, 1.0f}};
    for (const Step& step : steps) {
        operation->progress = step.reported;
        Tick(timer, 0.02f);
        EXPECT_NEAR(Progress(vm), step.shown, 1e-5f) << "reported " << step.reported;
    }
}

TEST_F(StartupScreenTest, AProgressThatIsNotANumberShowsZero) {
    auto vm = MakeVm();
    operation->progress = std::numeric_limits<float>::quiet_NaN();
    Tick(timer, 0.02f);
    // Exactly zero, and not the 0.006 or so that the creep would give after one tick of 0.02 s.
    EXPECT_EQ(Progress(vm), 0.0f);
    EXPECT_EQ(Text(Startup::FormatPercent(Progress(vm))), "0 %");
    // A real report afterwards is followed again.
    operation->progress = 0.5f;
    Tick(timer, 0.02f);
    EXPECT_NEAR(Progress(vm), 0.65f, 1e-5f);
}

TEST_F(StartupScreenTest, FinishingModeFillsTheRestInAndCallsItsActionOnce) {
    auto vm = MakeVm();
    // Chosen backwards from the figure: 0.3 + 0.7 * (0.2 / 0.7) is 0.5, which leaves exactly half
    // to fill.
    operation->progress = 0.2f / 0.7f; // shows 0.5
    Tick(timer, 0.02f);
    ASSERT_NEAR(Progress(vm), 0.5f, 1e-5f);
    int closed = 0;
    // The handler cannot capture, so it reaches the local counter through this static pointer.
    static int* s_closed = nullptr;
    s_closed = &closed;
    vm->FillTheRestAndClose(System::Action<>::Static([] { ++*s_closed; }));
    Run(1.0f);
    // The missing half is filled evenly over two seconds: after one of them 0.5 + 0.5 / 2 is 0.75.
    EXPECT_NEAR(Progress(vm), 0.75f, 1e-4f);
    EXPECT_EQ(closed, 0);
    // One tick more than the second that is left, so that rounding in the summed steps of 0.02
    // cannot leave the figure just short of 1.
    Run(1.02f);
    EXPECT_EQ(Progress(vm), 1.0f);
    // Goes on ticking after the bar is full, to show that the action is not called again on later
    // ticks.
    Run(1.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(StartupScreenTest, FinishesOnlyWhenLogosAndClientAreBothDone) {
    // Both orders are tried, because the screen waits for two signals and either may come last.
    for (bool clientFirst : {true, false}) {
        s_finished = 0;
        s_introShown = 0;
        // The previous pass set this flag. Left on, it would make showIntro false for the next
        // view model.
        status->introShown = false;
        auto vm = MakeVm();
        EXPECT_TRUE(vm->showIntro()->get_value());
        if (clientFirst)
            events->OnClientLoaded->Invoke();
        else
            vm->NotifyAllLogosShown();
        // One signal alone finishes nothing, whichever it is.
        EXPECT_EQ(s_finished, 0) << clientFirst;
        if (clientFirst)
            vm->NotifyAllLogosShown();
        else
            events->OnClientLoaded->Invoke();
        EXPECT_EQ(s_finished, 1) << clientFirst;
        EXPECT_TRUE(status->introShown);
        EXPECT_EQ(s_introShown, 1);
        // Takes this view model off the shared events. Otherwise it would hear the client's signal
        // in the next pass too and could upset the count.
        vm->Destroy();
    }
    // A destroyed view model hears neither the client nor the timer.
    events->OnClientLoaded->Invoke();
    EXPECT_EQ(s_finished, 1);
}

TEST_F(StartupScreenTest, MissingArgumentsAreRefused) {
    // The raised text starts with the exception's type. Searching backwards from position 0 can
    // match only at the start, so a result of 0 means the text begins with that name.
    EXPECT_EQ(Raised([&] {
                  StartupViewModel::New(operation, timer, nullptr, events, status);
              }).rfind("System.ArgumentNullException", 0),
              0u);
    EXPECT_EQ(Raised([&] {
                  StartupViewModel::New(operation, timer, System::Action<>::Static([] {}), events,
                                        nullptr);
              }).rfind("System.ArgumentNullException", 0),
              0u);
}

TEST_F(StartupScreenTest, TheFullSequenceShowsEachGroupForTwoAndAHalfSeconds) {
    auto go = OndraEngine::GameObject::New(S("Startup").Get());
    auto view = StartupPrefabs::Build(go);
    auto vm = MakeVm();
    // Setting the view model starts the sequence at once: the groups and labels are checked before
    // any frame has run.
    view->set_viewModel(vm);
    EXPECT_TRUE(view->FirstGroup->get_activeSelf());
    EXPECT_FALSE(view->SecondGroup->get_activeSelf());
    EXPECT_EQ(Text(view->ActionLabel->get_text()), "LOADING");
    EXPECT_EQ(Text(view->PercentageLabel->get_text()), "0 %");
    // The tip's wording is not fixed here, so the check is just that there is one.
    EXPECT_FALSE(Text(view->TipLabel->get_text()).empty());
    // The change at 2.5 s is closed in from both sides, at 2.4 s and at 2.6 s, which leaves room
    // for frame steps and rounding.
    Frames(2.4f);
    EXPECT_TRUE(view->FirstGroup->get_activeSelf());
    Frames(0.2f);
    EXPECT_FALSE(view->FirstGroup->get_activeSelf());
    EXPECT_TRUE(view->SecondGroup->get_activeSelf());
    events->OnClientLoaded->Invoke(); // the client is faster: the screen waits for the logos
    // This makes 4.8 s, just short of the two groups' 5 s. The next step goes to 5.2 s, past the
    // end.
    Frames(2.2f);
    EXPECT_EQ(s_finished, 0);
    Frames(0.4f);
    EXPECT_EQ(s_finished, 1);
    EXPECT_EQ(s_introShown, 1);
    // More frames after the end must not report the logos a second time.
    Frames(3.0f);
    EXPECT_EQ(s_finished, 1);
    view->Destroy();
    OndraEngine::Object::Destroy(go.Get());
}

TEST_F(StartupScreenTest, OnceTheLogosWereShownOnlyTheSecondGroupPlays) {
    // Set before the view model is made, which then starts with showIntro false.
    status->introShown = true;
    auto go = OndraEngine::GameObject::New(S("Startup").Get());
    auto view = StartupPrefabs::Build(go);
    auto vm = MakeVm();
    EXPECT_FALSE(vm->showIntro()->get_value());
    view->set_viewModel(vm);
    EXPECT_TRUE(view->VisibilityRoot->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->FirstGroup->get_activeSelf());
    EXPECT_TRUE(view->SecondGroup->get_activeSelf());
    // The client is done from the start, so the logos alone decide the time: still unfinished at
    // 2.4 s, finished at 2.6 s, one group's length.
    events->OnClientLoaded->Invoke();
    Frames(2.4f);
    EXPECT_EQ(s_finished, 0);
    Frames(0.2f);
    EXPECT_EQ(s_finished, 1);
    view->Destroy();
    OndraEngine::Object::Destroy(go.Get());
}

TEST_F(StartupScreenTest, TheRegisteredStateShowsTheScreenAtTheSceneRootAndMovesOn) {
    CRef c = DI::Container::New();
    auto prefabs = ferrox::New<StartupPrefabs>();
    // Bound to this one object, so that the test can read afterwards what the state asked the
    // factory for.
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        DI::Factory<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>::Bind(
            prefabs, [](StartupPrefabs* p, CRef) -> ferrox::Ref<System::Object> {
                return ferrox::Ref<System::Object>(p);
            }));
    // The container's factories below have no captures and reach the fixture's objects through
    // this array. It is static, so it is emptied at the end of the test to let go of them.
    static ferrox::Ref<System::Object> s_shared[4];
    s_shared[0] = timer;
    s_shared[1] = events;
    s_shared[2] = status;
    s_shared[3] = ferrox::New<RecordingNavigation>();
    c->Register<ClientKit::Common::ITimer>([](CRef) { return s_shared[0]; });
    c->Register<GameEvents>(
        [](CRef) { return ferrox::Ref<GameEvents>(static_cast<GameEvents*>(s_shared[1].Get())); });
    c->Register<StartupStatus>([](CRef) {
        return ferrox::Ref<StartupStatus>(static_cast<StartupStatus*>(s_shared[2].Get()));
    });
    c->Register<UIIoC::Common::Fsm::IState>(S(Common::kUINavigation),
                                            [](CRef) { return s_shared[3]; });
    // An operation set with nothing added to it, made anew on resolving. This test drives the
    // screen by its signals and not by progress.
    c->Register<ClientKit::Operations::OperationSet>(S(Startup::kStartupOperation), [](CRef) {
        return ClientKit::Operations::OperationSet::New();
    });
    Startup::StartupRegistration::Register(c);

    // The registration gives a factory, and invoking that makes the state. Nothing is spawned
    // until Enter.
    ferrox::Ref<System::Object> state = c->Resolve<Common::StartupUIStateFactory>()->Invoke();
    auto& face = UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    // The whole record is compared, so a second instance or another prefab would fail here.
    EXPECT_EQ(prefabs->made, std::string(Startup::kStartupPrefab) + " ");
    EXPECT_TRUE(prefabs->parentless);
    auto vm = dynamic_cast<Common::IUIState&>(*state).get_viewModel();
    // Checks the real type before the unchecked static_cast below, and stops the test if it is
    // another.
    ASSERT_TRUE(ferrox::IsInstanceOf(vm.Get(), ferrox::ClassOf<StartupViewModel>()));
    auto* startup = static_cast<StartupViewModel*>(vm.Get());
    // Both signals are needed before the screen finishes. Finishing is what sends the state's
    // event to the navigation.
    events->OnClientLoaded->Invoke();
    startup->NotifyAllLogosShown();
    // A search and not an equality, since the recorded name may carry a namespace and other events
    // may stand beside it. The space at the end keeps a longer class name from matching.
    EXPECT_NE(s_dispatched.find("EvtShowStartupDownloading "), std::string::npos) << s_dispatched;
    face.Exit();
    for (auto& shared : s_shared)
        shared = nullptr;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {
// Puts the two test classes into the image, so the runtime knows them before a test creates one.
void RegisterStartupTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingNavigation>(image, "Tests");
    ferrox::RegisterClass<StartupPrefabs>(image, "Tests");
}
} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting
