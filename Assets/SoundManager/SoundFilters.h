// Vorn.SoundManager's filters: a filter definition makes one filter per source configuration;
// the filter adds an engine low-pass or high-pass component to the source's object and removes
// it when disposed. The dynamic low-pass filter follows a curve over the distance between the
// source and the scene's audio listener once per frame while its source plays.
#pragma once

#include "SoundManager/SoundManager.h"

#include <memory>

namespace Vorn::SoundManager {

// A curve from a position to a value: in the game the engine's animation curve of a filter
// definition asset (ScriptAudioEngine reads it).
class FloatCurve {
public:
    virtual ~FloatCurve() = default;
    virtual float Evaluate(float time) = 0;
};

// 0 everywhere: what the default curve (keys 0 at 0 and 0 at 100) gives.
class ZeroCurve final : public FloatCurve {
public:
    float Evaluate(float) override { return 0; }
};

struct AnimatedFloat {
    AnimatedFloat() = default;
    explicit AnimatedFloat(float constant) : valueConstant(constant) {}
    float GetValue(float position) const {
        return isConstant ? valueConstant : valueCurve->Evaluate(position);
    }
    float min = 0, max = 100.0f;
    std::shared_ptr<FloatCurve> valueCurve = std::make_shared<ZeroCurve>();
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
    DynamicLowPassFilter(std::shared_ptr<FloatCurve> frequency, float q)
        : cutoffFrequency(std::move(frequency)), lowpassResonaceQ(q) {}
    ~DynamicLowPassFilter() override;
    bool Attach(EngineAudioSource& source) override;
    void OnSourcePlay() override;
    void OnSourcePause() override { Unsubscribe(); }
    void OnSourceStop() override { Unsubscribe(); }
    // The distance between the source and the listener; 0 without a listener.
    float DistanceToListener() const;

    std::shared_ptr<FloatCurve> cutoffFrequency;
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
