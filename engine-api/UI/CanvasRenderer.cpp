#include "engine-api/UI/CanvasRenderer.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace OndraEngine {

namespace {
namespace CanvasRendererCalls {
using Self = System::Object*;
using ferrox::InternalCall;
constinit InternalCall<void(Self, const Color*)> s_SetColor{
    "OndraEngine.CanvasRenderer::INTERNAL_CALL_SetColor(OndraEngine.CanvasRenderer,"
    "OndraEngine.Color&)"};
constinit InternalCall<Color(Self)> s_GetColor{"OndraEngine.CanvasRenderer::GetColor()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetIsMask{
    "OndraEngine.CanvasRenderer::set_isMask(System.Boolean)"};
constinit InternalCall<void(Self, Self, Self)> s_SetMaterial{
    "OndraEngine.CanvasRenderer::SetMaterial(OndraEngine.Material,OndraEngine.Texture)"};
constinit InternalCall<void(Self, Self)> s_SetVertices{
    "OndraEngine.CanvasRenderer::SetVerticesInternal(System.Object)"};
constinit InternalCall<void(Self, Self, std::int32_t)> s_SetVerticesArray{
    "OndraEngine.CanvasRenderer::SetVerticesInternalArray(OndraEngine.UIVertex[],System.Int32)"};
constinit InternalCall<void(Self)> s_Clear{"OndraEngine.CanvasRenderer::Clear()"};
constinit InternalCall<std::int32_t(Self)> s_AbsoluteDepth{
    "OndraEngine.CanvasRenderer::get_absoluteDepth()"};
} // namespace CanvasRendererCalls
} // namespace

void CanvasRenderer::SetColor(Color color) {
    INTERNAL_CALL_SetColor(this, &color);
}
void CanvasRenderer::INTERNAL_CALL_SetColor(CanvasRenderer* self, Color* color) {
    CanvasRendererCalls::s_SetColor(self, color);
}
Color CanvasRenderer::GetColor() {
    return CanvasRendererCalls::s_GetColor(this);
}
void CanvasRenderer::set_isMask(bool value) {
    CanvasRendererCalls::s_SetIsMask(this, value ? 1 : 0);
}
void CanvasRenderer::SetMaterial(Material* material, Texture* texture) {
    CanvasRendererCalls::s_SetMaterial(this, material, texture);
}
void CanvasRenderer::WarnTooManyVertices() {
    Debug::LogWarning(ferrox::NewString("Number of vertices set exceeds " +
                                        std::to_string(kMaxVertices) +
                                        ", rendering of this element will be skipped")
                          .Get(),
                      this);
}
void CanvasRenderer::SetVertices(VertexList* vertices) {
    if (vertices != nullptr && vertices->Count() > kMaxVertices) {
        WarnTooManyVertices();
        vertices->Clear();
    }
    SetVerticesInternal(vertices);
}
void CanvasRenderer::SetVerticesArray(ferrox::ArrayRef<UIVertex> vertices, std::int32_t size) {
    if (size > kMaxVertices) {
        WarnTooManyVertices();
        size = 0;
    }
    SetVerticesInternalArray(vertices, size);
}
void CanvasRenderer::SetVerticesInternal(System::Object* vertices) {
    CanvasRendererCalls::s_SetVertices(this, vertices);
}
void CanvasRenderer::SetVerticesInternalArray(ferrox::ArrayRef<UIVertex> vertices,
                                              std::int32_t size) {
    CanvasRendererCalls::s_SetVerticesArray(this, vertices.Get(), size);
}
void CanvasRenderer::Clear() {
    CanvasRendererCalls::s_Clear(this);
}
std::int32_t CanvasRenderer::get_absoluteDepth() {
    return CanvasRendererCalls::s_AbsoluteDepth(this);
}

FERROX_DESCRIBE(CanvasRenderer) {
    FERROX_METHOD(builder, SetColor);
    FERROX_METHOD(builder, GetColor);
    FERROX_METHOD(builder, set_isMask);
    FERROX_METHOD(builder, SetMaterial);
    FERROX_METHOD(builder, SetVertices);
    builder.Def<&CanvasRenderer::SetVerticesArray>("SetVertices");
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, get_absoluteDepth);
    FERROX_METHOD(builder, INTERNAL_CALL_SetColor);
    FERROX_METHOD(builder, SetVerticesInternal);
    FERROX_METHOD(builder, SetVerticesInternalArray);
}

} // namespace OndraEngine
