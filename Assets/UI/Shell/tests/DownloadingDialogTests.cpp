// The downloading dialog: its text, when it closes (never inside the operation's notification),
// the percentage that stays once the download has left Executing, and both registered forms:
// the start-up download (no cancel, the background download set up after closing) and the
// in-game gate (close then success, close then cancel, a missing callback refused).
#include "ClientKit/Operations/EmptyOperation.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "ScreensTestSupport.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Widgets/EventDelegate.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

using DownloadingDialog::DownloadingDialogView;
using DownloadingDialog::DownloadingDialogViewModel;
using DownloadingDialog::FormatProgress;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Checks the dialog at two levels: view models built directly by MakeVm, and whole UI states
// resolved from a container filled with fakes. The fakes and callbacks append words to s_log, and
// Take returns and empties it, so one string comparison checks both which calls happened and their
// order. Operations are moved by hand, and the view model acts on their progress and end when Tick
// advances s_timer. The container's lambdas capture nothing, which is why the timer, the start-up
// operation, the root and the last view built are statics that the fixture sets and clears.
static std::string s_log;
static ferrox::Ref<DownloadingDialogView> s_view;

// Stands in for the settings and logs when they are loaded. The word turns up as soon as a view
// model is built, so tests that care about later calls empty the log first.
class CountingSettings final : public System::Object, public Services::ISettings {
    FERROX_CLASS(CountingSettings, System::Object)
public:
    CountingSettings() = default;
    ferrox::StringRef get_abTesting() override { return nullptr; }
    void set_abTesting(ferrox::StringRef) override {}
    void LoadLocal() override { s_log += "load-settings "; }
};
// The run-time class description names the interface too, besides the C++ base class.
FERROX_DESCRIBE(CountingSettings) {
    builder.AddInterface(ferrox::ClassOf<Services::ISettings>());
}

// "Baked/DownloadingDialog": the view with its label and its cancel button.
class DialogPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(DialogPrefabs, System::Object)
public:
    DialogPrefabs() = default;
    // Builds a fresh object on each call and leaves its view in s_view, so s_view is the latest
    // dialog built and tests can reach its label and button.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        auto go = OndraEngine::GameObject::New(name);
        s_view = go->AddComponent<DownloadingDialogView>();
        s_view->LoadingProgress = Child(go, "Progress")->AddComponent<UILabel>();
        s_view->CancelButton = Child(go, "Cancel")->AddComponent<UIButton>();
        return go;
    }
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        // The object is complete, widgets included, before it is parented and logged; passing
        // false keeps its local placement under the new parent.
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        s_log += "spawn " + ferrox::ToUtf8(name) + " ";
        return go;
    }
    // Hands back the object it was given: no copy is made, the parent is ignored and nothing is
    // logged.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(DialogPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Read by the registration lambdas when they run, not when they are registered. A test can
// therefore still change s_initial's fields after SetUp and before it enters the state.
static ferrox::Ref<ClientKit::Common::Timer> s_timer;
static ferrox::Ref<MemoryOperation> s_initial;
static ferrox::Ref<OndraEngine::GameObject> s_root;

class DownloadingDialogTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log.clear();
        s_timer = NewTimer();
        s_initial = ferrox::New<MemoryOperation>();
        settings = ferrox::New<CountingSettings>();
        operation = ferrox::New<MemoryOperation>();
        s_root = OndraEngine::GameObject::New(S("UI2D").Get());
        c = DI::Container::New();
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<DialogPrefabs>(); });
        c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                            [](CRef) { return s_root->get_transform(); });
        // Wraps the dialog's game object in a plain GameObjectAppearance.
        c->Register<Common::DialogAppearanceFactory>([](CRef) {
            return Common::DialogAppearanceFactory::Static(
                [](ferrox::Ref<OndraEngine::GameObject> go) -> ObjectRef {
                    return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
                });
        });
        c->Register<ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
        // A separate object from the fixture's settings member, which MakeVm uses; both write the
        // same word to the log.
        c->Register<Services::ISettings>(
            [](CRef) -> ObjectRef { return ferrox::New<CountingSettings>(); });
        c->Register<ClientKit::Operations::IOperation>(S("InitialDownloading"),
                                                       [](CRef) -> ObjectRef { return s_initial; });
        // The word is logged when the container runs this lambda, so its place in the log shows
        // when the background download is asked for.
        c->Register<ClientKit::Operations::IOperation>(
            S("InitialBackgroundDownloading"), [](CRef) -> ObjectRef {
                s_log += "background ";
                return ClientKit::Operations::EmptyOperation::New();
            });
        // Adds the dialog's own registrations beside the fakes; the UI state factories used by the
        // last tests are resolved from here.
        DownloadingDialog::DownloadingDialogRegistration::Register(c);
    }
    void TearDown() override {
        s_view = nullptr;
        s_timer = nullptr;
        s_initial = nullptr;
        // The root may already be gone, so it is destroyed only if still alive; the statics are
        // cleared so that nothing carries over to the next test.
        if (OndraEngine::IsAlive(s_root))
            OndraEngine::Object::DestroyImmediate(s_root.Get());
        s_root = nullptr;
        EngineApiTest::TearDown();
    }
    // Takes whatever operation holds at the time of the call, so a test that needs a new operation
    // or a starting status must set it first. Without cancellable the cancel action is null, the
    // form with no cancel.
    ferrox::Ref<DownloadingDialogViewModel> MakeVm(bool cancellable) {
        return DownloadingDialogViewModel::New(
            operation, System::Action<>::Static([] { s_log += "close "; }),
            cancellable ? System::Action<>::Static([] { s_log += "cancel "; }) : nullptr, s_timer,
            settings);
    }
    // Reading empties the log, so a check covers just the calls made since the previous Take.
    static std::string Take() {
        std::string s = s_log;
        s_log.clear();
        return s;
    }
    // Needs a dialog to have been built, since s_view is null until then.
    static std::string Shown() { return Text(s_view->LoadingProgress->get_text()); }

    CRef c;
    ferrox::Ref<CountingSettings> settings;
    ferrox::Ref<MemoryOperation> operation;
};

TEST_F(DownloadingDialogTest, TheTextGivesMegabytesWithOneDecimalAndThePercentage) {
    struct Case {
        std::int64_t bytes;
        std::int32_t percentage;
        const char* text;
    };
    // A megabyte is 1048576 bytes here: 5767168 / 1048576 = 5.5, and 1572864 * 100 is a hundred
    // times 1.5, so 150.0. Zero bytes get no special text.
    const Case cases[] = {{5767168, 46, "5.5MB - 46%"},
                          {0, 0, "0.0MB - 0%"},
                          {1048576, 100, "1.0MB - 100%"},
                          {1572864 * 100, 7, "150.0MB - 7%"}};
    for (const Case& k : cases)
        EXPECT_EQ(Text(FormatProgress(k.bytes, k.percentage)), k.text) << k.bytes;
}

TEST_F(DownloadingDialogTest, ThePercentageRoundsHalvesToEvenAndStaysOnceTheDownloadEnds) {
    operation->totalSize = 5767168;
    // Writing the status field directly sends no notification, unlike SetStatus; the view model
    // simply finds the operation already Executing.
    operation->status = OperationStatus::Executing;
    auto vm = MakeVm(false);
    EXPECT_EQ(Take(), "load-settings ");
    auto percentage = vm->progressPercentage();
    struct Step {
        float progress;
        std::int32_t shown;
    };
    // 0.625 and 0.375 are exact in binary, so they give true halves: 62.5 goes down to the even
    // 62, where rounding halves up would give 63, and 37.5 goes up to 38. 0.456 is an ordinary
    // case, 45.6 to 46.
    const Step steps[] = {{0.456f, 46}, {0.625f, 62}, {0.375f, 38}, {0.995f, 100}};
    for (const Step& step : steps) {
        operation->progress = step.progress;
        Tick(s_timer, 0.02f);
        EXPECT_EQ(percentage->get_value(), step.shown) << step.progress;
    }
    // Sets the last figure seen while Executing, 50; the 0.9 written after the status changes must
    // not replace it.
    operation->progress = 0.5f;
    Tick(s_timer, 0.02f);
    operation->status = OperationStatus::Pending; // left Executing without a notification
    operation->progress = 0.9f;
    Tick(s_timer, 0.02f);
    EXPECT_EQ(percentage->get_value(), 50);
    EXPECT_EQ(vm->totalBytes()->get_value(), 5767168);
    vm->Destroy();
}

TEST_F(DownloadingDialogTest, ClosesOnTheTimerUpdateAfterTheOperationFinished) {
    // The operation may be finished before the view model exists or finish while it is watched;
    // both must close the dialog on a timer update.
    for (bool finishedBefore : {true, false}) {
        operation = ferrox::New<MemoryOperation>();
        if (finishedBefore)
            operation->status = OperationStatus::Finalized;
        auto vm = MakeVm(false);
        // Drops the word logged at construction. It would also swallow a close made by the
        // constructor, so finding one after the tick below shows that the closing waited for the
        // timer.
        Take();
        if (!finishedBefore) {
            operation->SetStatus(OperationStatus::Executing);
            Tick(s_timer, 0.02f);
            EXPECT_EQ(Take(), "");
            operation->SetStatus(OperationStatus::Finalized);
            EXPECT_EQ(Take(), "") << "never inside the operation's notification";
        }
        Tick(s_timer, 0.02f);
        EXPECT_EQ(Take(), "close ") << finishedBefore;
        Tick(s_timer, 0.02f);
        EXPECT_EQ(Take(), "") << "once";
        // The timer and the log are shared by both rounds, so the first view model must be gone
        // before the second starts.
        vm->Destroy();
    }
}

TEST_F(DownloadingDialogTest, AFailedDownloadAlsoClosesTheDialogWithItsLastFigure) {
    operation->totalSize = 1048576;
    operation->SetStatus(OperationStatus::Executing);
    auto vm = MakeVm(false);
    auto percentage = vm->progressPercentage();
    operation->progress = 0.3f;
    Tick(s_timer, 0.02f);
    // Empties the log so that the next check covers the failure alone.
    Take();
    // Failing follows the same path as finishing: silent at the notification, then the close
    // action on the next tick. The figure stays at 30, from the progress of 0.3.
    operation->Fail();
    EXPECT_EQ(Take(), "");
    Tick(s_timer, 0.02f);
    EXPECT_EQ(Take(), "close ");
    EXPECT_EQ(percentage->get_value(), 30);
    vm->Destroy();
}

TEST_F(DownloadingDialogTest, ADestroyedViewModelNeverCloses) {
    operation->status = OperationStatus::Executing;
    auto vm = MakeVm(true);
    // Cancelling answers at once, without waiting for a tick, and does not run the close action as
    // well.
    vm->Cancel();
    vm->Destroy();
    EXPECT_EQ(Take(), "load-settings cancel ");
    operation->SetStatus(OperationStatus::Finalized);
    Tick(s_timer, 0.02f);
    EXPECT_EQ(Take(), "");
}

// The view model lives on while its dialog hides: whatever happens then, it has answered.
TEST_F(DownloadingDialogTest, ADialogAnswersOnceWhileItsViewIsStillHiding) {
    struct Case {
        bool cancelFirst;
        const char* log;
    };
    // Whichever answer comes first wins. With cancelFirst the finished operation and the second
    // Cancel add nothing; otherwise the tick closes the dialog and the later Cancel is ignored.
    for (const Case& k : {Case{true, "cancel "}, Case{false, "close "}}) {
        operation = ferrox::New<MemoryOperation>();
        operation->status = OperationStatus::Executing;
        auto vm = MakeVm(true);
        Take();
        if (k.cancelFirst)
            vm->Cancel();
        operation->SetStatus(OperationStatus::Finalized);
        Tick(s_timer, 0.02f);
        vm->Cancel();
        Tick(s_timer, 0.02f);
        EXPECT_EQ(Take(), k.log) << k.cancelFirst;
        vm->Destroy();
    }
}

TEST_F(DownloadingDialogTest, TheStartupFormHasNoCancelAndSetsUpTheBackgroundDownloadOnce) {
    s_initial->totalSize = 5767168;
    s_initial->status = OperationStatus::Executing;
    s_initial->progress = 0.456f;
    // The reference face points into this object, so state has to stay in scope as long as face is
    // used.
    ObjectRef state = c->Resolve<Common::StartupDownloadingDialogUIStateFactory>()->Invoke(
        System::Action<>::Static([] { s_log += "shown-game "; }));
    auto& face = UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    // The settings are loaded before the prefab is spawned, and the label shows 46% straight from
    // Enter, before any tick.
    EXPECT_EQ(Take(), "load-settings spawn Baked/DownloadingDialog ");
    ASSERT_TRUE(s_view);
    EXPECT_EQ(Shown(), "5.5MB - 46%");
    EXPECT_FALSE(s_view->CancelButton->get_gameObject()->get_activeSelf());
    s_initial->progress = 0.5f;
    Tick(s_timer, 0.02f);
    EXPECT_EQ(Shown(), "5.5MB - 50%");
    s_initial->SetStatus(OperationStatus::Finalized);
    Tick(s_timer, 0.02f);
    // The caller's action runs first and the background download is asked for after it, both
    // within the same tick.
    EXPECT_EQ(Take(), "shown-game background ");
    Tick(s_timer, 0.02f);
    EXPECT_EQ(Take(), "");
    face.Exit();
}

TEST_F(DownloadingDialogTest, TheInGameGateClosesThenAnswersTheEvent) {
    struct Case {
        bool cancel;
        const char* log;
    };
    for (const Case& k : {Case{false, "leave success "}, Case{true, "leave cancel "}}) {
        ObjectRef state = c->Resolve<Common::DownloadingDialogUIStateFactory>()->Invoke(
            System::Action<>::Static([] { s_log += "leave "; }));
        auto& face = UIIoC::Common::Fsm::AsState(state.Get());
        face.Enter();
        EXPECT_EQ(Take(), "") << "idle until started";
        // A fresh operation for each round; the one from the previous round is already Finalized
        // and would close the new dialog on its first tick.
        operation = ferrox::New<MemoryOperation>();
        operation->status = OperationStatus::Executing;
        auto evt = ferrox::New<Common::EvtStartDownloadingDialog>();
        evt->operation = operation;
        evt->success = System::Action<>::Static([] { s_log += "success "; });
        evt->cancel = System::Action<>::Static([] { s_log += "cancel "; });
        // The event carries the operation and both callbacks; it is what makes the entered state
        // load settings and spawn the dialog.
        face.Dispatch(evt);
        EXPECT_EQ(Take(), "load-settings spawn Baked/DownloadingDialog ");
        EXPECT_TRUE(s_view->CancelButton->get_gameObject()->get_activeSelf());
        if (k.cancel) {
            // The click is answered without a tick, while success below needs both the final
            // status and a timer update. Either way the leave action runs before the event's own
            // callback.
            EventDelegate::Execute(s_view->CancelButton->onClick.Get());
        } else {
            operation->SetStatus(OperationStatus::Finalized);
            Tick(s_timer, 0.02f);
        }
        EXPECT_EQ(Take(), k.log);
        face.Exit();
        // The operation finishing after a cancel calls nothing again.
        operation->SetStatus(OperationStatus::Finalized);
        Tick(s_timer, 0.02f);
        EXPECT_EQ(Take(), "");
    }
}

TEST_F(DownloadingDialogTest, AGateWithoutItsCallbacksFailsWithTheRunTimesError) {
    ObjectRef state = c->Resolve<Common::DownloadingDialogUIStateFactory>()->Invoke(
        System::Action<>::Static([] { s_log += "leave "; }));
    auto& face = UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    // Both callbacks stay null. The dialog still opens, and the error is raised when the answer is
    // given.
    auto evt = ferrox::New<Common::EvtStartDownloadingDialog>();
    operation->status = OperationStatus::Executing;
    evt->operation = operation;
    face.Dispatch(evt);
    Take();
    // A result of 0 from rfind with position 0 means that the text starts with the exception's
    // name.
    EXPECT_EQ(Raised([&] {
                  EventDelegate::Execute(s_view->CancelButton->onClick.Get());
              }).rfind("System.NullReferenceException", 0),
              0u);
    // The leave action had already run when the null callback was reached.
    EXPECT_EQ(Take(), "leave ");
    // Without an operation the dialog is refused before anything is shown.
    EXPECT_EQ(Raised([&] {
                  DownloadingDialogViewModel::New(nullptr, System::Action<>::Static([] {}), nullptr,
                                                  s_timer, settings);
              }).rfind("System.ArgumentNullException", 0),
              0u);
    face.Exit();
}

// Registers the two fakes above with the run time's image. It is not static, so it can be called
// from outside this unit.
void RegisterDownloadingTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<CountingSettings>(image, "Tests");
    ferrox::RegisterClass<DialogPrefabs>(image, "Tests.Downloading");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting
