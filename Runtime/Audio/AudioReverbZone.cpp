/*
 * Drives one kit reverb from a zone's serialized fields or from a preset row. GetReverbProperties
 * turns either source into a kit record; ApplyPreset copies that record back into the fields, and
 * UpdateKitReverb sends it to the kit together with the position and distances. The kit reverb is
 * created on the first successful Activate, switched off when the zone leaves the manager, and
 * freed by the destructor or ReleaseReverb. Until it exists, the update methods return without
 * doing anything.
 */
#include "Audio/AudioReverbZone.h"

#include "Audio/AudioReverbPresets.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>

AudioReverbZone::AudioReverbZone(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode) {
    // Fills the property fields from the initial preset, so that fields and preset agree before
    // anything is loaded.
    ApplyPreset();
}

AudioReverbZone::~AudioReverbZone() {
    // Leaving the manager just switches the reverb off, so the kit object has to be released here.
    ReleaseReverb();
    node.Unlink();
}

void AudioReverbZone::RegisterClass() {
    if (FindClassRecord(ClassID_Behaviour) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Behaviour, "AudioReverbZone", sizeof(AudioReverbZone),
                    &ProduceObject<AudioReverbZone>, false);
}

void AudioReverbZone::Reset() {
    Behaviour::Reset();
    m_MinDistance = 10;
    m_MaxDistance = 15;
    m_ReverbPreset = 1;
    ApplyPreset();
}

void AudioReverbZone::CheckConsistency() {
    Behaviour::CheckConsistency();
    // Values that are not finite take the defaults.
    m_MinDistance = std::max(0.0f, FiniteOr(m_MinDistance, 10.0f));
    // Needs the minimum already settled, because it serves as the floor: a minimum of 20 with a
    // maximum of 15 gives a maximum of 20.
    m_MaxDistance = std::max(m_MinDistance, FiniteOr(m_MaxDistance, 15.0f));
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
    m_DecayTime = FiniteClamp(m_DecayTime, 0.1f, 20.0f, 1.49f);
    m_DecayHFRatio = FiniteClamp(m_DecayHFRatio, 0.1f, 2.0f, 0.83f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = FiniteClamp(m_ReflectionsDelay, 0.0f, 0.3f, 0.007f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = FiniteClamp(m_ReverbDelay, 0.0f, 0.1f, 0.011f);
    m_HFReference = FiniteClamp(m_HFReference, 1000.0f, 20000.0f, 5000.0f);
    m_LFReference = FiniteClamp(m_LFReference, 20.0f, 1000.0f, 250.0f);
    m_RoomRolloffFactor = FiniteClamp(m_RoomRolloffFactor, 0.0f, 10.0f, 0.0f);
    m_Diffusion = FiniteClamp(m_Diffusion, 0.0f, 100.0f, 100.0f);
    m_Density = FiniteClamp(m_Density, 0.0f, 100.0f, 100.0f);
}

// The order of these calls is the order of the stored fields, which is why m_LFReference and
// m_RoomLF stay at the end instead of beside their HF partners.
template <class TransferFunction> void AudioReverbZone::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

audiokit::ReverbProperties AudioReverbZone::GetReverbProperties(int preset) const {
    audiokit::ReverbProperties p;
    // A table row takes precedence over the zone's own fields. The row has no instance or
    // decayLFRatio, so on this path those two keep the values ReverbProperties starts with.
    if (const AudioReverbPreset* row = GetAudioReverbPreset(preset)) {
        p.environment = row->environment;
        p.environmentSize = row->environmentSize;
        p.room = row->room;
        p.roomHF = row->roomHF;
        p.roomLF = row->roomLF;
        p.decayTime = row->decayTime;
        p.decayHFRatio = row->decayHFRatio;
        p.reflections = row->reflections;
        p.reflectionsDelay = row->reflectionsDelay;
        p.reverb = row->reverb;
        p.reverbDelay = row->reverbDelay;
        p.modulationTime = row->modulationTime;
        p.modulationDepth = row->modulationDepth;
        p.hfReference = row->hfReference;
        p.lfReference = row->lfReference;
        p.diffusion = row->diffusion;
        p.density = row->density;
        p.flags = row->flags;
        return p;
    }
    // Reached when the preset has no row, for example 27 or -1: the zone's fields supply the
    // record, and properties without a field here get fixed values.
    p.instance = 0;
    p.environment = -1;
    p.environmentSize = 1.0f;
    p.room = m_Room;
    p.roomHF = m_RoomHF;
    p.roomLF = m_RoomLF;
    p.decayTime = m_DecayTime;
    p.decayHFRatio = m_DecayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = m_Reflections;
    p.reflectionsDelay = m_ReflectionsDelay;
    p.reverb = m_Reverb;
    p.reverbDelay = m_ReverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = m_HFReference;
    p.lfReference = m_LFReference;
    p.diffusion = m_Diffusion;
    p.density = m_Density;
    p.flags = 831;
    return p;
}

// For a preset with a row, this overwrites the fields with the row's values. For other values the
// record was built from these same fields, so the copied ones come back unchanged.
void AudioReverbZone::ApplyPreset() {
    audiokit::ReverbProperties p = GetReverbProperties(m_ReverbPreset);
    m_Room = p.room;
    m_RoomHF = p.roomHF;
    m_RoomLF = p.roomLF;
    m_DecayTime = p.decayTime;
    m_DecayHFRatio = p.decayHFRatio;
    m_Reflections = p.reflections;
    m_ReflectionsDelay = p.reflectionsDelay;
    m_Reverb = p.reverb;
    m_ReverbDelay = p.reverbDelay;
    m_HFReference = p.hfReference;
    m_LFReference = p.lfReference;
    m_Diffusion = p.diffusion;
    m_Density = p.density;
    m_RoomRolloffFactor = 0;
}

void AudioReverbZone::UpdateKitReverb() {
    if (m_Reverb3D == nullptr)
        return;
    Update();
    m_Reverb3D->SetProperties(GetReverbProperties(m_ReverbPreset));
}

void AudioReverbZone::Update() {
    if (m_Reverb3D == nullptr)
        return;
    // A zone without a game object or a transform is placed at the origin.
    Vector3f p(0, 0, 0);
    if (GameObject* go = GetGameObjectPtr())
        if (auto* transform = static_cast<Transform*>(go->GetTransformComponent()))
            p = transform->GetPosition();
    m_Reverb3D->Set3DAttributes({p.x, p.y, p.z}, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::Activate() {
    AudioManager* manager = GetAudioManagerPtr();
    // With the kit not running the zone simply stays without a reverb. AddToManager still lists it
    // with the manager, and Update then returns early on the null pointer.
    if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
        !manager->GetFMODSystem()->IsInitialised())
        return;
    // A reverb left from an earlier activation is switched on again rather than created anew.
    if (m_Reverb3D == nullptr) {
        audiokit::Result r = manager->GetFMODSystem()->CreateReverb(&m_Reverb3D);
        if (r != audiokit::kOK) {
            ONDRA_ERROR(audiokit::ErrorString(r));
            // The other methods take a non-null pointer to mean a live reverb, so a failed
            // creation must leave null behind.
            m_Reverb3D = nullptr;
            return;
        }
    }
    m_Reverb3D->SetActive(true);
    UpdateKitReverb();
    manager->GetFMODSystem()->Update();
}

void AudioReverbZone::ReleaseReverb() {
    if (m_Reverb3D != nullptr)
        m_Reverb3D->Release();
    // Clearing the pointer makes a repeated call do nothing and lets Activate create a new reverb
    // later.
    m_Reverb3D = nullptr;
}

void AudioReverbZone::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // Loaded property values give way to the preset's before anything is sent to the kit. The kit
    // step has no effect when the zone has not been activated yet.
    ApplyPreset();
    UpdateKitReverb();
}

void AudioReverbZone::AddToManager() {
    Activate();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(*this);
}

void AudioReverbZone::RemoveFromManager() {
    // The reverb is kept, merely inactive, so that enabling the zone again can reuse it.
    if (m_Reverb3D != nullptr)
        m_Reverb3D->SetActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioReverbZone(*this);
}
