#include "DataFolderScene.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Core/BaseObject/GameObject.h"
#include "Lights/Light.h"
#include "Lights/LightsModule.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace data_folder_writer {

namespace {

// A root game object with a transform and one component, at three consecutive path IDs.
template <class T>
T* AddObject(const DataFolderSpec::CreateObject& create, int32_t pathID, int32_t classID,
             const char* name, const Vector3f& position, const Quaternionf& rotation) {
    auto* go = static_cast<GameObject*>(create(pathID, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(create(pathID + 1, Transform::kClassID));
    auto* component = static_cast<T*>(create(pathID + 2, classID));
    if (go == nullptr || transform == nullptr || component == nullptr)
        return nullptr;
    go->SetName(name);
    go->SetSelfActiveInternal(true);
    go->AddComponentInternal(transform);
    go->AddComponentInternal(component);
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    return component;
}

void AddModule(DataFolderSpec& spec, const EngineModule* module) {
    if (std::find(spec.extraModules.begin(), spec.extraModules.end(), module) ==
        spec.extraModules.end())
        spec.extraModules.push_back(module);
}

// Rotation about the x axis then the y axis, in degrees.
Quaternionf PitchYaw(float pitch, float yaw) {
    const float p = pitch * 3.14159265f / 360.0f, y = yaw * 3.14159265f / 360.0f;
    const Quaternionf qx(std::sin(p), 0, 0, std::cos(p));
    const Quaternionf qy(0, std::sin(y), 0, std::cos(y));
    return qy * qx;
}

} // namespace

void AddSampleScene(DataFolderSpec& spec) {
    AddModule(spec, &CameraModule());
    AddModule(spec, &LightsModule());
    spec.levelZeroScene = [](const DataFolderSpec::CreateObject& create) {
        int32_t pathID = kSceneFirstPathID;
        if (auto* camera = AddObject<Camera>(create, pathID, Camera::kClassID, "Main Camera",
                                             Vector3f(0, 3, -8), PitchYaw(20, 0))) {
            camera->SetClearFlags(kClearSolidColor);
            camera->SetBackgroundColor(ColorRGBAf(kSampleClearColor[0] / 255.0f,
                                                  kSampleClearColor[1] / 255.0f,
                                                  kSampleClearColor[2] / 255.0f, 1.0f));
            camera->SetFov(60.0f);
            camera->SetNear(0.3f);
            camera->SetFar(100.0f);
            camera->SetEnabledFlagInternal(true);
        }
        pathID += 3;
        if (auto* light = AddObject<Light>(create, pathID, Light::kClassID, "Sun",
                                           Vector3f(0, 0, 0), PitchYaw(50, -30))) {
            light->Reset();
            light->SetType(kLightDirectional);
            light->SetColor(ColorRGBAf(1.0f, 0.96f, 0.88f, 1.0f));
            light->SetIntensity(1.0f);
            light->SetEnabledFlagInternal(true);
        }
    };
}

} // namespace data_folder_writer
