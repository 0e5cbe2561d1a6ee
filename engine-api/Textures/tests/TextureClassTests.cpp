// The script-side texture classes end to end: the real "OndraEngine" image, the registered
// texture and render-texture bodies and the engine's textures on the headless device.
#include "AssetBundles/ScriptedWWW.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Player/PlayerSettings.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Image.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Web/WWW.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Color;

// Lives at namespace scope so that it outlasts each test's world, which only borrows its address.
NullGfxDevice g_Device;

// Turns a raised script exception into one comparable string, the full class name, a colon and the
// message. A call that raises nothing gives an empty string, so a missing exception fails the
// comparison too. Other C++ exceptions pass through.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

class TextureClassTest : public ::testing::Test {
protected:
    // The script runtime is started once for the suite, while the engine world is rebuilt for
    // every test in SetUp.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    // Boots a world with the script, texture and render texture modules, then loads a manager for
    // the script assembly. The order matters: the manager is created inside the booted world, and
    // the test's log capture starts last.
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&FerroxModule(),         &ScriptBindingsModule(),
                           &TexturesModule(),       &TextureBindingsModule(),
                           &RenderTexturesModule(), &RenderTextureBindingsModule()};
        // The same headless device fills both slots, so no code path finds a missing device;
        // uninstallServices clears both again.
        options.installServices = [] {
            SetGfxDevice(&g_Device);
            SetRealGfxDevice(&g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            // Captures the log during assembly loading only. It ends with this block, before the
            // test's own capture starts, so loading messages do not mix with those of the test.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        // The capabilities are global and a test may switch some on, so they are restored here to
        // keep tests independent.
        gGraphicsCaps.ResetToDefaults();
        log.reset();
        // The manager is a raw pointer that the fixture must destroy itself, and it has to go
        // while the world it was created in still exists.
        DestroySingleObject(manager);
        world.reset();
    }
    // Finds the engine object behind a script object. The leading colons matter: the engine class
    // and the script class have the same name in different namespaces. Tests check the result for
    // null where the object might not have been made.
    static ::Texture2D* Native(OndraEngine::Texture2D& script) {
        return static_cast<::Texture2D*>(ScriptingObjectToObject(&script, ClassID_Texture2D));
    }
    static ::RenderTexture* Native(OndraEngine::RenderTexture& script) {
        return static_cast<::RenderTexture*>(
            ScriptingObjectToObject(&script, ClassID_RenderTexture));
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
};

TEST_F(TextureClassTest, TwoArgumentTexturesAreARGB32WithMipMaps) {
    auto t = ferrox::New<OndraEngine::Texture2D>();
    t->Ctor(7, 3);
    ::Texture2D* native = Native(*t);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetTextureFormat(), kTexFormatARGB32);
    // Only asks for more than one level, leaving the exact length of the mip chain open.
    EXPECT_GT(native->CountMipmaps(), 1);
    EXPECT_EQ(t->get_width(), 7);
    EXPECT_EQ(t->get_height(), 3);
    // The counterpart with explicit arguments shows that format and mipmap reach the engine rather
    // than the defaults above.
    auto plain = ferrox::New<OndraEngine::Texture2D>();
    plain->CtorWithFormat(4, 4, OndraEngine::TextureFormat::RGB24, false);
    EXPECT_EQ(Native(*plain)->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(Native(*plain)->CountMipmaps(), 1);
    auto refused = ferrox::New<OndraEngine::Texture2D>();
    // The negative width is refused by the engine, and the exception must travel back through the
    // internal call into Raised.
    EXPECT_EQ(Raised([&] { refused->Ctor(-1, 4); }),
              "OndraEngine.OndraException: Failed to create texture because of invalid "
              "parameters.");
}

TEST_F(TextureClassTest, SettingTheSizeOfATextureRaisesForEveryTexture) {
    auto readable = ferrox::New<OndraEngine::Texture2D>();
    readable->Ctor(4, 2);
    auto locked = ferrox::New<OndraEngine::Texture2D>();
    locked->Ctor(4, 2);
    // Locked through the engine object, so that the loop can show the setters raise the same
    // exception whether or not the pixels are readable.
    Native(*locked)->SetIsReadable(false);
    for (OndraEngine::Texture2D* t : {readable.Get(), locked.Get()}) {
        EXPECT_EQ(Raised([&] { t->set_width(8); }), "System.Exception: not implemented");
        EXPECT_EQ(Raised([&] { t->set_height(8); }), "System.Exception: not implemented");
        // The size must be unchanged after the failed setters.
        EXPECT_EQ(t->get_width(), 4);
        EXPECT_EQ(t->get_height(), 2);
    }
    // Through the script method of Texture, as game code calls it.
    const ferrox::Method* setter =
        ferrox::FindMethod(ferrox::ClassOf<OndraEngine::Texture>(), "set_width", 1);
    ASSERT_NE(setter, nullptr);
    std::int32_t value = 16;
    // Invoke takes arguments as an array of pointers to the values, so value must stay alive over
    // both calls.
    void* args[] = {&value};
    ferrox::ExceptionRef exception;
    // GetVirtualMethod resolves Texture's setter for the object's actual class. The exception
    // comes back through the last argument instead of being thrown.
    ferrox::Invoke(ferrox::GetVirtualMethod(readable.Get(), setter), readable.Get(), args,
                   &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ferrox::ExceptionMessage(exception.Get()), "not implemented");
    // A render texture overrides the setter: the same script method resizes it.
    auto rt = ferrox::New<OndraEngine::RenderTexture>();
    rt->CtorDefault(8, 8, 0, OndraEngine::RenderTextureFormat::Default);
    // Still holds the exception of the first call; without clearing it, the null check below would
    // say nothing about the second call.
    exception = nullptr;
    ferrox::Invoke(ferrox::GetVirtualMethod(rt.Get(), setter), rt.Get(), args, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(rt->get_width(), 16);
    // Checked on the engine object as well, since the script getter alone would not show that the
    // native size changed.
    EXPECT_EQ(Native(*rt)->GetWidth(), 16);
}

// Covers the size arithmetic of the whole-level overloads and then a round trip of pixels through
// SetPixels, Apply and GetPixel.
TEST_F(TextureClassTest, WholeLevelPixelsUseMipSizesNeverBelowOne) {
    auto t = ferrox::New<OndraEngine::Texture2D>();
    t->Ctor(7, 3);
    struct Case {
        int miplevel, length;
    };
    // For 7 by 3 the levels are 7x3, 3x1, 1x1 and 1x1, which gives 21, 3, 1 and 1 colours. Levels
    // 2 and 3 would have no pixels without the lower limit of 1.
    for (const Case c : {Case{0, 21}, Case{1, 3}, Case{2, 1}, Case{3, 1}}) {
        auto pixels = t->GetPixels(c.miplevel);
        ASSERT_NE(pixels, nullptr) << c.miplevel;
        EXPECT_EQ(pixels.Length(), c.length) << c.miplevel;
    }
    // SetPixels over level 0 then Apply without arguments: the texture stays readable.
    auto colors = ferrox::ArrayRef<Color>::New(21);
    // Red encodes the index, so a pixel read back tells which array entry it came from.
    for (int i = 0; i < 21; ++i)
        colors[i] = Color(float(i) / 32.0f, 0.5f, 1.0f, 1.0f);
    t->SetPixels(colors);
    t->Apply();
    EXPECT_TRUE(Native(*t)->IsReadable());
    const Color back = t->GetPixel(2, 1);
    // Pixel (2, 1) is entry 1 * 7 + 2 = 9, which shows that rows are stored one after another. The
    // tolerance allows for rounding to 8 bits per channel.
    EXPECT_NEAR(back.r, 9.0f / 32.0f, 1.0f / 255.0f);
    t->SetPixel(0, 0, Color(1, 0, 0, 1));
    // An exact comparison works here because 1.0 is the top of the 8-bit range.
    EXPECT_EQ(t->GetPixel(0, 0).r, 1.0f);
    // The white texture is one of the built-in textures, so they have to exist before the script
    // getter is called.
    CreateBuiltinTextures();
    auto white = OndraEngine::Texture2D::get_whiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetPixel(0, 0).g, 1.0f);
}

TEST_F(TextureClassTest, RenderTexturesTakeTheirSettingsAndColourSpace) {
    // Both capabilities are switched on by hand, as the test depends on them and runs on a
    // headless device; TearDown resets them.
    gGraphicsCaps.hasRenderTextures = true;
    gGraphicsCaps.hasSRGBReadWrite = true;
    auto* player =
        static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
    // The settings object must be in its manager slot before a render texture is made, because
    // Default looks up the active colour space during construction.
    SetManagerInContext(kPlayerSettings, player);
    InstallPlayerSettingsColorSpace(true);
    using RW = OndraEngine::RenderTextureReadWrite;
    struct Case {
        int colorSpace;
        RW readWrite;
        bool sRGB; // what the engine keeps: sRGB is ignored in gamma space
    };
    // In colour space 1, linear, Default must act like sRGB. In colour space 0 all three end up
    // false, even explicit sRGB, for which the script side still passes true.
    for (const Case c :
         {Case{1, RW::Default, true}, Case{1, RW::Linear, false}, Case{1, RW::sRGB, true},
          Case{0, RW::Default, false}, Case{0, RW::Linear, false}, Case{0, RW::sRGB, false}}) {
        player->m_ActiveColorSpace = c.colorSpace;
        auto made = ferrox::New<OndraEngine::RenderTexture>();
        // A new texture is made for each case because the colour space is read in the constructor,
        // not later.
        made->Ctor(4, 4, 0, OndraEngine::RenderTextureFormat::ARGB32, c.readWrite);
        EXPECT_EQ(Native(*made)->GetSRGBReadWrite(), c.sRGB)
            << c.colorSpace << " " << int(c.readWrite);
    }
    // Back to linear, the only space in which Default and Linear give different results, so this
    // shows that CtorDefault passes Default.
    player->m_ActiveColorSpace = 1;
    auto byDefault = ferrox::New<OndraEngine::RenderTexture>();
    byDefault->CtorDefault(4, 4, 0, OndraEngine::RenderTextureFormat::ARGB32);
    EXPECT_TRUE(Native(*byDefault)->GetSRGBReadWrite());
    player->m_ActiveColorSpace = 0;

    auto rt = ferrox::New<OndraEngine::RenderTexture>();
    rt->Ctor(32, 16, 24, OndraEngine::RenderTextureFormat::ARGBHalf, RW::Default);
    ::RenderTexture* native = Native(*rt);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetWidth(), 32);
    EXPECT_EQ(native->GetHeight(), 16);
    EXPECT_EQ(native->GetColorFormat(), int(OndraEngine::RenderTextureFormat::ARGBHalf));
    // Asks only that 24 bits produce some depth format, not which one.
    EXPECT_NE(native->GetDepthFormat(), 0);

    // Null returns the device to the back buffer (the headless device makes no surfaces, so
    // a texture cannot become the target here; the Mesa tests cover that).
    OndraEngine::RenderTexture::set_active(nullptr);
    EXPECT_EQ(OndraEngine::RenderTexture::get_active(), nullptr);
    auto none = ferrox::New<OndraEngine::RenderTexture>();
    // Created without running a constructor, so there is no native texture behind it. The expected
    // text ends after the colon and space because the message is empty.
    EXPECT_EQ(Raised([&] { none->get_width(); }), "System.NullReferenceException: ");
    // The slot is emptied before the object is destroyed, so the context never points at a dead
    // object.
    SetManagerInContext(kPlayerSettings, nullptr);
    DestroySingleObject(player);
}

// A finished download reaches scripts as a texture of its image, through the script request.
TEST_F(TextureClassTest, ADownloadedImageBecomesTheRequestsTexture) {
    Image image(5, 3, kTexFormatARGB32);
    // Fills 5 * 3 pixels of 4 bytes each. The products run up to 59 * 7 = 413 and wrap at 256,
    // which is fine for a mere test pattern.
    for (int i = 0; i < 5 * 3 * 4; ++i)
        image.GetImageData()[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Image::EncodeToPNG(image, png));
    struct Case {
        const char* label;
        std::vector<uint8_t> body;
        bool markNonReadable;
        int width;
    };
    // Width tells the outcomes apart: 5 is the encoded image, while 8 is the substitute texture
    // returned when the body cannot be decoded as an image.
    const Case cases[] = {
        {"png", png, false, 5},
        {"png, not readable", png, true, 5},
        {"not an image", {'t', 'e', 'x', 't'}, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WWWScript script;
        script.body = c.body;
        auto* native = new ScriptedWWW("http://example.invalid/a.png", script, false, 0, 0);
        // Waits for the download to finish before the script request asks for its texture.
        native->BlockUntilDone();
        auto request = ferrox::New<OndraEngine::WWW>();
        request->m_Ptr = native; // the script request holds the one reference
        // Exercises both script entry points: GetTexture with true must give an unreadable
        // texture, the plain getter a readable one.
        ferrox::Ref<OndraEngine::Texture2D> texture =
            c.markNonReadable ? request->GetTexture(true) : request->get_texture();
        ASSERT_NE(texture.Get(), nullptr);
        EXPECT_EQ(texture->get_width(), c.width);
        EXPECT_EQ(Native(*texture)->IsReadable(), !c.markNonReadable);
        // Gives up the request's reference to the native download at the end of each case.
        request->Dispose();
    }
    // Its native pointer was never set, and the request reports that state as already disposed.
    auto disposed = ferrox::New<OndraEngine::WWW>();
    EXPECT_EQ(Raised([&] { (void)disposed->get_texture(); }),
              "System.NullReferenceException: WWW class has already been disposed.");
}

} // namespace TARNWICK_TEST_UNIT
