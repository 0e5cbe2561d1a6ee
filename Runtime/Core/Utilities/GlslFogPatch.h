#pragma once

// GLSL ES has no fixed-function fog: before compiling a program that must be drawn with fog,
// the GLES device rewrites its vertex and fragment texts. The vertex stage computes a fog
// factor from the clip-space depth; the fragment stage blends its output colour with the fog
// colour. The per-vertex variant also passes the premultiplied fog colour and needs two free
// varyings; the per-pixel variant passes a single float. The device sets the uniforms
// "_ondra_FogParams" and "_ondra_FogColor" each draw.

#include <string>

enum FogMode {
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

// Patches both texts in place; true when both were patched. On false the texts may already
// hold the declarations and must not be used.
bool PatchShaderFog(std::string& vertexText, std::string& fragmentText, int fogMode,
                    bool perVertex);

// True when the vertex text has room for the two fog varyings: its "varying " count plus 2
// does not exceed the device's maximum number of varying vectors.
bool CountVaryings(const std::string& vertexText, int maxVaryingVectors);

// A uniform is an array when its array size is above 1 or its name ends with "[0]" (isArray
// receives the latter when given).
bool IsArrayUniformName(const char* name, int length, int arraySize, bool* isArray);
