// Stencil masking on a real canvas: stencil values by mask depth (1, 3, 255 under nine), the
// plain material when not maskable, under no mask or under a disabled one; shared counted
// copies; a mask's colour-mask copy; a material without stencil properties; disabling a mask.
#include "UIDrawingTest.h"

#include "UI/CanvasRenderer.h"

#include "engine-api/UI/Image.h"
#include "engine-api/UI/Mask.h"

#include <string>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::Canvas;
using OndraEngine::GameObject;
using OndraEngine::Material;
using OndraEngine::Object;
using OndraEngine::Transform;
using OndraEngine::UI::Image;
using OndraEngine::UI::Mask;
using OndraEngine::UI::StencilMaterial;

// Builds chains of masks with image leaves below them and reads back the material each graphic
// ends up with. Graphics start from stencilBase, so a different object from get_material() means a
// stencil copy was made. Leaf copies are shared and counted by StencilMaterial, while a mask
// replaces its own copy on each read of the rendering material. Destroyed copies go away at the
// end of a frame, so tests run Frame() before checking that one is gone.
class UIMaskTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on without
        // its base material.
        ASSERT_EQ(Raised([&] { stencilBase = NewMaterial("Test/UIStencil", "base"); }), "");
    }
    // A chain of `depth` masks under the canvas, each drawing an image; returns the innermost.
    Ref<Transform> MaskChain(int depth) {
        Ref<Transform> parent = root;
        for (int i = 0; i < depth; ++i) {
            Ref<GameObject> go = Child(parent.Get(), ("mask" + std::to_string(i)).c_str());
            go->AddComponent<Image>()->set_material(stencilBase.Get());
            // Appended from the outside in, so masks[0] is the outermost mask. The list is not
            // emptied here: a test that builds several chains clears it first.
            masks.push_back(go->AddComponent<Mask>());
            parent = go->get_transform();
        }
        return parent;
    }
    // The image keeps the base material as its own; what get_material() answers also depends on
    // the masks above the parent.
    Ref<Image> Leaf(Transform* parent, const char* name = "leaf") {
        Ref<Image> image = Child(parent, name)->AddComponent<Image>();
        image->set_material(stencilBase.Get());
        return image;
    }
    // Asks the native renderer behind the script object for its flag, so it shows what was really
    // passed down and not just the Mask component's state. The mask's object needs a
    // CanvasRenderer.
    static bool IsMask(Mask* mask) {
        auto renderer = mask->get_gameObject()->GetComponent<OndraEngine::CanvasRenderer>();
        return static_cast<::CanvasRenderer*>(GetScriptingObjectCachedPtr(renderer.Get()))
            ->GetIsMask();
    }
    Ref<Material> stencilBase;
    std::vector<Ref<Mask>> masks;
};

TEST_F(UIMaskTest, StencilValueByMaskDepth) {
    const struct {
        int depth;
        float stencil;
    } cases[] = {{1, 1.0f}, {2, 3.0f}, {3, 7.0f}, {8, 255.0f}, {9, 255.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        masks.clear();
        Ref<Image> leaf = Leaf(MaskChain(c.depth).Get());
        Ref<Material> used = leaf->get_material();
        // The checks below are only meaningful on a copy, so the case stops if the base itself
        // came back.
        ASSERT_NE(used.Get(), stencilBase.Get());
        EXPECT_EQ(FloatOf(used.Get(), "_Stencil"), c.stencil);
        EXPECT_EQ(FloatOf(used.Get(), "_StencilComp"), 3.0f);
        EXPECT_EQ(FloatOf(stencilBase.Get(), "_Stencil"), 0.0f) << "the base is untouched";
        EXPECT_EQ(Text(used->get_name()),
                  "Stencil " + std::to_string(static_cast<int>(c.stencil)) + " (base)");
        // The depth is capped along with the value: nine masks report 8.
        EXPECT_EQ(leaf->GetStencilForGraphic(), std::min(c.depth, 8));
    }
}

TEST_F(UIMaskTest, PlainMaterialWhenNotMaskedOrNotMaskable) {
    // No mask above.
    EXPECT_EQ(Leaf(root.Get(), "free")->get_material().Get(), stencilBase.Get());
    // Not maskable from the start.
    Ref<Transform> inner = MaskChain(1);
    Ref<Image> off = Child(inner.Get(), "off")->AddComponent<Image>();
    off->set_material(stencilBase.Get());
    // Turned off before the material is first read, so no masked state has been worked out that
    // could linger.
    off->set_maskable(false);
    EXPECT_EQ(off->get_material().Get(), stencilBase.Get());
    // Under a disabled mask: included, depth 0, no copy.
    Ref<Image> leaf = Leaf(inner.Get());
    masks[0]->set_enabled(false);
    EXPECT_EQ(leaf->get_material().Get(), stencilBase.Get());
    // Neither the unmasked, the unmaskable nor the disabled-mask graphic holds an entry.
    EXPECT_EQ(StencilMaterial::EntryCount(), 0);
}

TEST_F(UIMaskTest, SettingMaskableOffKeepsTheCopyUntilRecalculated) {
    Ref<Image> leaf = Leaf(MaskChain(1).Get());
    Ref<Material> copy = leaf->get_material();
    ASSERT_NE(copy.Get(), stencilBase.Get());
    leaf->set_maskable(false); // dirties the material: the copy is released, state kept
    // Reading the material makes the copy again from the remembered depth, so the value is still 1
    // although maskable is now off.
    EXPECT_EQ(FloatOf(leaf->get_material().Get(), "_Stencil"), 1.0f);
    leaf->ParentMaskStateChanged(); // a recalculation trigger
    EXPECT_EQ(leaf->get_material().Get(), stencilBase.Get());
}

TEST_F(UIMaskTest, CopiesAreSharedAndCounted) {
    Ref<Transform> inner = MaskChain(1);
    Ref<Image> a = Leaf(inner.Get(), "a");
    Ref<Image> b = Leaf(inner.Get(), "b");
    Ref<Material> copyA = a->get_material();
    Ref<Material> copyB = b->get_material();
    // Same base and same stencil value: both leaves get one object, not two equal ones.
    EXPECT_EQ(copyA.Get(), copyB.Get());
    // The entries are static and not per canvas, so an exact count also relies on no other graphic
    // holding a copy.
    ASSERT_EQ(StencilMaterial::EntryCount(), 1);
    EXPECT_EQ(StencilMaterial::Entry(0)->count, 2);
    a->set_enabled(false);
    ASSERT_EQ(StencilMaterial::EntryCount(), 1);
    EXPECT_EQ(StencilMaterial::Entry(0)->count, 1);
    // The conversion asks whether the engine object is still alive, which a non-null Ref alone
    // does not tell. One user remains, so the copy must survive.
    EXPECT_TRUE(Object::op_Implicit(copyB.Get()));
    b->set_enabled(false);
    EXPECT_EQ(StencilMaterial::EntryCount(), 0);
    // The entry is gone at once, but the object itself lives until this frame ends.
    Frame(); // the player destroys at the end of the frame
    EXPECT_FALSE(Object::op_Implicit(copyB.Get())) << "the last release destroys the copy";
    // Releasing what no entry holds does nothing.
    StencilMaterial::Remove(stencilBase.Get());
    StencilMaterial::Remove(nullptr);
    // The base was never an entry, so the stray release must not destroy it.
    EXPECT_TRUE(Object::op_Implicit(stencilBase.Get()));
}

TEST_F(UIMaskTest, MaskGraphicColourMaskFollowsShowMaskGraphic) {
    MaskChain(1);
    Ref<Image> maskImage = masks[0]->get_gameObject()->GetComponent<Image>();
    // Each read makes a new copy for the mask and gives up the one before, so this reference only
    // holds a live material until the next read.
    Ref<Material> shown = maskImage->get_materialForRendering();
    EXPECT_EQ(FloatOf(shown.Get(), "_ColorMask"), 15.0f);
    // The two spaces are part of the name, and the comparison is exact.
    EXPECT_EQ(Text(shown->get_name()), "Mask  (base)");
    masks[0]->set_showMaskGraphic(false);
    Ref<Material> hidden = maskImage->get_materialForRendering();
    // Hiding the mask's graphic only turns off its colour output; the object still masks, as the
    // last check of this test shows.
    EXPECT_EQ(FloatOf(hidden.Get(), "_ColorMask"), 0.0f);
    Frame();
    EXPECT_FALSE(Object::op_Implicit(shown.Get())) << "each read replaces the copy";
    EXPECT_TRUE(IsMask(masks[0].Get()));
}

TEST_F(UIMaskTest, MaterialWithoutStencilPropertiesIsWarnedAndDrawnPlain) {
    Ref<Material> plain = NewMaterial("Test/UIPlain", "flat");
    Ref<Image> leaf = Leaf(MaskChain(1).Get());
    leaf->set_material(plain.Get());
    // A leaf falls back to the very material it was given, and no entry is left behind for it.
    EXPECT_EQ(leaf->get_material().Get(), plain.Get());
    EXPECT_NE(Logged().find("Material flat doesn't have stencil properties"), std::string::npos)
        << Logged();
    EXPECT_EQ(StencilMaterial::EntryCount(), 0);
    // A mask graphic without a colour mask: warned, the copy still used.
    Ref<GameObject> maskObject = Child(root.Get(), "plainMask");
    Ref<Image> maskImage = maskObject->AddComponent<Image>();
    maskImage->set_material(plain.Get());
    maskObject->AddComponent<Mask>();
    Ref<Material> copy = maskImage->get_materialForRendering();
    // Unlike the leaf above, the mask keeps its copy in spite of the warning.
    EXPECT_NE(copy.Get(), plain.Get());
    EXPECT_NE(Logged().find("doesn't have color mask"), std::string::npos) << Logged();
}

TEST_F(UIMaskTest, MaskHandedNoBaseMaterialMakesNoCopy) {
    MaskChain(1);
    Ref<Image> maskImage = masks[0]->get_gameObject()->GetComponent<Image>();
    // This first read gives the mask a copy to lose; without it the check after the frame would
    // prove nothing.
    Ref<Material> shown = maskImage->get_materialForRendering();
    ASSERT_TRUE(Object::op_Implicit(shown.Get()));
    // Without a base there is nothing to copy and null comes back, yet the call still gives up the
    // copy made above.
    EXPECT_EQ(masks[0]->GetModifiedMaterial(nullptr).Get(), nullptr);
    Frame();
    EXPECT_FALSE(Object::op_Implicit(shown.Get())) << "the previous copy is still released";
}

TEST_F(UIMaskTest, DisablingAMaskClearsItAndRecalculatesBelow) {
    Ref<Image> leaf = Leaf(MaskChain(2).Get());
    EXPECT_EQ(FloatOf(leaf->get_material().Get(), "_Stencil"), 3.0f);
    EXPECT_TRUE(IsMask(masks[0].Get()));
    masks[0]->set_enabled(false);
    // The renderer's flag drops as soon as the mask is disabled, with no frame in between.
    EXPECT_FALSE(IsMask(masks[0].Get()));
    // Only the inner mask still counts, so the leaf goes from depth 2 (value 3) to depth 1 (value
    // 1).
    EXPECT_EQ(FloatOf(leaf->get_material().Get(), "_Stencil"), 1.0f);
    EXPECT_FALSE(masks[0]->MaskEnabled());
    // Disabling the outer mask leaves the inner one masking on its own.
    EXPECT_TRUE(masks[1]->MaskEnabled());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
