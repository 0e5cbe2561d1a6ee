/*
 * Puts the audio enumerations and classes into the given image under one shared namespace, leaving
 * their members to the descriptions kept with each class.
 */
#include "engine-api/Audio/AudioRegistration.h"

#include "engine-api/Audio/AudioClip.h"
#include "engine-api/Audio/AudioFilters.h"
#include "engine-api/Audio/AudioSource.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterAudioClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<AudioRolloffMode>(image, ns);
    ferrox::RegisterEnum<AudioVelocityUpdateMode>(image, ns);
    ferrox::RegisterEnum<FFTWindow>(image, ns);
    ferrox::RegisterClass<AudioClip>(image, ns);
    // The nested callback types pass an explicit name with the outer class before the slash, while
    // the other classes here leave the name argument out.
    ferrox::RegisterClass<AudioClip::PCMReaderCallback>(image, ns, "AudioClip/PCMReaderCallback");
    ferrox::RegisterClass<AudioClip::PCMSetPositionCallback>(image, ns,
                                                             "AudioClip/PCMSetPositionCallback");
    ferrox::RegisterClass<AudioSource>(image, ns);
    ferrox::RegisterClass<AudioListener>(image, ns);
    ferrox::RegisterClass<AudioLowPassFilter>(image, ns);
    ferrox::RegisterClass<AudioHighPassFilter>(image, ns);
}

} // namespace OndraEngine
