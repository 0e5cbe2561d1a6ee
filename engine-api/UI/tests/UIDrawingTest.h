// A canvas with real sprites, textures and materials for the UI library's drawing pieces:
// sprites made natively (rect, border, pixels per unit, texture of given alphas) and handed to
// scripts; materials of shaders with or without the stencil properties.
#pragma once

#include "EngineApiTest.h"

#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/Sprite.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/Texture2D.h"

#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/runtime/InternalCalls.h"

#include <functional>
#include <vector>

// Fixed-function passes build only when the device makes texture combiners.
struct CombinerDevice : NullGfxDevice {
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // Nothing is built: the address of a member is enough for a handle that is not null, and
        // it stays valid as long as the device does.
        return TextureCombinersHandle{&made};
    }
    // There is no allocation behind the handle, so clearing it is all that deletion takes.
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// Base fixture for tests that need a live canvas. A derived SetUp has to call this one first,
// since root, canvas, the device and the shaders exist only after it. Objects made with Child are
// destroyed in TearDown, while the device and the shader mapper are still in place.
class UIDrawingTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The fixture registered its calls before this program's modules booted.
        static const bool registered = (RegisterShaderBindings(), RegisterCameraBindings(),
                                        RegisterSpriteBindings(), RegisterTextureBindings(), true);
        // The static's initialiser runs once per process, so later tests do not register the calls
        // again; the cast only marks the variable as used.
        static_cast<void>(registered);
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        // The mapper is created only if the context has none. The member stays null otherwise,
        // which is how TearDown knows whether the mapper is this fixture's to destroy.
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        // Comes after the mapper is set, because AddShader enters each shader there under the name
        // that NewMaterial later looks up.
        AddShader("Test/UIStencil", R"(Shader "Test/UIStencil" {
Properties { _MainTex ("t", 2D) = "white" {} _Stencil ("s", Float) = 0 _StencilComp ("c", Float) = 8
_ColorMask ("m", Float) = 15 }
SubShader { Pass { } } })");
        AddShader("Test/UIPlain", R"(Shader "Test/UIPlain" {
Properties { _MainTex ("t", 2D) = "white" {} }
SubShader { Pass { } } })");
        OndraEngine::Canvas::ForceUpdateCanvases();
        rootObject = OndraEngine::GameObject::New(S("root").Get());
        root = rootObject->AddComponent<OndraEngine::RectTransform>();
        canvas = rootObject->AddComponent<OndraEngine::Canvas>();
    }
    void TearDown() override {
        // Newest first: a child is made after its parent, so children go before the objects that
        // hold them.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            OndraEngine::Object::DestroyImmediate(it->Get());
        made.clear();
        OndraEngine::Object::DestroyImmediate(rootObject.Get());
        // Runs the canvas update once more after the objects are gone but before the device and
        // mapper are taken away.
        OndraEngine::Canvas::ForceUpdateCanvases();
        if (mapper != nullptr) {
            // The context entry is cleared before the mapper is destroyed, so that it never points
            // to a dead object.
            SetManagerInContext(kScriptMapper, nullptr);
            DestroySingleObject(mapper);
            mapper = nullptr;
        }
        // The device is a member of the fixture and dies with it, so the global pointers have to
        // let go of it here.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        EngineApiTest::TearDown();
    }

    void AddShader(const char* name, const char* text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        // A failed assertion leaves only this helper, not the SetUp that called it. The shader is
        // then not entered in the mapper, and the compile messages are in the failure text.
        ASSERT_TRUE(shader->SetScript(text)) << Logged();
        GetScriptMapper()->AddShader(shader, name);
    }
    static ferrox::Ref<OndraEngine::Material> NewMaterial(const char* shaderName,
                                                          const char* name) {
        auto shader = OndraEngine::Shader::Find(S(shaderName).Get());
        // The conversion to bool is the engine's own test for a live object. It is a non-fatal
        // check, so the test goes on and the failure names the shader.
        EXPECT_TRUE(OndraEngine::Object::op_Implicit(shader.Get())) << shaderName;
        auto material = OndraEngine::Material::New(shader.Get());
        material->set_name(S(name).Get());
        return material;
    }
    // Goes from the script wrapper to the native material behind it, so a test can check what
    // reached the native side. The pointer is borrowed and the wrapper's object must still be
    // alive.
    static Ondra::Material* Native(OndraEngine::Material* material) {
        return static_cast<Ondra::Material*>(
            GetScriptingObjectCachedPtr(static_cast<System::Object*>(material)));
    }
    static float FloatOf(OndraEngine::Material* material, const char* property) {
        return Native(material)->GetFloat(OndraEngine::Shader::PropertyToID(S(property).Get()));
    }

    // A readable RGBA32 texture whose texels have alpha(x, y).
    static Texture2D* MakeTexture(int w, int h, const std::function<int(int, int)>& alpha) {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_TRUE(t->InitTexture(w, h, kTexFormatRGBA32, 0, 1));
        t->SetIsReadable(true);
        std::uint8_t* data = t->GetRawImageData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are w texels of four bytes: with w = 4, texel (1, 2) starts at (2 * 4 + 1)
                // * 4 = 36. The cast comes first so that the product is computed in size_t, not
                // int.
                std::uint8_t* p = data + (static_cast<std::size_t>(y) * w + x) * 4;
                p[0] = p[1] = p[2] = 255;
                // The cast keeps the low eight bits, so the callback should return 0 to 255; 256
                // would be stored as 0.
                p[3] = static_cast<std::uint8_t>(alpha(x, y));
            }
        return t;
    }
    // The cast is unchecked: T must be the script class that belongs to the native object passed
    // in.
    template <class T> static ferrox::Ref<T> Wrap(Object* object) {
        return ferrox::Ref<T>(static_cast<T*>(GetScriptingWrapperForObject(object)));
    }
    // A sprite over the rectangle of a texture (alpha 255 unless given).
    static ferrox::Ref<OndraEngine::Sprite> MakeSprite(Texture2D* texture, Rectf rect, float ppu,
                                                       Vector4f border = Vector4f(0, 0, 0, 0)) {
        auto* s = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        s->SetRect(rect);
        s->SetPixelsToUnits(ppu);
        s->SetBorder(border);
        // The render data is filled by hand, with the texture rectangle equal to the sprite's own,
        // so the sprite is drawn untrimmed.
        s->GetRenderDataForEdit().texture = PPtr<Texture2D>(texture);
        s->GetRenderDataForEdit().textureRect = rect;
        return Wrap<OndraEngine::Sprite>(s);
    }

    // A child of `parent` with a rect transform of the given size (pivot at the centre) and a
    // canvas renderer.
    ferrox::Ref<OndraEngine::GameObject> Child(OndraEngine::Transform* parent, const char* name,
                                               float w = 100.0f, float h = 50.0f) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        auto rect = go->AddComponent<OndraEngine::RectTransform>();
        // With false the local values are kept instead of the world position, so the child's
        // placement does not depend on where the parent is.
        rect->SetParent(parent, false);
        // The anchors of a new rect transform coincide, so the size delta is the size itself: 100
        // by 50 unless given.
        rect->set_sizeDelta(OndraEngine::Vector2{w, h});
        go->AddComponent<OndraEngine::CanvasRenderer>();
        made.push_back(go);
        return go;
    }
    // Calls the graphic's fill directly on an empty list and copies the result out, so a test sees
    // the generated vertices without running a canvas update.
    template <class G> static std::vector<OndraEngine::UIVertex> Fill(G* graphic) {
        auto list = OndraEngine::UI::VertexList::New();
        graphic->OnFillVBO(list.Get());
        std::vector<OndraEngine::UIVertex> out;
        for (std::int32_t i = 0; i < list->Count(); ++i)
            out.push_back(list->get_Item(i));
        return out;
    }

    CombinerDevice device;
    // Not null only while this fixture owns the mapper it created.
    ScriptMapper* mapper = nullptr;
    ferrox::Ref<OndraEngine::GameObject> rootObject;
    ferrox::Ref<OndraEngine::RectTransform> root;
    ferrox::Ref<OndraEngine::Canvas> canvas;
    // In order of creation, parents before children; TearDown depends on that when it walks the
    // list backwards.
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};
