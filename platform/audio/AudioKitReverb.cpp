// 3D reverbs: each processes the channels' reverb sends with a reverb DSP of its own and adds
// the result to the master mix, weighted by the listener's distance from it.
#include "audio/AudioKitInternal.h"

#include <algorithm>
#include <cmath>

namespace audiokit {

using Lock = std::lock_guard<std::recursive_mutex>;

// Frees the buffer only. Whoever deletes the object must release the DSP first, as Release and the
// failure path of CreateReverb do.
Reverb3D::~Reverb3D() {
    KitFree(m_Output, kMemMixer);
}

Result System::CreateReverb(Reverb3D** reverb) {
    *reverb = nullptr;
    if (!m_Initialised)
        return kErrUninitialized;
    auto* made = new Reverb3D(this);
    Result r = CreateDSPByType(kDSPReverb, &made->m_DSP);
    // Two floats per frame: a block length of 1024 gives 2048 floats. MixReverbs must therefore
    // not be called with more frames than dspBufferLength.
    made->m_Output =
        static_cast<float*>(KitAlloc(sizeof(float) * m_Impl->dspBufferLength * 2, kMemMixer));
    // Either half may have failed. Deleting the object frees the buffer, and the DSP's own error
    // takes precedence over kErrMemory.
    if (r != kOK || made->m_Output == nullptr) {
        if (made->m_DSP != nullptr)
            made->m_DSP->Release();
        delete made;
        return r != kOK ? r : kErrMemory;
    }
    // The DSP gets its defaults before the reverb joins the list, so MixReverbs cannot reach one
    // that is half set up.
    made->SetProperties(ReverbProperties{});
    Lock guard(m_Impl->lock);
    m_Impl->reverbs.push_back(made);
    *reverb = made;
    return kOK;
}

Result Reverb3D::Set3DAttributes(const Vector& position, float minDistance, float maxDistance) {
    // The comparisons are negated so that NaN fails them too. Equal distances are accepted, and an
    // infinite minimum fails because the maximum would have to be infinite as well.
    if (!(minDistance >= 0) || !(maxDistance >= minDistance) || !IsFinite(maxDistance) ||
        !IsFinite(position))
        return kErrInvalidParam;
    Lock guard(m_System->m_Impl->lock);
    m_Position = position;
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kOK;
}

Result Reverb3D::SetProperties(const ReverbProperties& p) {
    Lock guard(m_System->m_Impl->lock);
    m_Properties = p;
    // Wet only: the dry sound is in the mix already.
    const std::pair<int, float> values[] = {
        {kReverbDryLevel, -10000.0f},
        {kReverbRoom, float(p.room)},
        {kReverbRoomHF, float(p.roomHF)},
        {kReverbRoomLF, float(p.roomLF)},
        {kReverbDecayTime, p.decayTime},
        {kReverbDecayHFRatio, p.decayHFRatio},
        {kReverbReflectionsLevel, float(p.reflections)},
        {kReverbReflectionsDelay, p.reflectionsDelay},
        {kReverbLevel, float(p.reverb)},
        {kReverbDelay, p.reverbDelay},
        {kReverbDiffusion, p.diffusion},
        {kReverbDensity, p.density},
        {kReverbHFReference, p.hfReference},
        {kReverbLFReference, p.lfReference},
    };
    for (auto [index, value] : values)
        m_DSP->SetParameter(index, value);
    return kOK;
}

Result Reverb3D::GetProperties(ReverbProperties* properties) const {
    *properties = m_Properties;
    return kOK;
}

Result Reverb3D::SetActive(bool active) {
    Lock guard(m_System->m_Impl->lock);
    m_Active = active;
    return kOK;
}

Result Reverb3D::GetActive(bool* active) const {
    *active = m_Active;
    return kOK;
}

Result Reverb3D::Release() {
    System::Impl& impl = *m_System->m_Impl;
    {
        Lock guard(impl.lock);
        // Taken out of the list before the DSP and buffer go, because MixReverbs uses both for
        // each active entry in range.
        impl.reverbs.erase(std::remove(impl.reverbs.begin(), impl.reverbs.end(), this),
                           impl.reverbs.end());
    }
    if (m_DSP != nullptr)
        m_DSP->Release();
    delete this;
    return kOK;
}

// Takes no lock itself, so the list must not change during the call. It adds to master and never
// clears it.
void System::Impl::MixReverbs(float* master, unsigned frames) {
    for (Reverb3D* reverb : reverbs) {
        if (!reverb->m_Active)
            continue;
        float dx = reverb->m_Position.x - listenerPos.x, dy = reverb->m_Position.y - listenerPos.y,
              dz = reverb->m_Position.z - listenerPos.z;
        float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Full weight up to the minimum, then a linear fall to zero: with distances 10 and 50, a
        // listener at 20 gets 30 / 40 = 0.75. When both distances are equal the first two cases
        // cover every distance, so the division by zero is not reached.
        float weight =
            d <= reverb->m_MinDistance ? 1.0f
            : d >= reverb->m_MaxDistance
                ? 0.0f
                : (reverb->m_MaxDistance - d) / (reverb->m_MaxDistance - reverb->m_MinDistance);
        if (weight <= 0.0f)
            continue;
        reverb->m_DSP->ProcessBlock(reverbSend, reverb->m_Output, frames, 2);
        for (unsigned k = 0; k < frames * 2; ++k)
            master[k] += weight * reverb->m_Output[k];
    }
}

} // namespace audiokit
