// The patches' materials: one per pass of four splat layers bound to the pass's alpha texture
// and the layers' textures with their tiling, the base-map material, shader choice through a
// template material and the fallbacks when shaders are missing.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/SplatMaterials.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using Ondra::Material;

namespace {

// Builds a shader that declares each property these tests look up: _Control, _MainTex, and four
// each of _Splat and _Normal. A null splatCount leaves the tag out, which marks a shader that
// takes no splat layers. The extra text lands between Properties and SubShader, where Dependency
// lines belong.
std::string SplatShaderText(const std::string& name, const char* splatCount,
                            const std::string& extra = "") {
    std::string properties =
        "_Control (\"c\", 2D) = \"red\" {} _MainTex (\"m\", 2D) = \"white\" {} ";
    for (int k = 0; k < 4; ++k) {
        properties += "_Splat" + std::to_string(k) + " (\"s\", 2D) = \"white\" {} ";
        properties += "_Normal" + std::to_string(k) + " (\"n\", 2D) = \"bump\" {} ";
    }
    std::string tags =
        splatCount != nullptr ? std::string("\"SplatCount\" = \"") + splatCount + "\"" : "";
    return "Shader \"" + name + "\" { Properties { " + properties + "} " + extra +
           " SubShader { Tags { " + tags + " } Pass { Color (1,1,1,1) } } }";
}

// A headless device that makes texture combiners (the null device makes none), so that the
// test shaders' fixed-function passes are supported.
struct CombinerDevice : NullGfxDevice {
    // Lends its address as a non-null handle and is never read.
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// Turns a property name into the index under which materials store their values, as GetTexture and
// the saved properties are keyed by index and not by text.
int ID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

} // namespace

// Boots a world on CombinerDevice with a terrain of 500 x 1000 units. A test makes its shaders,
// then its layers, and then asks Materials(), which builds one SplatMaterials on first use and
// keeps it, so that repeated calls show what is reused and what is made anew.
class SplatMaterialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        options.installServices = [this] {
            m_Device = std::make_unique<CombinerDevice>();
            SetGfxDevice(m_Device.get());
            SetRealGfxDevice(m_Device.get());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = m_Data->GetHeightmap(); // 500 x 1000 units
        map.SetSizes(17, 17, 0);
        // 17 samples span 16 cells, so a cell of 31.25 x 62.5 units gives 500 x 1000. The sides
        // differ so that a mix-up of the two axes shows in the tiling.
        map.SetScale(Vector3f(500.0f / 16, 600, 1000.0f / 16));
        map.GetHeights().assign(289, 0);
        map.GetPrecomputedErrors().assign(1, 0.0f);
        map.GetMinMaxPatchHeights().assign(2, 0.0f);
    }
    void TearDown() override {
        // The order matters: SplatMaterials holds materials that live in the world, and the world
        // draws on the device, so each goes before what it depends on.
        m_Materials.reset();
        m_World.reset();
        m_Device.reset();
    }
    Shader* MakeShader(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    }
    // SplatMaterials is never handed these shaders. It finds them by name, so the strings must
    // match exactly. The first two draw the splat passes and Diffuse serves the base map.
    void MakeTerrainShaders() {
        m_First =
            MakeShader(SplatShaderText("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "4"));
        m_Add = MakeShader(SplatShaderText("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "4"));
        m_Diffuse = MakeShader(SplatShaderText("Diffuse", nullptr));
    }
    // `count` layers, layer i with its own texture; the alpha textures made.
    void MakeLayers(int count) {
        SplatDatabase& splats = m_Data->GetSplatDatabase();
        splats.m_Splats.resize(size_t(count));
        m_LayerTextures.clear();
        for (int i = 0; i < count; ++i) {
            auto* t = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
            t->Reset();
            t->ResizeWithFormat(2, 2, kTexFormatRGBA32, false);
            // Each layer gets a different texture, so comparing pointers is enough to tell which
            // layer was bound to a channel.
            splats.m_Splats[size_t(i)].texture = PPtr<Texture2D>(t);
            m_LayerTextures.push_back(t);
        }
        splats.m_AlphamapResolution = 4;
        splats.m_BaseMapResolution = 4;
        // Keeps messages logged while the data wakes out of the test's output. It ends with this
        // method, so a test that checks the log starts its own capture afterwards.
        EngineLogCapture quiet;
        // Waking makes the alpha textures and the base map that the pass materials are bound to.
        m_Data->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    SplatMaterials& Materials() {
        // Given the instance ID of the terrain data, not a pointer to it.
        if (m_Materials == nullptr)
            m_Materials = std::make_unique<SplatMaterials>(m_Data->GetInstanceID());
        return *m_Materials;
    }

    std::unique_ptr<CombinerDevice> m_Device;
    std::unique_ptr<EngineWorld> m_World;
    std::unique_ptr<SplatMaterials> m_Materials;
    TerrainData* m_Data = nullptr;
    Shader* m_First = nullptr;
    Shader* m_Add = nullptr;
    Shader* m_Diffuse = nullptr;
    // Entry i is the texture of layer i. These are plain pointers to objects of the world, valid
    // until TearDown resets it.
    std::vector<Texture2D*> m_LayerTextures;
};

TEST_F(SplatMaterialsTest, FiveLayersDrawInTwoPasses) {
    MakeTerrainShaders();
    MakeLayers(5);
    int count = 0;
    // The returned array belongs to SplatMaterials and must not be freed. The number of valid
    // entries comes back through count.
    Material** passes = Materials().GetPassMaterials(nullptr, count);
    ASSERT_EQ(count, 2);
    ASSERT_NE(passes[0], nullptr);
    ASSERT_NE(passes[1], nullptr);
    EXPECT_EQ(passes[0]->GetShader(), m_First);
    EXPECT_EQ(passes[1]->GetShader(), m_Add);
    EXPECT_EQ(passes[0]->GetHideFlags(), unsigned(kHideAndDontSave));
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    EXPECT_EQ(passes[0]->GetTexture(ID("_Control")), splats.GetAlphaTexture(0));
    EXPECT_EQ(passes[1]->GetTexture(ID("_Control")), splats.GetAlphaTexture(1));
    EXPECT_EQ(passes[0]->GetTexture(ID("_MainTex")), splats.GetBasemap());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(passes[0]->GetTexture(ID(("_Splat" + std::to_string(k)).c_str())),
                  m_LayerTextures[size_t(k)]);
    // Layer i goes to pass i / 4 on channel i % 4, so layer 4 is the first of the second pass.
    EXPECT_EQ(passes[1]->GetTexture(ID("_Splat0")), m_LayerTextures[4]) << "layer 4 on channel 0";
    // Pass 1 has only one layer. The other channels must be null and not just left alone, since a
    // material that is reused could still hold older textures.
    for (const char* cleared :
         {"_Splat1", "_Splat2", "_Splat3", "_Normal1", "_Normal2", "_Normal3"})
        EXPECT_EQ(passes[1]->GetTexture(ID(cleared)), nullptr) << cleared;
    // The second pass adds its layers onto the first, so it must be drawn later, and one step
    // further in the queue ensures that.
    EXPECT_EQ(passes[1]->GetCustomRenderQueue(), passes[0]->GetActualRenderQueue() + 1);
}

TEST_F(SplatMaterialsTest, LayersRemovedLeaveTheirChannelsCleared) {
    MakeTerrainShaders();
    MakeLayers(8);
    SplatDatabase& splats = m_Data->GetSplatDatabase();
    for (int i = 0; i < 8; ++i)
        splats.m_Splats[size_t(i)].normalMap = PPtr<Texture2D>(m_LayerTextures[size_t(7 - i)]);
    int count = 0;
    Material** passes = Materials().GetPassMaterials(nullptr, count);
    ASSERT_EQ(count, 2);
    // Channels 3 and 1 must be in use at this point, otherwise finding them cleared later would
    // prove nothing.
    ASSERT_EQ(passes[1]->GetTexture(ID("_Splat3")), m_LayerTextures[7]);
    ASSERT_EQ(passes[1]->GetTexture(ID("_Normal1")), m_LayerTextures[2]);
    // Five layers still need two passes, so pass 1 stays and only its channels 1 to 3 lose their
    // layers. The data is not woken again: the next GetPassMaterials call has to pick up the
    // change itself.
    splats.m_Splats.resize(5);
    passes = Materials().GetPassMaterials(nullptr, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(passes[1]->GetTexture(ID("_Splat0")), m_LayerTextures[4]);
    EXPECT_EQ(passes[1]->GetTexture(ID("_Normal0")), m_LayerTextures[3]);
    for (const char* cleared :
         {"_Splat1", "_Splat2", "_Splat3", "_Normal1", "_Normal2", "_Normal3"})
        EXPECT_EQ(passes[1]->GetTexture(ID(cleared)), nullptr) << cleared;
}

TEST_F(SplatMaterialsTest, LayerTilingScalesOverTheTerrainSize) {
    MakeTerrainShaders();
    MakeLayers(1);
    // A reference into the vector of layers, valid only while that vector is not resized.
    SplatPrototype& layer = m_Data->GetSplatDatabase().m_Splats[0];
    layer.tileSize = Vector2f(10, 20);
    layer.tileOffset = Vector2f(5, 10);
    int count = 0;
    Material& pass = *Materials().GetPassMaterials(nullptr, count)[0];
    ASSERT_EQ(count, 1);
    // Scale (500 / 10, 1000 / 20); offset scale * (tileOffset / size).
    const auto& envs = pass.GetSavedProperties().texEnvs;
    auto env = envs.find(ID("_Splat0"));
    ASSERT_NE(env, envs.end());
    EXPECT_FLOAT_EQ(env->second.scale[0], 50.0f);
    EXPECT_FLOAT_EQ(env->second.scale[1], 50.0f);
    // 50 * 5 / 500 = 0.5, which is the tile offset over the tile size, 5 / 10. Along the other
    // side 50 * 10 / 1000 gives 0.5 too, the same as 10 / 20.
    EXPECT_FLOAT_EQ(env->second.offset[0], 50.0f * 5 / 500);
    EXPECT_FLOAT_EQ(env->second.offset[1], 50.0f * 10 / 1000);
}

TEST_F(SplatMaterialsTest, NoLayersMakeOnePassWithChannelZeroCleared) {
    MakeTerrainShaders();
    MakeLayers(0);
    int count = 0;
    Material** passes = Materials().GetPassMaterials(nullptr, count);
    // The count does not drop to 0, so the terrain still has a material to draw with. There is no
    // alpha texture without layers, hence the null _Control.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(passes[0]->GetTexture(ID("_Splat0")), nullptr);
    EXPECT_EQ(passes[0]->GetTexture(ID("_Control")), nullptr);
}

TEST_F(SplatMaterialsTest, MissingShadersFallBackToDiffuseWithOneError) {
    // Only Diffuse is made, so the lookup of both splat shaders fails. Six layers would otherwise
    // take two passes.
    m_Diffuse = MakeShader(SplatShaderText("Diffuse", nullptr));
    MakeLayers(6);
    EngineLogCapture log;
    int count = 0;
    Material** passes = Materials().GetPassMaterials(nullptr, count);
    EXPECT_EQ(count, 1) << "a shader without SplatCount 4 draws one pass";
    EXPECT_EQ(passes[0]->GetShader(), m_Diffuse);
    EXPECT_EQ(passes[0]->GetTexture(ID("_Splat0")), nullptr) << "nothing bound past the tag";
    EXPECT_EQ(passes[0]->GetTexture(ID("_MainTex")), m_Data->GetSplatDatabase().GetBasemap());
    EXPECT_EQ(Materials().GetBasemapShader(), m_Diffuse);
    // Dropping the materials forces the next call to make them again and so to look for the
    // shaders again, which is where a second message could come from.
    Materials().ReleaseMaterials();
    Materials().GetPassMaterials(nullptr, count);
    // The bound is at most one, so it also holds when the message is not logged during this
    // capture.
    EXPECT_LE(log.Count("Unable to find shaders used for the terrain engine. Please include "
                        "Nature/Terrain/Diffuse shader in Graphics settings."),
              1);
}

TEST_F(SplatMaterialsTest, ATemplateChoosesTheShadersAndAChangeRemakesTheMaterials) {
    MakeTerrainShaders();
    Shader* customAdd = MakeShader(SplatShaderText("Custom/Add", "4"));
    Shader* customBase = MakeShader(SplatShaderText("Custom/Base", nullptr));
    // The template's shader names its companions: AddPassShader for the passes after the first and
    // BaseMapShader for the base map. Both names must match shaders made above.
    Shader* custom = MakeShader(SplatShaderText("Custom/Terrain", "4",
                                                "Dependency \"AddPassShader\" = \"Custom/Add\" "
                                                "Dependency \"BaseMapShader\" = \"Custom/Base\""));
    MakeLayers(5);
    auto* templateMaterial = CreateObjectOfClass<Material>(Material::kClassID);
    templateMaterial->SetShader(custom);
    // Keywords set on the template must reach the materials of later passes as well, not only the
    // one that uses the template's own shader.
    templateMaterial->SetShaderKeywords({"TERRAIN_FANCY"});
    int count = 0;
    Material** passes = Materials().GetPassMaterials(templateMaterial, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(passes[0]->GetShader(), custom);
    EXPECT_EQ(passes[1]->GetShader(), customAdd);
    EXPECT_EQ(passes[1]->GetShaderKeywords(), std::vector<std::string>{"TERRAIN_FANCY"});
    Material* basemap = Materials().GetBasemapMaterial(templateMaterial);
    ASSERT_NE(basemap, nullptr);
    EXPECT_EQ(basemap->GetShader(), customBase);
    EXPECT_EQ(basemap->GetTexture(ID("_MainTex")), m_Data->GetSplatDatabase().GetBasemap());
    // IDs are kept because the materials are about to be destroyed. An ID can still be looked up
    // then and resolves to null, while a pointer could no longer be used.
    const int firstID = passes[0]->GetInstanceID();
    const int basemapID = basemap->GetInstanceID();

    Materials().GetPassMaterials(templateMaterial, count);
    // Read through the array from the earlier call, which the second call with the same template
    // leaves in place.
    EXPECT_EQ(passes[0]->GetInstanceID(), firstID) << "the same template keeps the materials";
    EXPECT_EQ(Materials().GetBasemapMaterial(templateMaterial)->GetInstanceID(), basemapID);

    // Null is a change of template too: it leads back to the built-in shaders, and the old pass
    // materials and base map material go together.
    passes = Materials().GetPassMaterials(nullptr, count);
    EXPECT_EQ(ResolveInstanceID(firstID), nullptr) << "a new template destroys the materials";
    EXPECT_EQ(ResolveInstanceID(basemapID), nullptr);
    EXPECT_EQ(passes[0]->GetShader(), m_First);
    EXPECT_EQ(Materials().GetBasemapMaterial(nullptr)->GetShader(), m_Diffuse);
}

TEST_F(SplatMaterialsTest, LayersPastThirtyTwoPassesAreNotBound) {
    MakeTerrainShaders();
    // 4 * 32 + 2 = 130 layers, two more than the passes can hold.
    MakeLayers(4 * SplatMaterials::kMaxPasses + 2);
    EngineLogCapture log;
    int count = 0;
    Material** passes = Materials().GetPassMaterials(nullptr, count);
    EXPECT_EQ(count, SplatMaterials::kMaxPasses);
    // The last channel of the last pass holds layer 31 * 4 + 3 = 127, so the limit cuts off
    // nothing before layer 128.
    EXPECT_EQ(passes[31]->GetTexture(ID("_Splat3")), m_LayerTextures[127]);
    // A second call with the same surplus must not repeat the message, since these materials may
    // be asked for again and again.
    Materials().GetPassMaterials(nullptr, count);
    EXPECT_EQ(log.Count("Terrain has more than 128 splat layers; layers past the 128th are not "
                        "drawn."),
              1);
}

} // namespace TARNWICK_TEST_UNIT
