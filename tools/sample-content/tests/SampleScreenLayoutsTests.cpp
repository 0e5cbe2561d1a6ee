// The screens' layout files: each reads over its prefab's declaration, a layout naming what the
// view lacks (or not reading) fails with its file and line, and the captions the layouts and the
// buttons' field names give reach the catalogues.
#include "SampleBossPrefabs.h"
#include "SampleCaptions.h"
#include "SampleChatPrefabs.h"
#include "SampleCommonScreensPrefabs.h"
#include "SampleContent.h"
#include "SamplePvePrefabs.h"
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
        {"scroll Group 0\n", "fixture.layout:1: scroll CONTENT X Y"},
        {"scroll Group 0 high\n", "fixture.layout:1: scroll CONTENT X Y"},
        {"scroll okButton 0 0\n", "fixture.layout:1: FixtureView scrolls no content okButton"},
    };
    for (const auto& c : cases) {
        ViewPrefabDeclaration declared = Fixture();
        std::string error;
        EXPECT_FALSE(ApplyScreenLayoutText(declared, "fixture.layout", c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// A list's content the view's declaration scrolls from its scroll view's origin stands where
// the layout's scroll line puts it in the scroll view, keeping the size of its own place.
TEST(SampleScreenLayouts, AScrollLinePlacesTheContentInItsScrollView) {
    ViewPrefabDeclaration declared = Fixture();
    declared.scrolled = {{"Group", "List"}};
    declared.placed = {{.field = "Group", .width = 640, .height = 120}};
    std::string error;
    ASSERT_TRUE(ApplyScreenLayoutText(declared, "fixture.layout",
                                      "place List 0 -47 640 416 clip\nscroll Group 5 220\n", error))
        << error;
    EXPECT_TRUE(declared.scrolled.empty());
    const auto group = std::find_if(declared.placed.begin(), declared.placed.end(),
                                    [](const PlacedField& p) { return p.field == "Group"; });
    ASSERT_NE(group, declared.placed.end());
    EXPECT_EQ(group->x, 5.0f);
    EXPECT_EQ(group->y, 220.0f);
    EXPECT_EQ(group->under, "List");
    EXPECT_EQ(group->width, 640);
    EXPECT_EQ(group->height, 120);
    // The content's second scroll line finds it no longer scrolled from the origin.
    EXPECT_FALSE(ApplyScreenLayoutText(declared, "fixture.layout", "scroll Group 0 0\n", error));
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

// The declaration of a sample prefab by its path, with its layout file read over it.
bool LaidOutDeclaration(const std::string& path, ViewPrefabDeclaration& declared,
                        std::string& error) {
    for (const auto* list :
         {&SampleBossPrefabDeclarations(), &SampleStorePrefabDeclarations(),
          &SamplePvePrefabDeclarations(), &SampleCommonScreensPrefabDeclarations(),
          &SampleChatPrefabDeclarations()})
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
// fields it goes under (every place here is pivoted at its middle).
Box PlacedBox(const ViewPrefabDeclaration& declared, const PlacedField& place) {
    float x = place.x, y = place.y;
    std::string under = place.under;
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
    for (const char* path : {"BossScreen", "BossFightView", "StoreView", "BankView",
                             "MysteryBoxStore", "Map2DView", "PveDialog", "MailboxView"}) {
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
                             "Map2DView",
                             "MapItemView",
                             "PveDialog",
                             "PveSecretOperationDialog",
                             "PveMissionItemView",
                             "HelpDialog",
                             "HelpSection",
                             "HelpTopic",
                             "MailboxView"}) {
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
