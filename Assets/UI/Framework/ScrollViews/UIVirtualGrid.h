// Places the row objects of a virtual list by the item index in each row's name, so rows can be
// created, recycled and renamed in any order and one reposition puts each at its cell. Rows
// whose names are not decimal integers stay where they are. Enabled only while a reposition is
// pending.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/UIWidgetContainer.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

enum class UIVirtualGridArrangement : std::int32_t { Horizontal = 0, Vertical = 1 };
FERROX_ENUM(UIVirtualGridArrangement);

#define VORN_UIVIRTUALGRID_FIELDS(F)                                                               \
    F(UIVirtualGridArrangement, arrangement, ferrox::kFieldPublic)                                 \
    F(UIWidgetPivot, pivot, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, maxPerLine, ferrox::kFieldPublic)                                              \
    F(float, cellWidth, ferrox::kFieldPublic)                                                      \
    F(float, cellHeight, ferrox::kFieldPublic)                                                     \
    F(bool, hideInactive, ferrox::kFieldPublic)                                                    \
    F(bool, keepWithinPanel, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<System::Action<>>, onReposition,                                                 \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(bool, mReposition, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)            \
    F(bool, mInitDone, ferrox::kFieldFamily | ferrox::kFieldNotSerialized)

class UIVirtualGrid : public UIWidgetContainer {
    FERROX_CLASS(UIVirtualGrid, UIWidgetContainer)
public:
    using Arrangement = UIVirtualGridArrangement;
    using ChildList = OndraEngine::Component::List<OndraEngine::Transform>;
    VORN_UIVIRTUALGRID_FIELDS(FERROX_DECLARE_FIELD)

    UIVirtualGrid()
        : pivot(UIWidgetPivot::TopLeft), maxPerLine(1), cellWidth(100.0f), cellHeight(100.0f),
          hideInactive(true) {}

    // True schedules a reposition for the next frame; false does nothing.
    void set_repositionNow(bool value);
    virtual void Reposition();
    // The direct children in child order; with hideInactive, only the active ones.
    ferrox::Ref<ChildList> GetChildList();
    void ConstrainWithinPanel();

    static std::int32_t IntMod(std::int32_t a, std::int32_t b);
    static std::int32_t IntFloorDiv(std::int32_t a, std::int32_t b);

protected:
    virtual void Init();
    virtual void Start();
    virtual void Update();

private:
    void RepositionList(ChildList& children);
};
