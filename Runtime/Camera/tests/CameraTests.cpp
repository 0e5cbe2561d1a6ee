/*
 * Exercises cameras inside an engine booted afresh for each test, from stored bytes and matrices
 * to render order, device state and HDR choice. Tests create cameras through MakeCamera and put
 * recording or scripted services into the engine's slots, then render through the manager or the
 * camera and compare what the services saw. Each service object is declared before its
 * ScopedServiceInstall, so the slot is given back before the object dies. Two further fixtures add
 * a time manager and quality settings, which must leave their manager slots before they are
 * destroyed.
 */
#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Player/PlayerSettings.h"
#include "Player/QualitySettings.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Shaders/Glazework/GrabPass.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Material.h" // GammaToLinearSpace
#include "Shaders/Shader.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

#include "CameraTestWorld.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The sink appends to the local vector, so the cached writer has to be completed before the bytes
// are returned; otherwise data still held in the cache could be absent.
std::vector<std::uint8_t> Write(Camera& camera) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    camera.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Runs the transfer alone. CheckConsistency and AwakeFromLoad are left to the caller, which lets
// tests look at a camera between reading and awakening.
void Read(Camera& camera, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    camera.TransferRead(read);
    read.GetCachedReader().End();
}

// Appends the value's bytes in the machine's own order. T decides the width, so integer literals
// need it spelled out: Put<std::uint8_t>(out, 1) adds one byte, while Put(out, 1) would add the
// four of an int.
template <class T> void Put(std::vector<std::uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

class CameraTest : public CameraWorldTest {
protected:
    // The component names end with a null pointer, which CreateGameObject needs to find the end of
    // its argument list. The game object owns the camera, so tests destroy the object and not the
    // component.
    Camera* MakeCamera(const char* name = "Camera") {
        GameObject* go = CreateGameObject(name, "Transform", "Camera", nullptr);
        return static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    }
};

// Nearly every field gets a value unlike its neighbours', so two swapped fields change the bytes.
// Only the end of the stream is spelled out, because the fields of the base classes come first.
TEST_F(CameraTest, SerializedBytesAreExact) {
    Camera* camera = MakeCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.5f, 1.0f, 0.5f));
    camera->SetNear(0.5f);
    camera->SetFar(200.0f);
    camera->SetFov(45.0f);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(7.0f);
    camera->SetDepth(-2.0f);
    camera->SetCullingMask(0x0000FFFFu);
    camera->SetRenderingPathSetting(0);
    camera->SetOcclusionCulling(false);
    const std::vector<std::uint8_t> bytes = Write(*camera);
    std::vector<std::uint8_t> expected;
    Put<std::uint32_t>(expected, 2);
    // Four colour channels, four viewport values, then near, far and field of view: 11 floats,
    // which with the clear flags make 48 bytes.
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 200.0f, 45.0f})
        Put(expected, f);
    Put<std::uint8_t>(expected, 1);
    // Padding after the one-byte orthographic flag: 48 + 1 + 3 = 52, so the next float starts on a
    // multiple of four.
    for (int i = 0; i < 3; ++i)
        Put<std::uint8_t>(expected, 0);
    Put(expected, 7.0f);
    Put(expected, -2.0f);
    Put<std::uint32_t>(expected, 0x0000FFFFu);
    Put<std::int32_t>(expected, 0);
    Put<std::int32_t>(expected, 0); // target texture: file ID 0
    Put<std::int32_t>(expected, 0); // path ID 0
    // The target display, left at its default of 0.
    Put<std::uint32_t>(expected, 0);
    Put<std::uint8_t>(expected, 0); // HDR
    Put<std::uint8_t>(expected, 0); // occlusion culling
    // Two padding bytes after the HDR and occlusion flags bring the tail from 82 to 84 bytes.
    Put<std::uint8_t>(expected, 0);
    Put<std::uint8_t>(expected, 0);
    // Stereo convergence and separation, which the test does not set, so these are the defaults.
    // They end the tail at 92 bytes.
    Put(expected, 10.0f);
    Put(expected, 0.022f);
    // Guards the subtraction below: with a stream shorter than the tail, the iterator would land
    // before the beginning of the vector.
    ASSERT_GT(bytes.size(), expected.size());
    const std::vector<std::uint8_t> tail(bytes.end() - std::ptrdiff_t(expected.size()),
                                         bytes.end());
    EXPECT_EQ(tail, expected);

    Camera* copy = MakeCamera("Copy");
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetClearFlags(), 2);
    EXPECT_EQ(copy->GetNormalizedViewportRect().y, 0.5f);
    EXPECT_TRUE(copy->GetOrthographic());
    EXPECT_EQ(copy->GetOrthographicSize(), 7.0f);
    EXPECT_EQ(copy->GetCullingMask(), 0x0000FFFFu);
    EXPECT_FALSE(copy->GetOcclusionCulling());
    // Compares the whole stream this time, so the base fields ahead of the tail must survive the
    // round trip too.
    EXPECT_EQ(Write(*copy), bytes);
}

// Looks at all 16 elements, since a single NaN or infinity spreads to every point the matrix
// transforms.
bool MatrixIsFinite(const Matrix4x4f& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

// Values from script that are not finite are refused (each setter keeps its setting); stored
// ones become the defaults. The projection stays finite either way.
TEST_F(CameraTest, ValuesThatAreNotFiniteNeverReachTheProjection) {
    // None of these settings is a default, so a setter that fell back to the default (near 0.3,
    // far 1000) is told apart from one that kept its value (0.5 and 200).
    Camera* camera = MakeCamera();
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.25f, 1.0f, 0.5f));
    camera->SetNear(0.5f);
    camera->SetFar(200.0f);
    camera->SetFov(45.0f);
    camera->SetOrthographicSize(7.0f);
    camera->SetDepth(-2.0f);
    camera->SetAspect(1.5f);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // The two projection kinds use different fields, field of view in one and orthographic
        // size in the other, so both have to be computed with the bad values offered.
        for (const bool ortho : {false, true}) {
            camera->SetOrthographic(ortho);
            camera->SetNear(bad);
            camera->SetFar(bad);
            camera->SetFov(bad);
            camera->SetOrthographicSize(bad);
            camera->SetDepth(bad);
            camera->SetAspect(bad);
            // Only y and height are bad, yet the rectangle is refused as a whole; the y of 0.25
            // set above must still be there.
            camera->SetNormalizedViewportRect(Rectf(0.0f, bad, 1.0f, bad));
            EXPECT_EQ(camera->GetNear(), 0.5f) << bad;
            EXPECT_EQ(camera->GetFar(), 200.0f) << bad;
            EXPECT_EQ(camera->GetFov(), 45.0f) << bad;
            EXPECT_EQ(camera->GetOrthographicSize(), 7.0f) << bad;
            EXPECT_EQ(camera->GetDepth(), -2.0f) << bad;
            EXPECT_EQ(camera->GetAspect(), 1.5f) << bad;
            EXPECT_EQ(camera->GetNormalizedViewportRect().y, 0.25f) << bad;
            EXPECT_TRUE(MatrixIsFinite(camera->GetProjectionMatrix())) << bad << ortho;
            EXPECT_TRUE(MatrixIsFinite(camera->GetWorldToClipMatrix())) << bad << ortho;
        }
    }

    // Read from data: the viewport rectangle, near, far, field of view, orthographic size and
    // depth sit in that order (see SerializedBytesAreExact).
    camera->SetOrthographic(false);
    const std::vector<std::uint8_t> written = Write(*camera);
    std::uint8_t pattern[8];
    const float nearFar[2] = {0.5f, 200.0f};
    std::memcpy(pattern, nearFar, 8);
    // Finds near by its value instead of a fixed offset, since the size of the base fields ahead
    // of it is not known here. Near and far are searched as a pair because the viewport height
    // just before near is 0.5 as well, and near alone would match there first.
    const auto found = std::search(written.begin(), written.end(), pattern, pattern + 8);
    ASSERT_NE(found, written.end());
    const std::size_t nearAt = std::size_t(found - written.begin());
    // The viewport's four floats lie in the 16 bytes before near, and the smallest offset used
    // below is nearAt - 12.
    ASSERT_GE(nearAt, 16u);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        std::vector<std::uint8_t> bytes = written;
        // Counted from near: viewport y at -12, height at -4, far at +4, field of view at +8,
        // orthographic size at +16 and depth at +20. The gap at +12 is the orthographic flag with
        // its padding, which must stay intact.
        for (const std::size_t at :
             {nearAt - 12, nearAt - 4, nearAt, nearAt + 4, nearAt + 8, nearAt + 16, nearAt + 20})
            std::memcpy(bytes.data() + at, &bad, 4);
        Camera* copy = MakeCamera("Copy");
        Read(*copy, bytes);
        // These getters run before CheckConsistency, so reading itself has to put in the defaults.
        // The rectangle falls back to the full viewport, y 0 and height 1.
        EXPECT_EQ(copy->GetNormalizedViewportRect().y, 0.0f) << bad;
        EXPECT_EQ(copy->GetNormalizedViewportRect().height, 1.0f) << bad;
        EXPECT_EQ(copy->GetNear(), 0.3f) << bad;
        EXPECT_EQ(copy->GetFar(), 1000.0f) << bad;
        EXPECT_EQ(copy->GetFov(), 60.0f) << bad;
        EXPECT_EQ(copy->GetOrthographicSize(), 5.0f) << bad;
        EXPECT_EQ(copy->GetDepth(), 0.0f) << bad;
        // Follows the load order by hand, consistency first and then awakening, after which the
        // camera must be able to render.
        copy->CheckConsistency();
        copy->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_TRUE(copy->IsValidToRender()) << bad;
        EXPECT_TRUE(std::isfinite(copy->GetAspect())) << bad;
        EXPECT_TRUE(MatrixIsFinite(copy->GetProjectionMatrix())) << bad;
        EXPECT_TRUE(MatrixIsFinite(copy->GetWorldToClipMatrix())) << bad;
    }
}

// The type tree has to list the fields in the order in which SerializedBytesAreExact finds their
// bytes. Renaming or moving one changes what stored data is matched against.
TEST_F(CameraTest, TypeTreeNamesFlagsAndTheRename) {
    Camera* camera = MakeCamera();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, camera, sizeof(Camera));
    camera->TransferTypeTree(builder);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) {
        names.push_back(child.m_Name);
        // Of the camera's own fields just these two carry the 0x800 bit. The check compares for
        // equality, so a flag that appears on another field fails as well as one that is lost
        // here.
        const bool plain = child.m_Name == "m_ClearFlags" || child.m_Name == "field of view";
        if (child.m_Name != "m_Enabled" && child.m_Name != "m_GameObject") {
            EXPECT_EQ(child.m_MetaFlag & 0x800u, plain ? 0x800u : 0u) << child.m_Name;
        }
    }
    // The 17 last names are the camera's own fields. A new field changes this number and the list
    // below together.
    const std::vector<std::string> tail(names.end() - 17, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "m_ClearFlags", "m_BackGroundColor", "m_NormalizedViewPortRect",
                        "near clip plane", "far clip plane", "field of view", "orthographic",
                        "orthographic size", "m_Depth", "m_CullingMask", "m_RenderingPath",
                        "m_TargetTexture", "m_TargetDisplay", "m_HDR", "m_OcclusionCulling",
                        "m_StereoConvergence", "m_StereoSeparation"}));
    ASSERT_NE(GetRenamedFieldRegistry(), nullptr);
    // A rename leading to "orthographic" has to be registered, so that data stored under the
    // former name still finds the field.
    EXPECT_NE(GetRenamedFieldRegistry()->Find("Camera", "orthographic"), nullptr);
}

TEST_F(CameraTest, MatricesMatchGlmAndFollowTheTransform) {
    Camera* camera = MakeCamera();
    // A window of 200 by 100 gives the automatic aspect 200 / 100 = 2, which the glm projection
    // below uses.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    camera->WindowSizeChanged();
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
    auto* t = static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent());
    t->SetPositionAndRotation(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1));
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 2.0f, 0.3f, 1000.0f);
    const float* ours = camera->GetProjectionMatrix().m_Data;
    // Both libraries store matrices column by column, so the elements can be compared index by
    // index with no transposing.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ours[i], glm::value_ptr(proj)[i], 1e-5f) << i;
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    // Elements 12 to 14 hold the translation. The camera stands at x = 1, so the view moves the
    // world by -1 on that axis.
    EXPECT_FLOAT_EQ(view.m_Data[12], -1.0f);
    EXPECT_FLOAT_EQ(view.m_Data[14], 3.0f); // z flipped: the camera looks down -z
    t->SetPositionAndRotation(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1));
    // The view was already computed for the old position, so this fails if moving the transform
    // leaves the cached matrix in use.
    EXPECT_FLOAT_EQ(camera->GetWorldToCameraMatrix().m_Data[12], 0.0f);

    bool valid = true;
    // The point lies at the camera itself, where the perspective divide has no usable w. The call
    // has to report that through `valid` and return zeros instead of dividing.
    const Vector3f atCamera = camera->WorldToScreenPoint(Vector3f(0, 0, 0), &valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(atCamera.x, 0.0f);
    // The camera looks along its transform's +z.
    const Vector3f centre = camera->WorldToScreenPoint(Vector3f(0, 0, 10), &valid);
    EXPECT_TRUE(valid);
    // A point straight ahead lands in the middle of the window, (200 / 2, 100 / 2). The z that
    // comes back is the distance from the camera in world units, 10, and not a depth between 0 and
    // 1, which is why ScreenToWorldPoint can undo it.
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const Vector3f back = camera->ScreenToWorldPoint(centre);
    EXPECT_NEAR(back.z, 10.0f, 1e-3f);
    Vector3f origin, direction;
    camera->ScreenPointToRay(Vector3f(100, 50, 0), origin, direction);
    EXPECT_NEAR(direction.z, 1.0f, 1e-4f);

    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    const float* ortho = camera->GetProjectionMatrix().m_Data;
    // An orthographic size of 5 is half the visible height. With aspect 2 the half width is 5 x 2
    // = 10, so the x and y scales are 1/10 and 1/5.
    EXPECT_FLOAT_EQ(ortho[0], 1.0f / 10.0f);
    EXPECT_FLOAT_EQ(ortho[5], 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(ortho[10], -2.0f / (1000.0f - 0.3f));
}

TEST_F(CameraTest, ConsistencyAndValidity) {
    Camera* camera = MakeCamera();
    camera->SetNear(0.0f);
    camera->SetFar(0.005f);
    camera->CheckConsistency();
    // Near is raised from 0 to 0.01 first, then far, which now lies below near, is moved to 0.01
    // beyond it: 0.01 + 0.01 = 0.02. In the opposite order far would be checked against the old
    // near.
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 0.02f);
    EXPECT_TRUE(camera->IsValidToRender());
    struct Case {
        Rectf viewport;
        bool valid;
    };
    // A viewport counts when some of it overlaps the unit square. Width 0 has no area, x = 1
    // begins at the right edge, and x = -1 with width 1 ends at the left edge. The last one
    // reaches from 0.5 to 1.5 and is valid for the part inside.
    for (const Case c : {Case{Rectf(0, 0, 0, 1), false}, Case{Rectf(1, 0, 1, 1), false},
                         Case{Rectf(-1, 0, 1, 1), false}, Case{Rectf(0.5f, 0.5f, 1, 1), true}}) {
        camera->SetNormalizedViewportRect(c.viewport);
        EXPECT_EQ(camera->IsValidToRender(), c.valid) << c.viewport.x << " " << c.viewport.width;
    }
}

TEST_F(CameraTest, ClearFlagsAndLinearBackground) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    Camera* camera = MakeCamera();
    struct Case {
        int clearFlags;
        const char* flags;
    };
    // The expected strings are the first argument of the recorded Clear. Setting 3 gives 6, which
    // is 7 without its lowest bit, and setting 4 must not clear at all. Setting 5 lies past the
    // others and clears like the first three.
    for (const Case c :
         {Case{0, "7"}, Case{1, "7"}, Case{2, "7"}, Case{3, "6"}, Case{4, nullptr}, Case{5, "7"}}) {
        // Drops the calls of the case before, so that front() and back() below describe this clear
        // alone.
        device.ClearCalls();
        camera->SetClearFlags(c.clearFlags);
        camera->ClearRenderTarget(false);
        const std::vector<RecordedGfxCall> clears = device.CallsNamed("Clear");
        if (c.flags == nullptr) {
            EXPECT_TRUE(clears.empty());
            continue;
        }
        ASSERT_EQ(clears.size(), 1u) << c.clearFlags;
        // Keeps the text up to the first comma, which is the flags argument; colour and depth
        // values are not compared here.
        EXPECT_EQ(clears[0].arguments.substr(0, clears[0].arguments.find(',')), c.flags);
        // The clear has to sit between switching the scissor on and off. Without the scissor it
        // would reach beyond the camera's viewport, and left on it would cut later drawing.
        EXPECT_EQ(device.CallNames().front(), "SetScissorRect");
        EXPECT_EQ(device.CallNames().back(), "DisableScissor");
    }
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.214f, 1e-3f);
}

TEST_F(CameraTest, CamerasRenderByDepthOffscreenFirstWithDeferredChanges) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    Camera* c = MakeCamera("C");
    // Depths 1, 0, 1 in that order: B, then A, then C.
    a->SetDepth(1.0f);
    b->SetDepth(0.0f);
    c->SetDepth(1.0f);
    RenderManager& manager = GetRenderManager();
    // A and C share depth 1, so this also checks that equal depths do not change places.
    EXPECT_EQ(manager.GetOnscreenCameras(),
              (std::vector<int>{b->GetInstanceID(), a->GetInstanceID(), c->GetInstanceID()}));
    // A target texture moves a camera to the off-screen list.
    c->SetTargetTexture(12345);
    EXPECT_EQ(manager.GetOffscreenCameras(), (std::vector<int>{c->GetInstanceID()}));
    c->SetTargetTexture(0);
    // Coming back on screen, C is inserted again by depth and lands behind A, which has the same
    // depth of 1.
    EXPECT_EQ(manager.GetOnscreenCameras().back(), c->GetInstanceID());

    // Removing the current camera makes the first on-screen camera current.
    manager.SetCurrentCamera(a);
    manager.RemoveCamera(*a);
    EXPECT_EQ(manager.GetCurrentCamera(), b);
    // Puts A back, since the count of clears below expects three on-screen cameras.
    manager.AddCamera(*a);

    device.ClearCalls();
    manager.RenderCameras();
    // Each camera clears its own viewport (the null render loops clear and draw nothing).
    EXPECT_EQ(device.Count("Clear"), 3);
}

// A camera added and one disabled while the cameras render: both changes wait for the end of
// the pass; the disabled camera is still skipped when its turn comes.
TEST_F(CameraTest, ChangesDuringThePassWaitForItsEnd) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    second->SetDepth(1.0f);
    Camera* late = MakeCamera("Late");
    // Disabling it takes it out of the manager's list, so its return during the pass is a real
    // addition.
    late->SetEnabled(false);
    RenderManager& manager = GetRenderManager();
    // Makes its two changes while the first camera draws, when the manager is in the middle of its
    // walk over the list.
    class Changer final : public NullRenderPathLoops {
    public:
        Camera* disable = nullptr;
        Camera* enable = nullptr;
        std::vector<int> rendered;
        void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>&,
                           bool opaque) override {
            // Each camera calls this for opaque and for other objects; acting on the opaque call
            // alone gives one entry per camera.
            if (!opaque)
                return;
            rendered.push_back(loop.GetCamera().GetInstanceID());
            if (disable != nullptr)
                disable->SetEnabled(false);
            if (enable != nullptr)
                enable->SetEnabled(true);
            // Cleared after the first use, so a later camera's draw does not repeat the changes.
            disable = enable = nullptr;
        }
    } loops;
    loops.disable = second;
    loops.enable = late;
    ScopedServiceInstall<RenderPathLoops> installedLoops(RenderPathLoopsSlot(), loops);
    manager.RenderCameras();
    EXPECT_EQ(loops.rendered, (std::vector<int>{first->GetInstanceID()}));
    // Late has the default depth 0, the same as First, and joins behind it. It was not drawn in
    // this pass, which is why the list above holds First alone.
    EXPECT_EQ(manager.GetOnscreenCameras(),
              (std::vector<int>{first->GetInstanceID(), late->GetInstanceID()}));
}

TEST_F(CameraTest, OffscreenCamerasRenderInTheirOwnPass) {
    Camera* onscreen = MakeCamera("On");
    Camera* offscreen = MakeCamera("Off");
    // A non-zero texture ID is enough to move the camera to the off-screen list.
    offscreen->SetTargetTexture(999);
    class Recorder final : public NullRenderPathLoops {
    public:
        std::vector<int> rendered;
        void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>&,
                           bool opaque) override {
            if (opaque)
                rendered.push_back(loop.GetCamera().GetInstanceID());
        }
    } loops;
    ScopedServiceInstall<RenderPathLoops> installedLoops(RenderPathLoopsSlot(), loops);
    GetRenderManager().RenderOffscreenCameras();
    EXPECT_EQ(loops.rendered, (std::vector<int>{offscreen->GetInstanceID()}));
    // Each pass is recorded by itself, so a camera drawn in both would show up in the second
    // comparison.
    loops.rendered.clear();
    GetRenderManager().RenderCameras();
    EXPECT_EQ(loops.rendered, (std::vector<int>{onscreen->GetInstanceID()}));
}

// The temporary textures and grab textures of one camera render go back to the pool when
// the render ends; a ninth temporary texture is refused.
TEST_F(CameraTest, TemporaryAndGrabTexturesAreReleasedWhenTheRenderEnds) {
    Camera* camera = MakeCamera();
    // Stands in for the texture pool and notes what it hands out and gets back, in order, so the
    // test can compare the two.
    struct Pool final : Glazework::GrabPassServices {
        std::vector<Texture*> made, released;
        // The grab pass asks here for the size of the current target. Returning true with 16 by 16
        // gives it a camera to grab from.
        bool GetCurrentCamera(Glazework::GrabCameraInfo& out) override {
            out.targetWidth = 16.0f;
            out.targetHeight = 16.0f;
            return true;
        }
        Texture* GetTemporaryTexture(int, int, bool) override {
            made.push_back(CreateObjectOfClass<Texture2D>(ClassID_Texture2D));
            return made.back();
        }
        void ReleaseTemporaryTexture(Texture* texture) override { released.push_back(texture); }
        void GrabPixels(Texture&, int, int, int, int) override {}
    } pool;
    ScopedServiceInstall<Glazework::GrabPassServices> installedPool(
        Glazework::GrabPassServicesSlot(), pool);
    class Drawing final : public NullRenderPathLoops {
    public:
        std::vector<Texture*> temporaries;
        int refused = 0, countAfterAdding = 0;
        void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>&,
                           bool opaque) override {
            if (!opaque)
                return;
            // Offers one texture more than the loop can hold. AddTemporaryTexture must return
            // false for the last one and leave the count at the maximum.
            for (int i = 0; i < RenderLoop::kMaxTemporaryTextures + 1; ++i) {
                Texture* texture = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
                if (loop.AddTemporaryTexture(texture))
                    temporaries.push_back(texture);
                else
                    ++refused;
            }
            // Taken during the draw, because the count is back at 0 once the render has ended.
            countAfterAdding = loop.GetTemporaryTextureCount();
            // Applied inside the camera's draw, so that the texture it grabs into belongs to this
            // render and is released along with it.
            Glazework::Pass grab(Glazework::kPassGrab);
            grab.ApplyPass(0, PropertySheet::Global());
        }
    } loops;
    ScopedServiceInstall<RenderPathLoops> installedLoops(RenderPathLoopsSlot(), loops);
    GetRenderManager().RenderCameras();
    EXPECT_EQ(loops.refused, 1);
    EXPECT_EQ(loops.countAfterAdding, RenderLoop::kMaxTemporaryTextures);
    ASSERT_EQ(pool.made.size(), 1u);
    // The order counts: the loop's temporary textures go back first, in the order they were added,
    // and the grab texture follows.
    std::vector<Texture*> expected = loops.temporaries;
    expected.push_back(pool.made[0]);
    EXPECT_EQ(pool.released, expected);
    EXPECT_EQ(camera->GetRenderLoop().GetTemporaryTextureCount(), 0);
    // The grab pass was applied with the global property sheet, which does not belong to this
    // test's engine world, so it is released here by hand.
    PropertySheet::ReleaseGlobal();
}

// A shader queued as unsupported while a camera draws is switched by the end of that render.
TEST_F(CameraTest, ShadersThatFailedWhileDrawingAreSwitchedAfterTheRender) {
    MakeCamera();
    class Failing final : public NullRenderPathLoops {
    public:
        int pendingWhileDrawing = 0;
        void RenderForward(RenderLoop&, DynamicArray<RenderObjectEntry>&, bool opaque) override {
            if (!opaque)
                return;
            // A null entry is enough, since only the length of the queue is checked: 1 while
            // drawing and 0 after the render.
            Shader::QueuePendingUnsupported(nullptr);
            pendingWhileDrawing = Shader::GetPendingUnsupportedCount();
        }
    } loops;
    ScopedServiceInstall<RenderPathLoops> installedLoops(RenderPathLoopsSlot(), loops);
    GetRenderManager().RenderCameras();
    EXPECT_EQ(loops.pendingWhileDrawing, 1);
    EXPECT_EQ(Shader::GetPendingUnsupportedCount(), 0);
}

// A camera's render that renders the off-screen cameras (a script's render inside the pass)
// walks that list on its own: the outer pass goes on over its own cameras.
TEST_F(CameraTest, ARenderNestedInThePassWalksItsOwnList) {
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    second->SetDepth(1.0f);
    // More off-screen cameras than on-screen ones: a walk sharing one copy would move the outer
    // walk's storage.
    std::vector<int> offscreen;
    for (const char* name : {"Off1", "Off2", "Off3"}) {
        Camera* camera = MakeCamera(name);
        camera->SetTargetTexture(999);
        offscreen.push_back(camera->GetInstanceID());
    }
    class Nesting final : public NullRenderPathLoops {
    public:
        // The camera whose draw starts the nested render; null once that has happened.
        Camera* nestFrom = nullptr;
        std::vector<int> rendered;
        void RenderForward(RenderLoop& loop, DynamicArray<RenderObjectEntry>&,
                           bool opaque) override {
            if (!opaque)
                return;
            rendered.push_back(loop.GetCamera().GetInstanceID());
            if (&loop.GetCamera() == nestFrom) {
                // Cleared before the nested call, because that call comes back into this function
                // for each off-screen camera.
                nestFrom = nullptr;
                GetRenderManager().RenderOffscreenCameras();
            }
        }
    } loops;
    loops.nestFrom = first;
    ScopedServiceInstall<RenderPathLoops> installedLoops(RenderPathLoopsSlot(), loops);
    // The first pass nests and must give First, Off1, Off2, Off3, Second. By the second pass
    // nestFrom is null, so First, Second shows that the nested walk left the outer list as it was.
    for (int pass = 0; pass < 2; ++pass) {
        loops.rendered.clear();
        GetRenderManager().RenderCameras();
        std::vector<int> nested = {first->GetInstanceID()};
        nested.insert(nested.end(), offscreen.begin(), offscreen.end());
        nested.push_back(second->GetInstanceID());
        const std::vector<int> plain = {first->GetInstanceID(), second->GetInstanceID()};
        EXPECT_EQ(loops.rendered, pass == 0 ? nested : plain) << "pass " << pass;
    }
}

// A camera whose own path is unset takes the player settings' rendering path (forward before
// they are loaded); the device's fallbacks still apply to it.
TEST_F(CameraTest, UnsetRenderingPathFollowsThePlayerSettings) {
    Camera* camera = MakeCamera();
    NullCameraRenderServices services; // shader level 30, no light pre-pass
    ScopedServiceInstall<CameraRenderServices> installed(CameraRenderServicesSlot(), services);
    // -1 stands for a camera without a path of its own. No player settings exist yet at this
    // point, so the answer is forward, 1.
    camera->SetRenderingPathSetting(-1);
    EXPECT_EQ(camera->GetRenderingPath(), 1);
    auto* settings =
        static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
    ASSERT_NE(settings, nullptr);
    SetManagerInContext(kPlayerSettings, settings);
    struct Case {
        int setting, stored, expected;
    };
    // Stored path 2 needs the light pre-pass, which these services do not offer, so it falls back
    // to 1. The last two rows store the opposite of the camera's own path, and the camera's choice
    // wins.
    const Case cases[] = {{-1, 0, 0}, {-1, 1, 1}, {-1, 2, 1}, {1, 0, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        camera->SetRenderingPathSetting(c.setting);
        settings->m_MobileRenderingPath = c.stored;
        EXPECT_EQ(camera->GetRenderingPath(), c.expected) << c.setting << " " << c.stored;
    }
    // The context has to let go of the settings before they are destroyed, or a later lookup would
    // get a dangling pointer.
    SetManagerInContext(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
}

TEST_F(CameraTest, RenderingPathFallbacks) {
    Camera* camera = MakeCamera();
    // Answers from plain fields, so each row below can describe a different device without
    // installing a new service.
    class Caps final : public NullCameraRenderServices {
    public:
        int defaultPath = 1, shaderLevel = 30;
        bool prePass = false;
        int GetDefaultRenderingPath() override { return defaultPath; }
        int GetShaderLevel() override { return shaderLevel; }
        bool SupportsLightPrePass() override { return prePass; }
    } caps;
    ScopedServiceInstall<CameraRenderServices> installed(CameraRenderServicesSlot(), caps);
    struct Case {
        int setting, defaultPath, shaderLevel;
        bool prePass, orthographic;
        int expected;
    };
    // Path 2 holds only with the pre-pass and a perspective camera; without either it becomes 1.
    // At shader level 10, paths 1 and 2 both drop to 0. Path 0 needs nothing and stays 0 even
    // where the pre-pass is offered. The first two rows leave the path unset and take the
    // service's default.
    const Case cases[] = {
        {-1, 1, 30, false, false, 1}, {-1, 0, 30, false, false, 0}, {2, 1, 30, false, false, 1},
        {2, 1, 30, true, false, 2},   {2, 1, 30, true, true, 1},    {1, 1, 10, false, false, 0},
        {2, 1, 10, false, false, 0},  {0, 1, 30, true, false, 0},
    };
    for (const Case& c : cases) {
        camera->SetRenderingPathSetting(c.setting);
        caps.defaultPath = c.defaultPath;
        caps.shaderLevel = c.shaderLevel;
        caps.prePass = c.prePass;
        camera->SetOrthographic(c.orthographic);
        EXPECT_EQ(camera->GetRenderingPath(), c.expected)
            << c.setting << " " << c.shaderLevel << " " << c.prePass << " " << c.orthographic;
    }
}

TEST_F(CameraTest, ExplicitProjectionsNearFarAndTheSkyboxCopy) {
    Camera* camera = MakeCamera();
    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->GetProjectionNear(), 0.3f);
    Matrix4x4f explicitProjection;
    explicitProjection.SetPerspective(90.0f, 1.0f, 2.0f, 50.0f);
    camera->SetProjectionMatrix(explicitProjection);
    // Near and far are worked out from the matrix, not from the fields. Here element 10 is -52/48
    // and element 14 is -200/48, so near is (-200/48) / (-52/48 - 1) = 2 and far is (-200/48) /
    // (-52/48 + 1) = 50. The far divisor is close to zero and magnifies rounding, hence its wider
    // tolerance.
    EXPECT_NEAR(camera->GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera->GetProjectionFar(), 50.0f, 1e-2f);
    // The copy of the explicit projection shapes the skybox projection at another near.
    const Matrix4x4f sky = camera->GetProjectionWithNear(0.5f);
    // Changing near must not change the field of view: element 0 stays at 1, the x scale of 90
    // degrees at aspect 1.
    EXPECT_NEAR(sky.m_Data[0], explicitProjection.m_Data[0], 1e-4f);
    // An oblique projection (non-zero m2) is not copied.
    Matrix4x4f oblique = explicitProjection;
    oblique.m_Data[2] = 0.25f;
    camera->SetProjectionMatrix(oblique);
    // The copy taken from the previous explicit projection is still the one in use, so the skybox
    // keeps that shape.
    EXPECT_NEAR(camera->GetProjectionWithNear(0.5f).m_Data[0], explicitProjection.m_Data[0], 1e-4f);
    EXPECT_FLOAT_EQ(camera->GetProjectionNear(), 0.3f); // not diagonal: the fields
    camera->ResetProjectionMatrix();
    // 0.5236 is 30 degrees in radians, half of the default field of view of 60. With aspect 1 the
    // x scale is 1 / tan(30 degrees), about 1.732.
    EXPECT_NEAR(camera->GetProjectionMatrix().m_Data[0], 1.0f / std::tan(0.5236f), 1e-3f);
}

// An explicit projection with an element that is not finite is refused: the camera keeps the
// projection it had, explicit or computed from its fields.
TEST_F(CameraTest, ProjectionMatrixThatIsNotFiniteIsRefused) {
    Camera* camera = MakeCamera();
    camera->SetAspect(1.0f);
    const Matrix4x4f computed = camera->GetProjectionMatrix();
    Matrix4x4f explicitProjection;
    explicitProjection.SetPerspective(90.0f, 1.0f, 2.0f, 50.0f);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // Covers scale, oblique and depth terms as well as the bottom row, so a check that looks
        // only at the diagonal would not pass.
        for (const int element : {0, 2, 10, 11, 14, 15}) {
            Matrix4x4f spoiled = explicitProjection;
            spoiled.m_Data[element] = bad;
            // Starts from the computed projection, so the refused matrix must leave the camera
            // without an explicit one. The second half repeats the attempt with an explicit
            // projection in place.
            camera->ResetProjectionMatrix();
            camera->SetProjectionMatrix(spoiled);
            // 64 bytes are the 16 floats. Comparing bits rather than values shows that the matrix
            // was left alone and not rebuilt slightly differently.
            EXPECT_EQ(std::memcmp(camera->GetProjectionMatrix().m_Data, computed.m_Data, 64), 0)
                << bad << " " << element;
            EXPECT_FLOAT_EQ(camera->GetProjectionNear(), 0.3f) << bad << " " << element;

            camera->SetProjectionMatrix(explicitProjection);
            camera->SetProjectionMatrix(spoiled);
            EXPECT_EQ(
                std::memcmp(camera->GetProjectionMatrix().m_Data, explicitProjection.m_Data, 64), 0)
                << bad << " " << element;
            EXPECT_NEAR(camera->GetProjectionNear(), 2.0f, 1e-4f) << bad << " " << element;
            // The copy kept for the skybox is updated separately from the projection, so it has to
            // be protected from the refused matrix too.
            EXPECT_NEAR(camera->GetProjectionWithNear(0.5f).m_Data[0], explicitProjection.m_Data[0],
                        1e-4f);
            EXPECT_TRUE(MatrixIsFinite(camera->GetWorldToClipMatrix())) << bad << " " << element;
        }
    }
}

TEST_F(CameraTest, ShaderValuesOfTheCamera) {
    Camera* camera = MakeCamera();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    camera->SetNear(0.5f);
    camera->SetFar(100.0f);
    // The values read below reach the device during this call, so window, near and far have to be
    // set before it.
    camera->SetupRender(kRenderFlagSetRenderTarget);
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    // An unknown name fails the test and yields zeros, so the table is not read at index -1.
    auto vector = [&](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        return index >= 0 ? values.GetVectorParam(index) : Vector4f(0, 0, 0, 0);
    };
    const Vector4f screen = vector("_ScreenParams");
    EXPECT_FLOAT_EQ(screen.x, 200.0f);
    // w is 1 + 1 / height, here 1 + 1/100.
    EXPECT_FLOAT_EQ(screen.w, 1.01f);
    const Vector4f projection = vector("_ProjectionParams");
    EXPECT_FLOAT_EQ(projection.y, 0.5f);
    // w is 1 / far, here 1/100.
    EXPECT_FLOAT_EQ(projection.w, 0.01f);
    const Vector4f z = vector("_ZBufferParams");
    // With far / near = 100 / 0.5 = 200, x is 1 - 200 = -199 and y is 200.
    EXPECT_FLOAT_EQ(z.x, 1.0f - 200.0f);
    EXPECT_FLOAT_EQ(z.y, 200.0f);
    EXPECT_FLOAT_EQ(vector("ondra_ColorSpaceGrey").x, 0.5f);
    int viewport[4];
    GetGfxDevice().GetViewport(viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(GetRenderManager().GetCurrentViewport(), (RectInt{0, 0, 200, 100}));
}

// Reset puts back every table default and makes the next projection a fresh one.
TEST_F(CameraTest, ResetRestoresTheDefaultsAndDirtiesTheProjection) {
    Camera* camera = MakeCamera();
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    camera->WindowSizeChanged();
    camera->SetFov(30.0f);
    camera->SetTargetDisplay(3);
    // Needed for the check at the end: if the projection were still dirty here, it would be
    // computed afresh anyway and would not show whether Reset marks it.
    camera->GetProjectionMatrix(); // computed and clean with the field of view 30
    camera->Reset();
    EXPECT_EQ(camera->GetTargetDisplay(), 0u);
    EXPECT_FLOAT_EQ(camera->GetFov(), 60.0f);
    Matrix4x4f expected;
    // Uses the aspect the camera reports after the reset, so only field of view, near and far are
    // pinned to their defaults.
    expected.SetPerspective(60.0f, camera->GetAspect(), 0.3f, 1000.0f);
    EXPECT_EQ(std::memcmp(camera->GetProjectionMatrix().m_Data, expected.m_Data, 64), 0);
}

// A camera changed in place and awoken takes its place by its new depth; one read from a file
// is placed by the manager when it joins.
TEST_F(CameraTest, AwakeningAChangedCameraSortsItByItsNewDepth) {
    // `resorted` tells whether awakening in that mode moves the camera at once within the
    // manager's list.
    struct Case {
        AwakeFromLoadMode mode;
        bool resorted;
    };
    for (const Case c :
         {Case{kDefaultAwakeFromLoad, true}, Case{kInstantiateOrCreateFromCodeAwakeFromLoad, true},
          Case{kDidLoadFromDisk, false}}) {
        Camera* a = MakeCamera("A");
        Camera* b = MakeCamera("B");
        b->SetDepth(1.0f);
        a->SetDepth(5.0f);
        // Keeps the bytes of A at depth 5, then A goes back to 0 so that it stands in front of B
        // before the read.
        const std::vector<std::uint8_t> deep = Write(*a);
        a->SetDepth(0.0f);
        RenderManager& manager = GetRenderManager();
        ASSERT_EQ(manager.GetOnscreenCameras().front(), a->GetInstanceID());
        Read(*a, deep); // depth 5, the manager's order untouched
        a->AwakeFromLoad(c.mode);
        // A now has depth 5 in each case. If it was sorted again, B with depth 1 leads; after
        // kDidLoadFromDisk A keeps the place its old depth gave it.
        EXPECT_EQ(manager.GetOnscreenCameras().front(), (c.resorted ? b : a)->GetInstanceID())
            << c.mode;
        // All cases share one engine world, so cameras left over from one would stand in the next
        // one's list and could be its front.
        DestroyObjectHighLevel(a->GetGameObjectPtr());
        DestroyObjectHighLevel(b->GetGameObjectPtr());
    }
}

// The target texture and the target buffers replace each other: the last one set is drawn
// into, and a texture of none puts the camera back on the screen.
TEST_F(CameraTest, ATargetTextureReplacesTargetBuffersAndBuffersKeepTheTexture) {
    int surfaces[2] = {};
    // Addresses of local ints serve as handles. They only need to be distinct and non-null, and
    // must not be read as surfaces.
    RenderSurfaceBase* color = reinterpret_cast<RenderSurfaceBase*>(&surfaces[0]);
    RenderSurfaceBase* depth = reinterpret_cast<RenderSurfaceBase*>(&surfaces[1]);
    enum Step { kTexture, kBuffers, kNoTexture };
    struct Case {
        std::vector<Step> steps;
        int texture; // 0 none, else the texture set
        bool buffers;
    };
    const int kTextureID = 12345;
    // Setting buffers after a texture keeps the texture's ID while the buffers are drawn into;
    // setting a texture, or none, drops the buffers. A camera with buffers alone still counts as
    // on-screen.
    const Case cases[] = {
        {{kBuffers}, 0, true},
        {{kTexture}, kTextureID, false},
        {{kBuffers, kTexture}, kTextureID, false},
        {{kTexture, kBuffers}, kTextureID, true},
        {{kBuffers, kNoTexture}, 0, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        Camera* camera = MakeCamera();
        for (Step step : c.steps) {
            if (step == kBuffers)
                ASSERT_TRUE(camera->SetTargetBuffers(&color, 1, depth));
            else
                camera->SetTargetTexture(step == kTexture ? kTextureID : 0);
        }
        EXPECT_EQ(camera->GetTargetTexture(), c.texture) << index;
        EXPECT_EQ(camera->GetTargetColorBuffer(0), c.buffers ? color : nullptr) << index;
        EXPECT_EQ(camera->GetTargetDepthBuffer(), c.buffers ? depth : nullptr) << index;
        const std::vector<int>& offscreen = GetRenderManager().GetOffscreenCameras();
        // Membership in the off-screen list follows the texture alone, and counting instead of
        // searching also catches a camera listed twice.
        EXPECT_EQ(std::count(offscreen.begin(), offscreen.end(), camera->GetInstanceID()),
                  c.texture != 0 ? 1 : 0)
            << index;
        DestroyObjectHighLevel(camera->GetGameObjectPtr());
    }
}

// A new window size gives automatic cameras its aspect; an aspect set by a script stays.
TEST_F(CameraTest, WindowSizeChangesOnlyTheAutomaticAspect) {
    Camera* automatic = MakeCamera("Automatic");
    Camera* fixed = MakeCamera("Fixed");
    fixed->SetAspect(2.0f);
    // The cameras are not told by the test, so SetWindowRect itself has to pass the new size on:
    // 300 / 100 = 3 for the automatic one.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 300, 100));
    EXPECT_FLOAT_EQ(automatic->GetAspect(), 3.0f);
    EXPECT_FLOAT_EQ(fixed->GetAspect(), 2.0f);
    Matrix4x4f expected;
    expected.SetPerspective(60.0f, 2.0f, 0.3f, 1000.0f);
    // The projection has to agree with the aspect that was kept, so a window change must not
    // rebuild it with 3.
    EXPECT_EQ(std::memcmp(fixed->GetProjectionMatrix().m_Data, expected.m_Data, 64), 0);
}

// A copy takes the other camera's view, its target buffers and its cached matrices.
TEST_F(CameraTest, CopyFromTakesTheTargetBuffersAndTheView) {
    Camera* source = MakeCamera("Source");
    Camera* copy = MakeCamera("Copy");
    // Opaque surface handles: the camera only stores and compares them.
    int surfaces[3] = {};
    RenderSurfaceBase* colors[2] = {reinterpret_cast<RenderSurfaceBase*>(&surfaces[0]),
                                    reinterpret_cast<RenderSurfaceBase*>(&surfaces[1])};
    auto* depth = reinterpret_cast<RenderSurfaceBase*>(&surfaces[2]);
    // Two colour buffers and not one, so that a copy which takes just the first is noticed.
    ASSERT_TRUE(source->SetTargetBuffers(colors, 2, depth));
    source->SetFov(35.0f);
    source->SetOrthographicSize(2.5f);
    source->SetClearFlags(kClearDepthOnly);
    source->SetCullingMask(0x0Fu);
    source->SetTargetDisplay(0);
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetTargetColorBufferCount(), 2);
    EXPECT_EQ(copy->GetTargetColorBuffer(0), colors[0]);
    EXPECT_EQ(copy->GetTargetColorBuffer(1), colors[1]);
    EXPECT_EQ(copy->GetTargetDepthBuffer(), depth);
    EXPECT_FLOAT_EQ(copy->GetFov(), 35.0f);
    EXPECT_FLOAT_EQ(copy->GetOrthographicSize(), 2.5f);
    EXPECT_EQ(copy->GetClearFlags(), int(kClearDepthOnly));
    EXPECT_EQ(copy->GetCullingMask(), 0x0Fu);
    // The source's field of view changed to 35 before the copy, so a projection still cached in
    // the copy from its own defaults would differ here.
    EXPECT_EQ(
        std::memcmp(copy->GetProjectionMatrix().m_Data, source->GetProjectionMatrix().m_Data, 64),
        0);
}

// The camera's shader values that need the clock and the transform: the smoothed delta time
// has its own pair, and the global "_Reflection" mirrors the camera's frame in y.
class CameraClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &TimeModule()};
        // The time manager is created while the engine starts and put into its context slot, where
        // GetTimeManager looks for it.
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        // The pointer is fetched before the slot is emptied, and the slot is emptied before the
        // object goes, so nothing can find a destroyed manager.
        options.shutdown = [] {
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        m_World = std::make_unique<EngineWorld>(options);
    }
    void TearDown() override { m_World.reset(); }

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(CameraClockTest, DeltaTimesAndTheReflectionMatrix) {
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    auto* transform = static_cast<Transform*>(go->GetTransformComponent());
    // A quarter turn about y, then a scale the no-scale matrices leave out.
    const float half = std::sqrt(0.5f);
    // The half angle is 45 degrees, whose sine and cosine are both sqrt(0.5); these are the y and
    // w parts of the quaternion.
    transform->SetPositionAndRotation(Vector3f(1, 2, 3), Quaternionf(0, half, 0, half));
    transform->SetLocalScale(Vector3f(2, 2, 2));
    // Frames of 0.1 s then 0.05 s: the smoothed delta is 0.1 x 4/9 + 0.05 x 5/9.
    GetTimeManager().SetTime(0.1);
    GetTimeManager().SetTime(0.15);
    // Reads the clock and the transform as they are now, so both have to be set before this call.
    camera->SetCameraShaderProps();

    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_DeltaTime", index));
    const Vector4f delta = values.GetVectorParam(index);
    const float smooth = 0.1f * 4.0f / 9.0f + 0.05f * 5.0f / 9.0f;
    // x and y are the last frame and its inverse, 0.05 and 1 / 0.05 = 20. z and w are the same
    // pair for the smoothed delta, about 0.0722 and 13.85.
    EXPECT_NEAR(delta.x, 0.05f, 1e-5f);
    EXPECT_NEAR(delta.y, 20.0f, 1e-3f);
    EXPECT_NEAR(delta.z, smooth, 1e-5f);
    EXPECT_NEAR(delta.w, 1.0f / smooth, 1e-3f);
    ASSERT_TRUE(FindBuiltinVectorParam("_Time", index));
    EXPECT_NEAR(values.GetVectorParam(index).y, 0.15f, 1e-6f);

    FastPropertyName name;
    name.Init("_Reflection");
    int count = 0;
    // The matrix is stored as an array of 16 floats, so the count is asserted before the loop
    // reads that many.
    const float* reflection = PropertySheet::Global().FindArray(name.index, count);
    ASSERT_NE(reflection, nullptr);
    ASSERT_EQ(count, 16);
    const Matrix4x4f frame = transform->GetLocalToWorldMatrixNoScale();
    // Column 1 is the camera's y axis and is the one that changes sign, elements 4 to 7. The frame
    // comes without scale, so the local scale of 2 must not show up in any element.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(reflection[column * 4 + row],
                        (column == 1 ? -1.0f : 1.0f) * frame.m_Data[column * 4 + row], 1e-6f)
                << row << "," << column;
    EXPECT_NEAR(reflection[12], 1.0f, 1e-6f); // the position is kept
    DestroyObjectHighLevel(go);
}

TEST_F(CameraTest, ScriptRenderAsksForCanvasesAndRestoresTheDevice) {
    class Canvases final : public NullCameraRenderServices {
    public:
        std::vector<std::string> calls;
        void UpdateCanvasesForRender() override { calls.push_back("update"); }
        void RenderCanvasesForCamera(Camera&) override { calls.push_back("canvases"); }
    } canvases;
    ScopedServiceInstall<CameraRenderServices> installed(CameraRenderServicesSlot(), canvases);
    Camera* camera = MakeCamera();
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f marker;
    // A translation of (7, 8, 9) and an odd viewport are easy to recognise; finding them after the
    // render shows that it put the device's state back.
    marker.SetTranslate(Vector3f(7, 8, 9));
    device.SetViewMatrix(marker.m_Data);
    device.SetViewport(1, 2, 3, 4);
    camera->Render(kRenderFlagSetRenderTarget, 0, std::string());
    // Canvases have to be brought up to date before the camera draws them, so the order is
    // compared and not just the two calls.
    EXPECT_EQ(canvases.calls, (std::vector<std::string>{"update", "canvases"}));
    EXPECT_EQ(device.GetViewMatrix()[12], 7.0f);
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(viewport[3], 4);
    // The render may open a frame of its own, but it must have ended it by the time it returns.
    EXPECT_FALSE(device.IsInsideFrame());
}

// A script render puts the active render texture and the current camera back as they were
// (nothing when told not to restore); a texture destroyed meanwhile leaves the back buffer.
TEST_F(CameraTest, ScriptRenderRestoresTheActiveTextureAndCamera) {
    // Remembers only the texture and ignores the two surface handles, which is enough to see what
    // was restored.
    class ActiveTextures final : public NullImageFilterTextures {
    public:
        Texture* active = nullptr;
        Texture* GetActive() override { return active; }
        void SetActiveBuffers(Texture* texture, RenderSurfaceHandle, RenderSurfaceHandle,
                              int) override {
            active = texture;
        }
    } textures;
    ScopedServiceInstall<ImageFilterTextures> installed(ImageFilterTexturesSlot(), textures);
    auto makeTexture = [] {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        t->InitTexture(4, 4, kTexFormatARGB32, 0);
        return t;
    };
    class Drawing final : public NullRenderPathLoops {
    public:
        ActiveTextures* textures = nullptr;
        Texture* drawInto = nullptr;
        Texture2D* destroy = nullptr;
        int draws = 0;
        void RenderForward(RenderLoop&, DynamicArray<RenderObjectEntry>&, bool opaque) override {
            if (!opaque)
                return;
            ++draws;
            // Leaves another texture active, as a script's drawing may do; without this the
            // restoring case would pass even if nothing were restored.
            textures->SetActiveBuffers(drawInto, nullptr, nullptr, 0);
            // Destroys the texture the render is meant to restore, while that render is still
            // running, so it cannot rely on a pointer it saved earlier.
            if (destroy != nullptr)
                DestroySingleObject(destroy);
        }
    } loops;
    ScopedServiceInstall<RenderPathLoops> installedLoops(RenderPathLoopsSlot(), loops);
    Camera* main = MakeCamera("Main");
    Camera* script = MakeCamera("Script");
    struct Case {
        const char* name;
        int flags;
        bool destroySaved;
    };
    const Case cases[] = {{"restore", 0, false},
                          {"no restore", kRenderFlagDontRestoreRenderState, false},
                          {"saved texture destroyed", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* saved = makeTexture();
        Texture2D* drawn = makeTexture();
        textures.active = saved;
        loops.textures = &textures;
        loops.drawInto = drawn;
        loops.destroy = c.destroySaved ? saved : nullptr;
        loops.draws = 0;
        // A current camera other than the one rendering is needed to tell restoring from leaving
        // things alone.
        GetRenderManager().SetCurrentCamera(main);
        script->Render(c.flags, 0, std::string());
        EXPECT_EQ(loops.draws, 1);
        if (c.flags & kRenderFlagDontRestoreRenderState) {
            EXPECT_EQ(textures.active, drawn);
            EXPECT_EQ(GetRenderManager().GetCurrentCamera(), script);
        } else {
            EXPECT_EQ(textures.active, c.destroySaved ? nullptr : saved);
            EXPECT_EQ(GetRenderManager().GetCurrentCamera(), main);
        }
        // In the last case the draw has already destroyed the saved texture, and a second destroy
        // would act on a dead object.
        if (!c.destroySaved)
            DestroySingleObject(saved);
        DestroySingleObject(drawn);
    }
}

TEST_F(CameraTest, TheDeviceAsksForTheCurrentCamerasView) {
    Camera* camera = MakeCamera();
    auto* t = static_cast<Transform*>(camera->GetGameObjectPtr()->GetTransformComponent());
    t->SetPositionAndRotation(Vector3f(4, 0, 0), Quaternionf(0, 0, 0, 1));
    Matrix4x4f view;
    // Without a current camera the service returns false, so the caller must not use the matrix it
    // passed in.
    GetRenderManager().SetCurrentCamera(nullptr);
    EXPECT_FALSE(GfxDrawServicesSlot().Get().GetCurrentCameraWorldToCamera(view));
    GetRenderManager().SetCurrentCamera(camera);
    ASSERT_TRUE(GfxDrawServicesSlot().Get().GetCurrentCameraWorldToCamera(view));
    // The camera stands at x = 4, so its view moves the world by -4.
    EXPECT_FLOAT_EQ(view.m_Data[12], -4.0f);
}

} // namespace

namespace {

// Adds quality settings to the engine world, since the anti-aliasing level decides whether a
// camera may use HDR.
class CameraHDRTest : public CameraTest {
protected:
    void SetUp() override {
        // The engine has to be running before the settings object can be created.
        CameraTest::SetUp();
        quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        SetManagerInContext(kQualitySettings, quality);
    }
    void TearDown() override {
        SetManagerInContext(kQualitySettings, nullptr);
        DestroySingleObject(quality);
        // The capabilities are a global that outlives the engine world, so formats switched off by
        // one test would otherwise carry over to the next.
        gGraphicsCaps.ResetToDefaults();
        CameraTest::TearDown();
    }
    // Returns a reference into the settings, so tests change the current quality level in place.
    QualitySetting& Level() {
        return quality->m_QualitySettings[std::size_t(quality->m_CurrentQuality)];
    }
    QualitySettings* quality = nullptr;
};

TEST_F(CameraHDRTest, HDRNeedsTheFormatAndNoMultisamplingOffThePrePass) {
    Camera* camera = MakeCamera();
    class Caps final : public NullCameraRenderServices {
    public:
        // Path 2 would fall back to 1 without this, and the rows that expect HDR together with
        // multisampling could not be reached.
        bool SupportsLightPrePass() override { return true; }
    } caps;
    ScopedServiceInstall<CameraRenderServices> installed(CameraRenderServicesSlot(), caps);
    const int hdrFormat = GetGfxDevice().GetDefaultHDRRTFormat();
    struct Case {
        bool hdr, format;
        int antiAliasing, path;
        bool expected;
    };
    // HDR needs the camera's flag and the format on both paths. Four samples rule it out on path 1
    // but not on path 2, and an anti-aliasing value of 1 counts as no multisampling.
    const Case cases[] = {
        {false, true, 0, 1, false}, {true, true, 0, 1, true}, {true, false, 0, 1, false},
        {true, true, 4, 1, false},  {true, true, 4, 2, true}, {true, true, 1, 1, true},
        {true, false, 4, 2, false},
    };
    for (const Case& c : cases) {
        camera->SetHDR(c.hdr);
        gGraphicsCaps.supportsRenderTextureFormat[hdrFormat] = c.format;
        Level().antiAliasing = c.antiAliasing;
        camera->SetRenderingPathSetting(c.path);
        // Runs after the row's settings are in place and before UsesHDR is asked, so the answer
        // belongs to this row and not to the one before.
        camera->SetupRender(0);
        EXPECT_EQ(camera->UsesHDR(), c.expected)
            << c.hdr << " " << c.format << " " << c.antiAliasing << " " << c.path;
    }
}

TEST_F(CameraHDRTest, LoadingWarnsAboutHDRItWillNotGet) {
    Camera* camera = MakeCamera();
    camera->SetHDR(true);
    camera->SetRenderingPathSetting(1);
    const int hdrFormat = GetGfxDevice().GetDefaultHDRRTFormat();
    struct Case {
        bool format;
        int antiAliasing;
        int multisampleWarnings, formatWarnings;
    };
    // The two reasons are reported independently: a missing format with 2 samples gives both
    // warnings, and a supported format without multisampling gives none.
    for (const Case c :
         {Case{true, 0, 0, 0}, Case{true, 4, 1, 0}, Case{false, 0, 0, 1}, Case{false, 2, 1, 1}}) {
        gGraphicsCaps.supportsRenderTextureFormat[hdrFormat] = c.format;
        Level().antiAliasing = c.antiAliasing;
        // A fresh capture for each case, so the counts start from zero.
        EngineLogCapture log;
        camera->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(log.Count("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not "
                            "supported. This camera will render without HDR buffers. Disable "
                            "Antialiasing in the Quality settings if you want to use HDR."),
                  c.multisampleWarnings);
        EXPECT_EQ(log.Count("HDR RenderTexture format is not supported on this platform. This "
                            "camera will render without HDR buffers."),
                  c.formatWarnings);
    }
}

// A screen-grabbing camera (clear nothing, back buffer) copies its rectangle into the chain's
// first texture before each stage that runs filters.
class GrabbingTextures final : public NullImageFilterTextures {
public:
    std::vector<Texture2D*> made;
    std::vector<std::string> grabs;
    bool IsAvailable() override { return true; }
    // Hands out real 4 by 4 textures whatever size or format is asked for. The test destroys them
    // at the end, because no release is recorded here.
    Texture* GetTemporary(bool, bool, bool, int) override {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        t->InitTexture(4, 4, kTexFormatARGB32, 0);
        made.push_back(t);
        return t;
    }
    void GrabPixels(Texture* t, int x, int y, int w, int h) override {
        // Notes whether the target is the first texture handed out, followed by x, y, width and
        // height. At least one texture must have been handed out before a grab.
        grabs.push_back((t == made.front() ? "first " : "other ") + std::to_string(x) + " " +
                        std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
    }
};
// Draws nothing; it is there so that the camera has a filter stage to run.
void NoFilter(Component&, Texture*, Texture*) {}

TEST_F(CameraHDRTest, ScreenGrabbingCamerasCopyTheirRectangleIntoTheFirstTexture) {
    GrabbingTextures textures;
    ScopedServiceInstall<ImageFilterTextures> installed(ImageFilterTexturesSlot(), textures);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    Camera* camera = MakeCamera();
    camera->SetClearFlags(kClearNothing);
    // The right half of a 200 by 100 window: x = 0.5 x 200 = 100, y = 0, width 100 and height 100,
    // which is the rectangle expected in the grab below.
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    camera->AddImageFilter({camera, &NoFilter, false, false});
    EXPECT_TRUE(camera->ImageFiltersNeedScreenGrab());
    GetRenderManager().RenderCameras();
    // One filter makes one stage, so there is exactly one grab.
    EXPECT_EQ(textures.grabs, (std::vector<std::string>{"first 100 0 100 100"}));
    for (Texture2D* t : textures.made)
        DestroySingleObject(t);
}

} // namespace
