// The generic UI states and the registration tools: what entering and leaving make, open,
// close and destroy, in which order; re-entry while the old view still closes; startable
// states; the Spawn failure text.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace StateTesting {

namespace Listeners = UIIoC::Common::ViewModels::Listeners;
namespace ViewModels = UIIoC::Common::ViewModels;
using UIIoC::Common::ViewModels::OnDestroyedDelegate;
using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::IAppearance;
using ObjectRef = ferrox::Ref<System::Object>;

// Shared trace that the fakes and test callbacks append to, each adding words that end in a space.
// Tests compare the whole string, so an expectation checks the order of the steps as well as the
// steps themselves, and a missing or extra trailing space fails it.
static std::string s_log;
// Numbers the view models from VmFactory, so the views and view models of successive entries can
// be told apart in the log. SetUp puts it back to 0, which is why each test can count from vm1.
static int s_made = 0;

class Vm final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(Vm, UIIoC::Common::ViewModels::BaseViewModel)
public:
    Vm() = default;
    std::string name;

protected:
    // Leaves a mark in the log when the view model is destroyed, so tests can tell that moment
    // from the view's own "destroy-view".
    void OnDestroyed() override { s_log += "destroy " + name + " "; }
};
FERROX_DESCRIBE(Vm) {}

ferrox::Ref<Vm> MakeVm(const std::string& name) {
    auto vm = ferrox::New<Vm>();
    vm->name = name;
    return vm;
}

// An appearance whose close completes when the test says so.
class SlowLook final : public System::Object, public IAppearance {
    FERROX_CLASS(SlowLook, System::Object)
public:
    SlowLook() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override { s_log += "open " + name + " "; }
    // Only logs and does not raise onClosed. The view therefore stays in its closing phase until a
    // test calls FinishClose, which makes the gap between leaving a state and destroying its view
    // observable.
    void Close() override { s_log += "close " + name + " "; }
    // Logs before raising onDestroyed, so whatever the listeners log comes after "destroy-view" in
    // the trace.
    void Destroy() override {
        s_log += "destroy-view " + name + " ";
        Listeners::Raise(onDestroyed);
    }
    // Raises onClosed on every call and keeps no record of earlier ones, so a test can send a
    // duplicate report and check that the state copes with it.
    void FinishClose() { Listeners::Raise(onClosed); }
    void FinishOpen() { Listeners::Raise(onOpened); }
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_DECLARE_FIELD)
    std::string name;
};
FERROX_DESCRIBE(SlowLook) {
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
}

// The look made most recently. The next factory call overwrites it, so a test that needs the older
// look after entering again must copy the reference first.
static ferrox::Ref<SlowLook> s_lastLook;

// Increments before naming, so the first view model is "vm1". It runs when a state asks for a view
// model, so the number also shows how many entries have made one.
ferrox::Ref<ViewModelFactory> VmFactory() {
    return ViewModelFactory::Static([]() -> ObjectRef {
        ++s_made;
        return MakeVm("vm" + std::to_string(s_made));
    });
}
ferrox::Ref<ViewAppearanceFactory> LookFactory() {
    return ViewAppearanceFactory::Static([](ObjectRef vm) -> ObjectRef {
        s_lastLook = ferrox::New<SlowLook>();
        // The look takes over the view model's name, so "open vm2" says which entry the view
        // belongs to. The cast is unchecked: this factory must only be paired with one that yields
        // a Vm.
        s_lastLook->name = static_cast<Vm*>(vm.Get())->name;
        return s_lastLook;
    });
}

// Event that starts the startable states. Its label becomes the name of the view model made from
// it, so the log shows that the event's data reached the factory.
struct StartEvent final : System::Object {
    FERROX_CLASS(StartEvent, System::Object)
public:
    StartEvent() = default;
    std::string label;
};
FERROX_DESCRIBE(StartEvent) {}

// A view of a Vm.
class VmView final : public UIIoC::Common::Views::FerroxBehaviourView<Vm> {
    FERROX_CLASS(VmView, UIIoC::Common::Views::FerroxBehaviourView<Vm>)
public:
    VmView() = default;
    std::string setUp;

protected:
    // Reads the view model's name, so the view model must already be set when this runs. A "wire
    // home" entry thus shows both that wiring happened and with which view model.
    void Wire() override { s_log += "wire " + get_viewModel()->name + " "; }
};
FERROX_DESCRIBE(VmView) {}

// Prefabs by name: "View" carries a VmView, "Bare" nothing.
class FakePrefabs final : public System::Object,
                          public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(FakePrefabs, System::Object)
public:
    FakePrefabs() = default;
    // Only the exact name "View" gets a component. Any other name still yields an object, which
    // lets a test reach the case of a prefab that exists but lacks the component asked for.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        auto go = OndraEngine::GameObject::New(name);
        if (ferrox::ToUtf8(name) == "View")
            go->AddComponent<VmView>();
        return go;
    }
    // Attaches the object to the given parent before logging "spawn", so an entry in the trace
    // means the instance is already in place.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        s_log += "spawn ";
        return go;
    }
    // Hands back the very object it was given: no copy is made, the parent is ignored and nothing
    // is logged.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(FakePrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Parent for the spawned views. It is static so that the container callback in SetUp can reach it
// without a capture.
static ferrox::Ref<OndraEngine::GameObject> s_root;

class UIStatesTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log.clear();
        s_made = 0;
        c = DI::Container::New();
        s_root = OndraEngine::GameObject::New(ferrox::NewString("UI2D").Get());
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return ferrox::New<FakePrefabs>(); });
        // The callback reads s_root when it runs, not when it is registered, so it yields the root
        // of the current test.
        c->Register<OndraEngine::Transform>(
            ferrox::NewString(kUI2D),
            [](ferrox::Ref<DI::Container>) { return s_root->get_transform(); });
    }
    // The root is destroyed only if it is still alive, and both static references are dropped
    // before the base class tears down, so no object of one test is held into the next.
    void TearDown() override {
        if (OndraEngine::IsAlive(s_root))
            OndraEngine::Object::DestroyImmediate(s_root.Get());
        s_root = nullptr;
        s_lastLook = nullptr;
        EngineApiTest::TearDown();
    }
    // Returns the trace and empties it, so each expectation covers only what happened since the
    // previous call. Some tests call it just to discard entries.
    std::string Take() {
        std::string s = s_log;
        s_log.clear();
        return s;
    }
    ferrox::Ref<DI::Container> c;
};

TEST_F(UIStatesTest, AStateMakesAndOpensOnEnterAndDestroysOnlyAfterTheCloseCompletes) {
    auto state = UIState::New(VmFactory(), LookFactory());
    state->Enter();
    EXPECT_EQ(Take(), "open vm1 ");
    EXPECT_EQ(static_cast<Vm*>(state->get_viewModel().Get())->name, "vm1");
    // A plain state does not take the start event: the dispatch reports false.
    EXPECT_FALSE(state->DispatchEvent(UIIoC::Common::Fsm::EventKindOf<StartEvent>(),
                                      ferrox::New<StartEvent>()));
    // Kept because the second Enter replaces s_lastLook, and the close of the first view has to be
    // finished after that.
    auto first = s_lastLook;
    state->Exit();
    EXPECT_EQ(Take(), "close vm1 ");
    EXPECT_FALSE(state->get_viewModel()); // forgotten at once
    state->Enter();                       // again, while the old view still closes
    EXPECT_EQ(Take(), "open vm2 ");
    // The late close concerns vm1 alone. Its view goes first and then its view model, while vm2,
    // made in the meantime, stays the state's current view model.
    first->FinishClose();
    EXPECT_EQ(Take(), "destroy-view vm1 destroy vm1 ");
    first->FinishClose(); // a second report destroys nothing more
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(static_cast<Vm*>(state->get_viewModel().Get())->name, "vm2");
}

TEST_F(UIStatesTest, AWatchedStateReportsItsEntryAtOnceAndItsShowingOnlyWhenItsViewHasOpened) {
    // The sink writes into the same trace as the looks, so the expectations can fix the order
    // between a report and the opening of the view.
    ScreenReport::SetSink([](ScreenReport::ScreenEvent event, std::string_view state) {
        s_log += (event == ScreenReport::ScreenEvent::Entered ? "entered:" : "shown:") +
                 std::string(state) + " ";
    });
    auto home = ScreenReport::Watch(ferrox::NewString("HomeUIState"),
                                    UIState::New(VmFactory(), LookFactory()));
    auto& state = UIIoC::Common::Fsm::AsState(home.Get());
    state.Enter();
    EXPECT_EQ(Take(), "entered:HomeUIState open vm1 "); // entered before the view opens
    auto first = s_lastLook;
    first->FinishOpen(); // the entry animation is over
    EXPECT_EQ(Take(), "shown:HomeUIState ");
    // The first view is left without FinishClose, so "close vm1" is logged but no destroy entry
    // appears before the second entry's report.
    state.Exit();
    state.Enter(); // every entry reports again, with the new view
    EXPECT_EQ(Take(), "close vm1 entered:HomeUIState open vm2 ");
    s_lastLook->FinishOpen();
    EXPECT_EQ(Take(), "shown:HomeUIState ");
    // A state without a view of its own reports its entry only.
    auto plain = ScreenReport::Watch(ferrox::NewString("GlobeUIState"),
                                     UIIoC::Common::Fsm::DelegateState::New());
    UIIoC::Common::Fsm::AsState(plain.Get()).Enter();
    EXPECT_EQ(Take(), "entered:GlobeUIState ");
    // Without a sink nothing is reported and nothing fails.
    ScreenReport::SetSink({});
    state.Exit();
    state.Enter();
    // With the sink gone, finishing the opening adds nothing. The trace shows vm3 because the
    // counter runs on through all entries of the test.
    s_lastLook->FinishOpen();
    EXPECT_EQ(Take(), "close vm2 open vm3 ");
}

TEST_F(UIStatesTest, AWatchedScreenBesideItsMachineReportsItsViewsShowing) {
    ScreenReport::SetSink([](ScreenReport::ScreenEvent event, std::string_view state) {
        s_log += (event == ScreenReport::ScreenEvent::Entered ? "entered:" : "shown:") +
                 std::string(state) + " ";
    });
    // A titled screen beside a machine, as the shell's factories build them.
    auto titled = ferrox::ArrayRef<ObjectRef>::New(2);
    // The only part with a view, two MultiStates below the watched one. The "shown" report below
    // therefore depends on the watch finding views inside nested states.
    titled[0] = UIState::New(VmFactory(), LookFactory());
    titled[1] = UIIoC::Common::Fsm::DelegateState::New();
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = UIIoC::Common::Fsm::MultiState::New(titled);
    parts[1] = UIIoC::Common::Fsm::DelegateState::New();
    auto lab = ScreenReport::Watch(ferrox::NewString("CraftLaboratoryViewUIState"),
                                   UIIoC::Common::Fsm::MultiState::New(parts));
    auto& state = UIIoC::Common::Fsm::AsState(lab.Get());
    state.Enter();
    // The inner states are entered too, but only the outer one is watched, so a single "entered"
    // line appears.
    EXPECT_EQ(Take(), "entered:CraftLaboratoryViewUIState open vm1 ");
    s_lastLook->FinishOpen();
    EXPECT_EQ(Take(), "shown:CraftLaboratoryViewUIState ");
    // TearDown does not clear the sink, so the test does it here, before leaving the state.
    ScreenReport::SetSink({});
    state.Exit();
    Take();
}

TEST_F(UIStatesTest, AStartableStateShowsNothingUntilItsStartEventAndIgnoresASecondOne) {
    auto state = StartableUIState::New<StartEvent>(
        StartedViewModelFactory::Static([](ObjectRef evt) -> ObjectRef {
            return MakeVm(static_cast<StartEvent*>(evt.Get())->label);
        }),
        LookFactory());
    state->Enter();
    state->Exit(); // left idle: nothing to close
    EXPECT_EQ(Take(), "");
    state->Enter();
    auto start = ferrox::New<StartEvent>();
    start->label = "mission";
    // The first start event is accepted: the dispatch returns true, and the label "mission" passes
    // through the view model to the look, giving "open mission". The same event sent again returns
    // false and makes no second view.
    EXPECT_TRUE(state->DispatchEvent(UIIoC::Common::Fsm::EventKindOf<StartEvent>(), start));
    EXPECT_EQ(Take(), "open mission ");
    EXPECT_FALSE(state->DispatchEvent(UIIoC::Common::Fsm::EventKindOf<StartEvent>(), start));
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(static_cast<Vm*>(state->get_viewModel().Get())->name, "mission");
    state->Exit();
    EXPECT_EQ(Take(), "close mission ");
    s_lastLook->FinishClose();
    EXPECT_EQ(Take(), "destroy-view mission destroy mission ");
}

TEST_F(UIStatesTest, AScreenStateSpawnsItsViewUnderUI2DSetsItUpAndWiresIt) {
    using RegistrationTools::Factory;
    using RegistrationTools::ViewSetup;
    // The setup callback runs on the spawned view before the view model is wired, which the order
    // "spawn setup wire" pins down.
    auto setup = ViewSetup<VmView>::Static([](ferrox::Ref<VmView>) { s_log += "setup "; });
    auto state = RegistrationTools::CreateScreenUIState<Vm, VmView>(
        c, ferrox::NewString("View"),
        Factory<Vm>::Static([]() -> ferrox::Ref<Vm> { return MakeVm("home"); }), setup);
    state->Enter();
    EXPECT_EQ(Take(), "spawn setup wire home ");
    // An assertion that ends the test on failure, because the next line takes child 0 and needs it
    // to exist.
    ASSERT_EQ(s_root->get_transform()->get_childCount(), 1);
    auto view = s_root->get_transform()->GetChild(0)->get_gameObject();
    EXPECT_TRUE(view->get_activeSelf());
    state->Exit(); // a screen closes at once: view and view model go now
    EXPECT_EQ(Take(), "destroy home ");
}

TEST_F(UIStatesTest, SpawnNamesThePrefabAndTheMissingComponent) {
    try {
        RegistrationTools::Spawn<VmView>(c, ferrox::NewString("Bare"));
        // Reached only if Spawn returns normally. Without it, a Spawn that does not throw would
        // let the test pass this block unnoticed.
        FAIL() << "no failure";
    } catch (const ferrox::ScriptException& e) {
        // The type name comes from the class itself, so the expected text follows the class's full
        // name. The prefab's name is quoted as it was passed in.
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()),
                  "Prefab 'Bare' does not contain component of type '" +
                      ferrox::ClassOf<VmView>()->FullName() + "'");
    }
    EXPECT_TRUE(RegistrationTools::Spawn<VmView>(c, ferrox::NewString("View")));
}

TEST_F(UIStatesTest, ARegisteredDialogStateIsOneObjectUnderItsNameAndUsesTheDialogFactory) {
    c->Register<DialogAppearanceFactory>([](ferrox::Ref<DI::Container>) {
        return DialogAppearanceFactory::Static(
            [](ferrox::Ref<OndraEngine::GameObject>) -> ObjectRef {
                s_log += "dialog-look ";
                s_lastLook = ferrox::New<SlowLook>();
                // This factory receives the game object and not the view model, so the look gets a
                // fixed name. Hence "wire s" but "open d" in the trace.
                s_lastLook->name = "d";
                return s_lastLook;
            });
    });
    RegistrationTools::RegisterDialogUIState<Vm, VmView>(
        c, ferrox::NewString("SettingsUIState"), ferrox::NewString("View"),
        RegistrationTools::Factory<Vm>::Static([]() -> ferrox::Ref<Vm> { return MakeVm("s"); }));
    auto name = ferrox::NewString("SettingsUIState");
    ObjectRef a = c->Resolve<UIIoC::Common::Fsm::IState>(name);
    ObjectRef b = c->Resolve<UIIoC::Common::Fsm::IState>(name);
    // Resolving the name twice must give the same object, not two equal states.
    EXPECT_EQ(a.Get(), b.Get());
    UIIoC::Common::Fsm::AsState(a.Get()).Enter();
    EXPECT_EQ(Take(), "spawn wire s dialog-look open d ");
}

// Which appearance each create operation wraps its view in: the unnamed dialog delegate, the
// one named "Fullscreen", the pop-up delegate, or a plain screen appearance.
TEST_F(UIStatesTest, EachCreateOperationWrapsItsViewInItsKindOfAppearance) {
    auto look = [](const char* tag) {
        s_log += std::string(tag) + " ";
        s_lastLook = ferrox::New<SlowLook>();
        s_lastLook->name = tag;
        return ObjectRef(s_lastLook);
    };
    // A static copy can be used inside the registered callbacks without a capture. The lambda
    // itself captures nothing, so the copy stays valid whenever they run.
    static decltype(look) s_look = look;
    c->Register<DialogAppearanceFactory>([](ferrox::Ref<DI::Container>) {
        return DialogAppearanceFactory::Static(
            [](ferrox::Ref<OndraEngine::GameObject>) { return s_look("dialog-look"); });
    });
    // Same delegate type as the registration above, told apart only by its name. The different
    // tags reveal which of the two a create operation resolved.
    c->Register<DialogAppearanceFactory>(
        ferrox::NewString("Fullscreen"), [](ferrox::Ref<DI::Container>) {
            return DialogAppearanceFactory::Static(
                [](ferrox::Ref<OndraEngine::GameObject>) { return s_look("fullscreen-look"); });
        });
    c->Register<PopupAppearanceFactory>([](ferrox::Ref<DI::Container>) {
        return PopupAppearanceFactory::Static(
            [](ferrox::Ref<OndraEngine::GameObject>) { return s_look("popup-look"); });
    });
    using RegistrationTools::Factory;
    using RegistrationTools::StartedFactory;
    using RegistrationTools::ViewSetup;
    auto plain = Factory<Vm>::Static([]() -> ferrox::Ref<Vm> { return MakeVm("vm"); });
    auto started = StartedFactory<Vm, StartEvent>::Static(
        [](ferrox::Ref<StartEvent> e) -> ferrox::Ref<Vm> { return MakeVm(e->label); });
    auto setup = ViewSetup<VmView>::Static([](ferrox::Ref<VmView>) { s_log += "setup "; });
    auto view = ferrox::NewString("View");
    // One row per create operation: a label for failure messages, a maker, whether a start event
    // is needed, and the exact trace expected once the view is up.
    struct Case {
        const char* form;
        std::function<ObjectRef()> make;
        bool startable;
        const char* log;
    };
    namespace T = RegistrationTools;
    // The makers capture the test's locals by reference and run in the loop below while these are
    // alive. The two screen rows expect no look entry, since a screen uses none of the delegates
    // registered here.
    const Case cases[] = {
        {"screen", [&] { return ObjectRef(T::CreateScreenUIState<Vm, VmView>(c, view, plain)); },
         false, "spawn wire vm "},
        {"startable screen",
         [&] {
             return ObjectRef(
                 T::CreateScreenStartableUIState<Vm, VmView, StartEvent>(c, view, started));
         },
         true, "spawn wire go "},
        {"dialog", [&] { return ObjectRef(T::CreateDialogUIState<Vm, VmView>(c, view, plain)); },
         false, "spawn wire vm dialog-look open dialog-look "},
        {"startable dialog",
         [&] {
             return ObjectRef(
                 T::CreateDialogStartableUIState<Vm, VmView, StartEvent>(c, view, started));
         },
         true, "spawn wire go dialog-look open dialog-look "},
        {"full-screen dialog",
         [&] {
             return ObjectRef(T::CreateFullscreenDialogUIState<Vm, VmView>(c, view, plain, setup));
         },
         false, "spawn setup wire vm fullscreen-look open fullscreen-look "},
        {"startable full-screen dialog",
         [&] {
             return ObjectRef(T::CreateFullscreenDialogStartableUIState<Vm, VmView, StartEvent>(
                 c, view, started, setup));
         },
         true, "spawn setup wire go fullscreen-look open fullscreen-look "},
        {"startable pop-up",
         [&] {
             return ObjectRef(
                 T::CreateStartablePopupUIState<Vm, VmView, StartEvent>(c, view, started));
         },
         true, "spawn wire go popup-look open popup-look "},
    };
    for (const Case& k : cases) {
        ObjectRef state = k.make();
        EXPECT_EQ(Take(), "") << k.form; // building instantiates nothing
        auto& s = UIIoC::Common::Fsm::AsState(state.Get());
        s.Enter();
        if (k.startable) {
            EXPECT_EQ(Take(), "") << k.form; // idle until started
            auto start = ferrox::New<StartEvent>();
            start->label = "go";
            // For the startable dialog, "go" names the view model, so this one call yields "spawn
            // wire go dialog-look open dialog-look". The other startable rows differ only in setup
            // and look.
            s.Dispatch<StartEvent>(start);
        }
        EXPECT_EQ(Take(), k.log) << k.form;
        s.Exit();
        // Screen rows make no SlowLook, so the reference is null for them. For the others the
        // close must be finished by hand.
        if (s_lastLook)
            s_lastLook->FinishClose();
        // Cleared so that a following screen row does not finish the look of an earlier row. The
        // Take after it discards the closing entries, so the next row starts with an empty trace.
        s_lastLook = nullptr;
        Take();
    }
}

TEST_F(UIStatesTest, LeavingAStateNeverEnteredIsANullReference) {
    auto state = UIState::New(VmFactory(), LookFactory());
    // Exit needs what Enter has made. This differs from the startable state, which may be left
    // without ever showing a view, provided it was entered.
    EXPECT_THROW(state->Exit(), ferrox::ScriptException);
}

} // namespace StateTesting

// Registers the test classes declared above with FERROX_CLASS. A new class of that kind belongs in
// this list as well.
void RegisterStateTestClasses(ferrox::Image& image) {
    using namespace StateTesting;
    ferrox::RegisterClass<Vm>(image, "Tests");
    ferrox::RegisterClass<SlowLook>(image, "Tests");
    ferrox::RegisterClass<StartEvent>(image, "Tests");
    ferrox::RegisterClass<VmView>(image, "Tests");
    ferrox::RegisterClass<FakePrefabs>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
