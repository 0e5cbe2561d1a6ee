/*
 * Adds the texture enums and then the texture classes to the given script image, all under one
 * namespace.
 */
#include "engine-api/Textures/TexturesRegistration.h"

#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterTextureClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<FilterMode>(image, ns);
    ferrox::RegisterEnum<TextureWrapMode>(image, ns);
    ferrox::RegisterEnum<TextureFormat>(image, ns);
    ferrox::RegisterEnum<RenderTextureFormat>(image, ns);
    ferrox::RegisterEnum<RenderTextureReadWrite>(image, ns);
    // The base class goes in ahead of Texture2D and RenderTexture, which both derive from it; keep
    // that order when adding a class.
    ferrox::RegisterClass<Texture>(image, ns);
    ferrox::RegisterClass<Texture2D>(image, ns);
    ferrox::RegisterClass<RenderTexture>(image, ns);
}

} // namespace OndraEngine
