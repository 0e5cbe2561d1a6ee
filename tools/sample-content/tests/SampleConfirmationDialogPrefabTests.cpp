// The shell's yes/no dialog as the sample lays it out: its component on the root names a child
// for each of its widgets, the buttons take touches, and the root slides in as a small dialog.
#include "SampleConfirmationDialogPrefab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using sample_content::LayoutComponent;
using sample_content::LayoutNode;

const LayoutNode* Child(const LayoutNode& node, const std::string& name) {
    for (const LayoutNode& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

const LayoutComponent* Behaviour(const LayoutNode& node, const char* className) {
    for (const LayoutComponent& c : node.components)
        if (c.nativeClassID == 0 && std::strcmp(c.className, className) == 0)
            return &c;
    return nullptr;
}

TEST(SampleConfirmationDialogPrefab, TheDialogNamesEachOfItsWidgetsAndTheButtonsTakeTouches) {
    sample_content::ViewPrefab prefab;
    std::string error;
    ASSERT_TRUE(sample_content::SampleConfirmationDialogPrefab(prefab, error)) << error;
    EXPECT_EQ(prefab.path, "ConfirmationDialog");
    const LayoutComponent* dialog = Behaviour(prefab.root, "ConfirmationDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->nameSpace, "Vorn.Tarnwick.UIIoC.Game.Common");
    struct Widget {
        const char* field;
        const char* kit;
        bool touched;
    };
    const Widget widgets[] = {{"captionLabel", "UILabel", false},
                              {"messageLabel", "UILabel", false},
                              {"closeButton", "UIButton", true},
                              {"yesButton", "UIButton", true},
                              {"noButton", "UIButton", true}};
    // The widgets lie under the node that follows the slide's bounding widget.
    const LayoutNode* content = Child(prefab.root, "Content");
    ASSERT_NE(content, nullptr);
    for (const Widget& w : widgets) {
        const LayoutNode* node = Child(*content, w.field);
        ASSERT_NE(node, nullptr) << w.field;
        EXPECT_NE(Behaviour(*node, w.kit), nullptr) << w.field;
        bool box = false;
        for (const LayoutComponent& c : node->components)
            box = box || c.boxWidth > 0.0f;
        EXPECT_EQ(box, w.touched) << w.field;
        bool referred = false;
        for (const auto& reference : dialog->references)
            referred = referred || reference.node == std::string("Content/") + w.field;
        EXPECT_TRUE(referred) << w.field;
    }
    // The slide the shell opens a small dialog with.
    bool slide = false;
    for (const LayoutComponent& c : prefab.root.components)
        slide = slide || std::strcmp(c.className, "TweenPosition") == 0 ||
                std::strstr(c.className, "Slide") != nullptr;
    EXPECT_TRUE(slide);
}

} // namespace
