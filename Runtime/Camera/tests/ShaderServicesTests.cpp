// The camera code's material and shader services over real shaders and materials: the
// engine's own shader texts built by the shader system, render-object answers, renderer
// draw set-up, the default GUI material and the blit material.

#include "Camera/CameraModule.h"
#include "Camera/GUITexture.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderObjects.h"
#include "Camera/RendererSetup.h"
#include "Camera/ShaderServices.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderBuild.h"
#include "Shaders/Glazework/ShaderTags.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Returns an empty string if the file cannot be opened; callers treat empty text as a missing
// shader.
std::string ReadBuiltinShader(const std::string& name) {
    std::ifstream in(std::string(ONDRA_CAMERA_SHADERS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the index under which a property name is registered, the form in which materials and
// property sheets take their keys.
int NameID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// A headless device that makes texture combiners, so fixed-function passes can run.
struct CombinerDevice : RecordingGfxDevice {
    // Only the address of this member is used: it gives each handle a non-null object, which marks
    // the combiners as created. The value itself stays 0.
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        // Nothing was allocated for the handle, so clearing it is the whole clean-up.
        handle.object = nullptr;
    }
};

TEST(CameraBuiltinShaders, EveryTextBuildsWithTheShaderSystem) {
    CombinerDevice device;
    // The device has to be installed before the shaders are built, and the scope ends only after
    // the shader of each case has been destroyed.
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    struct Case {
        const char* file;
        bool renderTypeOpaque;
        int passes;
    };
    // A pass count of -1 means that the number is not checked for that file. The two depth shaders
    // must offer an opaque subshader, while the blit and GUI shaders must not carry that tag
    // value.
    for (const Case c :
         {Case{"BlitCopy.shader", false, 1}, Case{"Camera-DepthTexture.shader", true, -1},
          Case{"Camera-DepthNormalTexture.shader", true, -1},
          Case{"Internal-GUITexture.shader", false, 1}}) {
        const std::string text = ReadBuiltinShader(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        ShaderErrors errors;
        EngineLogCapture log;
        std::unique_ptr<Glazework::RuntimeShader> shader(Glazework::CreateRuntimeShaderFromText(
            text.data(), text.size(), nullptr, nullptr, errors, kGfxRendererGLES20));
        ASSERT_NE(shader, nullptr) << c.file;
        EXPECT_FALSE(errors.HasErrors()) << c.file;
        ASSERT_GT(shader->GetSubShaderCount(), 0) << c.file;
        if (c.passes >= 0) {
            EXPECT_EQ(shader->GetActiveSubShader().GetPassCount(), c.passes) << c.file;
        }
        // Tags are stored as pairs of IDs, so both the name and the value are turned into IDs
        // before the search.
        const int renderType = Glazework::GetShaderTagID("RenderType");
        const int opaque = Glazework::GetShaderTagID("Opaque");
        bool found = false;
        // One match in any subshader is enough, hence the accumulation; reading just the first
        // subshader would make the result depend on their order.
        for (int i = 0; i < shader->GetSubShaderCount(); ++i) {
            const Glazework::TagMap& tags = shader->GetSubShader(i).tags;
            const auto tag = tags.find(renderType);
            found |= tag != tags.end() && tag->second == opaque;
        }
        EXPECT_EQ(found, c.renderTypeOpaque) << c.file;
    }
}

// Built-in shaders of the test by resource file name, made from the engine's texts.
struct FileBuiltins : BuiltinShaderSource {
    std::map<std::string, Shader*> made;
    int requests = 0;
    // Builds a shader on the first request and returns the same object afterwards, so a test can
    // compare pointers. A missing file gives null and is not remembered, which means that a later
    // request tries the file again.
    Shader* GetBuiltinShader(const char* fileName) override {
        ++requests;
        auto found = made.find(fileName);
        if (found != made.end())
            return found->second;
        const std::string text = ReadBuiltinShader(fileName);
        if (text.empty())
            return nullptr;
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        shader->SetScript(text);
        made[fileName] = shader;
        return shader;
    }
};

class CameraShaderServicesTest : public ::testing::Test {
protected:
    // The device is already installed at this point, because fixture members are constructed
    // before SetUp runs. The world therefore boots its modules with a working device.
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule(), &TexturesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    // The world is shut down while the device is still installed, so objects that free device
    // resources still find it.
    void TearDown() override { m_World.reset(); }
    // A failed build is reported with its source text, but the shader is returned all the same and
    // the test goes on.
    Shader* MakeShader(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    }

    // The order of these members matters: destruction runs in reverse, so the world goes first,
    // then the install, and the device they refer to last.
    CombinerDevice m_Device;
    ScopedServiceInstall<GfxDevice> m_Installed{GfxDeviceSlot(), m_Device};
    std::unique_ptr<EngineWorld> m_World;
};

// The first subshader has the queue Transparent+1 and two passes, of which the second asks for
// soft vegetation. The second subshader has one pass with a constant color and no property
// reference. The tests below rely on these counts, tags and positions.
constexpr const char* kTaggedShader =
    "Shader \"Test/Tagged\" { Properties { _Tint (\"t\", Color) = (1, 1, 1, 1) } "
    "SubShader { Tags { \"RenderType\" = \"Opaque\" \"Queue\" = \"Transparent+1\" } "
    "Pass { Color [_Tint] } "
    "Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } Color (1, 0, 0, 1) } } "
    "SubShader { Tags { \"RenderType\" = \"Grass\" } Pass { Color (0, 1, 0, 1) } } }";

TEST_F(CameraShaderServicesTest, ModuleInstallsTheServices) {
    EXPECT_TRUE(RenderObjectServicesSlot().IsInstalled());
    EXPECT_TRUE(RendererDrawServicesSlot().IsInstalled());
    EXPECT_TRUE(GUITextureMaterialServicesSlot().IsInstalled());
    EXPECT_TRUE(BlitServicesSlot().IsInstalled());
    // Shutting down the world must also take the services out of their slots, or a later test
    // would call into a module that is gone.
    m_World.reset();
    EXPECT_FALSE(RenderObjectServicesSlot().IsInstalled());
    EXPECT_FALSE(RendererDrawServicesSlot().IsInstalled());
    EXPECT_FALSE(GUITextureMaterialServicesSlot().IsInstalled());
    EXPECT_FALSE(BlitServicesSlot().IsInstalled());
}

TEST_F(CameraShaderServicesTest, RenderObjectAnswersComeFromMaterialsAndShaders) {
    RenderObjectServices& s = RenderObjectServicesSlot().Get();
    Shader* shader = MakeShader(kTaggedShader);
    // The material and its shader have different instance IDs, and both are passed on purpose to
    // calls that expect the other kind. Each such call has to check the type of the object and
    // fall back to its neutral answer.
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 0);
    const int m = material->GetInstanceID(), sh = shader->GetInstanceID();

    EXPECT_EQ(s.ResolveMaterialOrDefault(m), m);
    const int fallback = s.ResolveMaterialOrDefault(0);
    EXPECT_NE(fallback, 0);
    // ID 0 resolves to the engine's shared default material rather than to one made for this call.
    EXPECT_EQ(fallback, Ondra::GetDefaultMaterial()->GetInstanceID());
    EXPECT_EQ(s.ResolveMaterialOrDefault(sh), fallback); // a shader is no material
    EXPECT_EQ(s.GetMaterialShader(m), sh);
    EXPECT_EQ(s.GetMaterialShader(sh), 0);

    // -1 means that the material sets no queue of its own, so the queue of the shader counts. An
    // ID without an object gives the same answer.
    EXPECT_EQ(s.GetCustomRenderQueue(m), -1);
    material->SetCustomRenderQueue(2100);
    EXPECT_EQ(s.GetCustomRenderQueue(m), 2100);
    EXPECT_EQ(s.GetCustomRenderQueue(12345678), -1);
    // Transparent is 3000 and the tag adds 1. An ID that names no shader gets 2000, the Geometry
    // queue, as shown two lines on.
    EXPECT_EQ(s.GetShaderQueue(sh), 3001);
    EXPECT_EQ(s.GetSubShaderQueue(sh, 0), 3001);
    EXPECT_EQ(s.GetShaderQueue(m), 2000); // not a shader

    const int renderType = s.GetShaderTagID("RenderType");
    // The lower-case spelling gives the same ID, so tag names are compared without regard to case.
    EXPECT_EQ(renderType, Glazework::GetShaderTagID("rendertype"));
    // The start value is neither a tag ID nor the usual -1, so a call that reports success without
    // writing its result would be noticed.
    int value = -2;
    ASSERT_TRUE(s.GetShaderTag(sh, renderType, value));
    EXPECT_EQ(value, Glazework::GetShaderTagID("Opaque"));
    EXPECT_FALSE(s.GetShaderTag(sh, s.GetShaderTagID("NoSuchTag"), value));
    // The result is a subshader index, so Grass gives 1, the second one. Since 0 is a valid index,
    // no match has to be reported as -1.
    EXPECT_EQ(s.GetSubShaderWithTagValue(sh, renderType, Glazework::GetShaderTagID("Grass")), 1);
    EXPECT_EQ(s.GetSubShaderWithTagValue(sh, renderType, Glazework::GetShaderTagID("Sky")), -1);

    struct PassCase {
        int subShader, pass;
        int count;
        bool applies;
    };
    // The cases walk both limits: pass 2 is one past the two passes of subshader 0, subshader 2 is
    // one past the last, and -1 lies before the first. A missing subshader has 0 passes and
    // applies nothing.
    for (const PassCase c :
         {PassCase{0, 0, 2, true}, PassCase{0, 1, 2, true}, PassCase{0, 2, 2, false},
          PassCase{1, 0, 1, true}, PassCase{2, 0, 0, false}, PassCase{-1, 0, 0, false}}) {
        EXPECT_EQ(s.GetPassCount(sh, c.subShader), c.count) << c.subShader;
        EXPECT_EQ(s.SetPassWithShader(m, sh, c.subShader, c.pass) != nullptr, c.applies)
            << c.subShader << " " << c.pass;
    }
    EXPECT_EQ(s.SetPassWithShader(sh, sh, 0, 0), nullptr); // no material
}

TEST_F(CameraShaderServicesTest, RendererDrawAnswersComeFromShadersAndWriteMaterials) {
    RendererDrawServices& s = RendererDrawServicesSlot().Get();
    Shader* shader = MakeShader(kTaggedShader);
    Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 0);
    const int m = material->GetInstanceID(), sh = shader->GetInstanceID();

    const std::int32_t* ids = nullptr;
    int count = 0;
    ASSERT_TRUE(s.GetSubShaderPropertyReferences(sh, 0, ids, count));
    // The reference comes from the first pass, which takes its color from _Tint. The returned
    // array is searched rather than compared whole, so other references may be present.
    EXPECT_NE(std::find(ids, ids + count, NameID("_Tint")), ids + count);
    EXPECT_FALSE(s.GetSubShaderPropertyReferences(sh, 1, ids, count)); // constants only
    // The count was positive after the call above, so this also shows that a failing call resets
    // it.
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(s.GetSubShaderPropertyReferences(sh, 7, ids, count));
    // A subshader index out of range and an ID that is not a shader both fail the same way.
    EXPECT_FALSE(s.GetSubShaderPropertyReferences(m, 0, ids, count));

    // _Cutoff is not declared in the Properties block of this shader, yet the material stores the
    // value and returns it.
    s.SetMaterialFloat(m, NameID("_Cutoff"), 0.25f);
    EXPECT_FLOAT_EQ(material->GetFloat(NameID("_Cutoff")), 0.25f);
    const float tint[4] = {0.5f, 0.25f, 0.125f, 1};
    s.SetMaterialColor(m, NameID("_Tint"), tint);
    const ColorRGBAf got = material->GetColor(NameID("_Tint"));
    EXPECT_FLOAT_EQ(got.r, 0.5f);
    EXPECT_FLOAT_EQ(got.g, 0.25f);
    EXPECT_FLOAT_EQ(got.b, 0.125f);
    s.SetMaterialFloat(sh, NameID("_Cutoff"), 1.0f); // not a material: nothing written

    EXPECT_FALSE(s.PassRequiresSoftVegetation(m, 0));
    EXPECT_TRUE(s.PassRequiresSoftVegetation(m, 1));
    // Pass 2 does not exist and material 0 is null; both count as not needing soft vegetation
    // instead of failing.
    EXPECT_FALSE(s.PassRequiresSoftVegetation(m, 2));
    EXPECT_FALSE(s.PassRequiresSoftVegetation(0, 1));
}

TEST_F(CameraShaderServicesTest, DefaultGUIMaterialComesFromTheBuiltinShader) {
    GUITextureMaterialServices& s = GUITextureMaterialServicesSlot().Get();
    EXPECT_EQ(s.GetDefaultMaterial(), 0); // no built-in shaders yet: tried again later
    FileBuiltins builtins;
    // Installing the source after the first failed request shows that the failure was not cached.
    // From the next call on, the material is made once and its ID stays the same.
    ScopedServiceInstall<BuiltinShaderSource> source(BuiltinShaderSourceSlot(), builtins);
    const int material = s.GetDefaultMaterial();
    ASSERT_NE(material, 0);
    EXPECT_EQ(s.GetDefaultMaterial(), material);
    auto* made = static_cast<Ondra::Material*>(ResolveInstanceID(material));
    ASSERT_NE(made, nullptr);
    // The map returns the very shader that was handed out, so this compares object identity and
    // not just the shader's name.
    EXPECT_EQ(made->GetShader(), builtins.made["Internal-GUITexture.shader"]);
    EXPECT_EQ(made->GetHideFlags(), 13u);
    EXPECT_EQ(s.GetPassCount(material), 1);
    EXPECT_NE(s.SetPass(material, 0), nullptr);
    // The shader has one pass, so index 1 is the first one out of range and applies nothing.
    EXPECT_EQ(s.SetPass(material, 1), nullptr);

    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    // The first two numbers are the scale and the last two the offset; the scale values differ, so
    // swapped axes would show.
    const float st[4] = {0.5f, 0.25f, 0, 0};
    // With the last argument false, the texture object itself is assigned and the material's
    // display lists are marked stale, so they are rebuilt before use.
    s.BindMainTexture(material, *texture, st, false);
    const TexEnv* assigned = made->GetProperties()->FindTexEnv(NameID("_MainTex"));
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(assigned->texture, texture);
    EXPECT_TRUE(made->AreDisplayListsStale());
    // With true, the test looks at the entry in the property sheet itself, which must hold the
    // device texture ID and the given scale. The entry is looked up again, since the pointer found
    // earlier need not survive the second bind.
    s.BindMainTexture(material, *texture, st, true);
    const TexEnv* env = made->GetProperties()->FindTexEnv(NameID("_MainTex"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->textureID, texture->GetTextureID());
    EXPECT_FLOAT_EQ(env->uvScale[0], 0.5f);
    EXPECT_FLOAT_EQ(env->uvScale[1], 0.25f);

    // Once destroyed, the material is made again.
    DestroySingleObject(made);
    // The service remembers an ID, not a living object, so it has to notice that the ID no longer
    // resolves. A new ID proves that a second material was made and that the dead one was not
    // returned.
    const int again = s.GetDefaultMaterial();
    EXPECT_NE(again, 0);
    EXPECT_NE(again, material);
    DestroySingleObject(texture);
}

TEST_F(CameraShaderServicesTest, BlitMaterialByName) {
    BlitServices& blit = BlitServicesSlot().Get();
    // No blit shader exists in this world yet, so there is no material. As with the GUI material,
    // this answer must not stick.
    EXPECT_EQ(blit.GetBlitMaterial(), 0);
    // Building the text is enough to make the shader known under the name it declares; the lookup
    // below uses that name and not the file name.
    Shader* copy = MakeShader(ReadBuiltinShader("BlitCopy.shader"));
    ASSERT_NE(FindCameraShader("Hidden/BlitCopy"), nullptr);
    EXPECT_EQ(FindCameraShader("Hidden/BlitCopy"), copy);
    // An unknown name gives null and no substitute shader.
    EXPECT_EQ(FindCameraShader("Hidden/NoSuchShader"), nullptr);
    const int material = blit.GetBlitMaterial();
    ASSERT_NE(material, 0);
    // The second request returns the same material, so a blit does not create one each time.
    EXPECT_EQ(blit.GetBlitMaterial(), material);
    auto* made = static_cast<Ondra::Material*>(ResolveInstanceID(material));
    EXPECT_EQ(made->GetShader(), copy);
    EXPECT_EQ(blit.GetPassCount(material), 1);
    EXPECT_NE(blit.SetPass(material, 0), nullptr);
    // Index 3 lies well past the single pass and applies nothing, just as the GUI service does for
    // its own material.
    EXPECT_EQ(blit.SetPass(material, 3), nullptr);
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    // The texture is assigned as an object here, so the sheet entry must point to the texture
    // itself and not merely carry its ID.
    blit.SetMainTexture(material, *texture);
    const TexEnv* env = made->GetProperties()->FindTexEnv(NameID("_MainTex"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, texture);
    // The render-target half is still the stand-in's.
    EXPECT_FALSE(blit.IsFlipped(*texture));

    DestroySingleObject(texture);
}

} // namespace
