#include "Audio/AudioFilters.h"

#include "Audio/AudioManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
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
    if (m_DSP != nullptr || m_DSPType == kNoDSP)
        return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
        !manager->GetFMODSystem()->IsInitialised())
        return nullptr;
    Result r = manager->GetFMODSystem()->CreateDSPByType(DSPType(m_DSPType), &m_DSP);
    if (r != kOK) {
        ONDRA_ERROR(audiokit::ErrorString(r));
        m_DSP = nullptr;
        return nullptr;
    }
    m_DSP->SetBypass(!GetEnabled());
    return m_DSP;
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
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = std::clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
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
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = std::clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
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
    m_DecayRatio = std::clamp(m_DecayRatio, 0.0f, 1.0f);
    m_DryMix = std::clamp(m_DryMix, 0.0f, 1.0f);
    m_WetMix = std::clamp(m_WetMix, 0.0f, 1.0f);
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
        *mix = std::clamp(*mix, 0.0f, 1.0f);
    m_Delay = std::clamp(m_Delay, 0.1f, 100.0f);
    m_Rate = std::clamp(m_Rate, 0.0f, 20.0f);
    m_Depth = std::clamp(m_Depth, 0.0f, 1.0f);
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
    m_DistortionLevel = std::clamp(m_DistortionLevel, 0.0f, 1.0f);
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
