// The item and plate views' bindings: each value to its widget, the button to Click.
#include "Foundation/Plexa/CompositeFormat.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Home/HomeFormats.h"
#include "UI/Screens/Home/HomeItemViews.h"
#include "UI/Screens/Home/HomePlateViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Localization::Strings;

namespace {

// A label missing from the prefab is skipped, so one absent widget does not stop the tile's other
// values from showing. The text goes in as final text, already looked up and formatted by the
// caller.
void SetText(const ferrox::Ref<VORN_HOME_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

// Takes a plain pointer, so callers pass Get() of their reference; null is skipped as in SetText.
void SetActive(OndraEngine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

// The badge label shows the count and is there only while the count is above 0.
void ShowBadge(const ferrox::Ref<VORN_HOME_LABEL>& label, std::int32_t count) {
    // Without this check the get_gameObject() call below would have no label to work on.
    if (!label)
        return;
    // The text is written before the label is switched on, so it does not appear with the previous
    // number. A count of 3 writes "3" and shows the label; 0 writes "0" and hides it, and a
    // negative count hides it too.
    label->set_nonLocalizedText(ferrox::NewString(std::to_string(count).c_str()));
    label->get_gameObject()->SetActive(count > 0);
}

// Used for values that are already fractions: the number reaches the bar without being clamped, so
// the caller answers for its range.
void ShowBar(const ferrox::Ref<UIProgressBar>& bar, float value) {
    if (!bar)
        return;
    // At 0 the foreground is hidden outright, while 0.25 shows it. A bar that has no foreground
    // widget still gets its value.
    if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
        fg->get_gameObject()->SetActive(value > 0.0f);
    bar->set_value(value);
}

// Works for any view with a Button and any view model with a Click. Click is called on the view
// model interface, so the implementing class decides what a tap does. A view without a button gets
// no binding at all.
template <class View, class VM> void BindClick(View& view, const ferrox::Ref<VM>& vm) {
    if (!view.Button)
        return;
    view.AddBinding(Bindings::UIButtonBinding::Create(
        view.Button, System::Action<>::Create<&VM::Click>(ferrox::Ref<VM>(vm))));
}

// Ties one readable to one display function. The function is a plain pointer that receives the
// view as its first argument, so the lambdas passed in capture nothing. The unary plus at the call
// sites turns each lambda into that pointer; without it the compiler could not deduce View from
// the argument.
template <class T, class View> void Bind(View& view, Readable<T> value, void (*show)(View*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<View>(&view), show), value));
}

// Null becomes a real string, so callers may use the result directly, as the rank binding does
// when it calls ToUtf8 on it.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

} // namespace

// Three independent bindings and the click: a change of one number rewrites its own label and
// leaves the others as they are.
void HomeAgentsItemView::Wire() {
    const ferrox::Ref<IHomeAgentsItemViewModel> vm = get_viewModel();
    Bind<std::int32_t>(
        *this, vm->badgeCount(),
        +[](HomeAgentsItemView* v, std::int32_t n) { ShowBadge(v->BadgeCountLabel, n); });
    // The catalogue text is fetched inside the callback, so each update looks it up afresh rather
    // than reusing one kept from the time of wiring.
    Bind<std::int32_t>(
        *this, vm->maxTier(), +[](HomeAgentsItemView* v, std::int32_t tier) {
            SetText(v->MaxTierLabel,
                    HomeFormats::Figure(Strings::GetString("IDS_HIGHEST_TIER"), tier));
        });
    Bind<std::int32_t>(
        *this, vm->count(), +[](HomeAgentsItemView* v, std::int32_t count) {
            SetText(v->CountLabel, HomeFormats::Figure(Strings::GetString("IDS_AMOUNT"), count));
        });
    BindClick(*this, vm);
}

void HomeMissionsItemView::Wire() {
    const ferrox::Ref<IHomeMissionsItemViewModel> vm = get_viewModel();
    // Upper is applied to the location name alone; the stage text goes to the formatter as the
    // catalogue gives it.
    Bind<ferrox::StringRef>(
        *this, vm->locationName(), +[](HomeMissionsItemView* v, ferrox::StringRef name) {
            SetText(v->LocationName,
                    HomeFormats::Stage(Strings::GetString("IDS_STAGE"), Upper(name)));
        });
    // One binding serves both widgets, so the written completion and the bar cannot come from
    // different values.
    Bind<float>(
        *this, vm->locationProgress(), +[](HomeMissionsItemView* v, float p) {
            SetText(v->LocationProgress,
                    HomeFormats::Completion(p, Strings::GetString("IDS_COMPLETE")));
            ShowBar(v->LocationProgressBar, p);
        });
    BindClick(*this, vm);
}

void HomePVPItemView::Wire() {
    const ferrox::Ref<IHomePVPItemViewModel> vm = get_viewModel();
    BindClick(*this, vm);
    // Rank number and rank name go into one sentence, so they share a two-value binding and the
    // callback receives both together. The Bind helper carries a single value, which is why the
    // action is built by hand here.
    auto rank = System::Action<std::int32_t, ferrox::StringRef>::Bind(
        ferrox::Ref<HomePVPItemView>(this),
        [](HomePVPItemView* v, std::int32_t rank, ferrox::StringRef name) {
            // The order of the arguments is part of the contract with the catalogue text: the rank
            // number is argument 0 and the upper-case name argument 1.
            SetText(v->RankLabel,
                    Strings::GetStringFormat(
                        "IDS_RANK_DETAILED_COLORED",
                        {Plexa::FormatArg(rank), Plexa::FormatArg(Upper(name)->ToUtf8())}));
        });
    AddBinding(Bindings::ReadableBinding<std::int32_t, ferrox::StringRef>::New(
        rank, vm->currentRank(), vm->currentRankName()));
    // Points held and points needed arrive together because the slider depends on both.
    auto influence = System::Action<std::int32_t, std::int32_t>::Bind(
        ferrox::Ref<HomePVPItemView>(this),
        [](HomePVPItemView* v, std::int32_t total, std::int32_t next) {
            SetText(v->InfluenceLabel, ferrox::NewString(std::to_string(total).c_str()));
            SetText(
                v->InfluenceMaxLabel,
                ferrox::NewString(
                    (Strings::GetString("IDS_SLASH")->ToUtf8() + std::to_string(next)).c_str()));
            // The fraction is kept unclamped so that the foreground test and the slider can each
            // use it. A fraction of 1.25 shows the foreground and sets the slider to 1.0, while
            // the labels go on showing the true numbers.
            const float f = HomeFormats::Fraction(total, next);
            if (v->InfluenceSlider) {
                // The same foreground rule as in ShowBar, written out here because this slider
                // also needs its upper end capped.
                if (ferrox::Ref<UIWidget> fg = v->InfluenceSlider->get_foregroundWidget())
                    fg->get_gameObject()->SetActive(f > 0.0f);
                v->InfluenceSlider->set_value(f > 1.0f ? 1.0f : f);
            }
        });
    // The sources must stand in the order of the callback's parameters, total first and next
    // second. Both are 32-bit integers, so swapping them would still compile and would invert the
    // fraction.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        influence, vm->influencePointsTotal(), vm->influencePointsOfNextRank()));
}

void HomeFacilitiesItemView::Wire() {
    const ferrox::Ref<IHomeFacilitiesItemViewModel> vm = get_viewModel();
    // The group starts hidden whatever the prefab says, and stays so until hasTimer reports true.
    SetActive(TimerGroup.Get(), false);
    Bind<std::int32_t>(
        *this, vm->badgeCount(),
        +[](HomeFacilitiesItemView* v, std::int32_t n) { ShowBadge(v->BadgeCountLabel, n); });
    // Added before the timer binding because that one checks the flag set here. In the other
    // order, a first timer update could find the group still hidden and be dropped.
    Bind<bool>(
        *this, vm->hasTimer(),
        +[](HomeFacilitiesItemView* v, bool has) { SetActive(v->TimerGroup.Get(), has); });
    Bind<std::int32_t>(
        *this, vm->incomePerHour(), +[](HomeFacilitiesItemView* v, std::int32_t income) {
            SetText(v->IncomePerHour, HomeFormats::Income(income, Strings::GetString("IDS_HR")));
        });
    BindClick(*this, vm);
    // The last parameter is unnamed because the callback does not use it; it is there because the
    // binding passes one argument for each of its three sources.
    auto timer = System::Action<std::int32_t, std::int32_t, bool>::Bind(
        ferrox::Ref<HomeFacilitiesItemView>(this),
        [](HomeFacilitiesItemView* v, std::int32_t remaining, std::int32_t total, bool) {
            // With the group missing or hidden there is nothing to draw, so the bar, the
            // formatting and the facility lookup are all skipped.
            if (!v->TimerGroup || !v->TimerGroup->get_activeSelf())
                return;
            if (v->UpgradingBar)
                v->UpgradingBar->set_value(HomeFormats::UpgradeBar(remaining, total));
            // The facility is read from the view model at this moment and is not one of the
            // binding's sources, so a change of facility by itself does not call this; the new
            // name appears with the next timer update.
            SetText(v->UpgradingTimer,
                    HomeFormats::UpgradeTimer(
                        Upper(HomeFormats::FacilityName(
                            v->get_viewModel()->upgradingFacility()->get_value().Get())),
                        remaining));
        });
    // Remaining time comes first and total time second, as the callback expects; the two have the
    // same type, so the compiler would not notice a swap.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        timer, vm->timeRemaining(), vm->totalTime(), vm->isUpgrading()));
}

// Writes the whole Wire of a tile that has one badge and a button. The view needs BadgeCountLabel
// and Button, and the view model badgeCount() and Click(). A tile that needs one more binding has
// to leave this macro and get a Wire of its own.
#define VORN_HOME_BADGE_WIRE(View_, ViewModel_)                                                    \
    void View_::Wire() {                                                                           \
        const ferrox::Ref<ViewModel_> vm = get_viewModel();                                        \
        Bind<std::int32_t>(                                                                        \
            *this, vm->badgeCount(),                                                               \
            +[](View_* v, std::int32_t n) { ShowBadge(v->BadgeCountLabel, n); });                  \
        BindClick(*this, vm);                                                                      \
    }
VORN_HOME_BADGE_WIRE(HomeGearItemView, IHomeGearItemViewModel)
VORN_HOME_BADGE_WIRE(HomeLaboratoryItemView, IHomeLaboratoryItemViewModel)
VORN_HOME_BADGE_WIRE(HomeBossItemView, IHomeBossItemViewModel)
#undef VORN_HOME_BADGE_WIRE

void HomeReputationItemView::Wire() {
    BindClick(*this, get_viewModel());
}

// The lock does not remove the click binding; it changes the button's enabled flag, so unlocking
// needs no new wiring.
void HomeClassShopItemView::Wire() {
    const ferrox::Ref<IHomeClassShopItemViewModel> vm = get_viewModel();
    BindClick(*this, vm);
    // Borrows the formatter of the mission tile's stage line, giving it the class text and the
    // upper-case class name.
    Bind<ferrox::StringRef>(
        *this, vm->acitveClassName(), +[](HomeClassShopItemView* v, ferrox::StringRef name) {
            SetText(v->NameLabel, HomeFormats::Stage(Strings::GetString("IDS_CLASS"), Upper(name)));
        });
    // A locked value of true disables the button and shows LockedPart; false does the reverse.
    // Each widget is checked separately, so a prefab may lack either.
    Bind<bool>(
        *this, vm->isLocked(), +[](HomeClassShopItemView* v, bool locked) {
            if (v->Button)
                v->Button->set_isEnabled(!locked);
            SetActive(v->LockedPart.Get(), locked);
        });
}

// --- plates

#define VORN_HOME_PLATE_TEXTS(View_)                                                               \
    void View_::ShowTitle(ferrox::StringRef text) {                                                \
        SetText(Title, Upper(text));                                                               \
    }                                                                                              \
    void View_::ShowSubtitle(ferrox::StringRef text) {                                             \
        SetText(Subtitle, Upper(text));                                                            \
    }
// The texts are set by methods rather than lambdas because WireTexts binds them by member pointer
// and the alliance war plate calls ShowSubtitle itself. A null text still writes to the label,
// replacing what stood there before.
VORN_HOME_PLATE_TEXTS(HomeEventPlateView)
VORN_HOME_PLATE_TEXTS(HomeNewContentPlateView)
VORN_HOME_PLATE_TEXTS(HomePromoPlateView)
VORN_HOME_PLATE_TEXTS(HomeAllianceWarPlateView)
#undef VORN_HOME_PLATE_TEXTS

namespace {
// Shared by the plates whose title and subtitle are shown as they come. View must have ShowTitle
// and ShowSubtitle, VM title() and subtitle(). Each text has its own binding, so a new title does
// not rewrite the subtitle.
template <class View, class VM> void WireTexts(View& view, const ferrox::Ref<VM>& vm) {
    const ferrox::Ref<View> self(&view);
    view.AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::template Create<&View::ShowTitle>(self), vm->title()));
    view.AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::template Create<&View::ShowSubtitle>(self),
        vm->subtitle()));
}
} // namespace

void HomeEventPlateView::Wire() {
    WireTexts(*this, get_viewModel());
    BindClick(*this, get_viewModel());
}

void HomeNewContentPlateView::Wire() {
    WireTexts(*this, get_viewModel());
    BindClick(*this, get_viewModel());
}

void HomePromoPlateView::Wire() {
    const ferrox::Ref<IHomePromoPlateViewModel> vm = get_viewModel();
    WireTexts(*this, vm);
    // A factory that is absent or of another type gives null from the cast, and the plate then
    // goes without pictures while its texts and button still work. Each of the three places is
    // handled separately: a missing texture or a null binding skips that place and the loop goes
    // on.
    if (auto* icons = dynamic_cast<Common::Asset::AgentIconBindingFactory*>(_iconBinding.Get()))
        for (auto [value, texture] :
             {std::pair{vm->iconLeft(), AgentLeft}, std::pair{vm->iconCenter(), AgentCenter},
              std::pair{vm->iconRight(), AgentRight}})
            if (texture)
                if (ferrox::Ref<System::Object> binding =
                        icons->Invoke(value.Object(), texture, ferrox::NewString("mbox")))
                    AddBinding(binding);
    BindClick(*this, vm);
}

// The loading group shows only while loading; the picture is greyed while loading and below the
// alliance level. While a war-state check is pending the subtitle is a format of the countdown.
void HomeAllianceWarPlateView::Wire() {
    const ferrox::Ref<IHomeAllianceWarPlateViewModel> vm = get_viewModel();
    BindClick(*this, vm);
    // The button follows its own readable rather than the plate state, so the view model can
    // change one without the other.
    Bind<bool>(
        *this, vm->buttonEnabled(), +[](HomeAllianceWarPlateView* v, bool enabled) {
            if (v->Button)
                v->Button->set_isEnabled(enabled);
        });
    // LoadingData shows the group and tints the picture 0.5; BelowLevelRequirement hides the group
    // but keeps the 0.5 tint; any other state hides the group and restores 1.0. Alpha stays at 1.0
    // throughout.
    Bind<HomeAllianceWarPlateState>(
        *this, vm->state(), +[](HomeAllianceWarPlateView* v, HomeAllianceWarPlateState state) {
            const bool loading = state == HomeAllianceWarPlateState::LoadingData;
            SetActive(v->LoadingGroup.Get(), loading);
            if (v->Image) {
                const bool grey =
                    loading || state == HomeAllianceWarPlateState::BelowLevelRequirement;
                const float rgb = grey ? 0.5f : 1.0f;
                v->Image->set_color(OndraEngine::Color(rgb, rgb, rgb, 1.0f));
            }
        });
    // WireTexts does not fit this plate, because its subtitle depends on the state and the
    // remaining time as well as on the text. All three are sources of one binding.
    auto subtitle =
        System::Action<ferrox::StringRef, HomeAllianceWarPlateState, System::TimeSpan>::Bind(
            ferrox::Ref<HomeAllianceWarPlateView>(this),
            [](HomeAllianceWarPlateView* v, ferrox::StringRef text, HomeAllianceWarPlateState state,
               System::TimeSpan remaining) {
                // Outside this state the text is shown without formatting, so braces in it have no
                // special meaning.
                if (state != HomeAllianceWarPlateState::AllianceWarNotActive)
                    return v->ShowSubtitle(text);
                // A null text becomes an empty format here, since ToUtf8 cannot be called on it.
                const std::string format = text ? text->ToUtf8() : std::string();
                // Integer division drops the part of a second: 95,500,000 ticks at 10,000,000 per
                // second count as 9 seconds.
                const std::string countdown =
                    HomeFormats::WarCountdown(remaining.Ticks() / System::TimeSpan::TicksPerSecond)
                        ->ToUtf8();
                try {
                    v->ShowSubtitle(ferrox::NewString(
                        Plexa::CompositeFormat(format, {Plexa::FormatArg(countdown)}).c_str()));
                } catch (const ferrox::ScriptException&) {
                    // A downloaded catalogue whose text does not fit the countdown shows the text
                    // as it is rather than failing the binding on every tick.
                    v->ShowSubtitle(text);
                }
            });
    // The state is bound a second time here, apart from the tint binding above, so each callback
    // does its own part when it changes.
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, HomeAllianceWarPlateState,
                                         System::TimeSpan>::New(subtitle, vm->subtitle(),
                                                                vm->state(), vm->remainingTime()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&HomeAllianceWarPlateView::ShowTitle>(
            ferrox::Ref<HomeAllianceWarPlateView>(this)),
        vm->title()));
    // As with the promo icons, a factory of another type or a null binding leaves the picture
    // unbound and the rest of the plate working.
    if (auto* textures =
            dynamic_cast<Common::Asset::TextureBindingFactory*>(_textureBindingFactory.Get()))
        if (ferrox::Ref<System::Object> binding = textures->Invoke(
                vm->image().Object(), Image, ferrox::NewString("LandingPageBanners/")))
            AddBinding(binding);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
