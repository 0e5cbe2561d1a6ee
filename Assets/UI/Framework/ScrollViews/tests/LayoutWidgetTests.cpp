/*
 * Layout components are checked by exact positions: grids and tables that place child objects, a
 * scaler and a centring component that fit content, and a provider that tells which grid items lie
 * under the clip window. Each test hangs named children under one root with Kids, gives them
 * sprites of known size, triggers a layout and compares the local positions. Y points up, so rows
 * that run down have negative y. Widget bounds are measured in a child's own space, so an uneven
 * pivot or an offset sprite shifts where that child is placed. Callbacks write to the shared Log,
 * which shows how often they ran.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ScrollViews/TableChildren.h"
#include "UI/Framework/ScrollViews/UICenteredTable.h"
#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string>& Log();

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Transform;
using OndraEngine::Vector3;
using Children = std::vector<ferrox::Ref<Transform>>;

class LayoutWidgetTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = OndraEngine::GameObject::New(S("Layout").Get());
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // Makes the children in the order given, which is also their sibling order and so the order of
    // an unsorted layout. A second call adds to the children already there.
    Children Kids(std::initializer_list<const char*> names) {
        Children kids;
        for (const char* name : names) {
            auto t = OndraEngine::GameObject::New(S(name).Get())->get_transform();
            t->SetParent(go->get_transform().Get(), false);
            kids.push_back(t);
        }
        return kids;
    }
    // A centred sprite of w x h under the object, offset by (dx, dy).
    static void Sprite(const ferrox::Ref<Transform>& on, int w, int h, float dx = 0, float dy = 0) {
        auto child = OndraEngine::GameObject::New(S("Sprite").Get())->get_transform();
        child->SetParent(on.Get(), false);
        child->set_localPosition({dx, dy, 0});
        auto sprite = child->get_gameObject()->AddComponent<UISprite>();
        sprite->set_width(w);
        sprite->set_height(h);
    }
    static std::vector<Vector3> Positions(const Children& kids) {
        std::vector<Vector3> out;
        for (const auto& k : kids)
            out.push_back(k->get_localPosition());
        return out;
    }
    ferrox::Ref<OndraEngine::GameObject> go;
};

// The default cell is 200 x 200. With three per line the fourth child starts a second line at (0,
// -200). A pivot then shifts the whole block: it spans 400 x 200 between cell origins, so Center
// moves each cell by (-200, 100).
TEST_F(LayoutWidgetTest, GridPlacesCellsAndShiftsTheBlockToItsPivot) {
    auto grid = go->AddComponent<UIWidgetGrid>();
    grid->maxPerLine = 3;
    const Children kids = Kids({"a", "b", "c", "d", "e"});
    grid->Reposition();
    EXPECT_EQ(
        Positions(kids),
        (std::vector<Vector3>{{0, 0, 0}, {200, 0, 0}, {400, 0, 0}, {0, -200, 0}, {200, -200, 0}}));
    grid->pivot = UIWidgetPivot::Center;
    grid->Reposition();
    EXPECT_EQ(Positions(kids),
              (std::vector<Vector3>{
                  {-200, 100, 0}, {0, 100, 0}, {200, 100, 0}, {-200, -100, 0}, {0, -100, 0}}));
    // Columns first; a spring's target moves instead of its object.
    auto spring = kids[4]->get_gameObject()->AddComponent<SpringPosition>();
    spring->set_enabled(false);
    grid->arrangement = UIGridArrangement::Vertical;
    grid->pivot = UIWidgetPivot::BottomRight;
    grid->Reposition();
    // Columns of three: maxX 2 along the column, maxY 1 across; the block is 200 x 400.
    EXPECT_EQ(kids[3]->get_localPosition(), (Vector3{200 - 200, 0 + 400, 0}));
    // The target holds the block's shift alone, 200 left and 400 up. The child's cell, second in
    // the second column at (200, -200), is not part of it; both together would be (0, 200).
    EXPECT_EQ(spring->target, (Vector3{-200, 400, 0}));
}

// With maxPerLine left at its default the children share one line, 10 apart. Positions are listed
// in the order of creation c, a, b, so a sorted a, b, c reads 20, 0, 10.
TEST_F(LayoutWidgetTest, GridWithoutALineLimitUsesOneLineAndSortsWhenAsked) {
    auto grid = go->AddComponent<UIWidgetGrid>();
    grid->cellWidth = 10;
    const Children kids = Kids({"c", "a", "b"});
    grid->Reposition();
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    grid->sorting = UIGridSorting::Alphabetic;
    grid->Reposition();
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{20, 0, 0}, {0, 0, 0}, {10, 0, 0}}));
    // The sorted order became the sibling order.
    EXPECT_EQ(Text(go->get_transform()->GetChild(0)->get_name()), "a");
    grid->sorting = UIGridSorting::Custom;
    // The comparison turns the name order round, giving c, b, a: c at 0, b at 10 and a at 20.
    grid->onCustomSort =
        UIWidgetGridChildComparison::Static([](ferrox::Ref<Transform> a, ferrox::Ref<Transform> b) {
            return -UIWidgetGrid::SortByName(a, b);
        });
    // Set just before the last Reposition, so one entry in the log means one call for each layout.
    grid->onReposition = System::Action<>::Static([] { Log().push_back("reposition"); });
    grid->Reposition();
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{0, 0, 0}, {20, 0, 0}, {10, 0, 0}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"reposition"}));
}

// Adding and removing children lay the grid out again at once, with no call to Reposition. An
// index out of range is answered with null or ignored, and the positions stay as they were.
TEST_F(LayoutWidgetTest, GridEditingTakesOutOfRangeIndexesAsNone) {
    auto grid = go->AddComponent<UIWidgetGrid>();
    grid->cellWidth = 10;
    const Children kids = Kids({"a", "b"});
    grid->Reposition();
    EXPECT_EQ(grid->GetChild(-1), nullptr);
    EXPECT_EQ(grid->GetChild(2), nullptr);
    EXPECT_EQ(grid->GetChild(1).Get(), kids[1].Get());
    EXPECT_EQ(grid->GetIndex(kids[1]), 1);
    EXPECT_EQ(grid->RemoveChild(-1), nullptr);
    EXPECT_EQ(grid->RemoveChild(2), nullptr);
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}}));
    // Inserting out of range, negative included, changes nothing.
    auto extra = OndraEngine::GameObject::New(S("x").Get())->get_transform();
    grid->AddChild(extra, -5);
    grid->AddChild(extra, 3);
    EXPECT_EQ(extra->get_parent().Get(), nullptr);
    grid->AddChild(extra, 0);
    EXPECT_EQ(extra->get_parent().Get(), go->get_transform().Get());
    EXPECT_EQ(Positions({extra, kids[0], kids[1]}),
              (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
    // The removed child stays where it was; the rest close up.
    EXPECT_EQ(grid->RemoveChild(0).Get(), extra.Get());
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}}));
    // RemoveChild leaves the object under the grid, so the test detaches it; as a child it would
    // take a cell again in the next layout.
    extra->set_parent(nullptr);
    EXPECT_TRUE(grid->RemoveChild(kids[0]));
    EXPECT_EQ(kids[1]->get_localPosition(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(grid->RemoveChild(extra)); // not one of its children
    // Null is ignored, so the layout checked below holds three children.
    grid->AddChild(nullptr);
    grid->AddChild(extra, true); // appended, never sorted
    EXPECT_EQ(extra->get_parent().Get(), go->get_transform().Get());
    // The first child was removed above but never detached. As it is still the first sibling, this
    // layout takes it in again at 0 and the others move on.
    EXPECT_EQ(Positions({kids[0], kids[1], extra}),
              (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
}

// A column is as wide as its widest child and a row as high as its highest: columns 120 and 60,
// rows 80 and 40. Each child is centred in its cell, so b stands at x 120 + 60 / 2 = 150 and c at
// y -(80 + 40 / 2) = -100. With direction Up the rows grow upwards and the y values change sign.
TEST_F(LayoutWidgetTest, TableSizesColumnsAndRowsByEachChildsWidgets) {
    auto table = go->AddComponent<UIWidgetTable>();
    table->columns = 2;
    const Children kids = Kids({"a", "b", "c"});
    Sprite(kids[0], 100, 50);
    Sprite(kids[1], 60, 80);
    Sprite(kids[2], 120, 40);
    table->Reposition();
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{60, -40, 0}, {150, -40, 0}, {60, -100, 0}}));
    table->direction = UITableDirection::Up;
    table->Reposition();
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{60, 40, 0}, {150, 40, 0}, {60, 100, 0}}));
}

// get_children sorts and keeps its list, so a child added later is missing from it until
// Reposition builds it again. Code that adds children must lay out before it reads the list.
TEST_F(LayoutWidgetTest, TableChildrenAreCachedUntilTheNextReposition) {
    auto table = go->AddComponent<UIWidgetTable>();
    Kids({"b", "a"});
    table->sorting = UIGridSorting::Alphabetic;
    auto first = table->get_children();
    ASSERT_EQ(first->get_Count(), 2);
    EXPECT_EQ(Text(first->get_Item(0)->get_name()), "a");
    Kids({"c"});
    EXPECT_EQ(table->get_children()->get_Count(), 2);
    table->Reposition();
    EXPECT_EQ(table->get_children()->get_Count(), 3);
}

TEST_F(LayoutWidgetTest, MeasuredBoundsFollowEachWidgetsSizePivotAndPlace) {
    // The measure is the box of every enabled widget's corners (as localCorners gives them) in
    // the space asked for, widgets of inactive children left out.
    struct Case {
        UIWidgetPivot pivot;
        int w, h;
        Vector3 at, scale;
    };
    const Case cases[] = {
        {UIWidgetPivot::Center, 100, 40, {0, 0, 0}, {1, 1, 1}},
        {UIWidgetPivot::TopLeft, 30, 70, {5, -7, 0}, {1, 1, 1}},
        {UIWidgetPivot::BottomRight, 64, 16, {-12, 3, 0}, {2, 0.5f, 1}},
        {UIWidgetPivot::Left, 9, 11, {40, 40, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto row = Kids({"row"})[0];
        // The row stands away from its parent's origin, to show that its own place doesn't enter a
        // measure taken in its own space.
        row->set_localPosition({300, 200, 0});
        auto child = OndraEngine::GameObject::New(S("w").Get())->get_transform();
        child->SetParent(row.Get(), false);
        child->set_localPosition(c.at);
        child->set_localScale(c.scale);
        auto sprite = child->get_gameObject()->AddComponent<UISprite>();
        sprite->set_pivot(c.pivot);
        sprite->set_width(c.w);
        sprite->set_height(c.h);
        auto hidden = OndraEngine::GameObject::New(S("hidden").Get());
        hidden->get_transform()->SetParent(row.Get(), false);
        // Much wider than the cases' sprites, so the box would plainly grow if an inactive child
        // were counted.
        hidden->AddComponent<UISprite>()->set_width(900);
        hidden->SetActive(false);

        const auto corners = sprite->get_localCorners();
        // Starts as a point at the first corner. Starting from an empty box at the origin would
        // wrongly take in the origin for a widget that lies away from it. For the BottomRight case
        // x runs from -64 * 2 - 12 = -140 to -12 and y from 3 to 16 * 0.5 + 3 = 11.
        OndraEngine::Bounds expected(
            Vector3{corners[0].x * c.scale.x + c.at.x, corners[0].y * c.scale.y + c.at.y, 0},
            Vector3{0, 0, 0});
        for (int i = 1; i < 4; ++i)
            expected.Encapsulate(
                Vector3{corners[i].x * c.scale.x + c.at.x, corners[i].y * c.scale.y + c.at.y, 0});
        const OndraEngine::Bounds got =
            Vorn::Tarnwick::UIIoC::Common::ScrollViews::RelativeWidgetBounds(*row, *row);
        EXPECT_EQ(got.min(), expected.min()) << static_cast<int>(c.pivot);
        EXPECT_EQ(got.max(), expected.max()) << static_cast<int>(c.pivot);
        // Removes this case's row, so that the cases don't pile up under the root.
        OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get());
    }
}

TEST_F(LayoutWidgetTest, AMeasureIntoAKeptListGivesTheBoxOfAFreshMeasureAndLeavesItEmpty) {
    // One list kept over several rows and changes, as a table keeps it: each measure is the box
    // a measure with its own list gives, whatever the list held from the row before.
    namespace SV = Vorn::Tarnwick::UIIoC::Common::ScrollViews;
    // The rows cover different paths of the measure: two plain sprites, a scaled and turned one
    // next to a disabled one, a nested one under an inactive object, and a row with no widget at
    // all.
    auto rows = Kids({"a", "b", "c"});
    rows[0]->set_localPosition({120, -40, 0});
    Sprite(rows[0], 80, 30, 10, -5);
    Sprite(rows[0], 20, 90, -60, 0);
    Sprite(rows[1], 50, 50);
    rows[1]->GetChild(0)->set_localScale({2, 0.5f, 1});
    rows[1]->GetChild(0)->set_localEulerAngles({0, 0, 30});
    Sprite(rows[1], 300, 10, 0, 200);
    rows[1]->GetChild(1)->get_gameObject()->GetComponent<UISprite>()->set_enabled(false);
    Sprite(rows[2], 40, 40);
    Sprite(rows[2]->GetChild(0), 10, 10, 100, 100);
    rows[2]->GetChild(0)->GetChild(0)->get_gameObject()->SetActive(false);
    auto empty = Kids({"empty"})[0];
    rows.push_back(empty);

    auto kept = SV::WidgetList::New();
    // Measures each row twice, with a list of its own and with the kept one. The kept list must be
    // empty after each measure, so that no widget of one row is counted in the next.
    const auto check = [&](const char* when) {
        for (const auto& row : rows) {
            const OndraEngine::Bounds fresh = SV::RelativeWidgetBounds(*row, *row);
            const OndraEngine::Bounds got = SV::RelativeWidgetBounds(*row, *row, *kept);
            EXPECT_EQ(got.min(), fresh.min()) << when << " " << Text(row->get_name());
            EXPECT_EQ(got.max(), fresh.max()) << when << " " << Text(row->get_name());
            EXPECT_EQ(kept->get_Count(), 0) << when;
        }
    };
    check("first");
    // Without widgets the box is zero in place and size, not the box left from the row before.
    const OndraEngine::Bounds zero = SV::RelativeWidgetBounds(*empty, *empty, *kept);
    EXPECT_EQ(zero.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(zero.max(), (Vector3{0, 0, 0}));
    // The changes alter what is counted. The first row's second sprite grows from 20 to 200 wide
    // around x -60, so that row's left edge goes from -70 to -160; the other two changes bring in
    // widgets that were left out before.
    rows[0]->GetChild(1)->get_gameObject()->GetComponent<UISprite>()->set_width(200);
    rows[1]->GetChild(1)->get_gameObject()->GetComponent<UISprite>()->set_enabled(true);
    rows[2]->GetChild(0)->GetChild(0)->get_gameObject()->SetActive(true);
    check("after the changes");
}

// A change to one row can move others, since b shares its line with a and its column with d. Sizes
// kept from an earlier layout must therefore not survive a change, whichever property it touches.
TEST_F(LayoutWidgetTest, ARepositionAfterOneRowChangedPlacesEveryRowAsAFreshTableDoes) {
    // The same rows laid out twice with a change to one row's widgets in between, against a
    // table that only ever saw the rows as they end up.
    struct Change {
        const char* what;
        void (*apply)(const ferrox::Ref<Transform>& row);
    };
    const Change changes[] = {
        {"wider",
         [](const ferrox::Ref<Transform>& row) {
             row->GetChild(0)->get_gameObject()->GetComponent<UISprite>()->set_width(260);
         }},
        {"pivot",
         [](const ferrox::Ref<Transform>& row) {
             row->GetChild(0)->get_gameObject()->GetComponent<UISprite>()->set_pivot(
                 UIWidgetPivot::TopRight);
         }},
        {"moved widget",
         [](const ferrox::Ref<Transform>& row) {
             row->GetChild(0)->set_localPosition({15, -25, 0});
         }},
        {"widget hidden",
         [](const ferrox::Ref<Transform>& row) {
             row->GetChild(1)->get_gameObject()->SetActive(false);
         }},
        {"widget added", [](const ferrox::Ref<Transform>& row) { Sprite(row, 30, 140, 0, 60); }},
    };
    for (const Change& change : changes) {
        // Builds the table, applies the change to row b before or after a first layout, and
        // returns the final positions. The last Reposition is common to both ways, so the results
        // differ only if the first layout left something behind.
        auto build = [&](bool changedFirst) {
            auto holder = OndraEngine::GameObject::New(S("table").Get());
            holder->get_transform()->SetParent(go->get_transform().Get(), false);
            auto table = holder->AddComponent<UIWidgetTable>();
            table->columns = 2;
            table->padding = {3, 4};
            Children rows;
            for (const char* name : {"a", "b", "c", "d"}) {
                auto t = OndraEngine::GameObject::New(S(name).Get())->get_transform();
                t->SetParent(holder->get_transform().Get(), false);
                Sprite(t, 100, 50);
                Sprite(t, 40, 20, 10, 5);
                rows.push_back(t);
            }
            if (changedFirst) {
                change.apply(rows[1]);
            } else {
                table->Reposition();
                change.apply(rows[1]);
            }
            table->Reposition();
            // Copied out before the holder is destroyed, as the rows go with it.
            std::vector<Vector3> placed = Positions(rows);
            OndraEngine::Object::DestroyImmediate(holder.Get());
            return placed;
        };
        EXPECT_EQ(build(false), build(true)) << change.what;
    }
}

// The scale is the limit divided by the content's size, 300 / 600 = 0.5, and never goes above 1
// here: a limit of 1000 gives 1, not an enlargement. The second call gives 0.5 again though the
// content is already shown at 300, so the size is measured without the present scale. With Uniform
// off, the height keeps its scale of 1.
TEST_F(LayoutWidgetTest, ScalerShrinksContentToItsLimitsAndRestoresIt) {
    auto content = Kids({"content"})[0];
    Sprite(content, 600, 100);
    auto scaler = content->get_gameObject()->AddComponent<WidgetScaler>();
    scaler->MaxWidth = 300;
    scaler->UpdateScale();
    EXPECT_EQ(content->get_localScale(), (Vector3{0.5f, 0.5f, 1.0f}));
    scaler->Uniform = false;
    scaler->UpdateScale();
    EXPECT_EQ(content->get_localScale(), (Vector3{0.5f, 1.0f, 1.0f}));
    scaler->MaxWidth = 1000;
    scaler->UpdateScale();
    EXPECT_EQ(content->get_localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

// ScheduleRecenter(3) waits for the third frame; the first two change nothing. The object then
// moves against the offset of its widgets, (10 - 30, 20 - 8) = (-20, 12), which puts their centre
// at (10, 20), where the origin was.
TEST_F(LayoutWidgetTest, CentreRecentresOnTheFrameItWasScheduledFor) {
    auto content = Kids({"content"})[0];
    content->set_localPosition({10, 20, 0});
    Sprite(content, 100, 40, 30, 8);
    auto centre = content->get_gameObject()->AddComponent<WidgetCenter>();
    centre->CenterY = true;
    centre->ScheduleRecenter(3);
    Frame();
    Frame();
    EXPECT_EQ(content->get_localPosition(), (Vector3{10, 20, 0}));
    Frame();
    EXPECT_EQ(content->get_localPosition(), (Vector3{-20, 12, 0}));
    // 0 cancels a pending one.
    content->set_localPosition({0, 0, 0});
    centre->ScheduleRecenter(1);
    centre->ScheduleRecenter(0);
    Frame();
    EXPECT_EQ(content->get_localPosition(), (Vector3{0, 0, 0}));
}

// Padding is applied above and below each child. The first starts 5 down and is 50 high, ending at
// -55; 5 below it and 5 above the next put the second at -65. The inactive child keeps its place
// and takes no room.
TEST_F(LayoutWidgetTest, CenteredTableStacksChildrenByTheHeightTheirWidgetsCover) {
    const Children kids = Kids({"a", "b", "c"});
    Sprite(kids[0], 40, 50, 0, -25); // y -50..0
    Sprite(kids[1], 40, 20, 0, -10); // y -20..0
    Sprite(kids[2], 40, 10, 0, -5);
    kids[2]->get_gameObject()->SetActive(false);
    kids[2]->set_localPosition({1, 2, 3});
    auto table = go->AddComponent<UICenteredTable>();
    table->padding = {0.0f, 5.0f};
    table->onReposition = System::Action<>::Static([] { Log().push_back("reposition"); });
    // Nothing can be laid out before Start, so the call must not reach the callback yet. The one
    // entry in the log after the Frame shows that this call and the start don't lead to two
    // layouts.
    table->Reposition(); // before its start: only scheduled
    EXPECT_TRUE(Log().empty());
    Frame();
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{0, -5, 0}, {0, -65, 0}, {1, 2, 3}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"reposition"}));
    EXPECT_FALSE(table->get_enabled());
    // Going up, each box's bottom sits padding beyond the previous one's top.
    table->direction = UITableDirection::Up;
    // Setting false is no request and leaves the table disabled. True enables it for one layout in
    // the next frame, after which it disables itself again.
    table->set_repositionNow(false);
    EXPECT_FALSE(table->get_enabled());
    table->set_repositionNow(true);
    Frame();
    // The first box spans 5 to 55 and the second 65 to 85. The positions are the tops, because the
    // sprites hang down from their origins.
    EXPECT_EQ(Positions(kids), (std::vector<Vector3>{{0, 55, 0}, {0, 85, 0}, {1, 2, 3}}));
    EXPECT_FALSE(table->get_enabled());
}

// A child's room includes its own origin as well as its widgets, so 10..60 counts as 0..60. The
// widgets, 50 high, sit in the middle of those 60 with 5 above and 5 below: at -65 they cover -55
// to -5.
TEST_F(LayoutWidgetTest, CenteredTableGivesRoomForContentAwayFromItsOrigin) {
    const Children kids = Kids({"b", "a"});
    Sprite(kids[0], 40, 50, 0, 35); // y 10..60
    Sprite(kids[1], 40, 20, 0, -10);
    auto table = go->AddComponent<UICenteredTable>();
    Frame();
    // The row box spans 0..60: the widgets end at -5, the next child starts 60 below the top.
    EXPECT_EQ(kids[0]->get_localPosition(), (Vector3{0, -65, 0}));
    EXPECT_EQ(kids[1]->get_localPosition(), (Vector3{0, -60, 0}));
    // Unsorted with the legacy flag set: by name.
    table->sorted = true;
    table->Reposition();
    // Now "a" comes first and takes 20, so "b" moves from -65 to -20 - 65 = -85.
    EXPECT_EQ(kids[1]->get_localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(kids[0]->get_localPosition(), (Vector3{0, -20 - 65, 0}));
}

// Without hideInactive an inactive child takes its room, measured by all its widgets (disabled
// ones and those under inactive objects too); with it, the child keeps its place and takes none.
TEST_F(LayoutWidgetTest, CenteredTableMeasuresInactiveChildrenWhenItShowsThem) {
    const Children kids = Kids({"a", "b", "c"});
    Sprite(kids[0], 40, 30, 0, -15); // y -30..0
    Sprite(kids[1], 40, 20, 0, -10); // y -20..0
    Sprite(kids[1], 40, 40, 0, -20); // y -40..0, disabled below
    // The taller sprite is the disabled one, so the result shows whether it was counted: with it
    // the inactive child needs 40 and the third child stands at -30 - 40 = -70, without it the
    // third would be at -50.
    kids[1]->GetChild(1)->get_gameObject()->GetComponent<UISprite>()->set_enabled(false);
    kids[1]->get_gameObject()->SetActive(false);
    Sprite(kids[2], 40, 10, 0, -5);
    struct Case {
        bool hideInactive;
        std::vector<Vector3> positions;
    };
    const Case cases[] = {
        {true, {{0, 0, 0}, {7, 7, 0}, {0, -30, 0}}},
        {false, {{0, 0, 0}, {0, -30, 0}, {0, -70, 0}}},
    };
    auto table = go->AddComponent<UICenteredTable>();
    Frame();
    for (const Case& c : cases) {
        // Put back before each case, so that (7, 7) afterwards means the table left the child
        // alone.
        kids[1]->set_localPosition({7, 7, 0});
        table->hideInactive = c.hideInactive;
        table->Reposition();
        EXPECT_EQ(Positions(kids), c.positions) << "hideInactive " << c.hideInactive;
    }
}

// Which orders the tables leave to their own (overridable) Sort: the custom one, none once the
// legacy flag is set, and a value outside the enum as each table always took it.
TEST_F(LayoutWidgetTest, TablesLeaveTheCustomOrderAndUnknownValuesToTheirOwnSort) {
    using Vorn::Tarnwick::UIIoC::Common::ScrollViews::SortTableChildren;
    using Vorn::Tarnwick::UIIoC::Common::ScrollViews::TableChildList;
    using Unknown = Vorn::Tarnwick::UIIoC::Common::ScrollViews::UnknownTableSorting;
    // A value that none of the named orders has, as could come from stored data.
    const auto unknownValue = static_cast<UIGridSorting>(9);
    struct Case {
        UIGridSorting sorting;
        bool sorted;
        Unknown unknown;
        bool ownSort;
    };
    // ownSort is the expected return value: true means that the list was left for the table's own
    // Sort. The flag counts for None and for an unknown value taken as None; the named orders
    // Alphabetic, Horizontal and Vertical win over it.
    const Case cases[] = {
        {UIGridSorting::None, false, Unknown::AsCustom, false},
        {UIGridSorting::None, true, Unknown::AsNone, true},
        {UIGridSorting::Custom, false, Unknown::AsNone, true},
        {UIGridSorting::Alphabetic, true, Unknown::AsCustom, false},
        {UIGridSorting::Horizontal, true, Unknown::AsCustom, false},
        {UIGridSorting::Vertical, true, Unknown::AsNone, false},
        {unknownValue, false, Unknown::AsCustom, true},
        {unknownValue, false, Unknown::AsNone, false},
        {unknownValue, true, Unknown::AsNone, true},
    };
    for (const Case& c : cases) {
        const Children kids = Kids({"b", "a"});
        ferrox::Ref<TableChildList> list = TableChildList::New();
        for (const auto& k : kids)
            list->Add(k);
        EXPECT_EQ(SortTableChildren(*list, c.sorting, c.sorted, c.unknown), c.ownSort)
            << static_cast<int>(c.sorting) << " sorted " << c.sorted;
        // Only the alphabetic order moves these two (they share a position).
        const bool byName = c.sorting == UIGridSorting::Alphabetic;
        // When the answer is true the list must come back untouched, as the table's own Sort still
        // has to work on it.
        EXPECT_EQ(list->get_Item(0).Get(), (byName ? kids[1] : kids[0]).Get());
        for (const auto& k : kids)
            OndraEngine::Object::DestroyImmediate(k->get_gameObject().Get());
    }
}

// The window is turned into the grid's space and divided into lines of 200 that run down from the
// origin, three items to a line. Event and range are checked together: the event comes when the
// range of lines changes, not with each move.
TEST_F(LayoutWidgetTest, NestedGridReportsTheItemsUnderTheWindowAroundIt) {
    auto panel = go->AddComponent<UIPanel>();
    panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto grid = Kids({"grid"})[0];
    // The window's top edge is 100 above the grid's origin: cy = -100.
    grid->set_localPosition({0, 100, 0});
    auto provider = grid->get_gameObject()->AddComponent<UINestedGridVisibilityProvider>();
    // Set after the component was added, so the test switches it off and on below to have these
    // settings taken up.
    provider->maxPerLine = 3;
    provider->cellSize = 200;
    provider->add_onVisibleItemsChanged(
        System::Action<>::Static([] { Log().push_back("visible"); }));
    provider->set_enabled(false);
    provider->set_enabled(true); // announces the range of the new settings once
    EXPECT_EQ(Log(), (std::vector<std::string>{"visible"}));
    Log().clear();
    const auto items = [&] {
        return std::to_string(provider->get_FirstPotentiallyVisibleItem()) + ".." +
               std::to_string(provider->get_LastPotentiallyVisibleItem());
    };
    EXPECT_EQ(items(), "-3..5");
    EXPECT_EQ(provider->get_MostCentralVisibleLine(), 0);
    EXPECT_FLOAT_EQ(provider->get_LineScrollPosition(), 0.5f);
    // The window now reaches from 50 to -350 and touches the same three lines, so there is no
    // event.
    panel->set_clipOffset({0.0f, -50.0f}); // still lines -1 to 1
    EXPECT_TRUE(Log().empty());
    panel->set_clipOffset({0.0f, -150.0f}); // cy = -250: lines 0 to 2
    EXPECT_EQ(Log(), (std::vector<std::string>{"visible"}));
    EXPECT_EQ(items(), "0..8");
    // Moving inside the content without a clip move: seen on the next frame.
    Log().clear();
    grid->set_localPosition({0, 500, 0}); // cy = -650: lines 2 to 4
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"visible"}));
    EXPECT_EQ(items(), "6..14");
    provider->invertedArrangement = true; // lines up from the origin: -5 to -3
    EXPECT_EQ(items(), "-15..-7");
    grid->get_gameObject()->SetActive(false);
    // Inactive, the range is empty, with the last item before the first, so a loop from first to
    // last does nothing. The central line is -1 for the same reason.
    EXPECT_EQ(items(), "0..-1");
    EXPECT_EQ(provider->get_MostCentralVisibleLine(), -1);
    // Disabled, clip moves reach it no more.
    Log().clear();
    panel->set_clipOffset({0.0f, -900.0f});
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(provider->GetSize(), 200);
    EXPECT_EQ(provider->GetStartCoord(), 0);
    EXPECT_EQ(provider->GetEndCoord(), 200);
}

// The object stands alone at the top level, with no panel above it. The error raised on enabling
// doesn't reach the caller of AddComponent; it is found in the engine's log.
TEST_F(LayoutWidgetTest, NestedGridWithoutAPanelRaisesOnEnable) {
    auto bare = OndraEngine::GameObject::New(S("Bare").Get());
    bare->AddComponent<UINestedGridVisibilityProvider>();
    EXPECT_NE(Logged().find("UINestedGridVisibilityProvider requires UIPanel among parents"),
              std::string::npos);
    // Not a child of the fixture's root, so TearDown wouldn't remove it.
    OndraEngine::Object::DestroyImmediate(bare.Get());
}

} // namespace TARNWICK_TEST_UNIT
