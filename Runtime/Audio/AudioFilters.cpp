#include "Audio/AudioFilters.h"

#include "Audio/AudioManager.h"
#include "Audio/AudioReverbPresets.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>

using namespace audiokit;

namespace {

template <class T> inline constexpr bool kFilterTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};

template <class T> void RegisterFilter(int classID, const char* name) {
    if (FindClassRecord(AudioFilter::kClassID) == nullptr)
        AudioFilter::RegisterClass();
    ::RegisterClass(classID, AudioFilter::kClassID, name, sizeof(T), &ProduceObject<T>, false);
}

} // namespace

AudioFilter::~AudioFilter() {
    ReleaseDSP();
}

void AudioFilter::RegisterClass() {
    if (FindClassRecord(ClassID_Behaviour) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Behaviour, "AudioFilter", sizeof(AudioFilter), nullptr, true);
}

DSP* AudioFilter::GetDSP() {
    CreateDSP();
    return m_DSP;
}

void AudioFilter::CreateDSP() {
    if (m_DSP != nullptr || m_DSPType == kNoDSP)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
        !manager->GetFMODSystem()->IsInitialised())
        return;
    Result r = manager->GetFMODSystem()->CreateDSPByType(DSPType(m_DSPType), &m_DSP);
    if (r != kOK) {
        ONDRA_ERROR(audiokit::ErrorString(r));
        m_DSP = nullptr;
        return;
    }
    m_DSP->SetBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP() {
    if (m_DSP != nullptr)
        m_DSP->Release();
    m_DSP = nullptr;
}

void AudioFilter::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    Apply();
}

void AudioFilter::AddToManager() {
    if (DSP* dsp = GetDSP()) {
        Apply();
        dsp->SetBypass(false);
    }
}

void AudioFilter::RemoveFromManager() {
    if (m_DSP != nullptr)
        m_DSP->SetBypass(true);
}

// ---- low-pass ----

void AudioLowPassFilter::RegisterClass() {
    RegisterFilter<AudioLowPassFilter>(kClassID, "AudioLowPassFilter");
}

void AudioLowPassFilter::Reset() {
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_CutoffFrequency = FiniteClamp(m_CutoffFrequency, 10.0f, 22000.0f, 5000.0f);
    m_LowpassResonanceQ = FiniteClamp(m_LowpassResonanceQ, 1.0f, 10.0f, 1.0f);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0) {
        Keyframe key(0.0f, 1.0f - m_CutoffFrequency / 22000.0f);
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::Apply() {
    if (DSP* dsp = GetDSPIfExists()) {
        dsp->SetParameter(kPassCutoff, m_CutoffFrequency);
        dsp->SetParameter(kPassResonance, m_LowpassResonanceQ);
    }
}

template <class TransferFunction> void AudioLowPassFilter::Transfer(TransferFunction& transfer) {
    if constexpr (kFilterTypeTree<TransferFunction>)
        transfer.SetVersion(3);
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

// ---- high-pass ----

void AudioHighPassFilter::RegisterClass() {
    RegisterFilter<AudioHighPassFilter>(kClassID, "AudioHighPassFilter");
}

void AudioHighPassFilter::Reset() {
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_CutoffFrequency = FiniteClamp(m_CutoffFrequency, 10.0f, 22000.0f, 5000.0f);
    m_HighpassResonanceQ = FiniteClamp(m_HighpassResonanceQ, 1.0f, 10.0f, 1.0f);
}

void AudioHighPassFilter::Apply() {
    if (DSP* dsp = GetDSPIfExists()) {
        dsp->SetParameter(kPassCutoff, m_CutoffFrequency);
        dsp->SetParameter(kPassResonance, m_HighpassResonanceQ);
    }
}

template <class TransferFunction> void AudioHighPassFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)

// ---- echo ----

void AudioEchoFilter::RegisterClass() {
    RegisterFilter<AudioEchoFilter>(kClassID, "AudioEchoFilter");
}

void AudioEchoFilter::Reset() {
    AudioFilter::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = m_WetMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_Delay = std::uint32_t(std::clamp(std::int32_t(m_Delay), 10, 5000));
    m_DecayRatio = FiniteClamp(m_DecayRatio, 0.0f, 1.0f, 0.5f);
    m_DryMix = FiniteClamp(m_DryMix, 0.0f, 1.0f, 1.0f);
    m_WetMix = FiniteClamp(m_WetMix, 0.0f, 1.0f, 1.0f);
}

void AudioEchoFilter::Apply() {
    if (DSP* dsp = GetDSPIfExists()) {
        dsp->SetParameter(kEchoDelayMs, float(m_Delay));
        dsp->SetParameter(kEchoDecay, m_DecayRatio);
        dsp->SetParameter(kEchoDryMix, m_DryMix);
        dsp->SetParameter(kEchoWetMix, m_WetMix);
    }
}

template <class TransferFunction> void AudioEchoFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)

// ---- chorus ----

void AudioChorusFilter::RegisterClass() {
    RegisterFilter<AudioChorusFilter>(kClassID, "AudioChorusFilter");
}

void AudioChorusFilter::Reset() {
    AudioFilter::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3})
        *mix = FiniteClamp(*mix, 0.0f, 1.0f, 0.5f);
    m_Delay = FiniteClamp(m_Delay, 0.1f, 100.0f, 40.0f);
    m_Rate = FiniteClamp(m_Rate, 0.0f, 20.0f, 0.8f);
    m_Depth = FiniteClamp(m_Depth, 0.0f, 1.0f, 0.03f);
}

void AudioChorusFilter::Apply() {
    if (DSP* dsp = GetDSPIfExists()) {
        const float values[7] = {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3,
                                 m_Delay,  m_Rate,    m_Depth};
        for (int i = 0; i < 7; ++i)
            dsp->SetParameter(i, values[i]);
    }
}

template <class TransferFunction> void AudioChorusFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

// ---- reverb ----

void AudioReverbFilter::RegisterClass() {
    RegisterFilter<AudioReverbFilter>(kClassID, "AudioReverbFilter");
}

void AudioReverbFilter::Reset() {
    AudioFilter::Reset();
    m_DryLevel = m_Room = m_RoomHF = 0;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0;
    m_ReverbLevel = 0;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100;
    m_HFReference = 5000;
    m_RoomLF = 0;
    m_LFReference = 250;
    m_ReverbPreset = 27;
}

void AudioReverbFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_DryLevel = FiniteClamp(m_DryLevel, -10000.0f, 0.0f, 0.0f);
    m_Room = FiniteClamp(m_Room, -10000.0f, 0.0f, 0.0f);
    m_RoomHF = FiniteClamp(m_RoomHF, -10000.0f, 0.0f, 0.0f);
    m_RoomRolloff = FiniteClamp(m_RoomRolloff, -10000.0f, 0.0f, 0.0f);
    m_DecayTime = FiniteClamp(m_DecayTime, 0.1f, 20.0f, 1.0f);
    m_DecayHFRatio = FiniteClamp(m_DecayHFRatio, 0.1f, 2.0f, 0.5f);
    m_ReflectionsLevel = FiniteClamp(m_ReflectionsLevel, -10000.0f, 1000.0f, -10000.0f);
    m_ReverbLevel = FiniteClamp(m_ReverbLevel, -10000.0f, 2000.0f, 0.0f);
    m_ReverbDelay = FiniteClamp(m_ReverbDelay, 0.0f, 0.1f, 0.04f);
    m_Diffusion = FiniteClamp(m_Diffusion, 0.0f, 100.0f, 100.0f);
    m_Density = FiniteClamp(m_Density, 0.0f, 100.0f, 100.0f);
    m_HFReference = FiniteClamp(m_HFReference, 20.0f, 20000.0f, 5000.0f);
    m_RoomLF = FiniteClamp(m_RoomLF, -10000.0f, 0.0f, 0.0f);
    m_LFReference = FiniteClamp(m_LFReference, 20.0f, 10000.0f, 250.0f);
}

void AudioReverbFilter::Apply() {
    if (const AudioReverbPreset* preset = GetAudioReverbPreset(m_ReverbPreset)) {
        m_Room = float(preset->room);
        m_RoomHF = float(preset->roomHF);
        m_RoomLF = float(preset->roomLF);
        m_DecayTime = preset->decayTime;
        m_DecayHFRatio = preset->decayHFRatio;
        m_ReflectionsLevel = float(preset->reflections);
        m_ReverbLevel = float(preset->reverb);
        m_ReverbDelay = preset->reverbDelay;
        m_HFReference = preset->hfReference;
        m_LFReference = preset->lfReference;
        m_Diffusion = preset->diffusion;
        m_Density = preset->density;
    }
    if (DSP* dsp = GetDSPIfExists()) {
        const float values[14] = {m_DryLevel,         m_Room,         m_RoomHF,
                                  m_DecayTime,        m_DecayHFRatio, m_ReflectionsLevel,
                                  m_ReflectionsDelay, m_ReverbLevel,  m_ReverbDelay,
                                  m_Diffusion,        m_Density,      m_HFReference,
                                  m_RoomLF,           m_LFReference};
        for (int i = 0; i < 14; ++i)
            dsp->SetParameter(i, values[i]);
    }
}

template <class TransferFunction> void AudioReverbFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

// ---- distortion ----

void AudioDistortionFilter::RegisterClass() {
    RegisterFilter<AudioDistortionFilter>(kClassID, "AudioDistortionFilter");
}

void AudioDistortionFilter::Reset() {
    AudioFilter::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_DistortionLevel = FiniteClamp(m_DistortionLevel, 0.0f, 1.0f, 0.5f);
}

void AudioDistortionFilter::Apply() {
    if (DSP* dsp = GetDSPIfExists())
        dsp->SetParameter(kDistortionLevel, m_DistortionLevel);
}

template <class TransferFunction> void AudioDistortionFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)
