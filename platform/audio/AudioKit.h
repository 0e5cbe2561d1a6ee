#pragma once
// Our audio kit: a system with a tree of channel groups, each with a chain of DSPs; sounds
// decoded into memory or streamed from a reader; channels that play sounds with 3D attributes
// and start delays counted on a 64-bit DSP clock (frames mixed so far); built-in DSPs (low-
// and high-pass biquads, echo, chorus, waveshaper, reverb) and a custom read callback. Every
// call answers a result code (0 = success; ErrorString gives the text).
//
// Mixing is float stereo. The no-sound output and the virtual test drivers are pulled by the
// caller (PullOutput); the ALSA output runs its own mixer thread. The mixer holds the kit's
// lock while it mixes, so every call from another thread waits for the block in progress:
// releasing a DSP waits for a running callback.
//
// Channels are handles: when the kit frees a channel (its sound ended, it was stopped or
// stolen), calls on an old handle answer kErrInvalidHandle.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace audiokit {

using Result = int;
inline constexpr Result kOK = 0;
inline constexpr Result kErrChannelAlloc = 4;
inline constexpr Result kErrFileBad = 17;
inline constexpr Result kErrFileCouldNotSeek = 20;
inline constexpr Result kErrFileEOF = 22;
inline constexpr Result kErrFileNotFound = 23;
inline constexpr Result kErrFormat = 25;
inline constexpr Result kErrInitialization = 32;
inline constexpr Result kErrInitialized = 33;
inline constexpr Result kErrInternal = 34;
inline constexpr Result kErrInvalidHandle = 36;
inline constexpr Result kErrInvalidParam = 37;
inline constexpr Result kErrMemory = 43;
inline constexpr Result kErrNotReady = 54;
inline constexpr Result kErrOutputCreateBuffer = 60;
inline constexpr Result kErrOutputFormat = 63;
inline constexpr Result kErrOutputInit = 64;
inline constexpr Result kErrUninitialized = 79;
inline constexpr Result kErrUnsupported = 80;
inline constexpr int kResultCount = 96;

// The kit's text for a result code; "Unknown error." outside the table.
const char* ErrorString(Result result);

// Sound and channel mode bits.
enum ModeBits : std::uint32_t {
    kLoopOff = 0x1,
    kLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kHardware = 0x20,
    kSoftware = 0x40,
    kCreateStream = 0x80,
    kCreateSample = 0x100,
    kCreateCompressedSample = 0x200,
    kOpenUser = 0x400,
    kOpenMemory = 0x800,
    kOpenRaw = 0x1000,
    kOpenOnly = 0x2000,
    kAccurateTime = 0x4000,
    kMpegSearch = 0x8000,
    kUnicode = 0x1000000,
    kCustomRolloff3D = 0x4000000,
    kOpenMemoryPoint = 0x10000000,
};

// Sound types (what a sound's data is).
enum SoundType : int {
    kTypeUnknown = 0,
    kTypeIT = 10,
    kTypeMOD = 12,
    kTypeMPEG = 13,
    kTypeOggVorbis = 14,
    kTypeRaw = 16,
    kTypeS3M = 17,
    kTypeUser = 19,
    kTypeWAV = 20,
    kTypeXM = 21,
    kTypeMPEGStream = 24,
};

// Sample formats of raw data and of user callbacks.
enum SoundFormat : int {
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
};
// Bytes per sample of a PCM format; 0 for others.
int BytesPerSample(int format);

inline constexpr int kOutputAutoDetect = 0;
inline constexpr int kOutputNoSound = 2;
inline constexpr int kOutputALSA = 11;

inline constexpr int kSpeakerModeStereo = 2;
inline constexpr int kInitProfile = 32;
inline constexpr unsigned kTimeUnitRawBytes = 8;

struct Vector {
    float x = 0, y = 0, z = 0;
};

class System;
class Sound;
class ChannelGroup;
class DSP;
struct ChannelSlot;

// A playing voice. A default-constructed handle names no channel.
class Channel {
public:
    Channel() = default;
    explicit operator bool() const { return m_Slot != nullptr; }
    bool operator==(const Channel&) const = default;

    Result IsPlaying(bool* playing) const;
    Result Stop();
    Result SetPaused(bool paused);
    Result GetPaused(bool* paused) const;
    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;
    Result SetMute(bool mute);
    // Playback rate relative to the sound's own.
    Result SetPitch(float pitch);
    Result GetPitch(float* pitch) const;
    Result SetFrequency(float hz);
    Result GetFrequency(float* hz) const;
    // -1 left .. 1 right, for 2D playback.
    Result SetPan(float pan);
    Result SetMode(std::uint32_t mode);
    Result GetMode(std::uint32_t* mode) const;
    Result SetLoopCount(int count);
    Result SetPosition(std::uint64_t frame);
    Result GetPosition(std::uint64_t* frame) const;
    // The channel stays silent until the DSP clock reaches `startClock` (0: at once).
    Result SetDelay(std::uint64_t startClock);
    Result GetDelay(std::uint64_t* startClock) const;
    Result SetChannelGroup(ChannelGroup* group);
    Result GetChannelGroup(ChannelGroup** group) const;
    Result GetCurrentSound(Sound** sound) const;
    Result Set3DAttributes(const Vector& position, const Vector& velocity);
    Result Set3DMinMaxDistance(float minDistance, float maxDistance);
    Result Get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
    // How much of the 3D pan applies (0: 2D pan only, 1: full 3D pan).
    Result Set3DPanLevel(float level);
    Result Set3DSpread(float degrees);
    Result Set3DDopplerLevel(float level);
    // Gain computed by the last Update (distance attenuation); 1 for 2D channels.
    Result GetAudibility3D(float* gain) const;
    Result SetUserData(void* data);
    Result GetUserData(void** data) const;
    // A DSP in front of the channel's chain (the channel's signal passes it first).
    Result AddDSP(DSP* dsp);
    Result SetReverbWet(float wet);
    Result GetReverbWet(float* wet) const;
    // Kept with the channel; the mixer does not weigh by them.
    Result SetPriority(int priority);
    Result Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result Set3DConeOrientation(const Vector& orientation);
    Result Get3DPanLevel(float* level) const;
    Result Get3DSpread(float* degrees) const;
    Result Get3DDopplerLevel(float* level) const;

private:
    friend class System;
    friend class ChannelGroup;
    friend class DSP;
    Channel(ChannelSlot* slot, std::uint32_t generation) : m_Slot(slot), m_Generation(generation) {}
    ChannelSlot* Live() const;
    ChannelSlot* m_Slot = nullptr;
    std::uint32_t m_Generation = 0;
};

class ChannelGroup {
public:
    Result AddGroup(ChannelGroup* child);
    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;
    Result SetPaused(bool paused);
    Result SetMute(bool mute);
    Result GetName(std::string* name) const;
    Result GetNumGroups(int* count) const;
    Result GetGroup(int index, ChannelGroup** group) const;
    Result GetNumChannels(int* count) const;
    // Appends `dsp` to the group's chain (applied after the group's mix, in order).
    Result AddDSP(DSP* dsp);
    Result GetNumDSPs(int* count) const;
    Result GetDSP(int index, DSP** dsp) const;
    // Stops every channel of this group and its children.
    Result Stop();
    // Unlinks the group; its channels and children move to the master group.
    Result Release();

private:
    friend class System;
    friend class DSP;
    friend class Channel;
    ChannelGroup(System* system, std::string name) : m_System(system), m_Name(std::move(name)) {}
    System* m_System;
    std::string m_Name;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Children;
    std::vector<DSP*> m_DSPs;
    float m_Volume = 1.0f;
    bool m_Paused = false;
    bool m_Mute = false;
};

// The built-in DSPs and the custom one.
enum DSPType : int {
    kDSPCustom = 1,
    kDSPLowPass = 3,
    kDSPHighPass = 5,
    kDSPEcho = 6,
    kDSPDistortion = 8,
    kDSPChorus = 12,
    kDSPReverb = 17,
};

// Parameter indexes.
enum LowHighPassParam { kPassCutoff = 0, kPassResonance = 1 };
enum EchoParam {
    kEchoDelayMs = 0,
    kEchoDecay = 1,
    kEchoMaxChannels = 2,
    kEchoDryMix = 3,
    kEchoWetMix = 4
};
enum ChorusParam {
    kChorusDryMix = 0,
    kChorusWet1 = 1,
    kChorusWet2 = 2,
    kChorusWet3 = 3,
    kChorusDelayMs = 4,
    kChorusRate = 5,
    kChorusDepth = 6,
    kChorusFeedback = 7,
};
enum DistortionParam { kDistortionLevel = 0 };
// Levels in millibels, times in seconds unless named otherwise.
enum ReverbParam {
    kReverbDryLevel = 0,
    kReverbRoom = 1,
    kReverbRoomHF = 2,
    kReverbDecayTime = 3,
    kReverbDecayHFRatio = 4,
    kReverbReflectionsLevel = 5,
    kReverbReflectionsDelay = 6,
    kReverbLevel = 7,
    kReverbDelay = 8,
    kReverbDiffusion = 9,
    kReverbDensity = 10,
    kReverbHFReference = 11,
    kReverbRoomLF = 12,
    kReverbLFReference = 13,
    kReverbRoomRolloff = 14,
    kReverbParamCount = 15,
};

// Custom DSP read callback: `in` and `out` hold `frames` interleaved frames of `channels`
// samples; the kit has already copied `in` to `out`, so a callback that writes nothing
// passes the signal through.
using DSPReadCallback = std::function<Result(const float* in, float* out, unsigned frames,
                                             int channels, void* userData)>;

class DSP {
public:
    virtual ~DSP();
    DSPType GetType() const { return m_Type; }
    Result SetParameter(int index, float value);
    Result GetParameter(int index, float* value) const;
    Result SetBypass(bool bypass);
    Result GetBypass(bool* bypass) const;
    Result SetUserData(void* data);
    Result GetUserData(void** data) const;
    // Removes the DSP from every chain; waits for a block in progress.
    Result Remove();
    // Remove, then free.
    Result Release();

    // Processes one block; called by the mixer under the kit's lock.
    void ProcessBlock(const float* in, float* out, unsigned frames, int channels);

protected:
    DSP(System* system, DSPType type) : m_System(system), m_Type(type) {}
    virtual void Process(const float* in, float* out, unsigned frames, int channels) = 0;
    virtual void OnParameter(int index) { (void)index; }
    // Rate of the system's mixer.
    int SampleRate() const;
    float m_Params[16] = {};
    int m_ParamCount = 0;

private:
    friend class System;
    friend class ChannelGroup;
    friend class Channel;
    System* m_System;
    DSPType m_Type;
    bool m_Bypass = false;
    void* m_UserData = nullptr;
};

// Reader of a sound's bytes: file callbacks (open, close, read, seek) on a user handle.
struct FileCallbacks {
    // (name, size out, handle out) → result.
    std::function<Result(const char* name, unsigned* fileSize, void** handle)> open;
    std::function<Result(void* handle)> close;
    // (handle, buffer, bytes wanted, bytes read out) → result (kErrFileEOF at the end).
    std::function<Result(void* handle, void* buffer, unsigned size, unsigned* read)> read;
    std::function<Result(void* handle, unsigned position)> seek;
};

// Extra information for CreateSound.
struct CreateSoundExInfo {
    int cbsize = 0;
    unsigned length = 0;     // bytes of memory data; bytes of raw/user data
    unsigned fileOffset = 0; // where the sound starts in a file
    int numChannels = 0;
    int defaultFrequency = 0;
    int format = kFormatNone;
    unsigned decodeBufferSize = 0;
    int suggestedSoundType = kTypeUnknown;
    int codecPolicy = 0;
    // Sample source of an open-user sound: fill `bytes` bytes (format, channels).
    std::function<Result(Sound* sound, void* data, unsigned bytes)> pcmReadCallback;
    std::function<Result(Sound* sound, int subsound, unsigned position, unsigned unit)>
        pcmSetPosCallback;
    FileCallbacks fileCallbacks;
    void* userData = nullptr;
};

class Decoder;

class Sound {
public:
    ~Sound();
    Result Release();
    Result GetFormat(int* type, int* format, int* channels, int* bits) const;
    Result GetDefaults(float* frequency, float* volume, float* pan, int* priority) const;
    Result GetLength(std::uint64_t* frames) const;
    Result SetMode(std::uint32_t mode);
    Result GetMode(std::uint32_t* mode) const;
    Result SetUserData(void* data);
    Result GetUserData(void** data) const;
    System* GetSystem() const { return m_System; }
    // Decoded samples of a sample sound (interleaved frames); none for streams.
    const float* SampleData() const { return m_Samples; }
    std::size_t SampleCount() const { return m_SampleCount; }
    bool IsStream() const { return m_Decoder != nullptr; }

private:
    friend class System;
    friend class Channel;
    friend struct ChannelSlot;
    explicit Sound(System* system);
    System* m_System;
    int m_Type = kTypeUnknown;
    int m_Format = kFormatPCMFloat;
    int m_Channels = 1;
    int m_Bits = 32;
    float m_Frequency = 44100.0f;
    std::uint32_t m_Mode = 0;
    std::uint64_t m_Length = 0; // frames; 0 for endless streams
    float* m_Samples = nullptr; // through the kit's memory callbacks
    std::size_t m_SampleCount = 0;
    std::unique_ptr<Decoder> m_Decoder;
    void* m_UserData = nullptr;
    bool m_StreamBusy = false;
};

struct DriverCaps {
    int caps = 0;
    int speakerMode = kSpeakerModeStereo;
    int rate = 48000;
};

// A virtual output device for tests: the kit lists it as a driver, accepts only the speaker
// modes in `acceptedSpeakerModes` (bit m for mode m) and is pulled like the no-sound output.
struct VirtualDriver {
    std::string name = "virtual";
    DriverCaps caps;
    std::uint32_t acceptedSpeakerModes = ~0u;
};
// Replaces the drivers the kit finds (ALSA devices) with these, for systems created after
// the call; an empty optional list puts the real device list back.
void SetVirtualDrivers(std::vector<VirtualDriver> drivers);
void ClearVirtualDrivers();

// A 3D reverb's properties: the twenty words of the reverb record (levels in millibels, times
// in seconds). The kit reads room, room HF, room LF, decay time, decay HF ratio, reflections,
// reflections delay, reverb, reverb delay, HF and LF reference, diffusion and density.
struct ReverbProperties {
    int instance = 0;
    int environment = -1;
    float environmentSize = 1.0f;
    int room = -10000;
    int roomHF = 0;
    int roomLF = 0;
    float decayTime = 1.0f;
    float decayHFRatio = 0.5f;
    float decayLFRatio = 1.0f;
    int reflections = -10000;
    float reflectionsDelay = 0.02f;
    int reverb = 0;
    float reverbDelay = 0.04f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    int flags = 0;
};

// A reverb region: full inside its minimum distance from the listener, fading out to its
// maximum distance. Channels send to it by their reverb wet level.
class Reverb3D {
public:
    Result Set3DAttributes(const Vector& position, float minDistance, float maxDistance);
    Result SetProperties(const ReverbProperties& properties);
    Result GetProperties(ReverbProperties* properties) const;
    Result SetActive(bool active);
    Result GetActive(bool* active) const;
    Result Release();

private:
    friend class System;
    friend struct ReverbZoneState;
    explicit Reverb3D(System* system) : m_System(system) {}
    ~Reverb3D();
    System* m_System;
    DSP* m_DSP = nullptr;
    ReverbProperties m_Properties;
    Vector m_Position;
    float m_MinDistance = 1, m_MaxDistance = 10;
    bool m_Active = true;
    float* m_Output = nullptr; // one block, stereo
};

using SystemCallback = std::function<Result(System* system, int type)>;
using RolloffCallback = std::function<float(Channel channel, float distance)>;
struct MemoryCallbacks {
    std::function<void*(std::size_t size, unsigned type)> alloc;
    std::function<void*(void* block, std::size_t size, unsigned type)> realloc;
    std::function<void(void* block, unsigned type)> free;
};
// Routes the kit's large buffers through these (before the first system is created).
Result SetMemoryCallbacks(MemoryCallbacks callbacks);
// Debug levels are not supported: answers kErrUnsupported.
Result SetDebugLevel(int level);

class System {
public:
    static Result Create(std::unique_ptr<System>* system);
    ~System();

    Result GetNumDrivers(int* count);
    Result GetDriver(int* driver) const;
    Result SetDriver(int driver);
    Result GetDriverCaps(int driver, int* caps, int* rate, int* speakerMode);
    Result SetOutput(int output);
    Result GetOutput(int* output) const;
    Result SetSpeakerMode(int mode);
    Result GetSpeakerMode(int* mode) const;
    Result SetDSPBufferSize(unsigned length, int buffers);
    Result GetDSPBufferSize(unsigned* length, int* buffers) const;
    Result SetSoftwareFormat(int rate);
    Result GetSoftwareFormat(int* rate, int* channels, int* maxInputChannels) const;
    Result SetStreamBufferSize(unsigned size, unsigned unit);
    // Opens the output; `extraDriverData` is passed to the output untouched.
    Result Init(int maxChannels, int flags, const void* extraDriverData);
    bool IsInitialised() const { return m_Initialised; }
    int GetInitFlags() const { return m_InitFlags; }
    // Stops the output and frees every channel; the system can be initialised again.
    Result Close();
    Result SetCallback(SystemCallback callback);
    Result Set3DRolloffCallback(RolloffCallback callback);
    Result Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const;
    Result Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    // Null arguments are skipped.
    Result Get3DListenerAttributes(int listener, Vector* position, Vector* velocity,
                                   Vector* forward, Vector* up) const;
    Result GetMasterChannelGroup(ChannelGroup** group);
    Result CreateChannelGroup(const char* name, ChannelGroup** group);
    // `nameOrData`: a path (UTF-8, or UTF-16 with kUnicode), or the data with kOpenMemory.
    Result CreateSound(const void* nameOrData, std::uint32_t mode, CreateSoundExInfo* info,
                       Sound** sound);
    Result CreateStream(const void* nameOrData, std::uint32_t mode, CreateSoundExInfo* info,
                        Sound** sound);
    // `channelIndex` -1 takes a free channel (or the quietest playing one when all are busy).
    Result PlaySound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    // A channel whose signal is what `dsp` makes of silence (taken out of every other chain);
    // it plays until stopped.
    Result PlayDSP(int channelIndex, DSP* dsp, bool paused, Channel* channel);
    Result CreateDSPByType(DSPType type, DSP** dsp);
    Result CreateCustomDSP(const char* name, DSPReadCallback callback, void* userData, DSP** dsp);
    Result CreateReverb(Reverb3D** reverb);
    Result GetDSPClock(std::uint64_t* clock) const;
    Result GetChannelsPlaying(int* count) const;
    // Main-thread update: 3D gains (the roll-off callback), stream bookkeeping, the
    // device-change callback.
    Result Update();

    // Pulls `frames` stereo frames from a pulled output (no sound or virtual driver). Fails
    // with kErrUninitialized before Init and kErrUnsupported on a device with its own thread.
    Result PullOutput(float* out, unsigned frames);
    // Test hook: the device list changed (the system callback runs on the next Update).
    void NotifyDeviceListChanged();

    struct Impl; // the kit's own state

private:
    friend class Channel;
    friend class ChannelGroup;
    friend class DSP;
    friend class Sound;
    friend class Reverb3D;
    friend struct ChannelSlot;
    System();
    std::unique_ptr<Impl> m_Impl;
    bool m_Initialised = false;
    int m_InitFlags = 0;
};

} // namespace audiokit
