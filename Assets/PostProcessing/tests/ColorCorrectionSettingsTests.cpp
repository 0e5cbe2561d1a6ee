// The colour-correction ramp through the engine's script classes over the bridge.
#include "PostProcessing/ColorCorrectionSettings.h"

#include "Foundation/Logging/EngineLog.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorldTest.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/Exception.h"

#include "HeldScriptObjects.h"
#include "ScriptBridge.h"

#include <string>
#include <vector>

using namespace PostProcessing;
using PostProcessingTesting::HeldScriptObjects;
using PostProcessingTesting::ScriptBridge;

namespace {

// The installed services point at m_Device, a member of this fixture, so they have to be cleared
// before the fixture goes; uninstallServices resets both pointers.
class ColorCorrectionTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = ScriptBridge::Modules();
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

    void SetUp() override {
        // A failed assertion returns from SetUp at once, so no world is built when the script run
        // time did not start.
        ASSERT_TRUE(ScriptBridge::RuntimeStarted()) << ferrox::harness::StartError();
        EngineWorldTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function. Without this check the
        // bridge would be attached to a world that was not set up.
        if (HasFatalFailure())
            return;
        m_Bridge.Attach();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the bridge lets go while the world still exists.
        m_Bridge.Detach();
        EngineWorldTest::TearDown();
    }

private:
    NullGfxDevice m_Device;
    ScriptBridge m_Bridge;
};

TEST_F(ColorCorrectionTest, DefaultRampIsTheIdentity) {
    HeldScriptObjects held;
    ColorCorrectionPostEffectSettings& settings = held.Make<ColorCorrectionPostEffectSettings>();
    settings.AwakeColorCorrection();
    OndraEngine::Texture2D* ramp = settings.colorCorrectionRamp();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->get_width(), 256);
    EXPECT_EQ(ramp->get_height(), 1);
    EXPECT_FALSE(settings._ColorCorrectionRampDirty);
    // Texel x holds x / 256, not x / 255, so the last one is 255 / 256 = 0.996 and never quite 1.
    // The tolerance is one step of an 8-bit channel: 128 / 256 = 0.5 passes whether stored as 127
    // / 255 or 128 / 255.
    for (int x : {0, 1, 64, 128, 255}) {
        const OndraEngine::Color p = ramp->GetPixel(x, 0);
        EXPECT_NEAR(p.r, x / 256.0f, 1.0f / 255) << x;
        EXPECT_NEAR(p.b, x / 256.0f, 1.0f / 255) << x;
        EXPECT_FLOAT_EQ(p.a, 1.0f);
    }
}

TEST_F(ColorCorrectionTest, CloneCopiesTheRampAndBlendMixesRamps) {
    HeldScriptObjects held;
    ColorCorrectionPostEffectSettings& dark = held.Make<ColorCorrectionPostEffectSettings>();
    ColorCorrectionPostEffectSettings& bright = held.Make<ColorCorrectionPostEffectSettings>();
    ColorCorrectionPostEffectSettings& mixed = held.Make<ColorCorrectionPostEffectSettings>();
    dark.brightness = -1.0f; // every channel 0 after clamping to the texture's range
    bright.brightness = 1.0f;
    dark.AwakeColorCorrection();
    bright.AwakeColorCorrection();
    mixed.AwakeColorCorrection();
    // Texel 10 is 0 in the dark ramp and 1 in the bright one, so a factor of 0.5 has to give 0 +
    // (1 - 0) * 0.5 = 0.5, within one 8-bit step.
    mixed.Blend(&dark, &bright, 0.5f);
    EXPECT_NEAR(mixed.StoredRamp()->GetPixel(10, 0).g, 0.5f, 1.0f / 255);

    ColorCorrectionPostEffectSettings& copy = held.Make<ColorCorrectionPostEffectSettings>();
    // The target never ran AwakeColorCorrection, so the ramp found in it afterwards comes from
    // Clone.
    bright.Clone(&copy);
    ASSERT_NE(copy.StoredRamp(), nullptr);
    // The clone owns a texture of its own; sharing one would let a change to either settings
    // object show in the other.
    EXPECT_NE(copy.StoredRamp(), bright.StoredRamp());
    EXPECT_FLOAT_EQ(copy.StoredRamp()->GetPixel(100, 0).r, 1.0f);
    EXPECT_TRUE(copy._ColorCorrectionRampDirty); // the copy's own flag is left alone
    EXPECT_FLOAT_EQ(copy.brightness, 0.0f);      // numbers are not copied
}

// The ramp is a script texture anyone may destroy: rebuilding then warns and stays dirty, and
// a blend or clone needing it raises the null reference instead of drawing from nothing.
TEST_F(ColorCorrectionTest, DestroyedRampWarnsAndStaysDirty) {
    HeldScriptObjects held;
    std::vector<std::string> warnings;
    Vorn::Diagnostics::EngineLog log;
    log.debugLog = [&](Vorn::Diagnostics::LogType type, const std::string& text,
                       const System::Object*) {
        // Other log types are dropped, so they cannot disturb the exact comparison of the warnings
        // below.
        if (type == Vorn::Diagnostics::LogType::Warning)
            warnings.push_back(text);
    };
    Vorn::Diagnostics::SetEngineLog(log);
    ColorCorrectionPostEffectSettings& settings = held.Make<ColorCorrectionPostEffectSettings>();
    ColorCorrectionPostEffectSettings& other = held.Make<ColorCorrectionPostEffectSettings>();
    settings.AwakeColorCorrection();
    other.AwakeColorCorrection();
    // Only the engine object is destroyed. The settings object lives on, and its accessor must
    // report the dead texture as null.
    OndraEngine::Object::DestroyImmediate(settings.StoredRamp());
    EXPECT_EQ(settings.StoredRamp(), nullptr);
    settings.OnValidate();
    EXPECT_EQ(settings.colorCorrectionRamp(), nullptr);
    EXPECT_TRUE(settings._ColorCorrectionRampDirty);
    // Comparing the whole list demands exactly one warning from OnValidate and the ramp access
    // together, not merely at least one.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "ColorCorrectionPostEffectSettings: trying to manually update a ramp "
                            "that is not a Texture2D"}));
    // The object with the destroyed ramp is the source in both calls, and the one with the intact
    // ramp is the target, which allows the check after them.
    EXPECT_THROW(other.Blend(&settings, &other, 0.5f), ferrox::ScriptException);
    EXPECT_THROW(settings.Clone(&other), ferrox::ScriptException);
    ASSERT_NE(other.StoredRamp(), nullptr); // a failed clone leaves the target's ramp alone
    Vorn::Diagnostics::SetEngineLog(Vorn::Diagnostics::EngineLog{});
}

} // namespace
