#pragma once
// A reverb zone (class 167): one kit 3D reverb at its transform's position with a minimum and
// a maximum distance, its properties from one of the 27 presets or from its own fields. The
// audio manager keeps the active zones and moves their reverbs every frame. Main thread only.

#include "Audio/AudioManager.h"
#include "Scene/Behaviour.h"
#include "Serialize/TransferDeclare.h"
#include "audio/AudioKit.h"

class AudioReverbZone : public Behaviour, public AudioManagedReverbZone {
public:
    static constexpr int kClassID = 167;
    AudioReverbZone(MemLabelId label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    // Serialized (after m_Enabled): m_MinDistance, m_MaxDistance, m_ReverbPreset, m_Room,
    // m_RoomHF, m_DecayTime, m_DecayHFRatio, m_Reflections, m_ReflectionsDelay, m_Reverb,
    // m_ReverbDelay, m_HFReference, m_RoomRolloffFactor, m_Diffusion, m_Density,
    // m_LFReference, m_RoomLF.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    void ApplyPreset();
    audiokit::ReverbProperties GetReverbProperties(int preset) const;
    void UpdateKitReverb();
    void Activate();
    void ReleaseReverb();
    audiokit::Reverb3D* GetKitReverb() const { return m_Reverb3D; }

    float m_MinDistance = 10;
    float m_MaxDistance = 15;
    int m_ReverbPreset = 1;
    int m_Room = -1000;
    int m_RoomHF = -100;
    int m_RoomLF = 0;
    float m_DecayTime = 1.49f;
    float m_DecayHFRatio = 0.83f;
    int m_Reflections = -2602;
    float m_ReflectionsDelay = 0.007f;
    int m_Reverb = 200;
    float m_ReverbDelay = 0.011f;
    float m_HFReference = 5000;
    float m_LFReference = 250;
    float m_RoomRolloffFactor = 0;
    float m_Diffusion = 100;
    float m_Density = 100;

private:
    audiokit::Reverb3D* m_Reverb3D = nullptr;
};
