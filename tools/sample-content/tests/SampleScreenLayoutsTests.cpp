// The screens' layout files: each reads over its prefab's declaration, a layout naming what the
// view lacks (or not reading) fails with its file and line, and the captions the layouts and the
// buttons' field names give reach the catalogues.
#include "SampleBastionPrefabs.h"
#include "SampleCaptions.h"
#include "SampleContent.h"
#include "SamplePvpPrefabs.h"
#include "SampleScreenLayouts.h"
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
                                    {"List", ViewPart::CustomScrollView},
                                    {"iconName", ViewPart::Text}},
                                   {"okButton", "nameLabel", "Group", "List", "iconName"}};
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
                                      "place List 0 0 500 200 clip behind columns=2\n"
                                      "place okButton 12 -22 210 52\n"
                                      "caption Group at=4,-6 size=180,40 font=24 \"Group one\"\n"
                                      "icon Group IconAttack at=-30,2 size=24,20\n"
                                      "text iconName \"IconDefence\"\n",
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
    EXPECT_EQ(declared.placed[2].columns, 2);
    ASSERT_EQ(declared.captions.size(), 1u);
    EXPECT_EQ(declared.captions[0].english, "Group one");
    EXPECT_EQ(declared.captions[0].key, "IDS_CAPTION_FIXTURE_DIALOG_GROUP");
    EXPECT_EQ(declared.captions[0].x, 4.0f);
    EXPECT_EQ(declared.captions[0].height, 40);
    ASSERT_EQ(declared.icons.size(), 1u);
    EXPECT_EQ(declared.icons[0].field, "Group");
    EXPECT_EQ(declared.icons[0].sprite, "IconAttack");
    EXPECT_EQ(declared.icons[0].x, -30.0f);
    EXPECT_EQ(declared.icons[0].y, 2.0f);
    EXPECT_EQ(declared.icons[0].width, 24);
    EXPECT_EQ(declared.icons[0].height, 20);
    EXPECT_EQ(declared.texts, (std::map<std::string, std::string>{{"iconName", "IconDefence"}}));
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
        {"place okButton 0 0 10 10 columns=0\n",
         "fixture.layout:1: columns needs a whole number from 1 to 16, not 0"},
        {"place okButton 0 0 10 10 columns=2x\n",
         "fixture.layout:1: columns needs a whole number from 1 to 16, not 2x"},
        {"place okButton 0 0 10 10 under=Nothing\n", "fixture.layout:1: FixtureView has no field"},
        // An element of a field that is no array reads as a whole number after the field's name.
        {"place okButton 0 0 10 10 under=Group/first\n",
         "fixture.layout:1: FixtureView has no field Group/first"},
        {"place okButton 0 0 10 10 under=Nothing/0\n",
         "fixture.layout:1: FixtureView has no field Nothing/0"},
        {"caption Group/ \"Text\"\n", "fixture.layout:1: FixtureView has no field Group/"},
        // Only an array's elements: the object group has none.
        {"place okButton 0 0 10 10 under=Group/0\n",
         "fixture.layout:1: FixtureView has no field Group/0"},
        {"caption Group \"unclosed\n", "fixture.layout:1: a text without its closing quote"},
        {"caption Group Group\n", "fixture.layout:1: caption FIELD"},
        {"caption Missing \"Text\"\n", "fixture.layout:1: FixtureView has no field Missing"},
        {"backdrop maybe\n", "fixture.layout:1: backdrop yes|no"},
        {"spin Group\n", "fixture.layout:1: unknown directive spin"},
        {"scroll Group 0\n", "fixture.layout:1: scroll CONTENT X Y"},
        {"scroll Group 0 high\n", "fixture.layout:1: scroll CONTENT X Y"},
        {"scroll okButton 0 0\n", "fixture.layout:1: FixtureView scrolls no content okButton"},
        {"icon Group\n", "fixture.layout:1: icon FIELD SPRITE"},
        {"icon Missing IconAttack\n", "fixture.layout:1: FixtureView has no field Missing"},
        {"icon Group NoSuchSprite\n", "fixture.layout:1: no atlas sprite NoSuchSprite"},
        {"icon Group IconAttack size=0,10\n", "fixture.layout:1: unknown icon option size=0,10"},
        {"icon Group IconAttack glow\n", "fixture.layout:1: unknown icon option glow"},
        {"text iconName IconAttack\n", "fixture.layout:1: text FIELD \"TEXT\""},
        {"text nameLabel \"IconAttack\"\n", "fixture.layout:1: FixtureView has no stored text"},
        {"text missing \"IconAttack\"\n", "fixture.layout:1: FixtureView has no stored text"},
        {"hide\n", "fixture.layout:1: hide FIELD[/N]"},
        {"hide Group Group\n", "fixture.layout:1: hide FIELD[/N]"},
        {"hide Missing\n", "fixture.layout:1: FixtureView has no field Missing"},
        {"hide Group/0\n", "fixture.layout:1: FixtureView has no field Group/0"},
    };
    for (const auto& c : cases) {
        ViewPrefabDeclaration declared = Fixture();
        std::string error;
        EXPECT_FALSE(ApplyScreenLayoutText(declared, "fixture.layout", c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

const LayoutNode* Child(const LayoutNode& parent, const std::string& name) {
    for (const LayoutNode& child : parent.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// A layout may put rows under one element of an array group the view switches ("FIELD/N") and
// caption that element; a switch placed with `check` lights a mark in its box while it is on;
// `hide` stores an element or a field's object inactive.
TEST(SampleScreenLayouts, RowsUnderAnArrayGroupsElementAndASwitchShowingItsState) {
    ViewPrefabDeclaration declared{"SwitchesView",
                                   "SwitchesView",
                                   "",
                                   {{"Shown", ViewPart::Objects},
                                    {"valueLabel", ViewPart::Label},
                                    {"soundButton", ViewPart::Toggle},
                                    {"musicButton", ViewPart::Toggle}},
                                   {"Shown", "valueLabel", "soundButton", "musicButton"},
                                   600.0f,
                                   400.0f};
    std::string error;
    ASSERT_TRUE(ApplyScreenLayoutText(declared, "switches.layout",
                                      "place Shown 0 0 10 10\n"
                                      "place valueLabel 120 -30 200 30 under=Shown/0\n"
                                      "caption Shown/0 at=-120,-30 size=200,30 \"Value\"\n"
                                      "place soundButton 0 100 400 60 check\n"
                                      "place musicButton 0 20 400 60\n"
                                      "hide Shown/0\n"
                                      "hide musicButton\n",
                                      error))
        << error;
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;

    const LayoutNode* shown = Child(prefab.root, "Shown");
    ASSERT_NE(shown, nullptr);
    const LayoutNode* element = Child(*shown, "0");
    ASSERT_NE(element, nullptr);
    const LayoutNode* value = Child(*element, "valueLabel");
    ASSERT_NE(value, nullptr) << "the row is not under the element the view switches";
    EXPECT_EQ(value->position.x, 120.0f);
    EXPECT_EQ(value->position.y, -30.0f);
    EXPECT_EQ(Child(prefab.root, "valueLabel"), nullptr);
    const LayoutNode* caption = Child(*element, "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->position.x, -120.0f);
    // Hidden: the element the view switches and a field's own object, not their holders or
    // their neighbours.
    EXPECT_FALSE(element->active);
    EXPECT_TRUE(shown->active);
    ASSERT_NE(Child(prefab.root, "musicButton"), nullptr);
    EXPECT_FALSE(Child(prefab.root, "musicButton")->active);
    EXPECT_TRUE(Child(prefab.root, "soundButton")->active);

    const LayoutComponent& view = prefab.root.components.front();
    ASSERT_STREQ(view.className, "SwitchesView");
    auto refersTo = [](const LayoutComponent& component, const std::string& node) {
        for (const LayoutReference& reference : component.references)
            if (reference.node == node)
                return true;
        return false;
    };
    EXPECT_TRUE(refersTo(view, "Shown/0/valueLabel"));
    EXPECT_FALSE(refersTo(view, "valueLabel"));

    // The checked switch: its box at the face's right end, the toggle's active sprite the mark
    // (its one reference: a second, to a plain switch's on face, would be written over the
    // record's first fields).
    struct Case {
        const char* field;
        bool checks;
    };
    for (const Case& c : {Case{"soundButton", true}, Case{"musicButton", false}}) {
        SCOPED_TRACE(c.field);
        const LayoutNode* toggle = Child(prefab.root, c.field);
        ASSERT_NE(toggle, nullptr);
        ASSERT_FALSE(toggle->components.empty());
        ASSERT_STREQ(toggle->components.front().className, "UIToggle");
        const LayoutNode* check = Child(*toggle, "Check");
        EXPECT_EQ(check != nullptr, c.checks);
        EXPECT_EQ(refersTo(toggle->components.front(), std::string(c.field) + "/Check/Mark"),
                  c.checks);
        EXPECT_EQ(refersTo(toggle->components.front(), std::string(c.field) + "/Active"),
                  !c.checks);
        EXPECT_EQ(toggle->components.front().references.size(), 1u);
        if (check) {
            EXPECT_GT(check->position.x, 100.0f);
            EXPECT_LT(check->position.x, 200.0f);
            EXPECT_NE(Child(*check, "Mark"), nullptr);
        }
    }
}

// A clear button is a tap area: it draws no caption (its face is clear); a button with an icon on
// its face's middle shows the icon instead of its field's words; any other keeps its caption.
TEST(SampleScreenLayouts, AClearButtonOrAnIconOnTheFaceTakesNoCaption) {
    ViewPrefabDeclaration declared{"TapsView",
                                   "TapsView",
                                   "",
                                   {{"closeButton", ViewPart::Button},
                                    {"CloseButton", ViewPart::Button},
                                    {"CloseButton2", ViewPart::Button}},
                                   {"closeButton", "CloseButton", "CloseButton2"},
                                   600.0f,
                                   400.0f};
    std::string error;
    ASSERT_TRUE(ApplyScreenLayoutText(declared, "taps.layout",
                                      "place closeButton -200 0 80 80 clear\n"
                                      "place CloseButton 0 0 60 40\n"
                                      "icon CloseButton IconAttack size=30,30\n"
                                      "place CloseButton2 200 0 160 50\n",
                                      error))
        << error;
    ASSERT_TRUE(declared.placed.front().clear);
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;
    struct Case {
        const char* field;
        bool caption;
        bool icon;
    };
    for (const Case& c : {Case{"closeButton", false, false}, Case{"CloseButton", false, true},
                          Case{"CloseButton2", true, false}}) {
        SCOPED_TRACE(c.field);
        const LayoutNode* button = Child(prefab.root, c.field);
        ASSERT_NE(button, nullptr);
        ASSERT_STREQ(button->components.front().className, "UIButton");
        EXPECT_EQ(Child(*button, "Caption") != nullptr, c.caption);
        EXPECT_EQ(Child(*button, "Icon") != nullptr, c.icon);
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

// The part of the 1280 x 720 root a screen lays its widgets out in, about the root's centre:
// under the main bar's title row (its back button's lower edge) and above the bottom bar's top
// edge.
struct Box {
    float left, bottom, right, top;
};
constexpr Box kScreenFrame{-640.0f, -260.0f, 640.0f, 188.0f};

Box BoxOf(const PlacedField& place) {
    const float w = static_cast<float>(place.width) / 2.0f;
    const float h = static_cast<float>(place.height) / 2.0f;
    return {place.x - w, place.y - h, place.x + w, place.y + h};
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

bool Overlap(const Box& a, const Box& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}

// The declaration of `path` among the bastion's and the PvP's prefabs, its layout file applied
// as the writing applies it.
ViewPrefabDeclaration LaidOut(const std::string& path) {
    std::vector<ViewPrefabDeclaration> all = SampleBastionPrefabDeclarations();
    for (const ViewPrefabDeclaration& declared : SamplePvpPrefabDeclarations())
        all.push_back(declared);
    for (const ViewPrefabDeclaration& declared : all)
        if (declared.path == path) {
            ViewPrefabDeclaration copy = declared;
            std::string error;
            EXPECT_TRUE(ApplyScreenLayout(copy, error)) << error;
            return copy;
        }
    ADD_FAILURE() << "no prefab " << path;
    return {};
}

ViewPart PartOf(const ViewPrefabDeclaration& declared, const std::string& field) {
    for (const ViewPartField& f : declared.fields)
        if (field == f.name)
            return f.part;
    return ViewPart::NotStored;
}

bool Shows(ViewPart part) {
    switch (part) {
    case ViewPart::Button:
    case ViewPart::Toggle:
    case ViewPart::Label:
    case ViewPart::LocalizedLabel:
    case ViewPart::Sprite:
    case ViewPart::Texture:
    case ViewPart::ProgressBar:
    case ViewPart::Widget:
        return true;
    default:
        return false;
    }
}

bool Reads(ViewPart part) {
    return part == ViewPart::Button || part == ViewPart::Toggle || part == ViewPart::Label ||
           part == ViewPart::LocalizedLabel;
}

// Every widget a screen's layout places on its root (its sub-views' too, which lie in the same
// frame) stays inside `frame`, every field it shows has a place, and no two of its texts (labels,
// buttons' and tabs' captions) stand over each other (one stored hidden shows in none).
void ExpectLaidOutIn(const ViewPrefabDeclaration& declared, const Box& frame) {
    SCOPED_TRACE(declared.path);
    std::vector<const PlacedField*> reading;
    for (const PlacedField& place : declared.placed) {
        if (!place.under.empty() || !Shows(PartOf(declared, place.field)))
            continue;
        EXPECT_EQ(place.pivot, LookPivot::Center) << place.field;
        EXPECT_TRUE(Inside(BoxOf(place), frame))
            << place.field << " at " << place.x << "," << place.y;
        // A widget stored hidden (the layout's `hide`) stands over nothing the screen shows.
        const bool hidden = std::find(declared.hidden.begin(), declared.hidden.end(),
                                      place.field) != declared.hidden.end();
        if (Reads(PartOf(declared, place.field)) && !hidden)
            reading.push_back(&place);
    }
    for (const ViewPartField& field : declared.fields)
        if (Shows(field.part))
            EXPECT_TRUE(
                std::any_of(declared.placed.begin(), declared.placed.end(),
                            [&field](const PlacedField& p) { return p.field == field.name; }))
                << field.name << " has no place";
    for (size_t i = 0; i < reading.size(); ++i)
        for (size_t j = i + 1; j < reading.size(); ++j)
            EXPECT_FALSE(Overlap(BoxOf(*reading[i]), BoxOf(*reading[j])))
                << reading[i]->field << " over " << reading[j]->field;
}

TEST(SampleScreenLayouts, TheBaseAndPvpScreensStayBetweenTheBars) {
    for (const char* path :
         {"AllianceBastionScreenView", "StructureAttackView", "StructureDeploymentView",
          "HQDeploymentView", "PvpMatchmakingScreen", "PvpBattleScreen"}) {
        const ViewPrefabDeclaration declared = LaidOut(path);
        ExpectLaidOutIn(declared, kScreenFrame);
        // The base's sub-views lie in the screen's frame, under its buttons: each with them.
        for (const NestedViewPrefab& nested : declared.nested) {
            if (nested.field.rfind("bastion", 0) != 0)
                continue;
            ViewPrefabDeclaration both = declared;
            both.path += "/" + nested.field;
            both.fields.insert(both.fields.end(), nested.declared->fields.begin(),
                               nested.declared->fields.end());
            both.placed.insert(both.placed.end(), nested.declared->placed.begin(),
                               nested.declared->placed.end());
            ExpectLaidOutIn(both, kScreenFrame);
        }
    }
}

// The views a screen makes its rows and cards from keep their widgets inside their own frame:
// neighbouring cards in a list never overprint each other.
TEST(SampleScreenLayouts, TheirCardsStayInsideTheirFrame) {
    // A squad group's items stand above their origin, which their grid puts on the bottom edge
    // of their row; the other cards stand about theirs.
    const struct {
        const char* path;
        bool aboveOrigin;
    } cards[] = {{"PvpOpponentItem", false},
                 {"PvpRankItem", false},
                 {"PvpAgentItem", true},
                 {"PvpGearItem", true},
                 {"PvpStepCard", false},
                 {"StructureAttackSlotView", false},
                 {"SoldierDeploymentSlotView", false}};
    for (const auto& card : cards) {
        const ViewPrefabDeclaration declared = LaidOut(card.path);
        const float w = declared.width / 2.0f;
        const float h = declared.height / 2.0f;
        ExpectLaidOutIn(declared,
                        card.aboveOrigin ? Box{-w, 0.0f, w, 2.0f * h} : Box{-w, -h, w, h});
    }
}

// The battle deals its step card on its spawn root, in the screen's own panel, where widgets draw
// by depth whatever their view: a widget of the screen under the card's frame would show through
// the card, and the squad window's panels, drawn after the screen's, would cover it. So nothing
// the screen shows, nor its squad window, lies under the card, which stays between the bars.
TEST(SampleScreenLayouts, TheBattleDealsItsStepCardClearOfTheScreensWidgets) {
    const ViewPrefabDeclaration battle = LaidOut("PvpBattleScreen");
    const ViewPrefabDeclaration card = LaidOut("PvpStepCard");
    const auto spawn =
        std::find_if(battle.placed.begin(), battle.placed.end(),
                     [](const PlacedField& p) { return p.field == "CardSpawnRoot"; });
    ASSERT_NE(spawn, battle.placed.end());
    const float w = card.width / 2.0f;
    const float h = card.height / 2.0f;
    const Box dealt{spawn->x - w, spawn->y - h, spawn->x + w, spawn->y + h};
    EXPECT_TRUE(Inside(dealt, kScreenFrame));
    int looked = 0;
    for (const PlacedField& place : battle.placed) {
        if (!place.under.empty() || !(Shows(PartOf(battle, place.field)) || place.clipsToPlace))
            continue;
        ++looked;
        EXPECT_FALSE(Overlap(BoxOf(place), dealt))
            << place.field << " at " << place.x << "," << place.y << " lies under the card";
    }
    EXPECT_GT(looked, 0);
}

// A list of cards side by side shows whole cards only: a card is never cut by the window's
// edge when the list is at its start.
TEST(SampleScreenLayouts, TheMatchmakingWindowShowsWholeCards) {
    const ViewPrefabDeclaration screen = LaidOut("PvpMatchmakingScreen");
    const ViewPrefabDeclaration card = LaidOut("PvpOpponentItem");
    const auto place = [&screen](const char* field) {
        const auto found = std::find_if(screen.placed.begin(), screen.placed.end(),
                                        [field](const PlacedField& p) { return p.field == field; });
        EXPECT_NE(found, screen.placed.end()) << field;
        return found == screen.placed.end() ? PlacedField{} : *found;
    };
    const PlacedField window = place("ScrollView");
    const PlacedField grid = place("OpponentsGrid");
    ASSERT_TRUE(window.clipsToPlace && window.sideways && grid.sideways);
    ASSERT_GE(grid.step, card.width);
    // The list starts at its window's left edge (the view scrolls it there).
    const float start = window.x - window.width / 2.0f + card.width / 2.0f + 10.0f;
    const float right = window.x + window.width / 2.0f;
    for (int i = 0; start + i * grid.step - card.width / 2.0f < right; ++i) {
        const float left = start + i * grid.step - card.width / 2.0f;
        EXPECT_TRUE(left + card.width <= right) << "card " << i << " cut at " << right;
    }
    EXPECT_LE(card.height, window.height);
}

// The base's map shows in its window at the scale that fills it (its ground keeps the window's
// proportions), every structure's marker, name plate included, inside the window; the window
// (the map at its smallest) keeps inside the frame as the other screens' panels do, 20 units
// from its sides (it reached the screen's right edge).
TEST(SampleScreenLayouts, TheBaseMapFitsItsWindow) {
    const ViewPrefabDeclaration screen = LaidOut("AllianceBastionScreenView");
    const ViewPrefabDeclaration marker = LaidOut("BastionMapItemView");
    float plateWidth = 0.0f;
    for (const PlacedField& p : marker.placed)
        plateWidth = std::max(plateWidth, static_cast<float>(p.width));
    ASSERT_GT(plateWidth, 0.0f);
    ASSERT_EQ(screen.nested.size(), 2u);
    for (const NestedViewPrefab& subView : screen.nested) {
        SCOPED_TRACE(subView.field);
        const ViewPrefabDeclaration& view = *subView.declared;
        const auto window =
            std::find_if(view.placed.begin(), view.placed.end(),
                         [](const PlacedField& p) { return p.field == "bastionViewParent"; });
        ASSERT_NE(window, view.placed.end());
        EXPECT_GE(window->x - window->width / 2.0f, -620.0f);
        EXPECT_LE(window->x + window->width / 2.0f, 620.0f);
        ASSERT_EQ(view.nested.size(), 1u);
        const ViewPrefabDeclaration& map = *view.nested.front().declared;
        const auto ground =
            std::find_if(map.placed.begin(), map.placed.end(),
                         [](const PlacedField& p) { return p.field == "rootWidget"; });
        ASSERT_NE(ground, map.placed.end());
        EXPECT_EQ(ground->width * window->height, ground->height * window->width);
        const float scale = static_cast<float>(window->width) / static_cast<float>(ground->width);
        for (const PlacedField& row : map.placed) {
            if (row.under != "rootWidget")
                continue;
            int anchors = 0;
            for (const ViewPartField& f : map.fields)
                if (row.field == f.name)
                    anchors = f.count;
            ASSERT_GT(anchors, 1) << row.field;
            const float first = std::abs(row.x) * scale;
            const float last = std::abs(row.x + (anchors - 1) * row.step) * scale;
            EXPECT_LE(std::max(first, last) + plateWidth * scale / 2.0f, window->width / 2.0f)
                << row.field;
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
