/*
 * Finds UI shaders and textures in two steps, first by the engine's own lookup and, when that
 * gives no live object, by a typed request to the built-in resources. A null name or path is
 * answered with null before either step.
 */
#include "UI/Animation/Materials/UIShaderResources.h"

#include "engine-api/Resources/Resources.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace Vorn::UIAnimation {

ferrox::Ref<OndraEngine::Shader> FindUIShader(System::String* name) {
    if (name == nullptr)
        return nullptr;
    ferrox::Ref<OndraEngine::Shader> shader = OndraEngine::Shader::Find(name);
    if (OndraEngine::IsAlive(shader))
        return shader;
    const std::string text = ferrox::ToUtf8(name);
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "Pelt/UI/UI-MaskTransition" becomes "UI-MaskTransition.shader".
    const std::string file = text.substr(text.rfind('/') + 1) + ".shader";
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Shader>());
    return OndraEngine::As<OndraEngine::Shader>(
        OndraEngine::Resources::GetBuiltinResource(type.Get(), ferrox::NewString(file).Get())
            .Get());
}

ferrox::Ref<OndraEngine::Texture2D> LoadUITexture(System::String* path) {
    if (path == nullptr)
        return nullptr;
    ferrox::Ref<OndraEngine::Texture2D> texture =
        OndraEngine::Resources::Load<OndraEngine::Texture2D>(path);
    if (OndraEngine::IsAlive(texture))
        return texture;
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Texture2D>());
    return OndraEngine::As<OndraEngine::Texture2D>(
        OndraEngine::Resources::GetBuiltinResource(type.Get(), path).Get());
}

} // namespace Vorn::UIAnimation
