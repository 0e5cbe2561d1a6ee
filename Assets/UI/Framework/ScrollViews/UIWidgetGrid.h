// Lays its child objects out in fixed cells, in child order or sorted, and adds, inserts and
// removes children with an immediate re-layout. The laid-out block's pivot sits at the origin.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/UIWidgetContainer.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

using UIWidgetGridChildComparison = System::Comparison<ferrox::Ref<OndraEngine::Transform>>;

#define VORN_UIWIDGETGRID_FIELDS(F)                                                                \
    F(UIGridArrangement, arrangement, ferrox::kFieldPublic)                                        \
    F(UIGridSorting, sorting, ferrox::kFieldPublic)                                                \
    F(UIWidgetPivot, pivot, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, maxPerLine, ferrox::kFieldPublic)                                              \
    F(float, cellWidth, ferrox::kFieldPublic)                                                      \
    F(float, cellHeight, ferrox::kFieldPublic)                                                     \
    F(bool, hideInactive, ferrox::kFieldPublic)                                                    \
    F(bool, keepWithinPanel, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<System::Action<>>, onReposition,                                                 \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIWidgetGridChildComparison>, onCustomSort,                                      \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(bool, sorted, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)            \
    F(ferrox::Ref<OndraEngine::Transform>, mCachedTransform,                                       \
      ferrox::kFieldFamily | ferrox::kFieldNotSerialized)

class UIWidgetGrid : public UIWidgetContainer {
    FERROX_CLASS(UIWidgetGrid, UIWidgetContainer)
public:
    using Arrangement = UIGridArrangement;
    using Sorting = UIGridSorting;
    using ChildList = OndraEngine::Component::List<OndraEngine::Transform>;
    VORN_UIWIDGETGRID_FIELDS(FERROX_DECLARE_FIELD)

    UIWidgetGrid()
        : pivot(UIWidgetPivot::TopLeft), cellWidth(200.0f), cellHeight(200.0f), hideInactive(true) {
    }

    // Sorts, lays out, keeps within the panel when asked and raises onReposition.
    virtual void Reposition();
    // The direct children in child order; with hideInactive, only the active ones.
    ferrox::Ref<ChildList> GetChildList();
    // None out of range (negative included).
    ferrox::Ref<OndraEngine::Transform> GetChild(std::int32_t index);
    std::int32_t GetIndex(ferrox::Ref<OndraEngine::Transform> trans);
    void AddChild(ferrox::Ref<OndraEngine::Transform> trans);
    // The flag has no effect: adding never sorts.
    void AddChild(ferrox::Ref<OndraEngine::Transform> trans, bool sort);
    // Inserts at the index (the count appends); out of range, negative included, nothing
    // changes.
    void AddChild(ferrox::Ref<OndraEngine::Transform> trans, std::int32_t index);
    // The removed child stays a child of the grid where it was; none out of range.
    ferrox::Ref<OndraEngine::Transform> RemoveChild(std::int32_t index);
    bool RemoveChild(ferrox::Ref<OndraEngine::Transform> trans);
    void ConstrainWithinPanel();

    static std::int32_t SortByName(ferrox::Ref<OndraEngine::Transform> a,
                                   ferrox::Ref<OndraEngine::Transform> b);
    static std::int32_t SortHorizontal(ferrox::Ref<OndraEngine::Transform> a,
                                       ferrox::Ref<OndraEngine::Transform> b);
    static std::int32_t SortVertical(ferrox::Ref<OndraEngine::Transform> a,
                                     ferrox::Ref<OndraEngine::Transform> b);

protected:
    // Orders a Custom grid without onCustomSort; does nothing unless overridden.
    virtual void Sort(ferrox::Ref<ChildList> list) {}
    virtual void Init();
    virtual void Awake() { Init(); }
    void ResetPosition(ChildList& list);
};

// Sorts a child list in place with a comparison that returns below, at or above zero; stable.
void SortChildren(OndraEngine::Component::List<OndraEngine::Transform>& list,
                  std::int32_t (*compare)(ferrox::Ref<OndraEngine::Transform>,
                                          ferrox::Ref<OndraEngine::Transform>));
void SortChildren(OndraEngine::Component::List<OndraEngine::Transform>& list,
                  UIWidgetGridChildComparison& compare);
