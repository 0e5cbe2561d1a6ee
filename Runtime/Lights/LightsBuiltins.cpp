/*
 * Turns a shader name or volume kind into a loaded object. A shader is first sought through the
 * camera's lookup, and only on a miss does the table give the file name to ask the built-in
 * resource manager for. Volume meshes go straight to that manager.
 */
#include "Lights/LightsBuiltins.h"

#include "Camera/ShaderServices.h"
#include "Lights/LightVolumes.h"
#include "Meshes/Mesh.h"
#include "Player/BuiltinResourceManager.h"
#include "Shaders/Shader.h"

#include <cstring>

namespace {

struct ShaderFile {
    const char* shaderName;
    const char* fileName;
};

constexpr ShaderFile kShaderFiles[] = {
    {"Hidden/Internal-PrePassLighting", "Internal-PrePassLighting.shader"},
    {"Hidden/Internal-PrePassCollectShadows", "Internal-PrePassCollectShadows.shader"},
    {"Hidden/Internal-CombineDepthNormals", "Internal-CombineDepthNormals.shader"},
    {"Hidden/Shadow-ScreenBlur", "Shadow-ScreenBlur.shader"},
    {"Hidden/Shadow-ScreenBlurRotated", "Shadow-ScreenBlurRotated.shader"},
    {"Hidden/Internal-Flare", "Internal-Flare.shader"},
    {"Hidden/Internal-Halo", "Internal-Halo.shader"},
};

} // namespace

const char* LightsShaderFileName(const char* shaderName) {
    // strcmp needs a real string, so null is answered before the search; the match is exact and
    // case-sensitive.
    if (shaderName == nullptr)
        return nullptr;
    for (const ShaderFile& entry : kShaderFiles)
        if (std::strcmp(entry.shaderName, shaderName) == 0)
            return entry.fileName;
    return nullptr;
}

Shader* FindLightsShader(const char* shaderName) {
    if (Shader* shader = FindCameraShader(shaderName))
        return shader;
    const char* file = LightsShaderFileName(shaderName);
    if (file == nullptr)
        return nullptr;
    // The cast gives null both for a missing resource and for one of another type, so callers have
    // a single failure to test.
    return dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, file));
}

Mesh* FindBuiltinLightVolumeMesh(int kind) {
    const char* name = GetLightVolumeMeshName(kind);
    if (name == nullptr)
        return nullptr;
    return dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(ClassID_Mesh, name));
}
