/*
 * Serves the script's immediate-mode drawing, matrix, viewport and clear calls by passing them to
 * the graphics device or to helpers that work on it. State such as the open primitive, the
 * matrices and the current pass lives outside these functions, so results depend on call order:
 * vertices go between Begin and End, and a mesh draw needs a pass set first. Matrices, rectangles
 * and colours are converted to the native form before the call.
 */
#include "Camera/ScriptBindings/GLBindings.h"

#include "Camera/CameraUtils.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Rect.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Meshes/Mesh.h"
#include "RenderTextures/MatrixStack.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "engine-api/Values/ValueTypes.h"

#include <cstdint>
#include <cstring>

namespace {

using OndraEngine::Color;
using OndraEngine::Matrix4x4;
using OndraEngine::Rect;

// Copies the bytes unchanged, so both matrix types must store their 16 floats in the same order.
Matrix4x4f ToNative(const Matrix4x4* matrix) {
    Matrix4x4f out;
    std::memcpy(out.m_Data, matrix, sizeof(float) * 16);
    return out;
}

// --- OndraEngine.GL ---

void GL_Vertex3(float x, float y, float z) {
    GetGfxDevice().ImmediateVertex(x, y, z);
}

void GL_TexCoord2(float x, float y) {
    // The third coordinate, which the script call lacks, is 0.
    GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f);
}

// The script's modes (lines 1, triangles 4, strip 5, quads 7) as the device's primitives.
void GL_Begin(std::int32_t mode) {
    int primitive = 0;
    switch (mode) {
    case 4:
        primitive = 0;
        break;
    case 5:
        primitive = 1;
        break;
    case 7:
        primitive = 2;
        break;
    case 1:
        primitive = 3;
        break;
    default:
        // Raises before anything reaches the device: mode 7 begins primitive 2, while mode 2 ends
        // here.
        RaiseEngineException("%s", "Invalid mode for GL.Begin");
    }
    GetGfxDevice().ImmediateBegin(primitive);
}

void GL_End() {
    GetGfxDevice().ImmediateEnd();
}

void GL_LoadOrtho() {
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, GetGfxDevice());
}

void GL_Viewport(const Rect* rect) {
    SetGLViewport(Rectf(rect->m_XMin, rect->m_YMin, rect->m_Width, rect->m_Height));
}

void GL_LoadIdentity() {
    Matrix4x4f identity;
    identity.SetIdentity();
    // Only the view matrix is set here, not the projection.
    GetGfxDevice().SetViewMatrix(identity.m_Data);
}

void GL_PushMatrix() {
    GLPushMatrix(GetGfxDevice());
}

void GL_PopMatrix() {
    GLPopMatrix(GetGfxDevice());
}

void GL_GetGPUProjectionMatrix(const Matrix4x4* projection, std::int32_t renderIntoTexture,
                               Matrix4x4* result) {
    const GfxDevice& device = GetGfxDevice();
    // The last argument below is true only when the device lacks the OpenGL convention and the
    // script asks for a texture target; on a device with that convention renderIntoTexture makes
    // no difference.
    const bool glConvention = device.UsesOpenGLTextureCoords();
    const Matrix4x4f m = CalculateDeviceProjectionMatrix(ToNative(projection), glConvention,
                                                         !glConvention && renderIntoTexture != 0);
    std::memcpy(result, m.m_Data, sizeof(float) * 16);
}

void GL_Internal_Clear(std::int32_t clearDepth, std::int32_t clearColor, const Color* color,
                       float depth) {
    // Colour adds the value 1 and depth adds 2 and 4 together, so asking for both gives 7 and for
    // neither gives 0.
    std::uint32_t flags = 0;
    if (clearColor != 0)
        flags |= 1;
    if (clearDepth != 0)
        flags |= 6;
    const float rgba[4] = {color->r, color->g, color->b, color->a};
    ClearCurrentRenderTarget(flags, rgba, depth, 0);
}

// --- OndraEngine.Graphics ---

void Graphics_Internal_DrawMeshNow2(ScriptingObjectPtr mesh, const Matrix4x4* matrix,
                                    std::int32_t subMeshIndex) {
    // The channels come from the script's last pass. They are checked before the mesh is resolved,
    // so without a pass the call logs and returns even for a bad mesh; with one, a bad mesh
    // raises.
    const ChannelAssigns* channels = GetLastScriptPassChannels();
    if (channels == nullptr) {
        ONDRA_ERROR("DrawMesh requires material.SetPass before!");
        return;
    }
    Mesh& native = *static_cast<Mesh*>(ScriptingObjectToObjectOrRaise(mesh, ClassID_Mesh));
    DrawMeshNow(*channels, native, ToNative(matrix), subMeshIndex, 0);
}

const InternalCallEntry kGLCalls[] = {
    InternalCallEntry("OndraEngine.GL::Vertex3", &GL_Vertex3),
    InternalCallEntry("OndraEngine.GL::TexCoord2", &GL_TexCoord2),
    InternalCallEntry("OndraEngine.GL::Begin", &GL_Begin),
    InternalCallEntry("OndraEngine.GL::End", &GL_End),
    InternalCallEntry("OndraEngine.GL::LoadOrtho", &GL_LoadOrtho),
    InternalCallEntry("OndraEngine.GL::INTERNAL_CALL_Viewport", &GL_Viewport),
    InternalCallEntry("OndraEngine.GL::LoadIdentity", &GL_LoadIdentity),
    InternalCallEntry("OndraEngine.GL::PushMatrix", &GL_PushMatrix),
    InternalCallEntry("OndraEngine.GL::PopMatrix", &GL_PopMatrix),
    InternalCallEntry("OndraEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix",
                      &GL_GetGPUProjectionMatrix),
    InternalCallEntry("OndraEngine.GL::INTERNAL_CALL_Internal_Clear", &GL_Internal_Clear),
    InternalCallEntry("OndraEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2",
                      &Graphics_Internal_DrawMeshNow2),
};

} // namespace

std::span<const InternalCallEntry> GLInternalCalls() {
    return kGLCalls;
}

// Reached through the registration list, to which AddCameraBindings adds it after the camera's own
// group.
void RegisterGLBindings() {
    RegisterInternalCalls(kGLCalls);
}
