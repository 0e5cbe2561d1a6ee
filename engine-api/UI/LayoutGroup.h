// OndraEngine.UI layout groups: components that place and size the child rect transforms of
// their own rect. A horizontal group puts its children in a row, a vertical one in a column, a
// grid in cells of one size. Each group also reports the sizes of its content, so groups nest.
// Axis 0 is horizontal, axis 1 vertical.
#pragma once

#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Math/RectOffset.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/UI/UIBehaviour.h"
#include "engine-api/Values/Vector2.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace OndraEngine::UI {

using RectTransformList = System::Collections::Generic::List<ferrox::Ref<RectTransform>>;

// Shared base of the row, column and grid groups below. Derived groups work out totals in the
// CalculateLayoutInput passes and place children in the SetLayout passes, while the size getters
// only hand back what was last stored. The totals keep both axes in one vector: x holds the width
// figure, y the height figure.
class LayoutGroup : public EventSystems::UIBehaviour, public ILayoutElement, public ILayoutGroup {
    FERROX_CLASS(LayoutGroup, EventSystems::UIBehaviour)
public:
// The field list takes the macro to apply to each entry, so one list can serve for declaring the
// fields and for recording them with the run time, as Mask.cpp does with its own lists. Types are
// spelled from the global namespace so that the list expands the same way wherever it is used.
#define ONDRA_LAYOUT_GROUP_FIELDS(F)                                                               \
    F(ferrox::Ref<::OndraEngine::RectOffset>, m_Padding, ::ferrox::kFieldFamily)                   \
    F(::OndraEngine::TextAnchor, m_ChildAlignment, ::ferrox::kFieldFamily)                         \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_Rect, ::ferrox::kFieldPrivate)                  \
    F(::OndraEngine::DrivenRectTransformTracker, m_Tracker, ::ferrox::kFieldFamily)                \
    F(::OndraEngine::Vector2, m_TotalMinSize, ::ferrox::kFieldPrivate)                             \
    F(::OndraEngine::Vector2, m_TotalPreferredSize, ::ferrox::kFieldPrivate)                       \
    F(::OndraEngine::Vector2, m_TotalFlexibleSize, ::ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::OndraEngine::UI::RectTransformList>, m_RectChildren, ::ferrox::kFieldPrivate)
    ONDRA_LAYOUT_GROUP_FIELDS(FERROX_DECLARE_FIELD)

    LayoutGroup() = default;
    // The C++ constructor is defaulted; set-up belongs to Ctor, which is a separate call after the
    // object has been made.
    void Ctor();

    // Hands out the group's own RectOffset, not a copy. An edit made inside it does not pass
    // through set_padding.
    ferrox::Ref<RectOffset> get_padding() {
        return m_Padding;
    }
    void set_padding(RectOffset* value);
    TextAnchor get_childAlignment() {
        return m_ChildAlignment;
    }
    void set_childAlignment(TextAnchor value);

    // Collects the children that take part (active, not ignoring layout).
    void CalculateLayoutInputHorizontal() override;
    // Empty because the base has no totals of its own to work out. The children are collected in
    // the horizontal pass, so that pass has to run before this one.
    void CalculateLayoutInputVertical() override {}
    // This and the five getters below read stored totals without calculating, so they are only as
    // fresh as the last input pass for their axis.
    float get_minWidth() override {
        return m_TotalMinSize.x;
    }
    float get_preferredWidth() override {
        return m_TotalPreferredSize.x;
    }
    float get_flexibleWidth() override {
        return m_TotalFlexibleSize.x;
    }
    float get_minHeight() override {
        return m_TotalMinSize.y;
    }
    float get_preferredHeight() override {
        return m_TotalPreferredSize.y;
    }
    float get_flexibleHeight() override {
        return m_TotalFlexibleSize.y;
    }
    std::int32_t get_layoutPriority() override {
        return 0;
    }
    // The base places nothing; a derived group overrides both passes to position its children.
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    virtual void OnTransformChildrenChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;

    ferrox::Ref<RectTransform> get_rectTransform();
    // Returns the list itself, not a copy, so a caller that changes it changes what the group lays
    // out.
    ferrox::Ref<RectTransformList> get_rectChildren() {
        return m_RectChildren;
    }
    // The same totals as the width and height getters, picked by axis number: axis 0 gives the
    // value of get_minWidth, axis 1 that of get_minHeight.
    float GetTotalMinSize(std::int32_t axis) {
        return m_TotalMinSize.get_Item(axis);
    }
    float GetTotalPreferredSize(std::int32_t axis) {
        return m_TotalPreferredSize.get_Item(axis);
    }
    float GetTotalFlexibleSize(std::int32_t axis) {
        return m_TotalFlexibleSize.get_Item(axis);
    }
    // The totals are marked private in the field list, so derived groups report their results
    // through this call, one axis at a time.
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                               std::int32_t axis);
    // Where content needing `requiredSpaceWithoutPadding` starts under the child alignment; the
    // surplus may be negative, then the content overflows.
    float GetStartOffset(std::int32_t axis, float requiredSpaceWithoutPadding);
    // Places a child at `pos` from the left (axis 0) or top edge with the given size.
    void SetChildAlongAxis(RectTransform* rect, std::int32_t axis, float pos, float size);
    void SetDirty();
    bool get_isRootLayoutGroup();

protected:
    // Stores the value and marks the layout dirty only when it really changed.
    template <class V> void SetProperty(V& currentValue, V newValue) {
        // Setting spacing from 4 to 4 ends here and costs no new layout; from 4 to 5 goes on to
        // store and mark dirty.
        if (SameSetting(currentValue, newValue))
            return;
        // Stored before SetDirty, so whatever that call sets off already reads the new value.
        currentValue = newValue;
        SetDirty();
    }

private:
    // Settings compare as their values' Equals does: exactly, NaN equal to NaN; a vector too,
    // not by its approximate ==, which would swallow a small change.
    static bool SameSetting(float a, float b) {
        // NaN differs from itself, so the second half is true only when both are NaN. Without it,
        // setting NaN over NaN would count as a change every time.
        return a == b || (a != a && b != b);
    }
    static bool SameSetting(const Vector2& a, const Vector2& b) {
        return a.Equals(b);
    }
    // Takes the remaining setting types, such as bool and the grid's enums. For float and Vector2
    // the plain overloads above win, since a non-template is preferred on an equal match.
    template <class V> static bool SameSetting(const V& a, const V& b) {
        return a == b;
    }
};

// Common part of the row and the column. The axis and isVertical arguments are independent: with
// isVertical false, axis 0 runs along the line of children and axis 1 across it; with true the
// roles swap.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    FERROX_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
#define ONDRA_HV_LAYOUT_GROUP_FIELDS(F)                                                            \
    F(float, m_Spacing, ::ferrox::kFieldFamily)                                                    \
    F(bool, m_ChildForceExpandWidth, ::ferrox::kFieldFamily)                                       \
    F(bool, m_ChildForceExpandHeight, ::ferrox::kFieldFamily)
    ONDRA_HV_LAYOUT_GROUP_FIELDS(FERROX_DECLARE_FIELD)

    HorizontalOrVerticalLayoutGroup() = default;
    void Ctor();

    float get_spacing() {
        return m_Spacing;
    }
    void set_spacing(float value) {
        SetProperty(m_Spacing, value);
    }
    bool get_childForceExpandWidth() {
        return m_ChildForceExpandWidth;
    }
    void set_childForceExpandWidth(bool value) {
        SetProperty(m_ChildForceExpandWidth, value);
    }
    bool get_childForceExpandHeight() {
        return m_ChildForceExpandHeight;
    }
    void set_childForceExpandHeight(bool value) {
        SetProperty(m_ChildForceExpandHeight, value);
    }

    // The totals of one axis over the collected children.
    void CalcAlongAxis(std::int32_t axis, bool isVertical);
    // Placing works on the same collected children as CalcAlongAxis, so the input pass for the
    // axis has to come first.
    void SetChildrenAlongAxis(std::int32_t axis, bool isVertical);
};

// Its CalculateLayoutInputHorizontal replaces the base version that collects the children, so the
// override has to see to the collecting before any totals are taken.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    FERROX_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() = default;
    void Ctor() { HorizontalOrVerticalLayoutGroup::Ctor(); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Has the same fields and the same Ctor as the horizontal group; the difference lies in the four
// overrides.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    FERROX_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() = default;
    void Ctor() { HorizontalOrVerticalLayoutGroup::Ctor(); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Derives from LayoutGroup directly, as cells share one size and have no force-expand settings.
// Spacing is a vector here, one gap per axis, where the row and column use a single float.
class GridLayoutGroup : public LayoutGroup {
    FERROX_CLASS(GridLayoutGroup, LayoutGroup)
public:
    // The numbers split into two flags: value % 2 is 1 for the right-hand corners and value / 2 is
    // 1 for the lower ones. LowerLeft, 2, gives 0 and 1. Reordering the values would break that
    // pattern.
    enum class Corner : std::int32_t {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3
    };
    // The values match the axis numbers used by the layout calls, 0 horizontal and 1 vertical.
    enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : std::int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

#define ONDRA_GRID_LAYOUT_GROUP_FIELDS(F)                                                          \
    F(::OndraEngine::UI::GridLayoutGroup::Corner, m_StartCorner, ::ferrox::kFieldFamily)           \
    F(::OndraEngine::UI::GridLayoutGroup::Axis, m_StartAxis, ::ferrox::kFieldFamily)               \
    F(::OndraEngine::Vector2, m_CellSize, ::ferrox::kFieldFamily)                                  \
    F(::OndraEngine::Vector2, m_Spacing, ::ferrox::kFieldFamily)                                   \
    F(::OndraEngine::UI::GridLayoutGroup::Constraint, m_Constraint, ::ferrox::kFieldFamily)        \
    F(std::int32_t, m_ConstraintCount, ::ferrox::kFieldFamily)
    ONDRA_GRID_LAYOUT_GROUP_FIELDS(FERROX_DECLARE_FIELD)

    GridLayoutGroup() = default;
    void Ctor();

    Corner get_startCorner() {
        return m_StartCorner;
    }
    void set_startCorner(Corner value) {
        SetProperty(m_StartCorner, value);
    }
    Axis get_startAxis() {
        return m_StartAxis;
    }
    void set_startAxis(Axis value) {
        SetProperty(m_StartAxis, value);
    }
    Vector2 get_cellSize() {
        return m_CellSize;
    }
    // Compared through the Vector2 overload of SameSetting, so even a tiny change of cell size is
    // stored and marks the layout dirty.
    void set_cellSize(Vector2 value) {
        SetProperty(m_CellSize, value);
    }
    Vector2 get_spacing() {
        return m_Spacing;
    }
    void set_spacing(Vector2 value) {
        SetProperty(m_Spacing, value);
    }
    Constraint get_constraint() {
        return m_Constraint;
    }
    // Changes the mode only; the stored constraint count stays as it was.
    void set_constraint(Constraint value) {
        SetProperty(m_Constraint, value);
    }
    std::int32_t get_constraintCount() {
        return m_ConstraintCount;
    }
    // Stores at least 1.
    void set_constraintCount(std::int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Needs no isVertical argument, because the fill direction is the group's own m_StartAxis
    // setting.
    void SetCellsAlongAxis(std::int32_t axis);
};

} // namespace OndraEngine::UI
