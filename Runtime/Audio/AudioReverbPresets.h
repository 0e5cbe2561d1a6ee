#pragma once
// The 27 reverb presets shared by the reverb filter and the reverb zones: the kit's reverb
// property records (environment, size, levels in millibels, times in seconds).

struct AudioReverbPreset {
    int environment;
    float environmentSize;
    int room;
    int roomHF;
    int roomLF;
    float decayTime;
    float decayHFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay;
    float modulationTime;
    float modulationDepth;
    float hfReference;
    float lfReference;
    float diffusion;
    float density;
    int flags;
};

inline constexpr int kAudioReverbPresetCount = 27;
// Row `preset` (0 to 26); null for any other value.
const AudioReverbPreset* GetAudioReverbPreset(int preset);
