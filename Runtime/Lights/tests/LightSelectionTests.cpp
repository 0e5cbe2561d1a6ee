// Per-object light selection, spherical harmonics, light probes, the active lights of a camera
// and shadow culling values.
#include "Camera/CameraUtils.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Math/MatrixKernels.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Lights/ActiveLights.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightProbes.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsModule.h"
#include "Lights/ShadowCulling.h"
#include "Lights/ShadowKeywords.h"
#include "Player/QualitySettings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Glazework/ShaderTags.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include "LightsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace TARNWICK_TEST_UNIT {

// Fixture for the tests below. MakeLight builds real lights in the test world, Record turns one
// into the ActiveLight entry that selection works on, and SetAt reads a selection result back out
// of its byte buffer. Tests that use Record fill ActiveLights by hand, so the order and content of
// the list are fixed and do not depend on FindActiveLights.
class SelectionTest : public LightsWorldTest {
protected:
    // Reset comes before the setters so that it cannot undo them, and the position is set before
    // UpdateTransformCache and Precalc, which work from it. A test that turns the light afterwards
    // has to call UpdateTransformCache again. The range is fixed at 10, which the distance checks
    // further down count on. In renderMode, 1 marks an important light and 2 one that is kept out
    // of the additive lights.
    Light* MakeLight(int type, const Vector3f& position, float intensity, int renderMode = 0) {
        GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
        auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
        light->Reset();
        static_cast<Transform*>(go->GetTransformComponent())->SetPosition(position);
        light->SetType(type);
        light->SetIntensity(intensity);
        light->SetRenderMode(renderMode);
        light->SetRange(10.0f);
        light->UpdateTransformCache();
        light->Precalc();
        return light;
    }
    // Copies the light's settings as they are at the time of the call, so later changes to the
    // light do not show in the record. The light is held by plain pointer and is not owned.
    // Setting visible to 1 stands in for the culling that would otherwise decide it.
    static ActiveLight Record(Light* light) {
        ActiveLight a;
        a.light = light;
        a.type = light->GetType();
        a.renderMode = light->GetRenderMode();
        a.cullingMask = light->GetCullingMask();
        a.lightmapping = light->GetEffectiveLightmapping();
        a.visible = 1;
        return a;
    }
    // The returned reference points straight into the byte vector. Another SelectObjectLights call
    // on the same vector may move its storage, so tests fetch the set again by its offset after
    // each call and do not keep an old reference.
    static const ObjectLightSet& SetAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
        return *reinterpret_cast<const ObjectLightSet*>(bytes.data() + offset);
    }
};

// A unit box at the origin whose local and world bounds agree, as for an object without rotation
// or scale. The point lights given to it sit at the box's centre, so distance plays no part in
// their ranking and intensity alone decides the order.
LightSelectionObject ObjectAtOrigin() {
    LightSelectionObject object;
    object.worldBounds = AABB{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)};
    object.localBounds = object.worldBounds;
    return object;
}

TEST_F(SelectionTest, ThreePointLightsFadeAtThePixelCut) {
    ActiveLights lights;
    // The intensities are out of order, so the expected ranking is 3, 2, 1, which is indices 1, 2,
    // 0. The resulting sets hold pointers to the elements of lights.lights, so this vector must be
    // complete before selection runs and must not grow while a set is in use.
    for (float intensity : {1.0f, 3.0f, 2.0f})
        lights.lights.push_back(Record(MakeLight(kLightPoint, Vector3f(0, 0, 0), intensity)));
    const std::int32_t candidates[3] = {0, 1, 2};
    struct Case {
        int pixelLights;
        int wantAdd;
        int wantVertex;
        float wantAddFade;
    };
    // With two pixel lights the last additive light has intensity 2, the next one 1 and the
    // brightest 3, so the fade is (2 - 1) / (3 - 1 + 0.001), about 0.49975. That fading light is
    // listed as a vertex light too, giving 2 vertex lights next to 2 additive ones. With one pixel
    // light the fade is 1, so the additive light is not repeated and the two others make up the
    // vertex list.
    for (const Case& c : {Case{2, 2, 2, (2.0f - 1.0f) / (3.0f - 1.0f + 0.001f)},
                          Case{1, 1, 2, 1.0f}, Case{0, 0, 3, 1.0f}}) {
        // A fresh buffer for each case lets the size check at the end compare the whole buffer
        // with the byte size of a single set.
        std::vector<std::uint8_t> bytes;
        LightSelectionOptions options;
        options.pixelLightCount = c.pixelLights;
        const std::size_t at =
            SelectObjectLights(bytes, candidates, 3, lights, ObjectAtOrigin(), options);
        const ObjectLightSet& set = SetAt(bytes, at);
        EXPECT_EQ(set.addLightCount, c.wantAdd) << c.pixelLights;
        EXPECT_EQ(set.vertexLightCount, c.wantVertex) << c.pixelLights;
        EXPECT_FLOAT_EQ(set.lastAddLightFade, c.wantAddFade) << c.pixelLights;
        EXPECT_EQ(set.lastVertexLightFade, 1.0f);
        if (c.pixelLights == 2) {
            // Additive: 3, 2; the fading second light is also vertex light 0, the third 1.
            EXPECT_EQ(set.GetLights()[0], &lights.lights[1]);
            EXPECT_EQ(set.GetLights()[1], &lights.lights[2]);
            EXPECT_EQ(set.GetVertexLights()[0], &lights.lights[2]);
            EXPECT_EQ(set.GetVertexLights()[1], &lights.lights[0]);
        }
        EXPECT_EQ(bytes.size(), set.GetByteSize());
    }
}

TEST_F(SelectionTest, ImportantLightsGiveNoFadeAndLightmappedObjectsNoVertexLights) {
    ActiveLights lights;
    // The important light has intensity 1 and ranks as 1001, ahead of the ordinary light of
    // intensity 2. It is therefore expected first in the additive list although it is not the
    // brightest.
    lights.lights.push_back(Record(MakeLight(kLightPoint, Vector3f(0, 0, 0), 1.0f, 1)));
    lights.lights.push_back(Record(MakeLight(kLightPoint, Vector3f(0, 0, 0), 2.0f)));
    lights.lights.push_back(Record(MakeLight(kLightPoint, Vector3f(0, 0, 0), 0.5f)));
    const std::int32_t candidates[3] = {0, 1, 2};
    std::vector<std::uint8_t> bytes;
    LightSelectionOptions options;
    options.pixelLightCount = 2;
    // The same buffer is used for all the calls of this test. Each call returns the offset of its
    // own set, which is why the sets are read at that offset and not at the start of the buffer.
    std::size_t at = SelectObjectLights(bytes, candidates, 3, lights, ObjectAtOrigin(), options);
    const ObjectLightSet* set = &SetAt(bytes, at);
    EXPECT_EQ(set->addLightCount, 2);
    EXPECT_EQ(set->lastAddLightFade, 1.0f); // 1001 against 0.5 differs by 1000 or more
    EXPECT_EQ(set->GetLights()[0], &lights.lights[0]);

    // The important light takes the single pixel slot. The two lights left over would go to the
    // vertex list of an ordinary object, but a lightmapped one gets no vertex lights, so they are
    // dropped.
    options.lightmapped = true;
    options.pixelLightCount = 1;
    at = SelectObjectLights(bytes, candidates, 3, lights, ObjectAtOrigin(), options);
    set = &SetAt(bytes, at);
    EXPECT_EQ(set->addLightCount, 1);
    EXPECT_EQ(set->vertexLightCount, 0);

    // An important light still becomes additive at a pixel light count of 0; a shader without
    // an additive pass puts it in the vertex list.
    options.lightmapped = false;
    options.pixelLightCount = 0;
    at = SelectObjectLights(bytes, candidates, 3, lights, ObjectAtOrigin(), options);
    EXPECT_EQ(SetAt(bytes, at).addLightCount, 1);
    // Without an additive pass no light may stay additive, not even the important one, so all
    // three candidates end up as vertex lights.
    options.noAdditivePass = true;
    at = SelectObjectLights(bytes, candidates, 3, lights, ObjectAtOrigin(), options);
    EXPECT_EQ(SetAt(bytes, at).addLightCount, 0);
    EXPECT_EQ(SetAt(bytes, at).vertexLightCount, 3);
}

TEST_F(SelectionTest, MainLightAndHarmonicsOverflow) {
    ActiveLights lights;
    // The main light is expected to be the first record of the list, so the directional light has
    // to be pushed before the point lights when hasMainLight is set.
    lights.lights.push_back(Record(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f)));
    lights.hasMainLight = 1;
    // Render mode 2 keeps these six lights out of the additive list. Their intensities run from
    // 1.0 to 1.5, four of them fit the vertex list and the remaining two have to go somewhere
    // else.
    for (int i = 0; i < 6; ++i)
        lights.lights.push_back(
            Record(MakeLight(kLightPoint, Vector3f(0, 0, 0), 1.0f + 0.1f * float(i), 2)));
    std::vector<std::int32_t> candidates(7);
    std::iota(candidates.begin(), candidates.end(), 0);
    std::vector<std::uint8_t> bytes;
    LightSelectionOptions options;
    // The ambient colour enters the constant harmonic term multiplied by 3.5449077, which is 2
    // times the square root of pi. Red 0.5 alone gives about 1.772, so a larger sh[0][0] shows
    // that the overflowing lights were added on top of it.
    options.ambient = ColorRGBAf(0.5f, 0.25f, 0.0f, 1.0f);
    const std::size_t at =
        SelectObjectLights(bytes, candidates.data(), 7, lights, ObjectAtOrigin(), options);
    const ObjectLightSet& set = SetAt(bytes, at);
    EXPECT_EQ(set.mainLight, &lights.lights[0]);
    EXPECT_EQ(set.addLightCount, 0);
    EXPECT_EQ(set.vertexLightCount, 4);
    // The fifth and sixth vertex candidates went into the harmonics.
    EXPECT_GT(set.sh[0][0], 0.5f * 3.5449077f);
    // A light at the bounds centre has no direction: only the constant term grows.
    EXPECT_FLOAT_EQ(set.sh[1][0], 0.0f);

    // Drawn vertex-lit: every candidate, no harmonics.
    bytes.clear();
    // The buffer was cleared, so this set starts at offset 0. In this mode no main light is
    // singled out: the directional light competes with the six point lights for the 4 places that
    // maxVertexLights allows. The ambient colour set above is not written to the harmonics either.
    options.vertexLit = true;
    options.maxVertexLights = 4;
    SelectObjectLights(bytes, candidates.data(), 7, lights, ObjectAtOrigin(), options);
    EXPECT_EQ(SetAt(bytes, 0).vertexLightCount, 4);
    EXPECT_EQ(SetAt(bytes, 0).sh[0][0], 0.0f);
    EXPECT_EQ(SetAt(bytes, 0).mainLight, nullptr);
}

// Projection of a directional light into nine SH terms in doubles (real SH basis).
TEST_F(SelectionTest, DirectionalHarmonicsMatchARealProjection) {
    Light* light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.5f);
    Transform* t = static_cast<Transform*>(light->GetGameObjectPtr()->GetTransformComponent());
    // This rotation leaves x, y and z of the light direction all different from zero and of
    // different size. Each of the nine basis terms then has a value to compare; with an unrotated
    // light several of them would be 0 and a wrong sign there would pass unnoticed.
    t->SetRotation(Quaternionf(0.3f, 0.2f, 0.1f, 0.927f));
    light->UpdateTransformCache();
    light->SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    float sh[9][3] = {};
    AddLightToSH(ObjectAtOrigin(), *light, 0.5f, sh);
    // The harmonics are projected for the direction towards the light, the opposite of the
    // direction in which it shines. Without the negation the three linear terms would have the
    // wrong sign, while the constant and quadratic terms would still match.
    const Vector3f d = light->GetWorldDirection() * -1.0f;
    const double x = d.x, y = d.y, z = d.z;
    const double pi = 3.14159265358979323846;
    const double basis[9] = {0.5 * std::sqrt(1.0 / pi),
                             -std::sqrt(3.0 / (4 * pi)) * y,
                             std::sqrt(3.0 / (4 * pi)) * z,
                             -std::sqrt(3.0 / (4 * pi)) * x,
                             0.5 * std::sqrt(15.0 / pi) * x * y,
                             -0.5 * std::sqrt(15.0 / pi) * y * z,
                             0.25 * std::sqrt(5.0 / pi) * (3 * z * z - 1),
                             -0.5 * std::sqrt(15.0 / pi) * x * z,
                             0.25 * std::sqrt(15.0 / pi) * (x * x - y * y)};
    // The factor is intensity 1.5 times the scale 0.5 passed to AddLightToSH times 16 pi / 17,
    // about 2.2176. With the constant basis value 0.28209 this gives about 0.6256 for red, and
    // half and a quarter of that for green and blue.
    const double k = 1.5 * 0.5 * 16.0 * pi / 17.0;
    const double rgb[3] = {1.0, 0.5, 0.25};
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sh[i][c], rgb[c] * k * basis[i], 1e-5) << i << " " << c;

    // The shader constants: the constant term reproduces the ambient colour.
    float ambientOnly[9][3] = {};
    // An ambient value of 0.4 is stored as 0.4 x 3.5449077 in the constant term. SetSHConstants
    // has to multiply by the constant basis value 0.2820948 again for w to come out as 0.4. The
    // other terms are zero, so nothing else can add to it.
    ambientOnly[0][0] = 0.4f * 3.5449077f;
    SetSHConstants(ambientOnly);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_SHAr", index));
    EXPECT_NEAR(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index).w, 0.4f, 1e-6);
}

// Hand-made probe set: two probes' worth of coefficients, one inner tetrahedron and one outer
// cell on its face opposite probe 3.
LightProbeData MakeProbeSet() {
    // The probes are the origin and the unit points on x, y and z. Each has 27 floats, nine terms
    // of three colours, of which just the first is set, to 1, 2, 3 and 4 in probe order. An
    // interpolated first coefficient therefore shows which probes were mixed and with what
    // weights.
    LightProbeData data;
    data.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    data.coefficients.assign(4 * 27, 0.0f);
    for (int p = 0; p < 4; ++p)
        data.coefficients[std::size_t(p) * 27] = float(p + 1);
    data.hullRays = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
    LightProbeTetrahedron inner{};
    // Fourth probe (0, 0, 1): d = X - (0, 0, 1); weights of probes 0..2 from the inverse of
    // the edge matrix [p0 - p3, p1 - p3, p2 - p3].
    inner.indices[0] = 1;
    // Weight k belongs to probe indices[k], so this cell's weights come in the order probe 1, 2,
    // 0, 3 and not in probe order. The matrix rows below have to follow the same order.
    inner.indices[1] = 2;
    inner.indices[2] = 0;
    inner.indices[3] = 3;
    // Columns: p1 - p3 = (1, 0, -1), p2 - p3 = (0, 1, -1), p0 - p3 = (0, 0, -1); inverse rows.
    const float m[9] = {1, 0, -1, 0, 1, -1, 0, 0, -1};
    // The nine floats are stored column by column. For X = (0.2, 0.3, 0.1) the offset from probe 3
    // is (0.2, 0.3, -0.9); the rows (1, 0, 0), (0, 1, 0) and (-1, -1, -1) give the weights 0.2,
    // 0.3 and 0.4, and the fourth is what is missing to 1, here 0.1.
    std::copy(m, m + 9, inner.matrix);
    for (int k = 0; k < 4; ++k)
        inner.neighbors[k] = 1;
    data.tetrahedra.push_back(inner);
    LightProbeTetrahedron outer{};
    outer.indices[0] = 0;
    outer.indices[1] = 1;
    outer.indices[2] = 2;
    // A negative fourth index marks an outer cell, which has three probes and opens outwards from
    // their face. Its matrix stays zero from the initialisation, which makes the quadratic for the
    // hull distance degenerate, and its neighbour 3 leads back to the inner cell.
    outer.indices[3] = -2; // quadratic
    for (int k = 0; k < 4; ++k)
        outer.neighbors[k] = 0;
    data.tetrahedra.push_back(outer);
    return data;
}

TEST_F(SelectionTest, ProbeWalkInnerOuterAndDegenerateCells) {
    LightProbeData data = MakeProbeSet();
    ASSERT_TRUE(data.IsValid());
    float out[27];
    float w[4];
    float hull = 0.0f;
    // Inside the inner tetrahedron: the weights reproduce the position.
    std::int32_t cell = 0;
    // The cell is both input and output: the walk starts at the given cell and leaves the one it
    // ended in. With the weights 0.2, 0.3, 0.4 and 0.1 for probes 1, 2, 0 and 3 the first
    // coefficient is 0.4 + 0.9 + 0.4 + 0.4 = 2.1, the value of the linear formula checked below.
    LightProbes::Interpolate(data, Vector3f(0.2f, 0.3f, 0.1f), out, cell, w, hull);
    EXPECT_EQ(cell, 0);
    for (float v : w)
        EXPECT_GE(v, 0.0f);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6);
    // Probe values 2 (x), 3 (y), 1 (origin), 4 (z): linear in the position.
    EXPECT_NEAR(out[0], 1.0f + 0.2f * 1 + 0.3f * 2 + 0.1f * 3, 1e-5);

    // An outer cell seen from its inner side (s < 0) sends the walk to its neighbour 3.
    float w2[4];
    LightProbes::GetBarycentricCoordinates(data, Vector3f(0.2f, 0.2f, 0.2f), 1, w2, hull);
    EXPECT_EQ(w2[3], -1.0f);
    EXPECT_EQ(w2[0], 0.0f);

    // Degenerate quadratic (all coefficients zero): t = 0, weights of X in the triangle.
    LightProbes::GetBarycentricCoordinates(data, Vector3f(0.25f, 0.25f, -1.0f), 1, w2, hull);
    EXPECT_EQ(hull, 0.0f);
    EXPECT_NEAR(w2[0], 0.5f, 1e-6);
    EXPECT_NEAR(w2[1], 0.25f, 1e-6);
    EXPECT_NEAR(w2[2], 0.25f, 1e-6);

    // A set whose indices leave the probe list lights nothing.
    data.tetrahedra[0].indices[2] = 9;
    EXPECT_FALSE(data.IsValid());
    cell = 0;
    LightProbes::Interpolate(data, Vector3f(0.2f, 0.3f, 0.1f), out, cell, w, hull);
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(out[0], 0.0f);
    // The set is built anew so that the next check fails for one reason alone: a neighbour index
    // of 5 where there are two cells.
    data = MakeProbeSet();
    data.tetrahedra[1].neighbors[3] = 5;
    EXPECT_FALSE(data.IsValid());
}

TEST_F(SelectionTest, ShadowFadeValues) {
    // The three values fit 0.4 x (1 - angle / 180) with the angle held to 0..180: 60 degrees gives
    // 0.4 x 2/3, 200 is treated as 180 and gives 0, and -10 is treated as 0 and gives 0.4.
    EXPECT_FLOAT_EQ(GetShadowSphereOffsetFactor(60.0f), 0.26666668f);
    EXPECT_EQ(GetShadowSphereOffsetFactor(200.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetShadowSphereOffsetFactor(-10.0f), 0.4f);

    // Quality() returns a reference to the settings that CalculateLightShadowData reads, so
    // changing level between the calls changes their result.
    QualitySetting& level = Quality();
    level.shadowDistance = 50.0f;
    level.shadowProjection = 0;
    ShadowCameraInputs camera;
    camera.cameraToWorld.SetIdentity();
    camera.farClip = 1000.0f;
    camera.fieldOfView = 60.0f;
    Vector4f L, F;
    EXPECT_EQ(CalculateLightShadowData(camera, 0.75f, L, F), 0);
    // L.x is 1 minus the strength 0.75. L.z and L.w describe a linear fade over distance: 0.1 x 40
    // - 4 = 0 and 0.1 x 50 - 4 = 1, so shadows fade over the last fifth of the shadow distance of
    // 50.
    EXPECT_FLOAT_EQ(L.x, 0.25f);
    EXPECT_FLOAT_EQ(L.y, 20.0f);
    EXPECT_FLOAT_EQ(L.z, 0.1f);
    EXPECT_FLOAT_EQ(L.w, -4.0f);

    level.shadowProjection = 1;
    EXPECT_EQ(CalculateLightShadowData(camera, 1.0f, L, F), 1);
    // In stable fit the fade is measured from a sphere centre moved ahead by 0.26666668 x 50 =
    // 13.33. L.w rises to about -2.667, so the fade reaches 1 at 36.67 from that centre, which is
    // again 50 from the camera along the view axis.
    EXPECT_FLOAT_EQ(F.z, -13.333334f); // ahead of the camera (looking down -z)
    EXPECT_FLOAT_EQ(F.w, 1.0f);
    EXPECT_NEAR(L.w, 5.0f * 0.26666668f - 4.0f, 1e-5);
}

TEST_F(SelectionTest, SevenShadowKeywords) {
    const char* names[7] = {"SHADOWS_OFF",   "SHADOWS_DEPTH", "SHADOWS_SCREEN",
                            "SHADOWS_CUBE",  "SHADOWS_SOFT",  "SHADOWS_SPLIT_SPHERES",
                            "SHADOWS_NATIVE"};
    // The position of a name in this table is the number that GetShadowKeywordIndex takes, so the
    // two orders have to stay the same.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ShaderKeywordMap::GetName(GetShadowKeywordIndex(i)), names[i]);
    auto on = [](int k) { return GlobalShaderKeywords().IsEnabled(GetShadowKeywordIndex(k)); };
    QualitySetting& level = Quality();
    level.shadowProjection = 1;
    SetShadowKeywords(kLightDirectional, 2, true, true);
    EXPECT_TRUE(on(kShadowsScreen));
    EXPECT_TRUE(on(kShadowsSoft));
    EXPECT_TRUE(on(kShadowsSplitSpheres));
    EXPECT_FALSE(on(kShadowsOff));
    // No reset comes between the two calls. The point light with hard shadows must itself switch
    // off the soft keyword that the directional light left on, and soft stays off although it is
    // allowed, because shadow type 1 does not ask for it.
    SetShadowKeywords(kLightPoint, 1, false, true);
    EXPECT_TRUE(on(kShadowsCube));
    EXPECT_FALSE(on(kShadowsNative));
    EXPECT_FALSE(on(kShadowsSoft));
    ResetShadowKeywords();
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(on(k), k == kShadowsOff) << k;
}

// Which of the seven keywords a light gets, by light type, shadow type, screen space, soft
// allowance and the device's native shadow maps; the rows end in the keywords that are on.
TEST_F(SelectionTest, ShadowKeywordsByLightAndDevice) {
    // The capabilities are global and the rows overwrite them, so both sets are saved here and put
    // back after the loop. Leaving the test early would carry the last row's values into later
    // tests.
    const GraphicsCapabilities savedCaps = gGraphicsCaps;
    const LightRenderCaps savedLightCaps = GetLightRenderCaps();
    struct Row {
        const char* what;
        int light, shadow;
        bool screen, softAllowed, native, collectInScreen, spotsUnusable;
        int stableFit;
        std::vector<int> on;
    };
    // The five flags of a row are, in order, screen space, soft allowed, native maps, collecting
    // in screen space and native maps unusable for spots. Stable fit turns on split spheres for
    // directional lights but not for the point and spot rows that also have it. Native is lost in
    // three ways: collecting in screen space, a point light, or a spot on a device where such maps
    // are unusable.
    const Row rows[] = {
        {"soft directional in screen space, native",
         kLightDirectional,
         2,
         true,
         true,
         true,
         false,
         false,
         0,
         {kShadowsScreen, kShadowsSoft, kShadowsNative}},
        {"the same with stable fit",
         kLightDirectional,
         2,
         true,
         true,
         true,
         false,
         false,
         1,
         {kShadowsScreen, kShadowsSoft, kShadowsSplitSpheres, kShadowsNative}},
        {"collected in screen space: not native",
         kLightDirectional,
         2,
         true,
         true,
         true,
         true,
         false,
         0,
         {kShadowsScreen, kShadowsSoft}},
        {"soft not allowed",
         kLightDirectional,
         2,
         true,
         false,
         false,
         false,
         false,
         0,
         {kShadowsScreen}},
        {"point light never native",
         kLightPoint,
         2,
         false,
         true,
         true,
         false,
         false,
         1,
         {kShadowsCube, kShadowsSoft}},
        {"hard spot, native",
         kLightSpot,
         1,
         false,
         true,
         true,
         false,
         false,
         1,
         {kShadowsDepth, kShadowsNative}},
        {"spot where native maps are unusable",
         kLightSpot,
         1,
         false,
         true,
         true,
         false,
         true,
         0,
         {kShadowsDepth}},
        {"directional depth map, no native",
         kLightDirectional,
         1,
         false,
         true,
         false,
         false,
         false,
         1,
         {kShadowsDepth, kShadowsSplitSpheres}},
    };
    auto on = [](int k) { return GlobalShaderKeywords().IsEnabled(GetShadowKeywordIndex(k)); };
    for (const Row& row : rows) {
        gGraphicsCaps.hasNativeShadowMaps = row.native;
        GetLightRenderCaps().collectShadowsInScreenSpace = row.collectInScreen;
        GetLightRenderCaps().nativeShadowMapsForSpotsUnusable = row.spotsUnusable;
        Quality().shadowProjection = row.stableFit;
        ResetShadowKeywords();
        SetShadowKeywords(row.light, row.shadow, row.screen, row.softAllowed);
        // All seven keywords are compared, not just the expected ones, so a keyword that is
        // wrongly left on fails the row as well.
        for (int k = 0; k < kShadowKeywordCount; ++k)
            EXPECT_EQ(on(k), std::find(row.on.begin(), row.on.end(), k) != row.on.end())
                << row.what << ", keyword " << k;
    }
    gGraphicsCaps = savedCaps;
    GetLightRenderCaps() = savedLightCaps;
}

TEST_F(SelectionTest, ShadowSupportAndSoftShadows) {
    const GraphicsCapabilities savedCaps = gGraphicsCaps;
    const LightRenderCaps savedLightCaps = GetLightRenderCaps();
    struct Row {
        const char* what;
        void (*change)(GraphicsCapabilities&);
        bool supported;
    };
    const Row rows[] = {
        {"all there", [](GraphicsCapabilities&) {}, true},
        {"shader level 10", [](GraphicsCapabilities& c) { c.shaderLevel = 10; }, false},
        {"no render textures", [](GraphicsCapabilities& c) { c.hasRenderTextures = false; }, false},
        {"no depth textures", [](GraphicsCapabilities& c) { c.hasDepthRenderTextures = false; },
         false},
        {"no cube maps", [](GraphicsCapabilities& c) { c.hasRenderToCubemap = false; }, false},
        {"no npot", [](GraphicsCapabilities& c) { c.npotRT = 0; }, false},
    };
    for (const Row& row : rows) {
        // Each row starts from the same complete set of capabilities and takes one away, so a
        // failure points to a single requirement. Forcing the values first makes the result
        // independent of what the installed device reports.
        gGraphicsCaps = savedCaps;
        gGraphicsCaps.shaderLevel = 20;
        gGraphicsCaps.hasRenderTextures = gGraphicsCaps.hasDepthRenderTextures = true;
        gGraphicsCaps.hasRenderToCubemap = true;
        gGraphicsCaps.npotRT = 2;
        row.change(gGraphicsCaps);
        EXPECT_EQ(DeviceSupportsShadows(), row.supported) << row.what;
    }
    gGraphicsCaps = savedCaps;

    struct SoftRow {
        bool unavailable;
        int shadows;
        float distance;
        bool enabled;
    };
    // Soft shadows need all three conditions: they are available on the device, the quality level
    // asks for shadow type 2, and the shadow distance is above 0. Each row after the first breaks
    // one of them.
    const SoftRow softRows[] = {{false, 2, 50.0f, true},
                                {true, 2, 50.0f, false},
                                {false, 1, 50.0f, false},
                                {false, 2, 0.0f, false}};
    for (const SoftRow& row : softRows) {
        GetLightRenderCaps().softShadowsUnavailable = row.unavailable;
        Quality().shadows = row.shadows;
        Quality().shadowDistance = row.distance;
        EXPECT_EQ(SoftShadowsEnabled(), row.enabled)
            << row.unavailable << " " << row.shadows << " " << row.distance;
    }
    GetLightRenderCaps() = savedLightCaps;
}

// The cascades' values reach the built-in parameters: matrices 1 to 3 (0 is the caller's), the
// near and far ends of the four splits, the spheres and their squared radii.
TEST_F(SelectionTest, CascadeShadowParamsReachTheBuiltinValues) {
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i) {
        matrices[i].SetIdentity();
        // Element 12 is the x translation of a column-major matrix. It serves as a marker here:
        // matrix i carries i + 1, so a matrix stored under the wrong name is noticed.
        matrices[i].m_Data[12] = float(i + 1);
    }
    // Five distances bound four splits, so the near ends are elements 0 to 3 and the far ends
    // elements 1 to 4. The w values of the spheres are squared radii already and are expected to
    // arrive unchanged as 4, 16, 64 and 256.
    const float splits[5] = {0.3f, 5.0f, 12.0f, 30.0f, 80.0f};
    const Vector4f spheres[4] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 16),
                                 Vector4f(8, 9, 10, 64), Vector4f(11, 12, 13, 256)};
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    int world0 = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_World2Shadow", world0));
    // The value is read before the call because matrix 0 must not be touched. The array passed in
    // holds the marker 1 for it, and writing that by mistake would show against the value
    // remembered here.
    const float before = values.GetMatrixParam(world0)[12];
    SetCascadeShadowParams(matrices, splits, spheres);
    const auto vec = [&](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        // ASSERT macros cannot be used in a lambda that returns a value, so an unknown name is
        // reported by EXPECT and the lambda goes on. The fallback keeps it from reading the table
        // at index -1.
        return index >= 0 ? values.GetVectorParam(index) : Vector4f(-1, -1, -1, -1);
    };
    const auto expectVec = [&](const char* name, const Vector4f& want) {
        const Vector4f got = vec(name);
        EXPECT_EQ(got.x, want.x) << name;
        EXPECT_EQ(got.y, want.y) << name;
        EXPECT_EQ(got.z, want.z) << name;
        EXPECT_EQ(got.w, want.w) << name;
    };
    expectVec("_LightSplitsNear", Vector4f(0.3f, 5.0f, 12.0f, 30.0f));
    expectVec("_LightSplitsFar", Vector4f(5.0f, 12.0f, 30.0f, 80.0f));
    expectVec("ondra_ShadowSplitSpheres2", spheres[2]);
    expectVec("ondra_ShadowSplitSqRadii", Vector4f(4, 16, 64, 256));
    const char* names[3] = {"_World2Shadow1", "_World2Shadow2", "_World2Shadow3"};
    for (int i = 0; i < 3; ++i) {
        int index = -1;
        ASSERT_TRUE(FindBuiltinMatrixParam(names[i], index)) << names[i];
        EXPECT_EQ(values.GetMatrixParam(index)[12], float(i + 2)) << names[i];
    }
    EXPECT_EQ(values.GetMatrixParam(world0)[12], before) << "matrix 0 is the caller's";
}

// A frustum looking down -z from the origin, near 1, far 10, 90 degrees.
struct TestFrustum {
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];
    TestFrustum() {
        // The camera stands at the origin without rotation, so this projection is also the whole
        // world-to-clip matrix and the tests use it as both. At 90 degrees and aspect 1 the view
        // reaches as far to each side as it is deep: at z = -5 it spans -5 to 5 in x and y. The
        // extracted planes give positive distances inside.
        worldToClip.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
        InvertMatrix4x4_Full(worldToClip, clipToWorld);
        ExtractProjectionPlanes(worldToClip, planes);
    }
};

TEST_F(SelectionTest, ShadowCullPlanesTowardsTheLight) {
    TestFrustum f;
    const bool skip[6] = {};
    ShadowCullVolume volume;
    // A light straight behind the camera: the far plane faces it and silhouette edges close
    // the volume; every plane keeps the frustum inside.
    CalculateShadowCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, true,
                              Vector3f(0, 0, -1), skip, volume);
    EXPECT_GE(volume.count, 1);
    for (int i = 0; i < volume.count; ++i)
        EXPECT_GE(volume.planes[i].GetDistanceToPoint(Vector3f(0, 0, -5)), -1e-4f) << i;
    // A point light on the line of the frustum's top-left edge: no plane from a zero product,
    // and never more than ten planes.
    CalculateShadowCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, false,
                              Vector3f(-20, 20, -20), skip, volume);
    EXPECT_LE(volume.count, 10);
    for (int i = 0; i < volume.count; ++i)
        EXPECT_NEAR(Magnitude(volume.planes[i].normal), 1.0f, 1e-4f);
    // A point light inside the frustum: the volume still holds the whole frustum (a caster
    // beyond the light, near the far plane, shadows the receivers behind it).
    CalculateShadowCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, false,
                              Vector3f(0, 0, -5), skip, volume);
    // From a light inside the frustum, none of the six planes can be dropped, since casters may
    // lie between the light and any of them. The points below are inside the frustum, some of them
    // beyond the light and close to its corners.
    EXPECT_GE(volume.count, 6);
    for (int i = 0; i < volume.count; ++i)
        for (const Vector3f& p : {Vector3f(0, 0, -5), Vector3f(0, 0, -9), Vector3f(0, 0, -1.5f),
                                  Vector3f(3, 3, -4), Vector3f(-8, -8, -9)})
            EXPECT_GE(volume.planes[i].GetDistanceToPoint(p), -1e-4f) << i;
    // A point light just outside the left plane: that plane moves out to pass through it.
    const Vector3f beside = Vector3f(-5.005f, 0, -5);
    CalculateShadowCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, false, beside,
                              skip, volume);
    for (int i = 0; i < volume.count; ++i)
        EXPECT_GE(volume.planes[i].GetDistanceToPoint(beside), -1e-4f) << i;
}

TEST_F(SelectionTest, ActiveLightsMainLightFadesAndRects) {
    QualitySetting& level = Quality();
    level.shadowDistance = 50.0f;
    level.shadowProjection = 0;
    Light* a = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    Light* b = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    Light* shadowed = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 0.25f);
    // With shadows the light's intensity of 0.25 counts 16 times, which makes 4 and beats the two
    // lights of intensity 1.
    shadowed->GetShadows().m_Type = 1;
    // Intensity 10 would win over the shadowed light's 4, but render mode 2 keeps a light from
    // becoming the main light. It still takes its place among the directional lights.
    Light* never = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 10.0f, 2);
    Light* inside = MakeLight(kLightPoint, Vector3f(0, 0, -5), 1.0f);
    Light* near = MakeLight(kLightPoint, Vector3f(0, 0, -1), 1.0f);
    // The top plane rises at 45 degrees, so this light is (30 - 5) x 0.707, about 17.7, away from
    // it, more than its range of 10. It cannot light anything in view but is still kept as an
    // off-screen light with a partial fade. The light at height 100 is too far away and gets no
    // record.
    Light* fading = MakeLight(kLightPoint, Vector3f(0, 30, -5), 1.0f);
    fading->SetRange(10.0f);
    Light* gone = MakeLight(kLightPoint, Vector3f(0, 100, -5), 1.0f);
    (void)gone;

    TestFrustum f;
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;
    ShadowCullData data;
    SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, nullptr, data);
    ActiveLightsCamera view;
    std::copy(f.planes, f.planes + 6, view.frustum);
    view.nearClip = 1.0f;
    view.farClip = 10.0f;
    ActiveLights out;
    FindActiveLights(GetLightManager(), view, data, out);
    // The records come in groups that the counts divide: the main light, the other directional
    // lights in the order they were made, the point lights on screen and last those off screen.
    // That makes 4 + 2 + 1 = 7 records.
    ASSERT_TRUE(out.hasMainLight);
    EXPECT_EQ(out.lights[0].light, shadowed); // x16 beats the brighter unshadowed lights
    EXPECT_EQ(out.directionalCount, 4);
    EXPECT_EQ(out.lights[1].light, a);
    EXPECT_EQ(out.lights[2].light, b);
    EXPECT_EQ(out.lights[3].light, never);
    EXPECT_EQ(out.onscreenPointCount, 2);
    EXPECT_EQ(out.offscreenPointCount, 1);
    ASSERT_EQ(out.lights.size(), 7u);
    const ActiveLight& first = out.lights[4];
    EXPECT_EQ(first.light, inside);
    EXPECT_GT(first.screenRect.width, 0.0f);
    EXPECT_EQ(out.lights[5].light, near);
    EXPECT_TRUE(out.lights[5].reachesNear);
    const ActiveLight& off = out.lights[6];
    EXPECT_EQ(off.light, fading);
    EXPECT_TRUE(off.offscreen);
    EXPECT_GT(off.fade, 0.0f);
    EXPECT_LT(off.fade, 1.0f);
    EXPECT_EQ(off.screenRect.width, 0.0f);

    // Per object: the point light's sphere must reach the box; sprites skip the fine test.
    std::vector<std::int32_t> indices;
    Matrix4x4f identity;
    identity.SetIdentity();
    const AABB box{Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)};
    // The indices refer to out.lights. Directional lights reach everything, and both on-screen
    // point lights reach the box. Index 6 is missing because its light is 29.5 above the top of
    // the box with a range of 10.
    CullActiveLightsForObject(out, box, box, identity, 1.0f, 0, 1u, false, false, indices);
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    // A layer mask of 0 matches no light's culling mask, so even the directional lights and the
    // main light are left out.
    CullActiveLightsForObject(out, box, box, identity, 1.0f, 0, 0u, false, false, indices);
    EXPECT_TRUE(indices.empty());
}

TEST_F(SelectionTest, NoLightsNoRecords) {
    // Neither the camera nor the cull data is filled in. With no light in the manager the result
    // has to be an empty list without a main light, so callers must check hasMainLight before they
    // use the first record.
    ShadowCullData data;
    ActiveLightsCamera view;
    ActiveLights out;
    FindActiveLights(GetLightManager(), view, data, out);
    EXPECT_TRUE(out.lights.empty());
    EXPECT_FALSE(out.hasMainLight);
}

} // namespace TARNWICK_TEST_UNIT

#include "Lights/ShadowMaps.h"

namespace TARNWICK_TEST_UNIT {

// Stable fit stretches the cascades' range so that the view's far corners reach the fade
// sphere: 1 for a narrow view, less the wider the view; a projection without an inverse keeps 1.
TEST_F(SelectionTest, StableFitRangeScaleFollowsTheViewsFarCorners) {
    struct Case {
        float fov, aspect, farPlane, expected;
    };
    // For 90 degrees the sphere's centre is 0.2 x 100 = 20 ahead and its radius 80. A far corner's
    // ray at depth t is t to the side in x and y, so 2t² + (t - 20)² = 6400 gives t = 51.88, and
    // divided by the far plane of 100 this is 0.5188.
    for (const Case c : {Case{90.0f, 1.0f, 100.0f, 0.518822f}, Case{1.0f, 1.0f, 100.0f, 0.999874f},
                         Case{60.0f, 1.5f, 50.0f, 0.618290f}}) {
        Matrix4x4f projection;
        projection.SetPerspective(c.fov, c.aspect, 0.3f, c.farPlane);
        EXPECT_NEAR(CalculateStableFitRangeScale(projection, c.farPlane, c.fov), c.expected, 1e-4f)
            << c.fov;
    }
    Matrix4x4f singular;
    singular.SetZero();
    EXPECT_EQ(CalculateStableFitRangeScale(singular, 100.0f, 60.0f), 1.0f);
}

TEST_F(SelectionTest, ShadowMapSizesSplitsAndCascadeCounts) {
    ShadowMapSizeInput in;
    in.lightType = kLightDirectional;
    in.viewportWidth = 540.0f; // 3.8 x 540 = 2052 -> 4096, limited
    in.viewportHeight = 320.0f;
    // The longer side of the viewport decides the size: 320 x 3.8 = 1216 would ask for 2048 and
    // not 4096. With 256 MB the 4096 is cut to 2048, and two cascades get a map half as high as it
    // is wide.
    in.cascadeCount = 2;
    in.videoMemoryMB = 256.0f;
    int w = 0, h = 0;
    CalculateShadowMapSize(in, w, h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 1024);
    // With 480 MB the wanted 4096 is no longer cut down, and a single cascade gets a square map.
    in.videoMemoryMB = 480.0f;
    in.cascadeCount = 1;
    CalculateShadowMapSize(in, w, h);
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 4096);
    in.lightType = kLightSpot;
    in.rectWidth = 256.0f;
    in.rectHeight = 100.0f;
    in.resolutionShift = 0;
    CalculateShadowMapSize(in, w, h);
    EXPECT_EQ(w, 512);
    // Each step of the shift halves the size, so the 512 of shift 0 becomes 512 / 8 = 64.
    in.resolutionShift = 3;
    CalculateShadowMapSize(in, w, h);
    EXPECT_EQ(w, 64);
    in.lightType = kLightPoint;
    in.resolutionShift = 0;
    // The size of a point light's map is also limited by the largest cube map the device takes,
    // which is 128 here.
    in.maxCubeMapSize = 128;
    CalculateShadowMapSize(in, w, h);
    EXPECT_EQ(w, 128);

    float d[5], f[5];
    // Each cascade is twice as long as the one before. Two cascades share the range as 1 : 2, so
    // the first split is 1 + 30 / 3 = 11. Four share it as 1 : 2 : 4 : 8, so 0..15 is split at 1,
    // 3 and 7. Entries after the last cascade go on beyond the range, each 1.1 times the one
    // before.
    CalculateShadowSplitDistances(1.0f, 31.0f, 2, d, f);
    EXPECT_FLOAT_EQ(f[1], 0.33333334f);
    EXPECT_FLOAT_EQ(f[3], 1.1f);
    EXPECT_FLOAT_EQ(f[4], 1.21f);
    EXPECT_FLOAT_EQ(d[1], 11.0f);
    CalculateShadowSplitDistances(0.0f, 15.0f, 4, d, f);
    EXPECT_FLOAT_EQ(f[1], 0.06666667f);
    EXPECT_FLOAT_EQ(d[3], 7.0f);

    EngineLogCapture log;
    EXPECT_EQ(ClampShadowCascadeCount(3), 2);
    EXPECT_EQ(ClampShadowCascadeCount(9), 4);
    EXPECT_EQ(ClampShadowCascadeCount(0), 1);
    EXPECT_EQ(ClampShadowCascadeCount(4), 4);
    // Three of the four counts above had to be changed, yet the message may appear once at most,
    // so a bad setting does not fill the log.
    EXPECT_LE(log.Count("Shadow cascade count"), 1);
    CalculateShadowSplitDistances(0.0f, 10.0f, 3, d, f);
    EXPECT_FLOAT_EQ(f[2], 1.0f); // three cascades run as two

    // A budget of 30 % of the free memory halves the map until it fits.
    int bw = 2048, bh = 2048;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(bw, bh, 1, false, 8.0f, 0));
    EXPECT_LT(bw, 2048);
    EXPECT_EQ(bw, bh);
    // With no free memory no size can fit, so the halving has to end and report false. Callers
    // must look at the result before they use the sizes.
    bw = bh = 2048;
    EXPECT_FALSE(FitShadowMapToMemoryBudget(bw, bh, 1, false, 0.0f, 0));
}

} // namespace TARNWICK_TEST_UNIT

#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/RendererScene.h"

#include <random>

namespace TARNWICK_TEST_UNIT {

// The least a renderer needs to be a caster: it draws nothing, is on layer 0 and leaves its
// transform data alone, so bounds written by a test stay as they are.
class CasterRenderer final : public BaseRenderer {
public:
    CasterRenderer() : BaseRenderer(1) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
};

// Shadow casters of a directional light against brute-force facts: every node whose centre is
// inside the view's shadow range is a caster; no node wholly downstream of the shadow range
// (further along the light direction than every frustum corner) is one; nothing that does not cast.
TEST_F(SelectionTest, DirectionalCastersAgainstABruteForceOracle) {
    // The shadow distance of 30 lies beyond the far plane at 10, so the far plane ends the shadow
    // range and the frustum's own corners bound it.
    Quality().shadowDistance = 30.0f;
    TestFrustum f; // near 1, far 10 here; the shadow distance is the far plane
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;
    std::vector<RendererSceneNode> nodes(600);
    std::vector<std::unique_ptr<CasterRenderer>> renderers;
    // The seed is fixed, but how the distribution maps the numbers and in which order constructor
    // arguments are evaluated is up to the compiler and its library. The layout can therefore
    // differ between builds, and the counts at the end are lower limits and not exact values.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-30.0f, 30.0f), size(0.1f, 2.0f);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        renderers.push_back(std::make_unique<CasterRenderer>());
        renderers.back()->GetBaseData().castShadows = i % 7 == 0 ? 0 : 1;
        nodes[i].bounds = AABB{Vector3f(pos(rng), pos(rng), pos(rng) - 10.0f),
                               Vector3f(size(rng), size(rng), size(rng))};
        // The nodes hold plain pointers to renderers owned by the other vector. Each renderer has
        // its own allocation, so these pointers stay valid while that vector grows.
        nodes[i].renderer = renderers.back().get();
        nodes[i].layer = 0;
    }
    SceneCullingParameters params;
    params.lists[kDynamicSceneNodes] = CullNodeListView{nodes.data(), int(nodes.size())};
    ShadowCullData data;
    SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, &params, data);
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    Transform* t = static_cast<Transform*>(sun->GetGameObjectPtr()->GetTransformComponent());
    t->SetRotation(Quaternionf(0.2f, 0.3f, 0.0f, 0.93f));
    sun->UpdateTransformCache();
    const Vector3f dir = sun->GetWorldDirection();
    CullVisibleLists out;
    CullShadowCasters(*sun, data, false, 0xFFFFFFFFu, out);
    std::vector<bool> caster(nodes.size(), false);
    for (int index : out.indices[kDynamicSceneNodes])
        caster[std::size_t(index)] = true;
    Vector3f corners[8];
    GetFrustumCornersFromMatrix(data.clipToWorld, corners);
    // Finds how far the shadow range reaches along the light's direction. A box that begins beyond
    // this value throws its shadow away from the range and cannot darken anything in it.
    float downstream = -1e30f;
    for (const Vector3f& c : corners)
        downstream = std::max(downstream, Dot(c, dir));
    int inside = 0, excluded = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const AABB& b = nodes[i].bounds;
        if (!renderers[i]->GetCastShadows()) {
            EXPECT_FALSE(caster[i]) << i;
            continue;
        }
        // A node counts as visible here when its centre is on the inner side of every shadow
        // plane. This is stricter than a box test, so nodes that merely touch the range are not
        // judged either way.
        bool centreInside = true;
        for (const Plane& plane : data.shadowPlanes)
            centreInside = centreInside && plane.GetDistanceToPoint(b.center) >= 0.0f;
        if (centreInside) {
            EXPECT_TRUE(caster[i]) << "visible node " << i;
            ++inside;
        }
        Vector3f bc[8];
        GetCorners(b, bc);
        // The corner that comes first along the light's direction decides. When even that one is
        // past the range by more than the small margin, the whole box is downstream.
        float nearest = 1e30f;
        for (const Vector3f& c : bc)
            nearest = std::min(nearest, Dot(c, dir));
        if (nearest > downstream + 1e-3f) {
            EXPECT_FALSE(caster[i]) << "downstream node " << i;
            ++excluded;
        }
    }
    // Without these counts the test would also pass if the random nodes happened to miss both
    // groups and nothing had been compared.
    EXPECT_GT(inside, 3);
    EXPECT_GT(excluded, 3);
}

// Spot casters: a rod tilted in the cone's side, whose world box reaches into the cone while the
// rod itself stays outside it, casts nothing; a box on the axis does.
TEST_F(SelectionTest, SpotCastersAreTestedWithTheirOwnBoxes) {
    Quality().shadowDistance = 30.0f;
    TestFrustum f; // the camera looks down -z
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;

    Light* spot = MakeLight(kLightSpot, Vector3f(0, 0, -2), 1.0f);
    spot->SetSpotAngle(30.0f);
    // This is half a turn about y. It takes the light's forward axis from +z to -z, the direction
    // in which the camera looks.
    static_cast<Transform*>(spot->GetGameObjectPtr()->GetTransformComponent())
        ->SetRotation(Quaternionf(0, 1, 0, 0)); // shining down -z, into the view
    spot->UpdateTransformCache();
    spot->Precalc();
    const Vector3f axis = spot->GetWorldDirection();
    const Vector3f apex = spot->GetWorldPosition();
    const float s = std::sqrt(0.5f);
    ASSERT_LT(axis.z, -0.99f);
    const Vector3f side(1, 0, 0);

    CasterRenderer onAxis, tilted;
    // Writes the axes and the centre into the columns of the world matrix and derives the world
    // box from them. Its half size in each direction is the sum of the three local half sizes,
    // each weighted by the absolute value of its axis in that direction.
    const auto place = [](CasterRenderer& r, const Vector3f& x, const Vector3f& y,
                          const Vector3f& z, const Vector3f& centre, const Vector3f& extent) {
        BaseRendererData& d = r.GetBaseData();
        d.worldMatrix.SetIdentity();
        for (int row = 0; row < 3; ++row) {
            d.worldMatrix.Get(row, 0) = x[row];
            d.worldMatrix.Get(row, 1) = y[row];
            d.worldMatrix.Get(row, 2) = z[row];
            d.worldMatrix.Get(row, 3) = centre[row];
        }
        d.localAABB = AABB{Vector3f(0, 0, 0), extent};
        d.worldAABB = AABB{centre, Vector3f(0, 0, 0)};
        for (int row = 0; row < 3; ++row)
            d.worldAABB.extent[row] = std::fabs(x[row]) * extent.x + std::fabs(y[row]) * extent.y +
                                      std::fabs(z[row]) * extent.z;
        // With the dirty flags cleared, the bounds written above count as current and are not
        // worked out again.
        d.transformDirty = d.boundsDirty = 0;
    };
    place(onAxis, Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), apex + axis * 5.0f,
          Vector3f(0.5f, 0.5f, 0.5f));
    // From 1 to the side at depth 2 to 5 to the side at depth 6: outside the cone's side plane
    // all along (half angle 15 degrees), its world box not.
    const Vector3f rodX = (side + axis) * s;
    // The cross products give a third axis at right angles to the rod, so the three axes form a
    // proper rotation.
    const Vector3f rodZ = Cross(rodX, Cross(axis, side));
    // The half length of 2 / s along the diagonal is 2 to the side and 2 in depth. The world box
    // starts about 0.93 to the side and reaches past depth 6, where the cone is 6 x tan 15 = 1.6
    // wide, so the box overlaps the cone. The rod itself is 5 to the side at that depth.
    place(tilted, rodX, Cross(rodZ, rodX), rodZ, apex + side * 3.0f + axis * 4.0f,
          Vector3f(2.0f / s, 0.1f, 0.1f));

    std::vector<RendererSceneNode> nodes(2);
    nodes[0].renderer = &onAxis;
    nodes[0].bounds = onAxis.GetBaseData().worldAABB;
    nodes[1].renderer = &tilted;
    nodes[1].bounds = tilted.GetBaseData().worldAABB;
    SceneCullingParameters params;
    params.lists[kDynamicSceneNodes] = CullNodeListView{nodes.data(), int(nodes.size())};
    ShadowCullData data;
    SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, &params, data);

    // The world box of the rod does reach into the cone.
    Matrix4x4f projection, flip, view, clip;
    // Builds the light's cone as a frustum. The projection looks down -z while a light shines
    // along its local +z, so z is mirrored between the light's local space and the projection;
    // without that the planes would enclose the space behind the light.
    projection.SetPerspectiveCotan(spot->GetCotanHalfSpotAngle(), 0.0001f, spot->GetRange());
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(flip, spot->GetWorldToLocalMatrix(), view);
    MultiplyMatrices4x4(projection, view, clip);
    Plane cone[6];
    ExtractProjectionPlanes(clip, cone);
    // This is a precondition of the test: a check of the world box alone accepts the rod. Its
    // absence from the result below must then come from the test with the renderer's own box.
    ASSERT_TRUE(TestPlanesAABB(cone, 6, nodes[1].bounds));

    CullVisibleLists out;
    CullShadowCasters(*spot, data, false, 0xFFFFFFFFu, out);
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{0}));
}

// Cascade caster masks: with the light shining along the view, a caster near the camera
// shadows both cascades of two; one in the far slice only the far cascade (the view's side
// planes are left to the caster culling before).
TEST_F(SelectionTest, CastersTouchOnlyTheCascadesTheyCanShadow) {
    Quality().shadowDistance = 10.0f;
    TestFrustum f;
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;
    ShadowCullData data;
    SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, nullptr, data);
    ShadowCascadeInfo cascades;
    cascades.cascadeCount = 2;
    // The range 1 to 10 is split as 1 : 2 between two cascades, so the split lies at 1 + 9 / 3 =
    // 4.
    CalculateShadowSplitDistances(data.projectionNear, data.shadowDistance, 2,
                                  cascades.splitDistances, cascades.splitFractions);
    const Vector3f light(0, 0, -1), right(1, 0, 0), up(0, 1, 0);
    auto touches = [&](const Vector3f& centre, int cascade) {
        const AABB box{centre, Vector3f(0.2f, 0.2f, 0.2f)};
        return CasterTouchesCascade(box, data, cascades, cascade, false, light, right, up);
    };
    // Cascade 0 covers view distances 1 to 4, cascade 1 4 to 10.
    EXPECT_TRUE(touches(Vector3f(0, 0, -2), 0));
    // The light travels away from the camera, so the shadow of a box at depth 2 runs on through
    // both cascades. A box at depth 8 is already behind the end of cascade 0 at 4, and its shadow
    // moves further away from it.
    EXPECT_TRUE(touches(Vector3f(0, 0, -2), 1));
    EXPECT_FALSE(touches(Vector3f(0, 0, -8), 0));
    EXPECT_TRUE(touches(Vector3f(0, 0, -8), 1));
    // One cascade with close fit: every caster everywhere.
    cascades.cascadeCount = 1;
    EXPECT_TRUE(touches(Vector3f(30, 0, -8), 0));
}

// The caster masks of every cascade at once: close fit with one cascade keeps every mask at 1,
// two cascades give a near caster both bits and a far one the far bit, and stable fit clears
// the bit of a cascade whose split circle the caster cannot reach.
TEST_F(SelectionTest, CascadeCasterMasksCoverEveryCascade) {
    TestFrustum f;
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;
    const std::vector<AABB> boxes = {AABB{Vector3f(0, 0, -2), Vector3f(0.2f, 0.2f, 0.2f)},
                                     AABB{Vector3f(0, 0, -8), Vector3f(0.2f, 0.2f, 0.2f)},
                                     AABB{Vector3f(30, 0, -8), Vector3f(0.2f, 0.2f, 0.2f)}};
    struct Case {
        const char* name;
        int projection;
        int cascadeCount;
        std::vector<std::uint32_t> want;
    };
    // Bit i of a mask stands for cascade i, so 3 means both cascades and 2 the far one alone. The
    // third box, 30 to the side, still gets the far bit in close fit because the side planes are
    // not tested there. In stable fit it is far outside the split circle of radius 4 and its mask
    // becomes 0.
    const std::vector<Case> cases = {
        {"close fit, one cascade", 0, 1, {1u, 1u, 1u}},
        {"close fit, two cascades", 0, 2, {3u, 2u, 2u}},
        {"stable fit, one cascade", 1, 1, {1u, 1u, 0u}},
    };
    for (const Case& c : cases) {
        Quality().shadowDistance = 10.0f;
        Quality().shadowProjection = c.projection;
        ShadowCullData data;
        SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, nullptr, data);
        ShadowCascadeInfo cascades;
        cascades.cascadeCount = c.cascadeCount;
        CalculateShadowSplitDistances(data.projectionNear, data.shadowDistance, c.cascadeCount,
                                      cascades.splitDistances, cascades.splitFractions);
        // The fourth component is the squared radius, not the radius. Just sphere 0 is filled in,
        // which is enough because the stable fit case has a single cascade.
        cascades.splitSpheres[0] = Vector4f(0, 0, -5, 16.0f); // radius 4 about the view's middle
        std::vector<ShadowCasterInfo> casters(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            casters[i].worldBounds = &boxes[i];
        CalculateCascadeCasterMasks(casters, cascades, data, Vector3f(0, 0, -1), Vector3f(1, 0, 0),
                                    Vector3f(0, 1, 0));
        for (std::size_t i = 0; i < casters.size(); ++i)
            EXPECT_EQ(casters[i].cascadeMask, c.want[i]) << c.name << " caster " << i;
    }
}

class MaterialCasterRenderer final : public BaseRenderer {
public:
    explicit MaterialCasterRenderer(std::vector<int> materials)
        : BaseRenderer(1), m_Materials(std::move(materials)) {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    int GetMaterial(int index) const override { return m_Materials[std::size_t(index)]; }
    // The offset of 10 keeps subset indices apart from material indices. A part that stored the
    // material's position by mistake would show 0 or 1 in place of 10 or 11.
    int GetSubsetIndex(int materialIndex) const override { return 10 + materialIndex; }

private:
    std::vector<int> m_Materials;
};

// Takes fixed-function passes, so that the test shaders stay supported.
class CombinerDevice final : public RecordingGfxDevice {
public:
    int combiners = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // The handle needs an address that is not null, and the device's own member provides one.
        // Nothing is allocated, so deleting the handle just clears it.
        return TextureCombinersHandle{&combiners};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// The parts of the casters with and without a replacement shader: the material's own
// shader, the replacement's first sub-shader, or the replacement's sub-shader tagged like the
// material's shader (a shader without the tag drops out). The caster bounds of a directional
// light grow only by the casters the view sees.
TEST_F(SelectionTest, CasterPartsFollowTheReplacementShader) {
    // The device is declared before the object that installs it. Locals are destroyed in reverse
    // order, so the device is still alive while the installation is being undone.
    CombinerDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    auto shaderOf = [](const char* text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript(text)) << text;
        return shader;
    };
    auto materialOf = [](Shader* shader) {
        auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
        material->SetShader(shader);
        return material->GetInstanceID();
    };
    // The shaders differ in the two things that count here. The first has a caster pass and a
    // RenderType tag, the second a caster pass without the tag, the third neither. The replacement
    // has a caster pass in both of its sub-shaders, tagged Transparent at index 0 and Opaque at
    // index 1.
    Shader* own = shaderOf("Shader \"T/Own\" { SubShader { Tags { RenderType = Opaque } "
                           "Pass { } Pass { Tags { LightMode = ShadowCaster } } } }");
    Shader* plain =
        shaderOf("Shader \"T/Plain\" { SubShader { Pass { Tags { LightMode = ShadowCaster } } } }");
    Shader* unlit = shaderOf("Shader \"T/Unlit\" { SubShader { Pass { } } }");
    Shader* replacement =
        shaderOf("Shader \"T/Replace\" { SubShader { Tags { RenderType = Transparent } "
                 "Pass { Tags { LightMode = ShadowCaster } } } SubShader { Tags { RenderType = "
                 "Opaque } Pass { Tags { LightMode = ShadowCaster } } } }");
    MaterialCasterRenderer both({materialOf(own), materialOf(plain)});
    MaterialCasterRenderer onlyUnlit({materialOf(unlit)});
    MaterialCasterRenderer outOfView({materialOf(plain)});
    std::vector<RendererSceneNode> nodes(3);
    nodes[0].renderer = &both;
    nodes[0].bounds = AABB{Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)};
    nodes[1].renderer = &onlyUnlit;
    nodes[1].bounds = AABB{Vector3f(1, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)};
    nodes[2].renderer = &outOfView;
    nodes[2].bounds = AABB{Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)}; // behind the camera

    TestFrustum f;
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;
    SceneCullingParameters params;
    params.lists[kDynamicSceneNodes] = CullNodeListView{nodes.data(), int(nodes.size())};
    CullVisibleLists lists;
    // The visible lists are written by hand and contain all three nodes, so culling has no part in
    // this test. Even the node behind the camera reaches CollectShadowCasters, which must take it
    // as a caster.
    lists.indices[kDynamicSceneNodes] = {0, 1, 2};
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);

    const int renderType = Glazework::GetShaderTagID("RenderType");
    struct Part {
        int node;
        int subset;
        Shader* shader;
        int subShader;
    };
    struct Case {
        const char* name;
        Shader* replacement;
        int tag;
        std::vector<Part> want;
    };
    // With own shaders node 1 has no caster pass and gives no part. An untagged replacement
    // ignores the materials' shaders, so even node 1 casts through sub-shader 0. By tag, just the
    // first material of node 0 has RenderType, and its value Opaque selects sub-shader 1.
    const std::vector<Case> cases = {
        {"own shaders", nullptr, 0, {{0, 10, own, 0}, {0, 11, plain, 0}, {2, 10, plain, 0}}},
        {"replacement without a tag",
         replacement,
         -1,
         {{0, 10, replacement, 0},
          {0, 11, replacement, 0},
          {1, 10, replacement, 0},
          {2, 10, replacement, 0}}},
        {"replacement by tag", replacement, renderType, {{0, 10, replacement, 1}}},
        {"replacement by a tag no shader has",
         replacement,
         Glazework::GetShaderTagID("Nothing"),
         {}},
    };
    for (const Case& c : cases) {
        ShadowCullData data;
        // A tag of -1 or 0 in the table means that no tag is used: the call then gets tag 0 and a
        // false flag, and the replacement's ID alone decides.
        SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0),
                            c.replacement != nullptr ? c.replacement->GetInstanceID() : 0,
                            c.tag < 0 ? 0 : c.tag, c.tag > 0, &params, data);
        MinMaxAABB bounds;
        std::vector<ShadowCasterInfo> casters;
        std::vector<ShadowCasterPart> parts;
        CollectShadowCasters(*sun, data, lists, bounds, casters, parts);
        std::vector<Part> got;
        for (const ShadowCasterInfo& caster : casters) {
            EXPECT_EQ(caster.cascadeMask, 1u) << c.name;
            EXPECT_EQ(caster.worldBounds, &caster.node->bounds) << c.name;
            // The parts of all casters lie in one vector, and each caster owns the range from
            // firstPart up to but not including endPart.
            for (int i = caster.firstPart; i < caster.endPart; ++i) {
                const ShadowCasterPart& p = parts[std::size_t(i)];
                got.push_back(Part{int(caster.node - nodes.data()), p.subsetIndex, p.shader,
                                   p.subShaderIndex});
            }
        }
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].node, c.want[i].node) << c.name << " " << i;
            EXPECT_EQ(got[i].subset, c.want[i].subset) << c.name << " " << i;
            EXPECT_EQ(got[i].shader, c.want[i].shader) << c.name << " " << i;
            EXPECT_EQ(got[i].subShader, c.want[i].subShader) << c.name << " " << i;
        }
        // Only casters in the view (node 0 and, when it casts, node 1) grow the bounds.
        if (c.want.empty()) {
            EXPECT_TRUE(bounds.IsEmpty()) << c.name;
        } else {
            // Node 0 ends at z = -5 + 0.5 = -4.5, while node 2 behind the camera would have pushed
            // this to 5.5. Node 1 reaches x = 1.5 and casts in the untagged replacement case, the
            // one with four parts; otherwise node 0 sets the limit at 0.5.
            EXPECT_FLOAT_EQ(bounds.max.z, -4.5f) << c.name;
            EXPECT_FLOAT_EQ(bounds.max.x, c.want.size() == 4 ? 1.5f : 0.5f) << c.name;
        }
    }
}

} // namespace TARNWICK_TEST_UNIT

#include "occlusion/OcclusionKitStandIn.h"

namespace TARNWICK_TEST_UNIT {

// A directional light with shadow occlusion on asks the occlusion kit: a caster in the view
// whose shadow falls on no visible receiver drops; plane culling alone keeps it.
TEST_F(SelectionTest, DirectionalCastersThroughTheOcclusionKit) {
    Quality().shadowDistance = 30.0f;
    TestFrustum f; // looking down -z from the origin, near 1, far 10
    ShadowCameraInputs camera;
    camera.worldToClip = f.worldToClip;
    camera.cameraToWorld.SetIdentity();
    camera.worldToCamera.SetIdentity();
    camera.standardProjection = f.worldToClip;
    camera.nearClip = 1.0f;
    camera.farClip = 10.0f;
    camera.fieldOfView = 90.0f;
    CasterRenderer ground, overGround, overNothing;
    auto node = [](BaseRenderer* r, const Vector3f& centre, const Vector3f& extent) {
        RendererSceneNode n;
        n.renderer = r;
        n.bounds = AABB{centre, extent};
        return n;
    };
    // The ground covers x from -5 to 0 with its top at y = -3.5. Both dynamic casters hover above
    // that height in the view, one at x -3 to -2 over the ground and one at x 2 to 3 beside it.
    // With light from straight above, just the first one's shadow meets the ground.
    std::vector<RendererSceneNode> statics = {
        node(&ground, Vector3f(-2.5f, -3.75f, -5), Vector3f(2.5f, 0.25f, 3))};
    std::vector<RendererSceneNode> dynamics = {
        node(&overGround, Vector3f(-2.5f, 0.5f, -5.5f), Vector3f(0.5f, 0.5f, 0.5f)),
        node(&overNothing, Vector3f(2.5f, 0.5f, -5.5f), Vector3f(0.5f, 0.5f, 0.5f))};
    occlusion::Tome tome;
    tome.objects.push_back({0, -1, {}});
    const AABB& g = statics[0].bounds;
    for (int i = 0; i < 3; ++i) {
        // The occlusion data stores boxes as minimum and maximum, while scene nodes store centre
        // and extent. In x the ground's -2.5 with extent 2.5 becomes -5 to 0.
        tome.objects[0].bounds.min[i] = g.center[i] - g.extent[i];
        tome.objects[0].bounds.max[i] = g.center[i] + g.extent[i];
    }
    ScopedServiceInstall<OcclusionKit> kit{OcclusionKitSlot(), StandInOcclusionKit()};
    CullVisibleLists view; // the view sees the ground only
    view.indices[kStaticSceneNodes] = {0};
    SceneCullingParameters params;
    params.lists[kStaticSceneNodes] = CullNodeListView{statics.data(), int(statics.size())};
    params.lists[kDynamicSceneNodes] = CullNodeListView{dynamics.data(), int(dynamics.size())};
    params.worldToClip = f.worldToClip;
    params.occlusionData = &tome;
    params.useOcclusionCulling = params.useShadowOcclusion = 1;
    params.viewVisibleLists = &view;
    ShadowCullData data;
    SetupShadowCullData(camera, nullptr, Vector3f(0, 0, 0), 0, 0, false, &params, data);
    Light* sun = MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f);
    Transform* t = static_cast<Transform*>(sun->GetGameObjectPtr()->GetTransformComponent());
    // A quarter turn about x takes the light's forward axis from +z to -y.
    t->SetRotation(Quaternionf(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f))); // shining down
    sun->UpdateTransformCache();
    ASSERT_LT(sun->GetWorldDirection().y, -0.99f);

    CullVisibleLists out;
    CullShadowCasters(*sun, data, false, 0xFFFFFFFFu, out);
    EXPECT_EQ(out.indices[kStaticSceneNodes], (std::vector<int>{0}));
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{0}));

    params.useShadowOcclusion = 0; // planes only: the caster over nothing is in the volume
    // The cull data refers to params and does not copy it, so the flag changed after
    // SetupShadowCullData takes effect here. The same output lists are used again, and the
    // expected {0, 1} shows that the earlier entries are replaced and not added to.
    CullShadowCasters(*sun, data, false, 0xFFFFFFFFu, out);
    EXPECT_EQ(out.indices[kDynamicSceneNodes], (std::vector<int>{0, 1}));
}

} // namespace TARNWICK_TEST_UNIT
