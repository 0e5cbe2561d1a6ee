/*
 * Starts, drives and shuts down the audio kit, and keeps the lists of sources, listeners and
 * reverb zones that it updates. AwakeFromLoad brings the kit up and applies the settings; a
 * changed speaker mode tears everything down and rebuilds it, with the registered hooks releasing
 * and restoring the kit resources of other classes. In each Update, scheduled sources are started
 * first, then the registered objects push their state, and the kit itself runs last. A source's
 * activeNode sits in either the active or the paused list, while its scheduledNode waits
 * separately for the next Update. Pausing is counted in DSP clock ticks so that scheduled starts
 * can be moved by the time spent paused.
 */
#include "Audio/AudioManager.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioScriptBuffers.h"
#include "Audio/AudioSource.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/CommandLine.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Player/PlayerSettings.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

using namespace audiokit;

namespace {

constexpr int kRigidbodyClassID = 54;

// The release hook runs while the kit is still open, the restore hook after it has been started
// again; either may be empty.
struct NamedHooks {
    std::string name;
    AudioKitResourceHooks hooks;
};
// A function-local static is built on first use, so hooks can be registered during static
// initialisation of other files.
std::vector<NamedHooks>& ResourceHooks() {
    static std::vector<NamedHooks> hooks;
    return hooks;
}

// iOS audio session record handed to the kit's Init.
struct AudioSessionRecord {
    int audioCategory = 1;
    bool reserved = false;
    bool mixWithOthers = true;
};

// Running out of memory yields null here, which leaves the kit to report the failure as an error
// code.
void* FMODMemoryAlloc(std::size_t size, unsigned type) {
    return AllocateWithLabel(size, 16, AudioMemoryLabelForKitType(type),
                             kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void* FMODMemoryRealloc(void* block, std::size_t size, unsigned type) {
    return ReallocWithLabel(block, size, 16, AudioMemoryLabelForKitType(type),
                            kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
// The label is worked out from the type again, so a block must be freed with the type it was
// allocated with.
void FMODMemoryFree(void* block, unsigned type) {
    FreeWithLabel(block, AudioMemoryLabelForKitType(type));
}

} // namespace

MemLabelId AudioMemoryLabelForKitType(unsigned type) {
    static const MemLabelId kTable[8] = {kMemFMODSample, kMemFMODSample,  kMemFMOD,
                                         kMemFMODStream, kMemFMOD,        kMemFMOD,
                                         kMemFMOD,       kMemFMODExtraDSP};
    // Only the low 16 bits count, and they start at 1: type 1 gives index 0 and type 8 gives index
    // 7. Type 0 wraps round to a huge unsigned index and takes the default label, as does anything
    // above 8.
    unsigned index = (type & 0xFFFFu) - 1u;
    return index < 8 ? kTable[index] : MemLabelId(kMemFMOD);
}

void RegisterAudioKitResourceHooks(const char* name, AudioKitResourceHooks hooks) {
    // Registering a name again replaces its hooks in place, so they keep their position in the
    // order and don't run twice.
    for (NamedHooks& entry : ResourceHooks())
        if (entry.name == name) {
            entry.hooks = std::move(hooks);
            return;
        }
    ResourceHooks().push_back({name, std::move(hooks)});
}

void ClearAudioKitResourceHooks() {
    ResourceHooks().clear();
}

// ---- manager ----

AudioManager::AudioManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {}

AudioManager::~AudioManager() {
    // The kit is closed while the system object and the lists still exist, because the release
    // hooks may need both. Clearing a list makes its nodes point to themselves, so objects that
    // outlive the manager can still unlink without touching its list heads.
    ShutdownFMOD();
    m_FMODSystem.reset();
    m_Sources.Clear();
    m_PausedSources.Clear();
    m_Listeners.Clear();
    m_ScheduledSources.Clear();
    m_ReverbZones.Clear();
}

void AudioManager::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "AudioManager", sizeof(AudioManager),
                    &ProduceObject<AudioManager>, false);
}

template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer) {
    // Writing with flags 18 or 20 leaves out the four fields in the block below; reading asks for
    // them whatever the flags.
    const bool release =
        !TransferFunction::IsReading() && (transfer.GetFlags() == 18 || transfer.GetFlags() == 20);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    if (!release) {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    if (TransferFunction::IsReading()) {
        // Stored values that are not finite are replaced by the defaults.
        m_Volume = FiniteOr(m_Volume, 1.0f);
        m_RolloffScale = FiniteOr(m_RolloffScale, 1.0f);
        m_SpeedOfSound = FiniteOr(m_SpeedOfSound, 347.0f);
        m_DopplerFactor = FiniteOr(m_DopplerFactor, 1.0f);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

bool AudioManager::CheckFMODResult(Result result, const char* message) {
    if (result == kOK)
        return true;
    RecordError(result);
    ONDRA_ERROR(std::string(message) + m_LastErrorString);
    return false;
}

// Stores the error without logging it. Sound creation and playback report failures this way and
// return null or an empty channel, while CheckFMODResult logs as well.
void AudioManager::RecordError(Result result) {
    m_LastErrorString = audiokit::ErrorString(result);
    m_LastFMODErrorResult = result;
}

// Brings the kit from nothing, or from closed, to running with callbacks and channel groups in
// place. It stops at the first failure and returns false, which can leave the system initialised
// but some groups null; code that uses the groups has to check them.
bool AudioManager::InitFMOD() {
    std::string level = GetFirstCommandLineArgumentValue("fmoddebuglevel");
    audiokit::SetDebugLevel(level.empty() ? 0 : std::atoi(level.c_str())); // unsupported: ignored
    // After ShutdownFMOD the system object still exists and is reused. The memory callbacks go in
    // before the first Create, so that memory isn't allocated by one allocator and freed by
    // another.
    if (m_FMODSystem == nullptr) {
        audiokit::MemoryCallbacks memory;
        memory.alloc = &FMODMemoryAlloc;
        memory.realloc = &FMODMemoryRealloc;
        memory.free = &FMODMemoryFree;
        audiokit::SetMemoryCallbacks(std::move(memory));
        if (!CheckFMODResult(audiokit::System::Create(&m_FMODSystem),
                             "FMOD failed to initialize ... "))
            return false;
    }
    if (!InitFMODDevice())
        return false;
    if (!CheckFMODResult(m_FMODSystem->SetStreamBufferSize(64000, kTimeUnitRawBytes),
                         "FMOD failed to initialize ... "))
        return false;
    if (!CheckFMODResult(m_FMODSystem->SetCallback([this](audiokit::System* system, int type) {
            return SystemCallback(system, type);
        }),
                         "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckFMODResult(
            m_FMODSystem->Set3DRolloffCallback([this](Channel channel, float distance) {
                return RolloffCallback(channel, distance);
            }),
            "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groups = "FMOD failed to setup channel groups ... ";
    // Builds two branches under the master group: FX_IgnoreVol holding FX_UseVol, and
    // NoFX_IgnoreVol holding NoFX_UseVol. Volume is set on the inner groups, so sounds in the
    // outer ones keep their level. A DSP on FX_IgnoreVol also processes what FX_UseVol feeds into
    // it. The chain of || stops at the first call that fails.
    if (!CheckFMODResult(m_FMODSystem->GetMasterChannelGroup(&m_MasterGroup), groups) ||
        !CheckFMODResult(
            m_FMODSystem->CreateChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume),
            groups) ||
        !CheckFMODResult(
            m_FMODSystem->CreateChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), groups) ||
        !CheckFMODResult(
            m_FMODSystem->CreateChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume),
            groups) ||
        !CheckFMODResult(
            m_FMODSystem->CreateChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume),
            groups) ||
        !CheckFMODResult(m_MasterGroup->AddGroup(m_ChannelGroup_FX_IgnoreVolume), groups) ||
        !CheckFMODResult(m_ChannelGroup_FX_IgnoreVolume->AddGroup(m_ChannelGroup_FX_UseVolume),
                         groups) ||
        !CheckFMODResult(m_MasterGroup->AddGroup(m_ChannelGroup_NoFX_IgnoreVolume), groups) ||
        !CheckFMODResult(m_ChannelGroup_NoFX_IgnoreVolume->AddGroup(m_ChannelGroup_NoFX_UseVolume),
                         groups))
        return false;
    // InitFMODDevice may have stored a lower mode that the driver supports. Recording the
    // requested mode instead keeps the comparison in AwakeFromLoad equal; otherwise each awake,
    // and so each volume change, would reload all sounds on such a device.
    m_SpeakerMode = m_DefaultSpeakerMode;
    // Makes the pool now that the device is open and its buffer size and channel counts can be
    // asked for.
    GetScriptBufferManager();
    return true;
}

Result AudioManager::SystemCallback(audiokit::System*, int type) {
    // Type 0 is the device change; other types are accepted without action. With no driver left
    // there is nothing to switch to, and the kOK from the count is returned.
    if (type != 0 || m_FMODSystem == nullptr)
        return kOK;
    int drivers = 0;
    Result r = m_FMODSystem->GetNumDrivers(&drivers);
    if (r != kOK || drivers == 0)
        return r;
    r = m_FMODSystem->SetDriver(0);
    if (r != kOK) {
        ONDRA_ERROR_FORMAT(
            "Default audio device was changed, but the audio system failed to initialize it "
            "(%s). This may be because the audio device that Ondra was started on and the "
            "device switched to have different sampling rates or speaker configurations. To "
            "get sound back you can either adjust the sampling rate on the new device (on "
            "Windows using the control panel, on Mac via the Audio MIDI Setup application), "
            "switch back to the old device or restart Ondra.",
            audiokit::ErrorString(r));
        return r;
    }
    return kOK;
}

// Gives the kit the gain for a 3D channel. Untagged user data is read back as an
// AudioManagedSource pointer, so it must have been stored as exactly that type; a pointer to a
// derived class could hold another address. Bit 0 can serve as the tag because aligned objects
// have even addresses: 0x1000 is a source, 0x1001 a one-shot record. A channel without a source is
// silent.
float AudioManager::RolloffCallback(Channel channel, float distance) {
    void* data = nullptr;
    channel.GetUserData(&data);
    if (data == nullptr)
        return 0.0f;
    // A one-shot channel carries its record with bit 0 set, which names its source.
    AudioManagedSource* source =
        (reinterpret_cast<std::uintptr_t>(data) & 1u) != 0
            ? static_cast<AudioManagedSource*>(GetAudioSourceFromChannel(channel))
            : static_cast<AudioManagedSource*>(data);
    if (source == nullptr)
        return 0.0f;
    return ComputeRolloff(source->GetRolloffMode(), source->GetMinDistance(),
                          source->GetMaxDistance(), distance, m_RolloffScale,
                          [source](float t) { return source->EvaluateCustomRolloff(t); });
}

// Chooses the output, speaker mode and buffer size, then calls Init. The order matters, since
// these settings shape the mixer that Init starts.
bool AudioManager::InitFMODDevice() {
    int drivers = 0;
    if (!CheckFMODResult(m_FMODSystem->GetNumDrivers(&drivers),
                         "FMOD failed to get number of drivers ... "))
        return false;
    // With no driver, or with audio disabled, the kit still runs but on a silent output, so the
    // rest of the manager works through the same calls.
    if (drivers == 0 || m_DisableAudio) {
        if (!CheckFMODResult(m_FMODSystem->SetOutput(kOutputNoSound),
                             "FMOD failed to initialize nosound device ... "))
            return false;
    }
    int driver = 0;
    m_FMODSystem->GetDriver(&driver);
    if (!CheckFMODResult(
            m_FMODSystem->GetDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
            "FMOD failed to get driver capabilities ... "))
        return false;
    // Takes the lower of the requested and the driver's mode, except that a request of 7 passes
    // through unchanged. Requested 5 on a driver with 2 gives 2; requested 2 on a driver with 5
    // stays 2.
    int mode = (m_DefaultSpeakerMode == 7 || m_DriverSpeakerMode >= m_DefaultSpeakerMode)
                   ? m_DefaultSpeakerMode
                   : m_DriverSpeakerMode;
    m_SpeakerMode = mode;
    Result r = m_FMODSystem->SetSpeakerMode(mode);
    if (r != kOK) {
        ONDRA_ERROR("FMOD could not set speaker mode to the one specified in the project "
                    "settings. Falling back to stereo.");
        r = m_FMODSystem->SetSpeakerMode(kSpeakerModeStereo);
    }
    if (!CheckFMODResult(r, "FMOD failed to set speaker mode ... "))
        return false;
    int flags = HasCommandLineArgument("fmodprofiler") ? kInitProfile : 0;
    AudioSessionRecord session;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    bool overrideIPod = settings != nullptr && settings->overrideIPodMusic;
    bool recording = settings != nullptr && settings->prepareIOSForRecording;
    // Recording decides the category ahead of the iPod override, but mixing depends on the
    // override alone. With both set the session gets category 4 and doesn't mix; without player
    // settings it gets category 1 and mixes.
    session.audioCategory = recording ? 4 : overrideIPod ? 2 : 1;
    session.mixWithOthers = !overrideIPod;
    // A size of 0 keeps the kit's own buffer size.
    if (m_DSPBufferSize != 0 &&
        !CheckFMODResult(m_FMODSystem->SetDSPBufferSize(unsigned(m_DSPBufferSize), 4),
                         "FMOD failed to set DSP Buffer size ... "))
        return false;
    return CheckFMODResult(m_FMODSystem->Init(100, flags, &session),
                           "FMOD failed to initialize ... ");
}

// Serves both as the load step and as the way to apply changed settings. It starts the kit if it
// isn't running, so it may be called again after a failed start.
void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode) {
    GlobalGameManager::AwakeFromLoad(mode);
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised()) {
        InitFMOD();
        m_IsPaused = false;
        // InitFMOD may have failed, and nothing below works without a running system.
        if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
            return;
    }
    // A new speaker mode can't be applied to a running kit here, so the kit is closed and started
    // again, with the hooks bringing the sounds back. That restart can fail too, hence the second
    // check.
    if (m_DefaultSpeakerMode != m_SpeakerMode) {
        ReloadFMODSounds();
        if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
            return;
    }
    m_AppliedVolume = m_Volume;
    // The groups can be null even while the system runs, when InitFMOD failed after the device had
    // opened.
    if (m_ChannelGroup_FX_UseVolume != nullptr)
        m_ChannelGroup_FX_UseVolume->SetVolume(m_AppliedVolume);
    if (m_ChannelGroup_NoFX_UseVolume != nullptr)
        m_ChannelGroup_NoFX_UseVolume->SetVolume(m_AppliedVolume);
    // The middle argument is the distance factor: one world unit counts as one metre.
    m_FMODSystem->Set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::SetVolume(float volume) {
    if (!std::isfinite(volume))
        return; // refused: the mix keeps its volume
    // Values outside 0 to 1 are stored as given; only infinities and NaN are refused.
    m_Volume = volume;
    AwakeFromLoad(kDefaultAwakeFromLoad);
}

// The system object survives, so InitFMOD can open it again. A second call in a row finds the kit
// closed and skips the hooks and groups.
void AudioManager::ShutdownFMOD() {
    if (m_FMODSystem != nullptr && m_FMODSystem->IsInitialised()) {
        // Sources, listeners' filters, zones and clips, in the order they registered.
        for (NamedHooks& entry : ResourceHooks())
            if (entry.hooks.release)
                entry.hooks.release();
        for (audiokit::ChannelGroup** group :
             {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
              &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume}) {
            if (*group != nullptr)
                (*group)->Release();
            *group = nullptr;
        }
        // The master group belongs to the kit, so its pointer is dropped without a release.
        m_MasterGroup = nullptr;
        m_FMODSystem->Close();
    }
    // The pool was sized for the old device; the next GetScriptBufferManager call measures again.
    m_ScriptBufferManager.reset();
}

// The restore hooks run whether or not InitFMOD succeeded, so a hook has to cope with a kit that
// isn't running; the sound creation calls return null in that case.
void AudioManager::ReloadFMODSounds() {
    ShutdownFMOD();
    InitFMOD();
    for (NamedHooks& entry : ResourceHooks())
        if (entry.hooks.restore)
            entry.hooks.restore();
}

void AudioManager::Update() {
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
        return;
    // Scheduled sources come first because this moves them into m_Sources, where they get their
    // Update in the same frame. Sources in the paused list receive none.
    ProcessScheduledSources();
    m_Listeners.ForEach([](AudioListNode<AudioManagedListener>& n) { n.Owner()->Update(); });
    m_Sources.ForEach([](AudioListNode<AudioManagedSource>& n) { n.Owner()->Update(); });
    m_ReverbZones.ForEach([](AudioListNode<AudioManagedReverbZone>& n) { n.Owner()->Update(); });
    // The kit runs last, so it works with the positions and velocities that were set just above.
    m_FMODSystem->Update();
}

// Lets objects that follow physics sample their motion per physics step. The kit picks up the new
// values in the next Update.
void AudioManager::FixedUpdate() {
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
        return;
    m_Listeners.ForEach([](AudioListNode<AudioManagedListener>& n) { n.Owner()->FixedUpdate(); });
    m_Sources.ForEach([](AudioListNode<AudioManagedSource>& n) { n.Owner()->FixedUpdate(); });
}

// Returns 0 without a system.
std::uint64_t AudioManager::GetDSPClock() const {
    std::uint64_t clock = 0;
    if (m_FMODSystem != nullptr)
        m_FMODSystem->GetDSPClock(&clock);
    return clock;
}

int AudioManager::GetOutputSampleRate() const {
    int rate = 0;
    if (m_FMODSystem != nullptr)
        m_FMODSystem->GetSoftwareFormat(&rate, nullptr, nullptr);
    return rate;
}

void AudioManager::SetPause(bool pause) {
    // A repeated pause must not overwrite m_PauseStartTicks, or the time already spent paused
    // would be lost.
    if (m_IsPaused == pause)
        return;
    m_IsPaused = pause;
    std::uint64_t clock = GetDSPClock();
    if (pause) {
        m_PauseStartTicks = clock;
        // Playing sources move to the paused list during the walk, which ForEach allows. Idle ones
        // stay in m_Sources, but their one-shots are paused as well.
        m_Sources.ForEach([this](AudioListNode<AudioManagedSource>& node) {
            AudioManagedSource* source = node.Owner();
            if (source->IsPlaying()) {
                source->PauseForGlobalPause();
                m_PausedSources.PushBack(source->activeNode);
            }
            source->SetOneShotsPaused(true);
        });
    } else {
        // The DSP clock runs on during a pause, so the difference is its length: paused at tick
        // 48000 and resumed at 144000 gives 96000 ticks, or 2 s at 48 kHz. The sum of all pauses
        // shifts later absolute start times.
        std::uint64_t paused = clock - m_PauseStartTicks;
        m_AccumulatedPauseTicks += paused;
        m_PausedSources.ForEach([paused](AudioListNode<AudioManagedSource>& node) {
            AudioManagedSource* source = node.Owner();
            source->PlayUndelayed();
            // A start tick already handed to the channel would come too early by the length of the
            // pause, so it is moved back by the same amount.
            if (source->HasScheduledStart())
                source->OffsetScheduledStart(paused);
        });
        m_Sources.ForEach([this](AudioListNode<AudioManagedSource>& node) {
            AudioManagedSource* source = node.Owner();
            // m_IsPaused is already false here, so this resumes the one-shots whatever the source
            // ignores.
            source->SetOneShotsPaused(m_IsPaused && !source->IgnoresListenerPause());
        });
    }
}

// Turns a signed time into a DSP tick. A positive time is a point on a timeline that leaves out
// pauses: 2.0 at 48000 Hz with 96000 paused ticks gives 96000 + 96000 = 192000. A negative time is
// a delay from now: -0.5 at clock 100000 gives 100000 + 24000 = 124000.
std::uint64_t AudioManager::ScheduledStartTick(double time, int sampleRate,
                                               std::uint64_t accumulatedPause,
                                               std::uint64_t clock) {
    constexpr std::uint64_t kLatest = std::numeric_limits<std::uint64_t>::max();
    // A time that is not a number names no tick: the source starts now, as without a delay.
    if (!std::isfinite(time))
        return clock;
    const std::uint64_t base = time > 0 ? accumulatedPause : clock;
    // Ticks past the 64-bit clock (a huge delay from script) wait for its last tick rather
    // than wrap round to a start in the past.
    const double ticks = std::floor(std::fabs(time) * sampleRate);
    // Less than one tick, or a sample rate of 0, adds nothing to the base.
    if (!(ticks > 0))
        return base;
    // The test comes before the conversion because casting a double of 2^64 or more to a 64-bit
    // integer is undefined.
    if (ticks >= 18446744073709551616.0) // 2^64
        return kLatest;
    const std::uint64_t offset = std::uint64_t(ticks);
    // Comparing with the room left avoids the overflow that testing the sum itself would run into.
    return offset > kLatest - base ? kLatest : base + offset;
}

// Starts what ScheduleSource queued since the last Update. The clock is read once, so sources
// queued with the same delay start on the same tick.
void AudioManager::ProcessScheduledSources() {
    std::uint64_t clock = GetDSPClock();
    m_ScheduledSources.ForEach([this, clock](AudioListNode<AudioManagedSource>& node) {
        AudioManagedSource* source = node.Owner();
        double time = node.scheduledTime;
        Channel channel = source->GetChannel();
        // A time of exactly 0 means no delay, and a source without a channel has nothing to delay.
        if (time != 0.0 && channel) {
            std::uint64_t start =
                ScheduledStartTick(time, GetOutputSampleRate(), m_AccumulatedPauseTicks, clock);
            channel.SetDelay(start);
            // Tells SetPause that this start tick has to be shifted when a global pause ends.
            source->SetHasScheduledStart(true);
        }
        // The source's own pause outranks the global one: it stays paused even if it ignores the
        // listener's pause.
        if (source->IsOwnPaused()) {
            channel.SetPaused(true);
            m_PausedSources.PushBack(source->activeNode);
        } else if (m_IsPaused) {
            // During a global pause, a source that ignores it plays and joins the active list;
            // another waits in the paused list for SetPause.
            bool ignores = source->IgnoresListenerPause();
            channel.SetPaused(!ignores);
            if (ignores)
                m_Sources.PushBack(source->activeNode);
            else
                m_PausedSources.PushBack(source->activeNode);
        } else {
            channel.SetPaused(false);
            m_Sources.PushBack(source->activeNode);
        }
    });
    // The loop moved only the active nodes, so the scheduled nodes are still linked. Leaving them
    // would start the same sources again next frame.
    m_ScheduledSources.Clear();
}

// Scheduling a source again replaces its time and moves it to the end, so it has at most one
// pending start.
void AudioManager::ScheduleSource(AudioManagedSource& source, double time) {
    source.scheduledNode.scheduledTime = time;
    m_ScheduledSources.PushBack(source.scheduledNode);
}

// PushBack unlinks the node first, so this also moves a source from one list to the other.
void AudioManager::AddAudioSource(AudioManagedSource& source, bool paused) {
    if (paused)
        m_PausedSources.PushBack(source.activeNode);
    else
        m_Sources.PushBack(source.activeNode);
}

// Both nodes must go: a scheduled node left behind would let the next Update start a source that
// has been removed.
void AudioManager::RemoveAudioSource(AudioManagedSource& source) {
    source.activeNode.Unlink();
    source.scheduledNode.Unlink();
}

void AudioManager::AddAudioListener(AudioManagedListener& listener) {
    m_Listeners.PushBack(listener.node);
}

void AudioManager::RemoveAudioListener(AudioManagedListener& listener) {
    listener.node.Unlink();
}

// With several listeners this is the one that registered first; null when there is none.
AudioManagedListener* AudioManager::GetAudioListener() const {
    auto* first = m_Listeners.First();
    return first != nullptr ? first->Owner() : nullptr;
}

void AudioManager::AddAudioReverbZone(AudioManagedReverbZone& zone) {
    m_ReverbZones.PushBack(zone.node);
}

void AudioManager::RemoveAudioReverbZone(AudioManagedReverbZone& zone) {
    zone.node.Unlink();
}

// Walks from the object up through its parents looking for a rigidbody. A camera under a moving
// body gets 1 and samples in FixedUpdate, in step with physics. Without a rigidbody, or for a null
// object, the answer is 2, the per-frame Update.
int AudioManager::GetAutomaticUpdateMode(GameObject* gameObject) {
    while (gameObject != nullptr) {
        if (gameObject->QueryComponentOfClass(kRigidbodyClassID) != nullptr)
            return 1;
        auto* transform = static_cast<Transform*>(gameObject->GetTransformComponent());
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return 2;
}

void AudioManager::SetListenerAttributes(const Vector& position, const Vector& velocity,
                                         const Vector& forward, const Vector& up) {
    // Stored ahead of the check, so the position is known even while the kit is down.
    m_ListenerPosition = position;
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
        return;
    // Listeners share slot 0, so with several enabled the last one updated in a step is the one
    // heard.
    m_FMODSystem->Set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

// Creates a sound from a path or from data, as the mode bits tell. The info is a copy, so the
// changes made here don't reach the caller. A failure is recorded and gives null.
Sound* AudioManager::CreateFMODSound(const void* nameOrData, CreateSoundExInfo info,
                                     std::uint32_t mode, bool useHardware) {
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
        return nullptr;
    // Paths arrive as UTF-8; the kit is handed UTF-16 with the Unicode bit.
    std::u16string wide;
    // A path is converted when none of these mode bits is set. The buffer is declared outside this
    // block because the pointer into it must last through both CreateSound calls.
    if ((mode & 0x11000C00u) == 0 && nameOrData != nullptr) {
        const auto* p = static_cast<const unsigned char*>(nameOrData);
        while (*p != 0) {
            char32_t c = *p++;
            // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For
            // C3 A9, one byte follows: C3 & 1F = 3, then (3 << 6) | 29 = E9, all in hex.
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            if (extra > 0)
                c &= 0x3Fu >> extra;
            // Stops at a byte that isn't a continuation. The terminating zero isn't one either, so
            // a sequence cut short can't read past the end of the string.
            for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i)
                c = (c << 6) | (*p++ & 0x3Fu);
            // Above FFFF a character needs two UTF-16 units: 1F600 less 10000 is F600, which
            // splits into D83D and DE00.
            if (c >= 0x10000) {
                c -= 0x10000;
                wide += char16_t(0xD800 + (c >> 10));
                wide += char16_t(0xDC00 + (c & 0x3FF));
            } else {
                wide += char16_t(c);
            }
        }
        wide += char16_t(0);
        nameOrData = wide.c_str();
        mode |= kUnicode;
    }
    // useHardware has an effect for streams only.
    if (mode & kCreateStream) {
        if (info.suggestedSoundType == kTypeMPEG)
            info.suggestedSoundType = kTypeMPEGStream;
        info.codecPolicy = useHardware ? 0 : 1;
    }
    Sound* sound = nullptr;
    Result r = m_FMODSystem->CreateSound(nameOrData, mode, &info, &sound);
    // When the kit doesn't recognise the format, one more attempt is made with the type forced to
    // MPEG.
    if (r == kErrFormat) {
        info.suggestedSoundType = kTypeMPEG;
        r = m_FMODSystem->CreateSound(nameOrData, mode, &info, &sound);
    }
    if (r != kOK) {
        RecordError(r);
        return nullptr;
    }
    sound->SetMode(kLoopOff);
    return sound;
}

// Creates a sound that reads from a web request through AudioClip's file callbacks. The request
// goes along as a raw pointer, so it must stay alive as long as the sound reads from it.
Sound* AudioManager::CreateFMODSoundFromWWW(WWW* stream, bool threeD, int type, int format,
                                            int frequency, int channels, bool streamed,
                                            bool compressed) {
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised() || stream == nullptr)
        return nullptr;
    CreateSoundExInfo info;
    info.cbsize = 136;
    info.decodeBufferSize = 16384;
    info.suggestedSoundType = type;
    info.format = format;
    info.defaultFrequency = frequency;
    info.numChannels = channels;
    info.userData = stream;
    info.fileCallbacks = AudioClip::WebStreamCallbacks();
    // The mode is put together from the arguments: a streamed 3D MPEG gives 4000002 | 40 | 10 |
    // 8000 | 80 = 40080D2 in hex.
    std::uint32_t mode = type == kTypeRaw ? 0x4001002u : 0x4000002u;
    mode |= 0x40u;
    mode |= threeD ? 0x10u : 0x8u;
    mode |= type == kTypeMPEG ? 0x8000u : 0x2000000u;
    // Streaming takes precedence, so compressed is ignored for a streamed sound.
    if (streamed)
        mode |= 0x80u;
    else
        mode |= compressed ? 0x200u : 0x100u;
    if (type == kTypeMPEG && !streamed)
        mode |= 0x4000u;
    Sound* sound = nullptr;
    // The request itself is the kit's "file name".
    Result r =
        m_FMODSystem->CreateSound(reinterpret_cast<const char*>(stream), mode, &info, &sound);
    if (r != kOK) {
        RecordError(r);
        return nullptr;
    }
    sound->SetMode(kLoopOff);
    return sound;
}

// Creates a sound without a file: the kit asks for samples through the callback, which takes them
// from the clip's queue. The callback holds a plain pointer to the clip, so the sound must be
// released before the clip is destroyed. Channel count and frequency are read once, here.
Sound* AudioManager::CreateFMODQueueSound(AudioClip& clip, bool threeD) {
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
        return nullptr;
    CreateSoundExInfo info;
    info.cbsize = 136;
    info.length = 0;
    info.decodeBufferSize = 4096;
    info.format = kFormatPCM16;
    info.numChannels = clip.GetChannelCount();
    info.defaultFrequency = clip.GetFrequency();
    info.userData = &clip;
    AudioClip* target = &clip;
    info.pcmReadCallback = [target](Sound*, void* data, unsigned bytes) {
        return target->ReadQueuedPCM(data, bytes);
    };
    Sound* sound = nullptr;
    Result r = m_FMODSystem->CreateSound(nullptr, threeD ? 0x60004D2u : 0x60004CAu, &info, &sound);
    if (r != kOK) {
        RecordError(r);
        return nullptr;
    }
    sound->SetMode(kLoopOff);
    return sound;
}

// During a global pause the sound starts paused whatever the caller asks. The -1 lets the kit pick
// a free channel. On failure the returned channel is empty, so callers need to test it.
Channel AudioManager::PlayFMODSound(Sound* sound, bool startPaused) {
    if (m_FMODSystem == nullptr || !m_FMODSystem->IsInitialised())
        return Channel();
    Channel channel;
    Result r = m_FMODSystem->PlaySound(-1, sound, startPaused || m_IsPaused, &channel);
    if (r != kOK) {
        RecordError(r);
        return Channel();
    }
    return channel;
}

// Made on first use and dropped by ShutdownFMOD, so the reference must not be kept across a
// reload. The size covers one DSP buffer at the larger channel count: with the defaults, 1024 *
// max(2, 6) = 6144 samples.
AudioScriptBufferPool& AudioManager::GetScriptBufferManager() {
    if (m_ScriptBufferManager == nullptr) {
        unsigned length = 1024;
        int outputs = 2, inputs = 6;
        if (m_FMODSystem != nullptr) {
            m_FMODSystem->GetDSPBufferSize(&length, nullptr);
            m_FMODSystem->GetSoftwareFormat(nullptr, &outputs, &inputs);
        }
        m_ScriptBufferManager = std::make_unique<AudioScriptBufferPool>(
            std::size_t(length) * std::size_t(std::max(outputs, inputs)));
    }
    return *m_ScriptBufferManager;
}

float AudioManager::ComputeRolloff(int mode, float minDistance, float maxDistance, float distance,
                                   float rolloffScale,
                                   const std::function<float(float)>& customCurve) {
    float gain = 1.0f;
    switch (mode) {
    case kRolloffLogarithmic:
        // The scale stretches only the part beyond the minimum distance: minimum 1, distance 3 and
        // scale 2 give 1 + 2 * 2 = 5, so the gain is 0.2 instead of 0.33.
        if (distance > minDistance && rolloffScale != 1.0f)
            distance = minDistance + rolloffScale * (distance - minDistance);
        // The lower bound prevents a division by zero at the source itself. Nearer than the
        // minimum the quotient exceeds 1 and is clamped below.
        gain = minDistance / std::max(distance, 0.000001f);
        break;
    case kRolloffLinear:
        // Falls evenly from 1 at the minimum to 0 at the maximum: with 1 and 11, distance 6 gives
        // 5 / 10 = 0.5. An empty or reversed range gives full gain at any distance.
        gain = maxDistance - minDistance > 0
                   ? (maxDistance - distance) / (maxDistance - minDistance)
                   : 1.0f;
        break;
    case kRolloffCustom:
        // The curve runs over the share of the maximum distance: 5 of 20 is read at 0.25. Beyond
        // the maximum it is read past 1. Without a curve or a positive maximum the gain is 1.
        gain = maxDistance > 0 && customCurve ? customCurve(distance / maxDistance) : 1.0f;
        break;
    default:
        gain = 1.0f;
    }
    // NaN compares false with both bounds, so clamp would pass it through to the kit; silence is
    // returned instead.
    if (std::isnan(gain))
        return 0.0f;
    return std::clamp(gain, 0.0f, 1.0f);
}

// Null while no audio manager is set, so callers that may run early or late need to check.
AudioManager* GetAudioManagerPtr() {
    return static_cast<AudioManager*>(GetManagerFromContext(kAudioManager));
}

// Dereferences without a check; use it only where the manager is known to exist.
AudioManager& GetAudioManager() {
    return *GetAudioManagerPtr();
}
