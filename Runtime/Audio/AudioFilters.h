#pragma once
// Filter components (base AudioFilter, class 181): each owns one kit DSP, made when the
// component joins its manager, bypassed while disabled, released with the component. The
// built-in filters add their parameters: chorus (166), distortion (170), echo (168),
// high-pass (165) and low-pass (169, with a distance curve an audio source drives). Main
// thread only.

#include "Core/Math/AnimationCurve.h"
#include "Core/Math/FiniteValues.h"
#include "Scene/Behaviour.h"
#include "Serialize/TransferDeclare.h"
#include "audio/AudioKit.h"

#include <cstdint>

class AudioFilter : public Behaviour {
public:
    static constexpr int kClassID = 181;
    static constexpr int kNoDSP = 0x10000;
    AudioFilter(MemLabelId label, ObjectCreationMode mode, int dspType)
        : Behaviour(label, mode), m_DSPType(dspType) {}
    ~AudioFilter() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void RegisterClass();

    // The DSP, made when missing (bypassed while the component is disabled); null without a
    // kit.
    audiokit::DSP* GetDSP();
    audiokit::DSP* GetDSPIfExists() const { return m_DSP; }
    void ReleaseDSP();
    // Sends the parameters to the DSP; nothing without one.
    virtual void Apply() {}

private:
    // Nothing when the DSP exists, the type has none or there is no kit.
    void CreateDSP();

    int m_DSPType;
    audiokit::DSP* m_DSP = nullptr;
};

class AudioLowPassFilter : public AudioFilter {
public:
    static constexpr int kClassID = 169;
    AudioLowPassFilter(MemLabelId label, ObjectCreationMode mode)
        : AudioFilter(label, mode, audiokit::kDSPLowPass) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Apply() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    // Values that are not finite are refused.
    void SetCutoffFrequency(float hz) {
        if (IsFiniteValue(hz))
            m_CutoffFrequency = hz;
    }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float q) {
        if (IsFiniteValue(q))
            m_LowpassResonanceQ = q;
    }
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

private:
    AnimationCurve m_LowpassLevelCustomCurve;
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
};

class AudioHighPassFilter : public AudioFilter {
public:
    static constexpr int kClassID = 165;
    AudioHighPassFilter(MemLabelId label, ObjectCreationMode mode)
        : AudioFilter(label, mode, audiokit::kDSPHighPass) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Apply() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    // Values that are not finite are refused.
    void SetCutoffFrequency(float hz) {
        if (IsFiniteValue(hz))
            m_CutoffFrequency = hz;
    }
    float GetHighpassResonanceQ() const { return m_HighpassResonanceQ; }
    void SetHighpassResonanceQ(float q) {
        if (IsFiniteValue(q))
            m_HighpassResonanceQ = q;
    }

private:
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

class AudioEchoFilter : public AudioFilter {
public:
    static constexpr int kClassID = 168;
    AudioEchoFilter(MemLabelId label, ObjectCreationMode mode)
        : AudioFilter(label, mode, audiokit::kDSPEcho) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Apply() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    std::uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_DryMix = 1.0f;
    float m_WetMix = 1.0f;
};

class AudioChorusFilter : public AudioFilter {
public:
    static constexpr int kClassID = 166;
    AudioChorusFilter(MemLabelId label, ObjectCreationMode mode)
        : AudioFilter(label, mode, audiokit::kDSPChorus) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Apply() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;
};

// Reverb (164): a preset 0 to 26 copies its row into the fields before they are sent; 27 and
// above send the fields as they are.
class AudioReverbFilter : public AudioFilter {
public:
    static constexpr int kClassID = 164;
    AudioReverbFilter(MemLabelId label, ObjectCreationMode mode)
        : AudioFilter(label, mode, audiokit::kDSPReverb) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Apply() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float m_DryLevel = 0;
    float m_Room = 0;
    float m_RoomHF = 0;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReflectionsDelay = 0;
    float m_ReverbLevel = 0;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100;
    float m_Density = 100;
    float m_HFReference = 5000;
    float m_RoomLF = 0;
    float m_LFReference = 250;
    int m_ReverbPreset = 27;
};

class AudioDistortionFilter : public AudioFilter {
public:
    static constexpr int kClassID = 170;
    AudioDistortionFilter(MemLabelId label, ObjectCreationMode mode)
        : AudioFilter(label, mode, audiokit::kDSPDistortion) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void Apply() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float m_DistortionLevel = 0.5f;
};
