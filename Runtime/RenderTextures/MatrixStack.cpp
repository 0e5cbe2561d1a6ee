/*
 * Saves and restores the world, view and projection matrices of the graphics device through three
 * file-wide stacks. A push copies the device's matrices in, and the matching pop uncovers them and
 * writes them back.
 */
#include "RenderTextures/MatrixStack.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"

#include <cstring>

void MatrixStack::Reset() {
    m_Depth = 1;
    m_Slots[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix) {
    if (m_Depth >= kMaxDepth) {
        ONDRA_ERROR("Matrix stack full depth reached");
        return;
    }
    // The newly uncovered slot is not written, so GetTop() returns old contents until the next pop
    // or reset.
    m_Slots[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop() {
    if (m_Depth <= 1) {
        ONDRA_ERROR("Matrix stack empty");
        return;
    }
    --m_Depth;
}

namespace {

MatrixStack g_World, g_View, g_Projection;

Matrix4x4f FromFloats(const float* values) {
    Matrix4x4f m;
    std::memcpy(m.m_Data, values, sizeof(m.m_Data));
    return m;
}

} // namespace

MatrixStack& GetWorldMatrixStack() {
    return g_World;
}
MatrixStack& GetViewMatrixStack() {
    return g_View;
}
MatrixStack& GetProjectionMatrixStack() {
    return g_Projection;
}

void ResetGLMatrixStacks() {
    g_World.Reset();
    g_View.Reset();
    g_Projection.Reset();
}

void GLPushMatrix(GfxDevice& device) {
    g_View.Push(FromFloats(device.GetViewMatrix()));
    g_World.Push(FromFloats(device.GetWorldMatrix()));
    g_Projection.Push(FromFloats(device.GetProjectionMatrix()));
}

void GLPopMatrix(GfxDevice& device) {
    g_World.Pop();
    g_View.Pop();
    g_Projection.Pop();
    // These calls run even when the pops were refused at depth 1; slot 0 then goes to the device.
    device.SetViewMatrix(g_View.GetTop().m_Data);
    device.SetWorldMatrix(g_World.GetTop().m_Data);
    device.SetProjectionMatrix(g_Projection.GetTop().m_Data);
}
