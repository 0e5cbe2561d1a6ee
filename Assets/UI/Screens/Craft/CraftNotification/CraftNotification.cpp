/*
 * Shows a short-lived dialog saying that a craft has started or finished, and closes it again by
 * itself. The registration builds a UI state whose view model is made from the event's assembly
 * and type and the state's close action. Once wired, the view fills its labels and sprites and
 * starts a two-part ribbon animation. The close button, the end of the animation and a countdown
 * in Update all lead to the model's Close, which invokes that action. Setup has to come before
 * Wire, because the icon binding is made there.
 */
#include "UI/Screens/Craft/CraftNotification/CraftNotification.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <initializer_list>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification {

namespace GA = Vorn::UI::GameActions;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
using Tarnwick::Game::Model::Rules::PlayRules;
using CRef = ferrox::Ref<DI::Container>;
using VmRef = ferrox::Ref<CraftNotificationViewModel>;
using ViewRef = ferrox::Ref<CraftNotificationView>;
using Closure = System::Runtime::CompilerServices::Closure;

namespace {

// The countdown's start value. It runs apart from the animation, so the dialog closes even if the
// sequence has not ended by then; at 60 frames a second it lasts about 270 updates.
constexpr float kDisappearSeconds = 4.5f;

ferrox::StringRef NoText() {
    return ferrox::NewString("");
}

// A template because the curve fields may have different types; it needs only a Delay member. An
// unassigned curve is skipped.
template <class C> void SetDelay(const ferrox::Ref<C>& curves, float delay) {
    if (curves)
        curves->Delay = delay;
}

// Wraps a curve in an action and adds it to the group. The same curve can be added to several
// groups, as the logo and ribbon label curves are, once with 1 and once with -1. An unassigned
// curve adds no action.
template <class C, class G> void Play(G& group, const ferrox::Ref<C>& curves, std::int32_t way) {
    if (curves)
        group.Add(GA::ActionCurves::New(ferrox::Ref<UIAnimationCurvesBase>(curves), way));
}

} // namespace

// Blends each channel, alpha included, from white a fifth of the way to the rarity's colour: 0
// gives 1 + 0.2 * (0 - 1) = 0.8, 0.5 gives 0.9, and 1 stays 1.
OndraEngine::Color RarityBackgroundColor(OndraEngine::Color rarity) {
    const auto blend = [](float c) { return 1.0f + 0.2f * (c - 1.0f); };
    return {blend(rarity.r), blend(rarity.g), blend(rarity.b), blend(rarity.a)};
}

// Any type other than Finished gets the started wording, so a new event type would show that text
// until it has a case here. The texts are fixed and do not pass through the string table.
const char* CraftOperationText(EventType eventType) {
    return eventType == EventType::Finished ? "YOU NOW HAVE" : "INITIATED CRAFTING OF";
}

// ---- the view model -------------------------------------------------------------------------

CraftNotificationViewModel::CraftNotificationViewModel() = default;
CraftNotificationViewModel::~CraftNotificationViewModel() = default;

// Checks its input before the object is created, so a model from here has a close action that
// Close can invoke unchecked. The assembly may be null; the readers have fallbacks for it.
VmRef CraftNotificationViewModel::New(ferrox::Ref<System::Object> info, ItemRefRef assembly,
                                      EventType eventType, ferrox::Ref<System::Action<>> onClose) {
    // The cast fails for null and for an object of another type alike, so both end in the same
    // exception.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    VmRef vm = ferrox::New<CraftNotificationViewModel>();
    vm->_info = std::move(info);
    vm->_assembly = std::move(assembly);
    vm->_onClose = std::move(onClose);
    vm->_eventType = eventType;
    return vm;
}

// The reader is wrapped in a function object that holds a reference to this model, and the value
// is computed by ReadName when that function is called. The other three readables follow the same
// pattern.
Readable<ferrox::StringRef> CraftNotificationViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&CraftNotificationViewModel::ReadName>(
            VmRef(this)));
}
Readable<ferrox::StringRef> CraftNotificationViewModel::icon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&CraftNotificationViewModel::ReadIcon>(
            VmRef(this)));
}
Readable<Rarity> CraftNotificationViewModel::rarity() {
    return Cache<Rarity>(
        System::Func<Rarity>::Create<&CraftNotificationViewModel::ReadRarity>(VmRef(this)));
}
Readable<EventType> CraftNotificationViewModel::eventType() {
    return Cache<EventType>(
        System::Func<EventType>::Create<&CraftNotificationViewModel::ReadEventType>(VmRef(this)));
}

// A notification without an assembly reads empty texts and the first rarity.
ferrox::StringRef CraftNotificationViewModel::ReadName() {
    // There are two ways to have no name, no assembly or an assembly whose name is null, and both
    // end in the empty text.
    auto name = _assembly ? _assembly->get_name() : nullptr;
    return name ? name : NoText();
}
ferrox::StringRef CraftNotificationViewModel::ReadIcon() {
    return _assembly && _assembly->icon ? _assembly->icon : NoText();
}
Rarity CraftNotificationViewModel::ReadRarity() {
    // The rarity comes from a static rules function, so it needs the item only and not the stored
    // info object.
    return _assembly ? PlayRules::GetItemRarity(_assembly.Get()) : Rarity::Common;
}

// No null check is needed, because New refuses a missing action.
void CraftNotificationViewModel::Close() {
    _onClose->Invoke();
}

// ---- the view -------------------------------------------------------------------------------

CraftNotificationView::CraftNotificationView() : _disappearTime(kDisappearSeconds) {}

// Either service may be missing: without the texture factory no icon is bound, and without the
// mapper ShowRarity leaves the sprites as they are.
void CraftNotificationView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

// The order matters at the end: the curves collect their elements first, and only then does
// BuildAnimation reset, delay and start them.
void CraftNotificationView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<ICraftNotificationViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&CraftNotificationView::ShowName>(self),
        vm->name()));
    AddBinding(Bindings::ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&CraftNotificationView::ShowRarity>(self), vm->rarity()));
    AddBinding(Bindings::ReadableBinding<EventType>::New(
        System::Action<EventType>::Create<&CraftNotificationView::ShowEventType>(self),
        vm->eventType()));
    // Needs both the factory and the icon widget. The factory may return no binding, and in that
    // case none is added.
    if (_textureBindingFactory && AssemlbyIcon)
        if (ferrox::Ref<System::Object> picture = _textureBindingFactory->Invoke(
                vm->icon().Object(), AssemlbyIcon, ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&ICraftNotificationViewModel::Close>(vm)));
    // Creates an instance of the effect prefab under the root, which needs both to be assigned.
    if (EffectRoot && EffectPrefab)
        NGUITools::AddChild(EffectRoot.Get(), EffectPrefab.Get());
    // The curves are gathered as base pointers so that one loop can handle them all. The pointers
    // are borrowed from the fields for the length of the loop, and unassigned ones are null and
    // skipped. BuildAnimation repeats the list, so a new curve belongs in both.
    for (UIAnimationCurvesBase* curves : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonPositionCurve.Get(), RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             RibbonAlphaCurve.Get(), CraftableAlphaCurve.Get(), LabelsBackgroundScaleCurve.Get(),
             LabelsBackgroundPositionCurve.Get(), OperationLabelPositionCurve.Get(),
             CraftableNamePositionCurve.Get()})
        if (curves)
            curves->CollectElements();
    BuildAnimation();
}

// Builds a sequence of two groups. The first plays eight curves with direction 1. The second plays
// the remaining four with 1 and three of the first eight again with -1.
void CraftNotificationView::BuildAnimation() {
    const ViewRef self(this);
    // Puts each curve at its start before anything plays, including the four that are not used
    // until the second group; otherwise those would show whatever state the prefab left them in.
    for (UIAnimationCurvesBase* curves : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonPositionCurve.Get(), RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             RibbonAlphaCurve.Get(), CraftableAlphaCurve.Get(), LabelsBackgroundScaleCurve.Get(),
             LabelsBackgroundPositionCurve.Get(), OperationLabelPositionCurve.Get(),
             CraftableNamePositionCurve.Get()})
        if (curves)
            curves->SetRelativeTime(0.0f);
    // The delays stagger the first group: the logo at 0.1 seconds, the ribbon at 0.2, its label at
    // 0.3, and the text background with both text lines at 0.5.
    SetDelay(SorvaneLogoAlphaCurve, 0.1f);
    SetDelay(RibbonScaleCurve, 0.2f);
    SetDelay(RibbonWhiteCurve, 0.2f);
    SetDelay(RibbonLabelAlphaCurve, 0.3f);
    SetDelay(RibbonLabelScaleCurve, 0.3f);
    SetDelay(LabelsBackgroundScaleCurve, 0.5f);
    SetDelay(OperationLabelPositionCurve, 0.5f);
    SetDelay(CraftableNamePositionCurve, 0.5f);

    ferrox::Ref<GA::ActionAccord> first = GA::ActionAccord::New();
    Play(*first, SorvaneLogoAlphaCurve, 1);
    Play(*first, RibbonScaleCurve, 1);
    Play(*first, RibbonWhiteCurve, 1);
    Play(*first, RibbonLabelAlphaCurve, 1);
    Play(*first, RibbonLabelScaleCurve, 1);
    Play(*first, LabelsBackgroundScaleCurve, 1);
    Play(*first, OperationLabelPositionCurve, 1);
    Play(*first, CraftableNamePositionCurve, 1);

    ferrox::Ref<GA::ActionAccord> second = GA::ActionAccord::New();
    // The delay change is an action inside the second group, not a direct call here. The label and
    // logo curves are shared by both groups, so a direct call would overwrite the ribbon label's
    // 0.3 with 0.1 before the first group had played. It is added ahead of the curves that depend
    // on it.
    second->Add(GA::ActionCall::New(
        GA::ActionCallback::Create<&CraftNotificationView::ReleaseLabelDelays>(self)));
    Play(*second, LabelsBackgroundPositionCurve, 1);
    Play(*second, CraftableAlphaCurve, 1);
    Play(*second, RibbonPositionCurve, 1);
    Play(*second, RibbonAlphaCurve, 1);
    Play(*second, RibbonLabelAlphaCurve, -1);
    Play(*second, RibbonLabelScaleCurve, -1);
    Play(*second, SorvaneLogoAlphaCurve, -1);

    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({first, second});
    // One handler serves both finishing and termination, so the dialog closes however the sequence
    // ends. It ignores the action passed to it.
    auto ended = GA::GameActionHandler::Bind(
        self, [](CraftNotificationView* v, ferrox::Ref<GA::GameAction>) { v->CloseWindow(); });
    sequence->add_OnFinish(ended);
    sequence->add_OnTerminate(ended);
    // Stored before Start, so the field is already set should the sequence call its handler during
    // the start.
    _animation = sequence;
    sequence->Start();
}

// Sets the delays for the second group. The background position and the craftable's alpha start at
// once, while the three curves that run with -1 wait 0.1 seconds.
void CraftNotificationView::ReleaseLabelDelays() {
    SetDelay(LabelsBackgroundPositionCurve, 0.0f);
    SetDelay(CraftableAlphaCurve, 0.0f);
    SetDelay(RibbonLabelAlphaCurve, 0.1f);
    SetDelay(RibbonLabelScaleCurve, 0.1f);
    SetDelay(SorvaneLogoAlphaCurve, 0.1f);
}

// Names are shown in upper case, and a null name empties the label.
void CraftNotificationView::ShowName(ferrox::StringRef name) {
    if (AssemblyNameLabel)
        AssemblyNameLabel->set_nonLocalizedText(name ? System::Strings::ToUpperInvariant(name.Get())
                                                     : NoText());
}

// Without a mapper there is no colour to derive, so both sprites are left alone. With one, each
// sprite is checked separately and either may be missing.
void CraftNotificationView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor)
        return;
    const OndraEngine::Color colour = _rarityToColor->Invoke(rarity);
    if (RaritySprite)
        RaritySprite->set_color(colour);
    if (RarityBackground)
        RarityBackground->set_color(RarityBackgroundColor(colour));
}

void CraftNotificationView::ShowEventType(EventType eventType) {
    if (OperationLabel)
        OperationLabel->set_nonLocalizedText(ferrox::NewString(CraftOperationText(eventType)));
}

// Called by the countdown and by the animation's end. The model is checked because the view may no
// longer have one at that moment; the close button does not come through here but calls the model
// directly.
void CraftNotificationView::CloseWindow() {
    if (ferrox::Ref<ICraftNotificationViewModel> vm = get_viewModel())
        vm->Close();
}

// The first check makes the countdown fire once. With 0.01 seconds left and a frame of 0.016, the
// rest becomes -0.006 and the window closes; on the next frame the method returns at once.
void CraftNotificationView::Update() {
    if (_disappearTime <= 0.0f)
        return;
    _disappearTime -= OndraEngine::Time::get_deltaTime();
    if (_disappearTime <= 0.0f)
        CloseWindow();
}

// ---- the registration -----------------------------------------------------------------------

namespace {

// Slot 0 is the container and slot 1 the close action, in the order in which Register captures
// them. The slots are fetched by number, so the two places must change together.
ferrox::Ref<ICraftNotificationViewModel> MakeNotification(Closure* h,
                                                          ferrox::Ref<EvtShowCraftNotification> e) {
    DI::Container* c = h->Get<DI::Container>(0);
    return CraftNotificationViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), e->assembly, e->eventType,
        ferrox::Ref<System::Action<>>(h->Get<System::Action<>>(1)));
}

} // namespace

// Registers a factory function, so nothing is resolved at this point. The nested lambdas capture
// nothing; what they need is passed in as the bound first argument.
void CraftNotificationRegistration::Register(DI::Container* container) {
    container->Register<CraftNotificationUIStateFactory>([](CRef c) {
        return CraftNotificationUIStateFactory::Bind(
            c, [](DI::Container* c, Common::CloseAction close) -> Common::StateRef {
                // Takes a counted reference from the raw pointer, because the view model factory
                // and the view setup created below keep using the container after this lambda has
                // returned.
                const CRef container(c);
                auto viewModels =
                    Tools::StartedFactory<ICraftNotificationViewModel, EvtShowCraftNotification>::
                        Bind(System::Runtime::CompilerServices::Capture(container, close),
                             &MakeNotification);
                // The view's services are resolved when the setup runs for a view, not when the
                // state is created.
                auto setup = Tools::ViewSetup<CraftNotificationView>::Bind(
                    container, [](DI::Container* c, ferrox::Ref<CraftNotificationView> view) {
                        view->Setup(c->Resolve<Common::Asset::TextureBindingFactory>(),
                                    c->Resolve<Common::Mappers::RarityToColor>());
                    });
                // Ties the pieces together under the dialog's name: the model factory, the view
                // setup and the event type that carries the start data.
                return Tools::CreateScreenStartableUIState<
                    ICraftNotificationViewModel, CraftNotificationView, EvtShowCraftNotification>(
                    container, ferrox::NewString("CraftNotificationDialog"), viewModels, setup);
            });
    });
}

// The interface is marked abstract because CraftNotificationViewModel is the type that gets
// created.
FERROX_DESCRIBE(ICraftNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(CraftNotificationViewModel) {
    VORN_CRAFTNOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(CraftNotificationView) {
    VORN_CRAFTNOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&CraftNotificationView::Update>("Update");
}
FERROX_DESCRIBE(CraftNotificationRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Covers the four classes described above; a class needs both its description and a line here.
void RegisterCraftNotificationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ICraftNotificationViewModel>(image, kCraftNotificationNamespace);
    ferrox::RegisterClass<CraftNotificationViewModel>(image, kCraftNotificationNamespace);
    ferrox::RegisterClass<CraftNotificationView>(image, kCraftNotificationNamespace);
    ferrox::RegisterClass<CraftNotificationRegistration>(image, kCraftNotificationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification
