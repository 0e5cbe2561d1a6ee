#pragma once
// The camera depth and depth-normals textures: before a camera renders, the opaque visible
// objects are drawn with the engine's depth shaders (as replacement shaders with the tag
// "RenderType") into temporary render textures that become the global textures
// "_CameraDepthTexture" and "_CameraDepthNormalsTexture". Main thread only.

#include "seams/ServiceSlot.h"

class Camera;
class Shader;
struct CullResults;

enum DepthTextureModeBits { kDepthTextureDepth = 1, kDepthTextureDepthNormals = 2 };
enum DepthTextureFormat { kDepthTextureColorFormat = 0, kDepthTextureDepthFormat = 1 };

// What the depth textures ask of render textures and capabilities (the render-texture module
// provides it; a service slot). Null: render textures unavailable, so nothing is rendered.
// The depth shaders themselves are found by name among the loaded shaders.
class DepthTextureServices {
public:
    virtual ~DepthTextureServices() = default;
    // Render textures usable, shader level 20 or more, the depth render-texture format.
    virtual bool CanRenderDepthTextures() = 0;
    virtual bool HasNativeDepthTextures() = 0;
    // A temporary texture of the camera's size with a 16-bit depth buffer, one sample, point
    // filtered; made the active target and cleared (colour, depth 1, stencil 0). Null when none.
    virtual void* BeginDepthTexture(Camera& camera, int format, const float clearColor[4]) = 0;
    virtual void Release(void* texture) = 0;
    virtual void SetGlobalTexture(const char* name, void* texture) = 0;
    // Device kinds 8, 10 and 11: the camera's last render target becomes active again.
    virtual void RestoreCameraTarget(Camera& camera) = 0;
};
class NullDepthTextureServices : public DepthTextureServices {
public:
    bool CanRenderDepthTextures() override { return false; }
    bool HasNativeDepthTextures() override { return false; }
    void* BeginDepthTexture(Camera&, int, const float*) override { return nullptr; }
    void Release(void*) override {}
    void SetGlobalTexture(const char*, void*) override {}
    void RestoreCameraTarget(Camera&) override {}
};
ServiceSlot<DepthTextureServices>& DepthTextureServicesSlot();

// The camera's textures of this render (returned to the pool after it).
struct CameraDepthTextures {
    void* depth = nullptr;
    void* depthNormals = nullptr;
    void Release();
};

// "Hidden/Camera-DepthTexture" and "Hidden/Camera-DepthNormalTexture" by name; null when
// missing or not supported here.
Shader* GetCameraDepthTextureShader();
Shader* GetCameraDepthNormalsTextureShader();

// Renders the textures the camera's depth-texture mode asks for (and the soft-particle
// keyword); the light pre-pass supplies its own.
void RenderCameraDepthTextures(Camera& camera, CullResults& results, CameraDepthTextures& textures);
