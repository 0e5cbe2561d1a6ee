/*
 * Feeds an object's own movement into the velocity render by remembering where it stood, and for
 * skinned meshes how it was posed, when the last render ended. Awake stores the object, OnEnable
 * builds the capture material and joins the list MotionBlurPostEffect walks, and OnDisable undoes
 * both. In between, each velocity render is bracketed by a pair of calls: PreMotionRender hands
 * the old state to the material and swaps the object's look, then PostMotionRender records the new
 * state and swaps it back. The swap and the recorded state rely on the two calls staying paired
 * and in that order.
 */
#include "PostProcessing/Effects/MotionBlurCapture.h"

#include "Foundation/Logging/EngineLog.h"
#include "PostProcessing/PostEffect.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace PostProcessing {

using OndraEngine::As;
using OndraEngine::GameObject;
using OndraEngine::HideFlags;
using OndraEngine::IsAlive;
using OndraEngine::Material;
using OndraEngine::Matrix4x4;
using OndraEngine::Mesh;
using OndraEngine::MeshFilter;
using OndraEngine::MeshRenderer;
using OndraEngine::Renderer;
using OndraEngine::SkinnedMeshRenderer;
using OndraEngine::Transform;
using OndraEngine::Vector4;

namespace {

Matrix4x4 Identity() {
    Matrix4x4 m{};
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

// A handle can be non-null while its engine object is already destroyed, so callers get a usable
// pointer or null and need only one test.
template <class T> T* Live(const ferrox::Ref<T>& handle) {
    return IsAlive(handle) ? handle.Get() : nullptr;
}

// A null array counts as length 0, so the size checks in PreMotionRender also work before the
// first capture.
template <class E> std::int32_t LengthOf(const ferrox::ArrayRef<E>& values) {
    return values != nullptr ? values.Length() : 0;
}

// The w of 1 makes each tangent a position that a matrix can translate. CopyVertex writes x, y and
// z only, so the w set here lasts as long as the array does.
ferrox::ArrayRef<Vector4> RestTangents(std::int32_t count) {
    auto tangents = ferrox::ArrayRef<Vector4>::New(count);
    for (Vector4& tangent : tangents)
        tangent = Vector4(0, 0, 0, 1);
    return tangents;
}

} // namespace

// Identity is only a starting value: the first PreMotionRender after an enable replaces it with
// the object's real matrix.
MotionBlurPostEffectCaptureVelocityHelper::MotionBlurPostEffectCaptureVelocityHelper()
    : _prevM(Identity()) {}

// The effect's list holds raw pointers, so a component destroyed while enabled has to leave it
// here, or the next velocity render would call into freed memory.
MotionBlurPostEffectCaptureVelocityHelper::~MotionBlurPostEffectCaptureVelocityHelper() {
    if (_enabled)
        OnDisable();
}

Material* MotionBlurPostEffectCaptureVelocityHelper::CaptureMaterial() const {
    return Live(_velocityCaptureMaterial);
}

Renderer* MotionBlurPostEffectCaptureVelocityHelper::FrozenRenderer() const {
    return Live(_frozenRenderer);
}

Mesh* MotionBlurPostEffectCaptureVelocityHelper::FrozenMesh() const {
    return Live(_frozenMesh);
}

void MotionBlurPostEffectCaptureVelocityHelper::Awake() {
    Awake(get_gameObject().Get());
}

// Must run before OnEnable, which returns without doing anything while no live object is stored.
void MotionBlurPostEffectCaptureVelocityHelper::Awake(GameObject* object) {
    if (object == nullptr)
        ferrox::RaiseNullReference();
    _object = object;
    _transform = object->get_transform();
}

void MotionBlurPostEffectCaptureVelocityHelper::OnEnable() {
    GameObject* object = Live(_object);
    if (object == nullptr)
        return;
    const std::string name = ferrox::ToUtf8(object->get_name().Get());
    _renderer = object->GetComponent<Renderer>();
    // Drops a dead handle as well, so the field is either null or a renderer that was alive at
    // enable time.
    if (!IsAlive(_renderer)) {
        _renderer = nullptr;
        Vorn::Diagnostics::GetEngineLog().debugLog(
            Vorn::Diagnostics::LogType::Warning,
            std::string(CLASS_NAME) + ": " + name +
                " ignored for motion blur - does not have a renderer",
            nullptr);
        // Cleared before set_enabled, so neither IsEnabled nor the destructor treats the component
        // as enabled.
        _enabled = false;
        if (Object::op_Implicit(this))
            set_enabled(false);
        return;
    }
    _enabled = true;
    MotionBlurPostEffect::RegisterObject(this);
    _registered = true;
    // The object may have moved while disabled. Starting afresh keeps that whole distance from
    // showing up as one frame of motion.
    _firstTime = true;
    // The dummy shaders are looked up by name on every enable (through the effect material's
    // creation) rather than kept from the first: a kept handle would outlive an engine restart.
    _skinningRenderer = As<SkinnedMeshRenderer>(_renderer.Get());
    // Chosen once per enable; PreMotionRender, PostMotionRender and OnDisable all take their
    // branch from this flag.
    _skinning = _skinningRenderer != nullptr;
    const std::string materialName = name + " [Capture Velocity Field Material] " + CLASS_NAME;
    if (_skinning) {
        _velocityCaptureMaterial =
            CreateEffectMaterial(MOTION_BLUR_DUMMY_SKINNED_SHADER, materialName);
        // BakeMesh refills this mesh with the current pose on every capture, which leaves its
        // tangents free to carry the previous pose.
        _frozenMesh = Mesh::New();
        _frozenMesh->set_name(ferrox::NewString(name + " [frozen Mesh] " + CLASS_NAME).Get());
        _frozenObject = GameObject::New(ferrox::NewString(name + " [frozen] " + CLASS_NAME).Get());
        _frozenObject->set_hideFlags(HideFlags::HideAndDontSave);
        _frozenTransform = _frozenObject->get_transform();
        _frozenMeshFilter = _frozenObject->AddComponent<MeshFilter>();
        _frozenRenderer = _frozenObject->AddComponent<MeshRenderer>();
        _frozenMeshFilter->set_hideFlags(HideFlags::HideAndDontSave);
        _frozenRenderer->set_hideFlags(HideFlags::HideAndDontSave);
        _frozenMeshFilter->set_sharedMesh(_frozenMesh.Get());
        _frozenRenderer->set_sharedMaterial(_velocityCaptureMaterial.Get());
        _frozenRenderer->set_enabled(false);
    } else {
        _velocityCaptureMaterial = CreateEffectMaterial(MOTION_BLUR_DUMMY_SHADER, materialName);
    }
}

void MotionBlurPostEffectCaptureVelocityHelper::OnDisable() {
    if (_skinning) {
        if (GameObject* frozen = Live(_frozenObject))
            OndraEngine::Object::DestroyImmediate(frozen);
        if (Mesh* mesh = Live(_frozenMesh))
            OndraEngine::Object::DestroyImmediate(mesh);
        _frozenObject = nullptr;
        _frozenMesh = nullptr;
        _skinningRenderer = nullptr;
        _frozenMeshFilter = nullptr;
        _frozenRenderer = nullptr;
        _frozenTransform = nullptr;
        _prevVertices = nullptr;
        _prevVerticesAsTangets = nullptr;
        _skinning = false;
    }
    DestroyEffectMaterial(_velocityCaptureMaterial);
    if (_registered)
        MotionBlurPostEffect::DeregisterObject(this);
    _registered = false;
    _enabled = false;
}

// Gives the material last frame's matrices, then makes the object draw with it. A missing
// transform or renderer leaves the object untouched, and PostMotionRender makes the same test
// before restoring.
void MotionBlurPostEffectCaptureVelocityHelper::PreMotionRender(Matrix4x4& prevV,
                                                                Matrix4x4& prevVP) {
    Transform* transform = Live(_transform);
    Renderer* renderer = Live(_renderer);
    if (transform == nullptr || renderer == nullptr)
        return;
    // With no earlier frame, the current matrix stands in for the previous one, so the object
    // itself contributes no motion.
    if (_firstTime)
        _prevM = transform->get_localToWorldMatrix();
    if (Material* material = CaptureMaterial()) {
        // Matrices apply right to left: _prevM takes a vertex from object space to last frame's
        // world position, then prevV or prevVP takes it to last frame's view or clip space. An
        // object that moved from x = 1 to x = 3 under a still camera thus yields the clip position
        // for x = 1.
        material->SetMatrix(ferrox::NewString("_PREV_MV").Get(), prevV * _prevM);
        material->SetMatrix(ferrox::NewString("_PREV_MVP").Get(), prevVP * _prevM);
    }
    if (_skinning) {
        renderer->set_enabled(false);
        if (Renderer* frozen = FrozenRenderer())
            frozen->set_enabled(true);
        if (Transform* frozenTransform = Live(_frozenTransform)) {
            frozenTransform->set_position(transform->get_position());
            frozenTransform->set_rotation(transform->get_rotation());
            frozenTransform->set_localScale(transform->get_localScale());
        }
        Mesh* mesh = FrozenMesh();
        SkinnedMeshRenderer* skinned = Live(_skinningRenderer);
        if (mesh != nullptr && skinned != nullptr) {
            // Baking comes first because the vertex count and the fallback pose below are both
            // read from the freshly baked mesh.
            skinned->BakeMesh(mesh);
            const std::int32_t n = mesh->get_vertexCount();
            if (_firstTime) {
                _prevVertices = mesh->get_vertices();
                _prevVerticesAsTangets = RestTangents(n);
            }
            // The tangent array keeps the size of the first capture; a mesh that changed its
            // vertex count since then takes its current pose as the previous one.
            if (LengthOf(_prevVertices) != LengthOf(_prevVerticesAsTangets) ||
                LengthOf(_prevVerticesAsTangets) != n) {
                // Previous and current pose become equal, so a mesh going from 500 to 800 vertices
                // shows no deformation for one frame instead of pairing unrelated vertices.
                _prevVertices = mesh->get_vertices();
                _prevVerticesAsTangets = RestTangents(n);
            }
            // Tangent i holds the old position of vertex i, so the shader can compare both poses
            // of the same vertex.
            for (std::int32_t i = 0; i < LengthOf(_prevVertices); ++i)
                CopyVertex(_prevVerticesAsTangets[i], _prevVertices[i]);
            mesh->set_tangents(_prevVerticesAsTangets);
        }
        _firstTime = false;
        return;
    }
    // The capture material takes the first slot; the other sub-meshes keep their materials and
    // draw through the replacement shader. The saved list comes back after the render.
    _oldMaterials = renderer->get_sharedMaterials();
    renderer->set_sharedMaterial(_velocityCaptureMaterial.Get());
    _firstTime = false;
}

// Records this frame's state for the next capture and undoes the swap made by PreMotionRender.
void MotionBlurPostEffectCaptureVelocityHelper::PostMotionRender() {
    Transform* transform = Live(_transform);
    Renderer* renderer = Live(_renderer);
    if (transform == nullptr || renderer == nullptr)
        return;
    // Taken after the render, because PreMotionRender needed the older matrix for this one.
    _prevM = transform->get_localToWorldMatrix();
    if (_skinning) {
        // The mesh still holds the pose baked for this render. It has to be read now, since the
        // next BakeMesh overwrites it.
        if (Mesh* mesh = FrozenMesh())
            _prevVertices = mesh->get_vertices();
        renderer->set_enabled(true);
        if (Renderer* frozen = FrozenRenderer())
            frozen->set_enabled(false);
        return;
    }
    // Puts back the whole list, not just the first slot, as it was saved before the capture
    // material went in.
    renderer->set_sharedMaterials(_oldMaterials);
}

FERROX_DESCRIBE(MotionBlurPostEffectCaptureVelocityHelper) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/MotionBlurPostEffectCaptureVelocityHelper");
    // Awake is overloaded, so the cast selects the version without arguments as the one registered
    // for the callback.
    builder.Def<static_cast<void (MotionBlurPostEffectCaptureVelocityHelper::*)()>(
        &MotionBlurPostEffectCaptureVelocityHelper::Awake)>("Awake");
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
}

} // namespace PostProcessing
