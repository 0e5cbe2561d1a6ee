/*
 * Lays a table out in two passes: the first measures every child's widgets and grows one box per
 * column and per row, the second places each child from those boxes. Reposition drives it: it
 * makes sure of the panel, empties the cached child list, has get_children collect and sort it
 * again, and passes on to the finishing step. The child list and the widget buffer are members
 * reused between layouts, so a list obtained from get_children changes with the next Reposition.
 */
#include "UI/Framework/ScrollViews/UIWidgetTable.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ScrollViews/TableChildren.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

using OndraEngine::Bounds;
using OndraEngine::Transform;
using OndraEngine::Vector3;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

FERROX_DESCRIBE(UIWidgetTable) {
    VORN_UIWIDGETTABLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Sort, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Reposition, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Init, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Awake, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_children);
}

void UIWidgetTable::Init() {
    // Until a living panel is found, every call searches again; after that, calls return here.
    if (OndraEngine::IsAlive(mPanel))
        return;
    mCachedTransform = get_transform();
    mPanel = NGUITools::FindInParents<UIPanel>(get_gameObject().Get());
}

void UIWidgetTable::Sort(ferrox::Ref<ChildList> list) {
    if (list)
        SortChildren(*list, &UIWidgetGrid::SortByName);
}

ferrox::Ref<UIWidgetTable::ChildList> UIWidgetTable::get_children() {
    if (!mChildren)
        mChildren = ChildList::New();
    if (mChildren->get_Count() > 0)
        return mChildren;
    CollectTableChildren(*get_transform(), hideInactive, *mChildren);
    // The overridable Sort runs only when the helper returns true.
    if (SortTableChildren(*mChildren, sorting, sorted, UnknownTableSorting::AsNone))
        Sort(mChildren);
    return mChildren;
}

namespace {
// Takes a box from the child's own units to its parent's: -10 to 30 at scale 2 becomes -20 to 60.
Bounds Scaled(Bounds b, Vector3 scale) {
    const Vector3 mn = b.min(), mx = b.max();
    b.SetMinMax(Vector3{mn.x * scale.x, mn.y * scale.y, mn.z * scale.z},
                Vector3{mx.x * scale.x, mx.y * scale.y, mx.z * scale.z});
    return b;
}
Bounds ZeroBox() {
    return Bounds(Vector3{0, 0, 0}, Vector3{0, 0, 0});
}
} // namespace

void UIWidgetTable::RepositionVariableSize(ChildList& children) {
    const std::int32_t n = children.get_Count();
    const std::int32_t c = columns;
    // 7 children in 3 columns give 7 / 3 + 1 = 3 rows; with columns at 0 or below, all children
    // share one line.
    const std::int32_t lines = c > 0 ? n / c + 1 : 1;
    const std::int32_t perLine = c > 0 ? c : n;
    std::vector<Bounds> boxes(static_cast<std::size_t>(n));
    // The boxes start as the origin point and keep covering it: a lone child spanning 10 to 50
    // makes its column 0 to 50.
    std::vector<Bounds> columnBoxes(static_cast<std::size_t>(perLine), ZeroBox());
    std::vector<Bounds> rowBoxes(static_cast<std::size_t>(lines), ZeroBox());
    // Every child's widgets are gathered in one list the table keeps.
    if (!mWidgets)
        mWidgets = WidgetList::New();
    std::int32_t x = 0, y = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<Transform> t = children.get_Item(i);
        const Bounds b = Scaled(RelativeWidgetBounds(*t, *t, *mWidgets), t->get_localScale());
        boxes[static_cast<std::size_t>(i)] = b;
        columnBoxes[static_cast<std::size_t>(x)].Encapsulate(b);
        rowBoxes[static_cast<std::size_t>(y)].Encapsulate(b);
        if (++x >= c && c > 0) {
            x = 0;
            ++y;
        }
    }
    x = y = 0;
    float xOffset = 0.0f, yOffset = 0.0f;
    const bool down = direction == Direction::Down;
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<Transform> t = children.get_Item(i);
        const Bounds& b = boxes[static_cast<std::size_t>(i)];
        const Bounds& bc = columnBoxes[static_cast<std::size_t>(x)];
        const Bounds& br = rowBoxes[static_cast<std::size_t>(y)];
        // Zero or negative, it centres the child in its row: 40 high in a row of 100 gives -30, so
        // 30 stay free above and below.
        const float heightDiff = ((b.max().y - b.min().y) - (br.max().y - br.min().y)) * 0.5f;
        Vector3 p = t->get_localPosition();
        // The child's own terms cancel out, so a column shares one x: a first column from -20 to
        // 30 with padding 5 puts its children at 25 and starts the next column at 60.
        p.x = xOffset + b.extents().x - b.center().x + b.min().x - bc.min().x + padding.x;
        p.y = down ? -yOffset - b.extents().y - b.center().y + (heightDiff - padding.y)
                   : yOffset + (b.extents().y - b.center().y) - (heightDiff - padding.y);
        t->set_localPosition(p);
        xOffset += bc.max().x - bc.min().x + padding.x * 2.0f;
        if (++x >= c && c > 0) {
            x = 0;
            ++y;
            xOffset = 0.0f;
            // br was bound before y advanced, so this still adds the height of the row just
            // finished.
            yOffset += br.size().y + padding.y * 2.0f;
        }
    }
}

void UIWidgetTable::Reposition() {
    Init();
    // Holds the table until the end, even if a callback drops the last other reference.
    ferrox::Ref<UIWidgetTable> keep(this);
    if (mChildren)
        mChildren->Clear();
    ferrox::Ref<ChildList> list = get_children();
    if (list->get_Count() > 0)
        RepositionVariableSize(*list);
    FinishTableReposition(keepWithinPanel, mPanel, *get_transform(), onReposition);
}
