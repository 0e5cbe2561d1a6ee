// The ALSA output: the device's default PCM, float stereo, fed by a mixer thread of its own.
#include "audio/AudioKitInternal.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <thread>
#include <vector>

namespace audiokit {

namespace {

// Plays the mix on the default ALSA device from a thread that mixes one block, then writes it,
// until stopped. MakeAlsaOutput opens and configures the PCM, and this object then owns it and
// closes it. The atomic flag is how Start and Stop steer the loop.
class AlsaOutput final : public Output {
public:
    AlsaOutput(System::Impl* impl, snd_pcm_t* pcm, unsigned blockFrames)
        : m_Impl(impl), m_Pcm(pcm), m_Block(std::size_t(blockFrames) * 2) {}
    ~AlsaOutput() override {
        // The thread must be joined before the close, because Run still writes to the PCM.
        Stop();
        snd_pcm_close(m_Pcm);
    }
    bool IsPulled() const override { return false; }
    Result Start() override {
        // Set before the thread starts, or Run could see false and end at once.
        m_Running = true;
        m_Thread = std::thread([this] { Run(); });
        return kOK;
    }
    void Stop() override {
        m_Running = false;
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run() {
        snd_pcm_uframes_t frames = m_Block.size() / 2;
        while (m_Running) {
            m_Impl->MixBlock(nullptr, m_Block.data(), static_cast<unsigned>(frames));
            // The PCM is in blocking mode, so this write paces the loop.
            snd_pcm_sframes_t written = snd_pcm_writei(m_Pcm, m_Block.data(), frames);
            // After a recovered underrun the loop goes on with a freshly mixed block.
            if (written < 0 && snd_pcm_recover(m_Pcm, static_cast<int>(written), 1) < 0)
                break; // the device is gone; the mixer stops
        }
    }
    System::Impl* m_Impl;
    snd_pcm_t* m_Pcm;
    std::vector<float> m_Block;
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
};

} // namespace

int CountAlsaDevices() {
    int count = 0;
    // -1 asks for the first card, and ALSA sets it again after the last.
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        ++count;
    return count;
}

std::unique_ptr<Output> MakeAlsaOutput(System::Impl* impl, int rate, unsigned blockFrames,
                                       int buffers, Result* result) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        *result = kErrOutputInit;
        return nullptr;
    }
    // Microseconds: 1024 frames times 4 buffers at 48000 Hz gives 85333.
    unsigned latency =
        static_cast<unsigned>(1000000.0 * double(blockFrames) * buffers / double(rate));
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                           static_cast<unsigned>(rate), 1, latency) < 0) {
        snd_pcm_close(pcm);
        *result = kErrOutputFormat;
        return nullptr;
    }
    *result = kOK;
    return std::make_unique<AlsaOutput>(impl, pcm, blockFrames);
}

} // namespace audiokit
