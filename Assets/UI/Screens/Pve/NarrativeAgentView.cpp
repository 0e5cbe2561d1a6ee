/*
 * Shows a featured agent's portrait panel and sizes it to the screen. Setup stores the icon
 * factory and fits the layout; Wire then ties name, portrait and requirement state to the view
 * model. Setup has to come before Wire, which passes the stored factory on to the picture binding.
 * The layout numbers come from the view model's source, so this code only applies them.
 */
#include "UI/Screens/Pve/NarrativeAgentView.h"

#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

using namespace ViewHelpers;

FERROX_DESCRIBE(NarrativeAgentView) {
    VORN_NARRATIVEAGENTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void NarrativeAgentView::Setup(ferrox::Ref<System::Object> iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
    // The screen is measured here only, so a later change of its size needs another Setup or Fit.
    Fit(AspectFactor(static_cast<float>(OndraEngine::Screen::get_width()),
                     static_cast<float>(OndraEngine::Screen::get_height())));
}

void NarrativeAgentView::Fit(float aspect) {
    const NarrativePanelLayout layout = NarrativePanelLayoutFor(aspect);
    // Each part is optional: a missing one is skipped and the others are still placed. Scaling
    // leaves z at 1.
    if (CenterTexture)
        CenterTexture->get_transform()->set_localScale(
            {layout.centerTextureScale, layout.centerTextureScale, 1.0f});
    if (IconRoot)
        IconRoot->get_transform()->set_localScale(
            {layout.iconRootScale, layout.iconRootScale, 1.0f});
    if (RequiredRoot)
        RequiredRoot->get_transform()->set_localPosition(layout.requiredRootPosition);
}

void NarrativeAgentView::ShowSatisfied(bool satisfied) {
    // The portrait's own white or the requirement's tint; the mark while it is missing.
    if (Icon)
        Icon->set_color(RequirementTint(satisfied));
    SetActive(RequiredGroup, !satisfied);
}

void NarrativeAgentView::Wire() {
    using V = NarrativeAgentView;
    const ferrox::Ref<NarrativeAgentViewModel> vm = get_viewModel();
    // The unary plus turns the captureless lambda into a plain function pointer. It can hold no
    // view of its own, so the view comes in as v.
    Bind<V, ferrox::StringRef>(
        *this, vm->agentName(),
        +[](V* v, ferrox::StringRef name) { SetText(v->AgentName, Upper(name)); });
    BindPicture<UIIoC::Game::Common::Asset::AgentIconBindingFactory>(
        *this, _iconBindingFactory, vm->icon().Object(), Icon, "full");
    Bind<V, bool>(
        *this, vm->isStatisfied(), +[](V* v, bool met) { v->ShowSatisfied(met); });
}

void RegisterNarrativeAgentViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NarrativeAgentView>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
