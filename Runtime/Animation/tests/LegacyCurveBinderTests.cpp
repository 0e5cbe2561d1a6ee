// The legacy curve binder: key hashes and the curve-key map's indices, the material attribute
// forms, transform binding with the channel mask and the animated-transform list, and writes
// through bound fields, blend shapes and a game object's active state.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationModule.h"
#include "Animation/LegacyCurveBinder.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorldTest.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// Checks the way from a curve's path, class and attribute to a write into an engine object.
// CurveKey identifies an animated value, and CurveKeyMap gives each distinct key an index in order
// of first insertion. The binder then fills an array in which that index is the position of the
// bound target, and SetLegacyBoundValue writes through such an entry. The first tests need only
// keys and maps. The later ones run in an engine world with a recording graphics device and real
// game objects.
TEST(CurveKey, HashIsTheElfHashOfPathXorAttributeAndNeverReserved) {
    // h = (h << 4) + byte per byte, folding the top nibble.
    EXPECT_EQ(ElfHash("a", 1), 0x61u);
    // 0x61 moved up by four bits is 0x610, and adding 0x62 for the second letter gives 0x672.
    EXPECT_EQ(ElfHash("ab", 2), 0x672u);
    // Long enough for the top nibble to fold back.
    EXPECT_EQ(ElfHash("abcdefghij", 10), 0xABAA66Au);
    // A byte above 127 counts sign-extended.
    EXPECT_EQ(ElfHash("a\xff", 2), 0x60Fu);
    // The class ID takes no part in the hash. Keys that differ only in class or script therefore
    // collide, and the map has to tell them apart by comparing the fields.
    const CurveKey key("arm", 4, "m_LocalPosition");
    EXPECT_EQ(key.hash, ElfHash("arm", 3) ^ ElfHash("m_LocalPosition", 15));
    // Equal path and attribute would hash to 0, the empty key's hash: raised to 2.
    EXPECT_EQ(CurveKey("x", 4, "x").hash, 2u);
    // Hash 0 belongs to the table's empty key and 1 to its deleted key, which makes 2 the lowest
    // value a stored key can have.
    EXPECT_EQ(CurveKey("", 4, "").hash, 2u);
}

TEST(CurveKey, SignExtendedBytesFoldIntoTheTopNibble) {
    // 0xff sign-extends to 0xffffffff: g = 0xf0000000 folds back and is then cleared.
    uint32_t h = 0xFFFFFFFFu;
    const uint32_t g = h & 0xF0000000u;
    // Worked through, g >> 24 is 0xF0, so this gives 0xFFFFFF0F, and clearing the top nibble
    // leaves 0x0FFFFF0F.
    h ^= g >> 24;
    h &= ~g;
    EXPECT_EQ(ElfHash("\xff", 1), h);
}

TEST(CurveKeyMap, IndicesFollowFirstInsertionAndKeysCompareEveryField) {
    CurveKeyMap map;
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.Insert(CurveKey("arm", 4, "m_LocalPosition")), 0);
    EXPECT_EQ(map.Insert(CurveKey("arm", 4, "m_LocalRotation")), 1);
    // A second clip animating the same value shares its index.
    EXPECT_EQ(map.Insert(CurveKey("arm", 4, "m_LocalPosition")), 0);
    // Same texts, another class or script: other values.
    EXPECT_EQ(map.Insert(CurveKey("arm", 114, "m_LocalPosition", 7)), 2);
    // The last argument is the script. With 7 and 8 the two keys share path, class, attribute and
    // hash and still get separate indices.
    EXPECT_EQ(map.Insert(CurveKey("arm", 114, "m_LocalPosition", 8)), 3);
    // Keys that hash alike (both raised to 2) stay apart.
    EXPECT_EQ(map.Insert(CurveKey("x", 1, "x")), 4);
    EXPECT_EQ(map.Insert(CurveKey("", 1, "")), 5);
    EXPECT_EQ(map.size(), 6u);
    EXPECT_EQ(map.Find(CurveKey("arm", 114, "m_LocalPosition", 8)), 3);
    EXPECT_EQ(map.Find(CurveKey("leg", 4, "m_LocalPosition")), -1);
    std::vector<int> indices;
    for (const auto& entry : map.Entries())
        indices.push_back(entry.second);
    // The table's own order says nothing about the indices, so they are sorted before comparing.
    // The result must be 0 to 5 without gaps or repeats, because the binder uses them as array
    // positions; it also shows that the failed Find added no entry.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Clearing also restarts the numbering: this key had index 1 before and is 0 as the first one
    // in again.
    map.Init();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.Insert(CurveKey("arm", 4, "m_LocalRotation")), 0);
}

// A key filled in field by field, its hash never computed, would be the table's empty key:
// the map hashes it instead, so it is stored and found like any other.
TEST(CurveKeyMap, AKeyWithoutItsHashIsHashedOnTheWayIn) {
    CurveKeyMap map;
    CurveKey unhashed;
    unhashed.path = "arm";
    unhashed.classID = 4;
    unhashed.attribute = "m_LocalScale";
    // The case depends on a default key having hash 0, so the test ends here if that changes.
    ASSERT_EQ(unhashed.hash, 0u);
    // Another key goes in first so that the unhashed one must get 1. An index of 0 would mean it
    // had been mistaken for this entry.
    EXPECT_EQ(map.Insert(CurveKey("leg", 4, "m_LocalScale")), 0);
    EXPECT_EQ(map.Insert(unhashed), 1);
    EXPECT_EQ(map.Insert(unhashed), 1);
    // Looks the entry up through a normally built key, which works only if the map stored it under
    // the real hash.
    EXPECT_EQ(map.Find(CurveKey("arm", 4, "m_LocalScale")), 1);
    EXPECT_EQ(map.Find(unhashed), 1);
    unhashed.hash = 1; // the deleted key's hash
    EXPECT_EQ(map.Find(unhashed), 1);
    EXPECT_EQ(map.size(), 2u);
}

TEST(CurveKeyMap, GrowsPastItsFirstRoom) {
    CurveKeyMap map;
    // Growing moves entries within the table, but an index once given out must not change. Each
    // new path has to get the next number, however often the table grows on the way.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(map.Insert(CurveKey("bone" + std::to_string(i), 4, "m_LocalScale")), i);
    // Steps of 499 sample seven keys, from bone0 to bone2994, after the last growth.
    for (int i = 0; i < 3000; i += 499)
        EXPECT_EQ(map.Find(CurveKey("bone" + std::to_string(i), 4, "m_LocalScale")), i);
}

// Shared by the install and uninstall steps below, which capture nothing and so have no other way
// to pass the device on. It is valid only between the two.
RecordingGfxDevice* g_Device = nullptr;

class BinderTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimationModule(), &MeshesModule()};
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            // One object serves as both the current and the real device, so it is deleted once,
            // while both pointers have to be reset.
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            // Both accessors are cleared before the delete, so that neither is left pointing at a
            // freed device.
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }
    // The name becomes one segment of a curve path: a node "hand" below "arm" is reached from the
    // root as "arm/hand". A null parent makes the node a root.
    Transform& Node(const char* name, Transform* parent) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
        if (parent != nullptr)
            t->SetParent(parent);
        return *t;
    }
    LegacyCurveBinder& Binder() { return *GetLegacyCurveBinder(); }
};

TEST_F(BinderTest, MaterialAttributeForms) {
    // The object has no renderer. BindCurve still succeeds for class 21, since it only takes the
    // attribute text apart; finding a renderer matters in BindCurves, where the same class stays
    // unbound on a root without one.
    GameObject* go = CreateGameObject("m", "Transform", nullptr);
    // Property indices are given out at run time, so the expected ones are looked up by name and
    // not written as numbers.
    const auto id = [](const char* name) {
        FastPropertyName p;
        p.Init(name);
        return p.index;
    };
    const struct {
        const char* attribute;
        bool bound;
        uint32_t type;
        int material;
        const char* property;
        // Colour letters r, g, b, a and x, y, z, w count from 0 to 3. For a texture, scale takes 0
        // and 1 and offset takes 2 and 3.
        uint32_t component;
    } cases[] = {
        {"_Glossiness", true, kBindMaterialFloat, 0, "_Glossiness", 0},
        {"[2]._Color.g", true, kBindMaterialColor, 2, "_Color", 1},
        {"_Color.r", true, kBindMaterialColor, 0, "_Color", 0},
        {"_Color.rgb", false, 0, 0, "", 0}, // r must end the text
        {"_Color.xyz", true, kBindMaterialColor, 0, "_Color", 0},
        {"_Color.w", true, kBindMaterialColor, 0, "_Color", 3},
        {"_Color.b", true, kBindMaterialColor, 0, "_Color", 2},
        {"_MainTex.scale.y", true, kBindMaterialScaleAndOffset, 0, "_MainTex", 1},
        {"_MainTex.scale.x", true, kBindMaterialScaleAndOffset, 0, "_MainTex", 0},
        {"_MainTex.offset.x", true, kBindMaterialScaleAndOffset, 0, "_MainTex", 2},
        {"[1]._MainTex.offset.y", true, kBindMaterialScaleAndOffset, 1, "_MainTex", 3},
        {"_Color.q", false, 0, 0, "", 0},
        {"[2]_Color", false, 0, 0, "", 0}, // "[" without the "."
        {"[x]._Color", false, 0, 0, "", 0},
        {"[3", false, 0, 0, "", 0},
        {"_Color.", false, 0, 0, "", 0},
        {"", false, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        // The outputs start afresh for each case, so a value left by the previous attribute cannot
        // satisfy the checks.
        void* target = nullptr;
        uint32_t word = 0;
        int property = -1;
        const bool bound = Binder().BindCurve(21, *go, c.attribute, target, word, &property);
        ASSERT_EQ(bound, c.bound) << c.attribute;
        if (!bound)
            continue;
        EXPECT_EQ(word & 0xFu, c.type) << c.attribute;
        // For materials the target is no address but the material's index stored in the pointer,
        // so it must not be dereferenced.
        EXPECT_EQ(reinterpret_cast<intptr_t>(target), c.material) << c.attribute;
        EXPECT_EQ(property, id(c.property)) << c.attribute;
        // The bind word holds the type in its low 4 bits, the property index in the next 24 and
        // the component in the top 4. For "[2]._Color.g" that is the colour type, the index of
        // _Color and component 1, while the 2 travels in the target.
        EXPECT_EQ((word >> 4) & 0xFFFFFFu, uint32_t(id(c.property)) & 0xFFFFFFu) << c.attribute;
        EXPECT_EQ(word >> 28, c.component) << c.attribute;
    }
}

TEST_F(BinderTest, TransformsBindWithTheChannelMaskAndTopmostAnimatedList) {
    Transform& root = Node("root", nullptr);
    Transform& arm = Node("arm", &root);
    Transform& hand = Node("hand", &arm);
    Transform& leg = Node("leg", &root);
    CurveKeyMap map;
    map.Insert(CurveKey("arm/hand", 4, "m_LocalRotation"));
    map.Insert(CurveKey("arm", 4, "m_LocalPosition"));
    map.Insert(CurveKey("nothing/here", 4, "m_LocalPosition"));
    map.Insert(CurveKey("leg", 4, "m_LocalScale"));
    map.Insert(CurveKey("", 21, "_Color.r")); // no renderer on the root
    map.Insert(CurveKey("leg", 4, "m_Unknown"));
    // The outputs are handed over with stale content on purpose: two entries, one with a bind word
    // of 99, the root in the list and a mask of 64. None of it may survive the call.
    std::vector<LegacyBoundCurve> bound(2);
    bound[0].bindWord = 99;
    std::vector<Transform*> animated{&root};
    int mask = 64;
    Binder().BindCurves(map, root, bound, animated, mask);
    ASSERT_EQ(bound.size(), 6u);
    EXPECT_EQ(bound[0].GetBindType(), kBindTransformRotation);
    // The target points straight at the value inside the transform, so the entry is usable only
    // while that transform exists.
    EXPECT_EQ(bound[0].target, &hand.GetLocalRotation());
    EXPECT_EQ(bound[0].targetObject, &hand);
    EXPECT_EQ(bound[0].targetInstanceID, hand.GetInstanceID());
    EXPECT_EQ(bound[1].GetBindType(), kBindTransformPosition);
    EXPECT_EQ(bound[1].target, &arm.GetLocalPosition());
    EXPECT_EQ(bound[3].GetBindType(), kBindTransformScale);
    EXPECT_EQ(bound[3].target, &leg.GetLocalScale());
    // These three fail for different reasons: a path that leads nowhere, a class the object lacks
    // and an attribute the class does not have. They keep their places as empty entries, because
    // dropping them would shift the indices of the others.
    for (size_t i : {size_t(2), size_t(4), size_t(5)}) {
        EXPECT_EQ(bound[i].bindWord, 0u) << i;
        EXPECT_EQ(bound[i].targetInstanceID, 0) << i;
        EXPECT_EQ(bound[i].targetObject, nullptr) << i;
    }
    // The hand's rotation counts in the mask although the hand itself is left out of the list
    // below.
    EXPECT_EQ(mask, kLegacyPositionChannel | kLegacyRotationChannel | kLegacyScaleChannel);
    // The hand is below the animated arm.
    EXPECT_EQ(animated, (std::vector<Transform*>{&arm, &leg}));

    // Rebuilt from scratch on every call.
    CurveKeyMap other;
    other.Insert(CurveKey("arm/hand", 4, "m_LocalRotation"));
    Binder().BindCurves(other, root, bound, animated, mask);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(mask, kLegacyRotationChannel);
    // With no curve on the arm any more, the hand is now the topmost animated transform and
    // appears in the list itself.
    EXPECT_EQ(animated, (std::vector<Transform*>{&hand}));
}

TEST_F(BinderTest, FieldsBlendShapesAndActiveStateBindAndWrite) {
    Transform& root = Node("root", nullptr);
    GameObject* skinned = CreateGameObject("skin", "Transform", "SkinnedMeshRenderer", nullptr);
    auto* skinTransform =
        static_cast<Transform*>(skinned->QueryComponentExactClass(Transform::kClassID));
    skinTransform->SetParent(&root);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        skinned->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    // Shape c uses vertex c and channel c uses shape c, so the two channels stay distinct and
    // "shape1" can only mean index 1.
    for (int c = 0; c < 2; ++c) {
        shapes.vertices.push_back(BlendShapeVertex{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0});
        shapes.shapes.push_back(MeshBlendShape{uint32_t(c), 1, false, false});
        shapes.channels.push_back(MeshBlendShapeChannel{"shape" + std::to_string(c), 0, c, 1});
        shapes.fullWeights.push_back(100.0f);
    }
    // Channel names belong to the mesh, so the renderer needs it before BindCurves can resolve a
    // blendShape attribute.
    renderer->SetMesh(mesh->GetInstanceID());

    CurveKeyMap map;
    map.Insert(CurveKey("skin", 137, "blendShape.shape1"));
    map.Insert(CurveKey("skin", 137, "blendShape.missing")); // generic rule: no such field
    map.Insert(CurveKey("skin", 137, "m_AABB.m_Center.y"));
    map.Insert(CurveKey("skin", 137, "m_UpdateWhenOffscreen"));
    map.Insert(CurveKey("skin", 137, "m_Quality")); // an int: not animatable
    map.Insert(CurveKey("skin", 1, "m_IsActive"));
    map.Insert(CurveKey("skin", 1, "m_Layer")); // an int field of the game object
    std::vector<LegacyBoundCurve> bound;
    std::vector<Transform*> animated;
    int mask = 0;
    Binder().BindCurves(map, root, bound, animated, mask);
    ASSERT_EQ(bound.size(), 7u);
    // Only transform curves feed the list and the mask, and this map has none.
    EXPECT_TRUE(animated.empty());
    EXPECT_EQ(mask, 0);

    // A blend shape's bind word carries the channel index above the 4 type bits, here 1 for
    // "shape1". The object to write to is the renderer, not the mesh.
    EXPECT_EQ(bound[0].bindWord, kBindBlendShape | (1u << 4));
    EXPECT_EQ(bound[0].targetObject, renderer);
    EXPECT_TRUE(SetLegacyBoundValue(bound[0], 40.0f));
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 40.0f);

    EXPECT_EQ(bound[1].bindWord, 0u);
    // Writing through an unbound entry is allowed: it returns false, so a caller can run over the
    // whole array.
    EXPECT_FALSE(SetLegacyBoundValue(bound[1], 1.0f));

    EXPECT_EQ(bound[2].GetBindType(), kBindFloat);
    EXPECT_TRUE(SetLegacyBoundValue(bound[2], 2.5f));
    EXPECT_EQ(renderer->GetLocalSkinAABB().center.y, 2.5f);

    EXPECT_EQ(bound[3].GetBindType(), kBindFloatToBool);
    // The flag is not simply "not zero": 0.5 turns it on while 0.0005 turns it off, so tiny
    // remainders of a curve count as false.
    EXPECT_TRUE(SetLegacyBoundValue(bound[3], 0.5f));
    EXPECT_TRUE(renderer->GetUpdateWhenOffscreen());
    EXPECT_TRUE(SetLegacyBoundValue(bound[3], 0.0005f));
    EXPECT_FALSE(renderer->GetUpdateWhenOffscreen());

    EXPECT_EQ(bound[4].bindWord, 0u);

    EXPECT_EQ(bound[5].GetBindType(), kBindGameObjectActive);
    // The target here is the game object itself and not one of its components.
    EXPECT_EQ(bound[5].targetObject, skinned);
    EXPECT_TRUE(SetLegacyBoundValue(bound[5], 0.0f));
    EXPECT_FALSE(skinned->IsSelfActive());
    // A negative value activates as well, so the sign does not matter, only the distance from 0.
    EXPECT_TRUE(SetLegacyBoundValue(bound[5], -1.0f));
    EXPECT_TRUE(skinned->IsSelfActive());

    EXPECT_EQ(bound[6].bindWord, 0u);
}

// A key naming the renderer base class reaches a skinned and a plain mesh renderer: each is
// bound through the fields of its own class, so a field only the skinned one has binds there
// (whichever is bound first) and stays unbound on the other.
TEST_F(BinderTest, FieldsAreFoundInTheTargetsOwnClass) {
    Transform& root = Node("root", nullptr);
    GameObject* skinned = CreateGameObject("skin", "Transform", "SkinnedMeshRenderer", nullptr);
    GameObject* plain = CreateGameObject("plain", "Transform", "MeshRenderer", nullptr);
    for (GameObject* go : {skinned, plain})
        static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID))
            ->SetParent(&root);
    CurveKeyMap map;
    // Class 25 is the renderer base class. The returned indices are kept because they are the
    // positions of the two results in the bound array.
    const int skinnedFlag = map.Insert(CurveKey("skin", 25, "m_UpdateWhenOffscreen"));
    const int plainFlag = map.Insert(CurveKey("plain", 25, "m_UpdateWhenOffscreen"));
    // A binder of its own instead of the world's, so nothing bound earlier can influence how the
    // two fields are looked up.
    LegacyCurveBinder binder;
    std::vector<LegacyBoundCurve> bound;
    std::vector<Transform*> animated;
    int mask = 0;
    binder.BindCurves(map, root, bound, animated, mask);
    ASSERT_EQ(bound.size(), 2u);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        skinned->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
    EXPECT_EQ(bound[skinnedFlag].GetBindType(), kBindFloatToBool);
    EXPECT_EQ(bound[skinnedFlag].targetObject, renderer);
    // The skinned renderer's field must not be applied to the plain one: its offset would point at
    // other data in an object of another class.
    EXPECT_EQ(bound[plainFlag].bindWord, 0u);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
