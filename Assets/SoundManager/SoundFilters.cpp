/*
 * Puts low-pass and high-pass filters on an audio source and removes them when the filter object
 * dies. GetFilter picks a fixed or a distance-driven filter, and Attach adds its component. The
 * distance-driven one recomputes its cutoff on pump updates, from OnSourcePlay until Unsubscribe.
 */
#include "SoundManager/SoundFilters.h"

#include <cmath>

namespace Vorn::SoundManager {

StaticPassFilter::~StaticPassFilter() {
    if (m_Filter && m_Filter->Exists())
        m_Filter->Destroy();
}

bool StaticPassFilter::Attach(EngineAudioSource& source) {
    m_Filter = source.AddFilter(m_Kind);
    if (!m_Filter)
        return false;
    m_Filter->set_cutoffFrequency(cutoffFrequency);
    m_Filter->set_resonanceQ(resonanceQ);
    return true;
}

DynamicLowPassFilter::~DynamicLowPassFilter() {
    // Goes first because the handler holds a bare this: an update after destruction would call
    // into a dead object.
    Unsubscribe();
    if (m_Filter && m_Filter->Exists())
        m_Filter->Destroy();
}

bool DynamicLowPassFilter::Attach(EngineAudioSource& source) {
    // Not owned; the source must outlive its use in DistanceToListener.
    m_Source = &source;
    m_Filter = source.AddFilter(AudioFilterKind::LowPass);
    if (!m_Filter)
        return false;
    UpdateCutoff();
    m_Filter->set_resonanceQ(lowpassResonaceQ);
    return true;
}

float DynamicLowPassFilter::DistanceToListener() const {
    const std::optional<Vector3> listener = AudioEngineSlot().Get().ListenerPosition();
    // Without a listener or source the curve is read at distance 0.
    if (!listener || !m_Source)
        return 0;
    const Vector3 at = m_Source->position();
    const float dx = at.x - listener->x, dy = at.y - listener->y, dz = at.z - listener->z;
    // A source at (3, 0, 4) and a listener at the origin give 5.
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void DynamicLowPassFilter::UpdateCutoff() {
    if (m_Filter && m_Filter->Exists() && cutoffFrequency)
        m_Filter->set_cutoffFrequency(cutoffFrequency->Evaluate(DistanceToListener()));
}

void DynamicLowPassFilter::OnSourcePlay() {
    // Sets the cutoff at once, so the sound does not start with the value from an earlier
    // position.
    UpdateCutoff();
    UpdatePump::Instance().updateEvent().AddHandler(
        Handler::Of<DynamicLowPassFilter, &DynamicLowPassFilter::UpdateCutoff>(this));
}

void DynamicLowPassFilter::Unsubscribe() {
    UpdatePump::Instance().updateEvent().RemoveHandler(
        Handler::Of<DynamicLowPassFilter, &DynamicLowPassFilter::UpdateCutoff>(this));
}

std::unique_ptr<ISoundFilter> LowPassFilterConfiguration::GetFilter() {
    if (freq.isConstant)
        return std::make_unique<StaticPassFilter>(AudioFilterKind::LowPass, freq.valueConstant,
                                                  lowpassResonaceQ);
    return std::make_unique<DynamicLowPassFilter>(freq.valueCurve, lowpassResonaceQ);
}

std::unique_ptr<ISoundFilter> HighPassFilterConfiguration::GetFilter() {
    return std::make_unique<StaticPassFilter>(AudioFilterKind::HighPass, cutoffFrequency,
                                              highpassResonanceQ);
}

} // namespace Vorn::SoundManager
