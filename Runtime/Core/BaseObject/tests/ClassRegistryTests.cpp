/*
 * Checks the class registry of the test world: derivation queries, lookups by name and ID, lists
 * of derived classes, creation by ID and the effect of registering something twice. Class IDs
 * appear as plain numbers; the large table in the middle gives the name and base of each. Only the
 * last two tests call registration functions. The first of them expects to be ignored, and the
 * second leaves a callback that does nothing, so later tests still find the registry they expect.
 */
#include "TestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using ClassRegistryTest = ObjectWorldTest;

// One query with its expected answer: derived is true if baseID is classID itself or one of its
// direct or indirect bases.
struct DerivationCase {
    int classID;
    int baseID;
    bool derived;
};

// 114 reaches 2 by way of 8, and 28 reaches 130 by way of 27, so indirect bases must count. The
// reversed pairs, such as 4 from 224, must fail. 1 and 2 share the base 18 without deriving from
// each other, and 0 from 0 shows that a class derives from itself.
TEST_F(ClassRegistryTest, DerivationIsOneBitPerPair) {
    const DerivationCase cases[] = {
        {114, 8, true},   {8, 114, false}, {114, 2, true},  {224, 4, true},
        {4, 224, false},  {1, 18, true},   {1, 2, false},   {78, 6, true},
        {78, 9, true},    {104, 3, true},  {104, 6, false}, {135, 56, true},
        {231, 230, true}, {28, 130, true}, {0, 0, true},    {56, 235, false},
    };
    // The IDs go into the message because a failure in the loop would not otherwise show which
    // pair was asked.
    for (const DerivationCase& c : cases)
        EXPECT_EQ(IsDerivedFromClassID(c.classID, c.baseID), c.derived)
            << c.classID << " from " << c.baseID;
}

TEST_F(ClassRegistryTest, EveryRegisteredClassDerivesFromObjectAndItself) {
    int registered = 0;
    for (int id = 0; id < kClassIDRange; ++id) {
        if (!IsClassRegistered(id)) {
            // An ID without a class must not count as derived even from the root class 0.
            EXPECT_FALSE(IsDerivedFromClassID(id, 0)) << id;
            continue;
        }
        ++registered;
        EXPECT_TRUE(IsDerivedFromClassID(id, 0)) << id;
        EXPECT_TRUE(IsDerivedFromClassID(id, id)) << id;
    }
    // Adding or removing a class changes this number and also the table in
    // EveryClassHasItsNameBaseAndKind, whose length is compared with the same count.
    EXPECT_EQ(registered, 125);
}

// 7 belongs to no class: its name is empty and its super class is 0. The root answers 0 too, as
// its own super class, so a 0 alone does not show whether an ID is registered.
TEST_F(ClassRegistryTest, NamesAndSuperClasses) {
    EXPECT_EQ(ClassNameToID("Camera"), 20);
    EXPECT_EQ(ClassNameToID("NoSuchClass"), -1);
    EXPECT_EQ(ClassNameToIDFromString("FerroxBehaviour"), 114);
    EXPECT_EQ(GetClassName(224), "RectTransform");
    EXPECT_EQ(GetClassName(7), "");
    EXPECT_EQ(GetSuperClassID(224), 4);
    EXPECT_EQ(GetSuperClassID(0), 0);
    EXPECT_EQ(GetSuperClassID(7), 0);
    // An ASSERT, since the next two checks dereference the record.
    ASSERT_NE(FindClassRecord(8), nullptr);
    EXPECT_TRUE(FindClassRecord(8)->isAbstract);
    EXPECT_EQ(FindClassRecord(8)->base->classID, 2);
}

// Every registered class with its name, its base (-1: none) and whether it is abstract; an
// abstract class has no factory (the classes of modules this test does not link are entered
// without one as well).
TEST_F(ClassRegistryTest, EveryClassHasItsNameBaseAndKind) {
    struct Row {
        int classID;
        const char* name;
        int baseID;
        bool isAbstract;
    };
    const Row rows[] = {
        {0, "Object", -1, true},
        {1, "GameObject", 18, false},
        {2, "Component", 18, false},
        {3, "LevelGameManager", 9, true},
        {4, "Transform", 2, false},
        {5, "TimeManager", 6, false},
        {6, "GlobalGameManager", 9, true},
        {8, "Behaviour", 2, true},
        {9, "GameManager", 0, true},
        {11, "AudioManager", 6, false},
        {13, "InputManager", 6, false},
        {18, "EditorExtension", 0, false},
        {19, "Physics2DSettings", 6, false},
        {20, "Camera", 8, false},
        {21, "Material", 130, false},
        {23, "MeshRenderer", 25, false},
        {25, "Renderer", 2, true},
        {27, "Texture", 130, true},
        {28, "Texture2D", 27, false},
        {29, "SceneSettings", 3, false},
        {30, "GraphicsSettings", 6, false},
        {33, "MeshFilter", 2, false},
        {43, "Mesh", 130, false},
        {47, "QualitySettings", 6, false},
        {48, "Shader", 49, false},
        {49, "TextAsset", 130, false},
        {50, "Rigidbody2D", 2, false},
        {53, "Collider2D", 8, true},
        {54, "Rigidbody", 2, false},
        {55, "PhysicsManager", 6, false},
        {56, "Collider", 2, true},
        {57, "Joint", 2, true},
        {58, "CircleCollider2D", 53, false},
        {59, "HingeJoint", 57, false},
        {60, "PolygonCollider2D", 69, false},
        {61, "BoxCollider2D", 53, false},
        {62, "PhysicsMaterial2D", 130, false},
        {64, "MeshCollider", 56, false},
        {65, "BoxCollider", 56, false},
        {68, "EdgeCollider2D", 53, false},
        {69, "PolygonColliderBase2D", 53, true},
        {74, "AnimationClip", 207, false},
        {75, "ConstantForce", 8, false},
        {78, "TagManager", 6, false},
        {81, "AudioListener", 180, false},
        {82, "AudioSource", 180, false},
        {83, "AudioClip", 130, false},
        {84, "RenderTexture", 27, false},
        {89, "Cubemap", 28, false},
        {90, "Avatar", 130, false},
        {91, "AnimatorController", 93, false},
        {92, "GUILayer", 8, false},
        {93, "RuntimeAnimatorController", 130, true},
        {94, "ScriptMapper", 6, false},
        {95, "Animator", 8, false},
        {98, "DelayedCallManager", 6, false},
        {104, "RenderSettings", 3, false},
        {108, "Light", 8, false},
        {109, "CGProgram", 49, false},
        {111, "Animation", 8, false},
        {114, "FerroxBehaviour", 8, false},
        {115, "FerroxScript", 49, false},
        {116, "FerroxManager", 6, false},
        {117, "Texture3D", 27, false},
        {124, "FlareLayer", 8, false},
        {126, "NavMeshLayers", 6, false},
        {127, "HaloManager", 3, false},
        {128, "Font", 130, false},
        {129, "PlayerSettings", 6, false},
        {130, "NamedObject", 18, true},
        {134, "PhysicMaterial", 130, false},
        {135, "SphereCollider", 56, false},
        {136, "CapsuleCollider", 56, false},
        {137, "SkinnedMeshRenderer", 25, false},
        {138, "FixedJoint", 57, false},
        {140, "RaycastCollider", 56, false},
        {141, "BuildSettings", 6, false},
        {142, "AssetBundle", 130, false},
        {143, "CharacterController", 56, false},
        {144, "CharacterJoint", 57, false},
        {145, "SpringJoint", 57, false},
        {146, "WheelCollider", 56, false},
        {147, "ResourceManager", 6, false},
        {150, "PreloadData", 130, false},
        {153, "ConfigurableJoint", 57, false},
        {154, "TerrainCollider", 56, false},
        {156, "TerrainData", 130, false},
        {157, "LightmapSettings", 3, false},
        {158, "WebCamTexture", 27, false},
        {160, "InteractiveCloth", 183, false},
        {161, "ClothRenderer", 25, false},
        {163, "SkinnedCloth", 183, false},
        {164, "AudioReverbFilter", 181, false},
        {165, "AudioHighPassFilter", 181, false},
        {166, "AudioChorusFilter", 181, false},
        {167, "AudioReverbZone", 8, false},
        {168, "AudioEchoFilter", 181, false},
        {169, "AudioLowPassFilter", 181, false},
        {170, "AudioDistortionFilter", 181, false},
        {180, "AudioBehaviour", 8, true},
        {181, "AudioFilter", 8, true},
        {183, "Cloth", 8, true},
        {191, "OffMeshLink", 8, false},
        {193, "Tree", 2, false},
        {194, "NavMesh", 130, false},
        {195, "NavMeshAgent", 8, false},
        {196, "NavMeshSettings", 3, false},
        {198, "ParticleSystem", 2, false},
        {199, "ParticleSystemRenderer", 25, false},
        {207, "Motion", 130, true},
        {208, "NavMeshObstacle", 8, false},
        {212, "SpriteRenderer", 25, false},
        {213, "Sprite", 130, false},
        {221, "AnimatorOverrideController", 93, false},
        {222, "CanvasRenderer", 2, false},
        {223, "Canvas", 8, false},
        {224, "RectTransform", 4, false},
        {225, "CanvasGroup", 8, false},
        {229, "AnchoredJoint2D", 230, true},
        {230, "Joint2D", 8, true},
        {231, "SpringJoint2D", 229, false},
        {232, "DistanceJoint2D", 229, false},
        {233, "HingeJoint2D", 229, false},
        {234, "SliderJoint2D", 229, false},
        {235, "WheelJoint2D", 229, false},
    };
    // The count catches a registered class that has no row; the loop below catches a row whose
    // class is absent or different. With distinct IDs in the table, the two together pin the
    // registry to exactly these classes.
    int registered = 0;
    for (int id = 0; id < kClassIDRange; ++id)
        registered += IsClassRegistered(id) ? 1 : 0;
    EXPECT_EQ(registered, static_cast<int>(std::size(rows)));
    for (const Row& row : rows) {
        const ClassTypeRecord* record = FindClassRecord(row.classID);
        ASSERT_NE(record, nullptr) << row.name;
        EXPECT_EQ(record->name, row.name) << row.classID;
        EXPECT_EQ(ClassNameToID(row.name), row.classID) << row.name;
        // The root has a null base, turned into -1 here to match its row.
        EXPECT_EQ(record->base != nullptr ? record->base->classID : -1, row.baseID) << row.name;
        EXPECT_EQ(record->isAbstract, row.isAbstract) << row.name;
        if (row.isAbstract)
            EXPECT_EQ(record->factory, nullptr) << row.name;
    }
}

// 56 is abstract itself: the concrete list leaves it out, while the full list starts with it, as
// the lowest ID of the family. The size check shows that it is the only abstract class among them.
TEST_F(ClassRegistryTest, FindAllDerivedClassesInAscendingOrder) {
    std::vector<int> concrete;
    FindAllDerivedClasses(56, concrete, true);
    EXPECT_EQ(concrete, (std::vector<int>{64, 65, 135, 136, 140, 143, 146, 154}));
    std::vector<int> all;
    FindAllDerivedClasses(56, all, false);
    EXPECT_EQ(all.front(), 56);
    EXPECT_EQ(all.size(), concrete.size() + 1);
}

// 8 and 9 are registered but abstract, and 7 is not registered. Both cases must give null, since
// there is no factory to call.
TEST_F(ClassRegistryTest, AbstractOrUnknownClassesCreateNothing) {
    EXPECT_EQ(CreateObjectFromClassID(8, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
}

// 20 already belongs to Camera, so the call must change nothing: the old name stays, and the new
// one must not enter the name lookup either.
TEST_F(ClassRegistryTest, SecondRegistrationIsIgnored) {
    RegisterClass(20, 2, "NotCamera", 0, nullptr, true);
    EXPECT_EQ(GetClassName(20), "Camera");
    EXPECT_EQ(ClassNameToID("NotCamera"), -1);
}

// The callbacks are plain functions without arguments, so their counts have to be globals.
int g_FirstCallbackRuns = 0;
int g_SecondCallbackRuns = 0;
void FirstCallback() {
    ++g_FirstCallbackRuns;
}
void SecondCallback() {
    ++g_SecondCallbackRuns;
}
void DoNothing() {}

TEST_F(ClassRegistryTest, DuplicateCallbackRegistrationIsLoggedOnceAndReplaces) {
    // Callbacks cannot be unregistered, so each run of this test takes an unregistered class
    // ID that no run has used yet.
    static int s_NextClassID = 233;
    // 233 down to 229 are taken, so the first run gets 228 and a repeat in the same process gets
    // 227.
    while (s_NextClassID > 0 && IsClassRegistered(s_NextClassID))
        --s_NextClassID;
    // The decrement moves the next run past this ID, which holds callbacks from here on.
    const int classID = s_NextClassID--;
    // The search ends at 0 when no free ID is left; the test then stops instead of touching the
    // root class.
    ASSERT_GT(classID, 0);
    const std::string duplicate = "ClassID: " + std::to_string(classID) + " is already registered";
    // The counters outlive a run, so a repeated test would otherwise start from old values.
    g_FirstCallbackRuns = g_SecondCallbackRuns = 0;
    RegisterClassCallbacks(classID, nullptr, nullptr, &FirstCallback, nullptr);
    EXPECT_EQ(CountLogs(duplicate), 0);
    RegisterClassCallbacks(classID, nullptr, nullptr, &SecondCallback, nullptr);
    EXPECT_EQ(CountLogs(duplicate + ". ClassID's have to be unique"), 1);
    // The log does not show which callback was kept. Running the pass does: the second must
    // replace the first, not join it.
    CallClassPostInitCallbacks();
    EXPECT_EQ(g_FirstCallbackRuns, 0);
    EXPECT_EQ(g_SecondCallbackRuns, 1);
    // Every later post-init pass calls this ID's callback too: leave one that does nothing.
    RegisterClassCallbacks(classID, nullptr, nullptr, &DoNothing, nullptr);
}

} // namespace
