// The built-in textures and the device's built-in texture slots.
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture3D.h"

#include <gtest/gtest.h>

#include <cstring>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// A global because the option callbacks are lambdas without captures and have no other way to
// share the device.
RecordingGfxDevice* g_Device = nullptr;

// Runs each test in an engine world with a fresh recording device, so built-in textures can be
// created and their uploads and parameter values inspected without real graphics hardware. Only
// the object model module is loaded; the cubemap and 3D classes are registered by hand, and the
// device is set up in place of the graphics module.
class BuiltinTexturesTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] {
            Cubemap::RegisterClass();
            Texture3D::RegisterClass();
        };
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        // Undoes the install step: the built-in textures are reset first, then both device
        // pointers are cleared before the delete, so neither accessor is left holding a freed
        // device.
        options.uninstallServices = [] {
            ResetBuiltinTextures();
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
        };
        return options;
    }
    void SetUp() override {
        EngineWorldTest::SetUp();
        // The capability table is global, so the flag is saved here and put back in TearDown to
        // keep one test's setting from reaching the next.
        m_Alpha16 = gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16];
    }
    void TearDown() override {
        gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16] = m_Alpha16;
        EngineWorldTest::TearDown();
    }
    bool m_Alpha16 = false;
};

uint16_t Texel16(Texture2D* t, int x) {
    uint16_t v;
    // Two bytes per texel, hence x * 2. Copying avoids reading a byte buffer through a uint16_t
    // pointer.
    std::memcpy(&v, t->GetRawImageData() + x * 2, 2);
    return v;
}

TEST_F(BuiltinTexturesTest, TablesAndSlots) {
    // Must be set before the textures are created, since the attenuation texture's format is
    // chosen then.
    gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16] = true;
    CreateBuiltinTextures();
    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetHideFlags(), 13u);
    EXPECT_EQ(white->GetRawImageData()[0], 255);
    EXPECT_EQ(white->GetAnisoLevel(), 0);
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha16);
    EXPECT_EQ(Texel16(attenuation, 0), 65535);
    EXPECT_EQ(Texel16(attenuation, 1), 63973);
    // Texel 512 of 1024 is position 0.5, where the curve gives 1 / 13.5: 65535 / 13.5 is about
    // 4854.4, stored as 4854.
    EXPECT_EQ(Texel16(attenuation, 512), 4854);
    EXPECT_EQ(Texel16(attenuation, 1023), 7);
    EXPECT_EQ(attenuation->GetWrapMode(), kTexWrapClamp);
    Texture2D* halo = GetHaloFalloffTexture();
    // One byte per texel in rows of 64, so this is the middle texel, at full brightness; the two
    // corners checked next are black.
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 32], 255);
    EXPECT_EQ(halo->GetRawImageData()[0], 0);
    EXPECT_EQ(halo->GetRawImageData()[63 * 64 + 63], 0);
    EXPECT_NE(GetBuiltinTextureID(2), 0);
    EXPECT_EQ(GetBuiltinTextureID(2), GetBuiltinTextureID(5));
    EXPECT_NE(GetBuiltinTextureID(3), 0);
    EXPECT_NE(GetBuiltinTextureID(4), 0);
    EXPECT_EQ(GetBuiltinTextureID(0), 0);
    EXPECT_EQ(GetBlackTextureID(), GetBlackTexture()->GetTextureID());
    const BuiltinShaderParamValues& values = g_Device->GetBuiltinParamValues();
    EXPECT_EQ(values.GetTexEnvParam(0).textureID, white->GetTextureID());
    EXPECT_EQ(values.GetVectorParam(85).z, 4.0f);
    EXPECT_EQ(values.GetVectorParam(85).x, 0.25f);
    EXPECT_NE(values.GetTexEnvParam(12).textureID, 0);
    EXPECT_EQ(values.GetTexEnvParam(12).dimension, kTexDim3D);
    // A second call makes nothing new.
    const int uploads = g_Device->Count("UploadTexture2D");
    CreateBuiltinTextures();
    EXPECT_EQ(g_Device->Count("UploadTexture2D"), uploads);
}

TEST_F(BuiltinTexturesTest, WithoutAlpha16Or3D) {
    gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16] = false;
    // This renderer has no 3D textures, so the 3D built-in and its device slot are expected to
    // stay 0.
    g_Device->SetRenderer(kGfxRendererGLES20);
    CreateBuiltinTextures();
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    const uint8_t* a = attenuation->GetRawImageData();
    EXPECT_EQ(a[0], 255);
    // The 8-bit table rounds to nearest: the 16-bit value 63973 scales to about 248.9 and is
    // stored as 249, where truncation would give 248.
    EXPECT_EQ(a[1], 249);
    EXPECT_EQ(a[512], 19);
    EXPECT_EQ(a[1023], 0);
    EXPECT_EQ(GetBuiltinTextureID(3), 0);
    EXPECT_EQ(g_Device->GetBuiltinParamValues().GetTexEnvParam(12).textureID, 0);
    // The fixture restores just the format flag, so the renderer is put back here.
    g_Device->SetRenderer(kGfxRendererNone);
}

// Needs no engine world, as it checks the bare function. The midpoint fits 1 / (1 + 25 * 0.5) = 1
// / 13.5, but that formula alone would leave 1 / 26 at position 1, so the curve must be brought
// down to zero by its end. Inputs past the end stay at zero.
TEST(BuiltinTextureTables, AttenuationCurve) {
    EXPECT_FLOAT_EQ(LightAttenuationCurve(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightAttenuationCurve(0.5f), 1.0f / 13.5f);
    EXPECT_FLOAT_EQ(LightAttenuationCurve(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(LightAttenuationCurve(2.0f), 0.0f);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
