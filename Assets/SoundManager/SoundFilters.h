// Vorn.SoundManager's filters: a filter definition makes one filter per source configuration;
// the filter adds an engine low-pass or high-pass component to the source's object and removes
// it when disposed. The dynamic low-pass filter follows a curve over the distance between the
// source and the scene's audio listener once per frame while its source plays.
#pragma once

#include "SoundManager/SoundManager.h"

#include <utility>
#include <vector>

namespace Vorn::SoundManager {

// A curve of (time, value) keys, evaluated linearly between keys and held flat beyond them
// (a stand-in for the engine's animation curve).
struct AnimationCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float time) const;
};

struct AnimatedFloat {
    AnimatedFloat() = default;
    explicit AnimatedFloat(float constant) : valueConstant(constant) {}
    float GetValue(float position) const {
        return isConstant ? valueConstant : valueCurve->Evaluate(position);
    }
    float min = 0, max = 100.0f;
    std::shared_ptr<AnimationCurve> valueCurve =
        std::make_shared<AnimationCurve>(AnimationCurve{{{0.0f, 0.0f}, {100.0f, 0.0f}}});
    float valueConstant = 0;
    bool isConstant = true;
};

class StaticPassFilter final : public ISoundFilter {
public:
    StaticPassFilter(AudioFilterKind kind, float frequency, float q)
        : m_Kind(kind), cutoffFrequency(frequency), resonanceQ(q) {}
    ~StaticPassFilter() override;
    bool Attach(EngineAudioSource& source) override;
    void OnSourcePlay() override {}
    void OnSourcePause() override {}
    void OnSourceStop() override {}

private:
    AudioFilterKind m_Kind;
    std::unique_ptr<EngineAudioFilter> m_Filter;

public:
    float cutoffFrequency, resonanceQ;
};

class DynamicLowPassFilter final : public ISoundFilter {
public:
    DynamicLowPassFilter(std::shared_ptr<AnimationCurve> frequency, float q)
        : cutoffFrequency(std::move(frequency)), lowpassResonaceQ(q) {}
    ~DynamicLowPassFilter() override;
    bool Attach(EngineAudioSource& source) override;
    void OnSourcePlay() override;
    void OnSourcePause() override { Unsubscribe(); }
    void OnSourceStop() override { Unsubscribe(); }
    // The distance between the source and the listener; 0 without a listener.
    float DistanceToListener() const;

    std::shared_ptr<AnimationCurve> cutoffFrequency;
    float lowpassResonaceQ;

private:
    void UpdateCutoff();
    void Unsubscribe();
    EngineAudioSource* m_Source = nullptr;
    std::unique_ptr<EngineAudioFilter> m_Filter;
};

class LowPassFilterConfiguration final : public ISoundFilterConfiguration {
public:
    // A static filter for a constant frequency, else the dynamic one over the shared curve.
    std::unique_ptr<ISoundFilter> GetFilter() override;
    AnimatedFloat freq{5000.0f};
    float lowpassResonaceQ = 1.0f;
};

class HighPassFilterConfiguration final : public ISoundFilterConfiguration {
public:
    std::unique_ptr<ISoundFilter> GetFilter() override;
    float cutoffFrequency = 5000.0f;
    float highpassResonanceQ = 1.0f;
};

} // namespace Vorn::SoundManager
