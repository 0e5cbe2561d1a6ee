/*
 * Fills the widgets of the mission step's outcome cards from their view models. Setup stores the
 * picture-binding factories and Wire hands them on, so Setup has to come first, and Wire also
 * needs the view model in place because it dereferences it at once. From then on the bindings
 * carry values to labels, pictures and groups. The agent cards share WireAgentCard and WireStats
 * and differ mainly in which frames they tint. The step card has a second path beside its
 * bindings: SetOutcome writes the reward numbers directly, and OverrideMaterials prepares the
 * widgets that SetShadeFactor later drives.
 */
#include "UI/Screens/Pve/StepCards/StepCardViews.h"

#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Localization/Strings.h"
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Animation/Materials/MaterialComponents.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards {

using namespace ViewHelpers;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Asset = UIIoC::Game::Common::Asset;
namespace Anim = ::Vorn::UIAnimation;

// Expands a card's field list from the header into the body of its class description, so a field
// added to that list is recorded without a change here. A new card needs a line below and a
// matching RegisterClass call in RegisterStepCardViewClasses.
#define VORN_CARD_DESCRIBE(Name_, FIELDS_)                                                         \
    FERROX_DESCRIBE(Name_) {                                                                       \
        FIELDS_(FERROX_RECORD_FIELD)                                                               \
    }
VORN_CARD_DESCRIBE(StepCardView, VORN_STEPCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(ChoiceCardView, VORN_CHOICECARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(MissionCompleteCardView, VORN_MISSIONCOMPLETECARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(MissionUnlockedCardView, VORN_MISSIONUNLOCKEDCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(RegionUnlockedCardView, VORN_REGIONUNLOCKEDCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(AgentWoundedCardView, VORN_AGENTWOUNDEDCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(AgentGainedCardView, VORN_AGENTGAINEDCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(AgentUnlockedCardView, VORN_AGENTUNLOCKEDCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(AgentLevelUpCardView, VORN_AGENTLEVELUPCARDVIEW_FIELDS)
VORN_CARD_DESCRIBE(ItemGainedCardView, VORN_ITEMGAINEDCARDVIEW_FIELDS)
#undef VORN_CARD_DESCRIBE
VORN_DESCRIBE_SHELL_DELEGATE(MissionCompleteCardViewFactory)

namespace {

// Shared by the step and choice cards. The mission cards pass "Missions/" in the same place, the
// region card "Locations/" and the item card an empty string.
constexpr const char* kStatusArt = "Missions/StatusUpdateCards/";

// A null string becomes an empty one, so the text builders below can concatenate without checking.
std::string Utf8(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// "[00B3FE]{IDS_REGION}: [-]{NAME}".
ferrox::StringRef RegionLine(const ferrox::StringRef& name) {
    // Only the name goes through Upper; the localised word keeps its own case. The [-] closes the
    // colour before the name, which therefore takes the label's own colour.
    return ferrox::NewString(
        ("[00B3FE]" + Utf8(Strings::GetString("IDS_REGION")) + ": [-]" + Utf8(Upper(name)))
            .c_str());
}

// Callers set the label's text first and then ask for the fit, since the scaler has to work on the
// new text. A card without a scaler is left as it is.
void ScheduleFit(const ferrox::Ref<::WidgetScaler>& scaler, std::int32_t frames) {
    if (scaler)
        scaler->ScheduleUpdate(frames);
}

// Takes the addresses of the view's own fields, so no references are copied and the pointers need
// to hold only for this call. A field left empty is skipped.
void ResetCurves(std::initializer_list<const ferrox::Ref<::UIAnimationCurvesBase>*> curves) {
    for (const auto* c : curves)
        if (*c)
            (*c)->CollectElements();
    // A second pass, so that every curve has collected its elements before any of them is moved to
    // its start.
    for (const auto* c : curves)
        if (*c)
            (*c)->SetRelativeTime(0.0f);
}

// The agent cards' bindings: portrait, background, faction, the rarity's tint on the name (the
// frames, which the cards name apart, are tinted by each card), the name and the tier.
template <class V, class VM>
void WireAgentCard(V& view, VM& vm, const ferrox::Ref<UITexture>& background) {
    // The background widget comes in as a parameter because the unlocked card names its field
    // differently from the other three. The remaining widgets and both factories are reached by
    // name, so each card passed as V must declare them under these names.
    BindPicture<Asset::AgentIconBindingFactory>(
        view, view._iconBindingFactory, vm.agentIcon().Object(), view.AgentIcon, "list_item");
    BindPicture<Asset::AgentBackgroundBindingFactory>(
        view, view._backBindingFactory, vm.agentBackIcon().Object(), background, "list_item");
    // The unary plus turns the lambda into a plain function pointer. It can capture nothing, which
    // is why the view arrives as the argument v, here and in the bindings below.
    Bind<V, ferrox::StringRef>(
        view, vm.factionIcon(), +[](V* v, ferrox::StringRef icon) {
            if (v->FactionIcon)
                v->FactionIcon->set_spriteName(icon);
        });
    Bind<V, OndraEngine::Color>(
        view, vm.rarityColor(),
        +[](V* v, OndraEngine::Color c) { SetColor(v->AgentNameLabel, c); });
    Bind<V, ferrox::StringRef>(
        view, vm.agentName(),
        +[](V* v, ferrox::StringRef name) { SetText(v->AgentNameLabel, Upper(name)); });
    Bind<V, std::int32_t>(
        view, vm.agentTier(),
        +[](V* v, std::int32_t n) { SetText(v->AgentTierLabel, Decimal(n)); });
}

// Serves the agent cards and the item card alike: it asks only for OffenseLabel and DefenseLabel
// on the view and offense() and defense() on the view model. The player reads these two stats
// under the texts of IDS_SPEED and IDS_STEALTH.
template <class V, class VM> void WireStats(V& view, VM& vm) {
    Bind<V, std::int32_t>(
        view, vm.offense(),
        +[](V* v, std::int32_t n) { SetText(v->OffenseLabel, CardStatText("IDS_SPEED", n)); });
    Bind<V, std::int32_t>(
        view, vm.defense(),
        +[](V* v, std::int32_t n) { SetText(v->DefenseLabel, CardStatText("IDS_STEALTH", n)); });
}

} // namespace

// Colours the stat's name and its value separately. If IDS_SPEED reads "Speed", a value of 12
// gives "[00FFFF]Speed: [-][05F08F]12[-]". The value is printed as it is, -1 included; hiding such
// a stat is left to the card.
ferrox::StringRef CardStatText(const char* statKey, std::int32_t value) {
    return ferrox::NewString(("[00FFFF]" + Utf8(Strings::GetString(statKey)) + ": [-][05F08F]" +
                              std::to_string(value) + "[-]")
                                 .c_str());
}

// ---- step card

void StepCardView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void StepCardView::ShowNarrative(ferrox::StringRef narrative) {
    // Only the first value reaches the label.
    if (_labelSet)
        return;
    // Set whatever the text is, so an empty first value also counts as the one shown.
    _labelSet = true;
    SetText(NarrativeLabel, Upper(narrative));
}

// A special step takes precedence over the other two groups, while the shared background shows if
// any of the three flags is set. With incapacitated and special both true, SpecialGroup and the
// background are on, and the incapacitated and narrative groups are off.
void StepCardView::ShowGroups(bool incapacitated, bool narrative, bool special) {
    SetActive(SpecialGroup, special);
    SetActive(IncapacitatedGroup, incapacitated && !special);
    SetActive(NarrativeBackground, incapacitated || special || narrative);
    SetActive(NarrativeGroup, narrative && !special);
}

void StepCardView::Wire() {
    using V = StepCardView;
    // The delegate for ShowGroups below is bound to a member function and needs a reference to the
    // view as its target, unlike the captureless callbacks.
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<StepCardViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->narrative(), +[](V* v, ferrox::StringRef text) { v->ShowNarrative(text); });
    BindPicture<Asset::TextureBindingFactory>(*this, _textureBindingFactory, vm->iconId().Object(),
                                              CardTexture, kStatusArt);
    // The three sources must stay in the order of ShowGroups' parameters: incapacitated,
    // narrative, special. All are bool, so a swap would still compile and show the wrong group.
    AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<bool, bool, bool>::New(
        System::Action<bool, bool, bool>::Create<&V::ShowGroups>(self), vm->hasIncapacitated(),
        vm->hasNarrative(), vm->isSpecial()));
    // Exactly one of the two groups is switched on, even for a step that isn't special; whether
    // SpecialGroup itself shows is decided by ShowGroups.
    Bind<V, bool>(
        *this, vm->isSpecialSuccess(), +[](V* v, bool won) {
            SetActive(v->SpecialGroupNoLuck, !won);
            SetActive(v->SpecialGroupWin, won);
        });
}

// Called directly and not through a binding, so the labels change only when a new outcome is
// passed. A null outcome leaves them as they were.
void StepCardView::SetOutcome(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveStepOutcome> outcome) {
    if (!outcome)
        return;
    const auto& reward = outcome->rewardForStep;
    // An outcome may carry no reward; experience and money then count as 0. The energy cost is
    // read from the outcome itself and doesn't depend on the reward.
    SetText(OutcomeXPLabel, Signed("+", reward ? reward->rewardXP : 0));
    SetText(OutcomeEnergyLabel, Signed("-", outcome->actionCostNrjActual));
    SetText(OutcomeMoneyLabel, Signed("+", reward ? reward->rewardMON : 0));
}

namespace {
// A null source gives a null copy, so a card without a reward material still passes through
// OverrideMaterials.
ferrox::Ref<OndraEngine::Material> CopyOf(const ferrox::Ref<OndraEngine::Material>& source) {
    return source ? Anim::CopyMaterial(source.Get()) : ferrox::Ref<OndraEngine::Material>();
}

// Gives the copy the texture the widget is drawing with now. Without this step the copy would keep
// the source material's texture in place of the widget's own picture or glyphs.
void TakeTexture(OndraEngine::Material* copy, Anim::IOverridableMaterial& widget) {
    if (!copy)
        return;
    if (ferrox::Ref<OndraEngine::Material> drawn = widget.get_dynamicMaterial())
        copy->set_mainTexture(drawn->get_mainTexture().Get());
}
} // namespace

// Gives every custom sprite, texture and label under the card its own copy of a reward material.
// The copies can't be shared, because each holds the main texture of its own widget.
void StepCardView::OverrideMaterials() {
    // Despite its name the list holds the widgets, not their materials; SetShadeFactor asks each
    // widget for its current materials when it runs.
    if (!_materials)
        _materials = System::Collections::Generic::List<ObjectRef>::New();
    auto sprites = GetComponentsInChildren<Anim::UISpriteCustom>();
    auto textures = GetComponentsInChildren<Anim::UITextureCustom>();
    auto labels = GetComponentsInChildren<Anim::UILabelCustom>();
    auto apply = [this](auto& widgets, const ferrox::Ref<OndraEngine::Material>& source) {
        if (!widgets)
            return;
        for (std::int32_t i = 0; i < widgets.Length(); ++i) {
            auto& widget = widgets[i];
            if (!widget)
                continue;
            ferrox::Ref<OndraEngine::Material> copy = CopyOf(source);
            // Done before the override is installed, while the dynamic material still comes from
            // the widget's normal drawing.
            TakeTexture(copy.Get(), *widget);
            widget->set_overrideMaterial(copy);
            _materials->Add(widget);
        }
    };
    // Sprites and textures share one source material; labels take the text variant.
    apply(sprites, RewardMaterial);
    apply(textures, RewardMaterial);
    apply(labels, RewardMaterialText);
}

// Does nothing until OverrideMaterials has filled the list. Callers can run it repeatedly, for
// instance once per animation step, as it only writes a shader value.
void StepCardView::SetShadeFactor(float factor) {
    if (!_materials)
        return;
    const ferrox::StringRef name = ferrox::NewString("_Factor");
    for (std::int32_t i = 0; i < _materials->Count(); ++i) {
        // The list stores plain objects, so the material interface has to be recovered by a cast;
        // an entry without it is skipped.
        auto* widget = dynamic_cast<Anim::IOverridableMaterial*>((*_materials)[i].Get());
        if (!widget)
            continue;
        // The factor goes to both the material being drawn and the override, so the two agree
        // whichever one the widget uses next.
        if (ferrox::Ref<OndraEngine::Material> drawn = widget->get_dynamicMaterial())
            drawn->SetFloat(name.Get(), factor);
        if (ferrox::Ref<OndraEngine::Material> over = widget->get_overrideMaterial())
            over->SetFloat(name.Get(), factor);
    }
}

std::int32_t StepCardView::OverriddenCount() {
    return _materials ? _materials->Count() : 0;
}

// ---- choice, mission and region cards

void ChoiceCardView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void ChoiceCardView::Wire() {
    using V = ChoiceCardView;
    const ferrox::Ref<ChoiceCardViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->choiceText(),
        +[](V* v, ferrox::StringRef t) { SetText(v->ChoiceText, Upper(t)); });
    BindPicture<Asset::TextureBindingFactory>(*this, _textureBindingFactory,
                                              vm->choiceImage().Object(), ChoiceImage, kStatusArt);
}

void MissionCompleteCardView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void MissionCompleteCardView::Wire() {
    using V = MissionCompleteCardView;
    const ferrox::Ref<MissionCompleteCardViewModel> vm = get_viewModel();
    // Setting the name and scheduling the fit belong together: a later, longer name is fitted
    // again because both run on each new value.
    Bind<V, ferrox::StringRef>(
        *this, vm->missionName(), +[](V* v, ferrox::StringRef name) {
            SetText(v->MissionName, Upper(name));
            ScheduleFit(v->ScaleMissionName, 2);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->locationName(),
        +[](V* v, ferrox::StringRef name) { SetText(v->LocationName, RegionLine(name)); });
    BindPicture<Asset::TextureBindingFactory>(
        *this, _textureBindingFactory, vm->locationIconId().Object(), LocationIcon, "Missions/");
    // The all-gathered notice and the intel gain take each other's place; one of them is always
    // on.
    Bind<V, bool>(
        *this, vm->isAllIntelGathered(), +[](V* v, bool all) {
            SetActive(v->AllIntelGatheredGroup, all);
            SetActive(v->IntelLabelGroup, !all);
        });
    Bind<V, std::int32_t>(
        *this, vm->intelGain(),
        +[](V* v, std::int32_t n) { SetText(v->IntelLabel, Signed("+", n)); });
    // The text is built even for 0, but the group is then hidden, so "+0" isn't seen. The view
    // model gives 0 when the step had no such gain.
    Bind<V, std::int32_t>(
        *this, vm->attributPointsGain(), +[](V* v, std::int32_t n) {
            SetText(v->AttributPointsLabel,
                    ferrox::NewString(("[05F08F]+" + std::to_string(n) + "[-] [FFDB11]" +
                                       Utf8(Strings::GetString("IDS_ATTRIBUTE_POINT")) + "[-]")
                                          .c_str()));
            SetActive(v->AttributePointGroup, n != 0);
        });
    // Puts the logo and ribbon animations at time 0 so the card starts from their first frame.
    ResetCurves({&SorvaneLogoScaleCurve, &SorvaneLogoAlphaCurve, &RibbonLabelAlphaCurve,
                 &RibbonLabelScaleCurve, &RibbonScaleCurve, &RibbonWhiteCurve});
}

void MissionUnlockedCardView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void MissionUnlockedCardView::Wire() {
    using V = MissionUnlockedCardView;
    const ferrox::Ref<MissionUnlockedCardViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->missionName(), +[](V* v, ferrox::StringRef name) {
            SetText(v->MissionName, Upper(name));
            ScheduleFit(v->NameScaler, 2);
        });
    BindPicture<Asset::TextureBindingFactory>(*this, _textureBindingFactory, vm->icon().Object(),
                                              Icon, "Missions/");
    Bind<V, ferrox::StringRef>(
        *this, vm->region(),
        +[](V* v, ferrox::StringRef name) { SetText(v->RegionName, RegionLine(name)); });
}

void RegionUnlockedCardView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void RegionUnlockedCardView::Wire() {
    using V = RegionUnlockedCardView;
    const ferrox::Ref<RegionUnlockedCardViewModel> vm = get_viewModel();
    BindPicture<Asset::TextureBindingFactory>(*this, _textureBindingFactory, vm->icon().Object(),
                                              Icon, "Locations/");
    // The region is the card's title here, so it's shown alone and not behind the "region" prefix
    // that RegionLine adds on the mission cards.
    Bind<V, ferrox::StringRef>(
        *this, vm->region(), +[](V* v, ferrox::StringRef name) {
            SetText(v->RegionName, Upper(name));
            ScheduleFit(v->NameScaler, 2);
        });
}

// ---- agent and item cards

#define VORN_AGENT_CARD_SETUP(Name_)                                                               \
    void Name_::Setup(ObjectRef iconBindingFactory, ObjectRef backBindingFactory) {                \
        _iconBindingFactory = std::move(iconBindingFactory);                                       \
        _backBindingFactory = std::move(backBindingFactory);                                       \
    }
// The icon factory comes first and the background factory second. Both are plain object
// references, so the compiler won't notice if a caller swaps them.
VORN_AGENT_CARD_SETUP(AgentWoundedCardView)
VORN_AGENT_CARD_SETUP(AgentGainedCardView)
VORN_AGENT_CARD_SETUP(AgentUnlockedCardView)
VORN_AGENT_CARD_SETUP(AgentLevelUpCardView)
#undef VORN_AGENT_CARD_SETUP

namespace {
// A second binding on the rarity colour, beside the one in WireAgentCard that tints the name. It
// fits any card with AgentFrame and AgentFramePatch; the unlocked card calls its frames ImageFrame
// and ImageFramePatch and has its own function.
template <class V> void TintFrames(V* v, OndraEngine::Color c) {
    SetColor(v->AgentFrame, c);
    SetColor(v->AgentFramePatch, c);
}
void TintUnlockedFrames(AgentUnlockedCardView* v, OndraEngine::Color c) {
    SetColor(v->ImageFrame, c);
    SetColor(v->ImageFramePatch, c);
}
} // namespace

void AgentWoundedCardView::Wire() {
    auto vm = get_viewModel();
    WireAgentCard(*this, *vm, AgentIconBackground);
    Bind<AgentWoundedCardView, OndraEngine::Color>(*this, vm->rarityColor(),
                                                   &TintFrames<AgentWoundedCardView>);
    WireStats(*this, *vm);
}

void AgentGainedCardView::Wire() {
    auto vm = get_viewModel();
    WireAgentCard(*this, *vm, AgentIconBackground);
    Bind<AgentGainedCardView, OndraEngine::Color>(*this, vm->rarityColor(),
                                                  &TintFrames<AgentGainedCardView>);
    WireStats(*this, *vm);
}

void AgentUnlockedCardView::Wire() {
    auto vm = get_viewModel();
    WireAgentCard(*this, *vm, AgentBackground);
    Bind<AgentUnlockedCardView, OndraEngine::Color>(*this, vm->rarityColor(), &TintUnlockedFrames);
    WireStats(*this, *vm);
}

void AgentLevelUpCardView::Wire() {
    using V = AgentLevelUpCardView;
    auto vm = get_viewModel();
    WireAgentCard(*this, *vm, AgentIconBackground);
    Bind<V, OndraEngine::Color>(*this, vm->rarityColor(), &TintFrames<V>);
    // Both levels share one binding, so a change of either rewrites both labels before the layout
    // is scheduled. Level 3 of 10 reads "3" and "/10". Recentring is asked for at 2 and scaling at
    // 1, so that it follows the scaling and works with the final size.
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->newLevel(), vm->maxLevel(), +[](V* v, std::int32_t level, std::int32_t max) {
            SetText(v->LevelNewLabel, Decimal(level));
            SetText(v->LevelMaxLabel, Signed("/", max));
            if (v->ScaleLevel)
                v->ScaleLevel->ScheduleUpdate(1);
            if (v->CenterLevel)
                v->CenterLevel->ScheduleRecenter(2);
        });
    WireStats(*this, *vm);
}

void ItemGainedCardView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void ItemGainedCardView::Wire() {
    using V = ItemGainedCardView;
    auto vm = get_viewModel();
    // The icon carries its own folder.
    BindPicture<Asset::TextureBindingFactory>(*this, _textureBindingFactory, vm->icon().Object(),
                                              Icon, "");
    Bind<V, ferrox::StringRef>(
        *this, vm->itemName(), +[](V* v, ferrox::StringRef name) {
            SetText(v->ItemName, Upper(name));
            ScheduleFit(v->NameScaler, 2);
        });
    Bind<V, OndraEngine::Color>(
        *this, vm->rarityColor(), +[](V* v, OndraEngine::Color c) {
            // The name takes the full rarity colour, the frame only a fifth of it over white: a
            // channel of 0.5 becomes 1 + (0.5 - 1) * 0.2 = 0.9, and a channel of 0 becomes 0.8.
            SetColor(v->ItemName, c);
            SetColor(v->IconFrame,
                     OndraEngine::Color::Lerp(OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), c, 0.2f));
        });
    WireStats(*this, *vm);
    // Listens to both stats in addition to WireStats, because the group's visibility depends on
    // the pair. One value of -1 is enough to hide it: 5 and -1 hides both labels. A 0 still shows,
    // which is also what the card reads before an item is set.
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->offense(), vm->defense(), +[](V* v, std::int32_t o, std::int32_t d) {
            SetActive(v->StatsGroup, o != -1 && d != -1);
        });
}

// Clones the prefab and returns the clone's view with its texture factory already stored, ready
// for a view model.
ferrox::Ref<MissionCompleteCardView> MakeMissionCompleteCardView(ObjectRef prefab,
                                                                 ObjectRef textures) {
    // A null prefab and an object of another type both end up as null here and raise the same
    // null-reference exception.
    auto* original = dynamic_cast<OndraEngine::GameObject*>(prefab.Get());
    if (!original)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Object> made = OndraEngine::Object::Instantiate(original);
    auto* go = dynamic_cast<OndraEngine::GameObject*>(made.Get());
    ferrox::Ref<MissionCompleteCardView> view =
        go ? go->GetComponent<MissionCompleteCardView>() : ferrox::Ref<MissionCompleteCardView>();
    // Covers a clone that isn't a game object as well as one without the component, and names the
    // cause in the message.
    if (!view)
        ferrox::Throw<System::NullReferenceException>(
            "The mission-complete card's prefab has no MissionCompleteCardView");
    view->Setup(std::move(textures));
    return view;
}

// Covers every class described at the top of the file, the factory delegate included.
void RegisterStepCardViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<StepCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<ChoiceCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<MissionCompleteCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<MissionUnlockedCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<RegionUnlockedCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentWoundedCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentGainedCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentUnlockedCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentLevelUpCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<ItemGainedCardView>(image, kStepCardsNamespace);
    ferrox::RegisterClass<MissionCompleteCardViewFactory>(image, kStepCardsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards
