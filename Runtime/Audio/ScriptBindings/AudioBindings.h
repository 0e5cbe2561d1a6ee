#pragma once
// The internal calls of the script classes OndraEngine.AudioSource, AudioLowPassFilter and
// AudioHighPassFilter: the source's settings (clamped by the source), play, pause, stop,
// one-shots and the read-back of its output, and the two pass filters' setters. One table,
// registered through the internal-call registration list by AudioBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> AudioInternalCalls();
void RegisterAudioBindings();
const EngineModule& AudioBindingsModule();
