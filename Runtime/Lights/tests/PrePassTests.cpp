// The light pre-pass's tables: the light-layer stencil bits, the stencil bits a light's culling
// mask excludes, and the drawing order of its objects.
#include "Camera/RenderObjects.h"
#include "Core/BaseObject/GameObject.h"
#include "Lights/Light.h"
#include "Lights/PrePass.h"
#include "Lights/ShadowBlur.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/AddComponent.h"
#include "Testing/LogCapture.h"

#include "LightsTestWorld.h"

#include <algorithm>
#include <vector>

namespace TARNWICK_TEST_UNIT {

TEST(PrePassStencil, FirstFourExcludedLayersGetBitsThreeDownToZero) {
    LightLayerStencilTable table;
    // Layers 2, 5, 9, 17 and 30 are excluded by some light: the fifth gets no bit.
    const std::uint32_t mask = (1u << 2) | (1u << 5) | (1u << 9) | (1u << 17) | (1u << 30);
    BuildLightLayerStencilTable(table, mask);
    EXPECT_EQ(table.mask, mask);
    EXPECT_EQ(table.count, 4);
    for (int layer = 0; layer < 32; ++layer) {
        const int want = layer == 2 ? 3 : layer == 5 ? 2 : layer == 9 ? 1 : layer == 17 ? 0 : -1;
        EXPECT_EQ(table.bits[layer], want) << layer;
    }
    // A light that lights everything excludes nothing; one that misses layers 5 and 30 excludes
    // bit 2 only (layer 30 has no bit, so its objects stay lit).
    EXPECT_EQ(LightLayerStencilBits(table, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(LightLayerStencilBits(table, ~((1u << 5) | (1u << 30))), 1u << 2);
    EXPECT_EQ(LightLayerStencilBits(table, 0u), 0xFu);

    BuildLightLayerStencilTable(table, 0);
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(std::all_of(table.bits, table.bits + 32, [](int b) { return b == -1; }));
}

class PrePassLayerMaskTest : public LightsWorldTest {
protected:
    Light* MakeLight(std::uint32_t cullingMask) {
        GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
        auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
        light->Reset();
        light->SetCullingMask(cullingMask);
        go->Activate();
        return light;
    }
};

TEST_F(PrePassLayerMaskTest, ComplementOfTheMasksOfLightsThatLightSomething) {
    EXPECT_EQ(ComputeLightLayerMask(), 0u); // no lights
    MakeLight(~(1u << 4));
    MakeLight(0u); // lights nothing: ignored
    MakeLight(~(1u << 8));
    EXPECT_EQ(ComputeLightLayerMask(), (1u << 4) | (1u << 8));
}

RenderObjectEntry Entry(int layer, int order, int queue, int lightmap, int batch, int material,
                        float distance, int sortingOrder) {
    RenderObjectEntry e;
    e.sortingKey = std::int32_t(std::uint32_t(std::uint16_t(layer)) |
                                (std::uint32_t(std::uint16_t(order)) << 16));
    e.queue = std::int16_t(queue);
    e.lightmapIndex = std::uint16_t(lightmap);
    e.staticBatchKey = batch;
    e.material = material;
    e.distance = distance;
    e.distanceSortingOrder = std::uint16_t(sortingOrder);
    return e;
}

TEST(PrePassOrder, FieldsComparedInTurn) {
    // Each row: a goes before b, decided by the field named.
    struct Row {
        const char* field;
        RenderObjectEntry a, b;
    };
    const Row rows[] = {
        {"sorting layer (signed)", Entry(-1, 0, 2000, 0, 0, 1, 0, 0),
         Entry(1, 0, 1000, 0, 0, 1, 0, 0)},
        {"sorting order (signed)", Entry(0, -5, 2000, 0, 0, 1, 0, 0),
         Entry(0, 3, 1000, 0, 0, 1, 0, 0)},
        {"queue", Entry(0, 0, 1000, 9, 0, 1, 0, 0), Entry(0, 0, 2000, 0, 0, 1, 0, 0)},
        {"lightmap index", Entry(0, 0, 2000, 1, 0, 9, 0, 0), Entry(0, 0, 2000, 255, 0, 1, 0, 0)},
        {"static batch (larger)", Entry(0, 0, 2000, 0, 7, 9, 0, 0),
         Entry(0, 0, 2000, 0, 2, 1, 0, 0)},
        {"material", Entry(0, 0, 2000, 0, 0, 3, 0, 0), Entry(0, 0, 2000, 0, 0, 4, 9, 0)},
        {"distance (nearer first)", Entry(0, 0, 2000, 0, 0, 3, 5, 0),
         Entry(0, 0, 2000, 0, 0, 3, 2, 9)},
        {"distance order (larger)", Entry(0, 0, 2000, 0, 0, 3, 5, 6),
         Entry(0, 0, 2000, 0, 0, 3, 5, 1)},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(ComparePrepassObjects(row.a, row.b)) << row.field;
        EXPECT_FALSE(ComparePrepassObjects(row.b, row.a)) << row.field;
    }
    const RenderObjectEntry same = Entry(0, 0, 2000, 0, 0, 3, 5, 6);
    EXPECT_FALSE(ComparePrepassObjects(same, same));
}

// Which pre-pass textures the forward-drawn objects join: one row per condition that rules a
// texture out, from a start where both are drawn.
TEST(PrePassDepthTextures, ForwardObjectsJoinTheTexturesTheCameraAsksFor) {
    DepthTextureTargetInputs all;
    all.opaqueStage = false;
    all.hasDepthTexture = true;
    all.hasDepthNormals = true;
    all.listEmpty = false;
    all.nativeDepthTextures = true;
    all.depthTextureMode = 3;
    all.depthShader = true;
    all.depthNormalsShader = true;
    struct Row {
        const char* change;
        void (*apply)(DepthTextureTargetInputs&);
        bool depth, depthNormals;
    };
    const Row rows[] = {
        {"nothing", [](DepthTextureTargetInputs&) {}, true, true},
        {"opaque stage", [](DepthTextureTargetInputs& in) { in.opaqueStage = true; }, false, true},
        {"no pre-pass depth", [](DepthTextureTargetInputs& in) { in.hasDepthTexture = false; },
         false, false},
        {"empty list", [](DepthTextureTargetInputs& in) { in.listEmpty = true; }, false, false},
        {"no native depth", [](DepthTextureTargetInputs& in) { in.nativeDepthTextures = false; },
         false, true},
        {"depth-normals only", [](DepthTextureTargetInputs& in) { in.depthTextureMode = 2; }, false,
         true},
        {"depth only", [](DepthTextureTargetInputs& in) { in.depthTextureMode = 1; }, true, false},
        {"no depth shader", [](DepthTextureTargetInputs& in) { in.depthShader = false; }, false,
         true},
        {"no depth-normals shader",
         [](DepthTextureTargetInputs& in) { in.depthNormalsShader = false; }, true, false},
        {"no depth-normals texture",
         [](DepthTextureTargetInputs& in) { in.hasDepthNormals = false; }, true, false},
    };
    for (const Row& row : rows) {
        DepthTextureTargetInputs in = all;
        row.apply(in);
        const DepthTextureTargets out = ChooseDepthTextureTargets(in);
        EXPECT_EQ(out.depth, row.depth) << row.change;
        EXPECT_EQ(out.depthNormals, row.depthNormals) << row.change;
    }
}

// The blur reaches further on bigger windows, by area over 640x480, never shrinking below 1 and
// never beyond 2.
TEST(ShadowBlurScale, GrowsWithTheWindowAreaBetweenOneAndTwo) {
    const struct {
        float width, height, scale;
    } rows[] = {{640, 480, 1.0f},    {1136, 640, 2.0f},  {320, 480, 1.0f},
                {800, 600, 1.5625f}, {2048, 1536, 2.0f}, {0, 0, 1.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(ShadowBlurWindowScale(row.width, row.height), row.scale)
            << row.width << "x" << row.height;
}

// The rotated blur reaches four fifths as far for the same softness.
TEST(ShadowBlurScale, RotatedBlurTakesFourFifthsOfTheSoftness) {
    const struct {
        float softness;
        bool rotated;
        float width, height, k;
    } rows[] = {{4.0f, true, 640, 480, 3.2f},  {4.0f, false, 640, 480, 4.0f},
                {4.0f, true, 1136, 640, 6.4f}, {4.0f, false, 1136, 640, 8.0f},
                {2.5f, true, 320, 480, 2.0f},  {0.0f, true, 2048, 1536, 0.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(ShadowBlurKernelScale(row.softness, row.rotated, row.width, row.height),
                        row.k)
            << row.softness << (row.rotated ? " rotated " : " plain ") << row.width;
}

// With neither blur shader loaded the screen-space shadows stay sharp: the input comes back
// as it is, and nothing is logged.
class ShadowBlurTest : public LightsWorldTest {};

TEST_F(ShadowBlurTest, WithoutBlurShadersTheInputComesBackUnblurred) {
    auto* texture = CreateObjectOfClass<RenderTexture>(ClassID_RenderTexture);
    ASSERT_NE(texture, nullptr);
    EngineLogCapture log;
    EXPECT_EQ(BlurScreenSpaceShadows(texture, 2, 100.0f, 4.0f, 1.0f), texture);
    EXPECT_EQ(BlurScreenSpaceShadows(texture, 2, 100.0f, 4.0f, 1.0f), texture);
    EXPECT_TRUE(log.Logs().empty());
    EXPECT_TRUE(log.Console().empty());
    DestroySingleObject(texture);
}

} // namespace TARNWICK_TEST_UNIT
