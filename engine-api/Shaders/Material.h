// OndraEngine.Material: the handle of a material (a shader with its property values and
// keywords). Name-based members convert the name with Shader.PropertyToID first.
#pragma once

#include "engine-api/Objects/Object.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class Shader;
class Texture;

class Material : public Object {
    FERROX_CLASS(Material, Object)
public:
    using Keywords = ferrox::ArrayRef<ferrox::Ref<System::String>>;

    Material() = default;
    // The script constructors: a new material using the shader, or a copy of the source.
    void CtorWithShader(Shader* shader);
    void CtorWithMaterial(Material* source);
    static ferrox::Ref<Material> New(Shader* shader);

    ferrox::Ref<Shader> get_shader();
    void set_shader(Shader* value);
    Color get_color();
    void set_color(Color value);
    Color GetColor(System::String* propertyName);
    Color GetColorByID(std::int32_t nameID);
    void SetColor(System::String* propertyName, Color color);
    void SetColorByID(std::int32_t nameID, Color color);
    void SetVector(System::String* propertyName, Vector4 vector);
    ferrox::Ref<Texture> get_mainTexture();
    void set_mainTexture(Texture* value);
    ferrox::Ref<Texture> GetTexture(System::String* propertyName);
    ferrox::Ref<Texture> GetTextureByID(std::int32_t nameID);
    void SetTexture(System::String* propertyName, Texture* texture);
    void SetTextureByID(std::int32_t nameID, Texture* texture);
    void set_mainTextureOffset(Vector2 value);
    void SetTextureOffset(System::String* propertyName, Vector2 offset);
    void set_mainTextureScale(Vector2 value);
    void SetTextureScale(System::String* propertyName, Vector2 scale);
    void SetMatrix(System::String* propertyName, Matrix4x4 matrix);
    void SetMatrixByID(std::int32_t nameID, Matrix4x4 matrix);
    void SetFloat(System::String* propertyName, float value);
    void SetFloatByID(std::int32_t nameID, float value);
    void SetInt(System::String* propertyName, std::int32_t value);
    bool HasProperty(System::String* propertyName);
    bool HasPropertyByID(std::int32_t nameID);
    // Applies the pass to the graphics device for immediate drawing.
    bool SetPass(std::int32_t pass);
    std::int32_t get_renderQueue();
    void set_renderQueue(std::int32_t value);
    void CopyPropertiesFromMaterial(Material* mat);
    void EnableKeyword(System::String* keyword);
    Keywords get_shaderKeywords();
    void set_shaderKeywords(Keywords value);
};

} // namespace OndraEngine
