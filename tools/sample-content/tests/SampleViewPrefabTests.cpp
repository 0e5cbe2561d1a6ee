// The windows the general view builder gives the panels it lays out: a list's panel clips softly
// to the view's frame, a plain panel keeps the kit's own unclipped window.
#include "SampleScreenLayouts.h"
#include "SampleViewPrefab.h"
#include "ScriptFieldBytes.h"
#include "UI/Widgets/UIWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace sample_content;

// A panel record read back: clipping, region (centre, size), softness, offset, depth, queue
// settings.
struct ReadPanel {
    int32_t clipping = -1;
    std::vector<float> region, softness, offset;
    int32_t depth = -1;
    int32_t renderQueue = -1;
    int32_t startingRenderQueue = -1;
};

ReadPanel Read(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    const auto word = [&] {
        uint32_t value = 0;
        for (int i = 0; i < 4 && at < bytes.size(); ++i)
            value |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
        return value;
    };
    const auto floats = [&](int count) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            const uint32_t bits = word();
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            values.push_back(value);
        }
        return values;
    };
    ReadPanel panel;
    panel.clipping = static_cast<int32_t>(word());
    panel.region = floats(4);
    panel.softness = floats(2);
    panel.offset = floats(2);
    panel.depth = static_cast<int32_t>(word());
    panel.renderQueue = static_cast<int32_t>(word());
    panel.startingRenderQueue = static_cast<int32_t>(word());
    EXPECT_EQ(at, bytes.size()) << "the panel's record holds more than its stored fields";
    return panel;
}

const LayoutNode* Child(const LayoutNode& parent, const std::string& name) {
    for (const LayoutNode& child : parent.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

const LayoutComponent* PanelOn(const LayoutNode& node) {
    for (const LayoutComponent& component : node.components)
        if (component.className && std::strcmp(component.className, "UIPanel") == 0)
            return &component;
    return nullptr;
}

TEST(SampleViewPrefab, ListsClipSoftlyToTheViewsFramePlainPanelsDoNot) {
    // A frame of 680 x 400: the scroll view in the first cell of the rows (its origin 260 left
    // of the middle, 176 above it), the grid scroll placed 100 above the middle, a plain panel.
    ViewPrefabDeclaration declared{"ListsView",
                                   "ListsView",
                                   "",
                                   {{"Scroll", ViewPart::ScrollView},
                                    {"Grid", ViewPart::VirtualGridScroll},
                                    {"Plain", ViewPart::Panel}},
                                   {"Scroll", "Grid", "Plain"},
                                   680.0f,
                                   400.0f};
    declared.placed = {{"Grid", 0.0f, 100.0f, 600, 200}};
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    std::string error;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;

    const auto soft = static_cast<int32_t>(UIDrawCallClipping::SoftClip);
    struct Case {
        const char* field;
        int32_t clipping;
        std::vector<float> region;
        int32_t startingRenderQueue;
    };
    for (const Case& c : {
             // The frame about the list's origin: its middle 260 right of it and 176 below it.
             Case{"Scroll", soft, {260.0f, -176.0f, 680.0f, 400.0f}, 3000},
             // A list's panel draws after the view's own widgets.
             Case{"Grid", soft, {0.0f, -100.0f, 680.0f, 400.0f}, 3100},
             Case{"Plain", 0, {0.0f, 0.0f, 300.0f, 200.0f}, 3000},
         }) {
        SCOPED_TRACE(c.field);
        const LayoutNode* node = Child(prefab.root, c.field);
        ASSERT_NE(node, nullptr);
        const LayoutComponent* panel = PanelOn(*node);
        ASSERT_NE(panel, nullptr);
        const ReadPanel read = Read(panel->fields);
        EXPECT_EQ(read.clipping, c.clipping);
        EXPECT_EQ(read.region, c.region);
        EXPECT_EQ(read.softness, (std::vector<float>{4.0f, 4.0f}));
        EXPECT_EQ(read.offset, (std::vector<float>{0.0f, 0.0f}));
        EXPECT_EQ(read.depth, 0); // a screen's panels keep the kit's order
        EXPECT_EQ(read.renderQueue, static_cast<int32_t>(UIPanelRenderQueue::Automatic));
        EXPECT_EQ(read.startingRenderQueue, c.startingRenderQueue);
    }
}

// A list whose origin lies outside the frame shows its own height below the origin.
TEST(SampleViewPrefab, AListBelowTheFrameShowsItsOwnHeight) {
    ViewPrefabDeclaration declared{
        "LowView", "LowView", "",    {{"Grid", ViewPart::VirtualGridScroll}},
        {"Grid"},  680.0f,    400.0f};
    declared.placed = {{"Grid", 0.0f, -250.0f, 600, 120}};
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    std::string error;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;
    const LayoutNode* node = Child(prefab.root, "Grid");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(PanelOn(*node), nullptr);
    EXPECT_EQ(Read(PanelOn(*node)->fields).region,
              (std::vector<float>{0.0f, -60.0f, 680.0f, 120.0f}));
}

// A list clipped to its place stays at the root's origin, its window the place's rectangle.
TEST(SampleViewPrefab, AListClippedToItsPlaceStaysAtTheOrigin) {
    ViewPrefabDeclaration declared{
        "PlacedView", "PlacedView", "",    {{"Grid", ViewPart::VirtualGridScroll}},
        {"Grid"},     680.0f,       400.0f};
    declared.placed = {{.field = "Grid",
                        .x = 20.0f,
                        .y = -50.0f,
                        .width = 600,
                        .height = 300,
                        .clipsToPlace = true}};
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    std::string error;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;
    const LayoutNode* node = Child(prefab.root, "Grid");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->position.x, 0.0f);
    EXPECT_EQ(node->position.y, 0.0f);
    ASSERT_NE(PanelOn(*node), nullptr);
    EXPECT_EQ(Read(PanelOn(*node)->fields).region,
              (std::vector<float>{20.0f, -50.0f, 600.0f, 300.0f}));
}

// A window of rows (a clipped grid scroll whose rows stand `step` apart) stands on the middle of
// its window's top edge, from which the grid scroll counts its lines: its window lies below its
// object, the place's rectangle about the root.
TEST(SampleViewPrefab, AWindowOfRowsStandsOnItsTopEdge) {
    ViewPrefabDeclaration declared{
        "RowsView", "RowsView", "",    {{"Grid", ViewPart::VirtualGridScroll}},
        {"Grid"},   680.0f,     400.0f};
    declared.placed = {{.field = "Grid",
                        .x = 20.0f,
                        .y = -50.0f,
                        .width = 600,
                        .height = 300,
                        .step = 110.0f,
                        .clipsToPlace = true}};
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    std::string error;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;
    const LayoutNode* node = Child(prefab.root, "Grid");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->position.x, 20.0f);
    EXPECT_EQ(node->position.y, 100.0f);
    ASSERT_NE(PanelOn(*node), nullptr);
    EXPECT_EQ(Read(PanelOn(*node)->fields).region,
              (std::vector<float>{0.0f, -150.0f, 600.0f, 300.0f}));
}

// A list's panel whose object is scaled down keeps its window's place and size about its parent.
TEST(SampleViewPrefab, AScaledListsWindowCoversTheSameRectangle) {
    std::vector<uint8_t> fields;
    FieldRecord record(fields);
    PanelFields(record, SoftClipWindow(-100.0f, 0.0f, 600.0f, 300.0f), 0, 3100);
    EXPECT_EQ(record.Names(), StoredPanelFields());
    ScalePanelWindow(fields, 0.5f);
    const ReadPanel read = Read(fields);
    EXPECT_EQ(read.clipping, static_cast<int32_t>(UIDrawCallClipping::SoftClip));
    EXPECT_EQ(read.region, (std::vector<float>{400.0f, -300.0f, 1200.0f, 600.0f}));
    EXPECT_EQ(read.softness, (std::vector<float>{8.0f, 8.0f}));
    EXPECT_EQ(read.startingRenderQueue, 3100);
    // No scale to undo: unchanged.
    const std::vector<uint8_t> before = fields;
    ScalePanelWindow(fields, 0.0f);
    EXPECT_EQ(fields, before);
}

// Whether the stored bytes hold the text (a stored string: its bytes after its length).
bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

const LayoutComponent* ComponentOn(const LayoutNode& node, const char* className) {
    for (const LayoutComponent& component : node.components)
        if (component.className && std::strcmp(component.className, className) == 0)
            return &component;
    return nullptr;
}

float AlphaOf(const LayoutComponent& widget) {
    float alpha = 0.0f;
    std::memcpy(&alpha, widget.fields.data() + 12, sizeof alpha);
    return alpha;
}

// A toggle carries its "on" face over its face, clear until the toggle is on: the lit twin of a
// laid-out off face, gold otherwise; the toggle's active sprite is that face. A button has none.
TEST(SampleViewPrefab, AToggleShowsItsOnFaceOnlyWhileOn) {
    ViewPrefabDeclaration declared{"TabsView",
                                   "TabsView",
                                   "",
                                   {{"GoldButtonView", ViewPart::Toggle},
                                    {"GeneralToggle", ViewPart::Toggle},
                                    {"CloseButton", ViewPart::Button}},
                                   {"GoldButtonView", "GeneralToggle", "CloseButton"}};
    std::string error;
    ASSERT_TRUE(ApplyScreenLayoutText(declared, "tabs.layout",
                                      "place GoldButtonView 0 100 200 50 sprite=TabOff depth=4\n"
                                      "place GeneralToggle 0 0 120 44\n",
                                      error))
        << error;
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;
    const struct {
        const char* field;
        const char* onFace;
    } cases[] = {{"GoldButtonView", "TabOn"}, {"GeneralToggle", "Button"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const LayoutNode* node = Child(prefab.root, c.field);
        ASSERT_NE(node, nullptr);
        const LayoutNode* on = Child(*node, "Active");
        ASSERT_NE(on, nullptr);
        const LayoutComponent* face = ComponentOn(*on, "UISprite");
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(Holds(face->fields, c.onFace));
        EXPECT_EQ(AlphaOf(*face), 0.0f);
        const LayoutComponent* toggle = ComponentOn(*node, "UIToggle");
        ASSERT_NE(toggle, nullptr);
        const bool refersToIt = std::any_of(
            toggle->references.begin(), toggle->references.end(), [&c](const LayoutReference& r) {
                return r.node == std::string(c.field) + "/Active" && r.component == 0;
            });
        EXPECT_TRUE(refersToIt);
    }
    const LayoutNode* button = Child(prefab.root, "CloseButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Child(*button, "Active"), nullptr);
}

// A layout's icon puts an atlas sprite on its field's widget where it says; its text lines give
// the view's stored texts (the others stay empty).
TEST(SampleViewPrefab, LaidOutIconsAndTextsAreStored) {
    ViewPrefabDeclaration declared{"StatsView",
                                   "StatsView",
                                   "",
                                   {{"attackPlate", ViewPart::Sprite},
                                    {"AttackSpriteName", ViewPart::Text},
                                    {"OtherSpriteName", ViewPart::Text}},
                                   {"attackPlate", "AttackSpriteName", "OtherSpriteName"}};
    std::string error;
    ASSERT_TRUE(ApplyScreenLayoutText(declared, "stats.layout",
                                      "place attackPlate 20 60 150 32\n"
                                      "icon attackPlate IconAttack at=-57,2 size=28,26\n"
                                      "text AttackSpriteName \"IconDefence\"\n",
                                      error))
        << error;
    LayoutClassFields classes = ViewPrefabKitClassFields();
    AddDeclaredClassFields(declared, classes);
    ViewPrefab prefab;
    ASSERT_TRUE(BuildViewPrefab(declared, classes, prefab, error)) << error;
    const LayoutNode* plate = Child(prefab.root, "attackPlate");
    ASSERT_NE(plate, nullptr);
    const LayoutNode* icon = Child(*plate, "Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->position.x, -57.0f);
    EXPECT_EQ(icon->position.y, 2.0f);
    const LayoutComponent* sprite = ComponentOn(*icon, "UISprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(Holds(sprite->fields, "IconAttack"));
    const LayoutComponent* view = ComponentOn(prefab.root, "StatsView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Holds(view->fields, "IconDefence"));
    EXPECT_FALSE(Holds(view->fields, "IconAttack"));
}

} // namespace TARNWICK_TEST_UNIT
