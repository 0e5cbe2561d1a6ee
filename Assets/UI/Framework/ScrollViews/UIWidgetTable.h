// Lays its children out in columns as wide as their widest child's widgets and rows as high as
// their highest, each cell framed by the padding; rows go down from the origin (or up).
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/UIWidgetContainer.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

// The one list of the table's fields, each with type, name and flags. The class expands it to
// declare them and the .cpp to record them for the runtime, so a field added here reaches both.
// References found or built at run time carry kFieldNotSerialized.
#define VORN_UIWIDGETTABLE_FIELDS(F)                                                               \
    F(std::int32_t, columns, ferrox::kFieldPublic)                                                 \
    F(UITableDirection, direction, ferrox::kFieldPublic)                                           \
    F(UIGridSorting, sorting, ferrox::kFieldPublic)                                                \
    F(bool, hideInactive, ferrox::kFieldPublic)                                                    \
    F(bool, keepWithinPanel, ferrox::kFieldPublic)                                                 \
    F(OndraEngine::Vector2, padding, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<System::Action<>>, onReposition,                                                 \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)            \
    F(ferrox::Ref<OndraEngine::Transform>, mCachedTransform,                                       \
      ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<OndraEngine::Component::List<OndraEngine::Transform>>, mChildren,                \
      ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                                          \
    F(bool, sorted, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<OndraEngine::Component::List<UIWidget>>, mWidgets,                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// A child added, removed or resized shows only after Reposition; until then get_children keeps
// returning the list of the last collection, as long as it is not empty.
class UIWidgetTable : public UIWidgetContainer {
    FERROX_CLASS(UIWidgetTable, UIWidgetContainer)
public:
    using Direction = UITableDirection;
    using Sorting = UIGridSorting;
    using ChildList = OndraEngine::Component::List<OndraEngine::Transform>;
    VORN_UIWIDGETTABLE_FIELDS(FERROX_DECLARE_FIELD)

    UIWidgetTable() : hideInactive(true), padding{0.0f, 0.0f} {}

    // The cached child list; rebuilt (and sorted) only when empty.
    ferrox::Ref<ChildList> get_children();
    // Collects the children afresh on each call, so it may be repeated after any change; the
    // finishing step runs for an empty table too.
    virtual void Reposition();

protected:
    // Sorts by name; overridable.
    virtual void Sort(ferrox::Ref<ChildList> list);
    // Called by Awake and again by every Reposition, so a layout asked for before Awake still
    // looks for its panel. An override has to bear repeated calls.
    virtual void Init();
    virtual void Awake() { Init(); }

private:
    // Expects the list already filtered and sorted, as its order decides the cells: with 3
    // columns, item 4 lands in row 1, column 1, both counted from 0.
    void RepositionVariableSize(ChildList& children);
};
