/*
 * Checks the set-up of a single renderer: its lightmap index and bounds, the copy of its custom
 * property block into a material, and the keywords and built-in shader values for LOD fade,
 * lightmaps and the world matrix. A local renderer counts its transform updates, and a local draw
 * service logs material writes as strings, so the effects can be compared directly. Draw services
 * are installed for the scope of one test, whereas keywords and device parameters are global state
 * that each set-up call overwrites and the tests then read back.
 */
#include "Camera/RendererSetup.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/QualitySettings.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Testing/LogCapture.h"

#include "CameraTestWorld.h"

#include <string>
#include <vector>

namespace {

class BoxRenderer final : public BaseRenderer {
public:
    // The type number 3 passed here is what the defaults test reads back as rendererType.
    BoxRenderer() : BaseRenderer(3) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override { ++updates; }
    int GetLayer() override { return 0; }
    int updates = 0;
};

// Records what would be written to a material. The property IDs a subshader refers to are supplied
// by the test through references, and the returned pointer aliases that vector, so it must not be
// changed while a caller still uses the pointer.
class RecordingDrawServices final : public NullRendererDrawServices {
public:
    std::vector<std::int32_t> references;
    std::vector<std::string> writes;
    bool softPass = false;
    bool GetSubShaderPropertyReferences(int, int, const std::int32_t*& ids, int& count) override {
        ids = references.data();
        count = int(references.size());
        return true;
    }
    void SetMaterialFloat(int, int id, float v) override {
        writes.push_back("float " + std::to_string(id) + " " + std::to_string(v));
    }
    // Only the last component is logged, here alpha and below element 15 of the matrix. That is
    // enough to show that the whole value arrived, as long as the test puts its distinctive number
    // there.
    void SetMaterialColor(int, int id, const float* v) override {
        writes.push_back("color " + std::to_string(id) + " " + std::to_string(v[3]));
    }
    void SetMaterialMatrix(int, int id, const float* v) override {
        writes.push_back("matrix " + std::to_string(id) + " " + std::to_string(v[15]));
    }
    bool PassRequiresSoftVegetation(int, int pass) override { return softPass && pass == 1; }
};

class RendererSetupTest : public CameraWorldTest {};

TEST_F(RendererSetupTest, BaseDefaultsAndLightmapIndex) {
    BoxRenderer r;
    const BaseRendererData& d = r.GetBaseData();
    EXPECT_EQ(d.rendererType, 3);
    EXPECT_EQ(d.lightmapIndex, 255);
    EXPECT_EQ(d.castShadows, 1);
    EXPECT_EQ(d.visible, 0);
    EXPECT_EQ(d.lightmapTilingOffset.x, 1.0f);
    EXPECT_EQ(r.GetLightmapIndex(), -1);
    // 254 and 255 are special: 254 counts as having an index yet not as being lightmapped, and the
    // stored default 255 reads back as -1. Index 3 is an ordinary lightmap.
    r.SetLightmapIndex(254);
    EXPECT_FALSE(r.IsLightmapped());
    EXPECT_TRUE(r.HasLightmapIndex());
    r.SetLightmapIndex(3);
    EXPECT_TRUE(r.IsLightmapped());
    EngineLogCapture log;
    // An index that does not fit logs an error and leaves the renderer without a lightmap, rather
    // than wrapping 256 round to 0 or keeping the earlier 3.
    r.SetLightmapIndex(256);
    EXPECT_EQ(log.Count("Lightmap index must be less than 256"), 1);
    EXPECT_EQ(r.GetLightmapIndex(), -1);
    r.GetWorldAABB();
    r.GetWorldAABB();
    EXPECT_EQ(r.updates, 1); // the dirty flags were cleared by the first call
}

TEST_F(RendererSetupTest, CustomPropertiesHashAndApply) {
    BoxRenderer r;
    EXPECT_EQ(r.UpdateCustomPropertiesHash(), 0u);
    PropertyBlock block;
    block.ReplaceFloat(5, 2.0f);
    float color[4] = {0, 0, 0, 0.5f};
    // The color is built one component at a time under a single ID, giving the count of 4 and the
    // component index on each call.
    for (int i = 0; i < 4; ++i)
        block.ReplaceFloatComponent(6, color[i], 4, i);
    float m[16] = {};
    m[15] = 9.0f;
    block.ReplaceMatrix(7, m);
    block.ReplaceFloat(8, 4.0f); // not referenced
    r.GetBaseData().customProperties = &block;
    const std::uint32_t h = r.UpdateCustomPropertiesHash();
    EXPECT_NE(h, 0u);
    // The block pointer stays the same and only a value changes, so the hash has to cover the
    // contents of the block.
    block.ReplaceFloat(5, 3.0f);
    EXPECT_NE(r.UpdateCustomPropertiesHash(), h);

    RecordingDrawServices services;
    ScopedServiceInstall<RendererDrawServices> installed(RendererDrawServicesSlot(), services);
    // The references run opposite to the block, yet the writes come out as 5, 6, 7: order follows
    // the block, and the references merely filter it, which drops 8.
    services.references = {7, 6, 5};
    ApplyRendererCustomProperties(r, 1, 2, 0);
    EXPECT_EQ(services.writes, (std::vector<std::string>{"float 5 3.000000", "color 6 0.500000",
                                                         "matrix 7 9.000000"}));
    services.writes.clear();
    services.references.clear(); // no references: nothing
    ApplyRendererCustomProperties(r, 1, 2, 0);
    EXPECT_TRUE(services.writes.empty());
    // The block is declared after the renderer and is destroyed first, so the pointer is cleared
    // to keep the renderer from holding a dangling one.
    r.GetBaseData().customProperties = nullptr;
}

TEST_F(RendererSetupTest, LodFadeKeyword) {
    const int keyword = GetRendererKeywords().enableLodFade;
    struct Case {
        float fade;
        bool on;
    };
    // A fade of exactly 1 turns the keyword on while 0.999 leaves it off, so the keyword does not
    // simply follow fade < 1. Both arguments reach instanceScale unchanged, in z and w.
    for (const Case c : {Case{0.999f, false}, Case{0.5f, true}, Case{1.0f, true}}) {
        SetupObjectScaleAndLodFade(c.fade, 0.25f);
        EXPECT_EQ(GlobalShaderKeywords().IsEnabled(keyword), c.on) << c.fade;
        const Vector4f& scale = GetGfxDevice().GetBuiltinParamValues().instanceScale;
        EXPECT_EQ(scale.z, c.fade);
        EXPECT_EQ(scale.w, 0.25f);
    }
}

TEST_F(RendererSetupTest, LightmapKeywordsTexturesAndMatrix) {
    const RendererKeywords& k = GetRendererKeywords();
    // The table holds three texture IDs per lightmap, so index 1 starts at ids[3], which is 0. Its
    // second texture, 12, does not make up for the missing first one.
    const std::int32_t ids[6] = {11, 0, 0, 0, 12, 0}; // set 1 has no first texture
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    struct Case {
        int index, mode;
        bool set, dir;
    };
    // Keywords persist between cases, so the order matters: the third case fails right after the
    // directional one and must switch both on-keywords off again. Index 2 lies just past the table
    // of two, and -1 means no lightmap.
    for (const Case c : {Case{0, 1, true, false}, Case{0, 2, true, true}, Case{1, 2, false, false},
                         Case{2, 1, false, false}, Case{-1, 1, false, false}}) {
        const LightmapTextureTable table{ids, 2, c.mode};
        EXPECT_EQ(SetupObjectLightmaps(table, c.index, Vector4f(2, 3, 4, 5), true), c.set);
        EXPECT_EQ(keywords.IsEnabled(k.lightmapOn), c.set);
        EXPECT_EQ(keywords.IsEnabled(k.lightmapOff), !c.set);
        EXPECT_EQ(keywords.IsEnabled(k.dirLightmapOn), c.dir);
        EXPECT_EQ(keywords.IsEnabled(k.dirLightmapOff), !c.dir);
    }
    const std::int32_t one[3] = {11, 0, 0};
    ASSERT_TRUE(
        SetupObjectLightmaps(LightmapTextureTable{one, 1, 1}, 0, Vector4f(2, 3, 4, 5), true));
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    int texEnv = -1, st = -1, matrix = -1;
    ASSERT_TRUE(FindBuiltinTexEnvParam("ondra_Lightmap", texEnv));
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_LightmapST", st));
    ASSERT_TRUE(FindBuiltinMatrixParam("ondra_LightmapMatrix", matrix));
    EXPECT_EQ(values.GetTexEnvParam(texEnv).textureID, 11);
    EXPECT_EQ(values.GetVectorParam(st).z, 4.0f);
    // The tiling and offset (2, 3, 4, 5) become a matrix: the scale 2, 3 sits on the diagonal at 0
    // and 5, the offset 4, 5 in the translation at 12 and 13.
    const float* m = values.GetMatrixParam(matrix);
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[5], 3.0f);
    EXPECT_EQ(m[12], 4.0f);
    EXPECT_EQ(m[13], 5.0f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST_F(RendererSetupTest, ObjectMatrixAndSoftVegetationPasses) {
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    SetupObjectMatrix(world, 0);
    // The matrix is stored by columns, so element 13 is the y translation, 2.
    EXPECT_EQ(GetGfxDevice().GetWorldMatrix()[13], 2.0f);

    RecordingDrawServices services;
    services.softPass = true;
    ScopedServiceInstall<RendererDrawServices> installed(RendererDrawServicesSlot(), services);
    // Without quality settings soft vegetation is off: only the pass needing it is skipped.
    EXPECT_FALSE(GetCurrentSoftVegetation());
    EXPECT_TRUE(IsPassEnabled(0, 1));
    EXPECT_FALSE(IsPassEnabled(1, 1));
    // The same pass 1 is enabled once the service stops asking for soft vegetation, so the refusal
    // came from that answer and not from the pass index.
    services.softPass = false;
    EXPECT_TRUE(IsPassEnabled(1, 1));
}

} // namespace
