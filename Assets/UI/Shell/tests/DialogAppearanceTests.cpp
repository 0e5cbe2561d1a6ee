// The animated dialog appearances over real game objects and the kit's tweens, the dialog
// factories of the container (stacking, input hooks, limits) and the small shared dialogs
// (confirmation, message, not enough resources) from their commands to their answers.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Dialogs/SystemDialogs.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace SmallDialogTesting {

using Dialogs::ITweenedAppearance;
using Dialogs::TweenedDialogAppearance;
using Dialogs::UpTweenedDialogAppearance;
using UIIoC::Common::Localization::LabelLocalization;
using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::IAppearance;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;

// The shared record of what happened. Each helper appends a word and a space, and the tests
// compare the whole string, so order, repeats and extra calls all show up. It is static because
// the container's lambdas capture nothing.
static std::string s_log;
// Counts the dialogs made through CreateInstance, which lets a test show that a refused command
// made none.
static int s_made = 0;
// The dialog most recently made by the prefab factory. The commands do not return their game
// object, so the tests reach it here.
static ferrox::Ref<OndraEngine::GameObject> s_last;

// Turns a word and an optional function into an action that can be passed as a callback or
// subscribed to an event.
class Probe final : public System::Object {
    FERROX_CLASS(Probe, System::Object)
public:
    Probe() = default;
    std::string tag;
    std::function<void()> also;
    void Run() {
        // The word goes in before the extra function runs, so anything that function logs follows
        // it. An empty tag still leaves one space.
        s_log += tag + " ";
        if (also)
            also();
    }
    static ferrox::Ref<System::Action<>> Make(std::string tag, std::function<void()> also = {}) {
        // A new probe for each call, so the actions made here do not share a tag or function.
        auto p = ferrox::New<Probe>();
        p->tag = std::move(tag);
        p->also = std::move(also);
        return System::Action<>::Create<&Probe::Run>(p);
    }
};
FERROX_DESCRIBE(Probe) {}

// A click blocker that only logs being opened and closed. It raises none of its own events, so
// nothing waiting on them would go on.
class Background final : public System::Object, public IAppearance {
    FERROX_CLASS(Background, System::Object)
public:
    Background() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override { s_log += "blocker-open "; }
    void Close() override { s_log += "blocker-close "; }
    void Destroy() override {}
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_DECLARE_FIELD)
};
FERROX_DESCRIBE(Background) {
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
}

// Adds a named child with one component and returns the component, so that a dialog's fields can
// be filled in a single line each.
template <class T> ferrox::Ref<T> Part(const GoRef& parent, const char* name) {
    auto child = OndraEngine::GameObject::New(S(name).Get());
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    return child->AddComponent<T>();
}

ferrox::Ref<LabelLocalization> LocalizedPart(const GoRef& parent, const char* name) {
    auto label = Part<UILabel>(parent, name);
    // The localization sits on the label's own object and is linked by hand, since the dialogs set
    // their text through it.
    auto text = label->get_gameObject()->AddComponent<LabelLocalization>();
    text->label = label;
    return text;
}

// A dialog prefab: a position tween (two frames long) played by a tween player and the named
// kind's appearance ("Tweened", "Bare" or an up-tweened one) and dialog component.
GoRef MakeDialog(const std::string& name) {
    // The name selects the kind. Only "Bare" and "Tweened" are special; any other name, such as
    // "Plain", gets the up-tweened appearance, and the three dialog names add their component on
    // top.
    auto go = OndraEngine::GameObject::New(S(name.c_str()).Get());
    // Returns before the object is hidden, so a bare dialog stays active and has neither a tween
    // nor an appearance.
    if (name == "Bare")
        return go;
    auto tween = go->AddComponent<TweenPosition>();
    tween->duration = 0.04f;
    // The tween must not start by itself. The tests read this flag to see on which frame the
    // appearance plays it.
    tween->set_enabled(false);
    auto player = go->AddComponent<UIPlayTween>();
    if (name == "Tweened") {
        go->AddComponent<TweenedDialogAppearance>()->tweenPlayer = player;
    } else {
        // SetVerticalLimits writes the tween's ends and the bounding widget's height, so all three
        // references are set here.
        auto up = go->AddComponent<UpTweenedDialogAppearance>();
        up->tweenPlayer = player;
        up->tweenPosition = tween;
        up->boundingWidget = Part<UIWidget>(go, "Bounds");
    }
    if (name == "ConfirmationDialog") {
        auto d = go->AddComponent<ConfirmationDialog>();
        d->captionLabel = Part<UILabel>(go, "Caption");
        d->messageLabel = Part<UILabel>(go, "Message");
        d->closeButton = Part<UIButton>(go, "Close");
        d->yesButton = Part<UIButton>(go, "Yes");
        d->noButton = Part<UIButton>(go, "No");
        // Called by hand once the parts are assigned, because AddComponent returned before any of
        // them was set.
        d->Awake();
    } else if (name == "MessageDialog") {
        auto d = go->AddComponent<MessageDialog>();
        // Despite their names these two fields hold plain labels, so the tests read get_text from
        // them.
        d->captionLocalization = Part<UILabel>(go, "Caption");
        d->messageLocalization = Part<UILabel>(go, "Message");
        d->closeButton = Part<UIButton>(go, "Close");
        d->crossButton = Part<UIButton>(go, "Cross");
        d->Awake();
    } else if (name == "NotEnoughResourcesDialog") {
        auto d = go->AddComponent<NotEnoughResourcesDialog>();
        // Here the fields hold localization components, and the tests read the nonlocalized text
        // handed to them rather than the label.
        d->captionLocalization = LocalizedPart(go, "Caption");
        d->messageLocalization = LocalizedPart(go, "Message");
        d->hcPrice = LocalizedPart(go, "Price");
        d->hcPriceLabel = LocalizedPart(go, "PriceLabel");
        d->cancelButtonLabel = LocalizedPart(go, "CancelLabel");
        d->closeButton = Part<UIButton>(go, "Close");
        d->instantButton = Part<UIButton>(go, "Instant");
        d->cancelButton = Part<UIButton>(go, "Cancel");
        d->Awake();
    }
    go->SetActive(false); // a prefab's root starts hidden
    return go;
}

// Builds each dialog in code from its name instead of loading an asset. Every request gives a new
// object.
class Prefabs final : public System::Object,
                      public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(Prefabs, System::Object)
public:
    Prefabs() = default;
    GoRef CreatePrefab(System::String* name) override { return MakeDialog(ferrox::ToUtf8(name)); }
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        // Parented before it is handed out, because a dialog taking its vertical limits needs the
        // UI root above it.
        go->get_transform()->SetParent(parent, false);
        // Counted here and not in CreatePrefab, so dialogs the tests build directly through
        // MakeDialog change neither s_made nor s_last.
        ++s_made;
        s_last = go;
        return go;
    }
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        // Returns the object it was given, without copying it and without using the parent.
        return GoRef(prefab);
    }
};
FERROX_DESCRIBE(Prefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Static so that the captureless registration lambdas can reach it. They read it when they run, so
// it has to be set before anything is resolved.
static GoRef s_root;
static ferrox::Ref<Background> s_background;
static ObjectRef s_blockerAppearance; // a test's own click blocker, instead of s_background

// Each test gets a new UI root and a container with the dialog registrations. Everything outside
// the dialogs, such as input, sound, prefabs and the click blocker, is replaced by helpers that
// write to s_log.
class DialogAppearanceTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_log.clear();
        s_made = 0;
        // The sound hook is shared by the whole process. It is kept here and put back in TearDown,
        // or later tests would go on logging to this file's record.
        saved = StackedSlot::s_smallShownSound;
        StackedSlot::s_smallShownSound = [] { s_log += "popup-sound "; };
        // The 2D root: 1136 units high whatever the screen.
        s_root = OndraEngine::GameObject::New(S("UI2D").Get());
        auto root = s_root->AddComponent<UIRoot>();
        // A fixed height makes the limits independent of the screen: the expected 1040 is 1136
        // less the 96 of the main bar.
        root->scalingStyle = UIRootScaling::FixedSize;
        root->manualHeight = 1136;
        s_background = ferrox::New<Background>();
        // A container for each test, so the dialog slots begin empty.
        c = DI::Container::New();
        RegisterBase(c);
        DialogAppearanceFactoryRegistration::Register(c);
        ConfirmationDialogRegistration::Register(c);
        MessageDialogRegistration::Register(c);
        NotEnoughResourcesDialogRegistration::Register(c);
    }
    void TearDown() override {
        StackedSlot::s_smallShownSound = saved;
        // Takes with it every dialog and panel still parented to the root. Objects made outside it
        // are destroyed by their tests.
        if (OndraEngine::IsAlive(s_root))
            OndraEngine::Object::DestroyImmediate(s_root.Get());
        // Statics outlive the test, so they are cleared to keep destroyed objects from reaching
        // the next one.
        s_root = nullptr;
        s_last = nullptr;
        s_background = nullptr;
        s_blockerAppearance = nullptr;
        EngineApiTest::TearDown();
    }
    // What the scene's layout and the main bar register for the dialogs.
    static void RegisterBase(const CRef& c) {
        // Takes the container as an argument because the default registration test fills a second
        // one the same way.
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<Prefabs>(); });
        c->Register<OndraEngine::Transform>(S(kUI2D), [](CRef) { return s_root->get_transform(); });
        // Chooses the blocker when the container asks for it, so a test can put its own in
        // s_blockerAppearance after SetUp, as long as nothing has resolved it yet.
        c->Register<IAppearance>(S("clickBlockerAppearance"), [](CRef) -> ObjectRef {
            return s_blockerAppearance ? s_blockerAppearance : ObjectRef(s_background);
        });
        // The bar height kept free at the top: it turns the upper limit from 1136 into 1040 for
        // every dialog that is not fullscreen.
        c->Register<std::int32_t>(S("MAIN_BAR_TOP_HEIGHT"), [](CRef) { return std::int32_t(96); });
        c->Register<EnableInputCommand>([](CRef c) {
            // Logs each switch of the input, so a slide that blocks input without freeing it again
            // is visible as an unpaired word.
            return EnableInputCommand::Bind(
                c, [](DI::Container*, bool on) { s_log += on ? "input-on " : "input-off "; });
        });
        c->Register<OnDialogAppearing>([](CRef c) {
            return OnDialogAppearing::Bind(c, [](DI::Container*) { s_log += "appearing "; });
        });
    }
    // A dialog object under the root, as the prefab factory makes it.
    GoRef Dialog(const char* name) {
        // Bypasses the Prefabs factory and so leaves s_made and s_last alone. The dialog is still
        // hidden, unless it is a bare one.
        GoRef go = MakeDialog(name);
        go->get_transform()->SetParent(s_root->get_transform().Get(), false);
        return go;
    }
    StackedSlot& Slot(const char* name = "dialogStackedSlot") {
        // The cast to the concrete slot gives access to Count. The tests rely on the container
        // returning the same slot the dialogs were pushed on.
        return *static_cast<StackedSlot*>(c->Resolve<IStackedSlot>(S(name)).Get());
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // A template because the two dialog appearances are watched through their own types, which
    // offer the transition events besides those of the plain appearance.
    template <class A> static void Watch(A& a) {
        a.add_onOpening(Probe::Make("opening"));
        a.add_onOpened(Probe::Make("opened"));
        a.add_onClosing(Probe::Make("closing"));
        a.add_onClosed(Probe::Make("closed"));
        a.add_onDestroyed(Probe::Make("destroyed"));
        a.add_onTransitionStarted(Probe::Make("started"));
        a.add_onTransitionFinished(Probe::Make("finished"));
    }
    static float Y(const GoRef& go) { return go->get_transform()->get_localPosition().y; }
    StackedSlot::SmallShownSound saved = nullptr;
    CRef c;
};

// --- the components

TEST_F(DialogAppearanceTest, BothKindsOpenTwoFramesLaterAndReportEveryTransition) {
    for (const char* kind : {"Tweened", "Plain"}) {
        s_log.clear();
        GoRef go = Dialog(kind);
        // A missing component gives null, which stays null when converted to the interface, so the
        // second lookup can follow. "Plain" ends up with the up-tweened kind.
        IAppearance* a = go->GetComponent<TweenedDialogAppearance>().Get();
        if (!a)
            a = go->GetComponent<UpTweenedDialogAppearance>().Get();
        ASSERT_TRUE(a) << kind;
        auto tween = go->GetComponent<TweenPosition>();
        if (auto t = go->GetComponent<TweenedDialogAppearance>())
            Watch(*t);
        else
            Watch(*go->GetComponent<UpTweenedDialogAppearance>());
        a->Open();
        EXPECT_TRUE(go->get_activeSelf());
        // Opening shows the object and reports at once, before the tween moves.
        EXPECT_EQ(s_log, "opening started ") << kind;
        // The tween has to be still off after one frame and on after the second, so the start is
        // delayed by exactly two frames.
        Frames(1);
        EXPECT_FALSE(tween->get_enabled()) << kind;
        Frames(1);
        EXPECT_TRUE(tween->get_enabled()) << kind; // played forwards on the second frame
        // Enough for the 0.04 s tween to end, with frames to spare.
        Frames(4);
        EXPECT_EQ(s_log, "opening started opened finished ") << kind;
        s_log.clear();
        a->Close();
        // Closing starts in the call itself, without the two-frame wait. The end is ordered
        // differently as well: opened comes before finished, but finished comes before closed.
        EXPECT_EQ(s_log, "closing started ") << kind; // backwards within the call
        Frames(4);
        EXPECT_EQ(s_log, "closing started finished closed ") << kind;
        EXPECT_FALSE(go->get_activeSelf()) << kind;
    }
}

// A screen whose list panel draws after the screen's own widgets: a dialog opened over it, its
// panel asking for the screen's first queue, draws over the list as well.
TEST_F(DialogAppearanceTest, AnOpenedDialogDrawsOverEveryPanelOfTheScreenBehind) {
    for (const char* kind : {"Tweened", "Plain"}) {
        GoRef screen = OndraEngine::GameObject::New(S("Screen").Get());
        screen->AddComponent<UIPanel>();
        auto list = NGUITools::AddChild(screen.Get())->AddComponent<UIPanel>();
        // Lifts the list above its own screen's panel in the render queue, so a dialog that only
        // beat the screen's panel would still be drawn below the list.
        list->startingRenderQueue = 3100;
        GoRef go = Dialog(kind);
        auto panel = go->AddComponent<UIPanel>();
        IAppearance* a = go->GetComponent<TweenedDialogAppearance>().Get();
        if (!a)
            a = go->GetComponent<UpTweenedDialogAppearance>().Get();
        ASSERT_TRUE(a) << kind;
        a->Open();
        // Read straight after Open without a frame between, so the dialog must have been brought
        // forward inside the call.
        const std::vector<ferrox::Ref<UIPanel>> order = UIPanel::DrawingOrder();
        ASSERT_FALSE(order.empty()) << kind;
        // The last panel in the order is drawn on top.
        EXPECT_EQ(order.back().Get(), panel.Get()) << kind;
        // Lets the opening finish before the screen goes. The dialog of the first pass stays, so
        // in the second pass the new one must also come out above it.
        Frames(6);
        OndraEngine::Object::DestroyImmediate(screen.Get());
    }
}

TEST_F(DialogAppearanceTest, ClosingAHiddenDialogClosesAtOnceWithoutTransitions) {
    GoRef go = Dialog("Plain");
    auto a = go->GetComponent<UpTweenedDialogAppearance>();
    Watch(*a);
    // The dialog is still hidden as a prefab, so there is nothing to slide: both events come
    // within the call and no transition is reported.
    a->Close();
    EXPECT_EQ(s_log, "closing closed ");
}

TEST_F(DialogAppearanceTest, InterruptedTransitionsAreReportedFinishedSoInputStaysBalanced) {
    GoRef go = Dialog("Tweened");
    auto a = go->GetComponent<TweenedDialogAppearance>();
    Watch(*a);
    a->Open();
    // The second Open ends the transition of the first before starting its own. Each started thus
    // gets one finished, on which the input hooks depend.
    a->Open();
    EXPECT_EQ(s_log, "opening started opening finished started ");
    Frames(6);
    // Two openings were asked for, but only one of them arrives, so opened is reported once.
    EXPECT_EQ(s_log, "opening started opening finished started opened finished ");

    // Destroyed while it slides: the running transition finishes once, then nothing follows.
    s_log.clear();
    a->Close();
    // Destroying mid-slide reports the transition as finished, or input would stay off, but it
    // does not report closed, because the close never completed.
    a->Destroy();
    EXPECT_EQ(s_log, "closing started finished destroyed ");
    // The frames would let a tween or a delayed call that survived the destruction report
    // something more.
    Frames(4);
    EXPECT_EQ(s_log, "closing started finished destroyed ");
    EXPECT_FALSE(OndraEngine::IsAlive(go));
}

TEST_F(DialogAppearanceTest, VerticalLimitsFollowTheRootHeight) {
    struct Case {
        std::int32_t top, bottom;
        float from, to;
        std::int32_t height;
    };
    for (const Case& k :
         {Case{96, 0, 0, 1040, 1040}, Case{0, 0, 0, 1136, 1136}, Case{100, 50, 50, 1036, 986}}) {
        // A new dialog for each case, so no limit is left over from the previous one.
        GoRef go = Dialog("Plain");
        auto a = go->GetComponent<UpTweenedDialogAppearance>();
        a->SetVerticalLimits(k.top, k.bottom);
        EXPECT_EQ(a->tweenPosition->from.y, k.from) << k.top << "," << k.bottom;
        EXPECT_EQ(a->tweenPosition->to.y, k.to) << k.top << "," << k.bottom;
        EXPECT_EQ(a->boundingWidget->get_height(), k.height) << k.top << "," << k.bottom;
        EXPECT_EQ(Y(go), k.from) << "placed at its start at once";
    }
    GoRef go = Dialog("Plain");
    auto a = go->GetComponent<UpTweenedDialogAppearance>();
    // Sets the two ends directly, without the root's height, and also moves the dialog to its
    // start at once.
    a->SetTweenLimits(-920, 0);
    EXPECT_EQ(Y(go), -920.0f);
    // No dialog built by MakeDialog has an alpha tween, so one is added to show that both tweens
    // take the new duration.
    a->tweenAlpha = go->AddComponent<TweenAlpha>();
    a->SetTweenDuration(0.25f);
    EXPECT_EQ(a->tweenPosition->duration, 0.25f);
    EXPECT_EQ(a->tweenAlpha->duration, 0.25f);

    // Outside a UI root there are no limits to take.
    GoRef loose = MakeDialog("Plain");
    EXPECT_NE(Raised([&] {
                  loose->GetComponent<UpTweenedDialogAppearance>()->SetVerticalLimits(0, 0);
              }).find("NullReferenceException"),
              std::string::npos);
    // It has no parent, so TearDown would not reach it.
    OndraEngine::Object::DestroyImmediate(loose.Get());
}

// --- the factories

TEST_F(DialogAppearanceTest, EveryFactoryStacksItsDialogAndBlocksInputWhileItSlides) {
    using Make = std::function<ObjectRef(DI::Container&, const GoRef&)>;
    // Lists, for each factory, how it is invoked, whether its dialog counts as small, which slot
    // it uses and where the slide starts and ends.
    struct Case {
        const char* name;
        Make make;
        bool small;
        const char* slot;
        float from, to;
    };
    const Case cases[] = {
        {"dialog",
         [](auto& c, auto& go) {
             // The container parameter is auto, so its type is only known when the lambda is used,
             // and the template keyword is needed to call Resolve with a type.
             return c.template Resolve<DialogAppearanceFactory>()->Invoke(go);
         },
         false, "dialogStackedSlot", 0, 1040},
        {"small",
         [](auto& c, auto& go) {
             return c.template Resolve<SmallDialogAppearanceFactory>()->Invoke(go);
         },
         true, "dialogStackedSlot", 0, 1040},
        {"fullscreen dialog",
         [](auto& c, auto& go) {
             // The fullscreen variant ignores the main bar and slides the full 1136 rather than
             // 1040.
             return c.template Resolve<DialogAppearanceFactory>(S("Fullscreen"))->Invoke(go);
         },
         false, "dialogStackedSlot", 0, 1136},
        {"popup",
         [](auto& c, auto& go) { return c.template Resolve<PopupAppearanceFactory>()->Invoke(go); },
         true, "dialogStackedSlot", 0, 1040},
        {"up-tweened",
         [](auto& c, auto& go) {
             return c.template Resolve<UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
         },
         false, "dialogStackedSlot", 0, 1040},
        {"no blur",
         [](auto& c, auto& go) {
             // Uses a slot of its own, so the loop counts the dialogs in the slot named by the
             // case.
             return c.template Resolve<UpTweenedStackedDialogAppearanceFactory>(S("NoBlur"))
                 ->Invoke(go);
         },
         false, "dialogStackedSlotNoBlur", 0, 1040},
        {"up-tweened fullscreen",
         [](auto& c, auto& go) {
             return c.template Resolve<UpTweenedStackedDialogAppearanceFactory>(S("Fullscreen"))
                 ->Invoke(go);
         },
         false, "dialogStackedSlot", 0, 1136},
        {"up-tweened small",
         [](auto& c, auto& go) {
             // The caller gives the start here. The dialog comes up from -920, below the screen,
             // and stops at 0.
             return c.template Resolve<UpTweenedStackedSmallDialogAppearanceFactory>()->Invoke(
                 go, -920);
         },
         true, "dialogStackedSlot", -920, 0},
    };
    for (const Case& k : cases) {
        s_log.clear();
        GoRef go = Dialog("Plain");
        ObjectRef made = k.make(*c, go);
        auto* stacked = dynamic_cast<StackedDialogAppearance*>(made.Get());
        ASSERT_TRUE(stacked) << k.name;
        EXPECT_EQ(stacked->get_small(), k.small) << k.name;
        auto up = go->GetComponent<UpTweenedDialogAppearance>();
        // The stacked appearance wraps the component already on the dialog rather than adding
        // another one.
        EXPECT_EQ(stacked->_decoratedAppearance.Get(), up.Get()) << k.name;
        EXPECT_EQ(up->tweenPosition->from.y, k.from) << k.name;
        EXPECT_EQ(up->tweenPosition->to.y, k.to) << k.name;
        // The factory replaces the 0.04 s set by MakeDialog.
        EXPECT_EQ(up->tweenPosition->duration, kDialogTweenDuration) << k.name;
        EXPECT_EQ(s_log, "") << k.name << ": nothing shown before it is opened";
        stacked->Open();
        EXPECT_EQ(Slot(k.slot).Count(), 1) << k.name;
        // The order counts: input is off before anything shows, a small dialog plays its sound
        // next, and the blocker opens last.
        EXPECT_EQ(s_log, std::string("input-off appearing ") + (k.small ? "popup-sound " : "") +
                             "blocker-open ")
            << k.name;
        s_log.clear();
        // Long enough for the two-frame wait and the whole slide, after which input must be back
        // on once.
        Frames(20);
        EXPECT_EQ(s_log, "input-on ") << k.name;
        EXPECT_EQ(Y(go), k.to) << k.name;
        s_log.clear();
        stacked->Close();
        Frames(20);
        // The hooks run for the closing slide as well, so input goes off and on again. The blocker
        // closes after that, the stack being empty.
        EXPECT_EQ(s_log, "input-off appearing input-on blocker-close ") << k.name;
        EXPECT_EQ(Slot(k.slot).Count(), 0) << k.name;
        EXPECT_FALSE(OndraEngine::IsAlive(go)) << k.name << ": destroyed once closed";
    }
}

TEST_F(DialogAppearanceTest, ATweenedDialogIsTakenAsItIsAndTheNamedFactoriesAddNoHooks) {
    EXPECT_EQ(c->Resolve<float>(S("DIALOG_TWEEN_DURATION")), 0.25f);
    GoRef go = Dialog("Tweened");
    ObjectRef made = c->Resolve<DialogAppearanceFactory>()->Invoke(go);
    auto* stacked = dynamic_cast<StackedDialogAppearance*>(made.Get());
    ASSERT_TRUE(stacked);
    // With a tweened component present the factory wraps it as it is, so no limits are needed and
    // none are set.
    EXPECT_EQ(stacked->_decoratedAppearance.Get(),
              go->GetComponent<TweenedDialogAppearance>().Get());
    EXPECT_EQ(DialogAppearanceFactoryRegistration::GetAppearance(c, go).Get(),
              go->GetComponent<TweenedDialogAppearance>().Get());

    // A bare dialog has no appearance of its own, so the component each named factory looks for is
    // added by the test.
    GoRef framework = Dialog("Bare");
    auto tweened = framework->AddComponent<UIIoC::Common::Views::Appearances::TweenedAppearance>();
    ObjectRef named = c->Resolve<NamedDialogAppearanceFactory>(S("DialogTweenedAppearanceFactory"))
                          ->Invoke(framework);
    // A static cast, as the previous factory call has shown a stacked appearance and the named
    // ones return the same kind.
    EXPECT_EQ(static_cast<StackedDialogAppearance*>(named.Get())->_decoratedAppearance.Get(),
              tweened.Get());
    GoRef animated = Dialog("Bare");
    auto clip = animated->AddComponent<UIIoC::Common::Views::Appearances::AnimatedAppearance>();
    named = c->Resolve<NamedDialogAppearanceFactory>(S("DialogAnimatedAppearanceFactory"))
                ->Invoke(animated);
    EXPECT_EQ(static_cast<StackedDialogAppearance*>(named.Get())->_decoratedAppearance.Get(),
              clip.Get());
}

// The named factories' appearances do not bring their dialog forward as it opens: the factory
// does, so the dialog draws over the screen (and the click blocker goes under it).
TEST_F(DialogAppearanceTest, TheNamedFactoriesBringTheirDialogOverTheScreen) {
    struct Case {
        const char* factory;
        // Adds the component the factory under test wraps. The first factory needs none, so its
        // function does nothing.
        void (*equip)(OndraEngine::GameObject&);
    };
    const Case cases[] = {
        {"GameObjectStackedDialogAppearanceFactory", [](OndraEngine::GameObject&) {}},
        {"DialogTweenedAppearanceFactory",
         [](OndraEngine::GameObject& go) {
             go.AddComponent<UIIoC::Common::Views::Appearances::TweenedAppearance>();
         }},
        {"DialogAnimatedAppearanceFactory",
         [](OndraEngine::GameObject& go) {
             go.AddComponent<UIIoC::Common::Views::Appearances::AnimatedAppearance>();
         }},
    };
    for (const Case& c0 : cases) {
        GoRef screen = OndraEngine::GameObject::New(S("Screen").Get());
        // A depth well above the one a new panel starts with, so the dialog comes out on top only
        // if its depth is really raised.
        screen->AddComponent<UIPanel>()->set_depth(7);
        GoRef go = Dialog("Bare");
        auto panel = go->AddComponent<UIPanel>();
        c0.equip(*go);
        // The dialog is only made, not opened, so the new depth must come from the factory.
        c->Resolve<NamedDialogAppearanceFactory>(S(c0.factory))->Invoke(go);
        const std::vector<ferrox::Ref<UIPanel>> order = UIPanel::DrawingOrder();
        ASSERT_FALSE(order.empty()) << c0.factory;
        EXPECT_EQ(order.back().Get(), panel.Get()) << c0.factory;
        EXPECT_GT(panel->get_depth(), 7) << c0.factory;
        // Both objects go, so the panels of one case do not enter the drawing order of the next.
        OndraEngine::Object::DestroyImmediate(screen.Get());
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

TEST_F(DialogAppearanceTest, ADialogWithoutItsAppearanceFailsWhileBuildingAndNothingIsPushed) {
    GoRef bare = Dialog("Bare");
    // Each factory is given the same bare object and must raise while building, not later when the
    // dialog is opened.
    for (auto make : std::initializer_list<std::function<void()>>{
             [&] { c->Resolve<DialogAppearanceFactory>()->Invoke(bare); },
             [&] { c->Resolve<TweenedStackedDialogAppearanceFactory>()->Invoke(bare); },
             [&] { c->Resolve<UpTweenedStackedDialogAppearanceFactory>()->Invoke(bare); },
             [&] {
                 c->Resolve<UpTweenedStackedSmallDialogAppearanceFactory>()->Invoke(bare, -920);
             }}) {
        EXPECT_NE(Raised(make).find("NullReferenceException"), std::string::npos);
    }
    // An empty slot and an empty log show that the failure came before input was switched off;
    // otherwise the game would stay blocked with no dialog to close.
    EXPECT_EQ(Slot().Count(), 0);
    EXPECT_EQ(s_log, "");
}

// --- the small dialogs

TEST_F(DialogAppearanceTest, TheConfirmationAnswersOnceAfterItWasPopped) {
    struct Case {
        const char* button;
        const char* answer;
    };
    // The close button gives the same answer as No.
    for (const Case& k : {Case{"Yes", "yes"}, Case{"No", "no"}, Case{"Close", "no"}}) {
        s_log.clear();
        // Logs the size of the slot at the moment the answer arrives. A 0 shows that the dialog
        // has already left the stack, so an answer may open another dialog.
        auto popped = [this] { s_log += "(in slot " + std::to_string(Slot().Count()) + ") "; };
        c->Resolve<ConfirmationDialogCommand>()->Invoke(
            S("Leave?"), S("Really leave"), Probe::Make("yes", popped), Probe::Make("no", popped));
        ASSERT_TRUE(s_last);
        auto dialog = s_last->GetComponent<ConfirmationDialog>();
        // The caption is put in capitals and the message is left as it is.
        EXPECT_EQ(Text(dialog->captionLabel->get_text()), "LEAVE?");
        EXPECT_EQ(Text(dialog->messageLabel->get_text()), "Really leave");
        Frames(20);
        s_log.clear();
        // Compared through std::string, since == on two character pointers would compare
        // addresses.
        ferrox::Ref<UIButton> button = k.button == std::string("Yes")  ? dialog->yesButton
                                       : k.button == std::string("No") ? dialog->noButton
                                                                       : dialog->closeButton;
        // Runs the handlers on the button's click list, as a click would.
        EventDelegate::Execute(button->onClick.Get());
        // Pressed again while it slides out: the dialog has already answered.
        EventDelegate::Execute(button->onClick.Get());
        // Read before any frame passes: the answer comes within the press while the dialog is
        // still sliding out, and the second press adds nothing.
        EXPECT_EQ(s_log, std::string("input-off appearing ") + k.answer + " (in slot 0) ")
            << k.button;
        Frames(20);
        EXPECT_FALSE(OndraEngine::IsAlive(dialog)) << k.button;
    }
}

TEST_F(DialogAppearanceTest, TheConfirmationFactorySlidesUpFromBelowOnceOpened) {
    // Unlike the command, the factory only builds the dialog. It stays hidden and out of the slot
    // until the caller opens it.
    ObjectRef made = c->Resolve<ConfirmationDialogFactory>(S("ConfirmationDialogFactory"))
                         ->Invoke(S("Caption"), S("Text"), Probe::Make("yes"), Probe::Make("no"));
    GoRef go = s_last;
    EXPECT_FALSE(go->get_activeSelf());
    EXPECT_EQ(Slot().Count(), 0);
    EXPECT_EQ(Y(go), -920.0f);
    dynamic_cast<IAppearance*>(made.Get())->Open();
    Frames(1);
    EXPECT_EQ(Y(go), -920.0f); // the slide starts on the second frame
    // Eight frames after opening, the dialog must be strictly between its ends, which shows that
    // it slides and does not jump.
    Frames(7);
    const float midway = Y(go);
    EXPECT_GT(midway, -920.0f);
    EXPECT_LT(midway, 0.0f);
    Frames(10);
    EXPECT_EQ(Y(go), 0.0f); // 0.25 s later
}

TEST_F(DialogAppearanceTest, TheMessageDialogReportsItsCloseOnceWhicheverWayItCloses) {
    enum class Way { Close, Cross, Callback, ButtonThenCallback, CallbackThenButton };
    // Covers both buttons, the returned action, and a button and the action used together in
    // either order.
    for (Way way : {Way::Close, Way::Cross, Way::Callback, Way::ButtonThenCallback,
                    Way::CallbackThenButton}) {
        s_log.clear();
        // The command hands back an action that closes the dialog from code. It must share the
        // "already closed" state with the buttons, or the caller would be told twice.
        ferrox::Ref<System::Action<>> close = c->Resolve<MessageDialogCommand>()->Invoke(
            S("Note"), S("Something happened"), Probe::Make("closed"));
        ASSERT_TRUE(close);
        auto dialog = s_last->GetComponent<MessageDialog>();
        EXPECT_EQ(Text(dialog->captionLocalization->get_text()), "NOTE");
        Frames(20);
        s_log.clear();
        auto press = [&](const ferrox::Ref<UIButton>& b) {
            EventDelegate::Execute(b->onClick.Get());
        };
        switch (way) {
        case Way::Close:
            press(dialog->closeButton);
            break;
        case Way::Cross:
            press(dialog->crossButton);
            break;
        case Way::Callback:
            close->Invoke();
            break;
        case Way::ButtonThenCallback:
            press(dialog->closeButton);
            close->Invoke();
            break;
        case Way::CallbackThenButton:
            close->Invoke();
            press(dialog->crossButton);
            break;
        }
        // One closed for each way, reported as the slide starts and not when it ends.
        EXPECT_EQ(s_log, "input-off appearing closed ") << static_cast<int>(way);
        Frames(20);
        EXPECT_FALSE(OndraEngine::IsAlive(dialog));
        // The dialog is destroyed by now, so the action must cope with being called by someone who
        // kept it.
        close->Invoke(); // long after: still nothing
        EXPECT_EQ(s_log, "input-off appearing closed input-on blocker-close ")
            << static_cast<int>(way);
    }
}

TEST_F(DialogAppearanceTest, NotEnoughResourcesOffersTheInstantPriceAndCancels) {
    struct Case {
        const char* button;
        const char* answer;
    };
    for (const Case& k :
         {Case{"Instant", "instant"}, Case{"Cancel", "cancel"}, Case{"Close", "cancel"}}) {
        s_log.clear();
        // The price is passed as a number and shown as the text "150". The caption is put in
        // capitals while the message and button texts are kept.
        c->Resolve<NotEnoughResourcesDialogCommand>()->Invoke(
            S("Short of gold"), S("Buy the rest?"), 150, S("Finish now"), S("Later"),
            Probe::Make("instant"), Probe::Make("cancel"));
        GoRef go = s_last;
        auto dialog = go->GetComponent<NotEnoughResourcesDialog>();
        EXPECT_EQ(Text(dialog->captionLocalization->get_nonLocalizedText()), "SHORT OF GOLD");
        EXPECT_EQ(Text(dialog->messageLocalization->get_nonLocalizedText()), "Buy the rest?");
        EXPECT_EQ(Text(dialog->hcPrice->get_nonLocalizedText()), "150");
        EXPECT_EQ(Text(dialog->hcPriceLabel->get_nonLocalizedText()), "Finish now");
        EXPECT_EQ(Text(dialog->cancelButtonLabel->get_nonLocalizedText()), "Later");
        // Already at its start below the screen, although the command has opened it: the slide has
        // not begun.
        EXPECT_EQ(Y(go), -920.0f);
        Frames(20);
        EXPECT_EQ(Y(go), 0.0f);
        s_log.clear();
        ferrox::Ref<UIButton> button = k.button == std::string("Instant")  ? dialog->instantButton
                                       : k.button == std::string("Cancel") ? dialog->cancelButton
                                                                           : dialog->closeButton;
        EventDelegate::Execute(button->onClick.Get());
        // Cancel and the close button both lead to the cancel callback, and the answer comes
        // before the slide ends.
        EXPECT_EQ(s_log, std::string("input-off appearing ") + k.answer + " ") << k.button;
        // Lets the dialog leave completely, so the next case starts without input words left over
        // from this one.
        Frames(20);
    }
    // The named command is the same one.
    EXPECT_TRUE(
        c->Resolve<NotEnoughResourcesDialogCommand>(S("openNotEnoughResourcesDialogCommand")));
}

TEST_F(DialogAppearanceTest, MissingCallbacksAreRefusedBeforeAnythingIsShown) {
    // A valid callback for the other arguments, so that only the null one can be the reason for
    // the refusal.
    auto cb = Probe::Make("x");
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { c->Resolve<ConfirmationDialogCommand>()->Invoke(S("a"), S("b"), nullptr, cb); },
             [&] { c->Resolve<ConfirmationDialogCommand>()->Invoke(S("a"), S("b"), cb, nullptr); },
             [&] { c->Resolve<MessageDialogCommand>()->Invoke(S("a"), S("b"), nullptr); },
             [&] {
                 c->Resolve<NotEnoughResourcesDialogCommand>()->Invoke(S("a"), S("b"), 1, S("c"),
                                                                       S("d"), cb, nullptr);
             }}) {
        EXPECT_NE(Raised(call).find("ArgumentNullException"), std::string::npos);
    }
    // The check comes before the prefab is created, so a refused call leaves no hidden dialog
    // behind.
    EXPECT_EQ(s_made, 0);
    EXPECT_EQ(Slot().Count(), 0);
}

TEST_F(DialogAppearanceTest, TheDefaultRegistrationOffersTheDialogCommandsToTheGame) {
    // The registration must be found among the default ones and not only work when a test creates
    // it.
    bool found = false;
    for (const ObjectRef& r : DI::Injector::FindDefaultRegistrators())
        found = found || dynamic_cast<Registry::UIShellRegistration*>(r.Get()) != nullptr;
    EXPECT_TRUE(found);

    // A container of its own, filled only with the base entries and the shell's registration, so
    // the fixture's dialog registrations cannot hide a missing one.
    CRef game = DI::Container::New();
    RegisterBase(game);
    ferrox::New<Registry::UIShellRegistration>()->Register(game.Get());
    // It files the view models' injection: injecting a view model there asks the container for
    // the timer (which this world leaves out) instead of finding no injection.
    auto viewModel = ferrox::New<UIIoC::Common::ViewModels::BaseViewModel>();
    // The exception itself is the proof: resolving was attempted, so an injection exists for the
    // view model.
    EXPECT_EQ(Raised([&] { game->TryInject<UIIoC::Common::ViewModels::BaseViewModel>(viewModel); }),
              "Vorn.DI.ResolutionException: ");
    EXPECT_TRUE(
        game->Resolve<ClientKit::Issues::IssueDialogCommand>(S("openFatalErrorDialogCommand")));
    EXPECT_TRUE(
        game->Resolve<ClientKit::Issues::IssueDialogCommand>(S("openNetworkErrorDialogCommand")));
    EXPECT_TRUE(game->Resolve<MessageDialogCommand>());
    EXPECT_TRUE(game->Resolve<NotEnoughResourcesDialogCommand>());
    EXPECT_TRUE(game->Resolve<SpendGoldDialogCommand>());
    EXPECT_TRUE(game->Resolve<NavigateBack>());
    // A confirmation shown and answered through the game's registrations.
    game->Resolve<ConfirmationDialogCommand>()->Invoke(S("Sure?"), S("Go on"), Probe::Make("yes"),
                                                       Probe::Make("no"));
    // The game's container uses the same Prefabs class, so its dialog is recorded in s_last too.
    auto dialog = s_last->GetComponent<ConfirmationDialog>();
    Frames(20);
    s_log.clear();
    EventDelegate::Execute(dialog->yesButton->onClick.Get());
    Frames(20);
    EXPECT_EQ(s_log, "input-off appearing yes input-on blocker-close ");
}

// --- the blurred background

TEST_F(DialogAppearanceTest, TheBlurAppearanceSwitchesTheBlurBehaviourBelowThePanel) {
    // "BlurPanel" under the 2D root, its behaviour on a child, registered as the scene layout
    // does: the first one on the panel or below it. Only its enabled flag matters here: its
    // scene references are not set, so its own enabling and disabling stop at the first one
    // (the engine logs that); the picture itself is the scene picture tests' part.
    auto panel = OndraEngine::GameObject::New(S("BlurPanel").Get());
    panel->get_transform()->SetParent(s_root->get_transform().Get(), false);
    // Static because the probes below read it from lambdas that capture nothing. It is cleared at
    // the end so that it does not outlive the test's objects.
    static ferrox::Ref<BlurUpdater> s_blur;
    s_blur = Part<BlurUpdater>(panel, "Picture");
    // Starts switched off, so the first Open has something to change.
    s_blur->set_enabled(false);
    c->Register<BlurUpdater>([](CRef) {
        return s_root->get_transform()
            ->Find(S("BlurPanel").Get())
            ->GetComponentInChildren<BlurUpdater>();
    });

    ObjectRef resolved = c->Resolve<IAppearance>(S("backgroundBlurAppearance"));
    auto* blur = dynamic_cast<IAppearance*>(resolved.Get());
    ASSERT_TRUE(blur);
    EXPECT_NE(resolved.Get(), c->Resolve<IAppearance>(S("backgroundBlurAppearance")).Get())
        << "a new appearance at every resolve";
    blur->add_onOpening(Probe::Make("opening"));
    blur->add_onOpened(Probe::Make("opened"));
    blur->add_onClosing(Probe::Make("closing"));
    blur->add_onClosed(Probe::Make("closed"));
    // Subscribed after the probes that log the event names, so it runs after them and shows the
    // flag as it is during the event. Its empty tag is the reason for the double spaces in the
    // expected text.
    blur->add_onOpened(Probe::Make("", [] { s_log += s_blur->get_enabled() ? "on " : "off "; }));
    blur->add_onClosed(Probe::Make("", [] { s_log += s_blur->get_enabled() ? "on " : "off "; }));

    blur->Open();
    EXPECT_TRUE(s_blur->get_enabled());
    blur->Close();
    EXPECT_FALSE(s_blur->get_enabled());
    blur->Open();
    EXPECT_TRUE(s_blur->get_enabled());
    // The behaviour is already switched when opened or closed is reported, and a second Open works
    // like the first.
    EXPECT_EQ(s_log, "opening opened  on closing closed  off opening opened  on ");
    EXPECT_TRUE(OndraEngine::IsAlive(panel)) << "only the behaviour is switched";
    s_blur = nullptr;
}

TEST_F(DialogAppearanceTest, WithoutABlurBehaviourTheBlurAppearanceIsNotMade) {
    // Returns the exception's message after checking its type, or "none" when nothing was raised,
    // which then fails the search for the class name.
    auto failure = [&] {
        try {
            c->Resolve<IAppearance>(S("backgroundBlurAppearance"));
        } catch (const ferrox::ScriptException& e) {
            EXPECT_TRUE(ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<DI::ResolutionException>()));
            return ferrox::ExceptionMessage(e.Get());
        }
        return std::string("none");
    };
    const std::string named = "Vorn.Tarnwick.UIIoC.Game.Common.BlurUpdater";
    // Nothing registered under the behaviour's class (no scene layout).
    EXPECT_NE(failure().find(named), std::string::npos);
    // A layout whose panel carries none.
    auto panel = OndraEngine::GameObject::New(S("BlurPanel").Get());
    panel->get_transform()->SetParent(s_root->get_transform().Get(), false);
    // The panel now exists but the search below it finds no behaviour, so the entry yields null.
    // That must be reported like a missing registration.
    c->Register<BlurUpdater>([](CRef) {
        return s_root->get_transform()
            ->Find(S("BlurPanel").Get())
            ->GetComponentInChildren<BlurUpdater>();
    });
    EXPECT_NE(failure().find(named), std::string::npos);
    // A behaviour destroyed since.
    static ferrox::Ref<BlurUpdater> s_gone;
    // Static so that the captureless registration can return it. After the destruction the
    // reference is still set but its object is dead, so a test for null alone would let it
    // through.
    s_gone = Part<BlurUpdater>(panel, "Picture");
    c->Register<BlurUpdater>([](CRef) { return s_gone; });
    OndraEngine::Object::DestroyImmediate(s_gone.Get());
    EXPECT_NE(failure().find(named), std::string::npos);
    s_gone = nullptr;
}

// The click blocker (a panel of the 2D root that goes under the dialog drawn on top when it comes
// on) is drawn under the top dialog once the stack has settled, however that dialog's opening meets
// a notification's close. The panels drawn are listed after each case.
TEST_F(DialogAppearanceTest,
       TheClickBlockerDrawsUnderTheTopDialogWhicheverWayItMeetsANotification) {
    // The screen behind, drawn over anything the blocker would be left at.
    Part<UIPanel>(s_root, "Screen")->set_depth(10);
    GoRef blocker = Part<UIPanel>(s_root, "ClickBlocker")->get_gameObject();
    blocker->AddComponent<UIUnderTop>();
    blocker->SetActive(false);
    // Set before the first factory is resolved, so the slot gets this real blocker instead of the
    // logging one.
    s_blockerAppearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(blocker);
    // Each appearance opened, in order. Closing does not remove an entry, so the later cases can
    // pick a dialog by counting from the end.
    std::vector<ObjectRef> kept;
    // Renames the object after building it, because the name given to MakeDialog selects its kind
    // and the one set here is what drawn lists.
    const auto open = [&](const char* name) {
        GoRef go = Dialog("Plain");
        go->set_name(S(name).Get());
        go->AddComponent<UIPanel>();
        ObjectRef a = c->Resolve<DialogAppearanceFactory>()->Invoke(go);
        kept.push_back(a);
        dynamic_cast<IAppearance*>(a.Get())->Open();
        return a;
    };
    const auto close = [](const ObjectRef& a) { dynamic_cast<IAppearance*>(a.Get())->Close(); };
    const auto drawn = [] {
        // Joins the names from the bottom up and leaves out hidden panels, so a dialog covered by
        // another does not appear.
        std::string names;
        for (const ferrox::Ref<UIPanel>& p : UIPanel::DrawingOrder())
            if (p->get_gameObject()->get_activeInHierarchy())
                names += (names.empty() ? "" : " ") + Text(p->get_gameObject()->get_name());
        return names;
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* drawn;
    };
    // The cases run in order on one stack. The last three continue from each other: two dialogs
    // are queued, then closed one by one from the top.
    const Case cases[] = {
        {"a dialog opened on the frame the notification's close ends",
         [&] {
             ObjectRef notification = open("Notification");
             Frames(20);
             dynamic_cast<IAppearance*>(notification.Get())
                 ->add_onClosed(Probe::Make("closed", [&] { open("Dialog"); }));
             close(notification);
             Frames(20);
         },
         "Screen ClickBlocker Dialog"},
        {"a dialog opened on the frame the notification starts to close",
         [&] {
             ObjectRef notification = open("Notification");
             Frames(20);
             close(notification);
             // No frame passes between the close and this call, so the notification's slide out
             // overlaps the new dialog's opening.
             open("Dialog");
             Frames(20);
         },
         "Screen ClickBlocker Dialog"},
        {"a dialog opened after the notification has closed",
         [&] {
             ObjectRef notification = open("Notification");
             Frames(20);
             close(notification);
             Frames(20);
             open("Dialog");
             Frames(20);
         },
         "Screen ClickBlocker Dialog"},
        {"two dialogs queued behind a notification, the second on top",
         [&] {
             open("Notification");
             Frames(20);
             open("First");
             open("Second");
             Frames(20);
         },
         "Screen ClickBlocker Second"},
        {"the second closed: the first shows again",
         [&] {
             // The last entry is Second, so First is uncovered and the blocker has to move below
             // it.
             close(kept[kept.size() - 1]);
             Frames(20);
         },
         "Screen ClickBlocker First"},
        {"the first closed: the notification shows again",
         [&] {
             // Second is still the last entry although it is closed, so First is the one before
             // it.
             close(kept[kept.size() - 2]);
             Frames(20);
         },
         "Screen ClickBlocker Notification"},
    };
    for (const Case& k : cases) {
        k.run();
        EXPECT_EQ(drawn(), k.drawn) << k.what;
        // Each case but the queued ones' ends with an empty stack.
        if (std::string(k.drawn) == "Screen ClickBlocker Dialog") {
            // In these cases the last entry is the open dialog. Closing it empties the stack for
            // the next case and shows that the blocker goes too.
            close(kept.back());
            Frames(20);
            EXPECT_EQ(drawn(), "Screen") << k.what << ": the blocker goes with the last dialog";
        }
    }
    // Third from the end is the notification, the only dialog still open after the two above it
    // were closed.
    close(kept[kept.size() - 3]);
    Frames(20);
    EXPECT_EQ(drawn(), "Screen");
    EXPECT_EQ(Slot().Count(), 0);
    OndraEngine::Object::DestroyImmediate(blocker.Get());
}

} // namespace SmallDialogTesting

// Adds the three classes declared above to the given image under one namespace. Another
// FERROX_CLASS type in this file would need its own line here.
void RegisterSmallDialogTestClasses(ferrox::Image& image) {
    using namespace SmallDialogTesting;
    ferrox::RegisterClass<Probe>(image, "Tests.SmallDialogs");
    ferrox::RegisterClass<Background>(image, "Tests.SmallDialogs");
    ferrox::RegisterClass<Prefabs>(image, "Tests.SmallDialogs");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
