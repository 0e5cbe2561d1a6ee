#pragma once
// The component that lets an object blur with its own motion: around the velocity render it
// gives the object a capture material carrying the object's transform of the previous frame
// (for skinned meshes, a frozen copy of the mesh whose tangents hold the previous pose) and
// restores the object afterwards.

#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "Core/Math/Vector4.h"
#include "PostProcessing/Effects/MotionBlurPostEffect.h"

#include <vector>

class GameObject;
class Mesh;
class MeshFilter;
class Renderer;
class Shader;
class SkinnedMeshRenderer;
class Transform;

namespace PostProcessing {

class MotionBlurPostEffectCaptureVelocityHelper final : public MotionBlurCaptureTarget {
public:
    static constexpr const char* MOTION_BLUR_DUMMY_SHADER =
        "Kelmira/Post Effect/Motion Blur (Dummy)";
    static constexpr const char* MOTION_BLUR_DUMMY_SKINNED_SHADER =
        "Kelmira/Post Effect/Motion Blur (Dummy Skinned)";
    static constexpr const char* CLASS_NAME = "MotionBlurPostEffectCaptureVelocityHelper";

    MotionBlurPostEffectCaptureVelocityHelper();
    ~MotionBlurPostEffectCaptureVelocityHelper() override;
    MotionBlurPostEffectCaptureVelocityHelper(const MotionBlurPostEffectCaptureVelocityHelper&) =
        delete;
    MotionBlurPostEffectCaptureVelocityHelper&
    operator=(const MotionBlurPostEffectCaptureVelocityHelper&) = delete;

    // Component callbacks; the object is the one the component sits on.
    void Awake(GameObject& object);
    void OnEnable();
    void OnDisable();
    bool IsEnabled() const { return _enabled; }

    void PreMotionRender(Matrix4x4f& prevV, Matrix4x4f& prevVP) override;
    void PostMotionRender() override;
    static void CopyVertex(Vector4f& dst, const Vector3f& src) {
        dst.x = src.x;
        dst.y = src.y;
        dst.z = src.z;
    }

    Ondra::Material* CaptureMaterial() const { return _velocityCaptureMaterial; }
    bool Skinning() const { return _skinning; }
    Renderer* FrozenRenderer() const { return _frozenRenderer; }
    Mesh* FrozenMesh() const { return _frozenMesh; }

private:
    GameObject* _object = nullptr;
    Renderer* _renderer = nullptr;
    Transform* _transform = nullptr;
    Matrix4x4f _prevM;
    bool _firstTime = true;
    bool _enabled = false;
    bool _registered = false;
    Ondra::Material* _velocityCaptureMaterial = nullptr;
    std::vector<int> _oldMaterials;
    bool _skinning = false;
    SkinnedMeshRenderer* _skinningRenderer = nullptr;
    Mesh* _frozenMesh = nullptr;
    GameObject* _frozenObject = nullptr;
    MeshFilter* _frozenMeshFilter = nullptr;
    Renderer* _frozenRenderer = nullptr;
    Transform* _frozenTransform = nullptr;
    std::vector<Vector3f> _prevVertices;
    std::vector<Vector4f> _prevVerticesAsTangets;
};

} // namespace PostProcessing
