// The tutorial overlays behind the tutorial bridge's commands and the layout's: views placed in
// the scene bind to the shared view models; the arrow waits for a marker made later and follows
// it; the highlight fits around its widget; the dialog closes on a touch of its blocker; the
// text box hides and shows anew; the tutorial bridge's requests reach them.
#include "ClientKit/Timer/Timer.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "LayoutTestSupport.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Tutorial/TutorialRegistration.h"
#include "UI/Shell/Tutorial/TutorialViews.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace UIIoC::Game::Tutorial;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using Resolver = ObjectRef (*)(const CRef&);
using OndraEngine::Vector3;

// Turns a C literal into the runtime string the commands and view models take. Where a raw pointer
// is wanted, as in GameObject::New, the caller adds .Get(), and the temporary lives until the end
// of that full expression.
ferrox::StringRef N(const char* text) {
    return ferrox::NewString(text);
}

// LayoutTest supplies the container c, the timer, Make and Frame. Each test builds a view by hand,
// wakes it and then drives it through commands from the same container, so command and view meet
// only in the shared view model.
class TutorialOverlayTest : public LayoutTest {
protected:
    // The base set-up has to run first, because the bridge's commands are taken from its
    // container.
    void SetUp() override {
        LayoutTest::SetUp();
        bridge = TutorialBridgeCommands::From(c);
    }
    // One timer update: what the client kit's timer raises every frame.
    void Tick() { static_cast<ClientKit::Common::Timer*>(timer.Get())->Update(); }
    // Each part of a view gets an object of its own, since the tests check the parts' activeSelf
    // one by one.
    GameObjectRef Child(const GameObjectRef& parent, const char* name) {
        GameObjectRef go = OndraEngine::GameObject::New(N(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    }
    // The object is made inactive so that AddComponent does not wake the view while its part
    // fields are still null. The caller fills the fields and then calls SetActive(true); go hands
    // the object back for that.
    template <class V> ferrox::Ref<V> View(const char* name, GameObjectRef& go) {
        go = Make(name, false); // woken once its parts are set
        return go->AddComponent<V>();
    }
    // The tests switch between these actions and the layout's own commands resolved from c, which
    // shows that both routes end at the same view.
    TutorialBridgeCommands bridge;
};

// The order is the point here: the arrow is requested before its marker exists, so the request has
// to be kept and the lookup tried again on later timer updates.
TEST_F(TutorialOverlayTest, TheArrowWaitsForAMarkerMadeLaterAndFollowsIt) {
    GameObjectRef go;
    ferrox::Ref<TutorialArrowView> arrow = View<TutorialArrowView>("Arrow", go);
    arrow->arrowSprite = Child(go, "Sprite");
    go->SetActive(true);
    ASSERT_TRUE(arrow->get_viewModel()) << "injected when woken";
    EXPECT_FALSE(arrow->arrowSprite->get_activeSelf());

    // The id comes first, then the element's name, then a fixed suffix. The same rule makes
    // "7HomeButton_ArrowDummy" from HomeButton and "7" below, and the markers must carry exactly
    // that name to be found.
    EXPECT_EQ(ferrox::ToUtf8(MarkerName(UIElement::FacilityItem, N("2")).Get()),
              "2FacilityItem_ArrowDummy");
    bridge.showArrow->Invoke(UIElement::HomeButton, N("7"));
    Tick();
    EXPECT_FALSE(arrow->arrowSprite->get_activeSelf()) << "no marker yet";

    GameObjectRef marker = Make("7HomeButton_ArrowDummy");
    marker->get_transform()->set_position(Vector3{3, 4, 0});
    // Making the marker changes nothing by itself, as nothing tells the view about new objects.
    EXPECT_FALSE(arrow->arrowSprite->get_activeSelf()) << "found at the next timer update";
    Tick();
    EXPECT_TRUE(arrow->arrowSprite->get_activeSelf());
    EXPECT_EQ(arrow->get_transform()->get_position(), (Vector3{3, 4, 0}));

    marker->get_transform()->set_position(Vector3{-2, 9, 0});
    // A Frame without a Tick is enough for this step, so following a marker already found does not
    // wait for a new lookup.
    Frame();
    EXPECT_EQ(arrow->get_transform()->get_position(), (Vector3{-2, 9, 0})) << "follows it";

    // A marker replaced by a new one of the same name: the new one is followed.
    OndraEngine::Object::DestroyImmediate(marker.Get());
    // DestroyImmediate has removed the old marker at once, so a lookup by this name can only meet
    // the new object.
    GameObjectRef replaced = Make("7HomeButton_ArrowDummy");
    replaced->get_transform()->set_position(Vector3{1, 1, 0});
    // The Tick gives the lookup its chance to pick up the new marker, and the Frame lets the arrow
    // move to it.
    Tick();
    Frame();
    EXPECT_EQ(arrow->get_transform()->get_position(), (Vector3{1, 1, 0}));

    // No Tick stands between this call and the check: hiding must not wait for the timer as
    // finding does.
    bridge.showArrow->Invoke(UIElement::None, N(""));
    EXPECT_FALSE(arrow->arrowSprite->get_activeSelf()) << "None hides it at once";
}

TEST_F(TutorialOverlayTest, TheHighlightFitsAroundItsWidgetAboveItWithItsPivot) {
    GameObjectRef go;
    ferrox::Ref<TutorialBlinkView> blink = View<TutorialBlinkView>("Blink", go);
    // The highlight's depth is set on the panel of the view's own object, so that object needs one
    // before it wakes.
    go->AddComponent<UIPanel>();
    blink->spriteImage = Child(go, "Sprite")->AddComponent<UISprite>();
    blink->spotImage = Child(go, "Spot")->AddComponent<UISprite>();
    go->SetActive(true);
    EXPECT_FALSE(blink->spriteImage->get_gameObject()->get_activeSelf());

    GameObjectRef screen = Make("Screen");
    // The marker only carries the name and the TutorialBlink. The widget to be measured is a
    // different object, reached through the behaviour's target field.
    GameObjectRef marker = Child(screen, "b1MainBar_ArrowDummy");
    ferrox::Ref<UIWidget> target = Child(screen, "Target")->AddComponent<UIWidget>();
    target->SetDimensions(100, 40);
    // Pivot, depth and position are set to distinct values so that the checks below show each of
    // them being taken from the target.
    target->set_pivot(UIWidgetPivot::TopLeft);
    target->set_depth(6);
    target->get_transform()->set_position(Vector3{5, 6, 0});
    marker->AddComponent<TutorialBlink>()->target = target;

    // This first show goes through the layout's command, the later ones through the bridge's. The
    // marker already exists, so no Tick is needed.
    c->Resolve<ShowTutorialBlinkCommand>()->Invoke(UIElement::MainBar, N("b1"));
    EXPECT_TRUE(blink->spriteImage->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(blink->spotImage->get_gameObject()->get_activeSelf());
    // The highlight is larger than its target by 20 in each direction of measure: 100 by 40 gives
    // 120 by 60, and the later width of 50 gives 70.
    EXPECT_EQ(blink->spriteImage->get_width(), 120);
    EXPECT_EQ(blink->spriteImage->get_height(), 60);
    EXPECT_EQ(blink->spriteImage->get_transform()->get_position(), (Vector3{5, 6, 0}));
    EXPECT_EQ(blink->spriteImage->get_pivot(), UIWidgetPivot::TopLeft);
    // The expected depth is computed from the target instead of written as a number, so the check
    // follows whatever rule NGUITools applies.
    EXPECT_EQ(go->GetComponent<UIPanel>()->get_depth(),
              NGUITools::CalculateNextDepth(target->get_gameObject().Get()));

    // Re-measured on every timer update.
    target->SetDimensions(50, 50);
    Tick();
    EXPECT_EQ(blink->spriteImage->get_width(), 70);

    // A marker without the behaviour takes no new target: the earlier one stays.
    Make("c1MainBar_ArrowDummy");
    bridge.showBlink->Invoke(UIElement::MainBar, N("c1"));
    EXPECT_TRUE(blink->spriteImage->get_gameObject()->get_activeSelf());
    // A visible sprite does not tell which widget it surrounds, so the test looks at the target
    // the view model holds.
    ObjectRef vm = c->Resolve<ITutorialBlinkViewModel>();
    EXPECT_EQ(static_cast<TutorialBlinkViewModel*>(vm.Get())->_target.Get(), target.Get());

    bridge.showBlink->Invoke(UIElement::None, N(""));
    EXPECT_FALSE(blink->spriteImage->get_gameObject()->get_activeSelf());
}

TEST_F(TutorialOverlayTest, ABlockingDialogClosesOnATouchAndCallsItsCloseOnce) {
    GameObjectRef go;
    ferrox::Ref<TutorialDialogView> dialog = View<TutorialDialogView>("Dialog", go);
    dialog->SorvaneTexture = Child(go, "Sorvane")->AddComponent<UITexture>();
    dialog->CastellanTexture = Child(go, "Castellan")->AddComponent<UITexture>();
    dialog->TitleLabel = Child(go, "Title")->AddComponent<UILabel>();
    dialog->TextLabel = Child(go, "Text")->AddComponent<UILabel>();
    dialog->ClickBlocker = Child(go, "Blocker")->AddComponent<UIButton>();
    dialog->Background = Child(go, "Background")->AddComponent<UISprite>();
    go->SetActive(true);
    // The arrow had its view model as soon as it was woken; this view is checked only after a
    // frame has run.
    Frame(); // Start: injected, hidden
    ASSERT_TRUE(dialog->get_viewModel());
    // The dialog switches off its whole object, not a child sprite as the arrow does, so go's own
    // activeSelf tells whether it is shown.
    EXPECT_FALSE(go->get_activeSelf());

    // The lambda below captures nothing, so the count has to be static. It is set to zero by hand
    // because a static keeps its value if the test is repeated in one process.
    static int closes = 0;
    closes = 0;
    auto onClose = System::Action<>::Static([] { ++closes; });
    bridge.showDialog->Invoke(N("Agent M"), N("Welcome"), DialogAgent::M, true, onClose);
    EXPECT_TRUE(go->get_activeSelf());
    EXPECT_EQ(ferrox::ToUtf8(dialog->TitleLabel->get_text().Get()), "Agent M");
    EXPECT_EQ(ferrox::ToUtf8(dialog->TextLabel->get_text().Get()), "Welcome");
    // The agent value picks the picture: M shows the Castellan texture and hides the Sorvane one,
    // and SORVANE does the reverse further down.
    EXPECT_FALSE(dialog->SorvaneTexture->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(dialog->CastellanTexture->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(dialog->ClickBlocker->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(dialog->Background->get_gameObject()->get_activeSelf());

    // The test never adds a handler to onClick, so the close that follows proves that the view
    // hooked the blocker itself.
    EventDelegate::Execute(dialog->ClickBlocker->onClick.Get()); // a touch anywhere
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(go->get_activeSelf());

    // A dialog that does not block lets touches through: no blocker, no background.
    bridge.showDialog->Invoke(N("Sorvane"), N("Look"), DialogAgent::SORVANE, false, onClose);
    EXPECT_TRUE(go->get_activeSelf());
    EXPECT_TRUE(dialog->SorvaneTexture->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(dialog->CastellanTexture->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(dialog->ClickBlocker->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(dialog->Background->get_gameObject()->get_activeSelf());
    // Showing the next dialog with the same action must not call it; the count still comes from
    // the one touch.
    EXPECT_EQ(closes, 1);
}

TEST_F(TutorialOverlayTest, ADialogShownWithoutACloseActionHidesAndRaisesTheRunTimesError) {
    // No view is built in this test. The view model is resolved directly and cast to its class,
    // because OnClose is called on it by hand.
    ObjectRef found = c->Resolve<ITutorialDialogViewModel>();
    auto* vm = static_cast<TutorialDialogViewModel*>(found.Get());
    c->Resolve<ShowTutorialDialogCommand>()->Invoke(N("T"), N("x"), DialogAgent::SORVANE, true,
                                                    nullptr);
    EXPECT_TRUE(vm->get_isVisible()->get_value());
    // rfind with position 0 returns 0 only when the text starts with the given name, so whatever
    // message follows the exception's name does not matter.
    EXPECT_EQ(Raised([vm] { vm->OnClose(); }).rfind("System.NullReferenceException", 0), 0u);
    // Visibility is already false although the call raised, so a missing close action cannot leave
    // a blocking dialog on the screen.
    EXPECT_FALSE(vm->get_isVisible()->get_value());
}

TEST_F(TutorialOverlayTest, TheTextBoxHidesAndTakesTextAndAnchorAnewOnTheNextShow) {
    GameObjectRef go;
    ferrox::Ref<TutorialTextboxView> box = View<TutorialTextboxView>("Textbox", go);
    box->text = Child(go, "Label")->AddComponent<UILabel>();
    go->SetActive(true);
    Frame();
    ASSERT_TRUE(box->get_viewModel());
    EXPECT_FALSE(go->get_activeSelf());

    GameObjectRef first = Make("AnchorA");
    first->get_transform()->set_position(Vector3{10, 0, 0});
    // The command takes the anchor object itself, while the tutorial's own request in the last
    // test carries only the anchor's name.
    bridge.showTextbox->Invoke(N("Tap here"), first);
    EXPECT_TRUE(go->get_activeSelf());
    EXPECT_EQ(ferrox::ToUtf8(box->text->get_text().Get()), "Tap here");
    EXPECT_EQ(box->get_transform()->get_position(), (Vector3{10, 0, 0}));

    bridge.hideTextbox->Invoke();
    EXPECT_FALSE(go->get_activeSelf());

    GameObjectRef second = Make("AnchorB");
    second->get_transform()->set_position(Vector3{0, -5, 0});
    // Text and anchor both differ from the first show, so anything left over from before the hide
    // would fail one of the checks below.
    c->Resolve<ShowTutorialTextboxCommand>()->Invoke(N("Now here"), second);
    EXPECT_TRUE(go->get_activeSelf());
    EXPECT_EQ(ferrox::ToUtf8(box->text->get_text().Get()), "Now here");
    EXPECT_EQ(box->get_transform()->get_position(), (Vector3{0, -5, 0}));
    // No anchor leaves the box where it is.
    bridge.showTextbox->Invoke(N("Same place"), nullptr);
    EXPECT_EQ(box->get_transform()->get_position(), (Vector3{0, -5, 0}));
}

TEST_F(TutorialOverlayTest, TheViewModelsAreSharedByTheContainerAndItsChildren) {
    // One resolver for each interface, with the result widened to Object so that a single loop can
    // compare the pointers. The lambdas capture nothing and therefore convert to the plain
    // function pointer type.
    const Resolver resolvers[] = {
        [](const CRef& k) -> ObjectRef { return k->Resolve<ITutorialDialogViewModel>(); },
        [](const CRef& k) -> ObjectRef { return k->Resolve<ITutorialArrowViewModel>(); },
        [](const CRef& k) -> ObjectRef { return k->Resolve<ITutorialBlinkViewModel>(); },
        [](const CRef& k) -> ObjectRef { return k->Resolve<ITutorialTextboxViewModel>(); }};
    for (Resolver resolve : resolvers) {
        ObjectRef first = resolve(c);
        EXPECT_EQ(first.Get(), resolve(c).Get());
        // A child container must hand out the parent's instance. With one of its own, a command
        // would change a view model that no view from the other container watches.
        EXPECT_EQ(first.Get(), resolve(c->Child()).Get());
    }
}

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;

// The shared view model of the interface, as its class.
template <class VM, class I> ferrox::Ref<VM> Shared(const CRef& c) {
    // The cast is unchecked, so VM has to be the class the container really makes for I.
    ObjectRef found = c->Resolve<I>();
    return ferrox::Ref<VM>(static_cast<VM*>(found.Get()));
}

// The tutorial rules' request source as the bridge follows it: each request added is announced.
class RequestSource final : public System::Object, public Ex::IExclusionInfo {
    FERROX_CLASS(RequestSource, System::Object)
public:
    RequestSource() = default;
    void add_OnExclusionAdded(const ferrox::Ref<Ex::ExclusionHandler>& handler) override {
        // Only one handler is kept and a second would replace it, which is enough for the single
        // Tutorial that subscribes.
        m_Added = handler;
    }
    void remove_OnExclusionAdded(const ferrox::Ref<Ex::ExclusionHandler>&) override {
        m_Added = nullptr;
    }
    // The request is passed on within the call and not stored; with no subscriber it is dropped.
    void AddExclusion(ferrox::Ref<Ex::Exclusion> exclusion) override {
        if (m_Added)
            m_Added->Invoke(std::move(exclusion));
    }
    void RemoveAllExclusions() override {}
    void RemoveExclusion(const ferrox::Ref<Ex::Exclusion>&) override {}
    void RemoveAllStickyExclusions() override {}
    void AddStickyExclusion(ferrox::Ref<Ex::Exclusion>) override {}
    // Both list getters return a reference to the same member, which stays empty, so a listener
    // that asks finds no earlier requests.
    const Ex::ExclusionList& ExclusionsOfStep() override { return m_None; }
    const Ex::ExclusionList& StickyExclusionsList() override { return m_None; }
    void ExclusionsChanged() override {}

private:
    ferrox::Ref<Ex::ExclusionHandler> m_Added;
    Ex::ExclusionList m_None;
};
FERROX_DESCRIBE(RequestSource) {}

TEST_F(TutorialOverlayTest, TheTutorialBridgesRequestsReachTheOverlays) {
    ferrox::Ref<RequestSource> source = ferrox::New<RequestSource>();
    // Only the request source and the five overlay actions are real here. The local is not read
    // again, but it keeps the object referenced while the source calls into it.
    ferrox::Ref<Tarnwick::Game::Play::Tutorial> tutorial = Tarnwick::Game::Play::Tutorial::New(
        nullptr, source, nullptr, nullptr, nullptr, bridge.showDialog, bridge.showArrow,
        bridge.showBlink, bridge.showTextbox, bridge.hideTextbox, System::Action<>::Static([] {}));
    // There are no views in this test; the checks read the shared view models that the bridge's
    // actions write to.
    auto dialog = Shared<TutorialDialogViewModel, ITutorialDialogViewModel>(c);
    auto arrow = Shared<TutorialArrowViewModel, ITutorialArrowViewModel>(c);
    auto box = Shared<TutorialTextboxViewModel, ITutorialTextboxViewModel>(c);

    source->AddExclusion(Ex::UI_ShowDialog::Create(N("Agent M"), N("Hello"), DialogAgent::M, false,
                                                   System::Action<>::Static([] {})));
    EXPECT_TRUE(dialog->get_isVisible()->get_value());
    EXPECT_EQ(dialog->get_agent()->get_value(), DialogAgent::M);
    EXPECT_EQ(ferrox::ToUtf8(dialog->get_text()->get_value().Get()), "Hello");

    // The marker is made before the request, so it is found within the call and no Tick is needed.
    GameObjectRef marker = Make("a1HomeButton_ArrowDummy");
    source->AddExclusion(Ex::UI_ShowArrow::Create(UIElement::HomeButton, N("a1")));
    EXPECT_EQ(arrow->get_container()->get_value().Get(), marker.Get());

    GameObjectRef anchor = Make("HomeAnchor");
    // The request names the anchor as text, yet the view model ends up with the object, so the
    // lookup by name happens on the way and needs HomeAnchor to exist already.
    source->AddExclusion(Ex::UI_ShowTextbox::Create(N("Look here"), N("HomeAnchor")));
    EXPECT_TRUE(box->get_isVisible()->get_value());
    EXPECT_EQ(box->get_anchor()->get_value().Get(), anchor.Get());
    source->AddExclusion(ferrox::New<Ex::UI_HideTextbox>());
    EXPECT_FALSE(box->get_isVisible()->get_value());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// Stands outside the unnamed namespace so that code in other units can call it. The bridge's
// classes are registered along with the request source because the last test builds a real
// Tutorial.
void RegisterTutorialTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TARNWICK_TEST_UNIT::RequestSource>(image, "Tests");
    Tarnwick::Game::Play::RegisterTutorialBridgeClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::LayoutTesting
