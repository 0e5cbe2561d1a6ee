// The float mixer: each block renders every channel (resampled by linear interpolation, its
// DSP chain, gain and pan) into its group, mixes the groups up the tree through their chains
// and advances the DSP clock. It allocates nothing; the buffers come from Init and PlaySound.
#include "audio/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace audiokit {

namespace {

// Denormal floats flushed to zero while a block mixes (filter and reverb tails would otherwise
// crawl through the slow path); the caller's setting is restored afterwards.
class FlushDenormals {
public:
#if defined(__SSE__)
    // The new bits are ORed into the saved word, so the caller's other floating-point settings
    // stay in force while the block mixes. The register belongs to the thread, so the object must
    // live and die on the thread that mixes.
    FlushDenormals() : m_Saved(_mm_getcsr()) {
        _mm_setcsr(m_Saved | 0x8040u);
    }
    ~FlushDenormals() {
        _mm_setcsr(m_Saved);
    }

private:
    unsigned m_Saved;
#endif
};

} // namespace

// Appends one stereo block per tree level, so dspBufferLength must be set and groupBuffers empty
// beforehand, as MixGroup indexes it by depth. At 1024 frames that is 16 blocks of 8192 bytes. On
// failure the blocks already made stay in the vector and are not freed here.
bool System::Impl::AllocateGroupBuffers() {
    for (std::size_t d = 0; d < kMaxGroupDepth; ++d) {
        auto* buffer =
            static_cast<float*>(KitAlloc(sizeof(float) * dspBufferLength * 2, kMemMixer));
        if (buffer == nullptr)
            return false;
        groupBuffers.push_back(buffer);
    }
    return true;
}

// Returns the slot for reuse; a second call does nothing, so the generation rises once per
// release. A generation noted earlier then no longer matches. The DSPs are dropped from the list
// but not deleted, and the stream buffer stays with the slot.
void System::Impl::FreeSlot(ChannelSlot& slot) {
    if (!slot.inUse)
        return;
    if (slot.sound != nullptr && slot.sound->IsStream())
        slot.sound->m_StreamBusy = false;
    slot.inUse = false;
    slot.sound = nullptr;
    slot.dsps.clear();
    slot.streamCount = 0;
    ++slot.generation;
}

// One paused ancestor is enough to silence the channel; a null group counts as audible. Mute is
// not looked at here because muted channels still have to advance, which MixGroup and
// MixChannelBuffer handle by a gain of zero.
bool System::Impl::ChannelGroupAudible(const ChannelGroup* group) const {
    for (; group != nullptr; group = group->m_Parent)
        if (group->m_Paused)
            return false;
    return true;
}

// An empty chain leaves the buffer untouched. The buffer must not be dspBuffer, and frames must
// not exceed dspBufferLength. Two DSPs go to the scratch buffer and back with no copy; three end
// in the scratch buffer and need one.
void System::Impl::RunChain(const std::vector<DSP*>& chain, float* buffer, unsigned frames) {
    // The two buffers take turns; one copy at the end when the result is in the scratch one.
    float* from = buffer;
    float* to = dspBuffer;
    for (DSP* dsp : chain) {
        dsp->ProcessBlock(from, to, frames, 2);
        std::swap(from, to);
    }
    if (from != buffer)
        std::memcpy(buffer, from, sizeof(float) * frames * 2);
}

void System::Impl::RenderChannel(ChannelSlot& slot, float* into, unsigned frames) {
    if (slot.paused || !ChannelGroupAudible(slot.group))
        return;
    std::uint64_t clock = dspClock;
    unsigned offset = 0;
    // The delay is a time on the DSP clock. With the clock at 10240, a delay of 10500 and 1024
    // frames, the sound starts at frame 260 of this block; a start beyond the block leaves the
    // channel untouched.
    if (slot.delay > clock) {
        if (slot.delay - clock >= frames)
            return;
        offset = static_cast<unsigned>(slot.delay - clock);
    }
    float* buffer = channelBuffer;
    Sound* soundPtr = slot.sound;
    if (soundPtr == nullptr || soundPtr->IsStream())
        std::fill(buffer, buffer + std::size_t(frames) * 2, 0.0f);
    else // a sample sound writes every frame it plays; the rest is cleared as it ends
        std::fill(buffer, buffer + std::size_t(offset) * 2, 0.0f);
    if (soundPtr == nullptr) {
        // A DSP's channel: its chain makes the signal from silence (from the start delay on).
        if (offset == 0) {
            RunChain(slot.dsps, buffer, frames);
        } else {
            RunChain(slot.dsps, buffer + std::size_t(offset) * 2, frames - offset);
        }
        MixChannelBuffer(slot, into, frames);
        return;
    }
    Sound& sound = *slot.sound;
    const int channels = sound.m_Channels;
    // Source frames per output frame: a 44100 sound at a rate of 48000 and pitch 1 steps by
    // 0.91875. A slot frequency of 0 stands for the sound's own.
    double step = double(slot.frequency > 0 ? slot.frequency : sound.m_Frequency) *
                  double(slot.pitch) * double(slot.dopplerPitch) / double(rate);
    step = std::clamp(step, 0.0, 8.0);
    bool ended = false;

    const bool stream = sound.IsStream();
    auto frameAt = [&](std::uint64_t index) -> const float* {
        if (!stream)
            return sound.m_Samples + index * std::uint64_t(channels);
        return slot.streamBuffer + (index - slot.streamStart) * std::uint64_t(channels);
    };
    // Makes frames `index` and `index + 1` of a stream available when the decoder can.
    auto fill = [&](std::uint64_t index) -> bool {
        if (index + 1 < slot.streamStart + slot.streamCount)
            return true;
        if (slot.streamEnded)
            return index < slot.streamStart + slot.streamCount;
        // Keep from `index` on, then decode behind it.
        if (index >= slot.streamStart && index < slot.streamStart + slot.streamCount) {
            // With frames 0 to 4095 held and index 4095 wanted, one frame is kept and moved to the
            // front, and decoding goes on behind it. The ranges may overlap, hence memmove.
            unsigned keep = static_cast<unsigned>(slot.streamStart + slot.streamCount - index);
            std::memmove(slot.streamBuffer, frameAt(index),
                         sizeof(float) * keep * unsigned(channels));
            slot.streamStart = index;
            slot.streamCount = keep;
        } else if (index >= slot.streamStart + slot.streamCount) {
            slot.streamStart += slot.streamCount;
            slot.streamCount = 0;
        }
        unsigned capacity = slot.streamCapacity / unsigned(channels);
        while (slot.streamCount < capacity && !slot.streamEnded) {
            unsigned got = 0;
            unsigned want = std::min(capacity - slot.streamCount, 4096u);
            Result r = sound.m_Decoder->Read(
                slot.streamBuffer + std::size_t(slot.streamCount) * unsigned(channels), want, &got);
            slot.streamCount += got;
            // Both forms of the end fix the stream's length, which is unknown until now. Frames
            // delivered by the same read are already counted.
            if (r == kErrFileEOF || (r == kOK && got == 0)) {
                slot.streamEnded = true;
                slot.streamLength = slot.streamStart + slot.streamCount;
            } else if (r != kOK) {
                break; // not ready: the channel waits
            }
            if (index + 1 < slot.streamStart + slot.streamCount)
                break;
        }
        if (index + 1 < slot.streamStart + slot.streamCount)
            return true;
        return slot.streamEnded && index < slot.streamStart + slot.streamCount;
    };

    if (!stream) {
        // A sample sound: the same steps as below without the stream's bookkeeping.
        const std::uint64_t length = sound.m_Length;
        const float* samples = sound.m_Samples;
        const bool loopMode = (slot.mode & kLoopNormal) != 0;
        double position = slot.position;
        if (length == 0)
            ended = true;
        unsigned f = offset;
        while (f < frames && !ended) {
            // The frames ahead whose both neighbours lie inside the sound: no wrap, no end,
            // no clamp to test, so they take the short loop below.
            unsigned run = 0;
            const double last = double(length) - 1.0;
            if (position < last) {
                const unsigned left = frames - f;
                // Counts the steps before the position reaches the last frame. For a length of
                // 100, position 97.5 and step 0.5 it is 3, covering 97.5, 98 and 98.5; 99 goes to
                // the careful path. The comparison is made in double, so a huge value is not cast
                // to unsigned.
                const double room = step > 0.0 ? (last - position) / step : double(left);
                run = room >= double(left) ? left : static_cast<unsigned>(room);
            }
            if (run > 0) {
                float* o = buffer + std::size_t(f) * 2;
                if (channels == 1) {
                    for (unsigned k = 0; k < run; ++k) {
                        // Signed: the unsigned conversion costs a branch sequence per frame.
                        const auto i = static_cast<std::int64_t>(position);
                        const float frac = float(position - double(i));
                        const float v = samples[i] + (samples[i + 1] - samples[i]) * frac;
                        o[2 * k] = v;
                        o[2 * k + 1] = v;
                        position += step;
                    }
                } else {
                    const auto stride = std::int64_t(channels);
                    for (unsigned k = 0; k < run; ++k) {
                        const auto i = static_cast<std::int64_t>(position);
                        const float frac = float(position - double(i));
                        const float* a = samples + i * stride;
                        const float* b = a + stride;
                        o[2 * k] = a[0] + (b[0] - a[0]) * frac;
                        o[2 * k + 1] = a[1] + (b[1] - a[1]) * frac;
                        position += step;
                    }
                }
                f += run;
                continue;
            }
            // A count of -1 loops without end, as only positive counts are lowered. A count of 1
            // plays the sound twice.
            const bool looping = loopMode && slot.loopCount != 0;
            if (position >= double(length)) {
                if (!looping) {
                    ended = true;
                    break;
                }
                // The remainder keeps the fraction, so the loop stays in time: 100.3 in a sound of
                // 100 frames continues at 0.3.
                position = std::fmod(position, double(length));
                if (slot.loopCount > 0)
                    --slot.loopCount;
            }
            const std::uint64_t i = static_cast<std::uint64_t>(position);
            const float frac = float(position - double(i));
            // The last frame blends into the first when looping, which avoids a click, and
            // otherwise holds its own value.
            const std::uint64_t j = i + 1 < length ? i + 1 : (looping ? 0 : i);
            const float* a = samples + i * std::uint64_t(channels);
            const float* b = samples + j * std::uint64_t(channels);
            const float left = a[0] + (b[0] - a[0]) * frac;
            buffer[2 * f] = left;
            buffer[2 * f + 1] = channels > 1 ? a[1] + (b[1] - a[1]) * frac : left;
            position += step;
            ++f;
        }
        if (f < frames)
            std::fill(buffer + std::size_t(f) * 2, buffer + std::size_t(frames) * 2, 0.0f);
        slot.position = position;
    }
    for (unsigned f = offset; f < frames && stream; ++f) {
        const bool looping = (slot.mode & kLoopNormal) != 0 && slot.loopCount != 0;
        // Zero means the end is not known yet, so the test below is skipped until the decoder has
        // reported it.
        std::uint64_t length = stream ? (slot.streamEnded ? slot.streamLength : 0) : sound.m_Length;
        if (length > 0 && slot.position >= double(length)) {
            if (!looping) {
                ended = true;
                break;
            }
            slot.position = std::fmod(slot.position, double(length));
            if (slot.loopCount > 0)
                --slot.loopCount;
            if (stream) {
                sound.m_Decoder->Seek(0);
                // The window must describe where the decoder now stands, or fill would take old
                // frames for the start of the stream.
                slot.streamStart = 0;
                slot.streamCount = 0;
                slot.streamEnded = false;
            }
        }
        if (!stream && sound.m_Length == 0) {
            ended = true;
            break;
        }
        std::uint64_t i = static_cast<std::uint64_t>(slot.position);
        float frac = float(slot.position - double(i));
        if (stream && !fill(i)) {
            if (!slot.streamEnded)
                break; // the decoder starves: wait for its bytes
            if (looping && slot.streamLength > 0) {
                // The end was found while filling, after the loop test above had passed. Setting
                // the position to the length makes that test succeed when this frame is tried
                // again. At f = 0 the unsigned decrement wraps, and the loop's increment brings it
                // back to 0.
                slot.position = double(slot.streamLength);
                --f; // take the loop on this frame
                continue;
            }
            ended = true;
            break;
        }
        std::uint64_t limit = stream ? slot.streamStart + slot.streamCount : sound.m_Length;
        std::uint64_t j = i + 1 < limit ? i + 1 : (looping && !stream ? 0 : i);
        const float* a = frameAt(i);
        const float* b = frameAt(j);
        float left = a[0] + (b[0] - a[0]) * frac;
        float right = left;
        if (channels > 1)
            right = a[1] + (b[1] - a[1]) * frac;
        buffer[2 * f] = left;
        buffer[2 * f + 1] = right;
        slot.position += step;
    }

    RunChain(slot.dsps, buffer, frames);
    MixChannelBuffer(slot, into, frames);
    // Freed last, because FreeSlot clears the DSP list and the final part of the sound still has
    // to be mixed.
    if (ended)
        FreeSlot(slot);
}

// The channel's rendered block, panned and scaled, into the group's mix and the reverb send.
void System::Impl::MixChannelBuffer(ChannelSlot& slot, float* into, unsigned frames) {
    const float* buffer = channelBuffer;
    float pan = slot.pan;
    if (slot.mode & kMode3D)
        pan = slot.panLevel * slot.pan3D + (1.0f - slot.panLevel) * slot.pan;
    float gain = slot.mute ? 0.0f : slot.volume * slot.gain3D;
    // Panning lowers the far side and leaves the near side at full gain: 0.5 gives 0.5 left and 1
    // right, and the centre keeps both at 1.
    float gl = gain * std::min(1.0f, 1.0f - pan);
    float gr = gain * std::min(1.0f, 1.0f + pan);
    for (unsigned f = 0; f < frames; ++f) {
        into[2 * f] += buffer[2 * f] * gl;
        into[2 * f + 1] += buffer[2 * f + 1] * gr;
    }
    // The send is taken after volume, mute and pan but before the groups' chains and volumes, so
    // those do not change it.
    if (!reverbs.empty() && slot.reverbWet > 0.0f) {
        float sl = gl * slot.reverbWet, sr = gr * slot.reverbWet;
        for (unsigned f = 0; f < frames; ++f) {
            reverbSend[2 * f] += buffer[2 * f] * sl;
            reverbSend[2 * f + 1] += buffer[2 * f + 1] * sr;
        }
    }
}

// Siblings share the buffer of the next level, so each child is added to the parent before the
// next one overwrites it. Groups below the last buffer are skipped, and their channels do not
// advance.
void System::Impl::MixGroup(ChannelGroup* group, std::size_t depth, unsigned frames) {
    float* buffer = groupBuffers[depth];
    std::fill(buffer, buffer + std::size_t(frames) * 2, 0.0f);
    for (std::size_t i = 0; i < activeSlots; ++i) {
        ChannelSlot& slot = *slots[i];
        if (slot.inUse && slot.group == group)
            RenderChannel(slot, buffer, frames);
    }
    if (depth + 1 < groupBuffers.size()) {
        float* child = groupBuffers[depth + 1];
        for (ChannelGroup* sub : group->m_Children) {
            MixGroup(sub, depth + 1, frames);
            for (unsigned k = 0; k < frames * 2; ++k)
                buffer[k] += child[k];
        }
    }
    // The chain runs before the group volume, so volume and mute also act on its echo and reverb
    // tails.
    RunChain(group->m_DSPs, buffer, frames);
    float volume = group->m_Mute ? 0.0f : group->m_Volume;
    if (volume != 1.0f)
        for (unsigned k = 0; k < frames * 2; ++k)
            buffer[k] *= volume;
}

void System::Impl::MixBlock(System*, float* out, unsigned frames) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    FlushDenormals flush;
    // The scratch buffers hold dspBufferLength frames, so longer requests are split: 2500 frames
    // at 1024 become 1024, 1024 and 452.
    while (frames > 0) {
        unsigned n = std::min(frames, dspBufferLength);
        std::fill(reverbSend, reverbSend + std::size_t(n) * 2, 0.0f);
        MixGroup(groups[0].get(), 0, n);
        // Must follow MixGroup, which fills the reverb sends while it renders the channels.
        MixReverbs(groupBuffers[0], n);
        std::memcpy(out, groupBuffers[0], sizeof(float) * n * 2);
        // Moves on only after the piece is mixed, since RenderChannel measures start delays from
        // the piece's first frame.
        dspClock += n;
        out += std::size_t(n) * 2;
        frames -= n;
    }
}

} // namespace audiokit
