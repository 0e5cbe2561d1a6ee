// Bodies of OndraEngine.LayerMask, SystemInfo, Coroutine, ScriptableObject and Resources.

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/TagManager.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/ResourceManager.h"
#include "RenderTextures/RenderTexture.h"
#include "ferrox/runtime/Exception.h"

#include <cstring>
#include <string>

namespace {

using ferrox::ObjectRef;

// ---- LayerMask ----

ObjectRef LayerMask_LayerToName(std::int32_t layer) {
    return NewScriptString(TagManager::LayerToName(static_cast<std::uint32_t>(layer)).c_str());
}
std::int32_t LayerMask_NameToLayer(ScriptingObjectPtr layerName) {
    return TagManager::NameToLayer(ScriptingStringArgument(layerName));
}

// ---- SystemInfo ----

std::int32_t SystemInfo_get_processorCount() {
    return GfxPlatformServicesSlot().Get().GetProcessorCount();
}
// The device facts come from the application layer.
ObjectRef SystemInfo_get_operatingSystem() {
    return ferrox::CallBody([] {
        return NewScriptString(ScriptPlatformServicesSlot().Get().GetOperatingSystem().c_str());
    });
}
ObjectRef SystemInfo_get_deviceUniqueIdentifier() {
    return ferrox::CallBody([] {
        return NewScriptString(
            ScriptPlatformServicesSlot().Get().GetDeviceUniqueIdentifier().c_str());
    });
}
ObjectRef SystemInfo_get_deviceName() {
    return ferrox::CallBody(
        [] { return NewScriptString(ScriptPlatformServicesSlot().Get().GetDeviceName().c_str()); });
}
ObjectRef SystemInfo_get_deviceModel() {
    return ferrox::CallBody([] {
        return NewScriptString(ScriptPlatformServicesSlot().Get().GetDeviceModel().c_str());
    });
}
bool SystemInfo_get_supportsGyroscope() {
    return ScriptPlatformServicesSlot().Get().SupportsGyroscope();
}
// The graphics facts come from the device's capability record.
std::int32_t SystemInfo_get_graphicsShaderLevel() {
    return gGraphicsCaps.shaderLevel;
}
// The script enumeration ends below 21; a negative value names no format either and would
// read before the table.
constexpr std::int32_t kScriptRenderTextureFormatEnd = 21;
bool SystemInfo_SupportsRenderTextureFormat(std::int32_t format) {
    if (format < 0 || format >= kScriptRenderTextureFormatEnd)
        RaiseArgumentException(
            "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    if (!RenderTexture::IsEnabled())
        return false;
    return gGraphicsCaps.supportsRenderTextureFormat[format];
}

// ---- Coroutine ----

// From the script coroutine object's finaliser: its record loses the script object's hold.
// The field is cleared first, so a release called again (the script may call it before its
// finaliser does) finds no record.
void Coroutine_ReleaseCoroutine(ScriptingObjectPtr self) {
    if (void* record = GetNativeRecordField(self)) {
        SetNativeRecordField(self, nullptr);
        Coroutine::ReleaseCoroutine(record);
    }
}

// ---- ScriptableObject ----

void ScriptableObject_Internal_CreateScriptableObject(ScriptingObjectPtr self) {
    ferrox::CallBody([&] { BindScriptableObjectCreatedWithNew(self); });
}
ObjectRef ScriptableObject_CreateInstance(ScriptingObjectPtr className) {
    return ferrox::CallBody([&] {
        return ObjectRef(
            CreateScriptableObjectInstance(ScriptingStringArgument(className).c_str()));
    });
}
ObjectRef ScriptableObject_CreateInstanceFromType(ScriptingObjectPtr type) {
    return ferrox::CallBody([&] { return ObjectRef(CreateScriptableObjectFromType(type)); });
}

// ---- Resources ----

ObjectRef Resources_FindObjectsOfTypeAll(ScriptingObjectPtr type) {
    ScriptingClassPtr klass =
        ScriptingEnsureNotNull(ScriptingClassFromSystemTypeImpl(ScriptingEnsureNotNull(type)));
    return AdoptScriptObject(FindObjectsOfTypeScripting(klass, 2));
}

// The first entry of the path, in table order, whose object is of the type or is a game
// object with a component of the type.
ObjectRef Resources_Load(ScriptingObjectPtr path, ScriptingObjectPtr type) {
    ScriptingEnsureNotNull(type);
    ScriptingClassPtr klass = ScriptingClassFromSystemTypeImpl(type);
    return ferrox::CallBody([&]() -> ObjectRef {
        ResourceManager* resources = GetResourceManagerPtr();
        if (resources == nullptr || klass == nullptr)
            return nullptr;
        std::string lowered = ScriptingStringArgument(path);
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        const ResourceManager::Range range = resources->GetPathRange(lowered);
        for (auto entry = range.first; entry != range.second; ++entry) {
            Object* object = ResolveInstanceID(entry->second.instanceID);
            if (object == nullptr)
                continue;
            resources->PreloadDependencies(object->GetInstanceID());
            ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
            if (wrapper == nullptr)
                continue;
            if (ScriptingClassIsSubclassOf(wrapper->GetClass(), klass))
                return ObjectRef(wrapper);
            if (IsDerivedFromClassID(object->GetClassID(), ClassID_GameObject))
                if (ScriptingObjectPtr component =
                        GetComponentOfScriptingType(static_cast<GameObject&>(*object), type))
                    return ObjectRef(component);
        }
        return nullptr;
    });
}

ObjectRef Resources_GetBuiltinResource(ScriptingObjectPtr type, ScriptingObjectPtr path) {
    ScriptingEnsureNotNull(type);
    return ObjectRef(
        GetBuiltinResource(ScriptingClassFromSystemTypeImpl(type), ScriptingStringArgument(path)));
}

// In the order the module registers them.
const InternalCallEntry kResourceCalls[] = {
    {"OndraEngine.LayerMask::LayerToName", &LayerMask_LayerToName},
    {"OndraEngine.LayerMask::NameToLayer", &LayerMask_NameToLayer},
    {"OndraEngine.SystemInfo::get_operatingSystem", &SystemInfo_get_operatingSystem},
    {"OndraEngine.SystemInfo::get_processorCount", &SystemInfo_get_processorCount},
    {"OndraEngine.SystemInfo::get_graphicsShaderLevel", &SystemInfo_get_graphicsShaderLevel},
    {"OndraEngine.SystemInfo::SupportsRenderTextureFormat",
     &SystemInfo_SupportsRenderTextureFormat},
    {"OndraEngine.SystemInfo::get_deviceUniqueIdentifier", &SystemInfo_get_deviceUniqueIdentifier},
    {"OndraEngine.SystemInfo::get_deviceName", &SystemInfo_get_deviceName},
    {"OndraEngine.SystemInfo::get_deviceModel", &SystemInfo_get_deviceModel},
    {"OndraEngine.SystemInfo::get_supportsGyroscope", &SystemInfo_get_supportsGyroscope},
    {"OndraEngine.Coroutine::ReleaseCoroutine", &Coroutine_ReleaseCoroutine},
    {"OndraEngine.ScriptableObject::Internal_CreateScriptableObject",
     &ScriptableObject_Internal_CreateScriptableObject},
    {"OndraEngine.ScriptableObject::CreateInstance", &ScriptableObject_CreateInstance},
    {"OndraEngine.ScriptableObject::CreateInstanceFromType",
     &ScriptableObject_CreateInstanceFromType},
    {"OndraEngine.Resources::FindObjectsOfTypeAll", &Resources_FindObjectsOfTypeAll},
    {"OndraEngine.Resources::Load", &Resources_Load},
    {"OndraEngine.Resources::GetBuiltinResource", &Resources_GetBuiltinResource},
};

} // namespace

std::span<const InternalCallEntry> ResourceBindingCalls() {
    return kResourceCalls;
}
