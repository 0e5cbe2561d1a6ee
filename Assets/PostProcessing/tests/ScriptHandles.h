#pragma once
// The tests' step between an engine object and its script handle: the post-processing is
// script code and speaks only script handles, while the tests build their worlds and check
// their results on the engine's own objects.

#include "Camera/Camera.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Meshes/Mesh.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/Renderer/Renderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Utilities/EngineServices.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"

#include <string>

namespace PostProcessingTesting {

// The property ID of a name (added to the table when new).
inline int PropertyID(const std::string& name) {
    return ShaderPropertyNamesSlot().Get().PropertyNameToID(name);
}

// A render texture by instance ID; null when it is gone.
inline RenderTexture* RenderTextureByID(int instanceID) {
    Object* object = instanceID != 0 ? FindObjectByInstanceIDNoLock(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == ClassID_RenderTexture
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

// The script handle of an engine object (null for null); the handle stays bound to its
// engine object, which keeps it alive.
template <class Script> Script* ScriptHandle(Object* object) {
    return object != nullptr ? OndraEngine::As<Script>(GetScriptingWrapperForObject(object)).Get()
                             : nullptr;
}
inline OndraEngine::Material* ScriptMaterial(Ondra::Material* material) {
    return ScriptHandle<OndraEngine::Material>(material);
}
inline OndraEngine::RenderTexture* ScriptRenderTexture(RenderTexture* texture) {
    return ScriptHandle<OndraEngine::RenderTexture>(texture);
}
inline OndraEngine::Shader* ScriptShader(Shader* shader) {
    return ScriptHandle<OndraEngine::Shader>(shader);
}
inline OndraEngine::Camera* ScriptCamera(Camera* camera) {
    return ScriptHandle<OndraEngine::Camera>(camera);
}
inline OndraEngine::GameObject* ScriptGameObject(GameObject* object) {
    return ScriptHandle<OndraEngine::GameObject>(object);
}

// The engine object behind a script handle, as T when it is one (null for null or a
// destroyed handle).
template <class T> T* NativeObject(const OndraEngine::Object* handle, int classID) {
    Object* object =
        handle != nullptr ? FindObjectByInstanceIDNoLock(handle->GetInstanceID()) : nullptr;
    return object != nullptr && object->IsDerivedFrom(classID) ? static_cast<T*>(object) : nullptr;
}
inline Camera* NativeCamera(OndraEngine::Camera* camera) {
    return NativeObject<Camera>(camera, Camera::kClassID);
}
inline RenderTexture* NativeRenderTexture(OndraEngine::RenderTexture* texture) {
    return NativeObject<RenderTexture>(texture, ClassID_RenderTexture);
}
inline Ondra::Material* NativeMaterial(OndraEngine::Material* material) {
    return NativeObject<Ondra::Material>(material, Ondra::Material::kClassID);
}

} // namespace PostProcessingTesting
