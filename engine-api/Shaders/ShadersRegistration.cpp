/*
 * Registers the shader class and then the material class in the given image, both under one script
 * namespace.
 */
#include "engine-api/Shaders/ShadersRegistration.h"

#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterShaderClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<Shader>(image, ns);
    ferrox::RegisterClass<Material>(image, ns);
}

} // namespace OndraEngine
