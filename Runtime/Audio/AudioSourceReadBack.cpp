// The read-back of what a source sends out: a tap at the end of its dry group keeps the
// newest samples of each speaker channel for GetOutputData and GetSpectrumData.
#include "Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <mutex>
#include <numbers>
#include <vector>

using namespace audiokit;

// Filled on the mixer thread, read on the main thread.
struct AudioSource::OutputTap {
    static constexpr unsigned kFrames = 16384; // the longest read (8192 bands) needs 16384
    std::mutex mutex;
    // Interleaved left and right, two floats per frame. It starts as zeros, so a read made before
    // enough blocks have arrived gets silence for the older part.
    std::vector<float> ring = std::vector<float>(std::size_t(kFrames) * 2, 0.0f);
    // Counts frames, not floats, and stays below kFrames. Once the ring has wrapped, this slot
    // also holds the oldest frame.
    unsigned next = 0; // frame written next

    static Result Read(const float* in, float*, unsigned frames, int channels, void* user) {
        auto* tap = static_cast<OutputTap*>(user);
        // Held for the whole block, so a reader never sees a half-written one; the mixer waits
        // while ReadOutput copies.
        std::lock_guard lock(tap->mutex);
        for (unsigned f = 0; f < frames; ++f) {
            float* slot = &tap->ring[std::size_t(tap->next) * 2];
            slot[0] = in[std::size_t(f) * unsigned(channels)];
            // Mono input is stored in both slots, so speaker channel 1 reads the same as 0.
            // Channels past the second are not kept.
            slot[1] = in[std::size_t(f) * unsigned(channels) + (channels > 1 ? 1 : 0)];
            tap->next = (tap->next + 1) % kFrames;
        }
        return kOK;
    }
};

// Creates the tap on the first read and returns the same one until ReleaseOutputTap. The members
// are set only once the DSP is attached, so a failed attempt leaves nothing behind and the next
// read tries again.
AudioSource::OutputTap* AudioSource::GetOutputTap() {
    if (m_OutputTap != nullptr)
        return m_OutputTap.get();
    SetupGroups();
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DryGroup == nullptr || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return nullptr;
    auto tap = std::make_shared<OutputTap>();
    DSP* dsp = nullptr;
    // The DSP gets a raw pointer to the tap. Moving the shared_ptr into the member later does not
    // move the object, so the pointer stays valid.
    if (manager->GetFMODSystem()->CreateCustomDSP("output tap", &OutputTap::Read, tap.get(),
                                                  &dsp) != kOK)
        return nullptr;
    if (m_DryGroup->AddDSP(dsp) != kOK) {
        dsp->Release();
        return nullptr;
    }
    m_OutputTapDSP = dsp;
    m_OutputTap = std::move(tap);
    return m_OutputTap.get();
}

void AudioSource::ReleaseOutputTap() {
    // Release waits for a block in progress, so the tap outlives every callback.
    if (m_OutputTapDSP != nullptr)
        m_OutputTapDSP->Release();
    m_OutputTapDSP = nullptr;
    m_OutputTap.reset();
}

bool AudioSource::ReadOutput(float* out, int count, int channel) {
    if (!m_Channel || out == nullptr || count <= 0 || channel < 0 || channel > 1)
        return false;
    OutputTap* tap = GetOutputTap();
    if (tap == nullptr)
        return false;
    const unsigned n = std::min(unsigned(count), OutputTap::kFrames);
    std::lock_guard lock(tap->mutex);
    // Steps back n frames from the write position; adding kFrames first keeps the unsigned value
    // from wrapping. With next = 100 and n = 256 it starts at 16228, reads 156 frames to the end
    // of the ring, then frames 0 to 99.
    unsigned frame = (tap->next + OutputTap::kFrames - n) % OutputTap::kFrames;
    for (unsigned i = 0; i < n; ++i, frame = (frame + 1) % OutputTap::kFrames)
        out[i] = tap->ring[std::size_t(frame) * 2 + unsigned(channel)];
    std::fill(out + n, out + count, 0.0f);
    return true;
}

void AudioSource::GetOutputData(float* out, int count, int channel) {
    ReadOutput(out, count, channel);
}

namespace {

// Weight of sample i of n; n must be at least 2, which GetSpectrumData's smallest size meets.
// Unlisted window values fall back to rectangular.
float Window(int window, unsigned i, unsigned n) {
    const double x = double(i) / double(n - 1);
    const double pi = std::numbers::pi;
    switch (window) {
    case 1:
        return float(1.0 - std::abs(2.0 * x - 1.0));
    case 2:
        return float(0.54 - 0.46 * std::cos(2 * pi * x));
    case 3:
        return float(0.5 - 0.5 * std::cos(2 * pi * x));
    case 4:
        return float(0.42 - 0.5 * std::cos(2 * pi * x) + 0.08 * std::cos(4 * pi * x));
    case 5:
        return float(0.35875 - 0.48829 * std::cos(2 * pi * x) + 0.14128 * std::cos(4 * pi * x) -
                     0.01168 * std::cos(6 * pi * x));
    default:
        return 1.0f;
    }
}

// In-place radix-2 transform; the size is a power of two.
void Transform(std::vector<std::complex<float>>& a) {
    const std::size_t n = a.size();
    // Bit-reversal reordering: j is i with its bits mirrored, so for n = 8 entries 1 and 4 swap,
    // as do 3 and 6. The i < j test keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Merges transforms of half length into ones of length len, with w stepping round the unit
    // circle.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / double(len);
        const std::complex<float> step(float(std::cos(angle)), float(std::sin(angle)));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> w(1);
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

} // namespace

void AudioSource::GetSpectrumData(float* out, int count, int channel, int window) {
    // Keeps the size below within the ring: 8192 bands need all 16384 frames.
    if (count <= 0 || unsigned(count) > OutputTap::kFrames / 2)
        return;
    unsigned size = 1;
    // Rounds up to the power of two Transform needs: 100 bands give 256 samples.
    while (size < unsigned(count) * 2)
        size <<= 1;
    std::vector<float> samples(size);
    if (!ReadOutput(samples.data(), int(size), channel))
        return;
    std::vector<std::complex<float>> bins(size);
    for (unsigned i = 0; i < size; ++i)
        bins[i] = samples[i] * Window(window, i, size);
    Transform(bins);
    // Scaled so that a full-scale sine centred on a band reads about 0.5 (rectangular window).
    for (int k = 0; k < count; ++k)
        out[k] = std::abs(bins[std::size_t(k)]) / float(size);
}
