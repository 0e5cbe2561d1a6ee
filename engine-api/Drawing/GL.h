// OndraEngine.GL (immediate-mode drawing and the device's matrix state) and
// OndraEngine.Graphics (drawing a mesh at once with the pass last applied by Material.SetPass).
#pragma once

#include "engine-api/Values/Color.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Rect.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

class Mesh;

class GL : public System::Object {
    FERROX_CLASS(GL, System::Object)
public:
    // Begin's modes.
    static constexpr std::int32_t LINES = 1;
    static constexpr std::int32_t TRIANGLES = 4;
    static constexpr std::int32_t TRIANGLE_STRIP = 5;
    static constexpr std::int32_t QUADS = 7;

    GL() = default;
    static void Vertex3(float x, float y, float z);
    static void TexCoord2(float x, float y);
    // Another mode than the four above raises OndraException "Invalid mode for GL.Begin".
    static void Begin(std::int32_t mode);
    static void End();
    static void LoadOrtho();
    static void Viewport(Rect pixelRect);
    static void LoadIdentity();
    static void PushMatrix();
    static void PopMatrix();
    static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture);
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor);
    static void ClearWithDepth(bool clearDepth, bool clearColor, Color backgroundColor,
                               float depth);
};

class Graphics : public System::Object {
    FERROX_CLASS(Graphics, System::Object)
public:
    Graphics() = default;
    // All sub-meshes of the mesh, placed by the matrix.
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix);
    static void DrawMeshNowSubMesh(Mesh* mesh, Matrix4x4 matrix, std::int32_t materialIndex);
};

} // namespace OndraEngine
