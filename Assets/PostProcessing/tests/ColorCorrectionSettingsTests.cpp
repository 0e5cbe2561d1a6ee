#include "PostProcessing/ColorCorrectionSettings.h"

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

using namespace PostProcessing;

namespace {

class ColorCorrectionTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&TexturesModule()};
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        return options;
    }

private:
    NullGfxDevice m_Device;
};

} // namespace

TEST_F(ColorCorrectionTest, DefaultRampIsTheIdentity) {
    ColorCorrectionPostEffectSettings settings;
    settings.AwakeColorCorrection();
    Texture2D* ramp = settings.colorCorrectionRamp();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->GetDataWidth(), 256);
    EXPECT_EQ(ramp->GetDataHeight(), 1);
    EXPECT_FALSE(settings._ColorCorrectionRampDirty);
    for (int x : {0, 1, 64, 128, 255}) {
        const ColorRGBAf p = ramp->GetPixel(0, x, 0);
        EXPECT_NEAR(p.r, x / 256.0f, 1.0f / 255) << x;
        EXPECT_NEAR(p.b, x / 256.0f, 1.0f / 255) << x;
        EXPECT_FLOAT_EQ(p.a, 1.0f);
    }
}

TEST_F(ColorCorrectionTest, CloneCopiesTheRampAndBlendMixesRamps) {
    ColorCorrectionPostEffectSettings dark, bright, mixed;
    dark.brightness = -1.0f; // every channel 0 after clamping to the texture's range
    bright.brightness = 1.0f;
    dark.AwakeColorCorrection();
    bright.AwakeColorCorrection();
    mixed.AwakeColorCorrection();
    mixed.Blend(&dark, &bright, 0.5f);
    EXPECT_NEAR(mixed.StoredRamp()->GetPixel(0, 10, 0).g, 0.5f, 1.0f / 255);

    ColorCorrectionPostEffectSettings copy;
    bright.Clone(&copy);
    ASSERT_NE(copy.StoredRamp(), nullptr);
    EXPECT_NE(copy.StoredRamp(), bright.StoredRamp());
    EXPECT_FLOAT_EQ(copy.StoredRamp()->GetPixel(0, 100, 0).r, 1.0f);
    EXPECT_TRUE(copy._ColorCorrectionRampDirty); // the copy's own flag is left alone
    EXPECT_FLOAT_EQ(copy.brightness, 0.0f);      // numbers are not copied
}
