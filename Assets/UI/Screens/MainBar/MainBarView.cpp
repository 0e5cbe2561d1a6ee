/*
 * Shows the main bar's view model on screen and turns button clicks into its commands. Setup
 * supplies the factories, then Wire binds each value to a setter of the view and each button
 * present to a command. The setters for resources and stats compare a new value with the last one
 * remembered and play a gained or spent animation, with _first marking the initial wiring. Update
 * starts the opening tweens after a delay. Widgets are null-checked before use, so a prefab may
 * leave some of them out.
 */
#include "UI/Screens/MainBar/MainBarView.h"

#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/LayerMask.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

namespace Bindings = UIIoC::Common::Views::Bindings;
using ViewSelf = ferrox::Ref<MainBarView>;

namespace {

// Plain digits without group separators, so 1500 gives "1500"; the money and gold differences are
// formatted with "N0" instead.
ferrox::StringRef Decimal(std::int32_t value) {
    return ferrox::NewString(std::to_string(value));
}

// The maximum has a label of its own beside the value's, so the slash belongs to this text: 100
// gives "/100".
ferrox::StringRef OverMax(std::int32_t max) {
    return ferrox::NewString("/" + std::to_string(max));
}

// v ÷ m for a bar; an empty maximum shows an empty bar.
float Ratio(std::int32_t value, std::int32_t max) {
    // The cast comes before the division, as integers would give 0 for any value below the
    // maximum: 65 of 100 is 0.65. The result is not clamped, so a value above its maximum gives
    // more than 1.
    return max == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(max);
}

void SetText(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(std::move(text));
}

// Rewinds before playing, so that a second change during a running animation starts it from the
// beginning.
void Replay(const ferrox::Ref<UIAnimationCurvesGroup>& curve) {
    if (!curve)
        return;
    curve->SetRelativeTime(0.0f);
    curve->Play(1);
}

void Select(const ferrox::Ref<UIIoC::Common::Views::MainBarButton>& button, bool selected) {
    if (button)
        button->SetSelected(selected);
}

void EnableButton(const ferrox::Ref<UIButton>& button, bool enabled) {
    if (button)
        button->set_isEnabled(enabled);
}

// Unwraps the navigation button to its UIButton, or null when the wrapper is missing, so the click
// bindings and EnableButton need just one null check.
ferrox::Ref<UIButton> ButtonOf(const ferrox::Ref<UIIoC::Common::Views::MainBarButton>& button) {
    return button ? button->Button : nullptr;
}

// A count badge: shown exactly when the count is not 0, with the count as its text.
void ShowBadge(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& badge,
               std::int32_t count) {
    if (!badge)
        return;
    // The text is set even while the badge is hidden, so no old number is left in it when it
    // appears again.
    badge->get_gameObject()->SetActive(count != 0);
    badge->set_nonLocalizedText(Decimal(count));
}

} // namespace

FERROX_DESCRIBE(IMainBar) {
    // The class has pure virtual methods, so the runtime is told that it is abstract, too.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(MainBarView) {
    // Fields and state come from two lists, each also used to declare the members, which keeps the
    // recorded fields in step with the declared ones.
    VORN_MAINBARVIEW_FIELDS(FERROX_RECORD_FIELD)
    VORN_MAINBARVIEW_STATE(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, SetEnabled);
    FERROX_METHOD(builder, EnableBlur);
}

// Must run before the view model is set, since Wire reads the icon factory. The factory is kept as
// a plain object and cast there. Without a ChatView the item factory is dropped.
void MainBarView::Setup(ferrox::Ref<System::Object> iconBindingFactory,
                        ferrox::Ref<Chat::MiniChatView::ItemFactory> itemFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
    if (ChatView)
        ChatView->Setup(std::move(itemFactory));
}

// Binds the view to its view model in a deliberate order: the bars are emptied before the stat
// bindings, the general enabled state comes before the single buttons, and _first is cleared last.
void MainBarView::Wire() {
    const ViewSelf self(this);
    const ferrox::Ref<IMainBar> vm = get_viewModel();
    using Bindings::ReadableBinding;
    using Bindings::UIButtonBinding;
// Binds one readable value to the setter of this view that takes it.
#define VORN_BIND1(T_, Value_, Setter_)                                                            \
    AddBinding(ReadableBinding<T_>::New(System::Action<T_>::Create<&MainBarView::Setter_>(self),   \
                                        vm->Value_()))
// Binds two values to one setter, which receives both together. It suits setters whose result
// depends on the pair, such as a stat and its maximum.
#define VORN_BIND2(T_, U_, Value1_, Value2_, Setter_)                                              \
    AddBinding(                                                                                    \
        ReadableBinding<T_, U_>::New(System::Action<T_, U_>::Create<&MainBarView::Setter_>(self),  \
                                     vm->Value1_(), vm->Value2_()))
// Skips a button that the prefab lacks. The command is bound to the view model itself, not to the
// view, so a name such as ShowChat or ShowHP means the IMainBar command here but this view's
// setter in VORN_BIND1 and VORN_BIND2. The macro opens with an if, so no else may follow it.
#define VORN_CLICK(Button_, Command_)                                                              \
    if (const ferrox::Ref<UIButton> button = Button_)                                              \
    AddBinding(UIButtonBinding::Create(button, System::Action<>::Create<&IMainBar::Command_>(vm)))
    VORN_BIND1(bool, isTopVisible, ShowTopBar);
    VORN_BIND1(bool, isBottomVisible, ShowBottomBar);
    VORN_BIND1(bool, isHomeSelected, SelectLair);
    VORN_BIND1(bool, isMailSelected, SelectMail);
    VORN_BIND1(bool, isAllianceSelected, SelectAlliance);
    VORN_BIND1(bool, isStoreSelected, SelectStore);
    VORN_BIND1(bool, isGoalsSelected, SelectObjectives);
    VORN_BIND1(bool, isMoreSelected, SelectMore);
    VORN_CLICK(ButtonOf(AllianceButton), ShowAlliance);
    VORN_CLICK(ButtonOf(LairButton), ShowLair);
    VORN_CLICK(ButtonOf(MailButton), ShowMailbox);
    VORN_CLICK(ButtonOf(MoreButton), ShowMore);
    VORN_CLICK(ButtonOf(StoreButton), ShowStore);
    VORN_CLICK(ButtonOf(ObjectivesButton), ShowObjectives);
    VORN_CLICK(ChatButton, ShowChat);
    VORN_CLICK(BackButton, GoBack);
    VORN_CLICK(BankButton, ShowBank);
    VORN_CLICK(MoneyPotectionButton, ShowMoneyProtection);
    VORN_CLICK(PveEnergyButton, ShowPveEnergy);
    VORN_CLICK(PvpEnergyButton, ShowPvpEnergy);
    VORN_CLICK(HPButton, ShowHP);
    VORN_CLICK(PlayerProfileButton, ShowPlayerProfile);
    VORN_BIND1(ferrox::StringRef, title, ShowTitle);
    VORN_BIND1(std::int32_t, money, ShowMoney);
    VORN_BIND1(std::int32_t, gold, ShowGold);
    // Empties the bars before the stat bindings exist, so the first values they deliver are
    // applied to a bar at 0 and not to whatever the prefab was saved with.
    for (auto* bar : {&HPBar, &PveEnergyBar, &PvpEnergyBar, &XpBar})
        if (*bar)
            (*bar)->SetValue(0.0f, true);
    VORN_BIND2(std::int32_t, std::int32_t, pveEnergy, maxPveEnergy, ShowPveEnergy);
    VORN_BIND2(std::int32_t, std::int32_t, pvpEnergy, maxPvpEnergy, ShowPvpEnergy);
    VORN_BIND2(std::int32_t, std::int32_t, hp, maxHP, ShowHP);
    VORN_BIND1(std::int32_t, playerLevel, ShowPlayerLevel);
    VORN_BIND2(std::int32_t, std::int32_t, currentXp, maxXp, ShowXp);
    VORN_BIND1(std::int32_t, unreadMailCount, ShowMailCount);
    VORN_BIND1(std::int32_t, completedObjectivesCount, ShowObjectivesCount);
    VORN_BIND1(std::int32_t, helpShiftNotificationsCount, ShowHelpShiftCount);
    // The sale flag and the count are bound as a pair because a sale also decides whether the
    // count may show.
    VORN_BIND2(bool, std::int32_t, isAnySale, storeCountBadge, ShowStoreBadges);
    VORN_BIND1(ferrox::Ref<Chat::IMiniChatViewModel>, chat, ShowChat);
    VORN_BIND1(ferrox::Ref<Notifications::INotificationCenterViewModel>, notificationCenter,
               ShowNotificationCenter);
    VORN_CLICK(AgentsButton, ShowAgents);
    VORN_BIND1(std::int32_t, leaderTrainingLevel, ShowLeaderTrainingLevel);
    // The leader's picture is optional at two points: the factory may be missing or of another
    // type, and it may return no binding. In either case the image is left as it is.
    if (auto* icons =
            dynamic_cast<Common::Asset::AgentIconBindingFactory*>(_iconBindingFactory.Get()))
        if (ferrox::Ref<System::Object> binding =
                icons->Invoke(vm->leaderIconId().Object(), AgentImage, ferrox::NewString("head")))
            AddBinding(binding);
    VORN_CLICK(ChangeNicknameButton, ChangeNickname);
    // Bound before the three single-button values, because SetEnabled writes to every button under
    // the view, those three included.
    VORN_BIND1(bool, isEnabled, SetEnabled);
    VORN_BIND1(bool, isGoalsButtonEnabled, EnableGoalsButton);
    VORN_BIND1(bool, isHomeButtonEnabled, EnableHomeButton);
    VORN_BIND1(bool, isBackButtonEnabled, EnableBackButton);
    VORN_BIND1(bool, isBackButtonShown, ShowBackButton);
#undef VORN_BIND1
#undef VORN_BIND2
#undef VORN_CLICK
    ::NGUIExtensions::ResetTweens(get_gameObject(), 0);
    // Gathers each curve group's elements and puts the group at its start, so the reactions rest
    // at their first frame until Replay is called. The loop walks addresses of the fields to avoid
    // copying the references.
    for (auto* curve :
         {&StaminaSpentCurve, &EnergySpentCurve, &PowerSpentCurve, &StaminaGainedCurve,
          &EnergyGainedCurve, &PowerGainedCurve, &XP_GainedCurve, &MoneyGainedReaction,
          &MoneySpentReaction, &GoldGainedReaction, &GoldSpentReaction}) {
        if (!*curve)
            continue;
        (*curve)->CollectElements();
        (*curve)->SetRelativeTime(0.0f);
    }
    // Cleared only after all bindings are added, so values delivered during wiring are taken as
    // starting values by the setters that test _first.
    _first = false;
}

// The notification view is destroyed explicitly, before the base class does its own part of the
// destruction.
void MainBarView::OnDestroyed() {
    if (NotificationCenterView)
        NotificationCenterView->Destroy();
    UIIoC::Common::Views::FerroxBehaviourView<IMainBar>::OnDestroyed();
}

// Counts _skipTime down only while the top strip is active, so a hidden bar keeps its remaining
// delay. The tweens start once: with 0.05 s left and frames of 0.02 s, the third frame brings it
// to -0.01 and starts them, and from then on the first test returns at once.
void MainBarView::Update() {
    if (_skipTime <= 0.0f || !TopBar || !TopBar->get_activeSelf())
        return;
    _skipTime -= OndraEngine::Time::get_deltaTime();
    if (_skipTime <= 0.0f)
        ::NGUIExtensions::StartTweens(get_gameObject(), 0);
}

// Sets all buttons below this object, inactive ones included, so a hidden strip has the right
// state when it is shown.
void MainBarView::SetEnabled(bool enabled) {
    for (const ferrox::Ref<UIButton>& button :
         get_gameObject()->GetComponentsInChildren<UIButton>(true))
        if (button)
            button->set_isEnabled(enabled);
    // The loop has just overwritten the three buttons that have their own flags, so these are
    // applied again. With isEnabled true and isBackButtonEnabled false, the back button is enabled
    // by the loop and disabled here; with the values reversed it ends up enabled.
    if (const ferrox::Ref<IMainBar> vm = get_viewModel()) {
        EnableGoalsButton(vm->isGoalsButtonEnabled()->get_value());
        EnableHomeButton(vm->isHomeButtonEnabled()->get_value());
        EnableBackButton(vm->isBackButtonEnabled()->get_value());
    }
}

// Moves the top strip between two layers, to "UIBackground" when blur is on and back to
// "UIForeground" when it is off. The bottom strip is not touched.
void MainBarView::EnableBlur(bool enabled) {
    if (!TopBar)
        return;
    const std::int32_t layer = OndraEngine::LayerMask::NameToLayer(
        ferrox::NewString(enabled ? "UIBackground" : "UIForeground").Get());
    // A project without the layer leaves the strip where it is.
    if (layer < 0)
        return;
    // Goes through the transforms because each game object has one, so the whole subtree changes
    // layer, inactive objects included.
    for (const auto& t : TopBar->GetComponentsInChildren<OndraEngine::Transform>(true))
        if (t)
            t->get_gameObject()->set_layer(layer);
}

// Also affects Update, which pauses its countdown while this strip is inactive.
void MainBarView::ShowTopBar(bool visible) {
    if (TopBar)
        TopBar->SetActive(visible);
}
void MainBarView::ShowBottomBar(bool visible) {
    if (BottomBar)
        BottomBar->SetActive(visible);
}
void MainBarView::SelectLair(bool selected) {
    Select(LairButton, selected);
}
void MainBarView::SelectMail(bool selected) {
    Select(MailButton, selected);
}
void MainBarView::SelectAlliance(bool selected) {
    Select(AllianceButton, selected);
}
void MainBarView::SelectStore(bool selected) {
    Select(StoreButton, selected);
}
void MainBarView::SelectObjectives(bool selected) {
    Select(ObjectivesButton, selected);
}
void MainBarView::SelectMore(bool selected) {
    Select(MoreButton, selected);
}

// Upper-casing is invariant, so the result does not depend on the device's language. A null title
// clears the label instead of reaching the conversion.
void MainBarView::ShowTitle(ferrox::StringRef title) {
    SetText(TitleLabel,
            title ? System::Strings::ToUpperInvariant(title.Get()) : ferrox::NewString(""));
}

namespace {
// The money and gold reaction: the label follows v; a rise plays the gained reaction, a fall
// shows the negative difference ("N0") and plays the spent reaction. The first wiring only
// remembers the value.
void ResourceReaction(bool first, std::int32_t v, std::int32_t& current,
                      const ferrox::Ref<UIIoC::Common::Views::FloatingInfoLabel>& label,
                      const ferrox::Ref<UIAnimationCurvesGroup>& gained,
                      const ferrox::Ref<UIAnimationCurvesGroup>& spent,
                      const ferrox::Ref<UILabel>& floating) {
    // Set on the first call as well, before the early return, so the label gets its starting
    // value.
    if (label)
        label->set_FollowingValue(static_cast<float>(v));
    // Without this return the starting balance would count as a gain over the field's initial
    // value and play the reaction.
    if (first) {
        current = v;
        return;
    }
    if (v > current)
        Replay(gained);
    // A fall from 5000 to 3500 gives -1500, shown with its minus sign and digit grouping. The
    // subtraction is done in 64 bits because the difference of two 32-bit values may not fit in
    // 32. An unchanged value plays nothing.
    if (v < current) {
        SetText(floating,
                System::Strings::Format("{0:N0}", static_cast<std::int64_t>(v) -
                                                      static_cast<std::int64_t>(current)));
        Replay(spent);
    }
    // Stored last, since both comparisons and the difference need the previous value.
    current = v;
}

// A stat against its maximum: labels, bar, and the spent or gained curve.
void StatReaction(bool first, std::int32_t v, std::int32_t m, std::int32_t& current,
                  const ferrox::Ref<UILabel>& valueLabel, const ferrox::Ref<UILabel>& maxLabel,
                  const ferrox::Ref<UIIoC::Common::Views::FollowingProgressBar>& bar,
                  const ferrox::Ref<UIAnimationCurvesGroup>& spent,
                  const ferrox::Ref<UIAnimationCurvesGroup>& gained,
                  const ferrox::Ref<UILabel>& floating) {
    // Labels and bar are refreshed on every call, because a change of the maximum alone also
    // arrives here. With v unchanged, neither curve plays.
    SetText(valueLabel, Decimal(v));
    SetText(maxLabel, OverMax(m));
    if (bar)
        bar->SetValue(Ratio(v, m), false);
    // A stat going from 80 to 65 of 100 puts "-15" in the floating label, with the bar at 0.65.
    // The minus sign comes from subtracting the old value from the new one.
    if (!first && v < current) {
        SetText(floating, ferrox::NewString(std::to_string(static_cast<std::int64_t>(v) -
                                                           static_cast<std::int64_t>(current))));
        Replay(spent);
    } else if (v > current) {
        Replay(gained);
    }
    current = v;
}
} // namespace

// The reference to _currentMoney lets the shared function update this view's memory of the
// balance. Each resource needs its own field, or changes of one would be measured against another.
void MainBarView::ShowMoney(std::int32_t value) {
    ResourceReaction(_first, value, _currentMoney, MoneyCountLabel, MoneyGainedReaction,
                     MoneySpentReaction, FloatingMoneyLabel);
}
void MainBarView::ShowGold(std::int32_t value) {
    ResourceReaction(_first, value, _currentGold, GoldCountLabel, GoldGainedReaction,
                     GoldSpentReaction, FloatingGoldLabel);
}
// PvE energy uses the fields and curves named Energy.
void MainBarView::ShowPveEnergy(std::int32_t value, std::int32_t max) {
    StatReaction(_first, value, max, _currentEnergy, PveEnergyLabel, PveEnergyMaxLabel,
                 PveEnergyBar, EnergySpentCurve, EnergyGainedCurve, FloatingEnergyLabel);
}
// PvP energy uses the fields and curves named Stamina, so the two names mean the same stat in this
// view.
void MainBarView::ShowPvpEnergy(std::int32_t value, std::int32_t max) {
    StatReaction(_first, value, max, _currentStamina, PvpEnergyLabel, PvpEnergyMaxLabel,
                 PvpEnergyBar, StaminaSpentCurve, StaminaGainedCurve, FloatingStaminaLabel);
}
// HP uses the fields and curves named Power.
void MainBarView::ShowHP(std::int32_t value, std::int32_t max) {
    StatReaction(_first, value, max, _currentPower, HPLabel, HPMaxLabel, HPBar, PowerSpentCurve,
                 PowerGainedCurve, FloatingPowerLabel);
}

void MainBarView::ShowPlayerLevel(std::int32_t level) {
    SetText(PlayerLevelLabel, Decimal(level));
}

// Experience has only a gained curve. A fall, say from 90 of 100 to 10 of 150, updates the labels
// and the bar without an animation.
void MainBarView::ShowXp(std::int32_t value, std::int32_t max) {
    SetText(XpLabel, Decimal(value));
    SetText(XpMaxLabel, OverMax(max));
    if (XpBar)
        XpBar->SetValue(Ratio(value, max), false);
    // The _first test keeps the experience a player already has from being shown as a gain when
    // the bar opens.
    if (!_first && value > _currentXP)
        Replay(XP_GainedCurve);
    _currentXP = value;
}

void MainBarView::ShowMailCount(std::int32_t count) {
    ShowBadge(MailCountLabel, count);
}
void MainBarView::ShowObjectivesCount(std::int32_t count) {
    ShowBadge(ObjectivesCountLabel, count);
}
void MainBarView::ShowHelpShiftCount(std::int32_t count) {
    ShowBadge(HelpShiftCountBadge, count);
}

// The sale badge takes precedence: with a sale and a count of 3 only the sale badge shows, and the
// 3 appears once the sale flag is off. Unlike ShowBadge, this hides a negative count too.
void MainBarView::ShowStoreBadges(bool sale, std::int32_t count) {
    if (StoreSaleBadge)
        StoreSaleBadge->SetActive(sale);
    if (StoreCountBadge) {
        StoreCountBadge->get_gameObject()->SetActive(count > 0 && !sale);
        StoreCountBadge->set_nonLocalizedText(Decimal(count));
    }
}

// Passes the bar's chat model on to the nested view, which does its own binding. A null model is
// passed on as well.
void MainBarView::ShowChat(ferrox::Ref<Chat::IMiniChatViewModel> chat) {
    if (ChatView)
        ChatView->set_viewModel(std::move(chat));
}

void MainBarView::ShowNotificationCenter(
    ferrox::Ref<Notifications::INotificationCenterViewModel> notificationCenter) {
    if (NotificationCenterView)
        NotificationCenterView->set_viewModel(std::move(notificationCenter));
}

void MainBarView::ShowLeaderTrainingLevel(std::int32_t level) {
    SetText(LeaderTrainingLevelLabel, Decimal(level));
}

// Called both by its own binding and by SetEnabled, so it must depend on nothing but its argument.
void MainBarView::EnableGoalsButton(bool enabled) {
    EnableButton(ButtonOf(ObjectivesButton), enabled);
}
void MainBarView::EnableHomeButton(bool enabled) {
    EnableButton(ButtonOf(LairButton), enabled);
}
void MainBarView::EnableBackButton(bool enabled) {
    EnableButton(BackButton, enabled);
}

// Visibility is separate from EnableBackButton: this switches the whole object on or off, while
// that one only changes whether the button can be used.
void MainBarView::ShowBackButton(bool shown) {
    if (BackButton)
        BackButton->get_gameObject()->SetActive(shown);
}

// Registers the nested views' classes along with the bar's own. IMainBar is registered here
// because its description stands in this file.
void RegisterMainBarViewClasses(ferrox::Image& image) {
    Notifications::RegisterNotificationViewClasses(image);
    Chat::RegisterMiniChatViewClasses(image);
    ferrox::RegisterClass<IMainBar>(image, kMainBarNamespace);
    ferrox::RegisterClass<MainBarView>(image, kMainBarNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
