#pragma once
// A fixed-depth stack of 4x4 matrices (16 slots). A push stores the matrix into the current
// top slot and then deepens the stack, so at most 15 pushes can be outstanding. The
// immediate-mode GL API keeps three of them (world, view, projection): GL.PushMatrix saves
// the device's matrices, GL.PopMatrix restores them.

#include "Core/Math/Matrix4x4.h"

class GfxDevice;

class MatrixStack {
public:
    static constexpr int kMaxDepth = 16;

    MatrixStack() { Reset(); }
    // Depth 1, slot 0 the identity.
    void Reset();
    // Logs "Matrix stack full depth reached" at depth 16 and changes nothing.
    void Push(const Matrix4x4f& matrix);
    // Logs "Matrix stack empty" at depth 1 and changes nothing.
    void Pop();
    const Matrix4x4f& GetTop() const { return m_Slots[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Slots[kMaxDepth];
    int m_Depth = 1;
};

// The three stacks of the GL API (world, view, projection).
MatrixStack& GetWorldMatrixStack();
MatrixStack& GetViewMatrixStack();
MatrixStack& GetProjectionMatrixStack();
// Resets the three stacks (program start).
void ResetGLMatrixStacks();
// GL.PushMatrix: pushes the device's view, world and projection matrices (in that order).
void GLPushMatrix(GfxDevice& device);
// GL.PopMatrix: pops world, view and projection, then sets the device's view, world and
// projection matrices from the three tops (in that order).
void GLPopMatrix(GfxDevice& device);
