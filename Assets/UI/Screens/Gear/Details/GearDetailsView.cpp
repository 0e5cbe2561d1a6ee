/*
 * Shows the details dialog for one piece of gear and runs the two purchase ribbons beside it.
 * BuildState joins both parts in one MultiState: a dialog state made from a view model and a view,
 * and a small state machine for the ribbons. In the view, readable values flow from the view model
 * into widgets through bindings, and button clicks go back as calls on the view model. Setup has
 * to run before Wire, which reads the texture factory that Setup stores. A context object shared
 * with the view model's callbacks remembers which gear the ribbons are about.
 */
#include "UI/Screens/Gear/Details/GearDetailsView.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Base/BaseScreenDispatch.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
namespace PN = Gear::PurchaseNotification;
using Localization::Strings;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using ViewRef = ferrox::Ref<GearDetailsView>;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Hours are not wrapped into days, so 90061 seconds gives "25:01:01". A negative time is shown as
// "00:00:00".
ferrox::StringRef DeliveryClock(std::int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    char text[48];
    // Even the largest 64-bit input yields 16 hour digits, 23 characters with the rest and the
    // terminator, so 48 is enough.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return ferrox::NewString(text);
}

// N0 groups thousands and prints no decimals, unlike Decimal, which writes 1234567 as bare digits.
ferrox::StringRef Grouped(std::int32_t value) {
    return System::Strings::Format("{0:N0}", static_cast<std::int64_t>(value));
}

namespace {

// A label the view lacks is skipped, so callers can pass any label field without checking it
// first.
void SetText(const ferrox::Ref<VORN_GD_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

ferrox::StringRef Decimal(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

// Null text becomes an empty string, which clears the label. The invariant culture keeps the
// casing the same whatever the player's locale.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// "[06ffff]{key's text}[-] {value}".
ferrox::StringRef Stat(const char* key, std::int32_t value) {
    // A key without text leaves the name empty but keeps the markup and the number: a value of 12
    // gives "[06ffff][-] 12".
    const ferrox::StringRef name = Strings::GetString(key);
    return ferrox::NewString(
        ("[06ffff]" + (name ? name->ToUtf8() : std::string()) + "[-] " + std::to_string(value))
            .c_str());
}

// Both a null array and null entries inside it are tolerated.
void SetAll(const ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>& group, bool active) {
    if (!group)
        return;
    for (std::int32_t i = 0; i < group.Length(); ++i)
        if (group[i])
            group[i]->SetActive(active);
}

void Enable(const ferrox::Ref<UIButton>& button, bool enabled) {
    if (button)
        button->set_isEnabled(enabled);
}

template <class T> using Setter = void (*)(GearDetailsView*, T);

// The view is the bound target and comes back as the setter's first argument, because a plain
// function pointer cannot capture it.
template <class T> void Bind(GearDetailsView& view, Readable<T> value, Setter<T> show) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(System::Action<T>::Bind(ViewRef(&view), show),
                                                      std::move(value)));
}

// Without a button no binding is added and the action is simply dropped.
void Click(GearDetailsView& view, const ferrox::Ref<UIButton>& button,
           ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

} // namespace

FERROX_DESCRIBE(GearDetailsView) {
    VORN_GEARDETAILSVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Both are kept as plain objects and cast to their real types where they are used. A null or an
// object of another type makes that cast fail, and then the rarity colour or the icon is left out
// while the rest of the view still works.
void GearDetailsView::Setup(ObjectRef rarityToColor, ObjectRef textureBindingFactory) {
    _rarityToColor = std::move(rarityToColor);
    _textureBindingFactory = std::move(textureBindingFactory);
}

void GearDetailsView::ShowRarity(Rarity rarity) {
    if (auto* mapper = dynamic_cast<Mappers*>(_rarityToColor.Get()); mapper && RarityFrame)
        RarityFrame->set_color(mapper->Invoke(rarity));
}

// Takes all three values together because the visibility of the amount depends on two of them.
// With 0 owned, a delivery in progress and 3 afterwards, the amount label stays visible and reads
// "0", the delivery label reads " > 3" in colour, and the caption is still the not-owned one. With
// 0 owned and no delivery the amount label is hidden.
void GearDetailsView::ShowOwned(std::int32_t owned, std::int32_t afterDelivery, State state) {
    if (AmountOwnedLabel)
        AmountOwnedLabel->get_gameObject()->SetActive(owned > 0 || state == State::Delivery);
    SetText(OwnedLabel, Strings::GetString(owned != 0 ? "IDS_OWNED" : "IDS_NOT_OWNED"));
    // Colour channels run from 0 to 1, so byte values are divided by 255: 178 becomes about 0.698.
    if (OwnedBackground)
        OwnedBackground->set_color(
            owned != 0 ? OndraEngine::Color(0.0f, 178.0f / 255.0f, 110.0f / 255.0f, 1.0f)
                       : OndraEngine::Color(1.0f, 66.0f / 255.0f, 60.0f / 255.0f, 1.0f));
    SetText(DeliveryAmountLabel,
            state == State::Delivery
                ? ferrox::NewString(("[ffd019] > " + std::to_string(afterDelivery) + "[-]").c_str())
                : ferrox::NewString(""));
    SetText(AmountOwnedLabel, Decimal(owned));
    // Comes last, after the texts and visibility above have changed, so that centring works from
    // the new contents.
    if (CenterOwned)
        CenterOwned->ScheduleRecenter(3);
}

// The two groups are never both on; a state other than these two turns both off.
void GearDetailsView::ShowState(State state) {
    if (NormalGroup)
        NormalGroup->SetActive(state == State::Normal);
    if (ActivityGroup)
        ActivityGroup->SetActive(state == State::Delivery);
}

// The view model must already be set, since it is used without a check. Each binding is handed to
// AddBinding, and the widgets are looked up again on every change, except for the icon and the
// buttons, which are read once here.
void GearDetailsView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IGearDetailsViewModel> vm = get_viewModel();
    if (auto* textures = dynamic_cast<TextureFactory*>(_textureBindingFactory.Get()))
        if (ObjectRef picture =
                textures->Invoke(vm->icon().Object(), GearIcon, ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    // The unary plus turns the lambda into the function pointer that Bind expects; such a lambda
    // must stay free of captures.
    Bind<Rarity>(
        *this, vm->rarity(), +[](GearDetailsView* v, Rarity r) { v->ShowRarity(r); });
    // One binding over three sources, so a change of state alone also refreshes the owned texts.
    // The same state is bound again below for the groups.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, State>::New(
        System::Action<std::int32_t, std::int32_t, State>::Create<&GearDetailsView::ShowOwned>(
            self),
        vm->ownedCount(), vm->afterDeliveryAmount(), vm->state()));
    // The string key decides the caption the player reads: attack appears under IDS_SPEED and
    // defence under IDS_STEALTH.
    Bind<std::int32_t>(
        *this, vm->statAttack(),
        +[](GearDetailsView* v, std::int32_t n) { SetText(v->AttackLabel, Stat("IDS_SPEED", n)); });
    Bind<std::int32_t>(
        *this, vm->statDefence(), +[](GearDetailsView* v, std::int32_t n) {
            SetText(v->DefenseLabel, Stat("IDS_STEALTH", n));
        });
    Bind<ferrox::StringRef>(
        *this, vm->name(),
        +[](GearDetailsView* v, ferrox::StringRef s) { SetText(v->GearNameLabel, Upper(s)); });
    // Shown in its own casing, unlike the name and the hint, which go through Upper.
    Bind<ferrox::StringRef>(
        *this, vm->description(),
        +[](GearDetailsView* v, ferrox::StringRef s) { SetText(v->GearDescLabel, s); });
    Bind<State>(
        *this, vm->state(), +[](GearDetailsView* v, State s) { v->ShowState(s); });
    Bind<ferrox::StringRef>(
        *this, vm->howToObtainHint(),
        +[](GearDetailsView* v, ferrox::StringRef s) { SetText(v->HowToObtainLabel, Upper(s)); });
    Bind<bool>(
        *this, vm->canBeBought(), +[](GearDetailsView* v, bool sold) {
            // The two groups are opposites. An object listed in both would end up following the
            // second call.
            SetAll(v->PriceGroup, sold);
            SetAll(v->HowToObtainGroup, !sold);
        });
    Bind<std::int32_t>(
        *this, vm->amountToBuy(),
        +[](GearDetailsView* v, std::int32_t n) { SetText(v->AmountToBuyLabel, Decimal(n)); });
    // The price is grouped by thousands, whereas the amount and the speed-up price are plain
    // digits.
    Bind<std::int32_t>(
        *this, vm->price(),
        +[](GearDetailsView* v, std::int32_t n) { SetText(v->PriceLabel, Grouped(n)); });
    Bind<bool>(
        *this, vm->canPurchase(),
        +[](GearDetailsView* v, bool on) { Enable(v->PurchaseButton, on); });
    Bind<bool>(
        *this, vm->canIncreaseAmount(),
        +[](GearDetailsView* v, bool on) { Enable(v->IncreaseQuantityButton, on); });
    Bind<bool>(
        *this, vm->canDecreaseAmount(),
        +[](GearDetailsView* v, bool on) { Enable(v->DecreaseQuantityButton, on); });
    Bind<std::int32_t>(
        *this, vm->speedUpPrice(),
        +[](GearDetailsView* v, std::int32_t n) { SetText(v->SpeedupPriceLabel, Decimal(n)); });
    Bind<std::int64_t>(
        *this, vm->remainingTime(), +[](GearDetailsView* v, std::int64_t s) {
            // The clock text is inserted into the localized sentence: 3725 seconds is passed as
            // "01:02:05".
            SetText(v->TimerLabel,
                    Strings::GetStringFormat("IDS_BUILDING", {DeliveryClock(s)->ToUtf8()}));
        });
    Bind<float>(
        *this, vm->progress(), +[](GearDetailsView* v, float p) {
            if (v->ProgressBar)
                v->ProgressBar->set_value(p);
        });
    // Close and cancel lead to the same call. The click actions target the view model directly,
    // not the view.
    Click(*this, CloseButton, System::Action<>::Create<&IGearDetailsViewModel::Close>(vm));
    Click(*this, CancelButton, System::Action<>::Create<&IGearDetailsViewModel::Close>(vm));
    Click(*this, PurchaseButton, System::Action<>::Create<&IGearDetailsViewModel::Purchase>(vm));
    Click(*this, IncreaseQuantityButton,
          System::Action<>::Create<&IGearDetailsViewModel::IncreaseAmount>(vm));
    Click(*this, DecreaseQuantityButton,
          System::Action<>::Create<&IGearDetailsViewModel::DecreaseAmount>(vm));
    Click(*this, SpeedupButton, System::Action<>::Create<&IGearDetailsViewModel::Speedup>(vm));
}

// ---- registration

namespace {

// The dialog's ribbons: (gear, count) of the starting event, the close action of the dialog.
#define VORN_GEARDETAILSFACTORY_FIELDS(F)                                                          \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)                                \
    F(::Vorn::Tarnwick::UIIoC::Game::GearRefRef, gear, ferrox::kFieldPublic)

} // namespace

// Links the view model to the ribbons. BuildState makes one context and fills in container and
// onClose before Make can run; Make then sets gear. Since the context outlives a single Make call,
// a later one replaces the gear that the callbacks of earlier view models report too.
class GearDetailsDialogContext final : public System::Object {
    FERROX_CLASS(GearDetailsDialogContext, System::Object)
public:
    // The same field list declares the fields here and records them in the class description
    // below, so a field added to the list reaches both.
    VORN_GEARDETAILSFACTORY_FIELDS(FERROX_DECLARE_FIELD)
    GearDetailsDialogContext() = default;
    ferrox::Ref<IGearDetailsViewModel> Make(ferrox::Ref<EvtShowGearDetails> e);
    // The command is resolved when the ribbon is due, not when the dialog is built. The started
    // ribbon carries no amount and passes 0, while the delivered one passes its count.
    void ShowStarted() {
        container->Resolve<ShowPurchaseStartedNotification>()->Invoke(gear, EventType::Started, 0);
    }
    void ShowDelivered(std::int32_t count) {
        container->Resolve<ShowPurchaseFinishedNotification>()->Invoke(gear, EventType::Finished,
                                                                       count);
    }
};

FERROX_DESCRIBE(GearDetailsDialogContext) {
    VORN_GEARDETAILSFACTORY_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// The spend-money command resolved when the player pays, so the dialog opens whichever
// registration comes first.
ferrox::Ref<SpendMoneyStep> SpendMoney(DI::Container* c) {
    // The wrapper has the same signature as the command it stands for, and looks the real one up
    // again on each payment.
    return SpendMoneyStep::Bind(
        CRef(c), [](DI::Container* c, std::int32_t amount, Resource resource,
                    ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> onPurchase,
                    SinkInfoRef sink) {
            c->Resolve<SpendMoneyStep>()->Invoke(amount, resource, std::move(onClose),
                                                 std::move(onPurchase), std::move(sink));
        });
}

} // namespace

ferrox::Ref<IGearDetailsViewModel>
GearDetailsDialogContext::Make(ferrox::Ref<EvtShowGearDetails> e) {
    // A missing event and an event without gear raise the same argument error, before the stored
    // gear is touched.
    if (!e || !e->gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    // Stored before the view model exists, because ShowStarted and ShowDelivered read it from here
    // rather than receive it.
    gear = e->gear;
    const ferrox::Ref<GearDetailsDialogContext> self(this);
    DI::Container* c = container.Get();
    ferrox::Ref<GearDetailsViewModel> vm = GearDetailsViewModel::New(
        e->gear, c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), onClose,
        System::Action<>::Create<&GearDetailsDialogContext::ShowStarted>(self),
        ShowDeliveredDelegate::Create<&GearDetailsDialogContext::ShowDelivered>(self),
        c->Resolve<Services::IPlayerPrefsWrapper>(), c->Resolve<Services::Analytics::GameEvents>(),
        SpendMoney(c));
    // The delivery countdown follows the container's client-kit timer.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

namespace {

void SetupView(DI::Container* c, ferrox::Ref<GearDetailsView> view) {
    view->Setup(c->TryResolve<Mappers>(), c->TryResolve<TextureFactory>());
}

// Enters `target`, then hands it the notification's start event built from `e`.
template <class E> void Forward(Fsm::IState* target, const ferrox::Ref<E>& e) {
    // Copies the fields into a fresh event of the type the ribbon states are given, so one
    // template serves both purchase events. E needs gearRef, gearCount and eventType, and neither
    // pointer may be null.
    auto notice = ferrox::New<PN::EvtShowPurchaseNotification>();
    notice->gearRef = e->gearRef;
    notice->gearCount = e->gearCount;
    notice->eventType = e->eventType;
    target->Dispatch<PN::EvtShowPurchaseNotification>(notice);
}

// Serves the started and the finished event alike. The target has to be an Fsm::IState, as the
// cast result is used unchecked.
template <class E> void ForwardStarted(System::Object* target, ferrox::Ref<E> e) {
    Forward(dynamic_cast<Fsm::IState*>(target), e);
}

} // namespace

// The ribbon machine waits in idle. A started event leads to the started ribbon, which goes back
// to idle on the exit event. A finished event leads to the finished ribbon, which has no
// transition out: it is given onClose, so its end closes the whole thing. That is why onClose is
// required.
ObjectRef GearDetailsRegistration::BuildState(DI::Container* c,
                                              ferrox::Ref<System::Action<>> onClose) {
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    const CRef container(c);
    const ObjectRef idle = Fsm::DelegateState::New();
    // Resolved only when the started ribbon ends, so building the state does not need the exit
    // command.
    auto exitStarted = System::Action<>::Bind(
        container, [](DI::Container* c) { c->Resolve<ExitFromPurchaseNotification>()->Invoke(); });
    auto notifications = c->Resolve<PN::PurchaseNotificationUIStateFactory>();
    // The two ribbons report themselves by name, as the navigation's screens do.
    const ObjectRef started = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("PurchaseStartedNotificationUIState"),
        notifications->Invoke(exitStarted));
    const ObjectRef finished = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("PurchaseFinishedNotificationUIState"), notifications->Invoke(onClose));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // Each reaction is bound to the same state its transition enters, so the event's data reaches
    // the ribbon being shown. Keep the two in step when changing a target.
    machine->StartsIn(idle)
        ->On<EvtShowPurchaseStartedNotification>()
        ->TransitTo(started)
        ->Execute(Fsm::Reaction<EvtShowPurchaseStartedNotification>::Bind(
            started, &ForwardStarted<EvtShowPurchaseStartedNotification>))
        ->On<EvtShowPurchaseFinishedNotification>()
        ->TransitTo(finished)
        ->Execute(Fsm::Reaction<EvtShowPurchaseFinishedNotification>::Bind(
            finished, &ForwardStarted<EvtShowPurchaseFinishedNotification>));
    machine->In(started)->On<EvtExitFromPurchaseNotification>()->TransitTo(idle);

    ferrox::Ref<GearDetailsDialogContext> context = ferrox::New<GearDetailsDialogContext>();
    // Make reads both fields, so they have to be set before the dialog state can start.
    context->container = container;
    context->onClose = onClose;
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::CreateDialogStartableUIState<IGearDetailsViewModel, GearDetailsView,
                                                   EvtShowGearDetails>(
        container, ferrox::NewString("GearDetailsDialog"),
        Tools::StartedFactory<IGearDetailsViewModel,
                              EvtShowGearDetails>::Create<&GearDetailsDialogContext::Make>(context),
        Tools::ViewSetup<GearDetailsView>::Bind(container, &SetupView));
    // The machine sits beside the dialog rather than inside it, so ribbons can change without the
    // dialog state being replaced.
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// The first three commands are the ones the context and the ribbon machine resolve later on. The
// last binds BuildState to the container, leaving onClose for the caller of the factory to supply.
void GearDetailsRegistration::Register(const CRef& container) {
    container->Register<ShowPurchaseStartedNotification>(
        [](CRef c) { return DispatchingShowPurchaseStartedNotification(c); });
    container->Register<ShowPurchaseFinishedNotification>(
        [](CRef c) { return DispatchingShowPurchaseFinishedNotification(c); });
    container->Register<ExitFromPurchaseNotification>(
        [](CRef c) { return DispatchingExitFromPurchaseNotification(c); });
    container->Register<GearDetailsUIStateFactory>([](CRef c) {
        return GearDetailsUIStateFactory::Bind(c, &GearDetailsRegistration::BuildState);
    });
}

// The two classes added here are those described with FERROX_DESCRIBE above; the view model's
// classes have their own function.
void RegisterGearDetailsClasses(ferrox::Image& image) {
    RegisterGearDetailsViewModelClasses(image);
    ferrox::RegisterClass<GearDetailsView>(image, kGearDetailsNamespace);
    ferrox::RegisterClass<GearDetailsDialogContext>(image, kGearDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details
