#include "UI/Framework/ScrollViews/UICenteredTable.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ScrollViews/TableChildren.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

using OndraEngine::Bounds;
using OndraEngine::Transform;
using OndraEngine::Vector3;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

FERROX_DESCRIBE(UICenteredTable) {
    VORN_UICENTEREDTABLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Sort, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Reposition, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Init, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, LateUpdate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_repositionNow);
    FERROX_METHOD(builder, get_children);
}

void UICenteredTable::set_repositionNow(bool value) {
    if (!value)
        return;
    mReposition = true;
    set_enabled(true);
}

void UICenteredTable::Sort(ferrox::Ref<ChildList> list) {
    if (list)
        SortChildren(*list, &UIWidgetGrid::SortByName);
}

void UICenteredTable::Init() {
    mInitDone = true;
    mPanel = NGUITools::FindInParents<UIPanel>(get_gameObject().Get());
}

void UICenteredTable::Start() {
    Init();
    Reposition();
    set_enabled(false);
}

void UICenteredTable::LateUpdate() {
    if (mReposition)
        Reposition();
    set_enabled(false);
}

ferrox::Ref<UICenteredTable::ChildList> UICenteredTable::get_children() {
    if (!mChildren)
        mChildren = ChildList::New();
    if (mChildren->get_Count() > 0)
        return mChildren;
    CollectTableChildren(*get_transform(), hideInactive, *mChildren);
    if (SortTableChildren(*mChildren, sorting, sorted, UnknownTableSorting::AsCustom))
        Sort(mChildren);
    return mChildren;
}

void UICenteredTable::RepositionVariableSize(ChildList& children) {
    const std::int32_t n = children.get_Count();
    std::vector<Bounds> boxes, rows;
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<Transform> t = children.get_Item(i);
        // An inactive child is only here without hideInactive; its widgets then count.
        Bounds b = RelativeWidgetBounds(*t, *t, !hideInactive);
        const Vector3 s = t->get_localScale(), mn = b.min(), mx = b.max();
        b.SetMinMax(Vector3{mn.x * s.x, mn.y * s.y, mn.z * s.z},
                    Vector3{mx.x * s.x, mx.y * s.y, mx.z * s.z});
        Bounds row(Vector3{0, 0, 0}, Vector3{0, 0, 0});
        row.Encapsulate(b);
        boxes.push_back(b);
        rows.push_back(row);
    }
    const bool down = direction == Direction::Down;
    float offset = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        const Bounds& b = boxes[static_cast<std::size_t>(i)];
        const Bounds& r = rows[static_cast<std::size_t>(i)];
        const float d = (b.size().y - r.size().y) / 2.0f - padding.y;
        const float y = down ? -offset - b.extents().y - b.center().y + d
                             : offset + b.extents().y - b.center().y - d;
        children.get_Item(i)->set_localPosition(Vector3{0, y, 0});
        offset += r.size().y + 2.0f * padding.y;
    }
}

void UICenteredTable::Reposition() {
    // Before the start while playing: the start repositions.
    if (OndraEngine::Application::get_isPlaying() && !mInitDone && NGUITools::GetActive(this)) {
        mReposition = true;
        return;
    }
    if (!mInitDone)
        Init();
    mReposition = false;
    ferrox::Ref<UICenteredTable> keep(this);
    if (mChildren)
        mChildren->Clear();
    ferrox::Ref<ChildList> list = get_children();
    if (list->get_Count() > 0)
        RepositionVariableSize(*list);
    FinishTableReposition(keepWithinPanel, mPanel, *get_transform(), onReposition);
}
