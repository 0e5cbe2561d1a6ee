#pragma once
// Filling the capability record from the OpenGL ES driver (the current context's).

#include <string>

struct GraphicsCapabilities;

// Strings, limits, GPU family, debug and alpha-test flags and the log lines (shared by the
// OpenGL ES 2.0 and 3.0 set-ups).
void InitGLESStringsAndLimits(GraphicsCapabilities& caps);
// The whole OpenGL ES 2.0 set-up: entry points, multisampling, strings and limits, binary
// cache, extensions and formats, render-texture probes.
void InitGLES20Capabilities(GraphicsCapabilities& caps);

// The driver version in a version text "OpenGL ES <digit...> <driver...>": everything after
// the third blank-separated word; "n/a" otherwise.
std::string ParseGLESDriverVersion(const std::string& version);

// The framebuffer, depth render buffer and texture of the render-texture probes.
struct RenderTextureProbeSet {
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    unsigned texture = 0;
};
// True when an 8 x 8 texture of the formats is complete as colour attachment 0.
bool ProbeRenderTextureFormat(const RenderTextureProbeSet& probe, int internalFormat, int format,
                              int type);
