#pragma once
// Registers the script audio classes: AudioSource, AudioClip with its callback types, the
// low- and high-pass filters and the audio enumerations.

namespace ferrox {
class Image;
}

namespace OndraEngine {
void RegisterAudioClasses(ferrox::Image& image);
}
