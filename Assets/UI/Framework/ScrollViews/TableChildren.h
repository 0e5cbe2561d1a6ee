// What the two tables (the widget table and the centred one) do alike around their own layout:
// gathering and ordering the children to lay out, and what follows a layout. Only the tables'
// sources include this.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Delegate.h"

namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews {

using TableChildList = OndraEngine::Component::List<OndraEngine::Transform>;

// Adds the live children of `own` in sibling order to `list`, the inactive ones only when they
// are not hidden.
void CollectTableChildren(OndraEngine::Transform& own, bool hideInactive, TableChildList& list);

// What a sorting value outside the enum (as old saved data may hold) does: the centred table
// takes it as the custom order, the widget table as none. Kept apart so that such data lays out
// as it did.
enum class UnknownTableSorting { AsCustom, AsNone };

// Orders `list` by a built-in sorting; true when the table's own (overridable) order is wanted
// instead: for the custom sorting, and for none once `sorted` is set.
bool SortTableChildren(TableChildList& list, UIGridSorting sorting, bool sorted,
                       UnknownTableSorting unknown);

// After a layout: keeps the table inside its panel's window when asked (and the bars of the
// panel's scroll view in step), then tells the listeners.
void FinishTableReposition(bool keepWithinPanel, const ferrox::Ref<UIPanel>& panel,
                           OndraEngine::Transform& own,
                           const ferrox::Ref<System::Action<>>& onReposition);

} // namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews
