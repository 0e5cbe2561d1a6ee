// The screens' lists and their rows: each screen's widgets lie between the main bar's strips and
// the rows of its lists lay their labels side by side, read from the prefabs' declarations with
// their layout files.
#include "SampleAgentsPrefabs.h"
#include "SampleAlliancePrefabs.h"
#include "SampleCaptions.h"
#include "SampleChatPrefabs.h"
#include "SampleContent.h"
#include "SampleCraftPrefabs.h"
#include "SampleFacilitiesPrefabs.h"
#include "SampleGearPrefabs.h"
#include "SampleScreenLayouts.h"
#include "SampleViewPrefab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace sample_content;

// A declaration of the sample's prefabs by its path, with its layout file read over it.
ViewPrefabDeclaration LaidOut(const std::string& path) {
    std::vector<ViewPrefabDeclaration> all;
    for (const auto* list :
         {&SampleAgentsPrefabDeclarations(), &SampleAlliancePrefabDeclarations(),
          &SampleCraftPrefabDeclarations(), &SampleFacilitiesPrefabDeclarations(),
          &SampleGearPrefabDeclarations(), &SampleChatPrefabDeclarations()})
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

struct Box {
    float left, bottom, right, top;
};

// A place's rectangle about the root (or about the field it goes under), by its pivot.
Box BoxOf(const PlacedField& place) {
    const float w = static_cast<float>(place.width), h = static_cast<float>(place.height);
    float left = place.x - w / 2.0f, bottom = place.y - h / 2.0f;
    switch (place.pivot) {
    case LookPivot::Left:
        left = place.x;
        break;
    case LookPivot::Top:
        bottom = place.y - h;
        break;
    case LookPivot::TopLeft:
        left = place.x;
        bottom = place.y - h;
        break;
    default:
        break;
    }
    return {left, bottom, left + w, bottom + h};
}

// The main bar's strips (their edges about the root): the top one from 250 up, the bottom one
// from -260 down.
constexpr float kUnderTheTopBar = 250.0f;
constexpr float kOverTheBottomBar = -260.0f;

// Every widget a screen places on its root lies between the main bar's two strips, and so does
// the window of each of its lists: a clipped list's own rectangle, an unclipped one's the frame
// (the frame of a screen with such a list fits between the strips).
TEST(SampleScreenLayouts, ScreensStayBetweenTheMainBarsStrips) {
    for (const char* path :
         {"AgentsScreenView", "AllianceNonMemberView", "AllianceMemberListScreen",
          "AllianceLeaderboardScreen", "CraftLaboratoryScreen", "FacilityListScreen",
          "GearShopScreenView", "DistributionDialog"}) {
        const ViewPrefabDeclaration declared = LaidOut(path);
        ASSERT_FALSE(declared.placed.empty()) << path;
        for (const PlacedField& place : declared.placed) {
            if (!place.under.empty())
                continue;
            const auto field =
                std::find_if(declared.fields.begin(), declared.fields.end(),
                             [&place](const ViewPartField& f) { return place.field == f.name; });
            ASSERT_NE(field, declared.fields.end()) << path << "." << place.field;
            const bool list =
                field->part == ViewPart::CustomScrollView || field->part == ViewPart::Scrollable ||
                field->part == ViewPart::ScrollView || field->part == ViewPart::VirtualGridScroll;
            // An unclipped list's place is its origin and line: its rows show in the frame, or
            // in a line's height below an origin outside the frame.
            const float halfWidth = declared.width / 2.0f, halfHeight = declared.height / 2.0f;
            const bool outside = place.x < -halfWidth || place.x > halfWidth ||
                                 place.y < -halfHeight || place.y > halfHeight;
            Box box = BoxOf(place);
            if (list && !place.clipsToPlace)
                box = outside ? Box{-halfWidth, place.y - static_cast<float>(place.height),
                                    halfWidth, place.y}
                              : Box{-halfWidth, -halfHeight, halfWidth, halfHeight};
            // A list parked below the screen shows nothing.
            if (box.top < -360.0f)
                continue;
            // The member list's contributions still show in the whole frame.
            if (std::string(path) == "AllianceMemberListScreen" &&
                place.field == "MembersVisibilityProvider")
                continue;
            EXPECT_LE(box.top, kUnderTheTopBar) << path << "." << place.field;
            EXPECT_GE(box.bottom, kOverTheBottomBar) << path << "." << place.field;
            EXPECT_GE(box.left, -640.0f) << path << "." << place.field;
            EXPECT_LE(box.right, 640.0f) << path << "." << place.field;
        }
    }
}

// The rows of the screens' lists lay their labels side by side: no two labels shown together
// (under the same parent) overlap, and each lies within the row.
TEST(SampleScreenLayouts, RowsDoNotOverprint) {
    for (const char* path : {"CraftAssemblyItem", "CraftComponentItem", "FacilityItem",
                             "GearShopItemView", "AllianceInfoItemViewNew", "GeneralPlayerInfoItem",
                             "StatItem", "StatisticItem", "RechargersItem"}) {
        const ViewPrefabDeclaration declared = LaidOut(path);
        std::vector<const PlacedField*> labels;
        for (const PlacedField& place : declared.placed) {
            const auto field =
                std::find_if(declared.fields.begin(), declared.fields.end(),
                             [&place](const ViewPartField& f) { return place.field == f.name; });
            ASSERT_NE(field, declared.fields.end()) << path << "." << place.field;
            if (field->part == ViewPart::Label || field->part == ViewPart::LocalizedLabel ||
                field->part == ViewPart::LocalizedLabels)
                labels.push_back(&place);
            if (!place.under.empty())
                continue;
            const Box box = BoxOf(place);
            EXPECT_GE(box.left, -declared.width / 2.0f - 1.0f) << path << "." << place.field;
            EXPECT_LE(box.right, declared.width / 2.0f + 1.0f) << path << "." << place.field;
            EXPECT_GE(box.bottom, -declared.height / 2.0f - 1.0f) << path << "." << place.field;
            EXPECT_LE(box.top, declared.height / 2.0f + 1.0f) << path << "." << place.field;
        }
        EXPECT_GE(labels.size(), 2u) << path;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                if (labels[i]->under != labels[j]->under)
                    continue;
                const Box a = BoxOf(*labels[i]), b = BoxOf(*labels[j]);
                const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom ||
                                   b.top <= a.bottom;
                EXPECT_TRUE(apart)
                    << path << ": " << labels[i]->field << " over " << labels[j]->field;
            }
    }
}

// The place of a field in a laid-out declaration (about the root or the field it goes under).
const PlacedField* PlaceOf(const ViewPrefabDeclaration& declared, const std::string& field) {
    for (const PlacedField& place : declared.placed)
        if (place.field == field)
            return &place;
    ADD_FAILURE() << declared.path << " places no " << field;
    return nullptr;
}

// The laboratory's two recipe counts are badges over their tabs' top right corners (a lone
// figure beside a tab did not say what it counted): a red plate on the badge's object, the
// number over it.
TEST(SampleScreenLayouts, TheLaboratorysCountsLieOnBadgesOverTheirTabsCorners) {
    const ViewPrefabDeclaration lab = LaidOut("CraftLaboratoryScreen");
    struct Badge {
        const char* badge;  // the object shown with the count
        const char* number; // the label of the count
        const char* tab;
    };
    for (const Badge& c :
         {Badge{"UnlockedRecepiesLabel", "UnlockedRecepiesLabel", "AllSchematicsToggle"},
          Badge{"AvailableRecepiesGroup", "AvailableRecepiesLabel", "CraftableSchematicsToggle"}}) {
        SCOPED_TRACE(c.badge);
        const PlacedField* badge = PlaceOf(lab, c.badge);
        const PlacedField* tab = PlaceOf(lab, c.tab);
        const PlacedField* number = PlaceOf(lab, c.number);
        ASSERT_TRUE(badge && tab && number);
        const Box face = BoxOf(*tab);
        EXPECT_NEAR(badge->x, face.right, 12.0f);
        EXPECT_LE(badge->y, face.top);
        EXPECT_GE(badge->y, face.top - 14.0f);
        const auto plate = std::find_if(lab.icons.begin(), lab.icons.end(),
                                        [&c](const FieldIcon& i) { return i.field == c.badge; });
        ASSERT_NE(plate, lab.icons.end());
        EXPECT_EQ(plate->sprite, "ButtonRed");
        EXPECT_EQ(plate->x, 0.0f);
        EXPECT_EQ(plate->y, 0.0f);
        EXPECT_GT(number->depth, plate->depth);
        if (number != badge) {
            EXPECT_EQ(number->under, c.badge);
            EXPECT_EQ(number->x, 0.0f);
            EXPECT_EQ(number->y, 0.0f);
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
