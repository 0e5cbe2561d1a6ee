#pragma once
// What the kit's sources share: channel slots, the system's state and the outputs.

#include "audio/AudioDecoders.h"
#include "audio/AudioKit.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audiokit {

void* KitAlloc(std::size_t bytes, unsigned type);
void KitFree(void* block, unsigned type);
inline constexpr unsigned kMemSample = 1;
inline constexpr unsigned kMemStream = 4;
inline constexpr unsigned kMemMixer = 8;

// Setters refuse values that are not finite (kErrInvalidParam, the setting kept): NaN passes a
// clamp and would reach every sample of the mix.
inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct ChannelSlot {
    System::Impl* owner = nullptr;
    int index = 0;
    std::uint32_t generation = 1;
    bool inUse = false;
    Sound* sound = nullptr;
    ChannelGroup* group = nullptr;
    double position = 0; // frames into the sound
    float volume = 1, pitch = 1, frequency = 0, pan = 0;
    bool paused = false, mute = false;
    std::uint32_t mode = 0;
    int loopCount = -1;
    std::uint64_t delay = 0;
    Vector pos, vel;
    float minDistance = 1, maxDistance = 10000, panLevel = 1, spread = 0, dopplerLevel = 1;
    float gain3D = 1, pan3D = 0, dopplerPitch = 1, reverbWet = 1;
    void* userData = nullptr;
    int priority = 128;
    float coneInside = 360, coneOutside = 360, coneOutsideVolume = 1;
    Vector coneOrientation;
    std::vector<DSP*> dsps;
    // Stream state: decoded frames [streamStart, streamStart + streamCount) in streamBuffer.
    float* streamBuffer = nullptr;
    unsigned streamCapacity = 0; // frames
    std::uint64_t streamStart = 0;
    unsigned streamCount = 0;
    bool streamEnded = false;
    std::uint64_t streamLength = 0;
};

class Output {
public:
    virtual ~Output() = default;
    // True when the caller pulls the mix (PullOutput); false when the output has its thread.
    virtual bool IsPulled() const { return true; }
    virtual Result Start() { return kOK; }
    virtual void Stop() {}
};

std::unique_ptr<Output> MakeAlsaOutput(System::Impl* impl, int rate, unsigned blockFrames,
                                       int buffers, Result* result);
int CountAlsaDevices();

struct System::Impl {
    std::recursive_mutex lock;
    int output = kOutputAutoDetect;
    int driver = 0;
    int speakerMode = kSpeakerModeStereo;
    unsigned dspBufferLength = 1024;
    int dspBuffers = 4;
    int rate = 48000;
    unsigned streamBufferSize = 16384;
    SystemCallback systemCallback;
    RolloffCallback rolloffCallback;
    float dopplerScale = 1, distanceFactor = 1, rolloffScale = 1;
    Vector listenerPos, listenerVel, listenerForward{0, 0, 1}, listenerUp{0, 1, 0};
    std::vector<std::unique_ptr<ChannelGroup>> groups; // [0] is the master
    std::vector<std::unique_ptr<ChannelSlot>> slots;
    std::size_t activeSlots = 0; // the channel count of the current Init
    std::vector<Sound*> sounds;
    std::vector<DSP*> dsps;
    std::vector<Reverb3D*> reverbs;
    float* reverbSend = nullptr; // channels' sends for the reverbs, one stereo block
    std::uint64_t dspClock = 0;
    std::unique_ptr<Output> device;
    bool usingVirtual = false;
    std::uint32_t virtualAccepted = ~0u;
    std::atomic<bool> deviceListChanged{false};
    // Mixer scratch (stereo frames of dspBufferLength), allocated at Init.
    std::vector<float*> groupBuffers;
    float* channelBuffer = nullptr;
    float* dspBuffer = nullptr;
    float* decodeBuffer = nullptr; // one block of decoded frames, 16 channels at most
    unsigned decodeCapacity = 0;
    std::uint64_t playOrder = 0;

    void MixBlock(System* system, float* out, unsigned frames);
    void MixGroup(ChannelGroup* group, std::size_t depth, unsigned frames);
    void RenderChannel(ChannelSlot& slot, float* into, unsigned frames);
    void MixChannelBuffer(ChannelSlot& slot, float* into, unsigned frames);
    bool ChannelGroupAudible(const ChannelGroup* group) const;
    void FreeSlot(ChannelSlot& slot);
    Result AcquireSlot(int channelIndex, ChannelSlot** slot);
    void FreeScratch();
    // One stereo block per level of the group tree (groups deeper than this are not mixed).
    static constexpr std::size_t kMaxGroupDepth = 16;
    bool AllocateGroupBuffers();
    void RunChain(const std::vector<DSP*>& chain, float* buffer, unsigned frames);
    void MixReverbs(float* master, unsigned frames);
};

} // namespace audiokit
