/*
 * Layout groups that measure a rect's children and then place them in a row, a column or a grid. A
 * rebuild runs four passes in order: width inputs, width placement, height inputs, height
 * placement. The first pass gathers the children into m_RectChildren and the later passes reuse
 * that list, so it has to run before the others. The input passes store per-axis totals through
 * SetLayoutInputForAxis; the line groups read them back when they share out space, while the grid
 * works its cell counts out again from the rect. Changes to a group mark its layout for rebuild
 * instead of moving children at once.
 */
#include "engine-api/UI/LayoutGroup.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/UI/Collections.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace OndraEngine::UI {

namespace {

// Tests for null with the engine's own equality instead of a plain pointer compare, so whatever
// that operator counts as null is treated as missing too.
bool LayoutGone(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Equality(object, nullptr);
}

// The first component of the child that can ask to be left out, enabled or not.
bool IgnoresLayout(RectTransform* child) {
    // The list is borrowed from a pool and must go back on every path; that is why the loop below
    // breaks instead of returning.
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    child->GetComponents<Component>(components.Get());
    bool ignore = false;
    for (std::int32_t i = 0; i < components->Count(); ++i) {
        if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(components->get_Item(i).Get())) {
            // The first ignorer decides alone: if it answers false, a later one that answers true
            // is not asked.
            ignore = ignorer->get_ignoreLayout();
            break;
        }
    }
    ComponentListPool::Release(components.Get());
    return ignore;
}

// n / c rounded up after taking off a hair, so an exact multiple does not gain a line.
std::int32_t LinesFor(std::int32_t n, std::int32_t c) {
    // 6 items in lines of 3 give 1.999, so 2 lines; 7 give 2.332, so 3 lines; no items give 0
    // lines. c must not be zero.
    return static_cast<std::int32_t>(
        std::ceil(static_cast<float>(n) / static_cast<float>(c) - 0.001f));
}

std::int32_t LayoutCeil(float v) {
    return static_cast<std::int32_t>(std::ceil(v));
}

// The lower bound is tested first, so when hi lies below lo a value of at least lo still comes out
// as hi: clamping 3 to 1..0 gives 0. The grid meets this case when it has no children.
std::int32_t LayoutClampInt(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    if (v < lo)
        return lo;
    return v > hi ? hi : v;
}

float LayoutClamp01(float v) {
    if (v < 0.0f)
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// How many cells of one axis fit in the given extent: at least 1, and every count (the
// largest int) when a cell and its gap take no room.
std::int32_t CellsThatFit(float extent, std::int32_t padding, float cell, float spacing) {
    const float step = cell + spacing;
    // Written as a negated comparison so that a NaN step ends here as well, before the division.
    if (!(step > 0.0f))
        return INT_MAX;
    // The last cell needs no gap after it, so one spacing is added to the room before dividing.
    // Extent 320, no padding, cell 100 and spacing 10 give 330.001 / 110, so 3 cells. The small
    // extra keeps an exact fit from rounding down to one cell fewer.
    const float fit = std::floor((extent - static_cast<float>(padding) + spacing + 0.001f) / step);
    // A float too large for an int must not reach the cast below, whose result would be undefined;
    // NaN takes this exit too.
    if (!(fit < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return fit < 1.0f ? 1 : static_cast<std::int32_t>(fit);
}

// The properties a group writes on a child: anchors, position and size. The flags are combined as
// integers and cast back to the enum type.
constexpr DrivenTransformProperties kDrivenCell = static_cast<DrivenTransformProperties>(
    static_cast<std::int32_t>(DrivenTransformProperties::Anchors) |
    static_cast<std::int32_t>(DrivenTransformProperties::AnchoredPosition) |
    static_cast<std::int32_t>(DrivenTransformProperties::SizeDelta));

} // namespace

// --- LayoutGroup ---

void LayoutGroup::Ctor() {
    m_Padding = ferrox::New<RectOffset>();
    m_Padding->Ctor();
    m_ChildAlignment = TextAnchor::UpperLeft;
    // The list is created once here, and the first layout pass clears it without a null check.
    m_RectChildren = RectTransformList::New();
    m_TotalMinSize = m_TotalPreferredSize = m_TotalFlexibleSize = Vector2(0.0f, 0.0f);
}

void LayoutGroup::set_padding(RectOffset* value) {
    // Offsets compare by reference: another object with the same numbers still marks dirty.
    if (m_Padding == nullptr && value == nullptr)
        return;
    if (m_Padding.Get() == value)
        return;
    m_Padding = value;
    SetDirty();
}

// Goes through SetProperty, as the grid's constraint count does, rather than assigning the field
// directly.
void LayoutGroup::set_childAlignment(TextAnchor value) {
    SetProperty(m_ChildAlignment, value);
}

ferrox::Ref<RectTransform> LayoutGroup::get_rectTransform() {
    // Looked up on first use and kept; it is looked up again if the kept reference no longer
    // counts as alive.
    if (LayoutGone(m_Rect.Get()))
        m_Rect = OndraEngine::As<RectTransform>(get_transform().Get());
    return m_Rect;
}

// Rebuilds the child list from scratch in transform order, which is also the order children are
// laid out in. Inactive children, children that ask to be ignored and children without a rect
// transform are left out, so no later pass sizes or moves them.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren->Clear();
    ferrox::Ref<RectTransform> rect = get_rectTransform();
    for (std::int32_t i = 0; i < rect->get_childCount(); ++i) {
        ferrox::Ref<RectTransform> child = OndraEngine::As<RectTransform>(rect->GetChild(i).Get());
        if (LayoutGone(child.Get()))
            continue;
        if (!child->get_gameObject()->get_activeInHierarchy() || IgnoresLayout(child.Get()))
            continue;
        m_RectChildren->Add(child);
    }
    // Drops the records of the previous layout, so a child that has since left the list is not
    // still tracked as driven. The placement passes add the current children again.
    m_Tracker.Clear();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        std::int32_t axis) {
    // Index 0 is the width and 1 the height, so each input pass overwrites its own half and leaves
    // the other axis alone.
    m_TotalMinSize.set_Item(axis, totalMin);
    m_TotalPreferredSize.set_Item(axis, totalPreferred);
    m_TotalFlexibleSize.set_Item(axis, totalFlexible);
}

// Distance from the left or top edge at which content of the given size starts. The size must come
// without padding, because padding is added here. Width 200, padding 10 on each side and content
// 100 leave a surplus of 80; centred, the content starts at 10 + 40 = 50.
float LayoutGroup::GetStartOffset(std::int32_t axis, float requiredSpaceWithoutPadding) {
    const float padding =
        static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
    const float required = requiredSpaceWithoutPadding + padding;
    const Rect rect = get_rectTransform()->get_rect();
    const float available = axis == 0 ? rect.width() : rect.height();
    // Negative when the content is larger than the rect; a centred block then sticks out on both
    // sides and an end-aligned one at the start.
    const float surplus = available - required;
    const auto anchor = static_cast<std::int32_t>(m_ChildAlignment);
    // The anchor value is read as a cell of a 3 by 3 table, row by row. Value 5 gives 5 % 3 = 2,
    // so 1.0 across, and 5 / 3 = 1, so 0.5 down.
    const float alignment =
        axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
    const float leading = static_cast<float>(axis == 0 ? m_Padding->left() : m_Padding->top());
    return leading + surplus * alignment;
}

// Sets one axis of one child; pos is measured from the parent's left edge on axis 0 and from its
// top edge otherwise. The child is recorded with the tracker before its rect is written.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, std::int32_t axis, float pos, float size) {
    if (rect == nullptr)
        return;
    m_Tracker.Add(this, rect, kDrivenCell);
    rect->SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetDirty() {
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
}

// Looks at the direct parent only: a group further up does not count, and a group component on the
// parent counts whether enabled or not. Without a parent the group is a root.
bool LayoutGroup::get_isRootLayoutGroup() {
    ferrox::Ref<Transform> parent = get_transform()->get_parent();
    if (LayoutGone(parent.Get()))
        return true;
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    parent->GetComponents<Component>(components.Get());
    bool root = true;
    for (std::int32_t i = 0; i < components->Count() && root; ++i)
        if (dynamic_cast<ILayoutGroup*>(components->get_Item(i).Get()) != nullptr)
            root = false;
    ComponentListPool::Release(components.Get());
    return root;
}

void LayoutGroup::OnEnable() {
    // The epoch moves before anything is marked, because a layout root found earlier may no longer
    // hold once this group takes part.
    LayoutRebuilder::LayoutShapeChanged();
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    // As in OnEnable, the epoch has to move before the mark below, so that the root is looked for
    // without relying on an earlier answer.
    LayoutRebuilder::LayoutShapeChanged();
    m_Tracker.Clear();
    // Already counted as disabled here, so SetDirty would mark nothing: mark directly.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
    UIBehaviour::OnDisable();
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    UIBehaviour::OnRectTransformDimensionsChange();
    // A group under another group gets its size from that parent's pass, so its own size change
    // need not start a rebuild.
    if (get_isRootLayoutGroup())
        SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

void LayoutGroup::OnDidApplyAnimationProperties() {
    SetDirty();
}

// --- HorizontalOrVerticalLayoutGroup ---

void HorizontalOrVerticalLayoutGroup::Ctor() {
    LayoutGroup::Ctor();
    // With both flags on, each child counts as at least 1 flexible on either axis, so by default
    // children stretch to fill the group.
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
}

// Adds up what the children want on one axis. Along the group's own direction sizes and gaps add
// up; across it the largest child counts. With padding 20, spacing 5 and minimum sizes 50 and 30,
// the total is 20 + 55 + 35 - 5 = 105 along and 70 across.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(std::int32_t axis, bool isVertical) {
    const float padding =
        static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // True for a column's widths and a row's heights, false where the axis is the one the children
    // are lined up on.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const std::int32_t count = m_RectChildren->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        RectTransform* child = m_RectChildren->get_Item(i).Get();
        const float min = LayoutUtility::GetMinSize(child, axis);
        const float preferred = LayoutUtility::GetPreferredSize(child, axis);
        float flexible = LayoutUtility::GetFlexibleSize(child, axis);
        // A floor, not a fixed value: a child that asks for 3 keeps 3 and still gets three times
        // the share of a child raised to 1.
        if (forceExpand)
            flexible = std::max(flexible, 1.0f);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after each child, so the last one is taken off. With no children none
    // was added, and the total stays at the padding.
    if (!alongOtherAxis && count > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // SetChildrenAlongAxis interpolates from the minimum to the preferred total, so preferred must
    // not be the smaller of the two.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Sizes and places the children on one axis. It reads the totals CalcAlongAxis stored for the same
// axis and must use the same direction flag and force-expand rule, or the shares would not add up
// to the space.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(std::int32_t axis, bool isVertical) {
    const Rect rect = get_rectTransform()->get_rect();
    const float size = axis == 0 ? rect.width() : rect.height();
    const float padding =
        static_cast<float>(axis == 0 ? m_Padding->horizontal() : m_Padding->vertical());
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const std::int32_t count = m_RectChildren->Count();
    // Across the group's direction children do not compete for space, so each one is sized and
    // aligned by itself.
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (std::int32_t i = 0; i < count; ++i) {
            RectTransform* child = m_RectChildren->get_Item(i).Get();
            const float min = LayoutUtility::GetMinSize(child, axis);
            const float preferred = LayoutUtility::GetPreferredSize(child, axis);
            float flexible = LayoutUtility::GetFlexibleSize(child, axis);
            if (forceExpand)
                flexible = std::max(flexible, 1.0f);
            // A flexible child may fill the inner space, others stop at their preferred size. With
            // 180 inside and preferred 100, a child gets 180 or 100. The minimum is tested first
            // and wins: a child with minimum 250 gets 250 and overflows.
            const float upper = flexible > 0.0f ? size : preferred;
            float required = inner;
            if (required < min)
                required = min;
            else if (required > upper)
                required = upper;
            SetChildAlongAxis(child, axis, GetStartOffset(axis, required), required);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? m_Padding->left() : m_Padding->top());
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    // When nothing can stretch and space is left over, the children are aligned as one block. The
    // stored total includes padding, which GetStartOffset adds itself, so it is taken off here.
    if (totalFlexible == 0.0f && totalPreferred < size)
        pos = GetStartOffset(axis, totalPreferred - padding);
    // How far children grow from minimum to preferred: 0 at the total minimum or below, 1 at the
    // total preferred or above. Equal totals would divide by zero, so they give 0.
    const float lerp = totalMin == totalPreferred
                           ? 0.0f
                           : LayoutClamp01((size - totalMin) / (totalPreferred - totalMin));
    // Space beyond the preferred total, per unit of flexible size. It is zero whenever the
    // children are still short of their preferred sizes.
    const float multiplier = size > totalPreferred && totalFlexible > 0.0f
                                 ? (size - totalPreferred) / totalFlexible
                                 : 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        RectTransform* child = m_RectChildren->get_Item(i).Get();
        const float min = LayoutUtility::GetMinSize(child, axis);
        const float preferred = LayoutUtility::GetPreferredSize(child, axis);
        float flexible = LayoutUtility::GetFlexibleSize(child, axis);
        if (forceExpand)
            flexible = std::max(flexible, 1.0f);
        // Two children with minimum 50, preferred 100 and flexible 1, without padding or spacing:
        // a size of 150 gives lerp 0.5, so 75 each; a size of 300 gives lerp 1 and multiplier 50,
        // so 150 each.
        const float childSize = min + (preferred - min) * lerp + flexible * multiplier;
        SetChildAlongAxis(child, axis, pos, childSize);
        pos += childSize + m_Spacing;
    }
}

// --- HorizontalLayoutGroup / VerticalLayoutGroup ---

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base pass must come first, since it fills the child list CalcAlongAxis goes through. The
    // vertical input pass reuses that list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Collects the children before measuring them, as in the horizontal group; only the direction
    // flag differs.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// --- GridLayoutGroup ---

void GridLayoutGroup::Ctor() {
    LayoutGroup::Ctor();
    m_StartCorner = Corner::UpperLeft;
    m_StartAxis = Axis::Horizontal;
    m_CellSize = Vector2(100.0f, 100.0f);
    m_Spacing = Vector2(0.0f, 0.0f);
    m_Constraint = Constraint::Flexible;
    // Has no effect while the constraint is Flexible; only the two fixed modes read it.
    m_ConstraintCount = 2;
}

void GridLayoutGroup::set_constraintCount(std::int32_t value) {
    // LinesFor divides by this count, so zero and negative values are stored as 1.
    SetProperty(m_ConstraintCount, std::max(1, value));
}

// Turns a column count into widths. A flexible grid can shrink to one column and prefers a roughly
// square shape: 10 children give ceil(3.16) = 4 columns, so cell 100 and spacing 10 without
// padding make a minimum of 100 and a preferred width of 430.
void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const std::int32_t n = m_RectChildren->Count();
    std::int32_t minColumns = 0;
    std::int32_t preferredColumns = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = LinesFor(n, m_ConstraintCount);
    } else {
        minColumns = 1;
        preferredColumns = LayoutCeil(std::sqrt(static_cast<float>(n)));
    }
    const float padding = static_cast<float>(m_Padding->horizontal());
    const float step = m_CellSize.x + m_Spacing.x;
    // One gap is taken off because a line of cells has one gap fewer than cells. The -1 means the
    // grid gives no flexible size.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_Spacing.x,
                          -1.0f, 0);
}

// Turns a row count into a height. A flexible grid reads its current width here, so the widths
// must already have been applied: 7 children with 3 cells fitting across need 3 rows.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    const std::int32_t n = m_RectChildren->Count();
    std::int32_t rows = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        rows = LinesFor(n, m_ConstraintCount);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = m_ConstraintCount;
    } else {
        const float width = get_rectTransform()->get_rect().width();
        rows = LayoutCeil(static_cast<float>(n) /
                          static_cast<float>(CellsThatFit(width, m_Padding->horizontal(),
                                                          m_CellSize.x, m_Spacing.x)));
    }
    const float height = static_cast<float>(m_Padding->vertical()) +
                         (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    // Minimum and preferred are the same, so a parent group does not squeeze the grid below the
    // rows it needs.
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// Does the work of both placement passes. Positions on both axes wait for the vertical pass,
// because in a flexible grid that fills by columns the column a child lands in depends on how many
// rows fit the height.
void GridLayoutGroup::SetCellsAlongAxis(std::int32_t axis) {
    const std::int32_t n = m_RectChildren->Count();
    if (axis == 0) {
        // Sizes only; the vertical pass places the cells.
        for (std::int32_t i = 0; i < n; ++i) {
            RectTransform* child = m_RectChildren->get_Item(i).Get();
            m_Tracker.Add(this, child, kDrivenCell);
            // Both anchors share one point, so the size delta does not depend on the parent's
            // size.
            child->set_anchorMin(Vector2(0.0f, 1.0f));
            child->set_anchorMax(Vector2(0.0f, 1.0f));
            child->set_sizeDelta(m_CellSize);
        }
        return;
    }
    const Rect rect = get_rectTransform()->get_rect();
    const float width = rect.width();
    const float height = rect.height();
    std::int32_t cellsX = 1;
    std::int32_t cellsY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellsX = m_ConstraintCount;
        cellsY = LinesFor(n, cellsX);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellsY = m_ConstraintCount;
        cellsX = LinesFor(n, cellsY);
    } else {
        // Either count may be the largest int when cells take no room; the clamps against the
        // number of children below bring it down before it is multiplied by a cell size.
        cellsX = CellsThatFit(width, m_Padding->horizontal(), m_CellSize.x, m_Spacing.x);
        cellsY = CellsThatFit(height, m_Padding->vertical(), m_CellSize.y, m_Spacing.y);
    }
    // A constraint count far above the number of children leaves the other count at 0: a line
    // always holds at least one cell, so nothing divides by zero.
    cellsX = std::max(1, cellsX);
    cellsY = std::max(1, cellsY);

    // The corner value holds two choices: the remainder picks left or right, the quotient top or
    // bottom. Value 3 flips both axes.
    const std::int32_t cornerX = static_cast<std::int32_t>(m_StartCorner) % 2;
    const std::int32_t cornerY = static_cast<std::int32_t>(m_StartCorner) / 2;
    std::int32_t cellsPerMainAxis = 0;
    std::int32_t actualCellCountX = 0;
    std::int32_t actualCellCountY = 0;
    if (m_StartAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellsX;
        // The cells really used, which can be fewer than fit; alignment and mirroring must work on
        // these. With 5 children and room for 3 by 4 cells, filling by rows uses 3 columns and
        // ceil(5 / 3) = 2 rows.
        actualCellCountX = LayoutClampInt(cellsX, 1, n);
        actualCellCountY = LayoutClampInt(
            cellsY, 1, LayoutCeil(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellsY;
        actualCellCountY = LayoutClampInt(cellsY, 1, n);
        actualCellCountX = LayoutClampInt(
            cellsX, 1, LayoutCeil(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }
    // Size of the used block without padding, as GetStartOffset expects it: 3 columns of 100 with
    // spacing 10 need 320.
    const float requiredX = static_cast<float>(actualCellCountX) * m_CellSize.x +
                            static_cast<float>(actualCellCountX - 1) * m_Spacing.x;
    const float requiredY = static_cast<float>(actualCellCountY) * m_CellSize.y +
                            static_cast<float>(actualCellCountY - 1) * m_Spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t column = 0;
        std::int32_t row = 0;
        // Filling by rows with 3 per row puts child 4 in column 1, row 1; filling by columns with
        // 3 per column puts it in the same cell, but child 3 in column 1, row 0.
        if (m_StartAxis == Axis::Horizontal) {
            column = i % cellsPerMainAxis;
            row = i / cellsPerMainAxis;
        } else {
            column = i / cellsPerMainAxis;
            row = i % cellsPerMainAxis;
        }
        // Mirrors within the used cells, so a start on the right begins at the block's own right
        // end: with 3 columns, column 0 becomes 2.
        if (cornerX == 1)
            column = actualCellCountX - 1 - column;
        if (cornerY == 1)
            row = actualCellCountY - 1 - row;
        RectTransform* child = m_RectChildren->get_Item(i).Get();
        SetChildAlongAxis(child, 0,
                          startX + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column),
                          m_CellSize.x);
        SetChildAlongAxis(child, 1, startY + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row),
                          m_CellSize.y);
    }
}

// --- reflection ---

FERROX_DESCRIBE(LayoutGroup) {
    using ferrox::kMethodVirtual;
    // The field list is a macro applied to the recorder, so a field in that list needs no line of
    // its own here; methods and interfaces do.
    ONDRA_LAYOUT_GROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&LayoutGroup::Ctor>();
    builder.AddInterface(ferrox::ClassOf<ILayoutElement>());
    builder.AddInterface(ferrox::ClassOf<ILayoutGroup>());
    FERROX_METHOD(builder, get_padding);
    FERROX_METHOD(builder, set_padding);
    FERROX_METHOD(builder, get_childAlignment);
    FERROX_METHOD(builder, set_childAlignment);
    FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);
    FERROX_METHOD(builder, get_minWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_minHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_layoutPriority, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutVertical, kMethodVirtual);
    FERROX_METHOD(builder, OnTransformChildrenChanged, kMethodVirtual);
    FERROX_METHOD(builder, get_rectTransform);
    FERROX_METHOD(builder, get_rectChildren);
    FERROX_METHOD(builder, GetTotalMinSize);
    FERROX_METHOD(builder, GetTotalPreferredSize);
    FERROX_METHOD(builder, GetTotalFlexibleSize);
    FERROX_METHOD(builder, SetLayoutInputForAxis);
    FERROX_METHOD(builder, GetStartOffset);
    FERROX_METHOD(builder, SetChildAlongAxis);
    FERROX_METHOD(builder, SetDirty);
    FERROX_METHOD(builder, get_isRootLayoutGroup);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnRectTransformDimensionsChange, kMethodVirtual);
    FERROX_METHOD(builder, OnDidApplyAnimationProperties, kMethodVirtual);
}

// None of the methods recorded here is flagged virtual; the four layout passes are recorded by the
// row and column classes below, which override them.
FERROX_DESCRIBE(HorizontalOrVerticalLayoutGroup) {
    ONDRA_HV_LAYOUT_GROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&HorizontalOrVerticalLayoutGroup::Ctor>();
    FERROX_METHOD(builder, get_spacing);
    FERROX_METHOD(builder, set_spacing);
    FERROX_METHOD(builder, get_childForceExpandWidth);
    FERROX_METHOD(builder, set_childForceExpandWidth);
    FERROX_METHOD(builder, get_childForceExpandHeight);
    FERROX_METHOD(builder, set_childForceExpandHeight);
    FERROX_METHOD(builder, CalcAlongAxis);
    FERROX_METHOD(builder, SetChildrenAlongAxis);
}

// Row and column groups record the same constructor and pass overrides, so one macro describes
// both and is undefined right after use.
#define ONDRA_DESCRIBE_LINE_GROUP(Class_)                                                          \
    FERROX_DESCRIBE(Class_) {                                                                      \
        using ferrox::kMethodVirtual;                                                              \
        builder.Constructor<&Class_::Ctor>();                                                      \
        FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);                    \
        FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);                      \
        FERROX_METHOD(builder, SetLayoutHorizontal, kMethodVirtual);                               \
        FERROX_METHOD(builder, SetLayoutVertical, kMethodVirtual);                                 \
    }
ONDRA_DESCRIBE_LINE_GROUP(HorizontalLayoutGroup)
ONDRA_DESCRIBE_LINE_GROUP(VerticalLayoutGroup)
#undef ONDRA_DESCRIBE_LINE_GROUP

FERROX_DESCRIBE(GridLayoutGroup) {
    using ferrox::kMethodVirtual;
    ONDRA_GRID_LAYOUT_GROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GridLayoutGroup::Ctor>();
    FERROX_METHOD(builder, get_startCorner);
    FERROX_METHOD(builder, set_startCorner);
    FERROX_METHOD(builder, get_startAxis);
    FERROX_METHOD(builder, set_startAxis);
    FERROX_METHOD(builder, get_cellSize);
    FERROX_METHOD(builder, set_cellSize);
    FERROX_METHOD(builder, get_spacing);
    FERROX_METHOD(builder, set_spacing);
    FERROX_METHOD(builder, get_constraint);
    FERROX_METHOD(builder, set_constraint);
    FERROX_METHOD(builder, get_constraintCount);
    FERROX_METHOD(builder, set_constraintCount);
    FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutVertical, kMethodVirtual);
}

} // namespace OndraEngine::UI
