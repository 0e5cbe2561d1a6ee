/*
 * Feeds a game object's position, movement and facing to the audio kit and puts the object's
 * filter DSPs on the effects group. The audio manager calls Update and FixedUpdate while the
 * component is registered, and m_VelocityUpdateMode decides which of the two goes on to
 * UpdateAttributes. Velocity is measured from m_LastPosition, so AddToManager seeds it before the
 * first step. ApplyFilters runs on joining the manager and again when a component is added.
 */
#include "Audio/AudioListener.h"

#include "Audio/AudioFilters.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Quaternion.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Scene/Transform.h"
#include "Time/TimeManager.h"

#include <cmath>

namespace {

void OnListenerDidAddComponent(Object* receiver, int, MessageData&) {
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

// Holds for unit quaternions only. With q = (0, 0, 0, 1) both cross products vanish and v comes
// back unchanged.
Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    // v + 2w (q × v) + 2 q × (q × v)
    Vector3f u(q.x, q.y, q.z);
    auto cross = [](const Vector3f& a, const Vector3f& b) {
        return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    Vector3f t = cross(u, v);
    t = Vector3f(2 * t.x, 2 * t.y, 2 * t.z);
    Vector3f c = cross(u, t);
    return Vector3f(v.x + q.w * t.x + c.x, v.y + q.w * t.y + c.y, v.z + q.w * t.z + c.z);
}

// A vector too short to have a direction, or one holding NaN, gives zero instead of a division by
// almost nothing.
audiokit::Vector NormalisedOrZero(const Vector3f& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.00001f)
        return {v.x / length, v.y / length, v.z / length};
    return {};
}

} // namespace

AudioListener::~AudioListener() {
    node.Unlink();
}

void AudioListener::RegisterClass() {
    if (FindClassRecord(AudioBehaviour::kClassID) == nullptr)
        AudioBehaviour::RegisterClass();
    ::RegisterClass(kClassID, AudioBehaviour::kClassID, "AudioListener", sizeof(AudioListener),
                    &ProduceObject<AudioListener>, false);
}

void AudioListener::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidAddComponent, &OnListenerDidAddComponent,
                           kMessageParamNone);
}

// May be called repeatedly: taking a DSP off before adding it back avoids duplicates and restores
// component order. GetDSP makes a missing DSP, so a filter added a moment ago is included. A kit
// error is logged and the walk goes on.
void AudioListener::ApplyFilters() {
    AudioManager* manager = GetAudioManagerPtr();
    GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || go == nullptr ||
        manager->GetChannelGroup_FX_IgnoreVolume() == nullptr)
        return;
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Component* component = go->GetComponentAtIndex(i);
        audiokit::DSP* dsp = nullptr;
        if (auto* filter = dynamic_cast<AudioFilter*>(component))
            dsp = filter->GetDSP();
        else if (auto* script = dynamic_cast<FerroxBehaviour*>(component))
            dsp = static_cast<audiokit::DSP*>(script->GetOrCreateAudioCustomFilter());
        if (dsp == nullptr)
            continue;
        if (audiokit::Result r = dsp->Remove(); r != audiokit::kOK)
            ONDRA_ERROR(audiokit::ErrorString(r));
        if (audiokit::Result r = manager->GetChannelGroup_FX_IgnoreVolume()->AddDSP(dsp);
            r != audiokit::kOK)
            ONDRA_ERROR(audiokit::ErrorString(r));
    }
}

// Script DSPs are left alone; a later ApplyFilters makes the built-in ones anew through GetDSP.
void AudioListener::ReleaseFilters() {
    if (GameObject* go = GetGameObjectPtr())
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (auto* filter = dynamic_cast<AudioFilter*>(go->GetComponentAtIndex(i)))
                filter->ReleaseDSP();
}

void AudioListener::UpdateAttributes() {
    AudioManager* manager = GetAudioManagerPtr();
    GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr || go == nullptr)
        return;
    auto* transform = static_cast<Transform*>(go->GetTransformComponent());
    if (transform == nullptr)
        return;
    Vector3f p = transform->GetPosition();
    float inverse =
        GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetActiveTime().invDeltaTime : 0.0f;
    // Displacement times the inverse step: 0.5 units in a 0.02 s step gives 0.5 * 50 = 25 units
    // per second. A second call in the same step would measure no movement.
    audiokit::Vector velocity{(p.x - m_LastPosition.x) * inverse,
                              (p.y - m_LastPosition.y) * inverse,
                              (p.z - m_LastPosition.z) * inverse};
    Quaternionf rotation = transform->GetRotation();
    audiokit::Vector up = NormalisedOrZero(Rotate(rotation, Vector3f(0, 1, 0)));
    audiokit::Vector forward = NormalisedOrZero(Rotate(rotation, Vector3f(0, 0, 1)));
    manager->SetListenerAttributes({p.x, p.y, p.z}, velocity, forward, up);
    m_LastPosition = p;
}

void AudioListener::Update() {
    // Mode 0 is resolved once and the answer kept: 1 follows FixedUpdate, 2 follows Update. A
    // rigidbody added later goes unnoticed until the mode is set back to 0.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2)
        UpdateAttributes();
}

void AudioListener::FixedUpdate() {
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 1)
        UpdateAttributes();
}

void AudioListener::AddToManager() {
    GameObject* go = GetGameObjectPtr();
    // Otherwise the first velocity would be measured from the origin, or from where the listener
    // was last disabled.
    if (go != nullptr)
        if (auto* transform = static_cast<Transform*>(go->GetTransformComponent()))
            m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager() {
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
}
