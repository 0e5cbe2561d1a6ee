/*
 * Shows a ribbon that tells the player a gear purchase has been started or finished. A registered
 * factory makes the UI state; when that starts with an event, MakeViewModel turns the event into a
 * view model and SetupView hands the view its helpers. Wire then binds the labels, colours and
 * icon and starts a two-phase animation. The ribbon closes by the close button, by the end of the
 * animation or by a 4.5 second timer, and all three go through the view model's Close to the
 * callback given when the state was made.
 */
#include "UI/Screens/Gear/PurchaseNotification/PurchaseNotification.h"

#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification {

namespace GA = Vorn::UI::GameActions;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using VMRef = ferrox::Ref<PurchaseNotificationViewModel>;
using ViewRef = ferrox::Ref<PurchaseNotificationView>;
using CRef = ferrox::Ref<DI::Container>;

// Marked abstract because the interface has no instances of its own; the runtime creates the view
// model class described next.
FERROX_DESCRIBE(IPurchaseNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(PurchaseNotificationViewModel) {
    VORN_PURCHASENOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}

// Both references are checked before the object is created, because the Read methods and Close use
// them without a null test. The count is taken as it is: zero or a negative number would reach the
// label unchanged.
VMRef PurchaseNotificationViewModel::New(GearRefRef gearRef, EventType eventType,
                                         std::int32_t gearCount,
                                         ferrox::Ref<System::Action<>> onClose) {
    if (!gearRef)
        ferrox::corlib::ThrowArgumentNull("gearRef");
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    VMRef vm = ferrox::New<PurchaseNotificationViewModel>();
    vm->_gearRef = std::move(gearRef);
    vm->_onClose = std::move(onClose);
    vm->_gearCount = gearCount;
    vm->_eventType = eventType;
    return vm;
}

// Each use defines one getter that wraps its Read method in a Func and hands it to Cache. The Func
// holds a reference to the view model, so the reader still has a live object when it is called
// later.
#define VORN_PN_CACHED(Type_, Getter_, Reader_)                                                    \
    Readable<Type_> PurchaseNotificationViewModel::Getter_() {                                     \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&PurchaseNotificationViewModel::Reader_>(VMRef(this)));    \
    }
VORN_PN_CACHED(ferrox::StringRef, name, ReadName)
VORN_PN_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_PN_CACHED(Rarity, rarity, ReadRarity)
VORN_PN_CACHED(std::int32_t, count, ReadCount)
VORN_PN_CACHED(EventType, eventType, ReadEventType)
#undef VORN_PN_CACHED

ferrox::StringRef PurchaseNotificationViewModel::ReadName() {
    return _gearRef->get_name();
}
ferrox::StringRef PurchaseNotificationViewModel::ReadIcon() {
    return _gearRef->icon;
}
Rarity PurchaseNotificationViewModel::ReadRarity() {
    return _gearRef->rarity;
}
void PurchaseNotificationViewModel::Close() {
    _onClose->Invoke();
}

// Builds the name line. With the name "Pistol", a count of 3 and "x" as the localised cross, a
// finished purchase gives "PISTOL x3" and other event types give "PISTOL". A null name counts as
// empty text and a null cross is left out, giving "PISTOL 3". The invariant upper-casing keeps the
// result independent of the device's culture.
ferrox::StringRef PurchaseNameText(const ferrox::StringRef& name, std::int32_t count,
                                   EventType eventType) {
    ferrox::StringRef upper =
        name ? System::Strings::ToUpperInvariant(name.Get()) : ferrox::NewString("");
    if (eventType != EventType::Finished)
        return upper;
    const ferrox::StringRef cross = Localization::Strings::GetString("IDS_CROSS");
    return ferrox::NewString(
        (upper->ToUtf8() + " " + (cross ? cross->ToUtf8() : std::string()) + std::to_string(count))
            .c_str());
}

// ---- view

FERROX_DESCRIBE(PurchaseNotificationView) {
    VORN_PURCHASENOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&PurchaseNotificationView::Update>("Update");
}

// Has to run before Wire, which uses the texture factory at once and the colour mapper through
// ShowRarity. Both are kept as System::Object and cast back where they are used.
void PurchaseNotificationView::Setup(ferrox::Ref<System::Object> textureBindingFactory,
                                     ferrox::Ref<System::Object> rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
    // Every new ribbon counts its 4.5 s afresh, whatever the prefab stored.
    _disappearTime = 4.5f;
}

void PurchaseNotificationView::ShowName(ferrox::StringRef name, std::int32_t count,
                                        EventType eventType) {
    // PurchaseNameText returns finished text and not a string key, so it goes in through the
    // non-localised setter.
    if (GearNameLabel)
        GearNameLabel->set_nonLocalizedText(PurchaseNameText(name, count, eventType));
}

void PurchaseNotificationView::ShowRarity(Rarity rarity) {
    // The cast gives null both for a helper that was not resolved and for one of another type; the
    // colours then stay as they were.
    auto* mapper = dynamic_cast<Mappers*>(_rarityToColor.Get());
    if (!mapper)
        return;
    const OndraEngine::Color colour = mapper->Invoke(rarity);
    if (RaritySprite)
        RaritySprite->set_color(colour);
    // The background gets a pale tint, one fifth of the way from white to the rarity colour: (1,
    // 0.5, 0) becomes (1, 0.9, 0.8).
    if (RarityBackground)
        RarityBackground->set_color(
            OndraEngine::Color::Lerp(OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), colour, 0.2f));
}

// Whatever is not Finished counts as a purchase just begun. PurchaseNameText draws the same line,
// so the count appears together with the "you now have" wording.
void PurchaseNotificationView::ShowOperation(EventType eventType) {
    if (OperationLabel)
        OperationLabel->set_nonLocalizedText(Localization::Strings::GetString(
            eventType == EventType::Finished ? "IDS_YOU_NOW_HAVE" : "IDS_INITIATED_PURCHASE_OF"));
}

// Needs the view model to be set, as it is used here without a null test. The order at the end
// matters: the curves collect their elements before BuildAnimation, which sets them to their start
// and sets them going.
void PurchaseNotificationView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IPurchaseNotificationViewModel> vm = get_viewModel();
    // Name, count and event type share one binding because the text is made from all three;
    // separate bindings would each lack part of it.
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, std::int32_t, EventType>::New(
        System::Action<ferrox::StringRef, std::int32_t,
                       EventType>::Create<&PurchaseNotificationView::ShowName>(self),
        vm->name(), vm->count(), vm->eventType()));
    AddBinding(Bindings::ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&PurchaseNotificationView::ShowRarity>(self), vm->rarity()));
    AddBinding(Bindings::ReadableBinding<EventType>::New(
        System::Action<EventType>::Create<&PurchaseNotificationView::ShowOperation>(self),
        vm->eventType()));
    // The picture is optional: without a texture factory, or when the factory returns nothing, no
    // binding is added and the rest of the ribbon still works.
    if (auto* textures = dynamic_cast<TextureFactory*>(_textureBindingFactory.Get()))
        if (ferrox::Ref<System::Object> picture =
                textures->Invoke(vm->icon().Object(), GearIcon, ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IPurchaseNotificationViewModel::Close>(vm)));
    // Both are tested first, so no effect is created without a parent to hold it. Passing false to
    // SetParent keeps the prefab's local position and scale, now relative to EffectRoot.
    if (EffectRoot && EffectPrefab) {
        auto effect = OndraEngine::Object::Instantiate(EffectPrefab.Get());
        if (auto* go = dynamic_cast<OndraEngine::GameObject*>(effect.Get()))
            go->get_transform()->SetParent(EffectRoot->get_transform().Get(), false);
    }
    // The curves are of different classes, so each is cast to the common base to fit in one list.
    // Curves not set on the prefab are null and are skipped.
    for (UIAnimationCurvesBase* curves :
         {static_cast<UIAnimationCurvesBase*>(SorvaneLogoAlphaCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(RibbonScaleCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(RibbonWhiteCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(RibbonPositionCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(RibbonLabelAlphaCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(RibbonLabelScaleCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(RibbonAlphaCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(GearIconAlphaCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(LabelsBackgroundScaleCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(LabelsBackgroundPositionCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(OperationLabelPositionCurve.Get()),
          static_cast<UIAnimationCurvesBase*>(GearNamePositionCurve.Get())})
        if (curves)
            curves->CollectElements();
    BuildAnimation();
}

namespace {

// Gives the various curve classes one pointer type so that they can stand in one list. The pointer
// does not own the curve; the view's field keeps it alive.
template <class C> UIAnimationCurvesBase* Base(const ferrox::Ref<C>& curves) {
    return curves.Get();
}

void SetDelay(UIAnimationCurvesBase* curves, float delay) {
    if (curves)
        curves->Delay = delay;
}

// A direction of 1 plays the curves forwards and -1 backwards. The raw pointer is wrapped in a new
// reference, so the action holds the curves itself. Null curves add no action.
void AddCurves(GA::ActionAccord& accord, UIAnimationCurvesBase* curves, std::int32_t direction) {
    if (curves)
        accord.Add(GA::ActionCurves::New(ferrox::Ref<UIAnimationCurvesBase>(curves), direction));
}

} // namespace

void PurchaseNotificationView::SetPhaseTwoDelays() {
    SetDelay(Base(LabelsBackgroundPositionCurve), 0.0f);
    SetDelay(Base(GearIconAlphaCurve), 0.0f);
    SetDelay(Base(RibbonLabelAlphaCurve), 0.1f);
    SetDelay(Base(RibbonLabelScaleCurve), 0.1f);
    SetDelay(Base(SorvaneLogoAlphaCurve), 0.1f);
}

// Serves both the finish and the terminate event and ignores the action passed in. The view model
// may already be gone when the animation ends, hence the test.
void PurchaseNotificationView::CloseFromAnimation(ferrox::Ref<GA::GameAction>) {
    if (ferrox::Ref<IPurchaseNotificationViewModel> vm = get_viewModel())
        vm->Close();
}

// Builds the animation as a sequence of two groups: the first brings in the logo, the ribbon and
// the labels; the second hides the logo and the ribbon label again while the icon, background and
// ribbon curves play.
void PurchaseNotificationView::BuildAnimation() {
    // All twelve curves go to their start, including the four that play just in the second phase;
    // otherwise those would show their prefab state during the first.
    for (UIAnimationCurvesBase* curves :
         {Base(SorvaneLogoAlphaCurve), Base(RibbonScaleCurve), Base(RibbonWhiteCurve),
          Base(RibbonPositionCurve), Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve),
          Base(RibbonAlphaCurve), Base(GearIconAlphaCurve), Base(LabelsBackgroundScaleCurve),
          Base(LabelsBackgroundPositionCurve), Base(OperationLabelPositionCurve),
          Base(GearNamePositionCurve)})
        if (curves)
            curves->SetRelativeTime(0.0f);
    // The delays stagger the entry: the logo at 0.1, the ribbon at 0.2, its label at 0.3 and the
    // texts with their background at 0.5.
    SetDelay(Base(SorvaneLogoAlphaCurve), 0.1f);
    SetDelay(Base(RibbonScaleCurve), 0.2f);
    SetDelay(Base(RibbonWhiteCurve), 0.2f);
    SetDelay(Base(RibbonLabelAlphaCurve), 0.3f);
    SetDelay(Base(RibbonLabelScaleCurve), 0.3f);
    SetDelay(Base(LabelsBackgroundScaleCurve), 0.5f);
    SetDelay(Base(OperationLabelPositionCurve), 0.5f);
    SetDelay(Base(GearNamePositionCurve), 0.5f);

    ferrox::Ref<GA::ActionAccord> first = GA::ActionAccord::New();
    for (UIAnimationCurvesBase* curves :
         {Base(SorvaneLogoAlphaCurve), Base(RibbonScaleCurve), Base(RibbonWhiteCurve),
          Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve),
          Base(LabelsBackgroundScaleCurve), Base(OperationLabelPositionCurve),
          Base(GearNamePositionCurve)})
        AddCurves(*first, curves, 1);

    ferrox::Ref<GA::ActionAccord> second = GA::ActionAccord::New();
    // Goes in ahead of the curves, as their new delays must be in place when they start. Calling
    // SetPhaseTwoDelays directly here would replace the ribbon label's 0.3 with 0.1 before the
    // first phase had played.
    second->Add(GA::ActionCall::New(
        System::Action<>::Create<&PurchaseNotificationView::SetPhaseTwoDelays>(ViewRef(this))));
    for (UIAnimationCurvesBase* curves :
         {Base(LabelsBackgroundPositionCurve), Base(GearIconAlphaCurve), Base(RibbonPositionCurve),
          Base(RibbonAlphaCurve)})
        AddCurves(*second, curves, 1);
    // The same three curves that played forwards in the first phase now run in reverse, which
    // takes the logo and the ribbon label away again.
    for (UIAnimationCurvesBase* curves :
         {Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve), Base(SorvaneLogoAlphaCurve)})
        AddCurves(*second, curves, -1);

    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(first);
    sequence->Add(second);
    // One handler is used for both events, so the ribbon also closes when the animation is cut
    // short.
    auto close =
        GA::GameActionHandler::Create<&PurchaseNotificationView::CloseFromAnimation>(ViewRef(this));
    sequence->add_OnFinish(close);
    sequence->add_OnTerminate(close);
    // Stored before Start, so the field already holds the sequence if a handler runs during that
    // call, and the sequence outlives this method.
    _animation = sequence;
    sequence->Start();
}

// Registered under the name "Update" in the class description, which is how the engine finds it
// for its call each frame; without that entry the timer would stand still.
void PurchaseNotificationView::Update() {
    Tick(OndraEngine::Time::get_deltaTime());
}

// Counts down apart from the animation, so the ribbon goes away even if the animation takes
// longer. With 0.01 left and a frame of 0.016 the time falls to -0.006 and Close is called; later
// ticks return at the first test, so the timer closes it just once.
void PurchaseNotificationView::Tick(float deltaTime) {
    if (_disappearTime <= 0.0f)
        return;
    _disappearTime -= deltaTime;
    if (_disappearTime <= 0.0f)
        if (ferrox::Ref<IPurchaseNotificationViewModel> vm = get_viewModel())
            vm->Close();
}

// ---- registration

namespace {

// The two arguments arrive at different times: onClose is bound when the state is made, the event
// comes when the state starts. The raw pointer is wrapped again so that the view model holds its
// own reference.
ferrox::Ref<IPurchaseNotificationViewModel>
MakeViewModel(System::Action<>* onClose, ferrox::Ref<EvtShowPurchaseNotification> e) {
    if (!e)
        ferrox::corlib::ThrowArgumentNull("evt");
    return PurchaseNotificationViewModel::New(e->gearRef, e->eventType, e->gearCount,
                                              ferrox::Ref<System::Action<>>(onClose));
}

// TryResolve lets a helper be absent: without the texture factory the icon gets no binding, and
// without the mapper the rarity colours are not set.
void SetupView(DI::Container* c, ferrox::Ref<PurchaseNotificationView> view) {
    view->Setup(c->TryResolve<TextureFactory>(), c->TryResolve<Mappers>());
}

// onClose is tested here although New tests it too, so a missing callback shows up when the state
// is made and not later, when an event arrives.
ferrox::Ref<System::Object> MakeState(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    return Tools::CreateScreenStartableUIState<
        IPurchaseNotificationViewModel, PurchaseNotificationView, EvtShowPurchaseNotification>(
        CRef(c), ferrox::NewString("GearPurchaseNotificationDialog"),
        Tools::StartedFactory<IPurchaseNotificationViewModel, EvtShowPurchaseNotification>::Bind(
            onClose, &MakeViewModel),
        Tools::ViewSetup<PurchaseNotificationView>::Bind(CRef(c), &SetupView));
}

} // namespace

// Registers just a way to make the factory: MakeState runs when that factory is called with its
// close callback, not during registration.
void PurchaseNotificationRegistration::Register(const CRef& container) {
    container->Register<PurchaseNotificationUIStateFactory>(
        [](CRef c) { return PurchaseNotificationUIStateFactory::Bind(c, &MakeState); });
}

// The interface goes in ahead of the view model that implements it. A further class with its own
// FERROX_DESCRIBE block needs a line here as well.
void RegisterPurchaseNotificationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IPurchaseNotificationViewModel>(image, kPurchaseNotificationNamespace);
    ferrox::RegisterClass<PurchaseNotificationViewModel>(image, kPurchaseNotificationNamespace);
    ferrox::RegisterClass<PurchaseNotificationView>(image, kPurchaseNotificationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::PurchaseNotification
