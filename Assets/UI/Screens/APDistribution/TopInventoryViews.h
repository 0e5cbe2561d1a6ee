// The profile's small item views: one agent slot (portrait and training level, hidden when the
// slot is empty), one gear slot (icon in a frame of the rarity's colour, hidden when empty), the
// top inventory that places them in its seven slot roots per row, and the rechargers (refills
// held, a use button each; a refill the store lacks hides its line).
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/APDistribution/TopInventory.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

#define VORN_TIV_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// `_iconBindingFactory` the AgentIconBindingFactory (none: no portrait).
#define VORN_PROFILEAGENTITEMVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_TIV_LABEL>, TrainingLevel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)

class AgentItemView final : public UIIoC::Common::Views::FerroxBehaviourView<IAgentItemViewModel> {
    FERROX_CLASS(AgentItemView, UIIoC::Common::Views::FerroxBehaviourView<IAgentItemViewModel>)
public:
    VORN_PROFILEAGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentItemView() = default;
    // iconBindingFactory: the AgentIconBindingFactory (none: no portrait). Returns the view.
    ferrox::Ref<AgentItemView> Setup(ferrox::Ref<System::Object> iconBindingFactory);
    void ShowIcon(ferrox::StringRef icon);
    void ShowLevel(std::int32_t level);

protected:
    void Wire() override;
};

// `_textureBindingFactory` the TextureBindingFactory (none: no icon picture).
#define VORN_GEARITEMVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, Frame, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

class GearItemView final : public UIIoC::Common::Views::FerroxBehaviourView<IGearItemViewModel> {
    FERROX_CLASS(GearItemView, UIIoC::Common::Views::FerroxBehaviourView<IGearItemViewModel>)
public:
    VORN_GEARITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearItemView() = default;
    ferrox::Ref<GearItemView> Setup(ferrox::Ref<System::Object> textureBindingFactory);
    void ShowIcon(ferrox::StringRef icon);
    void ShowRarityColor(OndraEngine::Color color);

protected:
    void Wire() override;
};

// (parent, prefab) → a new agent item view under the parent.
VORN_SHELL_DELEGATE(AgentItemViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::AgentItemView>,
                    ferrox::Ref<OndraEngine::GameObject>, ferrox::Ref<OndraEngine::GameObject>)

using SlotRoots = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>;

#define VORN_TOPINVENTORYVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIButton>, agentsButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, gearGadgetsButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, gearOutfitsButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, gearVehiclesButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, gearMeleeButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, gearHandgunsButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, gearSpecialButton, ferrox::kFieldPublic)                              \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, agentsRoots, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, gearGadgets, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, gearOutfits, ferrox::kFieldPublic) \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, gearVehicles,                      \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, gearMelee, ferrox::kFieldPublic)   \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, gearHandguns,                      \
      ferrox::kFieldPublic)                                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::SlotRoots, gearSpecial, ferrox::kFieldPublic) \
    F(ferrox::Ref<OndraEngine::GameObject>, AgentPrefab, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, GearPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::AgentItemViewFactory>,            \
      _agentItemViewFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

class TopInventoryView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ITopInventoryViewModel> {
    FERROX_CLASS(TopInventoryView,
                 UIIoC::Common::Views::FerroxBehaviourView<ITopInventoryViewModel>)
public:
    VORN_TOPINVENTORYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    TopInventoryView() = default;
    ferrox::Ref<TopInventoryView> Setup(ferrox::Ref<System::Object> textureBindingFactory,
                                        ferrox::Ref<AgentItemViewFactory> agentItemViewFactory);
    ferrox::Ref<AgentItemView> CreateAgent(AgentSlotRef item);
    // A new gear item's set-up: this view's texture binding factory.
    void SetupGear(ferrox::Ref<GearItemView> view);
    // Puts the item under the slot root of its index; an index the prefab has no root for
    // leaves the item hidden (logged).
    static void PlaceIn(const SlotRoots& roots, OndraEngine::GameObject* item, std::int32_t index);
    static void RemoveItem(OndraEngine::GameObject* item);

protected:
    void Wire() override;

private:
    // Binds one row of slot items: each a `prefab` instance added under this view whose `V`
    // component gets `setup` (none: nothing) and then the item's view model, placed under the
    // slot root of its index.
    template <class VM, class V, class C>
    void AddCollection(const ferrox::Ref<C>& collection, SlotRoots roots,
                       ferrox::Ref<OndraEngine::GameObject> prefab,
                       ferrox::Ref<System::Action<ferrox::Ref<V>>> setup);
    template <class VM, class V, class C>
    void AddCollection(const ferrox::Ref<C>& collection, SlotRoots roots,
                       ferrox::Ref<OndraEngine::GameObject> prefab) {
        AddCollection<VM, V>(collection, std::move(roots), std::move(prefab), nullptr);
    }
};

#define VORN_RECHARGERSVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<VORN_TIV_LABEL>, EnergyOwned, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_TIV_LABEL>, StaminaOwned, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, UseEnergyButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, UseStaminaButton, ferrox::kFieldPublic)

class RechargersView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRechargersViewModel> {
    FERROX_CLASS(RechargersView, UIIoC::Common::Views::FerroxBehaviourView<IRechargersViewModel>)
public:
    VORN_RECHARGERSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RechargersView() = default;
    void ShowEnergy(std::int32_t count);
    void ShowStamina(std::int32_t count);
    void ShowCanEnergy(bool can);
    void ShowCanStamina(bool can);
    void ShowHasEnergy(bool has);
    void ShowHasStamina(bool has);

protected:
    void Wire() override;
};

void RegisterTopInventoryViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
