// The light component and the render settings: serialized bytes, type trees, consistency
// clamps, derived values (colour, cone, keywords, texture), attenuation, the vertex-light
// record and the light manager's list.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightsModule.h"
#include "Lights/RenderSettings.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Player/PlayerSettings.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/BuiltinTextures.h"

#include "LightsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace TARNWICK_TEST_UNIT {

// Serializes through the same TransferWrite path as real data and returns the raw stream.
// InitWrite must come before the transfer, because it ties the cached writer to `bytes`, and
// CompleteWriting must come before the return, because the caller gets `bytes` right after it.
template <class T> std::vector<std::uint8_t> Write(T& object) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Counterpart of Write: runs TransferRead over the whole buffer, from offset 0 to its size. It
// calls neither CheckConsistency nor AwakeFromLoad, so a test that needs clamped or derived values
// calls those itself.
template <class T> void Read(T& object, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(read);
    read.GetCachedReader().End();
}

// Appends the object representation of `value` in host byte order, so the width comes from T
// alone. Spell out T for integers, as in Put<std::uint8_t>(out, 1), since a plain literal would
// deduce int and append four bytes; a float variable deduces correctly. T has to be trivially
// copyable.
template <class T> void Put(std::vector<std::uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

class LightTest : public LightsWorldTest {
protected:
    // The component list is variadic and ends at the nullptr, which therefore has to stay last.
    // The returned light belongs to its game object, so tests destroy the game object and not the
    // light.
    Light* MakeLight(const char* name = "Light") {
        GameObject* go = CreateGameObject(name, "Transform", "Light", nullptr);
        return static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
    }
    RenderSettings* MakeRenderSettings() {
        // Creates the settings by class ID, outside any game object, and resets them so that a
        // test starts from the defaults. The object is not made the current manager here; a test
        // that needs that calls SetManagerInContext.
        auto* settings = static_cast<RenderSettings*>(CreateObjectFromClassID(
            RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        return settings;
    }
};

TEST_F(LightTest, ResetGivesAWhitePointLightOfRangeTen) {
    Light* light = MakeLight();
    ASSERT_NE(light, nullptr);
    light->Reset();
    EXPECT_EQ(light->GetType(), kLightPoint);
    EXPECT_EQ(light->GetColor().r, 1.0f);
    EXPECT_EQ(light->GetIntensity(), 1.0f);
    EXPECT_EQ(light->GetRange(), 10.0f);
    EXPECT_EQ(light->GetSpotAngle(), 30.0f);
    EXPECT_EQ(light->GetCookieSize(), 10.0f);
    EXPECT_EQ(light->GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light->GetLightmappingSetting(), 1);
    EXPECT_EQ(light->GetShadows().m_Type, 0);
    EXPECT_EQ(light->GetShadows().m_Resolution, -1);
    EXPECT_EQ(light->GetShadows().m_Strength, 1.0f);
    EXPECT_EQ(light->GetShadows().m_Bias, 0.05f);
    EXPECT_EQ(light->GetShadows().m_Softness, 4.0f);
    EXPECT_EQ(light->GetShadows().m_SoftnessFade, 1.0f);
    // The cone values follow from the default spot angle of 30 degrees: the half angle is 15, cot
    // 15 = 3.7320507 and 1 / cos 15 = 1.0352762. No Precalc is called in this test, so they have
    // to be right straight after Reset.
    EXPECT_FLOAT_EQ(light->GetCotanHalfSpotAngle(), 3.7320507f);
    EXPECT_FLOAT_EQ(light->GetInvCosHalfSpotAngle(), 1.0352762f);
    EXPECT_EQ(light->GetFlareHandle(), -1);
    EXPECT_EQ(light->GetHaloHandle(), 0);
}

// Pins the stored layout: a field added, removed, resized or moved changes these bytes and breaks
// data that was already written. Most values differ from the defaults checked above, so a field
// that was skipped on reading shows up in the copy.
TEST_F(LightTest, SerializedBytesAreExactAndReadBack) {
    Light* light = MakeLight();
    light->Reset();
    light->SetType(kLightSpot);
    light->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    light->SetIntensity(2.0f);
    light->SetRange(12.5f);
    light->SetSpotAngle(45.0f);
    light->SetCookieSize(3.0f);
    light->GetShadows() = ShadowSettings{2, 512, 0.75f, 0.1f, 2.0f, 1.5f};
    light->SetDrawHalo(true);
    light->SetActuallyLightmapped(true);
    light->SetRenderMode(1);
    light->SetCullingMask(0x00FF00FFu);
    light->SetLightmappingSetting(2);
    const std::vector<std::uint8_t> bytes = Write(*light);

    std::vector<std::uint8_t> expected;
    // The light's own part is 92 bytes: type 4, eight floats 32, two shadow ints 8, four shadow
    // floats 16, cookie reference 8, two flags with padding 4, flare reference 8, and three
    // closing ints 12. The spot type is stored as 0.
    Put<std::int32_t>(expected, 0);
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 12.5f, 45.0f, 3.0f})
        Put(expected, f);
    Put<std::int32_t>(expected, 2);
    Put<std::int32_t>(expected, 512);
    for (float f : {0.75f, 0.1f, 2.0f, 1.5f})
        Put(expected, f);
    Put<std::int32_t>(expected, 0); // cookie file ID
    Put<std::int32_t>(expected, 0); // cookie path ID
    // Two one-byte flags, halo and lightmapped, then two zero bytes that bring the offset from 70
    // back to a multiple of four (72) for the flare reference. Both flags are 1, so their order is
    // held by the name list of the type tree test.
    Put<std::uint8_t>(expected, 1);
    Put<std::uint8_t>(expected, 1);
    Put<std::uint8_t>(expected, 0);
    Put<std::uint8_t>(expected, 0);
    Put<std::int32_t>(expected, 0); // flare file ID
    Put<std::int32_t>(expected, 0); // flare path ID
    Put<std::int32_t>(expected, 1);
    Put<std::uint32_t>(expected, 0x00FF00FFu);
    Put<std::int32_t>(expected, 2);
    // Other bytes precede the light's fields in the stream, so just the end is compared. The size
    // check has to be an ASSERT, because the iterator arithmetic below would start before the
    // buffer if the stream were shorter.
    ASSERT_GT(bytes.size(), expected.size());
    const std::vector<std::uint8_t> tail(bytes.end() - std::ptrdiff_t(expected.size()),
                                         bytes.end());
    EXPECT_EQ(tail, expected);

    Light* copy = MakeLight("Copy");
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetType(), kLightSpot);
    EXPECT_EQ(copy->GetRange(), 12.5f);
    EXPECT_EQ(copy->GetShadows().m_Resolution, 512);
    EXPECT_TRUE(copy->GetDrawHalo());
    EXPECT_TRUE(copy->GetActuallyLightmapped());
    EXPECT_EQ(copy->GetCullingMask(), 0x00FF00FFu);
    // Writing the copy again compares the whole stream, which covers the leading bytes and the
    // fields that have no getter check above.
    EXPECT_EQ(Write(*copy), bytes);
}

// The type tree describes the same fields that the byte test writes. Names, order and versions
// have to move together with the byte layout, or old data would be matched against the wrong
// description.
TEST_F(LightTest, TypeTreeHasTheFieldsVersionsAndFlags) {
    Light* light = MakeLight();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, light, sizeof(Light));
    light->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Version, 3);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) {
        names.push_back(child.m_Name);
        if (child.m_Name == "m_Color") {
            // Masking before the comparison asks that both bits are set and lets other flags vary.
            // The colour's components carry a flag of their own, so they are checked one level
            // down.
            EXPECT_EQ(child.m_MetaFlag & 0x200800u, 0x200800u);
            for (const TypeTree& c : child.m_Children)
                EXPECT_EQ(c.m_MetaFlag & 1u, 1u);
        }
        if (child.m_Name == "m_ActuallyLightmapped") {
            EXPECT_EQ(child.m_MetaFlag & 0x800000u, 0x800000u);
        }
        if (child.m_Name == "m_CullingMask") {
            EXPECT_EQ(child.m_Version, 2);
            // The flags sit on the first child of the mask, while the version of 2 sits on the
            // mask field itself.
            EXPECT_EQ(child.m_Children.front().m_MetaFlag & 0x400001u, 0x400001u);
        }
    }
    // Fields that come before the light's own are left out by taking the last fourteen names.
    // Adding a field to the light means changing both this count and the list below.
    const std::vector<std::string> tail(names.end() - 14, names.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"m_Type", "m_Color", "m_Intensity", "m_Range",
                                        "m_SpotAngle", "m_CookieSize", "m_Shadows", "m_Cookie",
                                        "m_DrawHalo", "m_ActuallyLightmapped", "m_Flare",
                                        "m_RenderMode", "m_CullingMask", "m_Lightmapping"}));
}

TEST_F(LightTest, ConsistencyClampsTheSettings) {
    struct Case {
        float spotAngle, range, bias, softness, softnessFade;
        float wantAngle, wantRange, wantBias, wantSoftness, wantFade;
    };
    // Five inputs, then the five values wanted. The first row goes past one end of each range and
    // the second mostly past the other: angle 1 to 179, bias 0 to 10, softness 1 to 8, fade 0.1 to
    // 5, while range has a lower bound of 0. The third row is already valid and has to come
    // through unchanged.
    const Case cases[] = {
        {0.5f, -3.0f, 12.0f, 0.0f, 0.0f, 1.0f, 0.0f, 10.0f, 1.0f, 0.1f},
        {200.0f, 5.0f, -1.0f, 9.0f, 9.0f, 179.0f, 5.0f, 0.0f, 8.0f, 5.0f},
        {30.0f, 10.0f, 0.05f, 4.0f, 1.0f, 30.0f, 10.0f, 0.05f, 4.0f, 1.0f},
    };
    Light* light = MakeLight();
    for (const Case& c : cases) {
        light->Reset();
        light->SetSpotAngle(c.spotAngle);
        light->SetRange(c.range);
        // The shadow values are written through the reference that GetShadows returns, with no
        // setter in between, so it is CheckConsistency that has to bring them into range.
        light->GetShadows().m_Bias = c.bias;
        light->GetShadows().m_Softness = c.softness;
        light->GetShadows().m_SoftnessFade = c.softnessFade;
        light->CheckConsistency();
        EXPECT_EQ(light->GetSpotAngle(), c.wantAngle);
        EXPECT_EQ(light->GetRange(), c.wantRange);
        EXPECT_EQ(light->GetShadows().m_Bias, c.wantBias);
        EXPECT_EQ(light->GetShadows().m_Softness, c.wantSoftness);
        EXPECT_EQ(light->GetShadows().m_SoftnessFade, c.wantFade);
    }
}

TEST_F(LightTest, AttenuationCurveAndItsTexture) {
    // 1 / (1 + 25x) with a linear fade to 0 between 0.64 and 1, computed here in doubles.
    auto reference = [](double x) {
        // x is the squared distance divided by the squared range, so 1 is the edge of the light.
        const double a = 1.0 / (1.0 + 25.0 * x);
        if (x < 0.64)
            return a;
        if (x > 1.0)
            return 0.0;
        // The fade factor is 1 at x = 0.64 and 0 at x = 1, so the curve has no jump at either end
        // of the fade. At 0.82 it is 0.18 / -0.36 + 1 = 0.5, and a = 1 / 21.5 = 0.0465, which
        // gives the 0.0233 expected below.
        return a * ((x - 0.64) / -0.36 + 1.0);
    };
    EXPECT_FLOAT_EQ(LightAttenuation(0.0f), 1.0f);
    EXPECT_NEAR(LightAttenuation(0.64f), 1.0 / 17.0, 1e-5);
    EXPECT_NEAR(LightAttenuation(0.82f), 0.0233, 1e-4);
    EXPECT_NEAR(LightAttenuation(0.82f), reference(0.82), 1e-5);
    EXPECT_NEAR(LightAttenuation(1.0f), 0.0f, 1e-8);
    EXPECT_FLOAT_EQ(LightAttenuation(1.5f), 0.0f);
    // The steps of 0.01 run past both joints, 0.64 and 1, and on into the part that is 0, so a
    // wrong branch limit shows up as well as a wrong formula.
    for (double x = 0.0; x < 1.2; x += 0.01)
        EXPECT_NEAR(LightAttenuation(float(x)), reference(x), 2e-5) << x;
    // The factor is 25 / range squared, so a range of 5 gives 25 / 25 = 1.
    EXPECT_FLOAT_EQ(LightQuadraticAttenuation(5.0f), 1.0f);
    // Squared distance 4 at range 10: the factor is 25 / 100 = 0.25, and 1 / (1 + 0.25 * 4) = 1 /
    // 2. The curve gives the same at x = 4 / 100 = 0.04, where 25x is 1.
    EXPECT_FLOAT_EQ(LightAttenuateDistanceSquared(4.0f, 10.0f), 1.0f / 2.0f);
    // Texel 0 of the 16-bit attenuation texture is full.
    EXPECT_EQ(int(std::floor(LightAttenuationCurve(0.0f) * 65535.0f + 0.5f)), 65535);
}

TEST_F(LightTest, FinalColourFollowsTheColourSpace) {
    Light* light = MakeLight();
    light->Reset();
    light->SetIntensity(2.0f);
    light->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // Colour times intensity: 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(light->GetFinalColor().r, 1.0f);
    // The three conversions cover three pieces of the curve. 0.5 takes the sRGB power segment,
    // ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.214; 2.0, above 1, takes a plain power of 2.4 without the
    // offset; 0.04 lies in the linear segment near black and is divided by 12.92.
    EXPECT_NEAR(LightGammaToLinear(0.5f), 0.214, 1e-3);
    EXPECT_FLOAT_EQ(LightGammaToLinear(2.0f), std::pow(2.0f, 2.4f));
    EXPECT_FLOAT_EQ(LightGammaToLinear(0.04f), 0.04f / 12.92f);
}

TEST_F(LightTest, KeywordsTexturesAndValidity) {
    Light* light = MakeLight();
    light->Reset();
    struct Case {
        int type;
        int keyword;
        int projection;
    };
    for (const Case& c : {Case{kLightPoint, kLightKeywordPoint, kProjectionPoint},
                          Case{kLightDirectional, kLightKeywordDirectional, kProjectionDirectional},
                          Case{kLightSpot, kLightKeywordSpot, kProjectionSpot}}) {
        light->SetType(c.type);
        // The keyword index and the projection are derived values, so Precalc has to run after the
        // type changes and before they are read.
        light->Precalc();
        EXPECT_EQ(light->GetKeywordIndex(), c.keyword);
        EXPECT_EQ(light->GetTextureProjection(), c.projection);
    }
    // The first five built-in keywords are the light kinds.
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("SPOT"), 0);
    // The light code uses these keyword numbers directly, so the registration order of the
    // built-in keywords is part of the contract: SPOT at 0 through POINT_COOKIE at 4.
    EXPECT_EQ(ShaderKeywordMap::GetOrCreate("POINT_COOKIE"), 4);
    // Keyword 3 belongs to the light kinds and 7 does not. Choosing the directional keyword, 1,
    // has to switch 3 off, or two light variants would be enabled at once, and has to leave 7
    // alone.
    GlobalShaderKeywords().Enable(3);
    GlobalShaderKeywords().Enable(7);
    light->SetType(kLightDirectional);
    light->Precalc();
    light->SetLightKeyword();
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(1));
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(3));
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(7));

    light->SetType(kLightSpot);
    // The spot light has a stricter lower limit on range than the point light: 0.0005 is refused
    // for a spot and accepted for a point. A range of 0 is refused for the point too.
    light->SetRange(0.0005f);
    EXPECT_FALSE(light->IsValidToRender());
    light->SetType(kLightPoint);
    EXPECT_TRUE(light->IsValidToRender());
    light->SetRange(0.0f);
    EXPECT_FALSE(light->IsValidToRender());
}

TEST_F(LightTest, VertexLightRecordAndLightMatrix) {
    Light* light = MakeLight();
    light->Reset();
    Transform* t = static_cast<Transform*>(light->GetGameObjectPtr()->GetTransformComponent());
    t->SetPosition(Vector3f(1, 2, 3));
    // The vertex light record and the light matrix are built from the cached transform, so the
    // cache is refreshed after the move and before either is read.
    light->UpdateTransformCache();
    light->SetType(kLightDirectional);
    light->Precalc();
    GfxVertexLight record{};
    light->GetVertexLight(record);
    // For a directional light the position field holds a direction: w is 0 and z is 1, not the 3
    // of the transform. A spot angle of -1 stands for no cone, and a quadratic term of 0 for no
    // falloff with distance.
    EXPECT_EQ(record.position.w, 0.0f);
    EXPECT_EQ(record.position.z, 1.0f);
    EXPECT_EQ(record.spotAngle, -1.0f);
    EXPECT_EQ(record.quadAtten, 0.0f);

    light->SetType(kLightPoint);
    light->SetRange(5.0f);
    light->Precalc();
    light->GetVertexLight(record);
    EXPECT_EQ(record.position.x, 1.0f);
    EXPECT_EQ(record.position.w, 1.0f);
    // Range 5 gives 25 / (5 * 5) = 1. The position is now a real point, with w = 1 and the
    // transform's x.
    EXPECT_FLOAT_EQ(record.quadAtten, 1.0f);
    EXPECT_EQ(record.range, 5.0f);
    // The point light's matrix scales by 1 / range around the light.
    Matrix4x4f m;
    m.SetIdentity();
    light->GetLightMatrix(light->GetWorldToLocalMatrix(), m);
    // The point (6, 2, 3) lies 5 units from the light at (1, 2, 3) along x, which is exactly its
    // range, so it maps to (5, 0, 0) / 5 = (1, 0, 0).
    const Vector3f p = m.MultiplyPoint3(Vector3f(6, 2, 3));
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);

    // The capture has to exist before the call that logs. SetType stores 7 without refusing it, so
    // the unknown type is reported where the record is filled, and just once.
    EngineLogCapture log;
    light->SetType(7);
    light->GetVertexLight(record);
    EXPECT_EQ(log.Count("Unsupported light type"), 1);
}

TEST_F(LightTest, ManagerKeepsEnabledActiveLightsInOrder) {
    LightManager& manager = GetLightManager();
    Light* a = MakeLight("A");
    Light* b = MakeLight("B");
    // Creating the component is enough to register the light, at the end of the list. The exact
    // count also shows that the test world starts with no lights of its own.
    ASSERT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.First(), a);
    EXPECT_EQ(manager.Next(*a), b);
    a->SetEnabled(false);
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.First(), b);
    // Enabling puts the light at the tail and not back in its old place: the list goes from A, B
    // to B and then to B, A.
    a->SetEnabled(true);
    EXPECT_EQ(manager.Next(*b), a);
    std::vector<Light*> lights;
    a->SetType(kLightDirectional);
    // The mask is a bit set while the last argument of CollectLightsOfType is a layer index: 1 <<
    // 3 matches layer 3 and not layer 4.
    a->SetCullingMask(1u << 3);
    manager.CollectLightsOfType(lights, kLightDirectional, 3);
    EXPECT_EQ(lights, std::vector<Light*>{a});
    // The vector still holds a light from the call before, so an empty result also shows that the
    // function clears its output first.
    manager.CollectLightsOfType(lights, kLightDirectional, 4);
    EXPECT_TRUE(lights.empty());
    // Destroying the game object takes its light out of the list, with no SetEnabled(false) needed
    // beforehand.
    DestroyObjectHighLevel(b->GetGameObjectPtr());
    EXPECT_EQ(manager.Count(), 1);
}

// The only light of the list has no neighbours yet is linked: disabling or destroying it must
// unlink it, or the manager later walks freed memory.
TEST_F(LightTest, ALoneLightIsUnlinkedWhenDisabledOrDestroyed) {
    LightManager& manager = GetLightManager();
    Light* lone = MakeLight("Lone");
    ASSERT_EQ(manager.First(), lone);
    lone->SetEnabled(false);
    EXPECT_EQ(manager.First(), nullptr);
    lone->SetEnabled(true);
    ASSERT_EQ(manager.First(), lone);
    DestroyObjectHighLevel(lone->GetGameObjectPtr());
    EXPECT_EQ(manager.First(), nullptr);
    EXPECT_EQ(manager.Count(), 0);
    // Destroying the manager ends the life of the object that `manager` refers to, so the count
    // below is read through a new GetLightManager call and not through the old reference.
    DestroyLightManager();
    CreateLightManager();
    EXPECT_EQ(GetLightManager().Count(), 0);
}

// A moved light that sits in the manager's list follows its transform, the only light of the
// list too (it has no neighbours); a disabled one keeps its cached place until it is enabled.
TEST_F(LightTest, RegisteredLightsFollowTheirTransform) {
    struct Case {
        const char* name;
        int lights;
        bool enabled;
        Vector3f want;
    };
    const Vector3f moved(4, 5, 6);
    const Case cases[] = {
        {"the only light", 1, true, moved},
        {"one of two", 2, true, moved},
        {"disabled", 1, false, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases) {
        std::vector<Light*> lights;
        for (int i = 0; i < c.lights; ++i)
            lights.push_back(MakeLight());
        // The last light is the one that moves. With one light in the list it has no neighbours,
        // with two it has one before it, so both states of the links are covered.
        Light* light = lights.back();
        // A light is registered when it is made, so passing true changes nothing and passing false
        // unlinks it before the move. Its cached place then stays at the origin, where it was
        // created.
        light->SetEnabled(c.enabled);
        Transform* t = static_cast<Transform*>(light->GetGameObjectPtr()->GetTransformComponent());
        t->SetPosition(moved);
        EXPECT_EQ(light->GetWorldPosition().x, c.want.x) << c.name;
        EXPECT_EQ(light->GetWorldPosition().y, c.want.y) << c.name;
        EXPECT_EQ(light->GetWorldPosition().z, c.want.z) << c.name;
        // The lights of one case have to be gone before the next, or "the only light" would have
        // company. The checks above are EXPECTs, so a failed one still reaches this loop.
        for (Light* l : lights)
            DestroyObjectHighLevel(l->GetGameObjectPtr());
    }
}

TEST_F(LightTest, RenderSettingsBytesRenameAndFog) {
    RenderSettings* settings = MakeRenderSettings();
    settings->SetFog(true);
    settings->SetFogColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    settings->SetFogMode(kFogLinear);
    settings->SetFogDensity(0.5f);
    settings->SetLinearFogStart(2.0f);
    settings->SetLinearFogEnd(40.0f);
    settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    settings->SetHaloStrength(0.25f);
    settings->SetFlareStrength(0.75f);
    settings->SetFlareFadeSpeed(4.0f);
    const std::vector<std::uint8_t> bytes = Write(*settings);
    std::vector<std::uint8_t> expected;
    // The settings' own part is 88 bytes and starts with the fog flag, padded to four bytes.
    Put<std::uint8_t>(expected, 1);
    for (int i = 0; i < 3; ++i)
        Put<std::uint8_t>(expected, 0);
    for (float f : {0.1f, 0.2f, 0.3f, 0.4f})
        Put(expected, f);
    // The linear fog mode is stored as 1. The seven floats after it are density, start, end and
    // the four ambient components.
    Put<std::int32_t>(expected, 1);
    for (float f : {0.5f, 2.0f, 40.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        Put(expected, f);
    Put<std::int32_t>(expected, 0);
    Put<std::int32_t>(expected, 0);
    for (float f : {0.25f, 0.75f, 4.0f})
        Put(expected, f);
    for (int i = 0; i < 4; ++i)
        Put<std::int32_t>(expected, 0);
    ASSERT_GE(bytes.size(), expected.size());
    const std::vector<std::uint8_t> tail(bytes.end() - std::ptrdiff_t(expected.size()),
                                         bytes.end());
    EXPECT_EQ(tail, expected);
    RenderSettings* copy = MakeRenderSettings();
    Read(*copy, bytes);
    // As with the light, writing the copy again compares the whole stream and so covers fields
    // without a getter check.
    EXPECT_EQ(Write(*copy), bytes);

    // The registry pointer is tested with an ASSERT, because the next line dereferences it.
    ASSERT_NE(GetRenamedFieldRegistry(), nullptr);
    EXPECT_NE(GetRenamedFieldRegistry()->Find("RenderSettings", "m_AmbientLight"), nullptr);

    // Fog off: far values and no density; the ambient goes to the device halved.
    SetManagerInContext(kRenderSettings, settings);
    settings->SetFog(false);
    // AwakeFromLoad pushes the settings to the device, so the shader values can be read back
    // without a separate SetupFog.
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Held by reference, so the later SetupFog and SetupAmbient calls are seen through it without
    // fetching it again.
    const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_FogStart", index));
    EXPECT_EQ(values.GetVectorParam(index).x, 10000.0f);
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_FogEnd", index));
    // The fog end is read from w here and from z further down, so the scalar has to be present in
    // both components.
    EXPECT_EQ(values.GetVectorParam(index).w, 20000.0f);
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_FogDensity", index));
    EXPECT_EQ(values.GetVectorParam(index).y, 0.0f);
    EXPECT_EQ(GetGlobalFogMode(), 0);
    settings->SetFog(true);
    settings->SetupFog();
    EXPECT_EQ(GetGlobalFogMode(), kFogLinear);
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_FogEnd", index));
    EXPECT_EQ(values.GetVectorParam(index).z, 40.0f);
    // Density 0.5 times distance 2 is 1, which gives 1 - 1/e, about 0.632. The linear start and
    // end of 2 and 40 do not enter this factor, although the mode is linear.
    EXPECT_NEAR(settings->CalcFogFactor(2.0f), 1.0 - std::exp(-1.0), 1e-6);
    settings->SetupAmbient();
    ASSERT_TRUE(FindBuiltinVectorParam("glstate_lightmodel_ambient", index));
    EXPECT_EQ(values.GetVectorParam(index).x, 0.5f);
    // Alpha is halved together with the colour components.
    EXPECT_EQ(values.GetVectorParam(index).w, 0.5f);

    // Fog density is clamped at 1 from above, and halo strength at 0 from below.
    settings->SetFogDensity(2.0f);
    settings->SetHaloStrength(-1.0f);
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetFogDensity(), 1.0f);
    EXPECT_EQ(settings->GetHaloStrength(), 0.0f);
    // Takes the settings out of the context again, so that nothing later finds this test's object
    // as the current render settings.
    SetManagerInContext(kRenderSettings, nullptr);
}

// Where the two floats `a`, `b` sit next to each other in `bytes` (npos when they do not).
std::size_t FindPair(const std::vector<std::uint8_t>& bytes, float a, float b) {
    std::uint8_t pattern[8];
    std::memcpy(pattern, &a, 4);
    std::memcpy(pattern + 4, &b, 4);
    // Compares raw bit patterns, so the floats must be the very ones that were written, and
    // returns the first match. The pair therefore has to be one that does not occur earlier in the
    // stream.
    const auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 8);
    return at == bytes.end() ? std::string::npos : std::size_t(at - bytes.begin());
}

bool RecordIsFinite(const GfxVertexLight& r) {
    for (const Vector4f& v : {r.position, r.spotDirection, r.color})
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
            !std::isfinite(v.w))
            return false;
    return std::isfinite(r.range) && std::isfinite(r.quadAtten) && std::isfinite(r.spotAngle);
}

bool MatrixIsFinite(const Matrix4x4f& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

// Values from script that are not finite are refused (each setter keeps its setting); stored
// ones become the defaults. The spot light's record, cone and matrix stay finite either way, and
// so do the scene's fog values.
TEST_F(LightTest, ValuesThatAreNotFiniteNeverReachTheLighting) {
    // The settings chosen here differ from the Reset defaults, so a setter that keeps its old
    // value can be told from one that falls back to the default: range 12.5 against 10, spot angle
    // 45 against 30.
    Light* light = MakeLight();
    light->Reset();
    light->SetType(kLightSpot);
    light->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    light->SetIntensity(2.0f);
    light->SetRange(12.5f);
    light->SetSpotAngle(45.0f);
    light->SetCookieSize(3.0f);
    light->GetShadows() = ShadowSettings{2, 512, 0.75f, 0.1f, 2.0f, 1.5f};
    light->UpdateTransformCache();
    RenderSettings* settings = MakeRenderSettings();
    settings->SetFog(true);
    settings->SetFogDensity(0.5f);
    settings->SetLinearFogStart(2.0f);
    settings->SetLinearFogEnd(40.0f);
    settings->SetHaloStrength(0.25f);
    settings->SetFlareStrength(0.75f);
    settings->SetFlareFadeSpeed(4.0f);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        // One bad component is enough for the whole colour to be refused.
        light->SetColor(ColorRGBAf(bad, 0.0f, 0.0f, 1.0f));
        light->SetIntensity(bad);
        light->SetRange(bad);
        light->SetSpotAngle(bad);
        light->SetCookieSize(bad);
        settings->SetFogDensity(bad);
        settings->SetLinearFogStart(bad);
        settings->SetLinearFogEnd(bad);
        settings->SetHaloStrength(bad);
        settings->SetFlareStrength(bad);
        settings->SetFlareFadeSpeed(bad);
        EXPECT_EQ(light->GetColor().r, 0.25f) << bad;
        EXPECT_EQ(light->GetIntensity(), 2.0f) << bad;
        EXPECT_EQ(light->GetRange(), 12.5f) << bad;
        EXPECT_EQ(light->GetSpotAngle(), 45.0f) << bad;
        EXPECT_EQ(light->GetCookieSize(), 3.0f) << bad;
        EXPECT_EQ(settings->GetFogDensity(), 0.5f) << bad;
        EXPECT_EQ(settings->GetLinearFogStart(), 2.0f) << bad;
        EXPECT_EQ(settings->GetLinearFogEnd(), 40.0f) << bad;
        EXPECT_EQ(settings->GetHaloStrength(), 0.25f) << bad;
        EXPECT_EQ(settings->GetFlareStrength(), 0.75f) << bad;
        EXPECT_EQ(settings->GetFlareFadeSpeed(), 4.0f) << bad;
    }

    // Read from data: the light's colour, intensity, range, spot angle, cookie size and shadow
    // values; the scene's fog density and ends, halo and flare values.
    const std::vector<std::uint8_t> lightBytes = Write(*light);
    const std::size_t intensityAt = FindPair(lightBytes, 2.0f, 12.5f);
    ASSERT_NE(intensityAt, std::string::npos);
    // The colour starts 16 bytes before the intensity. The offset is unsigned, so without this
    // check the subtraction could wrap to a huge index.
    ASSERT_GE(intensityAt, 16u);
    const std::vector<std::uint8_t> sceneBytes = Write(*settings);
    const std::size_t fogAt = FindPair(sceneBytes, 2.0f, 40.0f);
    const std::size_t haloAt = FindPair(sceneBytes, 0.25f, 0.75f);
    ASSERT_NE(fogAt, std::string::npos);
    ASSERT_NE(haloAt, std::string::npos);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        std::vector<std::uint8_t> bytes = lightBytes;
        // Offsets from the intensity: -16 is red, 4 range, 8 spot angle, 12 cookie size, and 24 to
        // 36 the shadow strength, bias, softness and fade. The gap at 16 and 20 is the shadow type
        // and resolution, which are integers. A change of the light's layout has to be followed
        // here.
        for (const std::size_t at :
             {intensityAt - 16, intensityAt, intensityAt + 4, intensityAt + 8, intensityAt + 12,
              intensityAt + 24, intensityAt + 28, intensityAt + 32, intensityAt + 36})
            std::memcpy(bytes.data() + at, &bad, 4);
        Light* copy = MakeLight("Copy");
        Read(*copy, bytes);
        // The defaults are checked before CheckConsistency runs, so the read itself has to replace
        // the values. Clamping would not do: an infinite spot angle would end at 179 and a range
        // of minus infinity at 0, while 30 and 10 are wanted.
        EXPECT_EQ(copy->GetColor().r, 1.0f) << bad;
        EXPECT_EQ(copy->GetIntensity(), 1.0f) << bad;
        EXPECT_EQ(copy->GetRange(), 10.0f) << bad;
        EXPECT_EQ(copy->GetSpotAngle(), 30.0f) << bad;
        EXPECT_EQ(copy->GetCookieSize(), 10.0f) << bad;
        EXPECT_EQ(copy->GetShadows().m_Strength, 1.0f) << bad;
        EXPECT_EQ(copy->GetShadows().m_Bias, 0.05f) << bad;
        EXPECT_EQ(copy->GetShadows().m_Softness, 4.0f) << bad;
        EXPECT_EQ(copy->GetShadows().m_SoftnessFade, 1.0f) << bad;
        // The order matters: the settings are clamped first, then the transform is cached, and
        // Precalc derives the cone from the corrected angle before the record and matrix use it.
        // The type bytes were left alone, so the copy is still a spot light.
        copy->CheckConsistency();
        copy->UpdateTransformCache();
        copy->Precalc();
        GfxVertexLight record{};
        copy->GetVertexLight(record);
        EXPECT_TRUE(RecordIsFinite(record)) << bad;
        EXPECT_TRUE(std::isfinite(copy->GetCotanHalfSpotAngle())) << bad;
        Matrix4x4f m;
        m.SetIdentity();
        copy->GetLightMatrix(copy->GetWorldToLocalMatrix(), m);
        EXPECT_TRUE(MatrixIsFinite(m)) << bad;

        bytes = sceneBytes;
        // Density lies just before the fog start and the end just after it; halo strength, flare
        // strength and flare fade speed are three floats in a row.
        for (const std::size_t at : {fogAt - 4, fogAt, fogAt + 4, haloAt, haloAt + 4, haloAt + 8})
            std::memcpy(bytes.data() + at, &bad, 4);
        RenderSettings* scene = MakeRenderSettings();
        Read(*scene, bytes);
        scene->CheckConsistency();
        EXPECT_EQ(scene->GetFogDensity(), 0.01f) << bad;
        EXPECT_EQ(scene->GetLinearFogStart(), 0.0f) << bad;
        EXPECT_EQ(scene->GetLinearFogEnd(), 300.0f) << bad;
        EXPECT_EQ(scene->GetHaloStrength(), 0.5f) << bad;
        EXPECT_EQ(scene->GetFlareStrength(), 1.0f) << bad;
        EXPECT_EQ(scene->GetFlareFadeSpeed(), 3.0f) << bad;
        EXPECT_TRUE(std::isfinite(scene->CalcFogFactor(25.0f))) << bad;
    }
}

// The scene's fog and ambient colours: a colour with any component that is not finite is
// refused by the setters and read as the default colour from data.
TEST_F(LightTest, FogAndAmbientColoursThatAreNotFiniteAreRefused) {
    RenderSettings* settings = MakeRenderSettings();
    const ColorRGBAf fog(0.1f, 0.2f, 0.3f, 0.4f), ambient(0.6f, 0.7f, 0.8f, 0.9f);
    settings->SetFogColor(fog);
    settings->SetAmbientLight(ambient);
    // Exact comparison is enough, since a refused colour must stay bit for bit the same. NaN
    // compares unequal even to itself, so a spoiled component that got through fails here.
    const auto same = [](const ColorRGBAf& a, const ColorRGBAf& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const std::vector<std::uint8_t> written = Write(*settings);
    const std::size_t fogAt = FindPair(written, 0.1f, 0.2f);
    const std::size_t ambientAt = FindPair(written, 0.6f, 0.7f);
    ASSERT_NE(fogAt, std::string::npos);
    ASSERT_NE(ambientAt, std::string::npos);
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        for (int component = 0; component < 4; ++component) {
            // Starts from the ambient colour and spoils one component by stepping from r, which
            // relies on r, g, b and a lying next to each other. For the fog colour the other three
            // components are valid but different, so a setter that stored just the finite ones
            // would be caught.
            ColorRGBAf spoiled = ambient;
            (&spoiled.r)[component] = bad;
            settings->SetFogColor(spoiled);
            settings->SetAmbientLight(spoiled);
            EXPECT_TRUE(same(settings->GetFogColor(), fog)) << bad << " " << component;
            EXPECT_TRUE(same(settings->GetAmbientLight(), ambient)) << bad << " " << component;

            // A fresh copy for each pass keeps a single spoiled component per colour in the data.
            std::vector<std::uint8_t> bytes = written;
            for (const std::size_t at : {fogAt, ambientAt})
                std::memcpy(bytes.data() + at + 4 * std::size_t(component), &bad, 4);
            RenderSettings* scene = MakeRenderSettings();
            Read(*scene, bytes);
            // The colour is replaced as a whole: fog read as (0.1, 0.2, NaN, 0.4) becomes (0.5,
            // 0.5, 0.5, 1), not a mix of stored and default components.
            EXPECT_TRUE(same(scene->GetFogColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f)))
                << bad << " " << component;
            EXPECT_TRUE(same(scene->GetAmbientLight(), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f)))
                << bad << " " << component;
            const ColorRGBAf working = scene->GetAmbientInWorkingSpace();
            // One sum covers four components, because a NaN or an infinity in any of them makes
            // the sum not finite.
            EXPECT_TRUE(std::isfinite(working.r + working.g + working.b + working.a));
        }
    }
}

} // namespace TARNWICK_TEST_UNIT

#include "Lights/LightVolumes.h"

namespace TARNWICK_TEST_UNIT {

// Light volumes: both spheres enclose the unit sphere with outward faces; the pyramid has its
// apex at the origin and its base corners at (+-1, +-1, 1).
TEST(LightVolumes, SpheresEncloseTheUnitSphereAndThePyramidIsExact) {
    for (int kind : {kVolumeIcosahedron, kVolumeIcosphere, kVolumePyramid}) {
        const LightVolumeGeometry g = MakeLightVolumeGeometry(kind);
        ASSERT_EQ(g.triangles.size() % 3, 0u);
        // The average of the vertices lies inside a convex shape, so it gives a reference point
        // for telling outward from inward. The origin would not do for the pyramid, whose apex is
        // there.
        Vector3f centroid(0, 0, 0);
        for (const Vector3f& v : g.vertices)
            centroid = centroid + v;
        centroid = centroid / float(g.vertices.size());
        for (std::size_t i = 0; i < g.triangles.size(); i += 3) {
            const Vector3f& a = g.vertices[g.triangles[i]];
            const Vector3f& b = g.vertices[g.triangles[i + 1]];
            const Vector3f& c = g.vertices[g.triangles[i + 2]];
            // The normal follows the winding a, b, c. A triangle with two indices swapped points
            // at the centroid and fails the check below.
            Vector3f n = Cross(b - a, c - a);
            n = n / Magnitude(n);
            EXPECT_GT(Dot(n, a - centroid), 0.0f)
                << GetLightVolumeMeshName(kind) << " face " << i / 3;
            // Dot(n, a) is the distance of the face's plane from the origin. Vertices at radius 1
            // would not be enough, since flat faces between them cut into the sphere; each plane
            // has to stay at least 1 away. The pyramid is left out because its side planes pass
            // through the origin.
            if (kind != kVolumePyramid) {
                EXPECT_GE(Dot(n, a), 1.0f) << GetLightVolumeMeshName(kind) << " face " << i / 3;
            }
        }
        if (kind == kVolumeIcosahedron) {
            // 20 faces of three indices each.
            EXPECT_EQ(g.triangles.size(), 60u);
        }
        if (kind == kVolumeIcosphere) {
            // Each of the 20 faces split into four: 80 triangles, 240 indices.
            EXPECT_EQ(g.triangles.size(), 240u);
        }
    }
    const LightVolumeGeometry pyramid = MakeLightVolumeGeometry(kVolumePyramid);
    EXPECT_EQ(pyramid.vertices[0], Vector3f(0, 0, 0));
    // Vertex 0 is the apex and 1 to 4 are the base corners. The absolute values leave the order of
    // the corners open, while z has to be exactly 1.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(std::fabs(pyramid.vertices[std::size_t(i)].x), 1.0f);
        EXPECT_EQ(std::fabs(pyramid.vertices[std::size_t(i)].y), 1.0f);
        EXPECT_EQ(pyramid.vertices[std::size_t(i)].z, 1.0f);
    }
    EXPECT_STREQ(GetLightVolumeMeshName(kVolumeIcosphere), "icosphere.fbx");
}

} // namespace TARNWICK_TEST_UNIT
