/*
 * Gathers a table's children, puts them in order before the layout, and does the follow-up work
 * after it. The caller owns the list and passes it from collecting to sorting; the layout itself
 * happens between sorting and finishing.
 */
#include "UI/Framework/ScrollViews/TableChildren.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

using OndraEngine::Transform;

void CollectTableChildren(Transform& own, bool hideInactive, TableChildList& list) {
    const std::int32_t count = own.get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<Transform> child = own.GetChild(i);
        if (!OndraEngine::IsAlive(child))
            continue;
        const ferrox::Ref<OndraEngine::GameObject> go = child->get_gameObject();
        // With hideInactive set, inactive children are left out of the list, so they take no place
        // in the layout.
        if (!OndraEngine::IsAlive(go) || (hideInactive && !NGUITools::GetActive(go.Get())))
            continue;
        list.Add(child);
    }
}

bool SortTableChildren(TableChildList& list, UIGridSorting sorting, bool sorted,
                       UnknownTableSorting unknown) {
    switch (sorting) {
    case UIGridSorting::Alphabetic:
        SortChildren(list, &UIWidgetGrid::SortByName);
        return false;
    case UIGridSorting::Horizontal:
        SortChildren(list, &UIWidgetGrid::SortHorizontal);
        return false;
    case UIGridSorting::Vertical:
        SortChildren(list, &UIWidgetGrid::SortVertical);
        return false;
    case UIGridSorting::Custom:
        return true;
    case UIGridSorting::None:
        // Under None with sorted unset, the list keeps the sibling order it was collected in.
        return sorted;
    }
    // Reached by values that match no case: with sorted false, AsCustom gives true and AsNone
    // gives false.
    return unknown == UnknownTableSorting::AsCustom || sorted;
}

void FinishTableReposition(bool keepWithinPanel, const ferrox::Ref<UIPanel>& panel, Transform& own,
                           const ferrox::Ref<System::Action<>>& onReposition) {
    if (keepWithinPanel && OndraEngine::IsAlive(panel)) {
        // Constraining may move the table, so the bars are recalculated after it and the listeners
        // run last, when both are settled.
        ConstrainTargetToPanel(*panel, own);
        if (ferrox::Ref<UIScrollView> view = panel->GetComponent<UIScrollView>())
            view->UpdateScrollbars(true);
    }
    if (onReposition)
        onReposition->Invoke();
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
