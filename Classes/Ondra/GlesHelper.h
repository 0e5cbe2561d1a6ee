// The OpenGL ES display surface: the system framebuffer (what is presented), an optional target
// framebuffer with a colour texture when the rendering size differs from the screen, an optional
// multisampled framebuffer, the depth buffer, their registration with the engine's OpenGL ES 2.0
// device, and the end of frame: multisample resolve, discards, the bilinear scaled copy of the
// target onto the system framebuffer, and the present, which on this host reads the system
// framebuffer back. All surfaces share the headless host's one OpenGL ES context.
#pragma once

#include <cstdint>
#include <vector>

struct RenderSurfaceBase;

struct GlesSurfaceCaps {
    int api = 2; // 2 OpenGL ES 2.0, 3 OpenGL ES 3.0
    bool discard = false;
    bool multisample = false;
    bool packedDepthStencil = false;
};
// ES 3: everything; ES 2: from the extensions (discard, APPLE multisample, packed depth).
GlesSurfaceCaps DetermineGlesSurfaceCaps(int api);

struct OndraDisplaySurfaceGLES {
    int systemWidth = 0, systemHeight = 0;
    int targetWidth = 0, targetHeight = 0;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    int msaaSamples = 0;
    // A separate target even at the screen size (a video-texture-cache target; on this host a
    // plain texture).
    bool useCVTextureCache = false;
    bool allowScreenshot = false;

    unsigned systemFB = 0, systemColorRB = 0;
    unsigned targetFB = 0, targetColorRT = 0;
    unsigned msaaFB = 0, msaaColorRB = 0;
    unsigned depthRB = 0;
    unsigned colorFormat = 0, depthFormat = 0;

    // Which device's records the engine surfaces below are (true: OpenGL ES 3.0), so that they
    // are replaced and destroyed as what they are, whatever device runs by then.
    bool engineSurfacesGLES30 = false;
    RenderSurfaceBase* ondraColorBuffer = nullptr;
    RenderSurfaceBase* ondraDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
};

// What a recreation asks for: the sample count, the rendering size (0 or below in a dimension:
// the system size) and the colour, depth and video-texture-cache flags.
struct RenderingSurfaceParams {
    int msaaSampleCount = 0;
    int renderW = 0, renderH = 0;
    bool use32bitColor = true, use24bitDepth = true, useCVTextureCache = false;
};

// The buffers a recreation rebuilds; the others are kept.
struct SurfaceRebuild {
    bool system = false;
    bool target = false;
    bool depth = false;
    bool engineSurfaces = false;
    bool operator==(const SurfaceRebuild&) const = default;
};
// Decided from the surface as it stands (sizes, flags, sample count, whether its system
// framebuffer exists) and the screen's size in pixels: a changed screen or rendering size
// rebuilds target and depth; a changed sample count (where multisampling is supported) both
// too; the cache flag the target, the depth flag the depth. The system buffers are rebuilt for
// a changed screen size, a changed colour format or when missing (a changed format rebuilds
// the target too, a rebuilt system framebuffer the depth that lives on it). The engine's
// surfaces are made anew whenever any buffer is.
SurfaceRebuild DecideSurfaceRebuild(const OndraDisplaySurfaceGLES& surface, int screenWidth,
                                    int screenHeight, const RenderingSurfaceParams& params,
                                    bool multisampleSupported);
// Stores the new sizes and flags and rebuilds what DecideSurfaceRebuild says; returns it.
SurfaceRebuild RecreateSurface(OndraDisplaySurfaceGLES& surface, int screenWidth, int screenHeight,
                               const RenderingSurfaceParams& params, const GlesSurfaceCaps& caps);

void CreateSystemBuffers(OndraDisplaySurfaceGLES& surface);
void CreateTargetBuffers(OndraDisplaySurfaceGLES& surface, const GlesSurfaceCaps& caps);
void CreateDepthBuffer(OndraDisplaySurfaceGLES& surface, const GlesSurfaceCaps& caps);
void RegisterEngineSurfaces(OndraDisplaySurfaceGLES& surface);
void DestroySystemBuffers(OndraDisplaySurfaceGLES& surface);
void DestroyTargetBuffers(OndraDisplaySurfaceGLES& surface);
void DestroyDepthBuffer(OndraDisplaySurfaceGLES& surface);
void DestroyEngineSurfaces(OndraDisplaySurfaceGLES& surface);
// All of it, in the order of creation; and all of it gone.
bool CreateAllBuffers(OndraDisplaySurfaceGLES& surface, const GlesSurfaceCaps& caps);
void DestroyAllBuffers(OndraDisplaySurfaceGLES& surface);

// The engine renders into the surface's colour and depth from now on.
void StartFrameRendering(OndraDisplaySurfaceGLES& surface);
// Resolve, scaled copy and discards (end of frame).
void PreparePresent(OndraDisplaySurfaceGLES& surface, const GlesSurfaceCaps& caps);
// The system framebuffer as RGBA bytes, bottom row first (into `pixels`, reused from frame to
// frame, or as a new vector).
void PresentSurface(const OndraDisplaySurfaceGLES& surface, std::vector<uint8_t>& pixels);
std::vector<uint8_t> PresentSurface(const OndraDisplaySurfaceGLES& surface);
// Draws the texture bilinearly over the whole of the bound framebuffer of the given size.
void DrawScaledTexture(unsigned texture, int width, int height);
// A program of the current context from the two shaders' sources, or 0 when it does not link.
unsigned LinkGlesProgram(const char* vertexSource, const char* fragmentSource);
// The check that follows each OpenGL ES call of the application layer: an error is printed as
// "OpenGLES error 0x%04X in %s:%i" with the file and line, and the caller carries on.
void CheckGLESError(const char* file, int line);
