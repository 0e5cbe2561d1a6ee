// Layout groups laid out by the update registry's layout stage: what queues a layout (exact
// changes, the padding by reference, enablement, a root group's size), row totals with padding and
// spacing, force expand sharing the surplus, alignment of a short row, overflow below the min
// sizes, children left out, grids by column and row count, start corner and axis, the empty
// flexible grid, and a column or row count far above the number of children.
#include "UIDrawingTest.h"

#include "engine-api/UI/Layout.h"
#include "engine-api/UI/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::RectOffset;
using OndraEngine::RectTransform;
using OndraEngine::TextAnchor;
using OndraEngine::Vector2;
using OndraEngine::UI::GridLayoutGroup;
using OndraEngine::UI::HorizontalLayoutGroup;
using OndraEngine::UI::LayoutElement;
using OndraEngine::UI::VerticalLayoutGroup;

struct Placed {
    float left, top, width, height;
};

class UILayoutGroupTest : public UIDrawingTest {
protected:
    // A group object of the given size under the canvas.
    Ref<GameObject> Group(float w, float h) {
        groupObject = Child(root.Get(), "group", w, h);
        groupRect = OndraEngine::As<RectTransform>(groupObject->get_transform().Get());
        return groupObject;
    }
    // A child with a layout element answering the given sizes (-1: no answer).
    Ref<GameObject> Item(float minW, float prefW, float flexW = -1.0f, float prefH = -1.0f) {
        Ref<GameObject> go = Child(groupRect.Get(), "item", 10.0f, 10.0f);
        Ref<LayoutElement> element = go->AddComponent<LayoutElement>();
        element->set_minWidth(minW);
        element->set_preferredWidth(prefW);
        element->set_flexibleWidth(flexW);
        element->set_preferredHeight(prefH);
        items.push_back(go);
        return go;
    }
    void Plain(int count) {
        for (int i = 0; i < count; ++i)
            items.push_back(Child(groupRect.Get(), "cell", 10.0f, 10.0f));
    }
    static Ref<RectOffset> Padding(int l, int r, int t, int b) {
        auto padding = ferrox::New<RectOffset>();
        padding->Ctor(l, r, t, b);
        return padding;
    }
    // Distances from the group's left and top edges, as the group set them.
    Placed Where(GameObject* go) {
        auto rect = OndraEngine::As<RectTransform>(go->get_transform().Get());
        const OndraEngine::Rect r = rect->get_rect();
        const Vector2 pos = rect->get_anchoredPosition();
        const Vector2 pivot = rect->get_pivot();
        return {pos.x - pivot.x * r.width(), -pos.y - (1.0f - pivot.y) * r.height(), r.width(),
                r.height()};
    }
    void Layout() {
        OndraEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(groupRect.Get());
        OndraEngine::Canvas::ForceUpdateCanvases();
    }
    Ref<GameObject> groupObject;
    Ref<RectTransform> groupRect;
    std::vector<Ref<GameObject>> items;
};

TEST_F(UILayoutGroupTest, RowTotalsCountPaddingAndSpacing) {
    Group(300.0f, 50.0f);
    auto group = groupObject->AddComponent<HorizontalLayoutGroup>();
    group->set_padding(Padding(10, 10, 0, 0).Get());
    group->set_spacing(5.0f);
    group->set_childForceExpandWidth(false);
    Item(-1.0f, 50.0f);
    Item(-1.0f, 50.0f);
    Layout();
    EXPECT_FLOAT_EQ(group->get_preferredWidth(), 125.0f);
    EXPECT_FLOAT_EQ(group->get_minWidth(), 25.0f);
    EXPECT_FLOAT_EQ(group->get_flexibleWidth(), 0.0f);
    // The group itself answers the layout utility for whatever contains it.
    EXPECT_FLOAT_EQ(OndraEngine::UI::LayoutUtility::GetPreferredWidth(groupRect.Get()), 125.0f);
}

// Setters mark the layout only on a real change, and the padding compares by reference; a
// disabled group marks nothing, enabling it does, and so does a change of a root group's size.
TEST_F(UILayoutGroupTest, PaddingByReferenceEnablementAndSizeQueueTheLayout) {
    Group(300.0f, 50.0f);
    auto group = groupObject->AddComponent<HorizontalLayoutGroup>();
    group->set_childForceExpandWidth(false);
    auto a = Item(-1.0f, 50.0f);
    Layout();
    EXPECT_NEAR(Where(a.Get()).left, 0.0f, 1e-3);

    // The same offset object, changed in place, is no change.
    Ref<RectOffset> padding = group->get_padding();
    padding->set_left(30);
    group->set_padding(padding.Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).left, 0.0f, 1e-3);
    // Another object with the same numbers is.
    group->set_padding(Padding(30, 0, 0, 0).Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).left, 30.0f, 1e-3);

    group->set_enabled(false);
    OndraEngine::Canvas::ForceUpdateCanvases();
    group->set_padding(Padding(60, 0, 0, 0).Get());
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).left, 30.0f, 1e-3);
    group->set_enabled(true);
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).left, 60.0f, 1e-3);

    // Trailing alignment: 60 + (300 - 60 - 50); the root group follows its own new width.
    group->set_childAlignment(TextAnchor::UpperRight);
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).left, 250.0f, 1e-3);
    groupRect->set_sizeDelta(Vector2(200.0f, 50.0f));
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).left, 150.0f, 1e-3);
}

// A setting that differs below a vector's approximate equality is still a change: it is kept.
TEST_F(UILayoutGroupTest, AGridKeepsASettingChangeTooSmallForApproximateEquality) {
    Group(300.0f, 300.0f);
    auto grid = groupObject->AddComponent<GridLayoutGroup>();
    const Vector2 nudged(std::nextafter(100.0f, 101.0f), 100.0f);
    ASSERT_TRUE(nudged == grid->get_cellSize()); // what == alone would call no change
    grid->set_cellSize(nudged);
    EXPECT_EQ(grid->get_cellSize().x, nudged.x);
    const Vector2 gap(std::nextafter(0.0f, 1.0f), 0.0f);
    grid->set_spacing(gap);
    EXPECT_EQ(grid->get_spacing().x, gap.x);
}

struct RowCase {
    const char* name;
    float width;
    bool forceExpand;
    TextAnchor alignment;
    float minWidth, preferredWidth, spacing;
    float left0, width0, left1, width1;
};

TEST_F(UILayoutGroupTest, RowsShareSpaceAlignAndOverflow) {
    const RowCase cases[] = {
        // 50 each plus half of the 190 left over.
        {"force expand", 300.0f, true, TextAnchor::UpperLeft, -1.0f, 50.0f, 10.0f, 0.0f, 145.0f,
         155.0f, 145.0f},
        // A row of 100 in 300 is centred.
        {"centred", 300.0f, false, TextAnchor::MiddleCenter, -1.0f, 50.0f, 0.0f, 100.0f, 50.0f,
         150.0f, 50.0f},
        {"trailing", 300.0f, false, TextAnchor::LowerRight, -1.0f, 50.0f, 0.0f, 200.0f, 50.0f,
         250.0f, 50.0f},
        // Between min and preferred: both shrink together (lerp 0.5).
        {"shrinking", 150.0f, false, TextAnchor::UpperLeft, 50.0f, 100.0f, 0.0f, 0.0f, 75.0f, 75.0f,
         75.0f},
        // Narrower than the min widths: min sizes, overflowing; lerp stays at 0.
        {"overflow", 150.0f, true, TextAnchor::UpperLeft, 100.0f, 120.0f, 0.0f, 0.0f, 100.0f,
         100.0f, 100.0f},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Group(c.width, 40.0f);
        auto group = groupObject->AddComponent<HorizontalLayoutGroup>();
        group->set_childForceExpandWidth(c.forceExpand);
        group->set_childAlignment(c.alignment);
        group->set_spacing(c.spacing);
        auto a = Item(c.minWidth, c.preferredWidth);
        auto b = Item(c.minWidth, c.preferredWidth);
        Layout();
        const Placed pa = Where(a.Get());
        const Placed pb = Where(b.Get());
        EXPECT_NEAR(pa.left, c.left0, 1e-3);
        EXPECT_NEAR(pa.width, c.width0, 1e-3);
        EXPECT_NEAR(pb.left, c.left1, 1e-3);
        EXPECT_NEAR(pb.width, c.width1, 1e-3);
    }
}

TEST_F(UILayoutGroupTest, ColumnsStretchAcrossAndLeaveOutIgnoredChildren) {
    Group(200.0f, 300.0f);
    auto group = groupObject->AddComponent<VerticalLayoutGroup>();
    group->set_padding(Padding(10, 30, 5, 0).Get());
    group->set_childForceExpandHeight(false);
    auto a = Item(-1.0f, 40.0f, -1.0f, 20.0f);
    auto hidden = Item(-1.0f, 40.0f, -1.0f, 20.0f);
    hidden->SetActive(false);
    // Ignored even while its layout element is disabled.
    auto ignored = Item(-1.0f, 40.0f, -1.0f, 20.0f);
    auto element = ignored->GetComponent<LayoutElement>();
    element->set_ignoreLayout(true);
    element->set_enabled(false);
    auto b = Item(-1.0f, 40.0f, -1.0f, 30.0f);
    Layout();
    EXPECT_EQ(group->get_rectChildren()->Count(), 2);
    EXPECT_FLOAT_EQ(group->get_preferredHeight(), 5.0f + 20.0f + 30.0f);
    // Width: force expand fills the inner 160 from the left padding.
    const Placed pa = Where(a.Get());
    const Placed pb = Where(b.Get());
    EXPECT_NEAR(pa.left, 10.0f, 1e-3);
    EXPECT_NEAR(pa.width, 160.0f, 1e-3);
    EXPECT_NEAR(pa.top, 5.0f, 1e-3);
    EXPECT_NEAR(pa.height, 20.0f, 1e-3);
    EXPECT_NEAR(pb.top, 25.0f, 1e-3);
    EXPECT_NEAR(pb.height, 30.0f, 1e-3);

    // A setter alone queues the next layout.
    group->set_spacing(7.0f);
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(b.Get()).top, 32.0f, 1e-3);
    // Without force expand and no flexible width, a child keeps its preferred width.
    group->set_childForceExpandWidth(false);
    OndraEngine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Where(a.Get()).width, 40.0f, 1e-3);
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int children;
    // (column, row) of the first three children.
    int cells[3][2];
    float preferredWidth, preferredHeight;
};

TEST_F(UILayoutGroupTest, GridCellsByConstraintCornerAndAxis) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    const GridCase cases[] = {
        {"2 columns",
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         5,
         {{0, 0}, {1, 0}, {0, 1}},
         200.0f,
         300.0f},
        {"2 rows",
         C::FixedRowCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         5,
         {{0, 0}, {1, 0}, {2, 0}},
         300.0f,
         200.0f},
        {"lower right, vertical",
         C::FixedColumnCount,
         2,
         K::LowerRight,
         A::Vertical,
         4,
         {{1, 1}, {1, 0}, {0, 1}},
         200.0f,
         200.0f},
        // A count far above the children: the other count works out as 0, which must still
        // leave one cell per line.
        {"5000 columns, vertical",
         C::FixedColumnCount,
         5000,
         K::UpperLeft,
         A::Vertical,
         3,
         {{0, 0}, {1, 0}, {2, 0}},
         500000.0f,
         0.0f},
        {"5000 rows, horizontal",
         C::FixedRowCount,
         5000,
         K::UpperLeft,
         A::Horizontal,
         3,
         {{0, 0}, {0, 1}, {0, 2}},
         0.0f,
         500000.0f},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Group(1000.0f, 1000.0f);
        auto grid = groupObject->AddComponent<GridLayoutGroup>();
        grid->set_constraint(c.constraint);
        grid->set_constraintCount(c.count);
        grid->set_startCorner(c.corner);
        grid->set_startAxis(c.axis);
        items.clear();
        Plain(c.children);
        Layout();
        EXPECT_FLOAT_EQ(grid->get_preferredWidth(), c.preferredWidth);
        EXPECT_FLOAT_EQ(grid->get_preferredHeight(), c.preferredHeight);
        EXPECT_FLOAT_EQ(grid->get_flexibleWidth(), -1.0f);
        // The cells' block starts at the upper left (no alignment surplus is used here:
        // required space is measured from the actual cell counts).
        int columns = 0, rows = 0;
        for (int i = 0; i < 3; ++i) {
            columns = std::max(columns, c.cells[i][0] + 1);
            rows = std::max(rows, c.cells[i][1] + 1);
        }
        for (int i = 0; i < 3; ++i) {
            const Placed p = Where(items[i].Get());
            EXPECT_NEAR(p.left, 100.0f * c.cells[i][0], 1e-3) << i;
            EXPECT_NEAR(p.top, 100.0f * c.cells[i][1], 1e-3) << i;
            EXPECT_NEAR(p.width, 100.0f, 1e-3);
            EXPECT_NEAR(p.height, 100.0f, 1e-3);
        }
    }
}

TEST_F(UILayoutGroupTest, EmptyFlexibleGridAndConstraintCountFloor) {
    Group(500.0f, 500.0f);
    auto grid = groupObject->AddComponent<GridLayoutGroup>();
    grid->set_padding(Padding(4, 6, 0, 0).Get());
    grid->set_spacing(Vector2(3.0f, 0.0f));
    Layout();
    EXPECT_FLOAT_EQ(grid->get_minWidth(), 10.0f + 100.0f);
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 10.0f - 3.0f);
    grid->set_constraintCount(0);
    EXPECT_EQ(grid->get_constraintCount(), 1);
    grid->set_constraintCount(-7);
    EXPECT_EQ(grid->get_constraintCount(), 1);

    // A flexible grid of 5 in a 250 wide rect: two columns fit, three rows; square root
    // rounded up gives the preferred column count.
    groupRect->set_sizeDelta(Vector2(250.0f, 500.0f));
    grid->set_padding(Padding(0, 0, 0, 0).Get());
    grid->set_spacing(Vector2(0.0f, 0.0f));
    Plain(5);
    Layout();
    EXPECT_FLOAT_EQ(grid->get_preferredWidth(), 300.0f);
    EXPECT_FLOAT_EQ(grid->get_preferredHeight(), 300.0f);
    EXPECT_NEAR(Where(items[2].Get()).top, 100.0f, 1e-3);
    EXPECT_NEAR(Where(items[3].Get()).left, 100.0f, 1e-3);
    // Zero-sized cells fit any number per line.
    grid->set_cellSize(Vector2(0.0f, 0.0f));
    Layout();
    EXPECT_NEAR(Where(items[4].Get()).top, 0.0f, 1e-3);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
