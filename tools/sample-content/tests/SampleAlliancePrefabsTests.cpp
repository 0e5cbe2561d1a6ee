// The alliance prefabs as the builder lays them out: the donation's slider takes touches (the
// box the event camera hits over its track, and the kit's touch behaviour on the slider's own
// object); every text input takes the focus from a tap, the alliance screens' and the nickname
// dialog's.
#include "SampleAlliancePrefabs.h"
#include "SampleCommonScreensPrefabs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using sample_content::LayoutComponent;
using sample_content::LayoutNode;
using sample_content::ViewPrefab;

const LayoutNode* Child(const LayoutNode& node, const char* name) {
    for (const LayoutNode& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

TEST(SampleAlliancePrefabs, TheDonationsSliderTakesTouchesOverItsWholeTrack) {
    std::vector<ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleAlliancePrefabs(prefabs, error)) << error;
    int sliders = 0;
    for (const ViewPrefab& prefab : prefabs) {
        const LayoutNode* slider = Child(prefab.root, "AmountSlider");
        if (!slider)
            continue;
        ++sliders;
        EXPECT_EQ(prefab.path, "DonateScreen");
        const LayoutComponent* box = nullptr;
        int kit = 0, touch = 0;
        for (const LayoutComponent& c : slider->components) {
            if (c.nativeClassID != 0)
                box = &c;
            else if (std::strcmp(c.className, "UISlider") == 0)
                ++kit;
            else if (std::strcmp(c.className, "UISliderTouch") == 0)
                ++touch;
        }
        EXPECT_EQ(kit, 1);
        EXPECT_EQ(touch, 1);
        ASSERT_NE(box, nullptr);
        // As wide as the track (400 units), a finger high.
        EXPECT_FLOAT_EQ(box->boxWidth, 400.0f);
        EXPECT_FLOAT_EQ(box->boxHeight, 40.0f);
    }
    EXPECT_EQ(sliders, 1);
}

// Every text input of the alliance screens takes the focus from a tap: the box the event camera
// hits over its field and the focusing behaviour beside the kit's input.
TEST(SampleAlliancePrefabs, EveryInputTakesTheFocusFromATap) {
    std::vector<ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleAlliancePrefabs(prefabs, error)) << error;
    int inputs = 0;
    bool renamingsInput = false;
    auto visit = [&](const LayoutNode& node, const std::string& path, auto& self) -> void {
        int input = 0, focus = 0;
        const LayoutComponent* box = nullptr;
        for (const LayoutComponent& c : node.components) {
            if (c.nativeClassID != 0 && c.boxWidth > 0.0f)
                box = &c;
            else if (std::strcmp(c.className, "UIInput") == 0)
                ++input;
            else if (std::strcmp(c.className, "InputFocusOnTap") == 0)
                ++focus;
        }
        if (input > 0) {
            ++inputs;
            EXPECT_EQ(focus, 1) << path << "/" << node.name;
            EXPECT_NE(box, nullptr) << path << "/" << node.name;
            if (path == "EditAllianceNameScreen" && node.name == "NameInput" && box) {
                renamingsInput = true;
                EXPECT_FLOAT_EQ(box->boxWidth, 400.0f); // as wide as its field
                EXPECT_FLOAT_EQ(box->boxHeight, 36.0f);
            }
        } else {
            EXPECT_EQ(focus, 0) << path << "/" << node.name;
        }
        for (const LayoutNode& child : node.children)
            self(child, path, self);
    };
    for (const ViewPrefab& prefab : prefabs)
        visit(prefab.root, prefab.path, visit);
    // Founding (2), renaming (1), the summary (3), the donation (1) and the search (5).
    EXPECT_EQ(inputs, 12);
    EXPECT_TRUE(renamingsInput);
}

// The nickname dialog's field takes a tap as the alliance screens' do: its box is as large as
// its layout file's place, the focusing behaviour beside the kit's input, whose label is the one
// on its own object (the field shows what is typed into it).
TEST(SampleAlliancePrefabs, TheNicknameFieldTakesTheFocusFromATapToo) {
    std::vector<ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleCommonScreensPrefabs(prefabs, error)) << error;
    const LayoutNode* field = nullptr;
    for (const ViewPrefab& prefab : prefabs)
        if (prefab.path == "NicknameDialog")
            field = Child(prefab.root, "NicknameInput");
    ASSERT_NE(field, nullptr);
    const LayoutComponent* box = nullptr;
    const LayoutComponent* input = nullptr;
    int focus = 0;
    size_t label = field->components.size();
    for (size_t i = 0; i < field->components.size(); ++i) {
        const LayoutComponent& c = field->components[i];
        if (c.nativeClassID != 0 && c.boxWidth > 0.0f)
            box = &c;
        else if (std::strcmp(c.className, "UIInput") == 0)
            input = &c;
        else if (std::strcmp(c.className, "InputFocusOnTap") == 0)
            ++focus;
        else if (std::strcmp(c.className, "UILabel") == 0)
            label = i;
    }
    EXPECT_EQ(focus, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->boxWidth, 460.0f);
    EXPECT_FLOAT_EQ(box->boxHeight, 56.0f);
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->references.size(), 1u);
    EXPECT_EQ(input->references[0].node, "NicknameInput");
    EXPECT_EQ(input->references[0].component, label);
}

} // namespace
