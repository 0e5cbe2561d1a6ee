#include "PostProcessing/Effects/MotionBlurCapture.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "PostProcessing/PostEffect.h"
#include "PostProcessing/PostProcessShading.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"

#include <string>

namespace PostProcessing {

namespace {

Matrix4x4f LocalToWorld(Transform& transform) {
    Matrix4x4f m;
    transform.GetLocalToWorldMatrix(m);
    return m;
}

// The mesh's vertex positions.
std::vector<Vector3f> Positions(const Mesh& mesh) {
    const VertexData& data = mesh.GetVertexData();
    std::vector<Vector3f> out;
    out.reserve(static_cast<size_t>(mesh.GetVertexCount()));
    auto end = data.GetChannelEnd<Vector3f>(kShaderChannelVertex);
    for (auto it = data.GetChannelIterator<Vector3f>(kShaderChannelVertex); it != end; ++it)
        out.push_back(*it);
    return out;
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f out = a;
    out *= b;
    return out;
}

} // namespace

MotionBlurPostEffectCaptureVelocityHelper::MotionBlurPostEffectCaptureVelocityHelper() {
    _prevM.SetIdentity();
}

MotionBlurPostEffectCaptureVelocityHelper::~MotionBlurPostEffectCaptureVelocityHelper() {
    if (_enabled)
        OnDisable();
}

void MotionBlurPostEffectCaptureVelocityHelper::Awake(GameObject& object) {
    _object = &object;
    _transform = static_cast<Transform*>(object.GetTransformComponent());
}

void MotionBlurPostEffectCaptureVelocityHelper::OnEnable() {
    if (_object == nullptr)
        return;
    _renderer = static_cast<Renderer*>(_object->QueryComponentOfClass(Renderer::kClassID));
    if (_renderer == nullptr) {
        ONDRA_WARNING(std::string(CLASS_NAME) + ": " + _object->GetName() +
                      " ignored for motion blur - does not have a renderer");
        _enabled = false;
        return;
    }
    _enabled = true;
    MotionBlurPostEffect::RegisterObject(this);
    _registered = true;
    _firstTime = true;
    // The dummy shaders are looked up by name on every enable (through the effect material's
    // creation) rather than kept from the first: a kept pointer would outlive an engine
    // restart.
    _skinning = _renderer->GetClassID() == SkinnedMeshRenderer::kClassID;
    const std::string name = _object->GetName();
    if (_skinning) {
        _skinningRenderer = static_cast<SkinnedMeshRenderer*>(_renderer);
        _velocityCaptureMaterial =
            CreateEngineEffectMaterial(MOTION_BLUR_DUMMY_SKINNED_SHADER,
                                       name + " [Capture Velocity Field Material] " + CLASS_NAME);
        _frozenMesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        if (_frozenMesh != nullptr)
            _frozenMesh->SetName((name + " [frozen Mesh] " + CLASS_NAME).c_str());
        const std::string frozenName = name + " [frozen] " + CLASS_NAME;
        _frozenObject =
            CreateGameObjectWithFlags(frozenName.c_str(), true, kHideAndDontSave, "Transform",
                                      "MeshFilter", "MeshRenderer", nullptr);
        if (_frozenObject != nullptr) {
            _frozenTransform = static_cast<Transform*>(_frozenObject->GetTransformComponent());
            _frozenMeshFilter = static_cast<MeshFilter*>(
                _frozenObject->QueryComponentExactClass(MeshFilter::kClassID));
            _frozenRenderer = static_cast<Renderer*>(
                _frozenObject->QueryComponentExactClass(MeshRenderer::kClassID));
            _frozenMeshFilter->SetHideFlags(kHideAndDontSave);
            _frozenRenderer->SetHideFlags(kHideAndDontSave);
            if (_frozenMesh != nullptr)
                _frozenMeshFilter->SetSharedMesh(_frozenMesh->GetInstanceID());
            _frozenRenderer->SetMaterialCount(1);
            if (_velocityCaptureMaterial != nullptr)
                _frozenRenderer->SetMaterial(_velocityCaptureMaterial->GetInstanceID(), 0);
            _frozenRenderer->SetEnabled(false);
        }
    } else {
        _velocityCaptureMaterial = CreateEngineEffectMaterial(
            MOTION_BLUR_DUMMY_SHADER, name + " [Capture Velocity Field Material] " + CLASS_NAME);
    }
}

void MotionBlurPostEffectCaptureVelocityHelper::OnDisable() {
    if (_skinning) {
        if (_frozenObject != nullptr)
            DestroyObjectHighLevel(_frozenObject);
        if (_frozenMesh != nullptr)
            DestroySingleObject(_frozenMesh);
        _frozenObject = nullptr;
        _frozenMesh = nullptr;
        _skinningRenderer = nullptr;
        _frozenMeshFilter = nullptr;
        _frozenRenderer = nullptr;
        _frozenTransform = nullptr;
        _prevVertices.clear();
        _prevVerticesAsTangets.clear();
        _skinning = false;
    }
    DestroyEngineEffectMaterial(_velocityCaptureMaterial);
    if (_registered)
        MotionBlurPostEffect::DeregisterObject(this);
    _registered = false;
    _enabled = false;
}

void MotionBlurPostEffectCaptureVelocityHelper::PreMotionRender(Matrix4x4f& prevV,
                                                                Matrix4x4f& prevVP) {
    if (_transform == nullptr || _renderer == nullptr)
        return;
    if (_firstTime)
        _prevM = LocalToWorld(*_transform);
    if (_velocityCaptureMaterial != nullptr) {
        _velocityCaptureMaterial->SetMatrix(PropertyID("_PREV_MV"), Product(prevV, _prevM).m_Data);
        _velocityCaptureMaterial->SetMatrix(PropertyID("_PREV_MVP"),
                                            Product(prevVP, _prevM).m_Data);
    }
    if (_skinning) {
        _renderer->SetEnabled(false);
        if (_frozenRenderer != nullptr)
            _frozenRenderer->SetEnabled(true);
        if (_frozenTransform != nullptr) {
            _frozenTransform->SetPosition(_transform->GetPosition());
            _frozenTransform->SetRotation(_transform->GetRotation());
            _frozenTransform->SetLocalScale(_transform->GetLocalScale());
        }
        if (_frozenMesh != nullptr && _skinningRenderer != nullptr) {
            _skinningRenderer->BakeMesh(*_frozenMesh);
            const int n = _frozenMesh->GetVertexCount();
            if (_firstTime) {
                _prevVertices = Positions(*_frozenMesh);
                _prevVerticesAsTangets.assign(static_cast<size_t>(n), Vector4f(0, 0, 0, 1));
            }
            // The tangent array keeps the size of the first capture; a mesh that changed its
            // vertex count since then takes its current pose as the previous one.
            if (_prevVertices.size() != _prevVerticesAsTangets.size() ||
                static_cast<int>(_prevVerticesAsTangets.size()) != n) {
                _prevVertices = Positions(*_frozenMesh);
                _prevVerticesAsTangets.assign(static_cast<size_t>(n), Vector4f(0, 0, 0, 1));
            }
            for (size_t i = 0; i < _prevVertices.size(); ++i)
                CopyVertex(_prevVerticesAsTangets[i], _prevVertices[i]);
            _frozenMesh->SetTangents(_prevVerticesAsTangets.data(),
                                     static_cast<int>(_prevVerticesAsTangets.size()));
        }
        _firstTime = false;
        return;
    }
    _oldMaterials.clear();
    for (int i = 0; i < _renderer->GetMaterialCount(); ++i)
        _oldMaterials.push_back(_renderer->GetMaterial(i));
    _renderer->SetMaterialCount(1);
    _renderer->SetMaterial(
        _velocityCaptureMaterial != nullptr ? _velocityCaptureMaterial->GetInstanceID() : 0, 0);
    _firstTime = false;
}

void MotionBlurPostEffectCaptureVelocityHelper::PostMotionRender() {
    if (_transform == nullptr || _renderer == nullptr)
        return;
    _prevM = LocalToWorld(*_transform);
    if (_skinning) {
        if (_frozenMesh != nullptr)
            _prevVertices = Positions(*_frozenMesh);
        _renderer->SetEnabled(true);
        if (_frozenRenderer != nullptr)
            _frozenRenderer->SetEnabled(false);
        return;
    }
    _renderer->SetMaterialCount(static_cast<int>(_oldMaterials.size()));
    for (size_t i = 0; i < _oldMaterials.size(); ++i)
        _renderer->SetMaterial(_oldMaterials[i], static_cast<int>(i));
}

} // namespace PostProcessing
