// OndraEngine.Shader: the handle of a shader; static members find shaders by name and set
// global keywords and properties.
#pragma once

#include "engine-api/Objects/Object.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Vector4.h"

#include <cstdint>

namespace OndraEngine {

class Texture;

class Shader : public Object {
    FERROX_CLASS(Shader, Object)
public:
    Shader() = default;

    // The shader of that name, else the shader of the name's built-in alias, else null.
    static ferrox::Ref<Shader> Find(System::String* name);
    // The property's ID (made on first use); -1 for null.
    static std::int32_t PropertyToID(System::String* name);
    static void EnableKeyword(System::String* keyword);
    static void DisableKeyword(System::String* keyword);
    static void SetGlobalColor(System::String* propertyName, Color color);
    static void SetGlobalColorByID(std::int32_t nameID, Color color);
    static void SetGlobalVector(System::String* propertyName, Vector4 vec);
    static void SetGlobalTexture(System::String* propertyName, Texture* tex);
    static void SetGlobalTextureByID(std::int32_t nameID, Texture* tex);
};

} // namespace OndraEngine
