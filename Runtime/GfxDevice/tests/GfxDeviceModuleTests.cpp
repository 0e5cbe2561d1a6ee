// The graphics device module in the one engine boot: start-up creates the device through
// InitializeGfxDevice, shutdown destroys it and puts the null services back.

#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxDeviceModule.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

namespace TARNWICK_TEST_UNIT {

namespace {

// The options list this one module, so a failure in these tests points at the graphics device and
// not at another module's start-up.
EngineWorldOptions GfxWorld() {
    EngineWorldOptions options;
    options.modules = {&GfxDeviceModule()};
    return options;
}

TEST(GfxDeviceModuleTest, BootCreatesAndShutdownRemovesTheDevice) {
    // The second round boots again after a full shutdown, so state left over from round one would
    // fail the same checks.
    for (int round = 0; round < 2; ++round) {
        {
            EngineWorld world(GfxWorld());
            ASSERT_TRUE(world.IsBooted());
            const auto& modules = BootedEngineModules();
            bool found = false;
            for (const EngineModule* m : modules)
                found |= std::string(m->name) == "graphics device";
            EXPECT_TRUE(found);
            // Booting registers the module but installs no device; the explicit
            // InitializeGfxDevice call below does that.
            EXPECT_FALSE(IsGfxDevice());
            ASSERT_TRUE(InitializeGfxDevice()); // the stand-in platform: OpenGL ES 2.0, headless
            EXPECT_TRUE(IsGfxDevice());
            EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererGLES20);
            // Changes the global from its default of 20, so the check after the block passes only
            // if shutdown resets it.
            gGraphicsCaps.shaderLevel = 30;
        }
        // The world ended with the inner block. GetGfxDevice stays callable and now answers with
        // the null renderer.
        EXPECT_FALSE(IsGfxDevice());
        EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererNone);
        EXPECT_EQ(gGraphicsCaps.shaderLevel, 20);
    }
}

TEST(GfxDeviceModuleTest, TestsInstallARecordingDeviceForOneScope) {
    EngineWorld world(GfxWorld());
    // Declared outside the inner block so that it outlives its installation in the slot.
    RecordingGfxDevice device;
    {
        ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
        GetGfxDevice().BeginFrame();
        GetGfxDevice().EndFrame();
        EXPECT_EQ(device.CallNames(), (std::vector<std::string>{"BeginFrame", "EndFrame"}));
    }
    EXPECT_FALSE(IsGfxDevice());
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
