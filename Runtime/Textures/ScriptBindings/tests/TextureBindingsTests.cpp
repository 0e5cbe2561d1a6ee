// The texture module's internal calls, reached through the registered table by name, on a
// script run time whose engine image has the classes the calls use: sizes and sampler
// settings, 2D textures made by scripts, the readable test, pixel access, the white texture,
// the script gradient's native half, and textures from downloads.
#include "AssetBundles/ScriptedWWW.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Image.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "Utilities/Gradient.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace texturebindingtest {

// Each field list is written once and expanded twice, to declare the members in the class and to
// record them in its description. That keeps the two in step when a field is added.
#define TBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)
#define TBT_PTR_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)

// Stands in for the engine's root script class and is registered under the name Object, not its
// C++ name. Its one field holds the reference data shared by the texture classes below.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    TBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Texture : public EngineObject {
    FERROX_CLASS(Texture, EngineObject)
public:
    Texture() = default;
};
// Derives from Texture so that one wrapper serves both the Texture calls and the Texture2D calls.
class Texture2D : public Texture {
    FERROX_CLASS(Texture2D, Texture)
public:
    Texture2D() = default;
};
class WWW : public System::Object {
    FERROX_CLASS(WWW, System::Object)
public:
    TBT_PTR_FIELDS(FERROX_DECLARE_FIELD)
    WWW() = default;
};
class Gradient : public System::Object {
    FERROX_CLASS(Gradient, System::Object)
public:
    TBT_PTR_FIELDS(FERROX_DECLARE_FIELD)
    Gradient() = default;
};
// The class behind RaiseEngineException: tests tell it from NullReferenceException by its name.
class OndraException : public System::Exception {
    FERROX_CLASS(OndraException, System::Exception)
public:
    OndraException() = default;
};

// Texture adds no fields of its own, so its description records nothing and only silences the
// unused parameter.
FERROX_DESCRIBE(EngineObject){TBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Texture) {
    (void)builder;
}
FERROX_DESCRIBE(Texture2D) {
    (void)builder;
}
FERROX_DESCRIBE(WWW){TBT_PTR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Gradient){
    TBT_PTR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(OndraException) {
    (void)builder;
}

// The value types are needed as well as the classes above, because GetPixels looks up the script
// class Color to create its array.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Texture>(image, ns);
    ferrox::RegisterClass<Texture2D>(image, ns);
    ferrox::RegisterClass<WWW>(image, ns);
    ferrox::RegisterClass<Gradient>(image, ns);
    ferrox::RegisterClass<OndraException>(image, ns);
}

} // namespace texturebindingtest

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Color;

// One device shared by the tests. It has static lifetime, so it outlives each world, and the
// fixture only installs and clears pointers to it.
NullGfxDevice g_Device;

// The body registered under the name, as the script side calls it.
template <class Fn> Fn Call(const char* name) {
    // The look-up knows nothing of the signature, so the compiler cannot check this cast. Fn must
    // repeat the body's parameter list exactly, with script booleans as int32_t.
    return reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
}

// Boots a fresh engine world for each test on a script run time shared by the whole program. Tests
// then reach the bindings as scripts do, by name and with script objects, and compare the outcome
// with the native texture.
class TextureBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the definitions outlast the test that happens to start the run time.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &texturebindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        // The bindings module needs the texture and Ferrox modules, so both are listed with it.
        options.modules = {&ObjectModelModule(), &FerroxModule(), &TexturesModule(),
                           &TextureBindingsModule()};
        options.installServices = [] {
            SetGfxDevice(&g_Device);
            SetRealGfxDevice(&g_Device);
        };
        // Undoes installServices, so no device pointer stays set after the world has gone.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // The run time started once for the whole test program; the registration list it
        // runs first at every start is run here after each boot.
        RegisterInternalCallsAndModules();
        startLog = std::make_unique<EngineLogCapture>();
        // Class look-ups go through this manager, both in New and in GetPixels. The assembly names
        // must be set before it awakes.
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        log = std::make_unique<EngineLogCapture>();
    }
    // Takes things down in the reverse order of SetUp, so the log captures nest and the manager
    // goes while its world still exists. GoogleTest calls this even after a fatal failure in
    // SetUp, hence the test for a null manager.
    void TearDown() override {
        log.reset();
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }

    ScriptingClassPtr Class(const char* name) const {
        return manager->FindClass("", "OndraEngine", name);
    }
    // A script object of the class (the caller holds the returned reference).
    ferrox::ObjectRef New(const char* name) const {
        return ferrox::ObjectRef::Adopt(ScriptingObjectNewOrNull(Class(name)));
    }
    // A readable ARGB32 texture bound to a script object.
    Texture2D* MakeTexture(ferrox::ObjectRef& wrapper, int width, int height, bool readable) {
        // Builds the texture natively, without Internal_Create, so that tests of the other calls
        // do not depend on that one. The raw pointer returned is for inspection, and the wrapper
        // is handed back through the parameter.
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        // The name reappears in the expected text of the not-readable exception.
        texture->SetName("bricks");
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32, 0, 1));
        texture->SetIsReadable(readable);
        wrapper = New("Texture2D");
        ConnectScriptingWrapperToObject(wrapper.Get(), texture);
        return texture;
    }
    // The message of the script exception the call raises; empty when it raises none.
    template <class F> static std::string Raised(F&& call, std::string* className = nullptr) {
        // Only script exceptions are caught; another C++ exception passes through and fails the
        // test. An empty result has two meanings, no exception or one with an empty message. The
        // class name settles it, as it is written only when something was caught.
        try {
            call();
        } catch (const ferrox::ScriptException& e) {
            if (className != nullptr)
                *className = e.Get()->GetClass()->name;
            return ferrox::ToUtf8(e.Get()->get_Message().Get());
        }
        return std::string();
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    // Not held by a smart pointer, since engine objects are destroyed through DestroySingleObject;
    // TearDown does that.
    FerroxManager* manager = nullptr;
};

// Compares the address found by name with the table's own, which shows that the entry was
// registered and that no other registration has taken its name.
TEST_F(TextureBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : TextureInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // Adding or removing a call means changing this number too.
    EXPECT_EQ(TextureInternalCalls().size(), 13u);
}

TEST_F(TextureBindingsTest, SizesAndSamplerSettings) {
    ferrox::ObjectRef wrapper;
    // Width and height differ, so swapped getters would be noticed.
    Texture2D* texture = MakeTexture(wrapper, 5, 3, true);
    EXPECT_EQ(Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Texture::Internal_GetWidth")(
                  wrapper.Get()),
              5);
    EXPECT_EQ(Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Texture::Internal_GetHeight")(
                  wrapper.Get()),
              3);
    // The two settings get different values, 2 and 1, so that one setter writing the other's
    // setting would show.
    Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Texture::set_filterMode")(
        wrapper.Get(), 2);
    Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Texture::set_wrapMode")(wrapper.Get(),
                                                                                     1);
    EXPECT_EQ(texture->GetFilterMode(), 2);
    EXPECT_EQ(texture->GetWrapMode(), 1);
    // A destroyed texture behind the script object: a null reference, empty message.
    DestroySingleObject(texture);
    std::string className;
    EXPECT_EQ(Raised(
                  [&] {
                      Call<int32_t (*)(ScriptingObjectPtr)>(
                          "OndraEngine.Texture::Internal_GetWidth")(wrapper.Get());
                  },
                  &className),
              "");
    EXPECT_EQ(className, "NullReferenceException");
}

TEST_F(TextureBindingsTest, ScriptsMakeTexturesOrAreToldTheParametersAreInvalid) {
    using Create =
        void (*)(ScriptingObjectPtr, int32_t, int32_t, int32_t, int32_t, int32_t, intptr_t);
    auto create = Call<Create>("OndraEngine.Texture2D::Internal_Create");
    ferrox::ObjectRef made = New("Texture2D");
    // Mipmaps on, linear off and no native handle.
    create(made.Get(), 4, 2, kTexFormatARGB32, 1, 0, 0);
    auto* texture = static_cast<Texture2D*>(ScriptingObjectToObject(made.Get(), ClassID_Texture2D));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 4);
    EXPECT_TRUE(texture->HasMipMap());
    EXPECT_EQ(texture->GetStoredColorSpace(), 1); // not linear: sRGB

    // Counted after the first texture exists, so the later comparison covers the refused one
    // alone.
    const int before = FindObjectsOfClass(ClassID_Texture2D, nullptr, false);
    ferrox::ObjectRef refused = New("Texture2D");
    std::string className;
    // A width of 20000 is what InitTexture turns down. The exception then comes from the branch
    // that destroys the new object first, which the object count below confirms.
    EXPECT_EQ(
        Raised([&] { create(refused.Get(), 20000, 2, kTexFormatARGB32, 0, 1, 0); }, &className),
        "Failed to create texture because of invalid parameters.");
    EXPECT_EQ(className, "OndraException");
    EXPECT_EQ(FindObjectsOfClass(ClassID_Texture2D, nullptr, false), before); // nothing left
    // The wrapper is connected only after a successful initialisation, so this one has no native
    // texture.
    EXPECT_EQ(ScriptingObjectToObject(refused.Get(), ClassID_Texture2D), nullptr);
}

TEST_F(TextureBindingsTest, PixelsOfReadableTextures) {
    ferrox::ObjectRef wrapper;
    Texture2D* texture = MakeTexture(wrapper, 4, 4, true);
    const Color red{1, 0, 0, 1};
    Call<void (*)(ScriptingObjectPtr, int32_t, int32_t, const Color*)>(
        "OndraEngine.Texture2D::INTERNAL_CALL_SetPixel")(wrapper.Get(), 1, 2, &red);
    const Color got = Call<Color (*)(ScriptingObjectPtr, int32_t, int32_t)>(
        "OndraEngine.Texture2D::GetPixel")(wrapper.Get(), 1, 2);
    EXPECT_EQ(got.r, 1.0f);
    EXPECT_EQ(got.g, 0.0f);
    // In a 4 x 4 texture, u 0.3 and v 0.55 fall at 1.2 and 2.2, inside the red pixel (1, 2). The
    // first check proves that some red arrived, so the comparison with the native result cannot
    // pass on two zeros.
    const Color bilinear = Call<Color (*)(ScriptingObjectPtr, float, float)>(
        "OndraEngine.Texture2D::GetPixelBilinear")(wrapper.Get(), 0.3f, 0.55f);
    EXPECT_GT(bilinear.r, 0.0f);
    EXPECT_EQ(bilinear.r, texture->GetPixelBilinear(0, 0.3f, 0.55f).r);

    // Asks for 4 x 2 pixels from (0, 1), which gives 8 colours covering texture rows 1 and 2.
    ScriptingArrayPtr block = Call<ScriptingArrayPtr (*)(ScriptingObjectPtr, int32_t, int32_t,
                                                         int32_t, int32_t, int32_t)>(
        "OndraEngine.Texture2D::GetPixels")(wrapper.Get(), 0, 1, 4, 2, 0);
    ASSERT_NE(block, nullptr);
    // Takes over the returned reference, so the array stays alive until the test ends and can be
    // passed back to SetPixels.
    ferrox::ObjectRef held = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(block));
    EXPECT_EQ(GetScriptingArrayLength(block), 8);
    auto* colors = static_cast<Color*>(GetScriptingArrayElementPtr(block, 0, sizeof(Color)));
    // Colours run row by row: pixel (1, 2) less the block's start (0, 1) is (1, 1), hence index 1
    // x 4 + 1 = 5.
    EXPECT_EQ(colors[4 + 1].r, 1.0f); // row 2 of the texture is row 1 of the block

    for (int i = 0; i < 8; ++i)
        colors[i] = Color{0, 0, 1, 1};
    Call<void (*)(ScriptingObjectPtr, int32_t, int32_t, int32_t, int32_t, ScriptingArrayPtr,
                  int32_t)>("OndraEngine.Texture2D::SetPixels")(wrapper.Get(), 0, 0, 4, 2, block,
                                                                0);
    // Pixel (3, 1) takes the last element, 1 x 4 + 3 = 7, so a write that stopped early would be
    // caught.
    EXPECT_EQ(texture->GetPixel(0, 3, 1).b, 1.0f);

    // Apply, making it unreadable: the next pixel read raises the engine exception.
    Call<void (*)(ScriptingObjectPtr, int32_t, int32_t)>("OndraEngine.Texture2D::Apply")(
        wrapper.Get(), 0, 2);
    // The flag was passed as 2, so this also checks that a boolean argument other than 1 counts as
    // true.
    EXPECT_FALSE(texture->IsReadable());
    std::string className;
    // The texture still exists here, so the readable check must raise, not the null reference
    // check.
    EXPECT_EQ(Raised(
                  [&] {
                      Call<Color (*)(ScriptingObjectPtr, int32_t, int32_t)>(
                          "OndraEngine.Texture2D::GetPixel")(wrapper.Get(), 0, 0);
                  },
                  &className),
              "Texture 'bricks' is not readable, the texture memory can not be accessed from "
              "scripts. You can make the texture readable in the Texture Import Settings.");
    EXPECT_EQ(className, "OndraException");
}

TEST_F(TextureBindingsTest, TheWhiteTexture) {
    // The world does not set up the built-in textures in this fixture, so they are made before the
    // call.
    CreateBuiltinTextures();
    ScriptingObjectPtr white =
        Call<ScriptingObjectPtr (*)()>("OndraEngine.Texture2D::get_whiteTexture")();
    ASSERT_NE(white, nullptr);
    // Goes from the wrapper back to the native object, to prove it is the engine's own white
    // texture and not a copy.
    EXPECT_EQ(ScriptingObjectToObject(white, ClassID_Texture2D), GetWhiteTexture());
}

TEST_F(TextureBindingsTest, DownloadsBecomeTextures) {
    Image image(3, 2, kTexFormatARGB32);
    // 3 x 2 pixels of 4 bytes make 24 bytes. The largest value is 23 x 9 = 207, so none wraps in a
    // byte.
    for (int i = 0; i < 24; ++i)
        image.GetImageData()[i] = static_cast<uint8_t>(i * 9);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Image::EncodeToPNG(image, png));
    using GetTexture = ScriptingObjectPtr (*)(ScriptingObjectPtr, int32_t);
    auto getTexture = Call<GetTexture>("OndraEngine.WWW::GetTexture");
    // The width alone tells the outcomes apart: 3 for the decoded picture and 8 for the
    // placeholder.
    const struct {
        std::vector<uint8_t> body;
        int width;
    } cases[] = {{png, 3}, {{'n', 'o', 't'}, 8}}; // not an image: the 8 x 8 placeholder
    for (const auto& c : cases) {
        WWWScript script;
        script.body = c.body;
        auto* request = new ScriptedWWW("http://example.invalid/a.png", script, false, 0, 0);
        // The binding gives the loader null data while a request is not ready, so the body must
        // have arrived before the call.
        request->BlockUntilDone();
        ferrox::ObjectRef holder = New("WWW");
        void* pointer = request;
        // Puts the request where the binding looks for it, in the first field behind the object
        // header. The address of a pointer variable is passed because the pointer itself is
        // copied, not what it points to.
        std::memcpy(reinterpret_cast<char*>(holder.Get()) + ferrox::kObjectHeaderSize, &pointer,
                    sizeof pointer);
        ScriptingObjectPtr result = getTexture(holder.Get(), 0);
        auto* texture = static_cast<Texture2D*>(ScriptingObjectToObject(result, ClassID_Texture2D));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        // Needs both conditions in the binding: markNonReadable passed as 0, and a security policy
        // other than 0.
        EXPECT_TRUE(texture->IsReadable());
        // The request was created with new in this loop and is given up by hand, once per case.
        request->Release();
    }
    // No pointer was copied into this object, so the binding's first look-up raises, before it
    // creates a texture.
    ferrox::ObjectRef disposed = New("WWW");
    EXPECT_EQ(Raised([&] { getTexture(disposed.Get(), 0); }),
              "WWW class has already been disposed.");
}

} // namespace TARNWICK_TEST_UNIT
