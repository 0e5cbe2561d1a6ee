// The render texture's internal calls: the table as registered, and the calls that take no
// script object (the active texture, buffers of a null texture).
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/InternalCallRegistration.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The names pass through a set, so the table's order does not matter. A missing, renamed or
// additional call fails the comparison, while a name listed twice would collapse into one and
// still pass.
TEST(RenderTextureBindings, TableNamesTheThirteenCalls) {
    std::set<std::string> names;
    for (const InternalCallEntry& entry : RenderTextureInternalCalls())
        names.insert(entry.name);
    const std::set<std::string> expected = {
        "OndraEngine.RenderTexture::Internal_CreateRenderTexture",
        "OndraEngine.RenderTexture::Internal_GetWidth",
        "OndraEngine.RenderTexture::Internal_SetWidth",
        "OndraEngine.RenderTexture::Internal_GetHeight",
        "OndraEngine.RenderTexture::Internal_SetHeight",
        "OndraEngine.RenderTexture::Internal_SetSRGBReadWrite",
        "OndraEngine.RenderTexture::set_depth",
        "OndraEngine.RenderTexture::set_format",
        "OndraEngine.RenderTexture::INTERNAL_CALL_Create",
        "OndraEngine.RenderTexture::GetColorBuffer",
        "OndraEngine.RenderTexture::GetDepthBuffer",
        "OndraEngine.RenderTexture::get_active",
        "OndraEngine.RenderTexture::set_active",
    };
    EXPECT_EQ(names, expected);
}

TEST(RenderTextureBindings, NullTextureCallsSelectTheBackBuffer) {
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    // The capabilities are process-wide state, set here before the world boots and put back by
    // ResetToDefaults at the end so that later tests do not inherit the change.
    gGraphicsCaps.hasRenderTextures = true;
    {
        // The world lives in its own block so that it is torn down while the device is still
        // installed; the device pointers are cleared only after the closing brace.
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule()};
        EngineWorld world(options);
        ASSERT_TRUE(world.IsBooted());
        using SetActive = void (*)(ScriptingObjectPtr);
        using GetBuffer = void (*)(ScriptingObjectPtr, ScriptRenderBuffer*);
        SetActive setActive = nullptr;
        GetBuffer colorBuffer = nullptr;
        for (const InternalCallEntry& entry : RenderTextureInternalCalls()) {
            // The table stores untyped function pointers. The cast back is unchecked, so the two
            // aliases above must keep the exact signatures of the registered functions.
            if (std::string(entry.name) == "OndraEngine.RenderTexture::set_active")
                setActive = reinterpret_cast<SetActive>(entry.function);
            if (std::string(entry.name) == "OndraEngine.RenderTexture::GetColorBuffer")
                colorBuffer = reinterpret_cast<GetBuffer>(entry.function);
        }
        ASSERT_NE(setActive, nullptr);
        ASSERT_NE(colorBuffer, nullptr);
        setActive(nullptr);
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);
        // Selecting null still reaches the device. The count runs from the device's construction,
        // so booting the world must not have set a target either.
        EXPECT_EQ(device.Count("SetRenderTargets"), 1);
        // The buffer starts with a non-zero ID and a non-null pointer, so the zeros below prove
        // that the call wrote both fields.
        ScriptRenderBuffer buffer{7, &device};
        colorBuffer(nullptr, &buffer);
        EXPECT_EQ(buffer.renderTextureInstanceID, 0);
        EXPECT_EQ(buffer.bufferPtr, nullptr);
    }
    gGraphicsCaps.ResetToDefaults();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
