// The places of the alliance page's action rows, the suggested alliances' list, the region map's
// markers and the PvP battle's squad window, read from the prefabs' declarations with their
// layout files: each stays in the frame between the main bar's strips and reads as what it is.
#include "SampleAlliancePrefabs.h"
#include "SampleLayout.h"
#include "SamplePvePrefabs.h"
#include "SamplePvpPrefabs.h"
#include "SampleScreenLayouts.h"
#include "SampleViewPrefab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace sample_content;

// The main bar's strips' inner edges about a screen's root.
constexpr float kUnderTheTopBar = 250.0f;
constexpr float kOverTheBottomBar = -260.0f;

ViewPrefabDeclaration LaidOut(const std::string& path) {
    std::vector<ViewPrefabDeclaration> all;
    for (const auto* list : {&SampleAlliancePrefabDeclarations(), &SamplePvePrefabDeclarations(),
                             &SamplePvpPrefabDeclarations()})
        all.insert(all.end(), list->begin(), list->end());
    auto found = std::find_if(all.begin(), all.end(),
                              [&path](const ViewPrefabDeclaration& d) { return d.path == path; });
    if (found == all.end()) {
        ADD_FAILURE() << "no prefab " << path;
        return {};
    }
    ViewPrefabDeclaration declared = *found;
    std::string error;
    EXPECT_TRUE(ApplyScreenLayout(declared, error)) << error;
    return declared;
}

const PlacedField* PlaceOf(const ViewPrefabDeclaration& declared, const std::string& field) {
    const auto found = std::find_if(declared.placed.begin(), declared.placed.end(),
                                    [&field](const PlacedField& p) { return p.field == field; });
    return found == declared.placed.end() ? nullptr : &*found;
}

struct Box {
    float left, bottom, right, top;
};

// A place's rectangle about its parent, by its pivot, moved by (dx, dy).
Box BoxOf(const PlacedField& place, float dx = 0.0f, float dy = 0.0f) {
    const float w = static_cast<float>(place.width), h = static_cast<float>(place.height);
    float left = place.x - w / 2.0f;
    if (place.pivot == LookPivot::Left || place.pivot == LookPivot::TopLeft)
        left = place.x;
    return {left + dx, place.y - h / 2.0f + dy, left + w + dx, place.y + h / 2.0f + dy};
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

const LayoutNode* Child(const LayoutNode& node, const std::string& name) {
    for (const LayoutNode& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

bool Carries(const LayoutNode& node, const char* className) {
    return std::any_of(
        node.components.begin(), node.components.end(),
        [className](const LayoutComponent& c) { return std::string(c.className) == className; });
}

// An action row is its button: a face as wide as the row, with the title and the extra text on
// it (what the button does reads on it), the rows' faces apart from each other.
TEST(SampleScreenWindows, AnAllianceActionRowIsItsButton) {
    const ViewPrefabDeclaration row = LaidOut("AllianceActionItem");
    const PlacedField* button = PlaceOf(row, "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->sizesButton);
    EXPECT_EQ(static_cast<float>(button->width), row.width);
    EXPECT_LT(static_cast<float>(button->height), row.height);
    // The rows' table stacks them by their widgets' bounds: the tallest is the row's height, so
    // the rows keep their pitch (where the taps on them land).
    float tallest = 0.0f;
    for (const PlacedField& place : row.placed)
        tallest = std::max(tallest, static_cast<float>(place.height));
    EXPECT_EQ(tallest, row.height);
    const Box face = BoxOf(*button);
    for (const char* label : {"TitleLabel", "AdditionalInfoLabel"}) {
        SCOPED_TRACE(label);
        const PlacedField* place = PlaceOf(row, label);
        ASSERT_NE(place, nullptr);
        const Box box = BoxOf(*place);
        EXPECT_GE(box.left, face.left);
        EXPECT_LE(box.right, face.right);
        const float middle = (box.bottom + box.top) / 2.0f;
        EXPECT_GT(middle, face.bottom);
        EXPECT_LT(middle, face.top);
    }
}

// The suggested alliances: four whole rows from just under the bar's title down to the bottom
// bar in a window of whole rows, the fifth wholly below it, so no row is cut by an edge.
TEST(SampleScreenWindows, TheSuggestedAlliancesShowWholeRows) {
    const ViewPrefabDeclaration view = LaidOut("AllianceNonMemberView");
    const PlacedField* provider = PlaceOf(view, "ItemVisibilityProvider");
    const PlacedField* rows = PlaceOf(view, "ItemsRoot");
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(provider->clipsToPlace);
    ASSERT_EQ(provider->step, rows->step);
    ASSERT_GT(rows->step, static_cast<float>(rows->height));
    EXPECT_EQ(static_cast<float>(provider->height), 4.0f * rows->step);
    const float half = static_cast<float>(rows->height) / 2.0f;
    const float windowTop = provider->y + static_cast<float>(provider->height) / 2.0f;
    const float windowBottom = windowTop - static_cast<float>(provider->height);
    EXPECT_GE(windowBottom, kOverTheBottomBar + 10.0f);
    // The rows' grid hangs from the window's top edge, one a line down from a line below its
    // origin; the reset puts the list's start the window's soft edge below that top.
    const float softEdge = PanelWindow{}.softness;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float middle =
            windowTop + rows->y - rows->step * static_cast<float>(i + 1) - softEdge;
        if (i < 4) {
            EXPECT_LE(middle + half, 190.0f); // under the bar's title
            EXPECT_GE(middle - half, kOverTheBottomBar + 10.0f);
            EXPECT_GE(middle - half, windowBottom - softEdge);
        } else {
            EXPECT_LE(middle + half, windowBottom);
        }
    }
}

// The region map's marker: the view moves its intel's and its win chance's groups by the
// original art's offsets (-251 across, 153 up before a step is done, 81 after); their labels
// still stand inside the marker, clear of its name and its lock reason (which shows with the
// locked look, at that group's place), and the special mission's parts show only with their
// group.
TEST(SampleScreenWindows, AMapMarkersMovedGroupsStayOnTheMarker) {
    const ViewPrefabDeclaration marker = LaidOut("MapItemView");
    const Box frame{-marker.width / 2.0f, -marker.height / 2.0f, marker.width / 2.0f,
                    marker.height / 2.0f};
    std::vector<Box> rootLabels;
    const struct {
        const char* label;
        const char* group;
    } fixed[] = {{"missionName", ""}, {"lockReason", "notAvailableGroup"}};
    for (const auto& f : fixed) {
        const PlacedField* place = PlaceOf(marker, f.label);
        ASSERT_NE(place, nullptr) << f.label;
        EXPECT_EQ(place->under, f.group) << f.label;
        const PlacedField* group = *f.group ? PlaceOf(marker, f.group) : nullptr;
        ASSERT_EQ(group == nullptr, !*f.group) << f.label;
        rootLabels.push_back(group ? BoxOf(*place, group->x, group->y) : BoxOf(*place));
    }
    const struct {
        const char* label;
        const char* group;
    } moved[] = {{"intel", "intelGroup"},
                 {"intelMax", "intelGroup"},
                 {"specialChance", "specialChanceGroup"}};
    for (const auto& m : moved) {
        SCOPED_TRACE(m.label);
        const PlacedField* place = PlaceOf(marker, m.label);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->under, m.group);
        // Before the mission has a step done: the group at -251,153.
        const Box box = BoxOf(*place, -251.0f, 153.0f);
        EXPECT_GE(box.left, frame.left);
        EXPECT_LE(box.right, frame.right);
        EXPECT_GE(box.bottom, frame.bottom);
        EXPECT_LE(box.top, frame.top);
        for (const Box& other : rootLabels)
            EXPECT_FALSE(Overlap(box, other));
    }
    for (const char* special :
         {"specialStatusIcon", "specialMissionName", "specialProgressBar", "specialChanceGroup"}) {
        const PlacedField* place = PlaceOf(marker, special);
        ASSERT_NE(place, nullptr) << special;
        EXPECT_EQ(place->under, "specialGroup") << special;
    }
    // Built: the chance's label under its group under the special group.
    std::vector<ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(SamplePvePrefabs(prefabs, error)) << error;
    const auto built = std::find_if(prefabs.begin(), prefabs.end(),
                                    [](const ViewPrefab& p) { return p.path == "MapItemView"; });
    ASSERT_NE(built, prefabs.end());
    const LayoutNode* group = Child(built->root, "specialGroup");
    ASSERT_NE(group, nullptr);
    const LayoutNode* chanceGroup = Child(*group, "specialChanceGroup");
    ASSERT_NE(chanceGroup, nullptr);
    EXPECT_NE(Child(*chanceGroup, "specialChance"), nullptr);
    EXPECT_EQ(Child(built->root, "specialChance"), nullptr);
}

// The battle's squad groups stand in their table inside a scroll view whose panel clips them to
// a window in the frame (right of the dealt card, under the opponent's panel, over the bottom
// bar); the groups' own panels draw inside it.
TEST(SampleScreenWindows, TheBattlesSquadsScrollInAWindowInTheFrame) {
    const ViewPrefabDeclaration battle = LaidOut("PvpBattleScreen");
    const PlacedField* window = PlaceOf(battle, "EquipmentScrollView");
    const PlacedField* table = PlaceOf(battle, "EquipmentArrangement");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(window->clipsToPlace);
    EXPECT_EQ(table->under, "EquipmentScrollView");
    const Box box = BoxOf(*window);
    EXPECT_GE(box.left, -640.0f);
    EXPECT_LE(box.right, 640.0f);
    EXPECT_LE(box.top, kUnderTheTopBar);
    EXPECT_GE(box.bottom, kOverTheBottomBar);
    // The table's origin (its first group's top left) is the window's top left.
    EXPECT_EQ(table->x, box.left);
    EXPECT_EQ(table->y, box.top);
    for (const char* panel : {"OpponentHealth", "OpponentRank", "AttackButton", "HelpButton"}) {
        const PlacedField* place = PlaceOf(battle, panel);
        ASSERT_NE(place, nullptr) << panel;
        EXPECT_FALSE(Overlap(box, BoxOf(*place))) << panel;
    }
    // A squad group is as wide as the window.
    const ViewPrefabDeclaration group = LaidOut("PvpAgentGroup");
    EXPECT_EQ(group.width, static_cast<float>(window->width));

    std::vector<ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(SamplePvpPrefabs(prefabs, error)) << error;
    const auto built = std::find_if(prefabs.begin(), prefabs.end(), [](const ViewPrefab& p) {
        return p.path == "PvpBattleScreen";
    });
    ASSERT_NE(built, prefabs.end());
    const LayoutNode* scroll = Child(built->root, "EquipmentScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(Carries(*scroll, "UIPanel"));
    EXPECT_TRUE(Carries(*scroll, "UIScrollView"));
    const LayoutNode* arrangement = Child(*scroll, "EquipmentArrangement");
    ASSERT_NE(arrangement, nullptr);
    EXPECT_TRUE(Carries(*arrangement, "UIWidgetTable"));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
