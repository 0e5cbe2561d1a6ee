#pragma once
// The component that lets an object blur with its own motion: around the velocity render it
// gives the object a capture material carrying the object's transform of the previous frame
// (for skinned meshes, a frozen copy of the mesh whose tangents hold the previous pose) and
// restores the object afterwards. The engine drives it through its behaviour callbacks; one made
// with ferrox::New outside any object is driven by its caller (Awake with the object).

#include "PostProcessing/Effects/MotionBlurPostEffect.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Vector3.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Ref.h"

namespace OndraEngine {
class GameObject;
class Material;
class Mesh;
class MeshFilter;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
} // namespace OndraEngine

namespace PostProcessing {

class MotionBlurPostEffectCaptureVelocityHelper final : public OndraEngine::FerroxBehaviour,
                                                        public MotionBlurCaptureTarget {
    FERROX_CLASS(MotionBlurPostEffectCaptureVelocityHelper, OndraEngine::FerroxBehaviour)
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

    // Component callbacks; the object is the one the component sits on (null raises the null
    // reference).
    void Awake();
    void Awake(OndraEngine::GameObject* object);
    void OnEnable();
    void OnDisable();
    bool IsEnabled() const { return _enabled; }

    void PreMotionRender(OndraEngine::Matrix4x4& prevV, OndraEngine::Matrix4x4& prevVP) override;
    void PostMotionRender() override;
    static void CopyVertex(OndraEngine::Vector4& dst, const OndraEngine::Vector3& src) {
        dst.x = src.x;
        dst.y = src.y;
        dst.z = src.z;
    }

    // Null when not made or destroyed.
    OndraEngine::Material* CaptureMaterial() const;
    bool Skinning() const { return _skinning; }
    OndraEngine::Renderer* FrozenRenderer() const;
    OndraEngine::Mesh* FrozenMesh() const;

private:
    ferrox::Ref<OndraEngine::GameObject> _object;
    ferrox::Ref<OndraEngine::Renderer> _renderer;
    ferrox::Ref<OndraEngine::Transform> _transform;
    OndraEngine::Matrix4x4 _prevM{};
    bool _firstTime = true;
    bool _enabled = false;
    bool _registered = false;
    ferrox::Ref<OndraEngine::Material> _velocityCaptureMaterial;
    ferrox::ArrayRef<ferrox::Ref<OndraEngine::Material>> _oldMaterials;
    bool _skinning = false;
    ferrox::Ref<OndraEngine::SkinnedMeshRenderer> _skinningRenderer;
    ferrox::Ref<OndraEngine::Mesh> _frozenMesh;
    ferrox::Ref<OndraEngine::GameObject> _frozenObject;
    ferrox::Ref<OndraEngine::MeshFilter> _frozenMeshFilter;
    ferrox::Ref<OndraEngine::Renderer> _frozenRenderer;
    ferrox::Ref<OndraEngine::Transform> _frozenTransform;
    ferrox::ArrayRef<OndraEngine::Vector3> _prevVertices;
    ferrox::ArrayRef<OndraEngine::Vector4> _prevVerticesAsTangets;
};

} // namespace PostProcessing
