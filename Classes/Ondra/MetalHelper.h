// The Metal display surface, over a recording stand-in of the Metal framework (this host has
// none: the real rendering API selection finds the framework missing). It configures the
// layer, creates the target, multisample, depth and stencil textures, registers the engine's
// display records, acquires a drawable per display per frame, copies a separate target onto
// the drawable (flipped vertically), presents and commits the frame's command buffer with a
// completion handler that reports the frame number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Metal/MetalStandIn.h"

struct RenderSurfaceMetal;

struct MetalSurfaceRecord {
    const MetalTexture* texture = nullptr;
    const MetalTexture* resolveOrStencil = nullptr;
    int width = 0, height = 0, samples = 1;
};

struct OndraDisplaySurfaceMTL {
    int systemWidth = 0, systemHeight = 0, targetWidth = 0, targetHeight = 0;
    int msaaSamples = 0;
    // The separate target comes from the video texture cache (a pixel buffer's texture), also
    // at the screen's size; a pending screen shot is taken at present time.
    bool useCVTextureCache = false;
    bool allowScreenshot = false;
    unsigned colorFormat = 0;
    bool hasDrawable = false;
    MetalTexture drawableTexture;
    MetalTexture* systemColorRB = nullptr;
    MetalTexture targetColorRT, targetAAColorRT, depthRB, stencilRB;
    bool hasTarget = false, hasAA = false, hasDepth = false, hasTextureCache = false;
    MetalSurfaceRecord* ondraColorBuffer = nullptr;
    MetalSurfaceRecord* ondraDepthBuffer = nullptr;
    MetalSurfaceRecord* systemColorBuffer = nullptr;
    MetalSurfaceRecord* systemDepthBuffer = nullptr;
};

void CreateSystemBuffersMTL(OndraDisplaySurfaceMTL& surface);
void DestroySystemBuffersMTL(OndraDisplaySurfaceMTL& surface);
void CreateTargetBuffersMTL(OndraDisplaySurfaceMTL& surface);
void DestroyTargetBuffersMTL(OndraDisplaySurfaceMTL& surface);
void CreateDepthBufferMTL(OndraDisplaySurfaceMTL& surface);
void DestroyDepthBufferMTL(OndraDisplaySurfaceMTL& surface);
void RegisterEngineSurfacesMTL(OndraDisplaySurfaceMTL& surface);
void DestroyEngineSurfacesMTL(OndraDisplaySurfaceMTL& surface);

// Frame steps: the API-wide start (frame counter, command buffer, back buffer), a display's
// drawable, the present preparation (scaled, flipped copy), the present, the display's end
// and the API-wide end (completion handler, commit). Returns the new frame number.
uint32_t StartFrameMTL(OndraDisplaySurfaceMTL& main);
bool StartDisplayFrameMTL(OndraDisplaySurfaceMTL& surface);
void PreparePresentMTL(OndraDisplaySurfaceMTL& surface);
void PresentMTL(OndraDisplaySurfaceMTL& surface);
void EndDisplayFrameMTL(OndraDisplaySurfaceMTL& surface);
void EndFrameMTL();
uint32_t MetalFrameCounter();

// Connects the main display to the Metal graphics device: installs the application hooks the
// device calls (rendering set-up with the screen size, the MTLDevice and command queue, the
// next drawable with the display's surfaces, present). While connected, the frame start
// passes the display's surfaces and frame number to the device and the frame end commits the
// device's command buffer with a completion handler reporting the frame.
void InstallMetalApplicationHooksMTL(OndraDisplaySurfaceMTL& main);
void UninstallMetalApplicationHooksMTL();
// The display's engine surfaces as the device's records (the textures stay the display's).
void DisplaySurfacesForDeviceMTL(const OndraDisplaySurfaceMTL& surface, RenderSurfaceMetal& color,
                                 RenderSurfaceMetal& depth);
