/*
 * Turns the values of an ability's view model into widget state for two views, the ability dialog
 * and the list item, and registers the factories that build them. An EvtShowPlayerClassAbility
 * passes through MakeState to the view-model factory, then to the appearance factory, which
 * creates the prefab, hands the view its texture factory and view model, and wraps the game object
 * as a stacked dialog. In each view Wire binds readables to labels, sliders and handlers, and
 * clicks go back to the view model. Setup must run before Wire, because the icon binding reads the
 * stored texture factory. Widget references may be empty: the helpers and handlers test them
 * before use.
 */
#include "UI/Screens/ClassShop/PlayerClassAbilityViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
using TextureFactory = Common::Asset::TextureBindingFactory;

// Serves both as the prefab's name and as the key its GameObject is registered and resolved under,
// so the uses must stay the same.
constexpr const char* kDialogPrefab = "PlayerClassAbilityView";
constexpr const char* kItemPrefab = "PlayerClassAbilityItem";

// A null text is written as an empty string, so a label never keeps the text of an earlier value.
void SetText(const ferrox::Ref<VORN_ABILITYVIEW_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text ? text : ferrox::NewString(""));
}

void SetText(const ferrox::Ref<VORN_ABILITYVIEW_LABEL>& label, const std::string& text) {
    SetText(label, ferrox::NewString(text.c_str()));
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Gives an empty string for null, so callers can pass the result straight to ToUtf8 or SetText.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

ferrox::StringRef Key(const char* key) {
    return Localization::Strings::GetString(key);
}

// Groups the digits and drops decimals: 12500 becomes "12,500" where the culture separates with
// commas. Takes 64 bits so that the difference of two 32-bit amounts fits.
std::string Funds(std::int64_t value) {
    return ferrox::ToUtf8(System::Strings::Format("{0:N0}", value).Get());
}

// Maps channels of 0 to 255 onto the engine's 0 to 1, so 178 becomes about 0.698. The range is not
// checked here.
OndraEngine::Color Bytes(int r, int g, int b, int a) {
    return OndraEngine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                              static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

void Tint(const ferrox::Ref<::UIWidget>& widget, const OndraEngine::Color& colour) {
    if (widget)
        widget->set_color(colour);
}

// "IDS_UPGRADING" (bought) or "IDS_PURCHASING" with the countdown.
ferrox::StringRef UpgradingText(System::TimeSpan left, bool purchased) {
    // The purchase flag picks the wording and the countdown fills its single argument: 26 hours, 5
    // minutes and 9 seconds are passed as "26:05:09", since hours are not wrapped into days.
    return Localization::Strings::GetStringFormat(purchased ? "IDS_UPGRADING" : "IDS_PURCHASING",
                                                  {ferrox::ToUtf8(AbilityCountdown(left).Get())});
}

// Ties one readable to a function that receives the view as its first argument. The callers put a
// plus before their lambdas to turn them into plain function pointers, which is possible only
// while they capture nothing; whatever they need must be reached through the view.
template <class V, class T> void Bind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

template <class V>
void Click(V& view, const ferrox::Ref<::UIButton>& button, ferrox::Ref<System::Action<>> action) {
    // Without the button the action is dropped and no binding is added.
    if (button)
        view.AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
}

template <class V>
void BindIcon(V& view, const ObjectRef& factory, const ObjectRef& icon,
              const ferrox::Ref<::UITexture>& target) {
    // The factory arrives as a plain object and may be null; the cast then yields null and the
    // icon widget is left as it is. A null binding from the factory is not added either.
    if (auto* textures = dynamic_cast<TextureFactory*>(factory.Get()))
        if (ObjectRef binding = textures->Invoke(icon, target, ferrox::NewString("PlayerClass/")))
            view.AddBinding(std::move(binding));
}

// The colour of a label's text widget.
void TintLabel(const ferrox::Ref<VORN_ABILITYVIEW_LABEL>& label, const OndraEngine::Color& colour) {
    // The colour belongs to the UILabel on the same game object, not to the localizing label; Tint
    // accepts a missing one.
    if (label)
        Tint(label->get_gameObject()->GetComponent<::UILabel>(), colour);
}

} // namespace

// --- the dialog

FERROX_DESCRIBE(PlayerClassAbilityView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PLAYERCLASSABILITYVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowFunds);
    FERROX_METHOD(builder, HandleCurrentStatusChanged);
}

void PlayerClassAbilityView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Writes the new balance and, when it has not risen since the last call, shows the difference and
// plays the spending effect. From 500 to 380 the floating label reads "-120"; from 380 to 500 only
// the balance label and the stored value change.
void PlayerClassAbilityView::ShowFunds(std::int32_t funds) {
    SetText(CurrentCFLabel, Funds(funds));
    // While _first is set there is no earlier balance to compare with, so the value is only shown
    // and stored. Wire clears the flag as its last step.
    if (!_first && funds <= _currentClassCoins) {
        // Both operands are widened before the subtraction, so it cannot overflow 32 bits.
        SetText(FloatingCFLabel, Funds(static_cast<std::int64_t>(funds) -
                                       static_cast<std::int64_t>(_currentClassCoins)));
        if (ClassCoinsUsedAnimation) {
            // Rewinds before playing, so a second purchase shows the effect from its beginning
            // even if the previous run has not finished.
            ClassCoinsUsedAnimation->SetRelativeTime(0.0f);
            ClassCoinsUsedAnimation->Play(1);
        }
    }
    // Must stay after the comparison above, which needs the previous balance.
    _currentClassCoins = funds;
}

// Redraws everything that depends on level, ownership and status together. The maximum level is
// not among the bound values: it is read from the view model during the call, so a change of the
// maximum alone does not redraw the dialog. Needs a view model to be set.
void PlayerClassAbilityView::HandleCurrentStatusChanged(std::int32_t upgradeLevel, bool purchased,
                                                        AbilityStatus status) {
    const ferrox::Ref<IPlayerClassAbilityViewModel> vm = get_viewModel();
    SetActive(CurrentUpgradeGroup, purchased);
    SetActive(NextUpgradeFullGroup, status != AbilityStatus::Full);
    // The arrow leads from the current level to the next, so it needs both: an owned ability that
    // is not yet at its last level.
    SetActive(ArrowSprite, purchased && status != AbilityStatus::Full);
    SetActive(LockedPart, status == AbilityStatus::Locked);
    SetActive(NextNormalGroup, status != AbilityStatus::Upgrading);
    SetActive(NextUpgradingGroup, status == AbilityStatus::Upgrading);
    // The next-level block sits at y -998 when nothing is owned. Once the current-level group is
    // shown the block moves to -1385, 387 units further down, to leave room for it. Both depend on
    // the same flag and must change together.
    if (NextUpgradeFullGroup)
        NextUpgradeFullGroup->get_transform()->set_localPosition(
            OndraEngine::Vector3(0.0f, purchased ? -1385.0f : -998.0f, 0.0f));
    // Locked hides the button, Available shows it ready to press, and Upgrading and Full leave it
    // active but disabled.
    if (BuyButton) {
        BuyButton->get_gameObject()->SetActive(status != AbilityStatus::Locked);
        BuyButton->set_isEnabled(status == AbilityStatus::Locked ||
                                 status == AbilityStatus::Available);
    }
    // An owned ability at level 2 of 5 gets "2" in one label and "/5" in the other; an ability not
    // owned hides the value label.
    if (purchased) {
        SetText(StatusLabel, Key("IDS_LEVEL"));
        Tint(StatusLabelBackground, Bytes(0, 178, 110, 255));
        if (StatusValueLabel) {
            StatusValueLabel->get_gameObject()->SetActive(true);
            SetText(StatusValueLabel, std::to_string(upgradeLevel));
        }
        SetText(StatusValueMaxLabel, "/" + std::to_string(vm->upgradeLevelMax()->get_value()));
    } else {
        SetText(StatusLabel, Key("IDS_NOT_OWNED"));
        Tint(StatusLabelBackground, Bytes(255, 66, 60, 255));
        if (StatusValueLabel)
            StatusValueLabel->get_gameObject()->SetActive(false);
    }
    // Scheduled after the status texts are set, because their width changes with the branch taken
    // above.
    if (StatusWidgetCenter)
        StatusWidgetCenter->ScheduleRecenter(2);
    SetText(BuyButtonLabel, Key(purchased ? "IDS_UPGRADE" : "IDS_PURCHASE"));
}

// Connects the dialog to its view model, which must already be set. Values that have to be shown
// consistently share one binding over several readables; the rest get one each.
void PlayerClassAbilityView::Wire() {
    using V = PlayerClassAbilityView;
    // Bindings over several readables cannot go through Bind, which takes a single one, so they
    // name the view as their target themselves.
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IPlayerClassAbilityViewModel> vm = get_viewModel();
    Click(*this, BuyButton,
          System::Action<>::Create<&IPlayerClassAbilityViewModel::ClickPurchase>(vm));
    Click(*this, CloseButton, System::Action<>::Create<&IPlayerClassAbilityViewModel::Close>(vm));
    // Writes both titles when the next level or the ownership changes. The active or passive type
    // and the class name are only read at that moment; a change in them alone does not rewrite the
    // titles.
    AddBinding(Bindings::ReadableBinding<std::int32_t, bool>::New(
        System::Action<std::int32_t, bool>::Bind(
            self,
            +[](V* v, std::int32_t next, bool purchased) {
                const ferrox::Ref<IPlayerClassAbilityViewModel> model = v->get_viewModel();
                const std::string type = ferrox::ToUtf8(Key(model->isActiveAbility()->get_value()
                                                                ? "IDS_ABILITY_ACTIVE"
                                                                : "IDS_ABILITY_PASSIVE")
                                                            .Get());
                const ferrox::StringRef current = Localization::Strings::GetStringFormat(
                    "IDS_ABILITY_CURRENT_TITLE",
                    {type, ferrox::ToUtf8(Upper(model->playerClassName()->get_value()).Get())});
                SetText(v->CurrentHeaderLabel, current);
                // Once owned, the next block is titled by its level, so a next level of 3 passes 3
                // to the text. Before the first purchase both blocks carry the same title.
                SetText(v->NextHeaderLabel, purchased ? Localization::Strings::GetStringFormat(
                                                            "IDS_ABILITY_NEXT_TITLE_NEXT",
                                                            {static_cast<std::int64_t>(next)})
                                                      : current);
            }),
        vm->upgradeLevelNext(), vm->isPurchased()));
    Bind<V, ferrox::StringRef>(
        *this, vm->levelDescription(),
        +[](V* v, ferrox::StringRef s) { SetText(v->CurrentDescLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->descriptionNext(),
        +[](V* v, ferrox::StringRef s) { SetText(v->NextDescLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->currentCF(), +[](V* v, std::int32_t n) { v->ShowFunds(n); });
    Bind<V, std::int32_t>(
        *this, vm->nextCostCF(), +[](V* v, std::int32_t n) {
            // The cost is centred again after its text is set, since a different number of digits
            // changes its width.
            SetText(v->NextCostLabel, Funds(n));
            if (v->NextCostWidgetCenter)
                v->NextCostWidgetCenter->ScheduleRecenter(2);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->name(),
        +[](V* v, ferrox::StringRef s) { SetText(v->AbilityNameLabel, Upper(s)); });
    BindIcon(*this, _textureBindingFactory, vm->icon().Object(), IconImage);
    Bind<V, ferrox::StringRef>(
        *this, vm->lockedString(),
        +[](V* v, ferrox::StringRef s) { SetText(v->LockedLabel, Upper(s)); });
    // Ownership is bound along with the time because it selects the wording: a running first
    // purchase reads differently from an upgrade of an owned level.
    AddBinding(Bindings::ReadableBinding<System::TimeSpan, bool>::New(
        System::Action<System::TimeSpan, bool>::Bind(
            self,
            +[](V* v, System::TimeSpan left, bool purchased) {
                SetText(v->UpgradingLabel, UpgradingText(left, purchased));
            }),
        vm->timeLeft(), vm->isPurchased()));
    Bind<V, float>(
        *this, vm->upgradingProgress(), +[](V* v, float p) {
            // Keeps the slider within its range whatever the readable delivers: 1.2 shows as full
            // and a negative value as empty.
            if (v->UpgradingSlider)
                v->UpgradingSlider->set_value(std::clamp(p, 0.0f, 1.0f));
        });
    // Binding level, ownership and status to one handler lets it draw them as one set instead of
    // in three partial redraws.
    AddBinding(Bindings::ReadableBinding<std::int32_t, bool, AbilityStatus>::New(
        System::Action<std::int32_t, bool, AbilityStatus>::Create<
            &PlayerClassAbilityView::HandleCurrentStatusChanged>(self),
        vm->upgradeLevel(), vm->isPurchased(), vm->currentStatus()));
    Click(*this, HelpButton, System::Action<>::Create<&IPlayerClassAbilityViewModel::ShowHelp>(vm));
    // Gathers the animated elements first, then puts them at the start of the effect without
    // playing it; ShowFunds starts it on a later drop in funds.
    if (ClassCoinsUsedAnimation) {
        ClassCoinsUsedAnimation->CollectElements();
        ClassCoinsUsedAnimation->SetRelativeTime(0.0f);
    }
    if (FloatingCFLabel) {
        ferrox::Ref<OndraEngine::Transform> place = FloatingCFLabel->get_transform();
        const OndraEngine::Vector3 at = place->get_localPosition();
        // Only the horizontal position is kept from the prefab; height and depth are fixed here.
        place->set_localPosition(OndraEngine::Vector3(at.x, 65.0f, 0.0f));
    }
    // Must stay last: a balance delivered while the bindings above are being made then counts as
    // the first one and does not play the spending effect.
    _first = false;
}

// --- the item

FERROX_DESCRIBE(PlayerClassAbilityItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PLAYERCLASSABILITYITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleCurrentStatusChanged);
}

// Only stores the factory; it is used when Wire binds the icon, so a call after Wire has no effect
// on that binding.
void PlayerClassAbilityItemView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Sets the item's look from level, ownership and status. Locked shows the cost and the locked
// part, Available the cost and the normal part, Full only the normal part, and Upgrading only the
// upgrading part. The level badge also follows ownership.
void PlayerClassAbilityItemView::HandleCurrentStatusChanged(std::int32_t upgradeLevel,
                                                            bool purchased, AbilityStatus status) {
    const ferrox::Ref<IPlayerClassAbilityItemViewModel> vm = get_viewModel();
    const bool locked = status == AbilityStatus::Locked;
    TintLabel(NameLabel, locked ? Bytes(0, 9, 132, 255) : Bytes(249, 197, 5, 255));
    TintLabel(NextCostLabel, locked ? Bytes(0, 0, 0, 255) : Bytes(255, 255, 255, 255));
    Tint(DescLabelBack, locked ? Bytes(0, 0, 0, 84) : Bytes(255, 255, 255, 32));
    SetActive(CostGroup, locked || status == AbilityStatus::Available);
    SetActive(LockedPart, locked);
    SetActive(NormalPart, status == AbilityStatus::Available || status == AbilityStatus::Full);
    SetActive(UpgradingPart, status == AbilityStatus::Upgrading);
    // Locked takes precedence over ownership here, so a locked ability shows its lock text in the
    // badge even if it is owned.
    if (!locked && purchased) {
        SetText(StatusLabel, Key("IDS_LEVEL"));
        Tint(StatusLabelBackground, Bytes(0, 178, 110, 255));
        if (StatusValueLabel) {
            StatusValueLabel->get_gameObject()->SetActive(true);
            SetText(StatusValueLabel, std::to_string(upgradeLevel));
        }
        SetText(StatusValueMaxLabel, "/" + std::to_string(vm->upgradeLevelMax()->get_value()));
        return;
    }
    // A missing lock text becomes an empty badge through Upper. Available, Upgrading and Full
    // reach this line only while the ability is not owned.
    SetText(StatusLabel, locked ? Upper(vm->lockedString()->get_value()) : Key("IDS_NOT_OWNED"));
    Tint(StatusLabelBackground, Bytes(255, 66, 60, 255));
    if (StatusValueLabel)
        StatusValueLabel->get_gameObject()->SetActive(false);
}

// Connects the item to its view model, which must be set beforehand, as must the texture factory.
void PlayerClassAbilityItemView::Wire() {
    using V = PlayerClassAbilityItemView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IPlayerClassAbilityItemViewModel> vm = get_viewModel();
    Click(*this, ClickButton,
          System::Action<>::Create<&IPlayerClassAbilityItemViewModel::Click>(vm));
    BindIcon(*this, _textureBindingFactory, vm->icon().Object(), IconImage);
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescLabel, Upper(s)); });
    // Level and maximum also have bindings of their own, so a new maximum reaches its label
    // without a status change. They write text only; whether the value label is visible is decided
    // by the status handler.
    Bind<V, std::int32_t>(
        *this, vm->upgradeLevel(),
        +[](V* v, std::int32_t n) { SetText(v->StatusValueLabel, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->upgradeLevelMax(),
        +[](V* v, std::int32_t n) { SetText(v->StatusValueMaxLabel, "/" + std::to_string(n)); });
    // The list shows the cost without digit grouping, 12500 as "12500", unlike the dialog, which
    // formats it through Funds.
    Bind<V, std::int32_t>(
        *this, vm->nextCostCF(),
        +[](V* v, std::int32_t n) { SetText(v->NextCostLabel, std::to_string(n)); });
    AddBinding(Bindings::ReadableBinding<System::TimeSpan, bool>::New(
        System::Action<System::TimeSpan, bool>::Bind(
            self,
            +[](V* v, System::TimeSpan left, bool purchased) {
                SetText(v->UpgradingLabel, UpgradingText(left, purchased));
            }),
        vm->timeLeft(), vm->isPurchased()));
    AddBinding(Bindings::ReadableBinding<std::int32_t, bool, AbilityStatus>::New(
        System::Action<std::int32_t, bool, AbilityStatus>::Create<
            &PlayerClassAbilityItemView::HandleCurrentStatusChanged>(self),
        vm->upgradeLevel(), vm->isPurchased(), vm->currentStatus()));
    Bind<V, float>(
        *this, vm->upgradingProgress(), +[](V* v, float p) {
            if (v->UpgradingSlider)
                v->UpgradingSlider->set_value(std::clamp(p, 0.0f, 1.0f));
        });
}

// --- the dialog's state and the factories

VORN_DESCRIBE_SHELL_DELEGATE(PlayerClassAbilityUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PlayerClassAbilityAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PlayerClassAbilityItemViewFactory)

namespace PlayerClassAbilityViewsRegistration {

namespace {

// Builds the dialog's state from two steps, event to view model and view model to appearance. Both
// look up their factory in the container only when invoked, so those factories need not be
// registered before this runs.
ObjectRef MakeState(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    using System::Runtime::CompilerServices::Closure;
    // The slots read below follow the order captured here: 0 is the container, 1 the close action.
    // Reordering one side requires reordering the other.
    auto viewModels = Common::StartedViewModelFactory::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), onClose),
        [](Closure* captured, ObjectRef evt) -> ObjectRef {
            DI::Container* from = captured->Get<DI::Container>(0);
            auto* show = dynamic_cast<EvtShowPlayerClassAbility*>(evt.Get());
            // An event of another type leads to a null ability, which the dialog's view model
            // accepts.
            return from->Resolve<PlayerClassAbilityViewModelFactory>()->Invoke(
                show ? show->abilityRef : nullptr,
                ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto appearances =
        Common::ViewAppearanceFactory::Bind(CRef(c), [](DI::Container* from, ObjectRef vm) {
            return from->Resolve<PlayerClassAbilityAppearanceFactory>()->Invoke(
                ferrox::Ref<IPlayerClassAbilityViewModel>(
                    dynamic_cast<IPlayerClassAbilityViewModel*>(vm.Get())));
        });
    // The result is a multi-state holding a single state; a further one would need a larger array.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(1);
    parts[0] = Common::StartableUIState::New<EvtShowPlayerClassAbility>(viewModels, appearances);
    return Fsm::MultiState::New(parts);
}

} // namespace

// Each entry only binds a delegate to the container; the prefab and texture lookups happen when a
// delegate is invoked, so the order of the entries does not matter.
void Register(DI::Container* container) {
    container->Register<PlayerClassAbilityUIStateFactory>(
        [](CRef c) { return PlayerClassAbilityUIStateFactory::Bind(c, &MakeState); });
    container->Register<PlayerClassAbilityAppearanceFactory>([](CRef c) {
        return PlayerClassAbilityAppearanceFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<IPlayerClassAbilityViewModel> vm) -> ObjectRef {
                // Resolves by name, which reaches the instantiating registration made further down
                // under the same constant.
                ferrox::Ref<OndraEngine::GameObject> go =
                    from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kDialogPrefab));
                ferrox::Ref<PlayerClassAbilityView> view =
                    go->GetComponent<PlayerClassAbilityView>();
                // Reports the prefab and the expected component by name, so a wrongly assembled
                // prefab is identified here instead of failing on the null view in the next call.
                if (!view)
                    Common::RegistrationDetail::RaiseMissingComponent(
                        ferrox::NewString(kDialogPrefab).Get(),
                        ferrox::ClassOf<PlayerClassAbilityView>());
                // The texture factory is optional: without it the dialog still opens and only the
                // icon is left unbound. Setup comes before the view model because wiring the icon
                // needs both.
                view->Setup(from->TryResolve<TextureFactory>());
                view->set_viewModel(std::move(vm));
                return from->Resolve<Common::UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
            });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kDialogPrefab), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kDialogPrefab).Get());
    });
    container->Register<PlayerClassAbilityItemViewFactory>([](CRef c) {
        return PlayerClassAbilityItemViewFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<PlayerClassAbilityItemView> {
                // The item leaves here with its texture factory but no view model; the taker of
                // the view has to set one before it can be wired.
                ferrox::Ref<PlayerClassAbilityItemView> view =
                    Common::RegistrationTools::Spawn<PlayerClassAbilityItemView>(
                        CRef(from), ferrox::NewString(kItemPrefab));
                view->Setup(from->TryResolve<TextureFactory>());
                return view;
            });
    });
}

} // namespace PlayerClassAbilityViewsRegistration

void RegisterPlayerClassAbilityViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PlayerClassAbilityView>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassAbilityItemView>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassAbilityUIStateFactory>(image, kClassShopNamespace);
    // Registered under a nested name, matching the AppearanceFactory alias inside
    // PlayerClassAbilityRegistration, while the other classes here keep their own names.
    ferrox::RegisterClass<PlayerClassAbilityAppearanceFactory>(
        image, kClassShopNamespace, "PlayerClassAbilityRegistration/AppearanceFactory");
    ferrox::RegisterClass<PlayerClassAbilityItemViewFactory>(image, kClassShopNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop
