// The screens of the boss, store, mission and mail areas stay between the main bar's top strip
// and the bottom bar, the dialogs laid out by their files keep their widgets inside a frame that
// fits between the bars, their lists show whole lines, and no two of their labels or buttons
// overprint, read from the prefabs' declarations with their layout files.
#include "SampleAgentsPrefabs.h"
#include "SampleBossPrefabs.h"
#include "SampleChatPrefabs.h"
#include "SampleCommonScreensPrefabs.h"
#include "SampleContent.h"
#include "SampleCraftPrefabs.h"
#include "SampleDialogSlide.h"
#include "SampleFacilitiesPrefabs.h"
#include "SampleGearPrefabs.h"
#include "SamplePvePrefabs.h"
#include "SamplePvpPrefabs.h"
#include "SampleScreenLayouts.h"
#include "SampleStorePrefabs.h"
#include "SampleViewPrefab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace sample_content;

// The declaration of a sample prefab by its path, with its layout file read over it.
bool LaidOutDeclaration(const std::string& path, ViewPrefabDeclaration& declared,
                        std::string& error) {
    for (const auto* list :
         {&SampleBossPrefabDeclarations(), &SampleStorePrefabDeclarations(),
          &SamplePvePrefabDeclarations(), &SampleCommonScreensPrefabDeclarations(),
          &SampleChatPrefabDeclarations(), &SampleFacilitiesPrefabDeclarations(),
          &SampleGearPrefabDeclarations(), &SampleAgentsPrefabDeclarations(),
          &SampleCraftPrefabDeclarations(), &SamplePvpPrefabDeclarations()})
        for (const ViewPrefabDeclaration& candidate : *list)
            if (candidate.path == path) {
                declared = candidate;
                return ApplyScreenLayout(declared, error);
            }
    error = "no sample prefab " + path;
    return false;
}

struct Box {
    float x0, y0, x1, y1;
};

// Whether a placed field goes under a list clipped to its own window (what of it shows, shows
// in that window).
bool InClippedList(const ViewPrefabDeclaration& declared, const PlacedField& place) {
    std::string under = place.under;
    for (int depth = 0; !under.empty() && depth < 8; ++depth) {
        const auto parent =
            std::find_if(declared.placed.begin(), declared.placed.end(),
                         [&under](const PlacedField& p) { return p.field == under; });
        if (parent == declared.placed.end())
            return false;
        if (parent->clipsToPlace)
            return true;
        under = parent->under;
    }
    return false;
}

// A placed field's rectangle about the prefab's root: its place, moved by the places of the
// fields it goes under (every place here is pivoted at its middle; an array's first element,
// "FIELD/0", stands at its array's place).
Box PlacedBox(const ViewPrefabDeclaration& declared, const PlacedField& place) {
    float x = place.x, y = place.y;
    std::string under = place.under.substr(0, place.under.find('/'));
    for (int depth = 0; !under.empty() && depth < 8; ++depth) {
        const auto parent =
            std::find_if(declared.placed.begin(), declared.placed.end(),
                         [&under](const PlacedField& p) { return p.field == under; });
        if (parent == declared.placed.end())
            break;
        // A clipped list's object stays at the root's origin; its place is its window.
        if (!parent->clipsToPlace) {
            x += parent->x;
            y += parent->y;
        }
        under = parent->under;
    }
    return {x - place.width / 2.0f, y - place.height / 2.0f, x + place.width / 2.0f,
            y + place.height / 2.0f};
}

ViewPart PartOf(const ViewPrefabDeclaration& declared, const std::string& field) {
    for (const ViewPartField& f : declared.fields)
        if (field == f.name)
            return f.part;
    return ViewPart::NotStored;
}

// The screens laid out in the frame between the main bar's top strip (the screen's top 110
// units) and the bottom bar (its bottom 100): every placed widget and every list's clipped
// window stays inside it, so nothing of the screen lies over the bars.
TEST(SampleScreenLayouts, ScreensStayBetweenTheBars) {
    constexpr float kFrameTop = kUIHeight / 2.0f - 110.0f;
    constexpr float kFrameBottom = -kUIHeight / 2.0f + 100.0f;
    constexpr float kHalfWidth = 640.0f;
    for (const char* path :
         {"BossScreen", "BossFightView", "StoreView", "BankView", "MysteryBoxStore",
          "EventsStoreView", "ClassShopScreen", "AllianceLeaderboardScreen", "Map2DView",
          "PveDialog", "MailboxView"}) {
        ViewPrefabDeclaration declared;
        std::string error;
        ASSERT_TRUE(LaidOutDeclaration(path, declared, error)) << error;
        ASSERT_FALSE(declared.placed.empty()) << path;
        for (const PlacedField& place : declared.placed) {
            if (InClippedList(declared, place))
                continue;
            const Box box = PlacedBox(declared, place);
            EXPECT_GE(box.y0, kFrameBottom) << path << "." << place.field;
            EXPECT_LE(box.y1, kFrameTop) << path << "." << place.field;
            EXPECT_GE(box.x0, -kHalfWidth) << path << "." << place.field;
            EXPECT_LE(box.x1, kHalfWidth) << path << "." << place.field;
        }
    }
}

// The dialogs laid out by their files: the frame fits between the main bar's strips, where the
// shell slides it, and every widget lies inside the frame (an array group's rows under its
// first element).
TEST(SampleScreenLayouts, DialogsKeepTheirWidgetsInAFrameBetweenTheBars) {
    for (const char* path :
         {"FacilityDetailsDialog", "UpgradeNotificationDialog", "GearDetailsDialog",
          "GearPurchaseNotificationDialog", "SettingsDialog", "HealAgentDialog",
          "BossCreationDialog", "BossSettingsDialog", "BossChooseActionDialog",
          "BossRewardListDialog", "BossResultedRewardDialog", "PvpExecutionResultDialog",
          "PveRequirementsDialog", "CraftNotificationDialog", "RefillEnergyDialog",
          "HPRestorationDialog", "MoneyProtectionView"}) {
        SCOPED_TRACE(path);
        ViewPrefabDeclaration declared;
        std::string error;
        ASSERT_TRUE(LaidOutDeclaration(path, declared, error)) << error;
        EXPECT_LE(declared.height, kRoomBetweenTheBars);
        ASSERT_FALSE(declared.placed.empty());
        for (const PlacedField& place : declared.placed) {
            EXPECT_TRUE(place.under.find('/') == std::string::npos ||
                        place.under.substr(place.under.find('/')) == "/0")
                << place.field;
            const Box box = PlacedBox(declared, place);
            EXPECT_GE(box.y0, -declared.height / 2.0f) << place.field;
            EXPECT_LE(box.y1, declared.height / 2.0f) << place.field;
            EXPECT_GE(box.x0, -declared.width / 2.0f) << place.field;
            EXPECT_LE(box.x1, declared.width / 2.0f) << place.field;
        }
    }
}

// The full-screen dialogs laid out by their files rest on the screen's middle: the frame with
// its rim (4 units) stays between the main bar's top bar and the bottom bar about that middle,
// and every widget lies inside the frame.
TEST(SampleScreenLayouts, FullScreenDialogsOnTheMiddleStayBetweenTheBars) {
    constexpr float kRim = 4.0f;
    for (const char* path : {"HelpDialog"}) {
        SCOPED_TRACE(path);
        ViewPrefabDeclaration declared;
        std::string error;
        ASSERT_TRUE(LaidOutDeclaration(path, declared, error)) << error;
        ASSERT_TRUE(declared.fullscreenSlide);
        EXPECT_LE(declared.height / 2.0f + kRim, kTopBarLowerEdge);
        EXPECT_GE(-declared.height / 2.0f - kRim, kBottomBarUpperEdge);
        EXPECT_FALSE(declared.title.english.empty()) << "untitled";
        for (const PlacedField& place : declared.placed) {
            if (!place.under.empty())
                continue;
            const Box box = PlacedBox(declared, place);
            EXPECT_GE(box.y0, -declared.height / 2.0f) << place.field;
            EXPECT_LE(box.y1, declared.height / 2.0f - 52.0f) << place.field << " under the title";
            EXPECT_GE(box.x0, -declared.width / 2.0f) << place.field;
            EXPECT_LE(box.x1, declared.width / 2.0f) << place.field;
        }
    }
}

// The dialogs' lists show whole lines. A line's widgets but its pictures (which come as they
// load) reach its frame's top and bottom edges, so the table, which stacks the lines by what
// their widgets span, sets them one frame apart whether the pictures have come or not; the
// lines lie inside their frame's width. The list's window holds a whole number of lines and
// less than a line's text more (16 units), and the list's content, where the table puts the
// first line's top left corner, stands at the window's top edge and leaves the lines inside it.
TEST(SampleScreenLayouts, DialogListsShowWholeLines) {
    struct List {
        const char* dialog;
        const char* line;
        int lines;
    };
    const List lists[] = {
        {"BossCreationDialog", "BossCreateRequiredItem", 2},
        {"BossChooseActionDialog", "BossChooseActionItem", 2},
        {"BossRewardListDialog", "BossRewardItem", 3},
        {"PveRequirementsDialog", "PveGearItem", 2},
        {"PveRequirementsDialog", "PveAgentItem", 2},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(std::string(list.dialog) + " / " + list.line);
        ViewPrefabDeclaration dialog, line;
        std::string error;
        ASSERT_TRUE(LaidOutDeclaration(list.dialog, dialog, error)) << error;
        ASSERT_TRUE(LaidOutDeclaration(list.line, line, error)) << error;
        Box span{1e9f, 1e9f, -1e9f, -1e9f};
        for (const PlacedField& place : line.placed) {
            if (PartOf(line, place.field) == ViewPart::Texture)
                continue;
            const Box box = PlacedBox(line, place);
            span = {std::min(span.x0, box.x0), std::min(span.y0, box.y0), std::max(span.x1, box.x1),
                    std::max(span.y1, box.y1)};
        }
        EXPECT_EQ(span.y1, line.height / 2.0f);
        EXPECT_EQ(span.y0, -line.height / 2.0f);
        EXPECT_GE(span.x0, -line.width / 2.0f);
        EXPECT_LE(span.x1, line.width / 2.0f);
        const auto placeOf = [&dialog](const char* field) -> const PlacedField* {
            const auto found =
                std::find_if(dialog.placed.begin(), dialog.placed.end(),
                             [field](const PlacedField& p) { return p.field == field; });
            return found == dialog.placed.end() ? nullptr : &*found;
        };
        const PlacedField* window = placeOf("itemsScroll");
        const PlacedField* content = placeOf("itemsRoot");
        ASSERT_TRUE(window && content);
        ASSERT_TRUE(window->clipsToPlace);
        EXPECT_EQ(content->under, "itemsScroll");
        EXPECT_GE(window->height, list.lines * line.height);
        EXPECT_LT(window->height, list.lines * line.height + 16.0f);
        const float top = window->y + window->height / 2.0f;
        const float left = window->x - window->width / 2.0f;
        EXPECT_LE(content->y, top);
        EXPECT_GE(content->y - list.lines * line.height, window->y - window->height / 2.0f);
        EXPECT_GE(content->x, left);
        EXPECT_LE(content->x + (span.x1 - span.x0), left + window->width);
    }
}

// Within a layout, no two labels of the same parent overprint each other, nor two buttons (a
// tap on either would be a tap on both) unless one is a tap area wholly behind the other;
// labels that stand on the same spot go under different groups, which the views show one at a
// time.
TEST(SampleScreenLayouts, LabelsAndButtonsDoNotOverprint) {
    auto isLabel = [](ViewPart part) {
        return part == ViewPart::Label || part == ViewPart::LocalizedLabel;
    };
    auto isButton = [](ViewPart part) {
        return part == ViewPart::Button || part == ViewPart::Toggle;
    };
    for (const char* path : {"BossScreen",
                             "BossItem",
                             "BossProtoItem",
                             "BossJoinItem",
                             "BossFightView",
                             "BossFightMemberItem",
                             "BossFightLogItem",
                             "StoreView",
                             "BankView",
                             "BankIAPItemView",
                             "BankIAPBundleItem",
                             "MysteryBoxStore",
                             "MysteryBoxStoreItem",
                             "EventsStoreView",
                             "BundleStoreItem",
                             "ClassShopScreen",
                             "PlayerClassItem",
                             "RefillEnergyDialog",
                             "HPRestorationDialog",
                             "MoneyProtectionView",
                             "AllianceLeaderboardScreen",
                             "Map2DView",
                             "MapItemView",
                             "PveDialog",
                             "PveSecretOperationDialog",
                             "PveMissionItemView",
                             "HelpDialog",
                             "HelpSection",
                             "HelpTopic",
                             "MailboxView",
                             "FacilityDetailsDialog",
                             "UpgradeNotificationDialog",
                             "GearPurchaseNotificationDialog",
                             "SettingsDialog",
                             "HealAgentDialog",
                             "BossCreationDialog",
                             "BossCreateRequiredItem",
                             "BossSettingsDialog",
                             "BossChooseActionDialog",
                             "BossChooseActionItem",
                             "BossRewardListDialog",
                             "BossRewardItem",
                             "BossResultedRewardDialog",
                             "PvpExecutionResultDialog",
                             "PveRequirementsDialog",
                             "PveGearItem",
                             "PveAgentItem",
                             "CraftNotificationDialog"}) {
        ViewPrefabDeclaration declared;
        std::string error;
        ASSERT_TRUE(LaidOutDeclaration(path, declared, error)) << error;
        for (std::size_t i = 0; i < declared.placed.size(); ++i)
            for (std::size_t j = i + 1; j < declared.placed.size(); ++j) {
                const PlacedField& a = declared.placed[i];
                const PlacedField& b = declared.placed[j];
                const ViewPart pa = PartOf(declared, a.field);
                const ViewPart pb = PartOf(declared, b.field);
                if (a.under != b.under ||
                    !((isLabel(pa) && isLabel(pb)) || (isButton(pa) && isButton(pb))))
                    continue;
                const Box x = PlacedBox(declared, a);
                const Box y = PlacedBox(declared, b);
                const bool apart = x.x1 <= y.x0 || y.x1 <= x.x0 || x.y1 <= y.y0 || y.y1 <= x.y0;
                auto within = [](const Box& in, const Box& out) {
                    return in.x0 >= out.x0 && in.x1 <= out.x1 && in.y0 >= out.y0 && in.y1 <= out.y1;
                };
                const bool behind = isButton(pa) && (within(x, y) || within(y, x));
                EXPECT_TRUE(apart || behind) << path << ": " << a.field << " over " << b.field;
            }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
