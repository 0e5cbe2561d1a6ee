/*
 * Boots a real engine against a device that only records, so render-texture code can run without a
 * GPU. The fixture installs the device and the capabilities first, then starts the engine, and
 * takes them down in the opposite order. Surfaces requested during a test land in the device's log
 * with their arguments, and the handles it returns stay valid for as long as the device does.
 * Tests make textures and cameras through the fixture's helpers, then compare the recorded
 * surfaces and calls with what they expect.
 */
#pragma once
// One engine booted with the render-texture module for each test, a recording device that
// hands out surfaces (so Create's steps can be checked call by call) and capabilities that
// support render textures; tests change the capabilities per case.

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Surfaces are small records the device owns; creation is recorded with every argument.
class SurfaceRecordingDevice : public RecordingGfxDevice {
public:
    // Colour and depth requests share this record. With color false, format holds the depth
    // format. The depth argument of a colour request is not kept here.
    struct Created {
        bool color;
        TextureID texture;
        int width, height, samples, dimension, format;
        uint32_t flags;
    };
    std::vector<Created> created;
    // Owns the integers that the handles point at. Each has its own heap block, so its address
    // holds when the vector grows, and clearing created leaves the handles usable.
    std::vector<std::unique_ptr<int>> storage;
    bool failColor = false;
    int failColorFormat = -1; // colour surfaces of this render-texture format fail
    bool noFlip = true;
    int defaultRT = 0;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height,
                                                 int samples, int depth, int dimension, int format,
                                                 uint32_t flags) override {
        // The request is logged before the outcome is decided, so a refused colour surface still
        // has its entry in created.
        RecordingGfxDevice::CreateRenderColorSurface(texture, width, height, samples, depth,
                                                     dimension, format, flags);
        created.push_back({true, texture, width, height, samples, dimension, format, flags});
        return failColor || format == failColorFormat ? nullptr : Make();
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                 int samples, int dimension, int depthFormat,
                                                 uint32_t flags) override {
        RecordingGfxDevice::CreateRenderDepthSurface(texture, width, height, samples, dimension,
                                                     depthFormat, flags);
        created.push_back({false, texture, width, height, samples, dimension, depthFormat, flags});
        return Make();
    }
    int GetDefaultRTFormat() const override { return defaultRT; }
    // Fixed-function passes build, so a shader made in a test can run.
    int combiners = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // The handle only has to be non-null, so all combiners share the address of one member and
        // deletion just clears the caller's handle.
        return TextureCombinersHandle{&combiners};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
    std::vector<RenderSurfaceHandle> discarded;
    void DiscardContents(RenderSurfaceHandle& surface) override {
        RecordingGfxDevice::DiscardContents(surface);
        discarded.push_back(surface);
    }
    RenderSurfaceHandle Make() {
        // Only the address matters: it makes each surface distinct, so tests can compare handles
        // for identity.
        storage.push_back(std::make_unique<int>(0));
        return reinterpret_cast<RenderSurfaceHandle>(storage.back().get());
    }
};

class RenderTextureWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Capabilities are global and must be in place before the engine boots below. A test that
        // changes them does so afterwards.
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderTextures = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.npotRT = 2;
        for (bool& f : gGraphicsCaps.supportsRenderTextureFormat)
            f = true;
        device.SetUsesOpenGLTextureCoords(true);
        SetRealGfxDevice(&device);
        SetGfxDevice(&device);
        // The back buffer takes its surfaces straight from Make, which adds nothing to created.
        device.SetBackBufferColorSurface(device.Make());
        device.SetBackBufferDepthSurface(device.Make());
        EngineWorldOptions options;
        options.modules = Modules();
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override {
        // The engine goes first, while the device is still installed, so anything it frees on the
        // way down still has a device to reach.
        m_World.reset();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        gGraphicsCaps.ResetToDefaults();
    }

    // The modules booted for each test.
    virtual std::vector<const EngineModule*> Modules() const { return {&RenderTexturesModule()}; }

    // A described texture, awake, not created.
    RenderTexture* MakeTexture(int width, int height, int format = 0, int depth = 2) {
        auto* t = static_cast<RenderTexture*>(
            ProduceObject<RenderTexture>(kMemTexture, kCreateObjectDefault));
        AssignInstanceID(t);
        t->Reset();
        t->SetWidth(width);
        t->SetHeight(height);
        t->SetColorFormat(format);
        t->SetDepthFormat(depth);
        // Waking comes after the setters because it adjusts the description: a width of 0 comes
        // out as 1.
        t->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
        return t;
    }
    Camera* MakeCamera() {
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        // The lookup by exact class ID is what makes the cast to Camera valid.
        return static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    }

    // Declared before m_World, so it is destroyed after it, even if TearDown never ran.
    SurfaceRecordingDevice device;

private:
    std::unique_ptr<EngineWorld> m_World;
};
