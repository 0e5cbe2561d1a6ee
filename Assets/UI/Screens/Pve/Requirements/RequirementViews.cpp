/*
 * Draws the requirement rows by binding a row view model's values to widgets. Setup stores the
 * picture factories, and Wire then binds the pictures and the met flag. Each new value of that
 * flag goes through ShowSatisfied to the shared Tint helper, so agent and gear rows react alike.
 * The rows differ in their picture sources: an agent row binds both icon and background, a gear
 * row its icon alone.
 */
#include "UI/Screens/Pve/Requirements/RequirementViews.h"

#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace {
constexpr const char* kRowViewsNamespace = "Vorn.Tarnwick.UIIoC.Game.Pve.Requirements";
using namespace ViewHelpers;
using RowTextures = UIIoC::Game::Common::Asset::TextureBindingFactory;
using AgentIcons = UIIoC::Game::Common::Asset::AgentIconBindingFactory;
using AgentBacks = UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory;

// Icon, frame and background tinted alike; the plus mark while the requirement is not met.
void Tint(UIWidget* icon, UIWidget* frame, UIWidget* background,
          const ferrox::Ref<OndraEngine::GameObject>& plus, bool satisfied) {
    const OndraEngine::Color color = RequirementTint(satisfied);
    // Widgets left unassigned are skipped, so a row may lack a frame or background and still be
    // tinted.
    for (UIWidget* widget : {icon, frame, background})
        if (widget)
            widget->set_color(color);
    // The plus mark runs opposite to the flag: met hides it, not met shows it.
    SetActive(plus, !satisfied);
}
} // namespace

FERROX_DESCRIBE(AgentRequirementView){
    VORN_AGENTREQUIREMENTVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(GearRequirementView){
    VORN_GEARREQUIREMENTVIEW_FIELDS(
        FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(AgentRequirementViewFactory)
    VORN_DESCRIBE_SHELL_DELEGATE(GearRequirementViewFactory)

        void AgentRequirementView::Setup(ferrox::Ref<System::Object> iconBindingFactory,
                                         ferrox::Ref<System::Object> backBindingFactory) {
    // Wire passes these fields on to the picture bindings, so Setup has to run before it.
    _iconBindingFactory = std::move(iconBindingFactory);
    _backBindingFactory = std::move(backBindingFactory);
}

void AgentRequirementView::ShowSatisfied(bool satisfied) {
    Tint(Icon.Get(), Frame.Get(), Background.Get(), PlusIcon, satisfied);
}

void AgentRequirementView::Wire() {
    using V = AgentRequirementView;
    const ferrox::Ref<Requirements::IAgentRequirementViewModel> vm = get_viewModel();
    BindPicture<AgentIcons>(*this, _iconBindingFactory, vm->icon().Object(), Icon, "head");
    BindPicture<AgentBacks>(*this, _backBindingFactory, vm->background().Object(), Background,
                            "head");
    // The leading plus turns the captureless lambda into a plain function pointer. It therefore
    // cannot capture, and the view arrives as the argument v instead.
    Bind<V, bool>(
        *this, vm->isStatisfied(), +[](V* v, bool met) { v->ShowSatisfied(met); });
}

void GearRequirementView::Setup(ferrox::Ref<System::Object> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

void GearRequirementView::ShowSatisfied(bool satisfied) {
    Tint(Icon.Get(), Frame.Get(), Background.Get(), PlusIcon, satisfied);
}

void GearRequirementView::Wire() {
    using V = GearRequirementView;
    const ferrox::Ref<IRequirementViewModel> vm = get_viewModel();
    // Background gets no picture binding in this row; it is touched by the tint alone.
    BindPicture<RowTextures>(*this, _textureBindingFactory, vm->icon().Object(), Icon, "Gear/");
    Bind<V, bool>(
        *this, vm->isStatisfied(), +[](V* v, bool met) { v->ShowSatisfied(met); });
}

// The views are registered under the rows' namespace, the two factories under the Pve one, so a
// lookup by full name has to use the matching prefix.
void RegisterRequirementViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentRequirementView>(image, kRowViewsNamespace);
    ferrox::RegisterClass<GearRequirementView>(image, kRowViewsNamespace);
    ferrox::RegisterClass<AgentRequirementViewFactory>(image, kPveNamespace);
    ferrox::RegisterClass<GearRequirementViewFactory>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
