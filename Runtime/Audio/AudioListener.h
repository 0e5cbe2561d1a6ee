#pragma once
// The audio listener (class 81): while enabled it feeds its transform's position, velocity
// and orientation to the kit as listener 0 and registers with the audio manager, whose
// updates drive it. Its serialized form is Behaviour's. Main thread only.

#include "Audio/AudioManager.h"
#include "Audio/AudioSource.h"
#include "Core/Math/Vector3.h"

class AudioListener : public AudioBehaviour, public AudioManagedListener {
public:
    static constexpr int kClassID = 81;
    AudioListener(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}
    ~AudioListener() override;

    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    // Start-up: the component-added message handler.
    static void InitializeClass();

    // The DSPs of the game object's filters (built-in and script ones) onto FX_IgnoreVol, in
    // component order.
    void ApplyFilters();
    void ReleaseFilters();
    void UpdateAttributes();

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }

private:
    Vector3f m_LastPosition{0, 0, 0};
    int m_VelocityUpdateMode = 0;
};
