#include "engine-api/Drawing/GL.h"

#include "engine-api/Meshes/Mesh.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace GLCalls {
using ferrox::InternalCall;
constinit InternalCall<void(float, float, float)> s_Vertex3{
    "OndraEngine.GL::Vertex3(System.Single,System.Single,System.Single)"};
constinit InternalCall<void(float, float)> s_TexCoord2{
    "OndraEngine.GL::TexCoord2(System.Single,System.Single)"};
constinit InternalCall<void(std::int32_t)> s_Begin{"OndraEngine.GL::Begin(System.Int32)"};
constinit InternalCall<void()> s_End{"OndraEngine.GL::End()"};
constinit InternalCall<void()> s_LoadOrtho{"OndraEngine.GL::LoadOrtho()"};
constinit InternalCall<void(const Rect*)> s_Viewport{
    "OndraEngine.GL::INTERNAL_CALL_Viewport(OndraEngine.Rect&)"};
constinit InternalCall<void()> s_LoadIdentity{"OndraEngine.GL::LoadIdentity()"};
constinit InternalCall<void()> s_PushMatrix{"OndraEngine.GL::PushMatrix()"};
constinit InternalCall<void()> s_PopMatrix{"OndraEngine.GL::PopMatrix()"};
constinit InternalCall<void(const Matrix4x4*, std::int32_t, Matrix4x4*)> s_GPUProjection{
    "OndraEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(OndraEngine.Matrix4x4&,"
    "System.Boolean)"};
constinit InternalCall<void(std::int32_t, std::int32_t, const Color*, float)> s_Clear{
    "OndraEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,"
    "OndraEngine.Color&,System.Single)"};
constinit InternalCall<void(System::Object*, const Matrix4x4*, std::int32_t)> s_DrawMeshNow{
    "OndraEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(OndraEngine.Mesh,"
    "OndraEngine.Matrix4x4&,System.Int32)"};
} // namespace GLCalls
} // namespace

using namespace GLCalls;

void GL::Vertex3(float x, float y, float z) {
    s_Vertex3(x, y, z);
}
void GL::TexCoord2(float x, float y) {
    s_TexCoord2(x, y);
}
void GL::Begin(std::int32_t mode) {
    s_Begin(mode);
}
void GL::End() {
    s_End();
}
void GL::LoadOrtho() {
    s_LoadOrtho();
}
void GL::Viewport(Rect pixelRect) {
    s_Viewport(&pixelRect);
}
void GL::LoadIdentity() {
    s_LoadIdentity();
}
void GL::PushMatrix() {
    s_PushMatrix();
}
void GL::PopMatrix() {
    s_PopMatrix();
}
Matrix4x4 GL::GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture) {
    Matrix4x4 result{};
    s_GPUProjection(&proj, renderIntoTexture ? 1 : 0, &result);
    return result;
}
void GL::Clear(bool clearDepth, bool clearColor, Color backgroundColor) {
    ClearWithDepth(clearDepth, clearColor, backgroundColor, 1.0f);
}
void GL::ClearWithDepth(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
    s_Clear(clearDepth ? 1 : 0, clearColor ? 1 : 0, &backgroundColor, depth);
}

void Graphics::DrawMeshNow(Mesh* mesh, Matrix4x4 matrix) {
    DrawMeshNowSubMesh(mesh, matrix, -1);
}
void Graphics::DrawMeshNowSubMesh(Mesh* mesh, Matrix4x4 matrix, std::int32_t materialIndex) {
    s_DrawMeshNow(mesh, &matrix, materialIndex);
}

FERROX_DESCRIBE(GL) {
    FERROX_METHOD(builder, Vertex3, ferrox::kMethodStatic);
    FERROX_METHOD(builder, TexCoord2, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Begin, ferrox::kMethodStatic);
    FERROX_METHOD(builder, End, ferrox::kMethodStatic);
    FERROX_METHOD(builder, LoadOrtho, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Viewport, ferrox::kMethodStatic);
    FERROX_METHOD(builder, LoadIdentity, ferrox::kMethodStatic);
    FERROX_METHOD(builder, PushMatrix, ferrox::kMethodStatic);
    FERROX_METHOD(builder, PopMatrix, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetGPUProjectionMatrix, ferrox::kMethodStatic);
    builder.Def<&GL::Clear>("Clear", ferrox::kMethodStatic);
    builder.Def<&GL::ClearWithDepth>("Clear", ferrox::kMethodStatic);
}

FERROX_DESCRIBE(Graphics) {
    builder.Def<&Graphics::DrawMeshNow>("DrawMeshNow", ferrox::kMethodStatic);
}

} // namespace OndraEngine
