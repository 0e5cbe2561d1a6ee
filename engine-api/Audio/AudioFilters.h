// OndraEngine.AudioLowPassFilter and OndraEngine.AudioHighPassFilter: the two built-in filter
// components scripts set (setters only; the engine applies each value to the filter at once);
// OndraEngine.AudioListener, the listener component.
#pragma once

#include "engine-api/Objects/Behaviour.h"

namespace OndraEngine {

class AudioLowPassFilter : public Behaviour {
    FERROX_CLASS(AudioLowPassFilter, Behaviour)
public:
    AudioLowPassFilter() = default;
    void set_cutoffFrequency(float value);
    void set_lowpassResonaceQ(float value);
};

// The listener component: found and enabled by scripts; no members of its own.
class AudioListener : public Behaviour {
    FERROX_CLASS(AudioListener, Behaviour)
public:
    AudioListener() = default;
};

class AudioHighPassFilter : public Behaviour {
    FERROX_CLASS(AudioHighPassFilter, Behaviour)
public:
    AudioHighPassFilter() = default;
    void set_cutoffFrequency(float value);
    void set_highpassResonaceQ(float value);
};

} // namespace OndraEngine
