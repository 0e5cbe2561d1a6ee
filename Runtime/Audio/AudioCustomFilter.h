#pragma once
// A script filter: the kit DSP that feeds a script behaviour's OnAudioFilterRead. The kit
// copies the input to the output before the callback, so a disabled behaviour or a throwing
// script passes the sound on; releasing the DSP waits for a callback in progress (the kit's
// lock), so the behaviour may go on the main thread while the mixer runs.

#include "audio/AudioKit.h"

#include <atomic>
#include <cstddef>

class AudioSource;
class FerroxBehaviour;

class AudioCustomFilter {
public:
    explicit AudioCustomFilter(FerroxBehaviour& owner);
    ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the DSP when missing (bypassed until the behaviour is enabled).
    void Init();
    audiokit::DSP* GetOrCreateDSP();
    audiokit::DSP* GetDSP() const { return m_DSP; }
    // Stops a source playing this DSP alone, then releases the DSP.
    void Cleanup();
    FerroxBehaviour& GetOwner() const { return m_Owner; }
    AudioSource* playingSource = nullptr;
    bool IsInCallback() const { return m_InCallback; }

private:
    static audiokit::Result ReadCallback(const float* in, float* out, unsigned frames, int channels,
                                         void* user);
    // OnAudioFilterRead over the pool's filter array; the samples change only when it returns.
    void RunScript(float* samples, std::size_t count, int channels);

    FerroxBehaviour& m_Owner;
    audiokit::DSP* m_DSP = nullptr;
    std::atomic<bool> m_InCallback{false};
};
