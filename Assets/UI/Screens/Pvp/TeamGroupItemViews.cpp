/*
 * Fills the agent and gear items of a PvP team group from their view models. Each Wire binds the
 * rarity to a Show method, the picture through an injected factory and the button straight to the
 * view model's Open. Both views get their rarity colour from ColorOf, which the gear view also
 * uses to tint its background.
 */
#include "UI/Screens/Pvp/TeamGroupItemViews.h"

#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace Bindings = UIIoC::Common::Views::Bindings;

namespace {

// The same helper serves both item views: V is the view that receives the value, T the value's
// type. Callbacks have to be captureless, as they are passed as function pointers.
template <class V, class T> void BindItem(V& view, GroupReadable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// Without a mapper the colour is opaque white, so a frame still gets a defined colour.
OndraEngine::Color ColorOf(const ferrox::Ref<Common::Mappers::RarityToColor>& map,
                           GroupRarity rarity) {
    return map ? map->Invoke(rarity) : OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

FERROX_DESCRIBE(PvpAgentItemView){
    VORN_PVPAGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PvpGearItemView) {
    VORN_PVPGEARITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void PvpAgentItemView::Wire() {
    const ferrox::Ref<IPvpAgentItemViewModel> vm = get_viewModel();
    using V = PvpAgentItemView;
    BindItem<V, GroupRarity>(
        *this, vm->rarity(), +[](V* v, GroupRarity r) { v->ShowRarity(r); });
    BindItem<V, std::int32_t>(
        *this, vm->trainingLevel(), +[](V* v, std::int32_t n) { v->ShowTrainingLevel(n); });
    // Needs both the factory and the photo widget at the time of wiring; if either is missing, or
    // the factory returns none, the rest of the item is still bound.
    if (_iconBindingFactory && Photo)
        if (auto picture =
                _iconBindingFactory->Invoke(vm->photo().Object(), Photo, ferrox::NewString("head")))
            AddBinding(std::move(picture));
    // The click is bound to the view model itself, so it does not pass through the view.
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IPvpAgentItemViewModel::Open>(vm)));
}

void PvpAgentItemView::ShowRarity(GroupRarity rarity) {
    if (RarityFrame)
        RarityFrame->set_color(ColorOf(_rarityToColor, rarity));
}

void PvpAgentItemView::ShowTrainingLevel(std::int32_t level) {
    if (TrainingLevelLabel)
        TrainingLevelLabel->set_text(ferrox::NewString(std::to_string(level)));
}

// Each channel becomes 1 + (c - 1) * 0.2. Red (1, 0, 0, 1) gives (1, 0.8, 0.8, 1), and an alpha of
// 0.5 gives 0.9.
OndraEngine::Color PvpGearItemView::BackgroundOf(OndraEngine::Color rarityColor) {
    return OndraEngine::Color::Lerp(OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), rarityColor, 0.2f);
}

void PvpGearItemView::Wire() {
    const ferrox::Ref<IPvpGearItemViewModel> vm = get_viewModel();
    using V = PvpGearItemView;
    if (_textureBindingFactory && Icon)
        if (auto picture = _textureBindingFactory->Invoke(vm->icon().Object(), Icon,
                                                          ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    BindItem<V, GroupRarity>(
        *this, vm->rarity(), +[](V* v, GroupRarity r) { v->ShowRarity(r); });
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IPvpGearItemViewModel::Open>(vm)));
}

void PvpGearItemView::ShowRarity(GroupRarity rarity) {
    // Looked up once for frame and background, so the two cannot disagree. With no mapper both
    // turn white, as white blended towards white stays white.
    const OndraEngine::Color color = ColorOf(_rarityToColor, rarity);
    if (RarityFrame)
        RarityFrame->set_color(color);
    if (BackgroundSprite)
        BackgroundSprite->set_color(BackgroundOf(color));
}

// Registers the two views under the namespace name shared by the PvP screens.
void RegisterTeamGroupItemViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PvpAgentItemView>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpGearItemView>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
