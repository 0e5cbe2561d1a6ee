// The renderer's animation bindings and the game object bounds queries.
#include "RendererTestWorld.h"

#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Renderer/RendererAnimationBinding.h"

#include <cmath>
#include <cstring>

namespace {

// Checks two ways of reaching a renderer from outside: animation curves and bounds queries. A
// curve name goes through ParseAttribute, which packs it into an attribute, then BindValue, which
// resolves that for one renderer, and only then through the get and set calls. Slot curves change
// the renderer's material list, while property curves write its property block and read the
// materials only where the block has no entry. The bounds tests place one object at a time and
// compare its local box with its world box, going from a visible renderer down to no source at
// all.
class BindingTest : public RendererTest {
protected:
    // The base set-up has to run first, as the objects made here live in the world it prepares.
    // The bindings are looked up by class ID and index; the first test of each kind asserts that
    // its lookup did not give null.
    void SetUp() override {
        RendererTest::SetUp();
        go = MakeGameObject("animated");
        renderer = static_cast<TestMeshRenderer*>(Add(*go, kTestMeshRenderer));
        slots = GenericAnimationBindingCache::GetBinding(Renderer::kClassID,
                                                         kRendererMaterialSlotBinding);
        properties = GenericAnimationBindingCache::GetBinding(Renderer::kClassID,
                                                              kRendererMaterialPropertyBinding);
        // Names left out of this table, such as _Missing and _Unknown below, still parse but
        // resolve to no property ID.
        Materials().propertyIDs = {{"_Color", 11}, {"_Glossiness", 12}, {"_Offset", 13}};
    }
    // Generates and resolves a property curve; false when refused.
    bool Bind(const IAnimationBinding* binding, const std::string& name, bool pptr,
              BoundCurve& curve) {
        std::uint32_t attribute = 0;
        if (binding->ParseAttribute(name, pptr, attribute) != 1)
            return false;
        // Parsing knows only the name, so its attribute carries a name hash; this step swaps the
        // hash for the property ID. The get and set calls take the resolved form from the curve
        // together with the target renderer.
        binding->BindValue(*renderer, attribute, curve.customAttribute);
        curve.targetObject = renderer;
        return true;
    }

    GameObject* go = nullptr;
    TestMeshRenderer* renderer = nullptr;
    const IAnimationBinding* slots = nullptr;
    const IAnimationBinding* properties = nullptr;
};

TEST_F(BindingTest, MaterialSlotNames) {
    ASSERT_NE(slots, nullptr);
    std::uint32_t attribute = 0;
    EXPECT_EQ(slots->ParseAttribute("m_Materials.Array.data[2]", true, attribute), 1);
    EXPECT_EQ(attribute, 2u);
    std::uint32_t runtime = 0;
    EXPECT_EQ(slots->BindValue(*renderer, attribute, runtime), 21);
    EXPECT_EQ(runtime, 2u);
    // The first entry is the only one 25 characters long, so it alone is passed as a float curve:
    // its text is valid and it is refused for the curve type. The others are passed as object
    // references and are refused for their text.
    for (const char* refused :
         {"m_Materials.Array.data[2]", "", "m_Materials.Array.data2", "materials.Array.data[1]"})
        EXPECT_EQ(slots->ParseAttribute(refused, std::strlen(refused) != 25, attribute), 0)
            << refused;
    EXPECT_EQ(slots->ParseAttribute("m_Materials.Array.data[-1]", true, attribute), 0);
}

TEST_F(BindingTest, MaterialSlotValuesStayInsideTheSlots) {
    // Valid slots are 0 and 1, so the curve bound to slot 2 further down is the first one past the
    // end.
    renderer->SetMaterialCount(2);
    TestAsset* material = MakeAsset(kTestMaterial, "Swap");
    BoundCurve curve;
    ASSERT_TRUE(Bind(slots, "m_Materials.Array.data[1]", true, curve));
    slots->SetObjectReferenceValue(curve, material->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1), material->GetInstanceID());
    EXPECT_EQ(slots->GetObjectReferenceValue(curve), material->GetInstanceID());
    BoundCurve past;
    // Binding does not check the slot against the material count, so this succeeds. The range is
    // checked on access instead: the write is dropped without growing the list, and the read
    // answers 0.
    ASSERT_TRUE(Bind(slots, "m_Materials.Array.data[2]", true, past));
    slots->SetObjectReferenceValue(past, material->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(slots->GetObjectReferenceValue(past), 0);
    EXPECT_EQ(slots->GetFloatValue(curve), 0.0f);
}

TEST_F(BindingTest, PropertyNamesGiveKindAndComponent) {
    ASSERT_NE(properties, nullptr);
    struct Case {
        const char* name;
        bool bound;
        std::uint32_t kind;
        std::uint32_t component;
        const char* property;
    };
    // The suffix alone picks the kind: r, g, b, a mean a colour component and x, y, z a vector
    // component, numbered from 0, so both .a and a fourth element are 3. A name without a suffix
    // is a plain float. A suffix that is empty, longer than one letter or not a known letter
    // refuses the whole name.
    const Case cases[] = {
        {"material._Color.a", true, kMaterialColorComponent, 3, "_Color"},
        {"material._Color.r", true, kMaterialColorComponent, 0, "_Color"},
        {"material._Offset.z", true, kMaterialVectorComponent, 2, "_Offset"},
        {"material._Offset.x", true, kMaterialVectorComponent, 0, "_Offset"},
        {"material._Glossiness", true, kMaterialFloat, 0, "_Glossiness"},
        {"material._Color.rg", false, 0, 0, ""},
        {"material._Color.q", false, 0, 0, ""},
        {"material._Color.", false, 0, 0, ""},
        {"_Color.a", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::uint32_t attribute = 0;
        const int result = properties->ParseAttribute(c.name, false, attribute);
        EXPECT_EQ(result, c.bound ? 1 : 0) << c.name;
        if (!c.bound)
            continue;
        EXPECT_EQ(attribute >> 30, c.kind) << c.name;
        EXPECT_EQ((attribute >> 28) & 3u, c.component) << c.name;
        // The hash covers only the bare property name, with neither the "material." prefix nor the
        // component suffix, so all components of one property share it.
        EXPECT_EQ(attribute & 0x0FFFFFFFu, HashPropertyName(c.property, std::strlen(c.property)));
    }
    std::uint32_t attribute = 0;
    EXPECT_EQ(properties->ParseAttribute("material._Glossiness", true, attribute), 0);
    // Resolving keeps kind and component and finds the ID; an unknown name matches nothing.
    properties->ParseAttribute("material._Color.a", false, attribute);
    std::uint32_t runtime = 0;
    EXPECT_EQ(properties->BindValue(*renderer, attribute, runtime), 100002);
    // For _Color.a this is 0x7000000B: kind 1 in the top two bits, component 3 in the next two,
    // and ID 11 below them.
    EXPECT_EQ(runtime, (1u << 30) | (3u << 28) | 11u);
    properties->ParseAttribute("material._Unknown", false, attribute);
    properties->BindValue(*renderer, attribute, runtime);
    // The lookup's -1 is cut to 28 bits, so an unresolved property has all ID bits set while its
    // kind and component bits stay usable.
    EXPECT_EQ(runtime & 0x0FFFFFFFu, 0x0FFFFFFFu);
}

TEST_F(BindingTest, WritesGoToThePropertyBlockNeverTheMaterial) {
    TestAsset* shared = MakeAsset(kTestMaterial, "Shared");
    // Keyed by property ID, matching the IDs given to the names in SetUp: 12 is _Glossiness, 11
    // _Color and 13 _Offset.
    shared->properties[12] = {0.25f, 0, 0, 0};
    shared->properties[11] = {0.1f, 0.2f, 0.3f, 0.4f};
    shared->properties[13] = {5, 6, 7, 8};
    renderer->SetMaterial(shared->GetInstanceID(), 0);
    BoundCurve gloss, alpha, offsetZ, missing;
    ASSERT_TRUE(Bind(properties, "material._Glossiness", false, gloss));
    ASSERT_TRUE(Bind(properties, "material._Color.a", false, alpha));
    ASSERT_TRUE(Bind(properties, "material._Offset.z", false, offsetZ));
    ASSERT_TRUE(Bind(properties, "material._Missing", false, missing));
    // Reads fall through to the materials until the block has the property.
    EXPECT_EQ(properties->GetFloatValue(gloss), 0.25f);
    EXPECT_EQ(properties->GetFloatValue(alpha), 0.4f);
    EXPECT_EQ(properties->GetFloatValue(offsetZ), 7.0f);
    EXPECT_EQ(properties->GetFloatValue(missing), 0.0f);
    // Reading alone must not create a block; the first write below does that.
    EXPECT_EQ(renderer->GetPropertyBlockIfExists(), nullptr);

    properties->SetFloatValue(gloss, 0.75f);
    properties->SetFloatValue(offsetZ, -1.0f);
    ASSERT_NE(renderer->GetPropertyBlockIfExists(), nullptr);
    EXPECT_EQ(properties->GetFloatValue(gloss), 0.75f);
    EXPECT_EQ(properties->GetFloatValue(offsetZ), -1.0f);
    // The entry for _Offset is now 0, 0, -1, 0. It is not filled from the material's 5, 6, 7, 8,
    // so animating one component also replaces the others with zeros in the block.
    const float* vector = renderer->GetPropertyBlockIfExists()->FindVector(13);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector[0], 0.0f); // a new 4-wide entry starts at zero
    EXPECT_EQ(shared->properties[12][0], 0.25f);
    // One update for each of the two writes; the four reads before them caused none.
    EXPECT_EQ(Materials().hashUpdates, 2);
    // The batching key follows the animated values.
    const std::uint32_t hash = renderer->GetCustomPropertiesHash();
    EXPECT_NE(hash, 0u);
    properties->SetFloatValue(gloss, 0.5f);
    EXPECT_NE(renderer->GetCustomPropertiesHash(), hash);
    EXPECT_EQ(properties->GetObjectReferenceValue(gloss), 0);
}

TEST_F(BindingTest, ColourComponentsAreLinearInTheBlockInLinearSpace) {
    Materials().linear = true;
    BoundCurve red, alpha;
    ASSERT_TRUE(Bind(properties, "material._Color.r", false, red));
    ASSERT_TRUE(Bind(properties, "material._Color.a", false, alpha));
    properties->SetFloatValue(red, 0.5f);
    properties->SetFloatValue(alpha, 0.5f);
    // Both writes land in the one four-wide entry of _Color, at indices 0 and 3.
    const float* stored = renderer->GetPropertyBlockIfExists()->FindVector(11);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored[0], 0.2140411f, 1e-6f);
    // PropertyBlock::ReplaceColorComponent would convert alpha as well, so the binding has to keep
    // alpha away from that conversion in linear space.
    EXPECT_EQ(stored[3], 0.5f);
    // The read converts back with the engine's own curve (its exponent is a hair off 1/2.4).
    EXPECT_NEAR(properties->GetFloatValue(red), 0.5f, 1e-5f);
    // Alpha is stored unconverted, so it reads back as written.
    EXPECT_EQ(properties->GetFloatValue(alpha), 0.5f);
}

class BoundsTest : public RendererTest {};

TEST_F(BoundsTest, RendererBoundsLocallyAndInWorldSpace) {
    GameObject* go = MakeGameObject("cube");
    auto* r = static_cast<TestMeshRenderer*>(Add(*go, kTestMeshRenderer));
    // The box is a centre and half sizes, so this is a unit cube. Scale 2 makes the world extent
    // 1, and the position moves the centre to x = 10, while the local box shows neither.
    r->localBounds = AABB{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)};
    TransformOf(*go)->SetLocalScale(Vector3f(2, 2, 2));
    TransformOf(*go)->SetLocalPosition(Vector3f(10, 0, 0));
    AABB local, world;
    EXPECT_EQ(CalculateLocalAABBFromRenderer(*go, local), 1);
    EXPECT_NEAR(local.extent.x, 0.5f, 1e-6f);
    EXPECT_NEAR(local.center.x, 0.0f, 1e-6f);
    EXPECT_EQ(Renderer::GetBoundsForScripting(world, *go), 1);
    EXPECT_EQ(world.extent, Vector3f(1, 1, 1));
    EXPECT_EQ(world.center, Vector3f(10, 0, 0));
}

TEST_F(BoundsTest, HiddenOrInactiveRendererFallsBackToTheMesh) {
    // One flag drives both cases: true gives an active object whose renderer is hidden, false a
    // visible renderer on an inactive object. In both the renderer is passed over and the filter's
    // mesh supplies the box.
    for (bool hideRenderer : {true, false}) {
        GameObject* go = MakeGameObject("meshy", hideRenderer);
        auto* r = static_cast<TestMeshRenderer*>(Add(*go, kTestMeshRenderer));
        if (hideRenderer)
            r->SetVisible(false);
        auto* filter = static_cast<TestReferenceComponent*>(Add(*go, kTestMeshFilter));
        TestAsset* mesh = MakeAsset(kTestMesh, "mesh");
        mesh->bounds = AABB{Vector3f(1, 0, 0), Vector3f(1, 2, 3)};
        filter->reference = mesh->GetInstanceID();
        TransformOf(*go)->SetLocalPosition(Vector3f(0, 5, 0));
        AABB local, world;
        EXPECT_EQ(CalculateLocalAABBFromRenderer(*go, local), 1);
        EXPECT_EQ(local.center, Vector3f(1, 0, 0)); // untransformed
        EXPECT_EQ(CalculateWorldAABBForGameObject(*go, world), 1);
        // The mesh centre (1, 0, 0) plus the position (0, 5, 0); without scale or rotation the
        // extent stays the mesh's own.
        EXPECT_EQ(world.center, Vector3f(1, 5, 0));
        EXPECT_EQ(world.extent, Vector3f(1, 2, 3));
    }
}

TEST_F(BoundsTest, SpritesCountOnlyInWorldSpace) {
    GameObject* go = MakeGameObject("sprite");
    auto* r = static_cast<TestSpriteRenderer*>(Add(*go, kTestSpriteRenderer));
    // Hidden so that the box cannot come from the renderer itself and must come from the sprite it
    // refers to.
    r->SetVisible(false);
    TestAsset* sprite = MakeAsset(kTestSprite, "sprite");
    sprite->bounds = AABB{Vector3f(0, 0, 0), Vector3f(2, 1, 0)};
    r->sprite = sprite->GetInstanceID();
    TransformOf(*go)->SetLocalPosition(Vector3f(3, 3, 3));
    AABB local, world;
    // The local query does not consider sprites: it answers 0 and still writes a zero box to its
    // output.
    EXPECT_EQ(CalculateLocalAABBFromRenderer(*go, local), 0);
    EXPECT_EQ(local.extent, Vector3f(0, 0, 0));
    EXPECT_EQ(CalculateWorldAABBForGameObject(*go, world), 1);
    EXPECT_EQ(world.center, Vector3f(3, 3, 3));
    EXPECT_EQ(world.extent, Vector3f(2, 1, 0));
}

TEST_F(BoundsTest, NothingGivesTheZeroBox) {
    GameObject* go = MakeGameObject("empty");
    // Filled with nines so that the zeros below prove the query overwrites its output even when it
    // finds nothing. A caller that ignores the result gets an empty box at the origin, not stale
    // data.
    AABB box{Vector3f(9, 9, 9), Vector3f(9, 9, 9)};
    EXPECT_EQ(Renderer::GetBoundsForScripting(box, *go), 0);
    EXPECT_EQ(box.center, Vector3f(0, 0, 0));
    EXPECT_EQ(box.extent, Vector3f(0, 0, 0));
    EXPECT_EQ(CalculateLocalAABBFromRenderer(*go, box), 0);
}

} // namespace
