// The two group views of the battle's equipment table ("PvpAgentGroup", "PvpGearGroup"): the
// player's items and the opponent's in two virtual grids, side by side. The group's bounding
// widget is as tall as the longer side needs, so the table lays the groups out one under another.
#pragma once

#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/TeamGroupItemViews.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIWidget.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// Takes no argument, unlike the view model factories: a row view is made blank and can show one
// item after another.
VORN_SHELL_DELEGATE(PvpAgentItemViewMaker, ferrox::Ref<PvpAgentItemView>)
VORN_SHELL_DELEGATE(PvpGearItemViewMaker, ferrox::Ref<PvpGearItemView>)

#define VORN_TEAMGROUPVIEW_FIELDS(F, MAKER)                                                        \
    F(ferrox::Ref<UINestedGridVisibilityProvider>, OurVisibilityProvider, ferrox::kFieldPublic)    \
    F(ferrox::Ref<UIVirtualGrid>, OurGrid, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UINestedGridVisibilityProvider>, TheirVisibilityProvider, ferrox::kFieldPublic)  \
    F(ferrox::Ref<UIVirtualGrid>, TheirGrid, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIWidget>, BoundingWidget, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::MAKER>, _itemFactory, ferrox::kFieldPrivate)

#define VORN_PVPAGENTGROUPVIEW_FIELDS(F) VORN_TEAMGROUPVIEW_FIELDS(F, PvpAgentItemViewMaker)
#define VORN_GEARGROUPVIEW_FIELDS(F) VORN_TEAMGROUPVIEW_FIELDS(F, PvpGearItemViewMaker)

class AgentGroupView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentGroupViewModel> {
    FERROX_CLASS(AgentGroupView, UIIoC::Common::Views::FerroxBehaviourView<IAgentGroupViewModel>)
public:
    // The list marks _itemFactory as kFieldPrivate, yet the C++ member has to stay reachable,
    // because Group::Make reads it from outside the class.
    VORN_PVPAGENTGROUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t ItemHeight = GroupBounds::ItemHeight;
    // Taken from GroupBounds, so the height set by the view and the one computed from bare counts
    // use the same numbers.
    static constexpr std::int32_t HeaderHeight = GroupBounds::AgentHeaderHeight;
    static constexpr std::int32_t FooterHeight = GroupBounds::FooterHeight;
    AgentGroupView() = default;
    // Call this before the grids ask for rows: making a row without the factory raises a null
    // reference error.
    void Setup(ferrox::Ref<PvpAgentItemViewMaker> itemFactory) {
        _itemFactory = std::move(itemFactory);
    }
    // Static and tolerant of null, so the height can be asked for without a view instance.
    static std::int32_t CalculateBounds(IAgentGroupViewModel* vm);
    // The limits setter of the player's side: the height counts both sides.
    void UpdateBounds(std::int32_t first, std::int32_t last);

protected:
    // Binds both sides; it expects the view model to be set, as it dereferences it at once.
    void Wire() override;
};

// Differs from the agent view in its item types and header height. The binding code is a shared
// template that reaches the grids and the factory by name, so these members must keep the same
// names in both views.
class GearGroupView final : public UIIoC::Common::Views::FerroxBehaviourView<IGearGroupViewModel> {
    FERROX_CLASS(GearGroupView, UIIoC::Common::Views::FerroxBehaviourView<IGearGroupViewModel>)
public:
    VORN_GEARGROUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t ItemHeight = GroupBounds::ItemHeight;
    static constexpr std::int32_t HeaderHeight = GroupBounds::GearHeaderHeight;
    static constexpr std::int32_t FooterHeight = GroupBounds::FooterHeight;
    GearGroupView() = default;
    void Setup(ferrox::Ref<PvpGearItemViewMaker> itemFactory) {
        _itemFactory = std::move(itemFactory);
    }
    static std::int32_t CalculateBounds(IGearGroupViewModel* vm);
    // Neither argument is used; the height comes from the full counts, not from the visible range.
    void UpdateBounds(std::int32_t first, std::int32_t last);

protected:
    void Wire() override;
};

// Covers the views and their makers; the view models have their own registration function.
void RegisterTeamGroupViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
