/*
 * Shows a secret operation, its mission items and the result dialog, and registers the factories
 * that build them. A show event starts the screen: one factory turns the event into a view model,
 * another instantiates the prefab, gives the view its item factory and then the model. Wire ties
 * widgets to the model's readables and sends button clicks back to its methods, while a collection
 * binding creates, places and removes one item view per mission. For both the screen and the
 * items, Setup comes before the view model is set, because the wired code relies on what Setup
 * stored. Closing, the shop and help are actions built here and handed to the models.
 */
#include "UI/Screens/Pve/SecretOperation/SecretOperationViews.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Pictures = UIIoC::Game::Common::Asset;
using namespace ViewHelpers;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using BehaviourRef = ferrox::Ref<OndraEngine::FerroxBehaviour>;
using CRef = ferrox::Ref<DI::Container>;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// Each block records the fields from the class's own FIELDS list, so a field added there is
// described without a change here. The layout is misleading: the brace that closes one description
// stands on the line where the next begins.
FERROX_DESCRIBE(PveMissionItemView){
    VORN_PVEMISSIONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveSecretOperationView){
    VORN_PVESECRETOPERATIONVIEW_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SecretOperationResultView){
    VORN_SECRETOPERATIONRESULTVIEW_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveSecretOperationRegistration) {
    // The registration records no fields. Its description carries the registrator interface and
    // the default-registrator attribute instead, which mark the class as one that fills a
    // container.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(PveMissionItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SecretOperationResultViewFactory)

namespace {

// A ratio's percent as the run time writes a single (seven significant digits); a zero whole
// reads 0, never NaN.
std::string PercentOf(float ratio) {
    // Checked before the multiplication, so a bad ratio prints as 0. Nothing rounds to whole
    // percent: 1 of 8 arrives as 0.125 and prints as 12.5.
    if (!std::isfinite(ratio))
        ratio = 0.0f;
    return ferrox::corlib::FormatSingle(ratio * 100.0f, "");
}

// Both numbers become floats before the division; as integers, 3 / 4 would give 0 instead of 0.75.
// The result is not clamped, so 5 of 4 gives 1.25, which PercentOf writes as 125.
float Ratio(std::int32_t part, std::int32_t whole) {
    if (whole == 0)
        return 0.0f;
    const float r = static_cast<float>(part) / static_cast<float>(whole);
    return std::isfinite(r) ? r : 0.0f;
}

// Switches only the bar's foreground, so the rest of the bar stays visible when there is no
// progress. A missing bar or a bar without a foreground is skipped.
void ShowFill(const ferrox::Ref<UIProgressBar>& bar, bool shown) {
    if (bar)
        if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
            fg->get_gameObject()->SetActive(shown);
}

} // namespace

// ---- a mission item

void PveMissionItemView::Setup(ObjectRef textureBindingFactory) {
    // Has to run before Wire, which passes this factory on when it binds the mission's picture.
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Takes all three values in one call, so text, bar and button always come from the same reading.
// With 2 of 4 steps on an available mission, q is 0.5, the bar stands at half and the label is
// formatted with 50; with 0 of 4 the fill is hidden and the label gets 0.
void PveMissionItemView::ShowSteps(std::int32_t curStep, std::int32_t maxStep, bool available) {
    // Set ahead of the early return, so an item that becomes available again gets its button back.
    SetEnabled(ItemButton, available);
    if (!available) {
        // The bar keeps its old value here and only the fill is hidden; the available path sets
        // the value and the fill again.
        ShowFill(missionProgress, false);
        SetText(missionProgressLabel, Strings::GetString("IDS_SECRET_OP_ITEM_NA"));
        return;
    }
    const float q = Ratio(curStep, maxStep);
    if (missionProgress)
        missionProgress->set_value(q);
    ShowFill(missionProgress, curStep > 0);
    SetText(missionProgressLabel,
            Strings::GetStringFormat("IDS_SECRET_OP_ITEM_COMPLETE", {PercentOf(q)}));
}

void PveMissionItemView::ShowIntel(std::int32_t curIntel, std::int32_t maxIntel, bool available) {
    // A mission with no intel to find, 0 of 0, counts as gathered. The gold mark follows this test
    // alone, whether or not the mission is available.
    const bool gathered = curIntel >= maxIntel;
    SetActive(goldMark, gathered);
    // Availability is tested first, so an unavailable mission gets a white frame even when its
    // intel is complete. For an available one, 3 of 5 gives the strong blue (0, 168, 255) and 5 of
    // 5 the paler (138, 196, 226).
    if (frame)
        frame->set_color(
            !available ? OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f)
            : gathered ? OndraEngine::Color(138.0f / 255.0f, 196.0f / 255.0f, 226.0f / 255.0f, 1.0f)
                       : OndraEngine::Color(0.0f, 168.0f / 255.0f, 1.0f, 1.0f));
    SetText(intelLabel,
            Strings::GetStringFormat("IDS_SECRET_OP_ITEM_INTEL_RECEIVED",
                                     {std::to_string(curIntel), std::to_string(maxIntel)}));
}

void PveMissionItemView::Wire() {
    using V = PveMissionItemView;
    const ferrox::Ref<V> self(this);
    // Needs the view model to be set already, since its readables are used without a null check.
    // The button, by contrast, may be missing from the prefab.
    const ferrox::Ref<IPveMissionItemViewModel> vm = get_viewModel();
    if (ItemButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ItemButton, System::Action<>::Create<&IPveMissionItemViewModel::Click>(vm)));
    BindPicture<Pictures::MissionsIconBindingFactory>(
        *this, _textureBindingFactory, vm->iconId().Object(), missionTexture, "specop");
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->missionName, Upper(s)); });
    // The readables stand in the order of ShowSteps' parameters. The first two are both int32, so
    // the compiler would not notice a swap.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&V::ShowSteps>(self),
        vm->curStep(), vm->maxStep(), vm->isAvailable()));
    // isAvailable feeds this binding as well as the one above: there it decides the button and the
    // step text, here the frame's colour.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&V::ShowIntel>(self),
        vm->curIntel(), vm->maxIntel(), vm->isAvailable()));
}

// ---- the screen

void PveSecretOperationView::Setup(ferrox::Ref<PveMissionItemViewFactory> itemViewFactory) {
    // A missing factory goes unnoticed here and raises in CreateMissionItem, when the first item
    // is built.
    _itemViewFactory = std::move(itemViewFactory);
}

// Current comes first, as in the binding. For 3 of 4, p is 0.75: the first label gets 3 and 4, the
// second 75, and the bar is set to 0.75 with its fill shown. At 0, or with a maximum of 0, the
// fill is hidden.
void PveSecretOperationView::ShowIntel(std::int32_t current, std::int32_t max) {
    const float p = Ratio(current, max);
    SetText(IntelLabel, Strings::GetStringFormat("IDS_SECRET_OP_INTEL",
                                                 {std::to_string(current), std::to_string(max)}));
    SetText(IntelProgressLabel, Strings::GetStringFormat("IDS_SECRET_OP_COMPLETE", {PercentOf(p)}));
    ShowFill(IntelProgress, p > 0.0f);
    if (IntelProgress)
        IntelProgress->set_value(p);
}

// Called by the collection binding for a mission's item model. The factory returns a view that has
// already been through Setup, so only its place in the grid and its model are left to set.
BehaviourRef PveSecretOperationView::CreateMissionItem(ferrox::Ref<IPveMissionItemViewModel> item) {
    if (!_itemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<PveMissionItemView> view = _itemViewFactory->Invoke();
    if (ItemsRoot) {
        // The item joins the grid's parent and takes over the grid's layer, so that the camera
        // that draws the grid draws the item too. Without a grid the item is still created and
        // bound, just not parented.
        GORef parent = ItemsRoot->get_gameObject();
        view->get_transform()->SetParent(parent->get_transform().Get(), false);
        NGUITools::SetLayer(view->get_gameObject().Get(), parent->get_layer());
    }
    // Comes last, so the item already has its parent and layer when its model arrives.
    view->set_viewModel(std::move(item));
    return view;
}

// Serves two callers: the collection binding gets it as its closing action, and the delayed call
// runs it once more after the screen is wired.
void PveSecretOperationView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void PveSecretOperationView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

namespace {
// Names the item by its index, 0 as "00" and 12 as "12". The padding makes name order equal index
// order up to 99; "100" would sort before "11". Sixteen characters hold any int32 with its sign
// and terminator.
void PlaceItem(BehaviourRef view, std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}
// The item is switched off and detached before it is destroyed, so the grid's next layout does not
// count it, even if the object itself goes away later. The index is not needed.
void RemoveItem(BehaviourRef view, std::int32_t) {
    GORef go = view->get_gameObject();
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}
} // namespace

void PveSecretOperationView::Wire() {
    using V = PveSecretOperationView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<PveSecretOperationViewModel> vm = get_viewModel();
    if (ExitButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ExitButton, System::Action<>::Create<&PveSecretOperationViewModel::Close>(vm)));
    // The region name is put in upper case before it enters the format string, so the text around
    // it keeps the case of the translation.
    Bind<V, ferrox::StringRef>(
        *this, vm->area(), +[](V* v, ferrox::StringRef area) {
            SetText(v->RegionName, Strings::GetStringFormat("IDS_SECRET_OP_REGION",
                                                            {ferrox::ToUtf8(Upper(area).Get())}));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->MissionName, Upper(s)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->description(), +[](V* v, ferrox::StringRef s) { SetText(v->Description, s); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowIntel>(self), vm->intelCurrent(),
        vm->intelMax()));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&PveSecretOperationViewModel::ShowHelp>(vm)));
    // The binding gets one hook for each stage: create a view for an item, name it by position,
    // take it away, and lay out the grid. Creation and layout need this view and are bound to
    // self; the other two are free functions.
    AddBinding(Bindings::CreateCollectionBinding(
        vm->missions(),
        Bindings::ItemFactoryDelegate<ferrox::Ref<IPveMissionItemViewModel>,
                                      BehaviourRef>::Create<&V::CreateMissionItem>(self),
        Bindings::ItemPlacementDelegate<BehaviourRef>::Static(&PlaceItem),
        Bindings::ItemRemovalDelegate<BehaviourRef>::Static(&RemoveItem),
        System::Action<>::Create<&V::Reposition>(self)));
    if (DelayCall) {
        // The layout has the shorter delay, so the grid has its final extent by the time the
        // scroll goes back to its start; the other way round, the scroll would be reset against
        // the old layout. Restart follows once both calls are queued.
        DelayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void PveSecretOperationView::Unwire() {
    // Drops calls that have not run yet: they are bound to this view and would otherwise lay out
    // and scroll a screen that is no longer wired. It also keeps a later Wire from adding its two
    // calls on top of old ones.
    if (DelayCall)
        DelayCall->Clear();
    FerroxBehaviourView::Unwire();
}

// ---- the result dialog

void SecretOperationResultView::Wire() {
    const ferrox::Ref<SecretOperationResultViewModel> vm = get_viewModel();
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton,
            System::Action<>::Create<&SecretOperationResultViewModel::ClickClose>(vm)));
    // Goes to a single model method; the order of closing the dialog and opening the shop is fixed
    // in the action that BuildResult supplies.
    if (MysteryBoxButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            MysteryBoxButton,
            System::Action<>::Create<&SecretOperationResultViewModel::ClickMysteryBox>(vm)));
    Bind<SecretOperationResultView, std::int32_t>(
        *this, vm->freeRollsCount(), +[](SecretOperationResultView* v, std::int32_t n) {
            SetText(v->FreeRollsLabel, Signed("+", n));
        });
}

// ---- the registration

namespace {

// Shared by the screen and the result dialog. The navigation command is resolved when the action
// runs, not when the screen is built, and None asks the shop for no particular item.
void ToMysteryBox(DI::Container* c) {
    c->Resolve<UIIoC::Game::Common::NavigateToShopMysteryBox>()->Invoke(
        UIIoC::Game::Common::StoreFocusItem::None);
}

// Turns the show event into the screen's model. The event and its operation arrive as plain
// objects, so both are checked by dynamic_cast.
ObjectRef MakeScreenModel(DI::Container* c, ObjectRef evt, CloseAction close) {
    auto* show = dynamic_cast<Common::EvtShowPveSecretOperation*>(evt.Get());
    SecretOperationRefRef operation(
        show ? dynamic_cast<Tarnwick::Game::Model::Reference::Pve::SecretOperationRef*>(
                   show->secretOperation.Get())
             : nullptr);
    // An event of another type, an event without an operation and an operation of the wrong class
    // all end here as an empty reference and raise the same exception, before anything is
    // resolved.
    if (!operation)
        ferrox::corlib::ThrowArgumentNull("secretOperation");
    const CRef container(c);
    // The arguments follow New's order: close, then the shop, then the client service, then help.
    // The shop and help actions hold the container and resolve their commands only when invoked.
    return PveSecretOperationViewModel::New(
        c->Resolve<IPlayInfo>(), std::move(operation), c->Resolve<PveMissionItemViewModelFactory>(),
        std::move(close), System::Action<>::Bind(container, &ToMysteryBox),
        c->Resolve<ISecretOperationClientService>(),
        System::Action<>::Bind(container, [](DI::Container* c) {
            // The help command takes an object, so the enum value is boxed first.
            c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(
                ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::SecretOperations));
        }));
}

ObjectRef MakeScreenAppearance(DI::Container* c, ObjectRef vm) {
    // This is the name Register uses for the object, not the prefab's: the registration maps it to
    // the prefab PveSecretOperationDialog.
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("PveSecretOperation"));
    ferrox::Ref<PveSecretOperationView> view =
        go ? go->GetComponent<PveSecretOperationView>() : ferrox::Ref<PveSecretOperationView>();
    // Reached both when no object was created and when the object lacks the view component, so the
    // message covers either case.
    if (!view)
        ferrox::Throw<System::NullReferenceException>(
            "Prefab 'PveSecretOperationDialog' does not contain component of type "
            "'PveSecretOperationView'");
    // Has to precede set_viewModel: once the model's missions are bound, CreateMissionItem needs
    // this factory and raises without it.
    view->Setup(c->Resolve<PveMissionItemViewFactory>());
    view->set_viewModel(ferrox::Ref<PveSecretOperationViewModel>(
        dynamic_cast<PveSecretOperationViewModel*>(vm.Get())));
    return c->Resolve<UIIoC::Game::Common::UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
}

// Runs when a screen state is requested. It builds no model or view itself, only the two factories
// the state uses when the show event arrives, and then wraps the state with its title.
ObjectRef BuildScreen(DI::Container* c, CloseAction close) {
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    const CRef container(c);
    // Capture stores the container in slot 0 and the close action in slot 1, and the lambda reads
    // them back by number. The cast in slot 1 is unchecked, so the order here and the indices
    // below must change together.
    auto models = Common::StartedViewModelFactory::Bind(
        Capture(container, close), [](Closure* k, ObjectRef evt) -> ObjectRef {
            return MakeScreenModel(
                k->Get<DI::Container>(0), std::move(evt),
                CloseAction(static_cast<System::Action<>*>(k->Get<System::Object>(1))));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(container, &MakeScreenAppearance);
    const ObjectRef screen =
        Common::StartableUIState::New<Common::EvtShowPveSecretOperation>(models, appearances);
    return Tools::AddTitle(container,
                           Localization::Strings::GetString("IDS_SECRET_OP_SCREEN_TITLE"), screen);
}

// The dialog's counterpart of BuildScreen: the model factory is written here, while the shared
// dialog helper takes care of prefab, view and state.
ObjectRef BuildResult(DI::Container* c, CloseAction close) {
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    const CRef container(c);
    auto models = Tools::
        StartedFactory<SecretOperationResultViewModel, Common::EvtShowSecretOperationResult>::Bind(
            Capture(container, close),
            [](Closure* k, ferrox::Ref<Common::EvtShowSecretOperationResult>) {
                // Used twice below: alone for the close button, and as the first step of the box
                // action.
                CloseAction close(static_cast<System::Action<>*>(k->Get<System::Object>(1)));
                // The box: the dialog closes, then the store's mystery boxes open.
                auto box = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(k->Get<DI::Container>(0)),
                                                               close),
                    [](Closure* a) {
                        // The close action may be empty; the shop still opens then.
                        if (auto* then = static_cast<System::Action<>*>(a->Get<System::Object>(1)))
                            ferrox::Ref<System::Action<>>(then)->Invoke();
                        ToMysteryBox(a->Get<DI::Container>(0));
                    });
                return SecretOperationResultViewModel::New(close, box);
            });
    return Tools::CreateDialogStartableUIState<SecretOperationResultViewModel,
                                               SecretOperationResultView,
                                               Common::EvtShowSecretOperationResult>(
        container, ferrox::NewString("SecretOperationResultView"), models);
}

// Creates one mission item and runs its Setup. The model is left unset, because CreateMissionItem
// assigns it after placing the view.
ferrox::Ref<PveMissionItemView> MakeItemView(DI::Container* c) {
    ferrox::Ref<PveMissionItemView> view =
        Tools::Spawn<PveMissionItemView>(CRef(c), ferrox::NewString("PveMissionItemView"));
    // TryResolve, where the other lookups here use Resolve: the picture factory is treated as
    // optional and the item is built without it.
    view->Setup(c->TryResolve<Pictures::MissionsIconBindingFactory>());
    return view;
}

} // namespace

// Only stores factories. Each one resolves what it needs when it is used, so the order of these
// calls does not matter.
void PveSecretOperationRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // The client service, the exit, the show of the result and the items' view models are
    // PveDialogsRegistration's.
    c->Register<PveSecretOperationUIStateFactory>(
        [](CRef c) { return PveSecretOperationUIStateFactory::Bind(c, &BuildScreen); });
    // Registered under a name because GameObject is too general a type to identify the screen;
    // MakeScreenAppearance has to ask with exactly this string.
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("PveSecretOperation"), [](CRef c) -> GORef {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString("PveSecretOperationDialog").Get());
        });
    c->Register<PveMissionItemViewFactory>(
        [](CRef c) { return PveMissionItemViewFactory::Bind(c, &MakeItemView); });
    c->Register<SecretOperationResultUIStateFactory>(
        [](CRef c) { return SecretOperationResultUIStateFactory::Bind(c, &BuildResult); });
}

// Each class described at the top needs its line here too, including the two factory delegates.
// The view models' classes are added separately by RegisterSecretOperationClasses.
void RegisterSecretOperationViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PveMissionItemView>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<PveSecretOperationView>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<SecretOperationResultView>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<PveMissionItemViewFactory>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<SecretOperationResultViewFactory>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<PveSecretOperationRegistration>(image, kSecretOperationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation
