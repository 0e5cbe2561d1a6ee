// The particle system as an object: its four transfers agree with each other (the type tree
// walks the written stream to its end), a system written into a real serialized file by the
// project's writer loads back with its settings and modules, copies go through the type-tree
// check, and cloning redirects the references of the shape, collision and sub-emitter modules.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Files/FileUtilities.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticlesModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Scene/AddComponent.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "Serialize/TypeTree.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace {

// Gives a particle system values away from its defaults, sends it through the ways an object's
// data travels (raw bytes, type tree, serialized copy, file on disk, clone) and checks what
// arrives. Decorate and ExpectDecorated are a matched pair, so a value changed in one has to
// change in the other. MakeSystem supplies paused systems for both. A derived fixture adds a
// temporary folder and a persistent manager for the test that loads from disk, and WalkNode reads
// a byte stream with the type tree as its sole guide.
class ParticleFileTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ParticlesModule()};
        return options;
    }

    // The null pointer ends the list of component names. A newly added system starts playing from
    // its awake, so it is paused here before a test touches its values.
    ParticleSystem* MakeSystem(const char* name = "Emitter") {
        GameObject* go = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        auto* system =
            static_cast<ParticleSystem*>(go->QueryComponentExactClass(ParticleSystem::kClassID));
        system->Pause();
        return system;
    }

    // Values away from every default, in settings and in modules of each kind of field.
    static void Decorate(ParticleSystem& system) {
        ParticleSystemSettings& s = system.GetSettings();
        s.lengthInSec = 3.5f;
        s.startDelay = 0.25f;
        s.speed = 1.5f;
        s.randomSeed = 4242;
        s.looping = false;
        s.prewarm = true;
        s.playOnAwake = false;
        s.moveWithTransform = false;
        system.GetInitialModule().startLifetime.scalar = 2.75f;
        system.GetInitialModule().maxNumParticles = 321;
        system.GetShapeModule().type = 2;
        system.GetShapeModule().radius = 4.0f;
        EmissionModule& emission = system.GetEmissionModule();
        emission.rate.scalar = 17.0f;
        emission.burstCountUsed = 2;
        // Entry 1 is the last one in use when burstCountUsed is 2, so a transfer that carried just
        // the first burst would be noticed.
        emission.burstCount[1] = 9;
        emission.burstTime[1] = 1.25f;
        SizeModule& size = system.GetSizeModule();
        size.enabled = true;
        size.curve.minMaxState = 1;
        KeyframeTpl<float> keys[3];
        keys[0].time = 0.0f;
        keys[0].value = 0.5f;
        keys[1].time = 0.5f;
        keys[1].value = 1.0f;
        keys[2].time = 1.0f;
        keys[2].value = 0.25f;
        // The second pointer is one past the last key, so three keys are assigned: 0.5 at time 0,
        // 1.0 at time 0.5 and 0.25 at time 1.
        size.curve.maxCurve.Assign(keys, keys + 3);
        // Runs after the keys are assigned and minMaxState is set, because the call works on the
        // finished curve and is handed that state.
        size.curve.BuildFastForm(size.curve.scalar, size.curve.minMaxState);
        system.GetColorModule().enabled = true;
        // The four bytes differ from each other, so a colour whose bytes arrive in another order
        // does not compare equal.
        system.GetColorModule().gradient.maxColor = 0x80402010u;
        system.GetRotationBySpeedModule().rangeY = 7.0f;
        system.GetExternalForcesModule().enabled = true;
        system.GetExternalForcesModule().multiplier = 3.0f;
        system.GetCollisionModule().dampen = 0.375f;
        system.GetCollisionModule().collisionMessages = true;
    }

    // Checks the values set by Decorate. The floats are compared exactly, since a transfer should
    // hand over the same value and not a near one.
    static void ExpectDecorated(ParticleSystem& system) {
        ParticleSystemSettings& s = system.GetSettings();
        EXPECT_EQ(s.lengthInSec, 3.5f);
        EXPECT_EQ(s.startDelay, 0.25f);
        EXPECT_EQ(s.speed, 1.5f);
        EXPECT_EQ(s.randomSeed, 4242u);
        EXPECT_FALSE(s.looping);
        EXPECT_TRUE(s.prewarm);
        EXPECT_FALSE(s.playOnAwake);
        EXPECT_FALSE(s.moveWithTransform);
        EXPECT_EQ(system.GetInitialModule().startLifetime.scalar, 2.75f);
        EXPECT_EQ(system.GetInitialModule().maxNumParticles, 321);
        EXPECT_EQ(system.GetShapeModule().type, 2);
        EXPECT_EQ(system.GetShapeModule().radius, 4.0f);
        EXPECT_EQ(system.GetEmissionModule().rate.scalar, 17.0f);
        EXPECT_EQ(system.GetEmissionModule().burstCountUsed, 2);
        EXPECT_EQ(system.GetEmissionModule().burstCount[1], 9);
        EXPECT_EQ(system.GetEmissionModule().burstTime[1], 1.25f);
        SizeModule& size = system.GetSizeModule();
        EXPECT_TRUE(size.enabled);
        EXPECT_EQ(size.curve.minMaxState, 1);
        // The count is asserted before keys 1 and 2 are read. A failed ASSERT returns from this
        // helper alone: the checks below it are skipped, while the calling test carries on.
        ASSERT_EQ(size.curve.maxCurve.GetKeyCount(), 3);
        EXPECT_EQ(size.curve.maxCurve.GetKey(1).value, 1.0f);
        EXPECT_EQ(size.curve.maxCurve.GetKey(2).value, 0.25f);
        EXPECT_TRUE(system.GetColorModule().enabled);
        EXPECT_EQ(system.GetColorModule().gradient.maxColor, 0x80402010u);
        EXPECT_EQ(system.GetRotationBySpeedModule().rangeY, 7.0f);
        EXPECT_TRUE(system.GetExternalForcesModule().enabled);
        EXPECT_EQ(system.GetExternalForcesModule().multiplier, 3.0f);
        EXPECT_EQ(system.GetCollisionModule().dampen, 0.375f);
        EXPECT_TRUE(system.GetCollisionModule().collisionMessages);
    }
};

Transform& TransformOf(ParticleSystem& system) {
    return *static_cast<Transform*>(system.GetGameObjectPtr()->GetTransformComponent());
}

// Walks one node of a type tree over the stream as a reader led by the tree would: leaves
// take their byte size, arrays their stored count of elements, aligned nodes round up.
bool WalkNode(const TypeTree& node, const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    if (node.m_IsArray != 0) {
        // The bound is tested before the count is copied out, so a tree that runs off the stream
        // gives false and not a read past the buffer. An array node must have exactly two
        // children, of which the last describes one element.
        if (at + 4 > bytes.size() || node.m_Children.size() != 2)
            return false;
        std::int32_t count = 0;
        std::memcpy(&count, bytes.data() + at, 4);
        at += 4;
        // A negative count would make the loop below do nothing and pass for an empty array, so it
        // is refused here. A count of zero is valid and consumes just the four count bytes.
        if (count < 0)
            return false;
        const TypeTree& element = node.m_Children.back();
        for (std::int32_t i = 0; i < count; ++i)
            if (!WalkNode(element, bytes, at))
                return false;
    } else if (node.m_Children.empty()) {
        // A leaf without a positive size cannot move the cursor, so the walk stops instead of
        // going on from a wrong place.
        if (node.m_ByteSize <= 0)
            return false;
        // The cursor may now lie past the end. Nothing is read from the stream for a leaf, and the
        // test at the end of the function catches the overrun.
        at += std::size_t(node.m_ByteSize);
    } else {
        for (const TypeTree& child : node.m_Children)
            if (!WalkNode(child, bytes, at))
                return false;
    }
    // Rounds up to a multiple of four counted from the start of the stream: 5 becomes 8, and 8
    // stays 8.
    if ((node.m_MetaFlag & kMetaAlignBytes) != 0)
        at = (at + 3) & ~std::size_t(3);
    // Tested after the rounding, so the padding has to be present in the stream too. A one-byte
    // aligned leaf that ends a 9-byte stream moves the cursor to 12 and fails.
    return at <= bytes.size();
}

TEST_F(ParticleFileTest, TheTypeTreeDescribesTheWrittenStream) {
    ParticleSystem* system = MakeSystem();
    Decorate(*system);
    std::vector<std::uint8_t> bytes;
    // The stream and the tree below are produced with the same flags, 0, so that both describe the
    // same layout.
    WriteObjectToBytes(*system, bytes, 0);
    TypeTree tree;
    GenerateTypeTreeOfObject(*system, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "ParticleSystem");
    std::size_t at = 0;
    ASSERT_TRUE(WalkNode(tree, bytes, at));
    // A tree with too few fields stops before the end and fails here. One with too many already
    // fails inside WalkNode.
    EXPECT_EQ(at, bytes.size());

    // Modules nest under their class names; curves, gradients and references under theirs.
    struct Expected {
        const char* path;
        const char* type;
    };
    const Expected expected[] = {
        {"m_GameObject", "PPtr<GameObject>"},
        {"lengthInSec", "float"},
        {"moveWithTransform", "bool"},
        {"InitialModule", "InitialModule"},
        {"InitialModule.startLifetime", "MinMaxCurve"},
        {"InitialModule.startLifetime.maxCurve", "AnimationCurve"},
        {"InitialModule.startColor.maxGradient", "Gradient"},
        {"InitialModule.startColor.minColor.rgba", "unsigned int"},
        {"InitialModule.maxNumParticles", "int"},
        {"ShapeModule.m_Mesh", "PPtr<Mesh>"},
        {"ShapeModule.m_Mesh.m_PathID", "int"},
        {"EmissionModule.cnt3", "UInt16"},
        {"EmissionModule.m_BurstCount", "UInt8"},
        {"UVModule.frameOverTime", "MinMaxCurve"},
        {"ClampVelocityModule.magnitude", "MinMaxCurve"},
        {"SizeBySpeedModule.range", "Vector2f"},
        {"RotationBySpeedModule.range.y", "float"},
        {"ColorBySpeedModule.range.x", "float"},
        {"ExternalForcesModule.multiplier", "float"},
        {"CollisionModule.plane5", "PPtr<Transform>"},
        {"CollisionModule.collidesWith", "BitField"},
        {"CollisionModule.collidesWith.m_Bits", "unsigned int"},
        {"CollisionModule.collisionMessages", "bool"},
        {"SubModule", "SubModule"},
    };
    for (const Expected& e : expected) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, e.path);
        // Asserted for each path, because the next line reads through the pointer. The path is
        // streamed so that a failure names the entry.
        ASSERT_NE(node, nullptr) << e.path;
        EXPECT_EQ(node->m_Type, e.type) << e.path;
    }
    // The sixteen modules follow the settings in file order.
    const char* const modules[] = {"InitialModule",
                                   "ShapeModule",
                                   "EmissionModule",
                                   "SizeModule",
                                   "RotationModule",
                                   "ColorModule",
                                   "UVModule",
                                   "VelocityModule",
                                   "ForceModule",
                                   "ExternalForcesModule",
                                   "ClampVelocityModule",
                                   "SizeBySpeedModule",
                                   "RotationBySpeedModule",
                                   "ColorBySpeedModule",
                                   "CollisionModule",
                                   "SubModule"};
    // A module is recognised by having the same type and name. Settings such as lengthInSec, whose
    // type is float, drop out, and the order of the children is kept.
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Type == child.m_Name)
            names.push_back(child.m_Name);
    // The sizes must agree before the loop, which uses an index into names to read modules as
    // well.
    ASSERT_EQ(names.size(), std::size(modules));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], modules[i]);
    // Six sub-emitter references, each a (file ID, path ID) pair.
    const TypeTree* sub = FindTypeTreeNodeByPath(tree, "SubModule");
    ASSERT_NE(sub, nullptr);
    int references = 0;
    for (const TypeTree& child : sub->m_Children)
        references += child.m_Type == "PPtr<ParticleSystem>" ? 1 : 0;
    EXPECT_EQ(references, 6);
    // This lookup needs no null check: ShapeModule.m_Mesh was found above, so its parent node
    // exists.
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "ShapeModule")->m_Version, 2);
    const TypeTree* range = FindTypeTreeNodeByPath(tree, "RotationBySpeedModule.range");
    ASSERT_NE(range, nullptr);
    // The bit is set on the range node and clear on its first child, so the flag belongs to the
    // pair as a whole and is not handed down to x.
    EXPECT_NE(range->m_MetaFlag & 0x200000u, 0u);
    EXPECT_EQ(range->m_Children.front().m_MetaFlag & 0x200000u, 0u);
}

// The destination starts out with default values, so the decorated ones can only have come from
// the copy. The name belongs to the game object and not to the system, which is why it stays
// "Destination".
TEST_F(ParticleFileTest, CopySerializedCarriesTheModules) {
    ParticleSystem* source = MakeSystem("Source");
    Decorate(*source);
    ParticleSystem* destination = MakeSystem("Destination");
    CopySerialized(*source, *destination);
    ExpectDecorated(*destination);
    EXPECT_EQ(destination->GetGameObjectPtr()->GetName(), std::string("Destination"));
}

TEST_F(ParticleFileTest, ACutShortStreamIsReportedAndLeavesValidSettings) {
    ParticleSystem* source = MakeSystem("Source");
    Decorate(*source);
    std::vector<std::uint8_t> bytes;
    WriteObjectToBytes(*source, bytes, 0);
    // Every cut: inside the settings, inside a curve's key array, in the last module.
    for (std::size_t keep : {std::size_t(10), bytes.size() / 3, bytes.size() - 3}) {
        // Keeps the first bytes of a complete stream, so the data is valid up to the cut. The cast
        // is there because iterator offsets are signed.
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
        // Each cut gets a fresh target, so values read in an earlier pass cannot hide a missing
        // one.
        ParticleSystem* target = MakeSystem("Target");
        // Created after the target, so the count below covers the read and not the creation of the
        // system.
        EngineLogCapture log;
        ReadObjectFromBytes(*target, cut, 0);
        // One message for the whole read, however many fields lie behind the cut.
        EXPECT_EQ(log.Count("Error while reading serialized data."), 1) << keep;
        // The source holds 3.5 and 321, but a field behind the cut never receives its value. The
        // checks therefore ask for the valid range and not for the decorated values.
        EXPECT_GE(target->GetSettings().lengthInSec, 0.1f) << keep;
        EXPECT_GE(target->GetInitialModule().maxNumParticles, 0) << keep;
    }
}

// A system written into a real serialized file by the project's writer, loaded by the
// persistent manager when its instance ID is first resolved.
class ParticleSerializedFileTest : public ParticleFileTest {
protected:
    // A relative name. It is found because SetUp makes the temporary folder the current directory,
    // while the test writes the file by its full path in that same folder.
    static constexpr const char* kFile = "particles.assets";
    // The base class builds the world first, since the question whether a persistent manager
    // exists makes sense only after that.
    void SetUp() override {
        ParticleFileTest::SetUp();
        // The particle module alone boots no file layer: this test brings its own.
        if (GetPersistentManager() == nullptr) {
            CreatePersistentManager();
            m_OwnsManager = true;
        }
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/particle-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_PreviousDirectory = GetCurrentDirectory();
        SetCurrentDirectory(m_Folder);
    }
    // Undoes SetUp from the inside out. The loaded object goes while the manager can still map its
    // ID, the current directory moves away before the folder is deleted, and the world is torn
    // down last.
    void TearDown() override {
        if (Object* loaded = FindObjectByInstanceIDNoLock(IDInFile(1)))
            DestroySingleObject(loaded);
        SetCurrentDirectory(m_PreviousDirectory);
        const std::string remove = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(std::system(remove.c_str()), 0);
        // A manager that was already there when SetUp ran belongs to someone else and is left
        // alone.
        if (m_OwnsManager)
            DestroyPersistentManager();
        ParticleFileTest::TearDown();
    }
    PersistentManager& Manager() { return *GetPersistentManager(); }
    // Both the loading test and TearDown use this mapping, and they rely on the same file and path
    // ID giving the same instance ID.
    int IDInFile(int pathID) { return Manager().InstanceIDFromPathAndLocalID(kFile, pathID); }
    // Produces the object's bytes as they stand inside a serialized file. An empty file is
    // registered in memory under the test's file name and made the active one for the duration of
    // the write.
    std::vector<std::uint8_t> Encode(Object& object) {
        serialized_file_writer::SerializedFileWriter empty;
        std::vector<std::uint8_t> header = empty.Build();
        // The stream is given a pointer to the header's memory, so header has to stay alive until
        // UnloadStream below.
        Manager().LoadMemoryStream(kFile, {header.data()}, 0, header.size());
        Manager().PushActiveFile(Manager().InsertPathName(kFile, false));
        std::vector<std::uint8_t> bytes;
        WriteObjectToBytes(object, bytes, kTransferReadWriteFromSerializedFile);
        Manager().PopActiveFile();
        // Releases the name again. The test later puts a real file under the same name, and that
        // one has to be loaded from disk, not the empty header.
        Manager().UnloadStream(kFile);
        return bytes;
    }

    std::string m_Folder;
    std::string m_PreviousDirectory;
    bool m_OwnsManager = false;
};

TEST_F(ParticleSerializedFileTest, ASystemFromAFileReadsBackWithItsModules) {
    ParticleSystem* source = MakeSystem();
    Decorate(*source);
    // Out of range in the file: clamped on the way in.
    source->GetSettings().speed = -2.0f;
    serialized_file_writer::SerializedFileWriter writer;
    // Path ID 1 is the one that IDInFile(1) asks for, both below and in TearDown.
    writer.AddObject(1, ParticleSystem::kClassID, Encode(*source));
    ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + kFile));

    auto* loaded = dynamic_cast<ParticleSystem*>(ResolveInstanceID(IDInFile(1)));
    ASSERT_NE(loaded, nullptr);
    // The source is still alive, so this shows that the object came from the file and is not the
    // one that was written.
    ASSERT_NE(loaded, source);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->GetSettings().speed, 0.0f);
    // The clamp turned -2 into 0, which was checked above. The decorated value is put back so that
    // ExpectDecorated can check the remaining fields.
    loaded->GetSettings().speed = 1.5f;
    ExpectDecorated(*loaded);
    // The curve read from the file evaluates as the one written.
    EXPECT_EQ(loaded->GetSizeModule().curve.maxCurve.EvaluateClamp(0.5f), 1.0f);
}

TEST_F(ParticleFileTest, CloningRedirectsTheModulesReferencesIntoTheCopy) {
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* child = MakeSystem("Child");
    // Never made a child of the parent, so cloning the parent does not copy it. It stands for a
    // target outside the copied tree.
    GameObject* outside = CreateGameObject("Outside", "Transform", nullptr);
    Transform& parentTransform = TransformOf(*parent);
    Transform& childTransform = TransformOf(*child);
    // Cloning starts at the parent's game object and takes its children along, so the child must
    // hang below it before the clone is made.
    childTransform.SetParent(&parentTransform);
    SubModule& sub = parent->GetSubModule();
    sub.enabled = true;
    // Slots 0 and 5 are the first and last of the six. One points to the child and the other back
    // to the system itself, and slot 1 stays empty to show that 0 is not redirected.
    sub.targets[0] = child->GetInstanceID();
    sub.targets[5] = parent->GetInstanceID();
    CollisionModule& collision = parent->GetCollisionModule();
    collision.planes[0] = childTransform.GetInstanceID();
    collision.planes[1] = outside->GetTransformComponent()->GetInstanceID();
    // The field holds a plain instance ID, so any object outside the tree will do here; it need
    // not be a mesh.
    parent->GetShapeModule().mesh = outside->GetInstanceID();

    auto* copy = dynamic_cast<GameObject*>(CloneObject(*parent->GetGameObjectPtr()));
    ASSERT_NE(copy, nullptr);
    auto* copySystem =
        static_cast<ParticleSystem*>(copy->QueryComponentExactClass(ParticleSystem::kClassID));
    ASSERT_NE(copySystem, nullptr);
    ASSERT_NE(copySystem, parent);
    Transform& copyTransform = *static_cast<Transform*>(copy->GetTransformComponent());
    // Asserted before GetChild(0), which needs a child to return.
    ASSERT_EQ(copyTransform.GetChildCount(), 1);
    Transform* copyChildTransform = copyTransform.GetChild(0);
    auto* copyChild = static_cast<ParticleSystem*>(
        copyChildTransform->GetGameObjectPtr()->QueryComponentExactClass(ParticleSystem::kClassID));
    ASSERT_NE(copyChild, nullptr);
    // The copy must have a child system of its own. If it shared the original child, the
    // comparisons below would prove nothing.
    ASSERT_NE(copyChild, child);

    const SubModule& copySub = copySystem->GetSubModule();
    EXPECT_EQ(copySub.targets[0], copyChild->GetInstanceID());
    EXPECT_EQ(copySub.targets[5], copySystem->GetInstanceID());
    EXPECT_EQ(copySub.targets[1], 0);
    const CollisionModule& copyCollision = copySystem->GetCollisionModule();
    EXPECT_EQ(copyCollision.planes[0], copyChildTransform->GetInstanceID());
    // References outside the copied tree stay as they were.
    EXPECT_EQ(copyCollision.planes[1], outside->GetTransformComponent()->GetInstanceID());
    EXPECT_EQ(copySystem->GetShapeModule().mesh, outside->GetInstanceID());
    // The source keeps its own references.
    EXPECT_EQ(sub.targets[0], child->GetInstanceID());
    // The copied component has to belong to the copied game object and not still point at the
    // source's.
    EXPECT_EQ(copySystem->GetGameObjectPtr(), copy);
}

} // namespace
