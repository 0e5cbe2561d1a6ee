/*
 * Carries the filter settings from the script side into the engine. Each setter hands its own
 * object and the unchanged value to an internal call bound by signature text, so nothing is stored
 * or range-checked on this side. The descriptions below then list the script-visible methods of
 * the classes.
 */
#include "engine-api/Audio/AudioFilters.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace AudioFilterCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// The two cutoff setters share a method name, so the class name in the text is what tells their
// bindings apart.
constinit InternalCall<void(Self, float)> s_LowCutoff{
    "OndraEngine.AudioLowPassFilter::set_cutoffFrequency(System.Single)"};
constinit InternalCall<void(Self, float)> s_LowQ{
    "OndraEngine.AudioLowPassFilter::set_lowpassResonaceQ(System.Single)"};
constinit InternalCall<void(Self, float)> s_HighCutoff{
    "OndraEngine.AudioHighPassFilter::set_cutoffFrequency(System.Single)"};
constinit InternalCall<void(Self, float)> s_HighQ{
    "OndraEngine.AudioHighPassFilter::set_highpassResonaceQ(System.Single)"};
} // namespace AudioFilterCalls
} // namespace

void AudioLowPassFilter::set_cutoffFrequency(float value) {
    AudioFilterCalls::s_LowCutoff(this, value);
}
void AudioLowPassFilter::set_lowpassResonaceQ(float value) {
    AudioFilterCalls::s_LowQ(this, value);
}
void AudioHighPassFilter::set_cutoffFrequency(float value) {
    AudioFilterCalls::s_HighCutoff(this, value);
}
void AudioHighPassFilter::set_highpassResonaceQ(float value) {
    AudioFilterCalls::s_HighQ(this, value);
}

FERROX_DESCRIBE(AudioLowPassFilter) {
    FERROX_METHOD(builder, set_cutoffFrequency);
    FERROX_METHOD(builder, set_lowpassResonaceQ);
}

// The listener adds no method of its own, so its description stays empty.
FERROX_DESCRIBE(AudioListener) {}

FERROX_DESCRIBE(AudioHighPassFilter) {
    FERROX_METHOD(builder, set_cutoffFrequency);
    FERROX_METHOD(builder, set_highpassResonaceQ);
}

} // namespace OndraEngine
