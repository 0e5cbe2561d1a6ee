// The screens' layout files: each reads over its prefab's declaration, a layout naming what the
// view lacks (or not reading) fails with its file and line, and the captions the layouts and the
// buttons' field names give reach the catalogues.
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

ViewPrefabDeclaration Fixture() {
    ViewPrefabDeclaration declared{"FixtureDialog",
                                   "FixtureView",
                                   "Sample.Tests",
                                   {{"okButton", ViewPart::Button},
                                    {"nameLabel", ViewPart::Label},
                                    {"Group", ViewPart::Object},
                                    {"List", ViewPart::CustomScrollView}},
                                   {"okButton", "nameLabel", "Group", "List"}};
    return declared;
}

TEST(SampleScreenLayouts, ALayoutSetsTheFramePlacesAndCaptions) {
    ViewPrefabDeclaration declared = Fixture();
    std::string error;
    ASSERT_TRUE(ApplyScreenLayoutText(declared, "fixture.layout",
                                      "# a comment\n"
                                      "frame 600 300\n"
                                      "backdrop yes\n"
                                      "title \"The title\"\n"
                                      "place okButton 10 -20 200 50 sprite=Button depth=5\n"
                                      "place nameLabel 0 80 300 40 font=26 align=left "
                                      "overflow=grow # after a place\n"
                                      "place List 0 0 500 200 clip behind\n"
                                      "place okButton 12 -22 210 52\n"
                                      "caption Group at=4,-6 size=180,40 font=24 \"Group one\"\n",
                                      error))
        << error;
    EXPECT_EQ(declared.width, 600.0f);
    EXPECT_EQ(declared.height, 300.0f);
    EXPECT_TRUE(declared.backdrop);
    EXPECT_EQ(declared.title.english, "The title");
    EXPECT_EQ(declared.title.key, "IDS_CAPTION_FIXTURE_DIALOG_TITLE");
    // A field placed twice keeps its last place.
    ASSERT_EQ(declared.placed.size(), 3u);
    EXPECT_EQ(declared.placed[0].field, "okButton");
    EXPECT_EQ(declared.placed[0].x, 12.0f);
    EXPECT_EQ(declared.placed[0].width, 210);
    EXPECT_TRUE(declared.placed[0].sizesButton);
    EXPECT_EQ(declared.placed[1].fontSize, 26);
    EXPECT_EQ(declared.placed[1].alignment, 1);
    EXPECT_EQ(declared.placed[1].overflow, 3);
    EXPECT_TRUE(declared.placed[2].clipsToPlace);
    EXPECT_FALSE(declared.placed[2].drawsAfterScreen);
    ASSERT_EQ(declared.captions.size(), 1u);
    EXPECT_EQ(declared.captions[0].english, "Group one");
    EXPECT_EQ(declared.captions[0].key, "IDS_CAPTION_FIXTURE_DIALOG_GROUP");
    EXPECT_EQ(declared.captions[0].x, 4.0f);
    EXPECT_EQ(declared.captions[0].height, 40);
}

TEST(SampleScreenLayouts, ALayoutThatDoesNotReadFailsWithItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"place noSuchField 0 0 10 10\n", "fixture.layout:1: FixtureView has no field noSuchField"},
        {"\nframe 600\n", "fixture.layout:2: frame WIDTH HEIGHT"},
        {"frame 600 tall\n", "fixture.layout:1: frame WIDTH HEIGHT"},
        {"place okButton 0 0 10.5 10\n", "fixture.layout:1: place FIELD X Y WIDTH HEIGHT"},
        {"place okButton 0 0 10 10 glow\n", "fixture.layout:1: unknown option glow"},
        {"place okButton 0 0 10 10 pivot=middle\n", "fixture.layout:1: unknown pivot middle"},
        {"place okButton 0 0 10 10 under=Nothing\n", "fixture.layout:1: FixtureView has no field"},
        {"caption Group \"unclosed\n", "fixture.layout:1: a text without its closing quote"},
        {"caption Group Group\n", "fixture.layout:1: caption FIELD"},
        {"caption Missing \"Text\"\n", "fixture.layout:1: FixtureView has no field Missing"},
        {"backdrop maybe\n", "fixture.layout:1: backdrop yes|no"},
        {"spin Group\n", "fixture.layout:1: unknown directive spin"},
    };
    for (const auto& c : cases) {
        ViewPrefabDeclaration declared = Fixture();
        std::string error;
        EXPECT_FALSE(ApplyScreenLayoutText(declared, "fixture.layout", c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// A layout file's captions and the buttons' field names give keys of their own with texts, in
// both catalogues (the pseudo-locale brackets them).
TEST(SampleScreenLayouts, CaptionsAreInTheCatalogues) {
    EXPECT_FALSE(ScreenLayoutNames().empty());
    const std::string english = CatalogueText("en");
    const std::string pseudo = CatalogueText(kPseudoLocale);
    std::vector<CatalogueKey> keys = LayoutCaptionCatalogueKeys();
    const std::vector<CatalogueKey> buttons = CaptionCatalogueKeys();
    EXPECT_GT(buttons.size(), 100u);
    keys.insert(keys.end(), buttons.begin(), buttons.end());
    std::set<std::string> seen;
    for (const CatalogueKey& key : keys) {
        EXPECT_FALSE(key.english.empty()) << key.id;
        EXPECT_NE(english.find("msgid \"" + key.id + "\""), std::string::npos) << key.id;
        EXPECT_NE(pseudo.find("msgid \"" + key.id + "\""), std::string::npos) << key.id;
        seen.insert(key.id);
    }
    for (const char* layoutKey :
         {"IDS_CAPTION_SETTINGS_DIALOG_TITLE", "IDS_CAPTION_MORE_ITEM_VIEW_PLAYER_PROFILE"})
        EXPECT_TRUE(seen.count(layoutKey)) << layoutKey;
}

TEST(SampleCaptions, AButtonReadsAsWhatItDoes) {
    const struct {
        const char* field;
        const char* key;
        const char* english;
    } cases[] = {
        {"BuyButton", "IDS_CAPTION_BUY", "Buy"},
        {"closeButton", "IDS_CAPTION_CLOSE", "Close"},
        {"CloseButton2", "IDS_CAPTION_CLOSE", "Close"},
        {"buyHCButton", "IDS_CAPTION_BUY_HC", "Buy gold"},
        {"tabAgentsToggle", "IDS_CAPTION_TAB_AGENTS", "Tab agents"},
        {"Buy1ButtonLong", "IDS_CAPTION_BUY_1", "Buy 1"},
        {"debugButton3", "IDS_CAPTION_DEBUG", "Debug"},
        {"CrossButton", "IDS_CAPTION_CLOSE", "Close"},
        {"OkButton", "IDS_CAPTION_OK", "OK"},
        // Tap areas over a card, a row or the screen carry no caption, nor a bare "Button".
        {"BackgroundButton", "", ""},
        {"ItemButton", "", ""},
        {"Button", "", ""},
    };
    for (const auto& c : cases) {
        const ButtonCaption caption = CaptionOfField(c.field);
        EXPECT_EQ(caption.key, c.key) << c.field;
        EXPECT_EQ(caption.english, c.english) << c.field;
    }
}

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

} // namespace
} // namespace TARNWICK_TEST_UNIT
