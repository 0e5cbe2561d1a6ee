// OndraEngine.CanvasRenderer: the per-element renderer of a canvas that receives vertices,
// colour and material. Vertices cross as the raw records of the list's or array's storage; more
// than 65535 of them are refused with a warning before they reach the native side.
#pragma once

#include "engine-api/Objects/Component.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class Material;
class Texture;

class CanvasRenderer : public Component {
    FERROX_CLASS(CanvasRenderer, Component)
public:
    using VertexList = System::Collections::Generic::List<UIVertex>;
    static constexpr std::int32_t kMaxVertices = 65535;

    CanvasRenderer() = default;

    void SetColor(Color color);
    Color GetColor();
    void set_isMask(bool value);
    void SetMaterial(Material* material, Texture* texture);
    // More than 65535 vertices: a warning, and the list is emptied; the list always goes on.
    void SetVertices(VertexList* vertices);
    // A size above 65535: the same warning, and no vertices.
    void SetVerticesArray(ferrox::ArrayRef<UIVertex> vertices, std::int32_t size);
    void Clear();
    // The element's depth in its canvas; -1 outside any canvas.
    std::int32_t get_absoluteDepth();

    static void INTERNAL_CALL_SetColor(CanvasRenderer* self, Color* color);
    void SetVerticesInternal(System::Object* vertices);
    void SetVerticesInternalArray(ferrox::ArrayRef<UIVertex> vertices, std::int32_t size);

private:
    void WarnTooManyVertices();
};

} // namespace OndraEngine
