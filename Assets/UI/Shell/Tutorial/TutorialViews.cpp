/*
 * Connects the scene objects of the four tutorial overlays to their view models. Each view has
 * itself injected in Start or Awake, and its Wire method pairs the view model's readables with
 * setters that change sprites, labels and transforms. Wire uses the view model immediately, so it
 * must already be in place. Data runs from view model to view, except for the dialog's click,
 * which goes back through Close. The arrow view also reads its marker every frame, because the
 * view model does not signal movement.
 */
#include "UI/Shell/Tutorial/TutorialViews.h"

#include "Foundation/DI/Injector.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Tutorial {

namespace Bind = UIIoC::Common::Views::Bindings::ReadableBindingFactory;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

namespace {

// Switches the part's whole game object, not just the component. The part must be assigned in the
// scene, as it is used unchecked.
template <class W> void SetActive(const ferrox::Ref<W>& part, bool active) {
    part->get_gameObject()->SetActive(active);
}

// The object's world position and rotation onto the transform.
void Place(OndraEngine::Transform& transform, const GameObjectRef& at) {
    // Copies the placement once, without parenting and without touching the scale, so following a
    // moving object takes repeated calls.
    ferrox::Ref<OndraEngine::Transform> from = at->get_transform();
    transform.set_position(from->get_position());
    transform.set_rotation(from->get_rotation());
}

} // namespace

// --- dialog

FERROX_DESCRIBE(TutorialDialogView) {
    VORN_TUTORIALDIALOGVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Close);
}

void TutorialDialogView::Start() {
    const ferrox::Ref<TutorialDialogView> self(this);
    // Comes before the click handler is added, because Close needs the view model.
    DI::Injector::Inject<TutorialDialogView>(self);
    // The handler sits on ClickBlocker, the object that SetBlockScreen turns on and off, so this
    // click route exists only while the screen is blocked.
    EventDelegate::Add(ClickBlocker->OnClickList().Get(),
                       EventCallback::Create<&TutorialDialogView::Close>(self));
}

// Leaves the view's own object alone. The view model clears its flag and runs the close action,
// and the visibility binding then applies the result, which may already be the next dialog.
void TutorialDialogView::Close() {
    get_viewModel()->OnClose();
}

void TutorialDialogView::Wire() {
    const ferrox::Ref<TutorialDialogView> self(this);
    const ferrox::Ref<TutorialDialogViewModel> vm = get_viewModel();
    AddBinding(Bind::Create(vm->get_isVisible(),
                            System::Action<bool>::Create<&TutorialDialogView::SetVisible>(self)));
    AddBinding(Bind::Create(
        vm->get_agent(), System::Action<DialogAgent>::Create<&TutorialDialogView::SetAgent>(self)));
    AddBinding(
        Bind::Create(vm->get_isBlockScreen(),
                     System::Action<bool>::Create<&TutorialDialogView::SetBlockScreen>(self)));
    AddBinding(Bind::Create(
        vm->get_text(),
        System::Action<ferrox::StringRef>::Create<&TutorialDialogView::SetText>(self)));
    AddBinding(Bind::Create(
        vm->get_label(),
        System::Action<ferrox::StringRef>::Create<&TutorialDialogView::SetLabel>(self)));
}

void TutorialDialogView::SetVisible(bool visible) {
    get_gameObject()->SetActive(visible);
}

// At most one of the two textures is on; an agent matching neither turns both off.
void TutorialDialogView::SetAgent(DialogAgent agent) {
    SetActive(SorvaneTexture, agent == DialogAgent::SORVANE);
    SetActive(CastellanTexture, agent == DialogAgent::M);
}

// The blocker and the background switch together, so the background shows only when clicks are
// being caught.
void TutorialDialogView::SetBlockScreen(bool block) {
    SetActive(ClickBlocker, block);
    SetActive(Background, block);
}

void TutorialDialogView::SetText(ferrox::StringRef text) {
    TextLabel->set_text(std::move(text));
}

void TutorialDialogView::SetLabel(ferrox::StringRef label) {
    TitleLabel->set_text(std::move(label));
}

// --- arrow

FERROX_DESCRIBE(TutorialArrowView) {
    VORN_TUTORIALARROWVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
}

void TutorialArrowView::Awake() {
    DI::Injector::Inject<TutorialArrowView>(ferrox::Ref<TutorialArrowView>(this));
    // Off until SetContainer receives a live marker.
    arrowSprite->SetActive(false);
}

void TutorialArrowView::Wire() {
    AddBinding(Bind::Create(get_viewModel()->get_container(),
                            System::Action<GameObjectRef>::Create<&TutorialArrowView::SetContainer>(
                                ferrox::Ref<TutorialArrowView>(this))));
}

// A null or destroyed marker hides the arrow; a live one shows it and places it at once, without
// waiting for the next Update.
void TutorialArrowView::SetContainer(GameObjectRef container) {
    if (!OndraEngine::IsAlive(container)) {
        arrowSprite->SetActive(false);
        return;
    }
    arrowSprite->SetActive(true);
    Follow(container);
}

void TutorialArrowView::Follow(const GameObjectRef& container) {
    Place(*get_transform(), container);
}

// Copies the marker's placement every frame, since the view model signals when it looks a marker
// up and not when the marker moves.
void TutorialArrowView::Update() {
    // Skips the work when the sprite is destroyed, when the arrow is hidden, and before a view
    // model has been injected.
    if (!OndraEngine::IsAlive(arrowSprite) || !arrowSprite->get_activeSelf() || !get_viewModel())
        return;
    // The marker may have been destroyed since the last timer update. The arrow then keeps its
    // last place until the view model signals again.
    GameObjectRef container = get_viewModel()->get_container()->get_value();
    if (OndraEngine::IsAlive(container))
        Follow(container);
}

// --- highlight

FERROX_DESCRIBE(TutorialBlinkView) {
    VORN_TUTORIALBLINKVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
}

void TutorialBlinkView::Awake() {
    DI::Injector::Inject<TutorialBlinkView>(ferrox::Ref<TutorialBlinkView>(this));
    // Both images stay off until SetTarget gets a live widget, so an unplaced highlight is not
    // seen.
    SetActive(spriteImage, false);
    SetActive(spotImage, false);
}

void TutorialBlinkView::Wire() {
    const ferrox::Ref<TutorialBlinkView> self(this);
    const ferrox::Ref<TutorialBlinkViewModel> vm = get_viewModel();
    // Position and size are bound ahead of the target, the value that turns the images on.
    AddBinding(
        Bind::Create(vm->get_position(),
                     System::Action<Vector3>::Create<&TutorialBlinkView::SetPosition>(self)));
    AddBinding(Bind::Create(vm->get_size(),
                            System::Action<Vector2>::Create<&TutorialBlinkView::SetSize>(self)));
    AddBinding(Bind::Create(
        vm->get_target(), System::Action<WidgetRef>::Create<&TutorialBlinkView::SetTarget>(self)));
}

void TutorialBlinkView::SetPosition(Vector3 position) {
    spriteImage->get_transform()->set_position(position);
}

// Dimensions are whole numbers, so fractions are dropped towards zero: 120.9 by 60.5 becomes 120
// by 60.
void TutorialBlinkView::SetSize(Vector2 size) {
    spriteImage->SetDimensions(static_cast<std::int32_t>(std::trunc(size.x)),
                               static_cast<std::int32_t>(std::trunc(size.y)));
}

void TutorialBlinkView::SetTarget(WidgetRef target) {
    const bool shown = OndraEngine::IsAlive(target);
    SetActive(spriteImage, shown);
    SetActive(spotImage, shown);
    // Everything below reads the target, so a dead or null one must stop here, after the images
    // are hidden.
    if (!shown)
        return;
    ferrox::Ref<UIPanel> panel = get_gameObject()->GetComponent<UIPanel>();
    // Recalculated for each target handed over, because the depth needed depends on the widget
    // being highlighted. The UIPanel must be on the view's own object.
    panel->set_depth(NGUITools::CalculateNextDepth(target->get_gameObject().Get()));
    // The sprite sits at the widget's transform position, which marks the widget's pivot. With a
    // top-left widget and a centred sprite, the highlight would be centred on the widget's corner.
    // Setting the raw pivot does not move the transform, so the position from SetPosition stands.
    spriteImage->set_rawPivot(target->get_rawPivot());
}

// --- text box

FERROX_DESCRIBE(TutorialTextboxView) {
    VORN_TUTORIALTEXTBOXVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}

void TutorialTextboxView::Start() {
    DI::Injector::Inject<TutorialTextboxView>(ferrox::Ref<TutorialTextboxView>(this));
    // SetVisible later turns this same object back on. It is called through its binding's
    // delegate, which does not need the object to be active as a per-frame method would.
    get_gameObject()->SetActive(false);
}

void TutorialTextboxView::Wire() {
    const ferrox::Ref<TutorialTextboxView> self(this);
    const ferrox::Ref<TutorialTextboxViewModel> vm = get_viewModel();
    AddBinding(Bind::Create(vm->get_isVisible(),
                            System::Action<bool>::Create<&TutorialTextboxView::SetVisible>(self)));
    AddBinding(
        Bind::Create(vm->get_anchor(),
                     System::Action<GameObjectRef>::Create<&TutorialTextboxView::SetAnchor>(self)));
    AddBinding(Bind::Create(
        vm->get_text(),
        System::Action<ferrox::StringRef>::Create<&TutorialTextboxView::SetText>(self)));
}

void TutorialTextboxView::SetVisible(bool visible) {
    get_gameObject()->SetActive(visible);
}

void TutorialTextboxView::SetText(ferrox::StringRef value) {
    text->set_text(std::move(value));
}

// A null or destroyed anchor leaves the box where it was last placed. There is no per-frame follow
// here, so an anchor that moves is noticed only when the binding delivers it again.
void TutorialTextboxView::SetAnchor(GameObjectRef anchor) {
    if (OndraEngine::IsAlive(anchor))
        Place(*get_transform(), anchor);
}

// A new view in this group needs its own line here besides its description above; all share the
// view models' namespace constant.
void RegisterTutorialViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TutorialDialogView>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialArrowView>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialBlinkView>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialTextboxView>(image, kTutorialNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Tutorial
