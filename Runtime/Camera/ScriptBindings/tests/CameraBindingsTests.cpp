// The camera and frustum-plane internal calls, reached through the registered table by name,
// on a script run time whose engine image has the classes the calls use: settings round trips,
// the null receiver, the camera list with its size rules, copying from none, and the plane
// extraction and box test (a plane array shorter than six is refused).
#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/Math/AABB.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "RenderTextures/MatrixStack.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace camerabindingtest {

// The list is expanded twice, with FERROX_DECLARE_FIELD inside the class and with
// FERROX_RECORD_FIELD in its description. A field added here reaches both, so the declared members
// and the described layout cannot drift apart.
#define CBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

// Root of the small class chain the tests run on. It is registered under the script name "Object",
// not under its C++ name, and it is the one class of the four with a field.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    CBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Behaviour : public Component {
    FERROX_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
};
// Shares its name with the native class, so code in the tests writes ::Camera for the native one
// and reaches this one through wrappers and the class name "Camera".
class Camera : public Behaviour {
    FERROX_CLASS(Camera, Behaviour)
public:
    Camera() = default;
};

// The three derived descriptions record nothing because those classes add no fields; the cast to
// void keeps the unused builder parameter from raising a warning.
FERROX_DESCRIBE(EngineObject){CBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Behaviour) {
    (void)builder;
}
FERROX_DESCRIBE(Camera) {
    (void)builder;
}

// Builds the engine image when the run time starts. Bases are registered before the classes
// derived from them. A class that NewArray asks for by name has to come from here: "Camera" is
// registered below, while "Plane" comes with the value types.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    // The explicit "Object" overrides the name; the calls below pass none and leave it to the
    // registration.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<Camera>(image, ns);
}

} // namespace camerabindingtest

namespace TARNWICK_TEST_UNIT {

// Looks an internal call up by its full name and casts it to Fn. The cast checks nothing, so Fn
// has to match the native signature exactly, down to pointer and integer types.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call) {
    // Script exceptions are the ones turned into text; a C++ exception of another type passes
    // through and fails the test.
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        // An empty message still leaves the colon and the space, which is why some expected
        // strings below end in ": ".
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

using Self = ScriptingObjectPtr;

// Gives each test a freshly booted world, a script manager and a log capture. A fatal failure in
// SetUp skips the test body but still runs TearDown, so TearDown has to cope with members that
// were never filled.
class CameraBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the definitions outlive this call and are the same array for each test of the
        // process.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &camerabindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &FerroxModule(), &CameraBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Comes before any lookup by name: Call can find nothing that has not been registered.
        RegisterInternalCallsAndModules();
        // Takes the messages of the manager's start. The second capture, log, is made after
        // AwakeFromLoad, so the counts in the tests begin with the test's own messages.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        log.reset();
        // Still null when SetUp stopped at one of its assertions before the manager was created.
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        // Last, because the manager destroyed above is an object of this world.
        world.reset();
    }
    // A camera on a new game object, with its script wrapper.
    ::Camera* MakeCamera(const char* name, ferrox::ObjectRef& wrapper) {
        // The component names are a variable argument list, and the null pointer ends it.
        GameObject* go = CreateGameObject(name, "Transform", "Camera", nullptr);
        auto* camera = static_cast<::Camera*>(go->QueryComponentExactClass(::Camera::kClassID));
        // The caller owns the reference, so the wrapper stays held for as long as the test keeps
        // its variable, even after the native camera is destroyed.
        wrapper = ferrox::ObjectRef(GetScriptingWrapperForObject(camera));
        return camera;
    }
    // Makes a script array from the element's class name in the engine namespace. A length of 0 is
    // allowed and gives an empty array, not null. The array travels as a plain object reference,
    // and Arr casts it back.
    ferrox::ObjectRef NewArray(const char* elementClass, std::int32_t length) {
        ScriptingClassPtr element = manager->GetEngineClass(elementClass, true);
        return ferrox::ObjectRef::Adopt(
            reinterpret_cast<System::Object*>(CreateScriptingArray(element, length)));
    }
    // Undoes the cast made in NewArray. The result is borrowed from the reference and must not be
    // used after that reference is gone.
    static ScriptingArrayPtr Arr(const ferrox::ObjectRef& ref) {
        return reinterpret_cast<ScriptingArrayPtr>(ref.Get());
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    // A plain pointer: the object is destroyed through DestroySingleObject in TearDown, not by the
    // fixture's destructor.
    FerroxManager* manager = nullptr;
};

TEST_F(CameraBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : CameraInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        // Comparing the function as well as the name catches another function registered under the
        // same name.
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // Pins the size of the table, since the loop above would pass just as well with an entry
    // missing. Adding or removing a call means changing this number.
    EXPECT_EQ(CameraInternalCalls().size(), 46u);
}

// Each setting is written through the script call, then read from the native camera and again
// through the script call. The native read in the middle catches a setter and a getter that agree
// with each other but use the wrong field.
TEST_F(CameraBindingsTest, SettingsRoundTripThroughTheNativeCamera) {
    ferrox::ObjectRef wrapper;
    ::Camera* camera = MakeCamera("Main", wrapper);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(wrapper, nullptr);
    struct FloatCase {
        const char* property;
        float value;
        std::function<float()> native;
    };
    // These values have exact binary forms and should pass through unchanged, so they are compared
    // for equality without a tolerance.
    const FloatCase floats[] = {
        {"fieldOfView", 35.0f, [&] { return camera->GetFov(); }},
        {"nearClipPlane", 0.5f, [&] { return camera->GetNear(); }},
        {"farClipPlane", 250.0f, [&] { return camera->GetFar(); }},
        {"orthographicSize", 7.0f, [&] { return camera->GetOrthographicSize(); }},
        {"depth", -2.0f, [&] { return camera->GetDepth(); }},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.property);
        const std::string prefix = std::string("OndraEngine.Camera::");
        // The name is put together from three parts: "fieldOfView" gives
        // "OndraEngine.Camera::set_fieldOfView" here and "OndraEngine.Camera::get_fieldOfView"
        // below.
        Call<void (*)(Self, float)>((prefix + "set_" + c.property).c_str())(wrapper.Get(), c.value);
        EXPECT_EQ(c.native(), c.value);
        EXPECT_EQ(Call<float (*)(Self)>((prefix + "get_" + c.property).c_str())(wrapper.Get()),
                  c.value);
    }
    struct IntCase {
        const char* property;
        std::int32_t value;
        std::function<std::int32_t()> native;
    };
    // The mask of -8 is 0xFFFFFFF8 as 32 bits, so it has the top bit set and shows that a mask
    // survives the change between signed and unsigned.
    const IntCase ints[] = {
        {"cullingMask", -8, [&] { return std::int32_t(camera->GetCullingMask()); }},
        {"eventMask", 0x30, [&] { return std::int32_t(camera->GetEventMask()); }},
        {"clearFlags", 3, [&] { return camera->GetClearFlags(); }},
        {"transparencySortMode", 2, [&] { return camera->GetTransparencySortMode(); }},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.property);
        const std::string prefix = std::string("OndraEngine.Camera::");
        Call<void (*)(Self, std::int32_t)>((prefix + "set_" + c.property).c_str())(wrapper.Get(),
                                                                                   c.value);
        EXPECT_EQ(c.native(), c.value);
        EXPECT_EQ(
            Call<std::int32_t (*)(Self)>((prefix + "get_" + c.property).c_str())(wrapper.Get()),
            c.value);
    }
    // The setter takes an integer and 7 is neither 0 nor 1, so this checks that a nonzero value
    // counts as true and reads back as a proper bool.
    Call<void (*)(Self, std::int32_t)>("OndraEngine.Camera::set_orthographic")(wrapper.Get(), 7);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_TRUE(Call<bool (*)(Self)>("OndraEngine.Camera::get_orthographic")(wrapper.Get()));

    const ColorRGBAf color{0.25f, 0.5f, 0.75f, 1.0f};
    // Structures cross the boundary by address, both going in and coming out, so these signatures
    // take pointers where the float and integer properties take values.
    Call<void (*)(Self, const ColorRGBAf*)>("OndraEngine.Camera::INTERNAL_set_backgroundColor")(
        wrapper.Get(), &color);
    EXPECT_EQ(camera->GetBackgroundColor().g, 0.5f);
    const Rectf rect(0.25f, 0.0f, 0.5f, 1.0f);
    Call<void (*)(Self, const Rectf*)>("OndraEngine.Camera::INTERNAL_set_rect")(wrapper.Get(),
                                                                                &rect);
    Rectf back{};
    Call<void (*)(Self, Rectf*)>("OndraEngine.Camera::INTERNAL_get_rect")(wrapper.Get(), &back);
    EXPECT_EQ(back.x, 0.25f);
    EXPECT_EQ(back.width, 0.5f);
    Rectf pixels{};
    Call<void (*)(Self, Rectf*)>("OndraEngine.Camera::INTERNAL_get_pixelRect")(wrapper.Get(),
                                                                               &pixels);
    // The pixel size depends on the current target, so the expected numbers are taken from the
    // native camera instead of being written out.
    const Rectf expected = camera->GetCameraTargetRect(true);
    EXPECT_EQ(pixels.width, expected.width);
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.Camera::get_pixelHeight")(wrapper.Get()),
              expected.height);

    float matrix[16] = {};
    Call<void (*)(Self, float*)>("OndraEngine.Camera::INTERNAL_get_projectionMatrix")(wrapper.Get(),
                                                                                      matrix);
    // A comparison of all 16 floats byte by byte, which also fixes the element order the script
    // side receives.
    EXPECT_EQ(std::memcmp(matrix, camera->GetProjectionMatrix().m_Data, sizeof(matrix)), 0);
    Vector3f viewport{};
    const Vector3f screen(10.0f, 20.0f, 5.0f);
    Call<void (*)(Self, const Vector3f*, Vector3f*)>(
        "OndraEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint")(wrapper.Get(), &screen,
                                                                   &viewport);
    const Vector3f direct = camera->ScreenToViewportPoint(screen);
    EXPECT_EQ(viewport.x, direct.x);
    // x is scaled to the viewport, but z is passed through: the 5 that went in has to come out as
    // 5.
    EXPECT_EQ(viewport.z, 5.0f);
}

// Covers the two ways a receiver can have no native camera: the reference itself is null, or the
// wrapper is still there but its camera has been destroyed. Both raise the same exception with an
// empty message.
TEST_F(CameraBindingsTest, ANullOrDestroyedCameraRaisesNullReference) {
    EXPECT_EQ(Raised([] { Call<float (*)(Self)>("OndraEngine.Camera::get_depth")(nullptr); }),
              "System.NullReferenceException: ");
    ferrox::ObjectRef wrapper;
    ::Camera* camera = MakeCamera("Gone", wrapper);
    // Destroys the game object and its camera with it. The wrapper stays held by the test, so the
    // next call receives a reference that is not null.
    DestroyObjectHighLevel(camera->GetGameObjectPtr());
    EXPECT_EQ(Raised([&] { Call<void (*)(Self)>("OndraEngine.Camera::Render")(wrapper.Get()); }),
              "System.NullReferenceException: ");
}

TEST_F(CameraBindingsTest, TheCameraListAndItsSizeRules) {
    ferrox::ObjectRef first, second;
    ::Camera* a = MakeCamera("A", first);
    ::Camera* b = MakeCamera("B", second);
    a->SetDepth(1.0f);
    b->SetDepth(0.0f);
    // The manager holds camera changes back until they are applied. Without this step the list
    // need not yet show both cameras in the order of their new depths.
    GetRenderManager().ApplyPendingCameraChanges();
    const auto count = Call<std::int32_t (*)()>("OndraEngine.Camera::get_allCamerasCount");
    ASSERT_EQ(count(), 2);
    auto fill = Call<std::int32_t (*)(ScriptingArrayPtr)>("OndraEngine.Camera::GetAllCameras");

    // One slot more than there are cameras: the call returns the 2 it filled, not the length 3,
    // and leaves the last slot null.
    ferrox::ObjectRef wide = NewArray("Camera", 3);
    EXPECT_EQ(fill(Arr(wide)), 2);
    EXPECT_EQ(GetScriptingArrayElement(Arr(wide), 0), second.Get()); // render order: depth 0
    EXPECT_EQ(GetScriptingArrayElement(Arr(wide), 1), first.Get());
    EXPECT_EQ(GetScriptingArrayElement(Arr(wide), 2), nullptr);

    // Too short by one. The size is checked before the first write, so a refused array is not left
    // half filled.
    ferrox::ObjectRef narrow = NewArray("Camera", 1);
    EXPECT_EQ(Raised([&] { fill(Arr(narrow)); }),
              "System.ArgumentException: Passed in array to fill with cameras is to small to "
              "hold the number of cameras. Use Camera.allCamerasCount to get the needed size.");
    EXPECT_EQ(GetScriptingArrayElement(Arr(narrow), 0), nullptr); // untouched
    // A null array gives the message "(null)", unlike a null receiver, whose message is empty.
    EXPECT_EQ(Raised([&] { fill(nullptr); }), "System.NullReferenceException: (null)");
}

// An entry of the manager's lists whose camera is gone still counts and fills as null, so the
// count the script sized its array by and the filled length agree.
TEST_F(CameraBindingsTest, AListEntryWhoseCameraIsGoneCountsAndFillsAsNull) {
    ferrox::ObjectRef kept;
    MakeCamera("Kept", kept);
    // A camera without a game object that the manager was handed by hand: destroying it does
    // not take it off the list.
    auto* lone = CreateObjectOfClass<::Camera>(::Camera::kClassID);
    ASSERT_NE(lone, nullptr);
    // A depth of 5 sorts this camera after the kept one, which puts the kept camera at index 0 and
    // the lost one at index 1 below.
    lone->SetDepth(5.0f);
    GetRenderManager().AddCamera(*lone);
    DestroySingleObject(lone);
    GetRenderManager().ApplyPendingCameraChanges();
    // Confirms the setup before the calls are tried: the list must still hold the entry of the
    // destroyed camera, or the checks below would prove nothing.
    ASSERT_EQ(GetRenderManager().GetOnscreenCameras().size(), 2u);

    EXPECT_EQ(Call<std::int32_t (*)()>("OndraEngine.Camera::get_allCamerasCount")(), 2);
    ferrox::ObjectRef cameras = NewArray("Camera", 3);
    EXPECT_EQ(Call<std::int32_t (*)(ScriptingArrayPtr)>("OndraEngine.Camera::GetAllCameras")(
                  Arr(cameras)),
              2);
    EXPECT_EQ(GetScriptingArrayElement(Arr(cameras), 0), kept.Get());
    // Index 1 is null because its camera is gone, index 2 because nothing was written there. The
    // returned count of 2 is what tells them apart.
    EXPECT_EQ(GetScriptingArrayElement(Arr(cameras), 1), nullptr);
    EXPECT_EQ(GetScriptingArrayElement(Arr(cameras), 2), nullptr);
}

// A target texture not in memory is read through the persistent manager, as every reference the
// bodies resolve, rather than answered as none.
TEST_F(CameraBindingsTest, ATargetTextureNotInMemoryIsReadFromItsFile) {
    constexpr int kStoredID = 4242;
    // Plays the part of the stored file: it hands out the object for the one ID and null for any
    // other. It is declared before the scoped install, so it outlives its time in the slot.
    struct StoredTexture : NullPersistentManagerHooks {
        Object* stored = nullptr;
        Object* ReadObject(int instanceID) override {
            return instanceID == kStoredID ? stored : nullptr;
        }
    } hooks;
    ScopedServiceInstall<PersistentManagerHooks> installed(PersistentManagerHooksSlot(), hooks);
    ferrox::ObjectRef wrapper;
    ::Camera* camera = MakeCamera("Target", wrapper);
    auto get = Call<ferrox::ObjectRef (*)(Self)>("OndraEngine.Camera::get_targetTexture");
    EXPECT_EQ(get(wrapper.Get()).Get(), nullptr);
    // A game object serves in place of a texture, as the test compares wrappers only. It has an
    // instance ID of its own, so 4242 is not found in memory and the lookup has to go through the
    // hook.
    GameObject* stored = CreateGameObject("Stored", "Transform", nullptr);
    hooks.stored = stored;
    camera->SetTargetTexture(kStoredID);
    EXPECT_EQ(get(wrapper.Get()).Get(), GetScriptingWrapperForObject(stored));
    // ID 0 stands for no target, so the getter returns null again although the stored object still
    // exists.
    camera->SetTargetTexture(0);
    EXPECT_EQ(get(wrapper.Get()).Get(), nullptr);
    DestroyObjectHighLevel(stored);
}

TEST_F(CameraBindingsTest, CopyFromNoneLogsAndChangesNothing) {
    ferrox::ObjectRef wrapper, otherWrapper;
    ::Camera* camera = MakeCamera("Target", wrapper);
    ::Camera* other = MakeCamera("Source", otherWrapper);
    camera->SetFov(40.0f);
    other->SetFov(70.0f);
    auto copy = Call<void (*)(Self, Self)>("OndraEngine.Camera::CopyFrom");
    // A missing source is logged and the call returns, while a missing receiver raises. The field
    // of view must still be 40 afterwards.
    copy(wrapper.Get(), nullptr);
    EXPECT_EQ(log->CountExact("Camera to copy from must not be null"), 1);
    EXPECT_EQ(camera->GetFov(), 40.0f);
    // The same call with a real source takes its 70, which shows that the unchanged 40 above came
    // from the null check and not from a copy that does nothing.
    copy(wrapper.Get(), otherWrapper.Get());
    EXPECT_EQ(camera->GetFov(), 70.0f);
}

TEST_F(CameraBindingsTest, FrustumPlanesAndTheBoxTest) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 1.0f, 100.0f);
    Plane expected[6];
    ExtractProjectionPlanes(projection, expected);

    auto extract = Call<void (*)(ScriptingArrayPtr, const float*)>(
        "OndraEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes");
    ferrox::ObjectRef planes = NewArray("Plane", 6);
    extract(Arr(planes), projection.m_Data);
    // The six planes lie one after another in the array, so a single comparison from element 0
    // covers them all, including their order.
    EXPECT_EQ(std::memcmp(GetScriptingArrayElementPtr(Arr(planes), 0, sizeof(Plane)), expected,
                          sizeof(expected)),
              0);

    // Shorter than six: refused, nothing written.
    ferrox::ObjectRef five = NewArray("Plane", 5);
    EXPECT_EQ(Raised([&] { extract(Arr(five), projection.m_Data); }),
              "System.ArgumentException: The planes array must hold at least 6 planes.");
    const auto* untouched =
        static_cast<const Plane*>(GetScriptingArrayElementPtr(Arr(five), 0, sizeof(Plane)));
    // A new array starts zeroed, so a distance of 0 in the first plane shows that the refusal came
    // before any write.
    EXPECT_EQ(untouched[0].distance, 0.0f);
    EXPECT_EQ(Raised([&] { extract(nullptr, projection.m_Data); }),
              "System.NullReferenceException: ");

    auto test = Call<bool (*)(ScriptingArrayPtr, const AABB*)>(
        "OndraEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB");
    // The view looks along negative z, with the near plane at -1 and the far plane at -100. The
    // box around z = -10 is therefore in view, and the one around z = 10 is behind the viewer.
    const AABB inside{Vector3f(0, 0, -10), Vector3f(1, 1, 1)};
    const AABB behind{Vector3f(0, 0, 10), Vector3f(1, 1, 1)};
    EXPECT_TRUE(test(Arr(planes), &inside));
    EXPECT_FALSE(test(Arr(planes), &behind));
    ferrox::ObjectRef none = NewArray("Plane", 0);
    EXPECT_TRUE(test(Arr(none), &behind)); // no plane excludes anything
}

// Checks the translation from script numbers to device numbers by reading the arguments a
// recording device wrote down.
TEST_F(CameraBindingsTest, GLModesAndClearFlagsReachTheDeviceAsItsOwnValues) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    auto begin = Call<void (*)(std::int32_t)>("OndraEngine.GL::Begin");
    const struct {
        std::int32_t mode;
        const char* primitive;
    } modes[] = {{4, "0"}, {5, "1"}, {7, "2"}, {1, "3"}};
    // The device numbers differ from the script's: mode 4 must arrive as 0 and mode 1 as 3.
    // Clearing the record first makes the count of one belong to this row alone.
    for (const auto& row : modes) {
        device.ClearCalls();
        begin(row.mode);
        ASSERT_EQ(device.CallsNamed("ImmediateBegin").size(), 1u) << row.mode;
        EXPECT_EQ(device.CallsNamed("ImmediateBegin")[0].arguments, row.primitive) << row.mode;
    }
    // Removes the last valid Begin from the record, so that the count of 0 further down shows the
    // refused modes never reached the device.
    device.ClearCalls();
    // This test image has no engine exception class, so the message is what is checked.
    for (std::int32_t mode : {0, 2})
        EXPECT_NE(Raised([&] { begin(mode); }).find("Invalid mode for GL.Begin"), std::string::npos)
            << mode;
    EXPECT_EQ(device.Count("ImmediateBegin"), 0);

    auto clear = Call<void (*)(std::int32_t, std::int32_t, const OndraEngine::Color*, float)>(
        "OndraEngine.GL::INTERNAL_CALL_Internal_Clear");
    const OndraEngine::Color red{1, 0, 0, 1};
    const struct {
        std::int32_t depth, colour;
        const char* flags;
    } clears[] = {{0, 0, "0"}, {0, 1, "1"}, {1, 0, "6"}, {1, 1, "7"}};
    // Colour gives flag 1 and depth gives 6, and the two combine as bits: 1 | 6 = 7. With neither,
    // Clear still reaches the device, with flags 0.
    for (const auto& row : clears) {
        device.ClearCalls();
        clear(row.depth, row.colour, &red, 1.0f);
        ASSERT_EQ(device.CallsNamed("Clear").size(), 1u);
        const std::string arguments = device.CallsNamed("Clear")[0].arguments;
        // The recorded arguments are one text separated by commas, and the flags come first, so
        // the part before the first comma is compared.
        EXPECT_EQ(arguments.substr(0, arguments.find(',')), row.flags)
            << row.depth << " " << row.colour;
    }
}

TEST_F(CameraBindingsTest, GLMatrixStacksSaveAndRestoreTheThreeDeviceMatrices) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    // The stacks do not belong to the device installed here, so they are reset at the start and
    // again at the end to keep tests from seeing each other's entries.
    ResetGLMatrixStacks();
    auto push = Call<void (*)()>("OndraEngine.GL::PushMatrix");
    auto pop = Call<void (*)()>("OndraEngine.GL::PopMatrix");
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f scaled;
    // Any matrix that differs from the identity would do; the difference is what makes a restore
    // visible.
    scaled.SetScale(Vector3f(2, 3, 4));
    const auto same = [](const float* a, const float* b) {
        return std::memcmp(a, b, sizeof(float) * 16) == 0;
    };

    // A pop before any push restores the start-up identities.
    device.SetWorldMatrix(scaled.m_Data);
    device.SetViewMatrix(scaled.m_Data);
    device.SetProjectionMatrix(scaled.m_Data);
    pop();
    // Three messages from one pop, one each for the world, view and projection stacks.
    EXPECT_EQ(log->CountExact("Matrix stack empty"), 3);
    EXPECT_TRUE(same(device.GetWorldMatrix(), identity.m_Data));
    EXPECT_TRUE(same(device.GetViewMatrix(), identity.m_Data));
    EXPECT_TRUE(same(device.GetProjectionMatrix(), identity.m_Data));

    // The projection in force at the push comes back.
    device.SetProjectionMatrix(scaled.m_Data);
    push();
    // Overwrites the pushed matrix, so the scaled one can come back from nowhere but the stack.
    device.SetProjectionMatrix(identity.m_Data);
    pop();
    EXPECT_TRUE(same(device.GetProjectionMatrix(), scaled.m_Data));

    // Fifteen pushes nest; the sixteenth saves nothing and says so once per stack.
    for (int i = 0; i < 15; ++i)
        push();
    // Fifteen pushes must all fit without a message; the next push then logs three at once, one
    // for each stack.
    EXPECT_EQ(log->CountExact("Matrix stack full depth reached"), 0);
    push();
    EXPECT_EQ(log->CountExact("Matrix stack full depth reached"), 3);
    ResetGLMatrixStacks();
}

TEST_F(CameraBindingsTest, GPUProjectionOfAGLConventionDeviceIsTheMatrixItself) {
    RecordingGfxDevice device;
    // Puts the device under the OpenGL convention, for which the call has no conversion to make.
    device.SetUsesOpenGLTextureCoords(true);
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    auto gpu = Call<void (*)(const OndraEngine::Matrix4x4*, std::int32_t, OndraEngine::Matrix4x4*)>(
        "OndraEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix");
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 1.0f, 100.0f);
    OndraEngine::Matrix4x4 in;
    // The script matrix and the native one hold the same 16 floats in the same order, so the bytes
    // can be copied across.
    std::memcpy(&in, projection.m_Data, sizeof(in));
    // Rendering into a texture must make no difference on such a device, so both values of the
    // flag expect the input back bit for bit.
    for (std::int32_t intoTexture : {0, 1}) {
        OndraEngine::Matrix4x4 out;
        gpu(&in, intoTexture, &out);
        EXPECT_EQ(std::memcmp(&out, &in, sizeof(in)), 0) << intoTexture;
    }
}

} // namespace TARNWICK_TEST_UNIT
