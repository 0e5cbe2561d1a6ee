#pragma once
// A Metal device over a fresh stand-in per test, with the application layer's hooks filled
// by the test (device, queue, frame start with a 64 x 32 display, present) and the
// capabilities restored afterwards.

#include "MetalTestSupport.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "GfxDevice/Metal/MetalBuffers.h"
#include "GfxDevice/Metal/MetalFixedFunction.h"

#include <memory>

class MetalDeviceTest : public MetalTest {
protected:
    void SetUp() override {
        MetalTest::SetUp();
        BuiltinShaderParams::Initialize();
        m_SavedCaps = gGraphicsCaps;
        s_Device = device;
        s_FramesStarted = 0;
        s_Presents = 0;
        MetalApplicationHooks hooks;
        hooks.initRendering = [](int& width, int& height) {
            width = 64;
            height = 32;
            return true;
        };
        hooks.device = [] { return s_Device; };
        hooks.commandQueue = [] { return s_Queue; };
        hooks.startFrameRendering = [] { ++s_FramesStarted; };
        hooks.presentFrame = [] { ++s_Presents; };
        SetMetalApplicationHooks(hooks);
        metal.reset(static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal()));
        ASSERT_NE(metal, nullptr);
        // The display's surfaces (the application layer's records).
        MetalTextureDescriptor d;
        d.width = 64;
        d.height = 32;
        d.pixelFormat = kMTLPixelFormatBGRA8Unorm;
        displayColor.texture = device->newTextureWithDescriptor(d);
        displayColor.width = 64;
        displayColor.height = 32;
        displayColor.isColor = 1;
        displayColor.isBackBuffer = 1;
        d.pixelFormat = kMTLPixelFormatDepth32Float;
        displayDepth.texture = device->newTextureWithDescriptor(d);
        d.pixelFormat = kMTLPixelFormatStencil8;
        displayDepth.extraTexture = device->newTextureWithDescriptor(d);
        displayDepth.width = 64;
        displayDepth.height = 32;
        displayDepth.isBackBuffer = 1;
    }
    void TearDown() override {
        metal.reset();
        MetalClearFFCaches();
        MetalIndexRingRelease();
        static_cast<GraphicsCapabilitiesData&>(gGraphicsCaps) = m_SavedCaps;
        gGraphicsCaps.rendererString = m_SavedCaps.rendererString;
        gGraphicsCaps.vendorString = m_SavedCaps.vendorString;
        gGraphicsCaps.versionString = m_SavedCaps.versionString;
        gGraphicsCaps.fixedVersionString = m_SavedCaps.fixedVersionString;
        s_Device.reset();
        MetalTest::TearDown();
    }
    // The application layer's frame preparation, then the device's frame start.
    void StartFrame(int32_t frame) {
        MetalBeginFrameWithDrawable(&displayColor, &displayDepth, frame);
        metal->BeginFrame();
    }
    // The application layer's frame end: takes the command buffer and commits it with a
    // completion handler reporting the frame (run when the test finishes GPU work).
    void EndFrame(int32_t frame) {
        metal->EndFrame();
        MetalEndRenderEncoder();
        if (MetalCommandBufferRef buffer = MetalTakeCommandBuffer()) {
            buffer->addCompletedHandler([frame] { MetalFrameCompleted(frame); });
            buffer->commit();
        }
    }

    std::unique_ptr<GfxDeviceMetal> metal;
    RenderSurfaceMetal displayColor, displayDepth;
    static inline MetalDeviceRef s_Device;
    static inline int s_FramesStarted = 0;
    static inline int s_Presents = 0;

private:
    GraphicsCapabilities m_SavedCaps;
};
