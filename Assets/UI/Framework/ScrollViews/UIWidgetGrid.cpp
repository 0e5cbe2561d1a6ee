/*
 * Arranges the children of a transform on a grid of equal cells. Each operation takes a fresh list
 * of the children, edits or sorts it, and hands it to ResetPosition, which turns the list order
 * into both sibling order and cell positions. The hierarchy is thus the only store of the order;
 * no child list is kept between calls. Reposition is the full pass: it finds the panel, sorts,
 * lays out, optionally constrains the grid to the panel and finally notifies a callback.
 */
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <vector>

using OndraEngine::Transform;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

FERROX_DESCRIBE(UIWidgetGrid) {
    VORN_UIWIDGETGRID_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Sort, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Init, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Awake, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Reposition, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetChildList);
    FERROX_METHOD(builder, GetChild);
    FERROX_METHOD(builder, GetIndex);
    // The bare name of an overloaded method does not identify one function, so a cast selects each
    // overload; they are all recorded under the same runtime name.
    builder
        .Def<static_cast<void (UIWidgetGrid::*)(ferrox::Ref<Transform>)>(&UIWidgetGrid::AddChild)>(
            "AddChild");
    builder.Def<static_cast<void (UIWidgetGrid::*)(ferrox::Ref<Transform>, bool)>(
        &UIWidgetGrid::AddChild)>("AddChild");
    builder.Def<static_cast<void (UIWidgetGrid::*)(ferrox::Ref<Transform>, std::int32_t)>(
        &UIWidgetGrid::AddChild)>("AddChild");
    builder.Def<static_cast<ferrox::Ref<Transform> (UIWidgetGrid::*)(std::int32_t)>(
        &UIWidgetGrid::RemoveChild)>("RemoveChild");
    builder.Def<static_cast<bool (UIWidgetGrid::*)(ferrox::Ref<Transform>)>(
        &UIWidgetGrid::RemoveChild)>("RemoveChild");
    FERROX_METHOD(builder, ConstrainWithinPanel);
    FERROX_METHOD(builder, SortByName);
    FERROX_METHOD(builder, SortHorizontal);
    FERROX_METHOD(builder, SortVertical);
}

// Ordinal comparison goes by character codes, not by numbers or language rules: "Item10" sorts
// before "Item2", and "B" before "a".
std::int32_t UIWidgetGrid::SortByName(ferrox::Ref<Transform> a, ferrox::Ref<Transform> b) {
    return System::Strings::CompareOrdinal(a->get_name().Get(), b->get_name().Get());
}

// Smaller x comes first. The local called y holds the second child's x coordinate.
std::int32_t UIWidgetGrid::SortHorizontal(ferrox::Ref<Transform> a, ferrox::Ref<Transform> b) {
    const float x = a->get_localPosition().x, y = b->get_localPosition().x;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Larger y comes first, so the order runs from top to bottom, matching ResetPosition, which places
// later rows at lower y.
std::int32_t UIWidgetGrid::SortVertical(ferrox::Ref<Transform> a, ferrox::Ref<Transform> b) {
    const float x = a->get_localPosition().y, y = b->get_localPosition().y;
    return x > y ? -1 : (x < y ? 1 : 0);
}

namespace {
// Sorts a copy and refills the same list object, so the caller's reference stays valid. Children
// that compare equal keep their earlier order, so sorting an already sorted grid again does not
// shuffle them.
template <class Compare>
void StableSort(OndraEngine::Component::List<Transform>& list, Compare compare) {
    std::vector<ferrox::Ref<Transform>> items;
    const std::int32_t n = list.get_Count();
    for (std::int32_t i = 0; i < n; ++i)
        items.push_back(list.get_Item(i));
    std::stable_sort(items.begin(), items.end(),
                     [&](const ferrox::Ref<Transform>& a, const ferrox::Ref<Transform>& b) {
                         // Turns a three-way result into the "comes before" test that
                         // std::stable_sort expects. The comparison has to be consistent: if a
                         // comes before b, b must not come before a.
                         return compare(a, b) < 0;
                     });
    list.Clear();
    for (auto& item : items)
        list.Add(item);
}
} // namespace

void SortChildren(OndraEngine::Component::List<Transform>& list,
                  std::int32_t (*compare)(ferrox::Ref<Transform>, ferrox::Ref<Transform>)) {
    StableSort(list, compare);
}

void SortChildren(OndraEngine::Component::List<Transform>& list,
                  UIWidgetGridChildComparison& compare) {
    StableSort(list, [&](const ferrox::Ref<Transform>& a, const ferrox::Ref<Transform>& b) {
        return compare.Invoke(a, b);
    });
}

void UIWidgetGrid::Init() {
    // A panel that has been found is kept while it is alive; the search through the parents is
    // repeated only when there is none or it has been destroyed.
    if (OndraEngine::IsAlive(mPanel))
        return;
    mCachedTransform = get_transform();
    mPanel = NGUITools::FindInParents<UIPanel>(get_gameObject().Get());
}

// Builds a new list in sibling order on each call, so callers may change it without affecting the
// hierarchy until ResetPosition applies it.
ferrox::Ref<UIWidgetGrid::ChildList> UIWidgetGrid::GetChildList() {
    ferrox::Ref<Transform> own = get_transform();
    ferrox::Ref<ChildList> list = ChildList::New();
    const std::int32_t count = own->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<Transform> child = own->GetChild(i);
        // Skipped children take up no index: with children A, B and C and B inactive, the list is
        // A, C, and index 1 means C.
        if (hideInactive &&
            (!OndraEngine::IsAlive(child) || !NGUITools::GetActive(child->get_gameObject().Get())))
            continue;
        list->Add(child);
    }
    return list;
}

ferrox::Ref<Transform> UIWidgetGrid::GetChild(std::int32_t index) {
    ferrox::Ref<ChildList> list = GetChildList();
    // The index counts the filtered list, not the raw siblings; one that is out of range gives
    // null.
    if (index < 0 || index >= list->get_Count())
        return nullptr;
    return list->get_Item(index);
}

std::int32_t UIWidgetGrid::GetIndex(ferrox::Ref<Transform> trans) {
    // Gives -1 for a transform that is not in the list, including a child left out as inactive.
    return GetChildList()->IndexOf(trans);
}

void UIWidgetGrid::AddChild(ferrox::Ref<Transform> trans) {
    if (!OndraEngine::IsAlive(trans))
        return;
    ferrox::Ref<ChildList> list = GetChildList();
    list->Add(trans);
    // The new child becomes a child of the grid only here, when ResetPosition attaches every
    // listed item.
    ResetPosition(*list);
}

void UIWidgetGrid::AddChild(ferrox::Ref<Transform> trans, bool) {
    AddChild(std::move(trans));
}

void UIWidgetGrid::AddChild(ferrox::Ref<Transform> trans, std::int32_t index) {
    if (!OndraEngine::IsAlive(trans))
        return;
    ferrox::Ref<ChildList> list = GetChildList();
    // An index equal to the count is allowed and appends. Any other index outside the list returns
    // before the child is touched, so it keeps its old parent.
    if (index < 0 || index > list->get_Count())
        return;
    list->Insert(index, trans);
    ResetPosition(*list);
}

ferrox::Ref<Transform> UIWidgetGrid::RemoveChild(std::int32_t index) {
    ferrox::Ref<ChildList> list = GetChildList();
    if (index < 0 || index >= list->get_Count())
        return nullptr;
    // Held in a local before RemoveAt, so it can still be returned. It leaves the layout only:
    // ResetPosition re-attaches just the listed children and does not change this one's parent.
    ferrox::Ref<Transform> removed = list->get_Item(index);
    list->RemoveAt(index);
    ResetPosition(*list);
    return removed;
}

bool UIWidgetGrid::RemoveChild(ferrox::Ref<Transform> trans) {
    ferrox::Ref<ChildList> list = GetChildList();
    // When the transform is not listed, nothing is laid out again.
    if (!list->Remove(trans))
        return false;
    ResetPosition(*list);
    return true;
}

void UIWidgetGrid::Reposition() {
    // Runs first so that mPanel is known by the time ConstrainWithinPanel needs it.
    Init();
    // A one-time request: it is cleared at once and turns into alphabetic sorting unless another
    // sorting is already chosen.
    if (sorted) {
        sorted = false;
        if (sorting == Sorting::None)
            sorting = Sorting::Alphabetic;
    }
    // Keeps the grid alive through the custom comparison and the reposition callback, either of
    // which may run outside code.
    ferrox::Ref<UIWidgetGrid> keep(this);
    ferrox::Ref<ChildList> list = GetChildList();
    switch (sorting) {
    case Sorting::Alphabetic:
        SortChildren(*list, &SortByName);
        break;
    case Sorting::Horizontal:
        SortChildren(*list, &SortHorizontal);
        break;
    case Sorting::Vertical:
        SortChildren(*list, &SortVertical);
        break;
    case Sorting::Custom:
        // The delegate takes precedence; without one, the virtual Sort gets the list and can
        // reorder it in place.
        if (onCustomSort)
            SortChildren(*list, *onCustomSort);
        else
            Sort(list);
        break;
    default:
        break;
    }
    // Must follow the sorting, since the list order decides the cells. Constraining and the
    // callback come later, so both see the final positions.
    ResetPosition(*list);
    if (keepWithinPanel)
        ConstrainWithinPanel();
    if (onReposition)
        onReposition->Invoke();
}

void UIWidgetGrid::ResetPosition(ChildList& list) {
    ferrox::Ref<Transform> own = get_transform();
    const std::int32_t n = list.get_Count();
    // Detached and re-attached in list order, so the list order becomes the sibling order.
    for (std::int32_t i = 0; i < n; ++i)
        list.get_Item(i)->set_parent(nullptr);
    const bool horizontal = arrangement == Arrangement::Horizontal;
    std::int32_t x = 0, y = 0, maxX = 0, maxY = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        ferrox::Ref<Transform> t = list.get_Item(i);
        t->set_parent(own.Get());
        // Read after attaching, because a local position is relative to the parent; the child's
        // depth is kept and only x and y are set.
        const float z = t->get_localPosition().z;
        // Here x counts within a line and y counts lines, whichever way the lines run. With
        // maxPerLine 3, the fourth child has x = 0 and y = 1: a horizontal arrangement puts it at
        // (0, -cellHeight), the other at (cellWidth, 0).
        t->set_localPosition(horizontal ? Vector3{cellWidth * static_cast<float>(x),
                                                  -cellHeight * static_cast<float>(y), z}
                                        : Vector3{cellWidth * static_cast<float>(y),
                                                  -cellHeight * static_cast<float>(x), z});
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // A maxPerLine of 0 or less never wraps, so all children share one line.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    // The cells already start at the top left, where the shift below would come out as zero.
    if (pivot == UIWidgetPivot::TopLeft)
        return;
    const Vector2 po = NGUIMath::GetPivotOffset(pivot);
    // The span runs between the first and last cell positions, so three columns of 100 give 200.
    // With a centred pivot fx is 100, and columns at 0, 100 and 200 move to -100, 0 and 100; three
    // rows give fy = -200 + 100 = -100 and move to 100, 0 and -100.
    const float spanX = static_cast<float>(horizontal ? maxX : maxY) * cellWidth;
    const float spanY = static_cast<float>(horizontal ? maxY : maxX) * cellHeight;
    const float fx = spanX * po.x;
    const float fy = -spanY + spanY * po.y;
    const std::int32_t count = own->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<Transform> t = own->GetChild(i);
        ferrox::Ref<SpringPosition> spring = t->get_gameObject()->GetComponent<SpringPosition>();
        if (OndraEngine::IsAlive(spring)) {
            // A live spring keeps moving its child towards the target, so the target is shifted; a
            // change to the position alone would be overridden.
            spring->target.x -= fx;
            spring->target.y -= fy;
        } else {
            Vector3 p = t->get_localPosition();
            p.x -= fx;
            p.y -= fy;
            t->set_localPosition(p);
        }
    }
}

void UIWidgetGrid::ConstrainWithinPanel() {
    // Without a live panel this does nothing. The grid's own transform is passed, not the single
    // children.
    if (OndraEngine::IsAlive(mPanel))
        ConstrainTargetToPanel(*mPanel, *get_transform());
}
