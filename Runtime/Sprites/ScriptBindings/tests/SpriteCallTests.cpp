// The sprite internal calls, reached through the registered table by name, on a script run time
// whose engine image has the classes the calls use: the sprite's stored rectangles, texels per
// unit, border and texture, the refused texture rectangle of a tightly packed sprite, the
// data-utility sizes, a renderer's sprite set by a script, and the null reference of a gone
// receiver.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace spritebindingtest {

// One field list expanded twice, once to declare the member in the class and once to record it in
// the description, so the two cannot drift apart.
#define SPBT_OBJECT_FIELDS(F)                                                                      \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

// Root of the script-side classes in this image and the one that carries the reference data; the
// classes below inherit it. They share names with native engine classes, which is why the tests
// write ::Sprite or ::Texture2D for the native ones.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    SPBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Sprite : public EngineObject {
    FERROX_CLASS(Sprite, EngineObject)
public:
    Sprite() = default;
};
class Texture : public EngineObject {
    FERROX_CLASS(Texture, EngineObject)
public:
    Texture() = default;
};
class Texture2D : public Texture {
    FERROX_CLASS(Texture2D, Texture)
public:
    Texture2D() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Renderer : public Component {
    FERROX_CLASS(Renderer, Component)
public:
    Renderer() = default;
};
// The Component and Renderer levels above give this class a script hierarchy, with the receiver of
// SetSprite_INTERNAL at its end.
class SpriteRenderer : public Renderer {
    FERROX_CLASS(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;
};
// The class whose full name the tight-packing test expects in front of the message.
class OndraException : public System::Exception {
    FERROX_CLASS(OndraException, System::Exception)
public:
    OndraException() = default;
};

// Only this class records fields. The descriptions after it add none of their own and cast builder
// to void to keep the unused parameter quiet.
FERROX_DESCRIBE(EngineObject){SPBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Sprite) {
    (void)builder;
}
FERROX_DESCRIBE(Texture) {
    (void)builder;
}
FERROX_DESCRIBE(Texture2D) {
    (void)builder;
}
FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Renderer) {
    (void)builder;
}
FERROX_DESCRIBE(SpriteRenderer) {
    (void)builder;
}
FERROX_DESCRIBE(OndraException) {
    (void)builder;
}

// Fills the image under the OndraEngine namespace. EngineObject is the one class given an explicit
// name, so scripts know it as OndraEngine.Object although its C++ name differs.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Sprite>(image, ns);
    ferrox::RegisterClass<Texture>(image, ns);
    ferrox::RegisterClass<Texture2D>(image, ns);
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Renderer>(image, ns);
    ferrox::RegisterClass<SpriteRenderer>(image, ns);
    ferrox::RegisterClass<OndraException>(image, ns);
}

} // namespace spritebindingtest

namespace {

using ferrox::ObjectRef;
using OndraEngine::Rect;
using OndraEngine::Vector2;
using OndraEngine::Vector4;
using Self = ScriptingObjectPtr;

// Looks the function up by its registered name, so the tests also cover the registration. The cast
// cannot be checked: Fn must repeat the binding's exact return and parameter types.
template <class Fn> Fn Call(const char* name) {
    auto fn = reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// Exact comparison is fine here, as the small whole numbers used are represented exactly in a
// float.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_EQ(r.x(), x);
    EXPECT_EQ(r.y(), y);
    EXPECT_EQ(r.width(), w);
    EXPECT_EQ(r.height(), h);
}

// Boots a small engine world with a script run time for each test and a null graphics device, so
// textures can be created without a GPU.
class SpriteCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the image list outlives the call that starts the run time.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &spritebindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        // SpriteBindingsModule is among the modules because booting it queues the sprite table,
        // which the registration below then processes.
        options.modules = {&FerroxModule(), &SpriteRendererModule(), &SpriteBindingsModule()};
        // Both device pointers refer to the fixture's own member, so they are set to null again
        // before it goes away.
        options.installServices = [this] {
            SetGfxDevice(&device);
            SetRealGfxDevice(&device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Must come after the boot, when the modules have added their functions to the
        // registration list, and before a test looks up a name.
        RegisterInternalCallsAndModules();
        // Started before the manager loads its assembly, so messages logged during that step are
        // captured.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        // The manager is still null if an assertion stopped SetUp early. It is destroyed while the
        // world that it was created in still exists.
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // A 64 x 32 texture holding the sprite's 20 x 10 piece at (8, 4), borders (2, 3, 4, 5).
    ::Sprite* MakeSprite(ObjectRef& wrapper) {
        texture = static_cast<::Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        // A mere EXPECT, because this helper returns a value and a fatal assertion needs a void
        // function.
        EXPECT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1));
        auto* sprite = static_cast<::Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->SetRect(Rectf(8, 4, 20, 10));
        sprite->SetPixelsToUnits(32.0f);
        sprite->SetBorder(Vector4f(2, 3, 4, 5));
        SpriteRenderData& data = sprite->GetRenderDataForEdit();
        // The sprite refers to the texture by instance ID, which lets a test destroy the texture
        // and see the reference resolve to nothing.
        data.texture = PPtr<::Texture2D>(texture);
        // Same numbers as the rect above, so the UV values can be worked out from either; the
        // texture rectangle is the one get_textureRect returns.
        data.textureRect = Rectf(8, 4, 20, 10);
        // The caller holds the wrapper in an ObjectRef, so it can still be passed to a call after
        // the native sprite is destroyed.
        wrapper = ObjectRef(GetScriptingWrapperForObject(sprite));
        return sprite;
    }

    // Declared before the world, so it is destroyed after it: members go in reverse order.
    NullGfxDevice device;
    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    FerroxManager* manager = nullptr;
    ::Texture2D* texture = nullptr;
};

// Reads one sprite through most of the getters. The four border values differ from each other, so
// a swapped component would show.
TEST_F(SpriteCallsTest, ScriptsReadTheSpriteAndItsSizes) {
    ObjectRef self;
    ::Sprite* sprite = MakeSprite(self);
    ASSERT_NE(self.Get(), nullptr);
    ExpectRect(Call<Rect (*)(Self)>("OndraEngine.Sprite::get_rect")(self.Get()), 8, 4, 20, 10);
    EXPECT_EQ(Call<float (*)(Self)>("OndraEngine.Sprite::get_pixelsPerUnit")(self.Get()), 32.0f);
    const Vector4 border = Call<Vector4 (*)(Self)>("OndraEngine.Sprite::get_border")(self.Get());
    EXPECT_EQ(border.x, 2);
    EXPECT_EQ(border.y, 3);
    EXPECT_EQ(border.z, 4);
    EXPECT_EQ(border.w, 5);
    // Kept in a variable because it is called again after the texture is destroyed.
    auto getTexture = Call<ScriptingObjectPtr (*)(Self)>("OndraEngine.Sprite::get_texture");
    EXPECT_EQ(ScriptingObjectToObject(getTexture(self.Get()), ClassID_Texture2D), texture);

    // The minimum size is the two borders of each axis added up.
    Vector2 minSize{-1, -1};
    Call<void (*)(Self, Vector2*)>("OndraEngine.Sprites.DataUtility::Internal_GetMinSize")(
        self.Get(), &minSize);
    // Width 2 + 4 = 6 and height 3 + 5 = 8. The -1 start values show that the call really wrote
    // its output.
    EXPECT_EQ(minSize.x, 6);
    EXPECT_EQ(minSize.y, 8);
    const Vector4 outer =
        Call<Vector4 (*)(Self)>("OndraEngine.Sprites.DataUtility::GetOuterUV")(self.Get());
    // The rectangle's edges over the 64 x 32 texture: left 8 and bottom 4, then right 8 + 20 = 28
    // and top 4 + 10 = 14.
    EXPECT_FLOAT_EQ(outer.x, 8.0f / 64);
    EXPECT_FLOAT_EQ(outer.y, 4.0f / 32);
    EXPECT_FLOAT_EQ(outer.z, 28.0f / 64);
    EXPECT_FLOAT_EQ(outer.w, 14.0f / 32);
    const Vector4 inner =
        Call<Vector4 (*)(Self)>("OndraEngine.Sprites.DataUtility::GetInnerUV")(self.Get());
    // The outer edges moved in by the borders: 8 + 2 = 10, 4 + 3 = 7, 28 - 4 = 24 and 14 - 5 = 9.
    EXPECT_FLOAT_EQ(inner.x, 10.0f / 64);
    EXPECT_FLOAT_EQ(inner.y, 7.0f / 32);
    EXPECT_FLOAT_EQ(inner.z, 24.0f / 64);
    EXPECT_FLOAT_EQ(inner.w, 9.0f / 32);

    // The texture gone, the sprite answers no texture.
    DestroySingleObject(texture);
    // The sprite is still alive here and still holds the old reference; only resolving it gives
    // null.
    EXPECT_EQ(getTexture(self.Get()), nullptr);
    DestroySingleObject(sprite);
}

// Only a sprite packed without its rectangle (the two low packing bits equal to 1) refuses its
// texture rectangle.
TEST_F(SpriteCallsTest, TextureRectOfATightlyPackedSpriteRaises) {
    ObjectRef self;
    ::Sprite* sprite = MakeSprite(self);
    auto textureRect = Call<Rect (*)(Self)>("OndraEngine.Sprite::get_textureRect");
    struct Case {
        uint32_t settings;
        bool raises;
    };
    // Covers the four values of the two low bits. Of these 1 alone raises, so 3 proves that both
    // bits are compared; the last case sets bit 7 as well and still raises, so higher bits do not
    // matter.
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {1 | (1u << 7), true}};
    for (const Case& c : cases) {
        // Adds the settings value to a failure message, since the cases share the same checks.
        SCOPED_TRACE(c.settings);
        sprite->GetRenderDataForEdit().settingsRaw = c.settings;
        // A fresh rectangle for each case, so a value left by an earlier one cannot satisfy the
        // check.
        Rect r{};
        const std::string raised = Raised([&] { r = textureRect(self.Get()); });
        if (c.raises) {
            EXPECT_EQ(raised, "OndraEngine.OndraException: Sprite is not rectangle-packed. "
                              "TextureRect is invalid.");
        } else {
            EXPECT_EQ(raised, "");
            ExpectRect(r, 8, 4, 20, 10);
        }
    }
    DestroySingleObject(sprite);
}

// Sets a sprite, clears it and then calls on a destroyed renderer. The renderer's stored reference
// is compared by instance ID.
TEST_F(SpriteCallsTest, ARendererTakesTheScriptsSprite) {
    ObjectRef spriteWrapper;
    ::Sprite* sprite = MakeSprite(spriteWrapper);
    GameObject* go = CreateGameObject("Badge", "Transform", "SpriteRenderer", nullptr);
    auto* renderer =
        static_cast<::SpriteRenderer*>(go->QueryComponentExactClass(::SpriteRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    ObjectRef self(GetScriptingWrapperForObject(renderer));
    auto setSprite = Call<void (*)(Self, Self)>("OndraEngine.SpriteRenderer::SetSprite_INTERNAL");
    setSprite(self.Get(), spriteWrapper.Get());
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    // A null sprite is a valid argument that clears the reference to ID 0; a missing receiver,
    // tested below, raises.
    setSprite(self.Get(), nullptr);
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), 0);
    // Destroying the game object takes its renderer along, while self still holds the script
    // wrapper. The call therefore has a wrapper whose native object is gone.
    DestroyObjectHighLevel(go);
    EXPECT_EQ(Raised([&] { setSprite(self.Get(), spriteWrapper.Get()); }),
              "System.NullReferenceException: ");
    DestroySingleObject(sprite);
}

// The sprite is destroyed while its wrapper stays reachable, so the calls must notice that the
// native side is gone.
TEST_F(SpriteCallsTest, AGoneSpriteRaisesTheNullReference) {
    ObjectRef self;
    ::Sprite* sprite = MakeSprite(self);
    DestroySingleObject(sprite);
    // The names are grouped by return type, because Call has to be given the matching function
    // signature.
    for (const char* name : {"OndraEngine.Sprite::get_rect", "OndraEngine.Sprite::get_textureRect"})
        EXPECT_EQ(Raised([&] { Call<Rect (*)(Self)>(name)(self.Get()); }),
                  "System.NullReferenceException: ")
            << name;
    for (const char* name :
         {"OndraEngine.Sprite::get_border", "OndraEngine.Sprites.DataUtility::GetInnerUV",
          "OndraEngine.Sprites.DataUtility::GetOuterUV",
          "OndraEngine.Sprites.DataUtility::GetPadding"})
        EXPECT_EQ(Raised([&] { Call<Vector4 (*)(Self)>(name)(self.Get()); }),
                  "System.NullReferenceException: ")
            << name;
    // A null wrapper ends in the same exception as the wrapper of a destroyed sprite.
    EXPECT_EQ(
        Raised([&] { Call<float (*)(Self)>("OndraEngine.Sprite::get_pixelsPerUnit")(nullptr); }),
        "System.NullReferenceException: ");
}

} // namespace
