/*
 * Checks a grid that places its child rows from the numbers in their names, and a grid scroll that
 * works out which lines and items lie under a panel's clip window. The grid cases add named
 * children, ask for a reposition and read local positions, running Frame() where the work is put
 * off. The scroll cases build a list with GridScroll, then move the clip offset or set indexes and
 * read back the item range, the scroll view's coordinates and the shared Log(). The panel and the
 * scroll view have to be on the object before the grid scroll is added.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Declared outside the test namespace so that it names the global log; inside, it would declare a
// separate function.
std::vector<std::string>& Log();

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector2;
using OndraEngine::Vector3;
using Movement = UIScrollViewMovement;
using Arrangement = UIVirtualGridArrangement;

class VirtualGridTest : public EngineApiTest {
protected:
    void TearDown() override {
        // A test may have destroyed an object itself, so each is checked first. The base fixture's
        // tear-down runs last, after the objects are gone.
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // What is made here is listed for TearDown. Rows made by Child() are not on that list.
    ferrox::Ref<OndraEngine::GameObject> Object(const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        objects.push_back(go);
        return go;
    }
    ferrox::Ref<OndraEngine::Transform> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                              const char* name, Vector3 at) {
        auto child = OndraEngine::GameObject::New(S(name).Get())->get_transform();
        child->SetParent(parent->get_transform().Get(), false);
        child->set_localPosition(at);
        return child;
    }
    // A 300 x 400 window (400 x 300 across a horizontal list) around the panel's origin, with a
    // custom scroll view and a grid scroll on it.
    ferrox::Ref<UIVirtualGridScroll> GridScroll(Movement movement, bool inverted) {
        auto go = Object("List");
        panel = go->AddComponent<UIPanel>();
        // The region is centre x, centre y, width, height. Either way the side along the list is
        // 400 long, so it spans -200 to 200 until the clip offset moves.
        panel->set_baseClipRegion(movement == Movement::Vertical
                                      ? OndraEngine::Vector4{0.0f, 0.0f, 300.0f, 400.0f}
                                      : OndraEngine::Vector4{0.0f, 0.0f, 400.0f, 300.0f});
        scroll = go->AddComponent<UICustomScrollView>();
        scroll->movement = movement;
        // Added after the panel and the scroll view because it looks for both: without a panel,
        // adding it already logs an error. The members panel and scroll now refer to the newest
        // list, while earlier lists of the same test live on until TearDown.
        auto grid = go->AddComponent<UIVirtualGridScroll>();
        grid->invertedArrangement = inverted;
        grid->add_onVisibleItemsChanged(
            System::Action<>::Static([] { Log().push_back("visible"); }));
        // Callers compare the whole log, so it has to start empty.
        Log().clear();
        return grid;
    }
    // Gives "first..last" in item indexes. A line range becomes items through maxPerLine: lines -1
    // to 1 with two per line give -2..3.
    static std::string Items(UIVirtualGridScroll& grid) {
        return std::to_string(grid.get_FirstPotentiallyVisibleItem()) + ".." +
               std::to_string(grid.get_LastPotentiallyVisibleItem());
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UICustomScrollView> scroll;
};

TEST_F(VirtualGridTest, RowsArePlacedByTheIndexInTheirNames) {
    struct Case {
        Arrangement arrangement;
        std::int32_t perLine;
        const char* name;
        Vector3 expected;
    };
    // No number in the table leads to this place, so a row found here was not moved.
    const Vector3 kept{7.0f, 8.0f, 3.0f};
    for (const Case& c : {
             Case{Arrangement::Vertical, 3, "4", {100, -200, 3}},
             Case{Arrangement::Vertical, 3, "-1", {200, 0, 3}},
             Case{Arrangement::Vertical, 3, "-4", {200, 100, 3}},
             Case{Arrangement::Vertical, 3, "0004", {100, -200, 3}},
             Case{Arrangement::Vertical, 3, "00000", {0, -100, 3}},
             Case{Arrangement::Horizontal, 2, "5", {200, -100, 3}},
             Case{Arrangement::Horizontal, 2, "-1", {-100, -100, 3}},
             // Not decimal integers: left where they are.
             Case{Arrangement::Vertical, 3, "header", kept},
             Case{Arrangement::Vertical, 3, "4a", kept},
             Case{Arrangement::Vertical, 3, "", kept},
             Case{Arrangement::Vertical, 3, "-", kept},
             Case{Arrangement::Vertical, 3, "2147483648", kept},
             Case{Arrangement::Vertical, 3, "-2147483649", kept},
             Case{Arrangement::Vertical, 3, "99999999999999999999", kept},
         }) {
        auto go = Object("Grid");
        auto grid = go->AddComponent<UIVirtualGrid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.perLine;
        auto row = Child(go, c.name, kept);
        grid->Reposition(); // before its first frame: only scheduled
        EXPECT_EQ(row->get_localPosition(), kept) << c.name;
        Frame();
        EXPECT_EQ(row->get_localPosition(), c.expected) << c.name;
        EXPECT_FALSE(grid->get_enabled());
    }
}

// Quotient and remainder must fit together: for -4 and 3, -2 * 3 + 2 = -4. Plain C++ division
// would give -1 and -1, which puts negative indexes in a wrong line and column. The smallest int
// is written as a subtraction because 2147483648 does not fit an int.
TEST_F(VirtualGridTest, IntegerHelpersFloorForNegativeIndexes) {
    struct Case {
        std::int32_t a, b, div, mod;
    };
    for (const Case& c :
         {Case{7, 3, 2, 1}, Case{-1, 3, -1, 2}, Case{-3, 3, -1, 0}, Case{-4, 3, -2, 2},
          Case{0, 5, 0, 0}, Case{-2147483647 - 1, 2, -1073741824, 0}}) {
        EXPECT_EQ(UIVirtualGrid::IntFloorDiv(c.a, c.b), c.div) << c.a;
        EXPECT_EQ(UIVirtualGrid::IntMod(c.a, c.b), c.mod) << c.a;
    }
    // rfind with position 0 can match at the very start alone, so this checks the exception's type
    // and leaves its message open.
    EXPECT_EQ(
        Raised([] { UIVirtualGrid::IntMod(1, 0); }).rfind("System.InvalidOperationException", 0),
        0u);
}

TEST_F(VirtualGridTest, RepositionNowWaitsForTheNextFrameAndSkipsInactiveRows) {
    auto go = Object("Grid");
    auto grid = go->AddComponent<UIVirtualGrid>();
    grid->arrangement = Arrangement::Vertical;
    grid->maxPerLine = 1;
    grid->onReposition = System::Action<>::Static([] { Log().push_back("reposition"); });
    Frame(); // Start: nothing to place, then the grid sleeps
    EXPECT_FALSE(grid->get_enabled());
    auto shown = Child(go, "2", {0, 0, 0});
    auto hidden = Child(go, "3", {0, 0, 0});
    hidden->get_gameObject()->SetActive(false);
    // Drops what the first frame may have logged, so that the single entry expected below belongs
    // to the requested pass.
    Log().clear();
    // Setting false must not wake the grid; setting true enables it, and the rows stay put until
    // the next frame.
    grid->set_repositionNow(false);
    EXPECT_FALSE(grid->get_enabled());
    grid->set_repositionNow(true);
    EXPECT_TRUE(grid->get_enabled());
    EXPECT_EQ(shown->get_localPosition(), (Vector3{0, 0, 0}));
    Frame();
    EXPECT_EQ(shown->get_localPosition(), (Vector3{0, -300, 0}));
    EXPECT_EQ(hidden->get_localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"reposition"}));
    EXPECT_FALSE(grid->get_enabled());
    // The inactive row is left out of the child list too, until hideInactive is cleared.
    EXPECT_EQ(grid->GetChildList()->get_Count(), 1);
    grid->hideInactive = false;
    grid->Reposition(); // after the start: at once
    EXPECT_EQ(hidden->get_localPosition(), (Vector3{0, -400, 0}));
}

// Indexes 0 to 9 with two per line make 5 lines, and 5 * 200 = 1000. The extent grows from 0
// downwards or to the right, and inverting turns it to the other side of 0.
TEST_F(VirtualGridTest, ScrollExtentFollowsTheIndexRangeAndArrangement) {
    struct Case {
        Movement movement;
        bool inverted;
        std::int32_t start, end;
    };
    for (const Case& c :
         {Case{Movement::Vertical, false, -1000, 0}, Case{Movement::Vertical, true, 0, 1000},
          Case{Movement::Horizontal, false, 0, 1000}, Case{Movement::Horizontal, true, -1000, 0}}) {
        auto grid = GridScroll(c.movement, c.inverted);
        grid->maxPerLine = 2;
        grid->cellSize = 200;
        grid->set_StartIndex(0);
        grid->set_EndIndex(9);
        EXPECT_EQ(scroll->get_StartCoord(), c.start);
        EXPECT_EQ(scroll->get_EndCoord(), c.end);
        EXPECT_EQ(grid->GetSize(), 1000);
    }
}

TEST_F(VirtualGridTest, VisibleLinesAreAnnouncedOnlyWhenALineBoundaryIsCrossed) {
    auto grid = GridScroll(Movement::Vertical, false);
    grid->maxPerLine = 2;
    grid->cellSize = 200;
    grid->set_EndIndex(99);
    // Announced when enabled: the window spans y -200..200 about the origin, lines -1 to 1.
    EXPECT_EQ(Items(*grid), "-2..3");
    // At -1 and -2 the window's edges still fall in lines -1 and 1, so nothing may be announced.
    panel->set_clipOffset({0.0f, -1.0f});
    panel->set_clipOffset({0.0f, -2.0f});
    EXPECT_TRUE(Log().empty());
    panel->set_clipOffset({0.0f, -210.0f}); // y -410..-10: lines 0 to 2
    EXPECT_EQ(Log(), (std::vector<std::string>{"visible"}));
    EXPECT_EQ(Items(*grid), "0..5");
    EXPECT_EQ(grid->get_FirstPotentiallyVisibleLine(), 0);
    EXPECT_EQ(grid->get_LastPotentiallyVisibleLine(), 2);
    EXPECT_EQ(grid->get_MostCentralVisibleLine(), 1);
    EXPECT_FLOAT_EQ(grid->get_LineScrollPosition(), 1.05f);
    grid->set_enabled(false);
    EXPECT_EQ(grid->get_MostCentralVisibleLine(), -1);
    EXPECT_FLOAT_EQ(grid->get_LineScrollPosition(), -1.0f);
    // Moving the window while the component is disabled gives an empty range, its last item before
    // its first.
    panel->set_clipOffset({0.0f, -600.0f});
    EXPECT_EQ(Items(*grid), "0..-1");
}

TEST_F(VirtualGridTest, InvertedAndHorizontalWindowsGiveTheirLines) {
    struct Case {
        Movement movement;
        bool inverted;
        Vector2 offset;
        std::int32_t first, last;
    };
    // Windows 400 long along the list, cells 100.
    for (const Case& c : {Case{Movement::Vertical, false, {0, -250}, 0, 4},
                          Case{Movement::Vertical, true, {0, 250}, 0, 4},
                          Case{Movement::Horizontal, false, {250, 0}, 0, 4},
                          Case{Movement::Horizontal, true, {-250, 0}, 0, 4},
                          Case{Movement::Vertical, true, {0, -250}, -5, -1}}) {
        auto grid = GridScroll(c.movement, c.inverted);
        grid->cellSize = 100;
        panel->set_clipOffset(c.offset);
        EXPECT_EQ(grid->get_FirstPotentiallyVisibleLine(), c.first);
        EXPECT_EQ(grid->get_LastPotentiallyVisibleLine(), c.last);
    }
}

TEST_F(VirtualGridTest, IndexesSetWhileDisabledReachTheScrollViewOnEnable) {
    auto grid = GridScroll(Movement::Vertical, false);
    grid->maxPerLine = 1;
    grid->cellSize = 100;
    grid->set_EndIndex(4);
    EXPECT_EQ(scroll->get_StartCoord(), -500);
    // While disabled, the new end index is kept but the scroll view still has the extent of 5
    // items, -500. Enabling hands over the 10 items as -1000.
    grid->set_enabled(false);
    Log().clear();
    grid->set_EndIndex(9);
    EXPECT_EQ(grid->get_EndIndex(), 9);
    EXPECT_EQ(scroll->get_StartCoord(), -500);
    EXPECT_EQ(Items(*grid), "-1..1"); // the lines last announced
    grid->set_enabled(true);
    EXPECT_EQ(scroll->get_StartCoord(), -1000);
    EXPECT_EQ(scroll->get_EndCoord(), 0);
    // Re-enabled after being announced inactive: the range is announced again.
    grid->set_enabled(false);
    panel->set_clipOffset({0.0f, -300.0f});
    Log().clear();
    grid->set_enabled(true);
    EXPECT_EQ(Log(), (std::vector<std::string>{"visible"}));
    EXPECT_EQ(Items(*grid), "1..5");
}

// The bare object lacks both components and the error names the panel, so that one is looked for
// first. Adding the component only logs; the exception comes with the first call that needs the
// part.
TEST_F(VirtualGridTest, MissingPanelOrScrollViewRaisesTheSetUpErrors) {
    auto bare = Object("Bare");
    auto noPanel = bare->AddComponent<UIVirtualGridScroll>();
    EXPECT_NE(Logged().find("UIVirtualGridScroll requires UIPanel"), std::string::npos);
    EXPECT_EQ(Raised([&] { noPanel->set_EndIndex(3); }),
              "System.InvalidOperationException: UIVirtualGridScroll requires UIPanel");
    auto panelOnly = Object("PanelOnly");
    panelOnly->AddComponent<UIPanel>();
    auto noScroll = panelOnly->AddComponent<UIVirtualGridScroll>();
    EXPECT_EQ(Raised([&] { noScroll->GetSize(); }),
              "System.InvalidOperationException: UIVirtualGridScroll requires UICustomScrollView");
}

} // namespace TARNWICK_TEST_UNIT
