// Stacks its children in one column on its vertical axis, each as high as its widgets cover,
// one under (or above) the other. Repositions only when asked, in the next late frame step,
// and stays disabled otherwise.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/UIWidgetContainer.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

using UICenteredTableOnReposition = System::Action<>;

#define VORN_UICENTEREDTABLE_FIELDS(F)                                                             \
    F(UITableDirection, direction, ferrox::kFieldPublic)                                           \
    F(UIGridSorting, sorting, ferrox::kFieldPublic)                                                \
    F(bool, hideInactive, ferrox::kFieldPublic)                                                    \
    F(bool, keepWithinPanel, ferrox::kFieldPublic)                                                 \
    F(OndraEngine::Vector2, padding, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UICenteredTableOnReposition>, onReposition,                                      \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)            \
    F(bool, mInitDone, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                         \
    F(bool, mReposition, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<OndraEngine::Component::List<OndraEngine::Transform>>, mChildren,                \
      ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                                          \
    F(bool, sorted, ferrox::kFieldPrivate)

class UICenteredTable : public UIWidgetContainer {
    FERROX_CLASS(UICenteredTable, UIWidgetContainer)
public:
    using Direction = UITableDirection;
    using Sorting = UIGridSorting;
    using OnReposition = UICenteredTableOnReposition;
    using ChildList = OndraEngine::Component::List<OndraEngine::Transform>;
    VORN_UICENTEREDTABLE_FIELDS(FERROX_DECLARE_FIELD)

    UICenteredTable() : hideInactive(true), padding{0.0f, 0.0f} {}

    // True schedules a reposition for the next late frame step; false does nothing.
    void set_repositionNow(bool value);
    // The cached child list; rebuilt (and sorted) only when empty.
    ferrox::Ref<ChildList> get_children();
    virtual void Reposition();

protected:
    // Sorts by name; overridable.
    virtual void Sort(ferrox::Ref<ChildList> list);
    virtual void Start();
    virtual void Init();
    virtual void LateUpdate();

private:
    void RepositionVariableSize(ChildList& children);
};
