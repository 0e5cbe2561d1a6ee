/*
 * Plays a clip, a script filter's output or overlapping one-shots for a game object, and keeps the
 * kit's channels in step with the component's settings. Setters store a value and push it to the
 * live channels, and ApplySettings replays them for a new channel. Channels feed the dry group,
 * which runs through the wet group and its filters, or past it, into one of the manager's groups.
 * SetupGroups therefore has to run before filters are attached. Starting playback lists the source
 * with the manager; stopping the last channel detaches the filters and takes it off the list.
 */
#include "Audio/AudioSource.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioCustomFilter.h"
#include "Audio/AudioFilters.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "Core/Math/Quaternion.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace audiokit;

namespace {

// A kit failure is logged and goes no further, so callers test the handle or pointer they need
// afterwards.
void LogKitError(Result result) {
    if (result != kOK)
        ONDRA_ERROR(audiokit::ErrorString(result));
}

Vector ToKit(const Vector3f& v) {
    return {v.x, v.y, v.z};
}

// An empty curve passes this test, so CheckConsistency looks at the key count separately.
bool CurveIsFinite(const AnimationCurve& curve) {
    for (int i = 0; i < curve.GetKeyCount(); ++i) {
        const Keyframe& key = curve.GetKey(i);
        // An infinite slope is a stepped segment; a NaN one is not a curve.
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inSlope) ||
            std::isnan(key.outSlope))
            return false;
    }
    return true;
}

// A curve with one key is treated as a constant by the distance evaluation in Update3DAttributes.
void SetSingleKey(AnimationCurve& curve, float value) {
    Keyframe key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// The new component may be a filter, so the object's filters are gathered and attached again.
// Before the wet group exists this does nothing, and the next play picks the filter up.
void OnDidAddComponent(Object* receiver, int, MessageData&) {
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}

// Euler angles (degrees) of a rotation, x then y then z as the engine reports them.
Vector3f EulerDegrees(const Quaternionf& q) {
    constexpr float kToDegrees = 57.29578f;
    float sinp = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine slightly past 1, where asin returns NaN, so from there on the
    // angle is fixed at plus or minus 90 degrees.
    float x = std::abs(sinp) >= 1.0f ? std::copysign(1.5707964f, sinp) : std::asin(sinp);
    float y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    return {x * kToDegrees, y * kToDegrees, z * kToDegrees};
}

// Recognises a type-tree transfer by its EndArrayTransfer member, so Transfer can branch on it at
// compile time.
template <class T> inline constexpr bool kIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(AudioPhysicsServicesSlot, AudioPhysicsServices, AudioPhysicsServices)

void AudioBehaviour::RegisterClass() {
    if (FindClassRecord(ClassID_Behaviour) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Behaviour, "AudioBehaviour", sizeof(AudioBehaviour), nullptr,
                    true);
}

AudioSource* GetAudioSourceFromChannel(Channel channel) {
    void* data = nullptr;
    if (channel.GetUserData(&data) != kOK || data == nullptr)
        return nullptr;
    // Bit 0 tells the two kinds of user data apart: a one-shot stores its record's address with
    // the bit set, the main channel the plain address. A record at 0x1000 is stored as 0x1001 and
    // masked back here. This relies on both objects having even addresses.
    auto bits = reinterpret_cast<std::uintptr_t>(data);
    if (bits & 1u)
        return reinterpret_cast<AudioOneShot*>(bits & ~std::uintptr_t(1))->source;
    // The pointer has to come back as AudioManagedSource, the type Play stored, before the
    // downcast. Going straight from void* to AudioSource would skip the base class's offset.
    return static_cast<AudioSource*>(static_cast<AudioManagedSource*>(data));
}

AudioSource::AudioSource(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {
    SetSingleKey(m_PanLevelCurve, 1.0f);
    SetSingleKey(m_SpreadCurve, 0.0f);
    if (GetAudioManagerPtr() != nullptr)
        ApplySettings();
}

AudioSource::~AudioSource() {
    // Clears the filter's pointer back to this source, which would otherwise dangle once the
    // source is gone.
    ForgetFilterOnlyDSP();
    ReleaseGroups();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioSource(*this);
    activeNode.Unlink();
    scheduledNode.Unlink();
}

void AudioSource::RegisterClass() {
    if (FindClassRecord(AudioBehaviour::kClassID) == nullptr)
        AudioBehaviour::RegisterClass();
    ::RegisterClass(kClassID, AudioBehaviour::kClassID, "AudioSource", sizeof(AudioSource),
                    &ProduceObject<AudioSource>, false);
}

void AudioSource::InitializeClass() {
    RegisterMessageHandler(AudioSource::kClassID, EngineMessages::kOnDidAddComponent,
                           &OnDidAddComponent, kMessageParamNone);
}

void AudioSource::Reset() {
    AudioBehaviour::Reset();
    m_Pitch = 1;
    m_Volume = 1;
    m_Priority = 128;
    m_Loop = false;
    m_Pan = 0;
    m_DopplerLevel = 1;
    m_MinDistance = 1;
    m_MaxDistance = 500;
    m_ConeInsideAngle = m_ConeOutsideAngle = 360;
    m_ConeOutsideVolume = 1;
    m_RolloffMode = kRolloffLogarithmic;
    m_Mute = m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    // Empty curves make the CheckConsistency call below fill in the default keys.
    m_RolloffCurve.Assign(nullptr, nullptr);
    m_PanLevelCurve.Assign(nullptr, nullptr);
    m_SpreadCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::CheckConsistency() {
    AudioBehaviour::CheckConsistency();
    // Values that are not finite take the defaults.
    m_Volume = FiniteClamp(m_Volume, 0.0f, 1.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = FiniteClamp(m_Pitch, -3.0f, 3.0f, 1.0f);
    m_DopplerLevel = FiniteClamp(m_DopplerLevel, 0.0f, 5.0f, 1.0f);
    m_Pan = FiniteClamp(m_Pan, -1.0f, 1.0f, 0.0f);
    m_MinDistance = std::max(0.0f, FiniteOr(m_MinDistance, 1.0f));
    m_MaxDistance = FiniteOr(m_MaxDistance, 500.0f);
    m_ConeInsideAngle = FiniteOr(m_ConeInsideAngle, 360.0f);
    m_ConeOutsideAngle = FiniteOr(m_ConeOutsideAngle, 360.0f);
    m_ConeOutsideVolume = FiniteClamp(m_ConeOutsideVolume, 0.0f, 1.0f, 1.0f);
    // With both distances at 0 the maximum becomes 0.000001, so the division by it in
    // Update3DAttributes does not start out with zero.
    if (m_MaxDistance < m_MinDistance + 0.000001f)
        m_MaxDistance = m_MinDistance + 0.000001f;
    if (m_RolloffCurve.GetKeyCount() == 0 || !CurveIsFinite(m_RolloffCurve)) {
        // The default rolloff is full volume at 0 and silence at 1.
        Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
        m_RolloffCurve.Assign(keys, keys + 2);
    }
    if (m_PanLevelCurve.GetKeyCount() == 0 || !CurveIsFinite(m_PanLevelCurve))
        SetSingleKey(m_PanLevelCurve, 1.0f);
    if (m_SpreadCurve.GetKeyCount() == 0 || !CurveIsFinite(m_SpreadCurve))
        SetSingleKey(m_SpreadCurve, 0.0f);
    // A lone key is moved to time 0 and its value held to 0 to 1, so a single key of 3 becomes 1.
    // Curves with more keys keep their values.
    for (AnimationCurve* curve : {&m_RolloffCurve, &m_PanLevelCurve, &m_SpreadCurve})
        if (curve->GetKeyCount() == 1)
            SetSingleKey(*curve, std::clamp(curve->GetKey(0).value, 0.0f, 1.0f));
}

template <class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer) {
    if constexpr (kIsTypeTree<TransferFunction>)
        transfer.SetVersion(3);
    AudioBehaviour::Transfer(transfer);
    // The clip is stored as an instance id: it is taken out, passed through the transfer, which
    // may change it, and put back.
    std::int32_t clip = m_AudioClip.GetInstanceID();
    TransferObjectReference(transfer, clip, "PPtr<AudioClip>", "m_audioClip", 0);
    m_AudioClip.SetInstanceID(clip);
    if constexpr (!TransferFunction::IsReading() && !TransferFunction::IsWriting() &&
                  !kIsTypeTree<TransferFunction>)
        return; // the reference remap visits the clip only
    // Names, order and Align calls make up the stored layout. Each Align follows a run of bools,
    // so that the wider data after it starts on a boundary; a new bool belongs before the Align of
    // its run.
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCurve, "spreadCustomCurve");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

// ---- settings ----

void AudioSource::SendToChannels(const std::function<void(Channel, float)>& send) {
    // The main channel gets a scale of 1 and a one-shot the scale it was started with.
    if (m_Channel)
        send(m_Channel, 1.0f);
    for (auto& shot : m_OneShots)
        send(shot->channel, shot->volumeScale);
}

void AudioSource::SetVolume(float volume) {
    if (!IsFiniteValue(volume))
        return; // refused: the source keeps its volume
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // A source at 0.5 with a one-shot scale of 0.4 sends 0.2 to the one-shot and 0.5 to the main
    // channel. m_Volume itself stays unscaled.
    SendToChannels([this](Channel c, float scale) { c.SetVolume(m_Volume * scale); });
}

void AudioSource::SetPitch(float pitch) {
    if (std::isinf(pitch)) {
        ONDRA_ERROR("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(pitch)) {
        ONDRA_ERROR("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    AudioClip* clip = GetAudioClip();
    // A clip from the web without a stream of its own gets no negative pitch, so -2 becomes 0. For
    // other clips the value is stored as given.
    if (clip != nullptr && clip->IsFromWeb() && clip->GetWebStream() == nullptr)
        pitch = std::clamp(pitch, 0.0f, 3.0f); // queue-fed
    m_Pitch = pitch;
    auto send = [this](Channel c) {
        Sound* sound = nullptr;
        float frequency = 0;
        // Pitch multiplies the sound's default frequency: 44100 Hz at pitch 0.5 is sent as 22050.
        // Starting from the default rather than the channel's current frequency keeps repeated
        // calls from compounding. A negative product is sent as 0.
        if (c.GetCurrentSound(&sound) == kOK && sound != nullptr &&
            sound->GetDefaults(&frequency, nullptr, nullptr, nullptr) == kOK)
            c.SetFrequency(std::max(0.0f, frequency * m_Pitch));
    };
    // Without a clip the main channel carries a script filter's DSP, not a clip's sound, so it is
    // skipped here.
    if (m_Channel && clip != nullptr)
        send(m_Channel);
    for (auto& shot : m_OneShots)
        send(shot->channel);
}

void AudioSource::SetPan(float pan) {
    if (!IsFiniteValue(pan))
        return;
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    SendToChannels([this](Channel c, float) { c.SetPan(m_Pan); });
}

void AudioSource::SetPriority(int priority) {
    m_Priority = std::clamp(priority, 0, 255);
    SendToChannels([this](Channel c, float) { c.SetPriority(m_Priority); });
}

void AudioSource::SetDopplerLevel(float level) {
    if (!IsFiniteValue(level))
        return;
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    SendToChannels([this](Channel c, float) { c.Set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance) {
    if (!IsFiniteValue(distance))
        return;
    m_MinDistance = std::max(0.0f, distance);
    SendToChannels(
        [this](Channel c, float) { c.Set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance) {
    if (!IsFiniteValue(distance))
        return;
    // The stored minimum is the floor: asking for 5 with a minimum of 10 gives 10.
    m_MaxDistance = std::max(m_MinDistance, distance);
    SendToChannels(
        [this](Channel c, float) { c.Set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    SendToChannels([this](Channel c, float) { c.SetMute(m_Mute); });
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    if (m_Channel)
        m_Channel.SetMode(loop ? kLoopNormal : kLoopOff);
    // One-shots stay unlooped whatever the source's setting. A looping one would not end, and
    // UpdateChannels would keep its record.
    for (auto& shot : m_OneShots)
        shot->channel.SetMode(kLoopOff);
}

void AudioSource::SetConeInsideAngle(float angle) {
    if (!IsFiniteValue(angle))
        return;
    m_ConeInsideAngle = angle;
    SendToChannels([this](Channel c, float) {
        c.Set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetConeOutsideAngle(float angle) {
    if (!IsFiniteValue(angle))
        return;
    m_ConeOutsideAngle = angle;
    // The kit takes the three cone values in one call, so the inside-angle setter is reused to
    // send them together.
    SetConeInsideAngle(m_ConeInsideAngle);
}

void AudioSource::SetConeOutsideVolume(float volume) {
    if (!IsFiniteValue(volume))
        return;
    m_ConeOutsideVolume = std::clamp(volume, 0.0f, 1.0f);
    SetConeInsideAngle(m_ConeInsideAngle);
}

void AudioSource::SetPanLevel(float level) {
    if (!IsFiniteValue(level))
        return;
    // This replaces a distance curve with a constant. No channel is touched here;
    // Update3DAttributes sends the value on its next run.
    SetSingleKey(m_PanLevelCurve, std::clamp(level, 0.0f, 1.0f));
}

// Returns the first key's value, which for a curve of several keys is not the level at the current
// distance.
float AudioSource::GetPanLevel() const {
    return m_PanLevelCurve.GetKeyCount() > 0 ? m_PanLevelCurve.GetKey(0).value : 1.0f;
}

void AudioSource::SetSpread(float degrees) {
    if (!IsFiniteValue(degrees))
        return;
    // The curve holds fractions of a full circle: 90 degrees is stored as 0.25, and GetSpread and
    // Update3DAttributes multiply by 360 again.
    SetSingleKey(m_SpreadCurve, std::clamp(degrees, 0.0f, 360.0f) / 360.0f);
}

float AudioSource::GetSpread() const {
    return m_SpreadCurve.GetKeyCount() > 0 ? m_SpreadCurve.GetKey(0).value * 360.0f : 0.0f;
}

void AudioSource::SetBypassEffects(bool bypass) {
    m_BypassEffects = bypass;
    // Playing channels stay in the dry group while its parent changes, so the switch reaches them
    // without a restart.
    SetupGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    SetupGroups();
}

void AudioSource::SetAudioClip(AudioClip* clip) {
    // Comparing ids avoids resolving the stored reference. Assigning the clip already set leaves
    // playback running; a different one stops the main channel and the one-shots first.
    if (m_AudioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(clip);
}

AudioClip* AudioSource::GetAudioClip() const {
    return m_AudioClip.Resolve();
}

float AudioSource::EvaluateCustomRolloff(float t) const {
    if (m_RolloffCurve.GetKeyCount() == 0)
        return 1.0f;
    return m_RolloffCurve.Evaluate(t);
}

// Runs the stored values through their own setters, so a channel that has just been made receives
// them along with the older ones. Without channels the setters merely store their values again.
void AudioSource::ApplySettings() {
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetupGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    // The 2D or 3D mode belongs to the clip, so it is sent separately from the source's settings.
    // Without a clip the mode chosen in Play stands.
    if (AudioClip* clip = GetAudioClip(); clip != nullptr && m_Channel)
        m_Channel.SetMode(clip->GetThreeD() ? kMode3D : kMode2D);
}

void AudioSource::SetupGroups() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
        !manager->GetFMODSystem()->IsInitialised())
        return;
    audiokit::System* system = manager->GetFMODSystem();
    // The two groups are created once and kept. Later calls reach this point to choose the parents
    // again.
    if (m_DryGroup == nullptr)
        LogKitError(system->CreateChannelGroup("Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        LogKitError(system->CreateChannelGroup("Wet Group", &m_WetGroup));
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    // Two flags pick one of four manager groups: bypassing the listener's effects selects a NoFX
    // group, and ignoring the listener's volume an IgnoreVolume one.
    ChannelGroup* target =
        m_BypassListenerEffects
            ? (m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVolume()
                                      : manager->GetChannelGroup_NoFX_UseVolume())
            : (m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVolume()
                                      : manager->GetChannelGroup_FX_UseVolume());
    if (target == nullptr)
        return;
    if (m_BypassEffects) {
        LogKitError(target->AddGroup(m_DryGroup));
    } else {
        LogKitError(m_WetGroup->AddGroup(m_DryGroup));
        LogKitError(target->AddGroup(m_WetGroup));
    }
    // The filters stay on the wet group; with the effects bypassed the dry group skips it.
    float wet = m_BypassReverbZones ? 0.0f : 1.0f;
    // Reverb zones are bypassed through each channel's wet amount, independently of the group
    // routing above.
    SendToChannels([wet](Channel c, float) { c.SetReverbWet(wet); });
}

void AudioSource::ReleaseGroups() {
    ReleaseOutputTap();
    // The kit's release is called just while its system is running, but the pointers are cleared
    // either way, so SetupGroups can build new groups later.
    for (ChannelGroup** group : {&m_DryGroup, &m_WetGroup}) {
        if (*group != nullptr && GetAudioManagerPtr() != nullptr &&
            GetAudioManagerPtr()->GetFMODSystem() != nullptr &&
            GetAudioManagerPtr()->GetFMODSystem()->IsInitialised())
            LogKitError((*group)->Release());
        *group = nullptr;
    }
}

bool AudioSource::GetFilterDSPs(std::vector<DSP*>& dsps, bool create) {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return false;
    // DSPs are gathered in component order, and Play looks at the first one when there is no clip.
    // With `create` false, filters that have no DSP yet are passed over.
    for (int i = 0; i < go->GetComponentCount(); ++i) {
        Component* component = go->GetComponentAtIndex(i);
        DSP* dsp = nullptr;
        if (auto* filter = dynamic_cast<AudioFilter*>(component))
            dsp = create ? filter->GetDSP() : filter->GetDSPIfExists();
        else if (auto* script = dynamic_cast<FerroxBehaviour*>(component))
            dsp = static_cast<DSP*>(create ? script->GetOrCreateAudioCustomFilter()
                                           : script->GetAudioCustomFilterDSP());
        if (dsp != nullptr)
            dsps.push_back(dsp);
    }
    return !dsps.empty();
}

void AudioSource::ForgetFilterOnlyDSP() {
    // The filter no longer names this source (its DSP is alive: a filter going away stops
    // its playing source before it releases the DSP).
    void* user = nullptr;
    // The back pointer is cleared just when it still names this source; if it names another one,
    // that link is left alone.
    if (m_FilterOnlyDSP != nullptr && m_FilterOnlyDSP->GetUserData(&user) == kOK &&
        user != nullptr && static_cast<AudioCustomFilter*>(user)->playingSource == this)
        static_cast<AudioCustomFilter*>(user)->playingSource = nullptr;
    m_FilterOnlyDSP = nullptr;
}

void AudioSource::RemoveFilterOnlyDSP() {
    // The DSP is detached before it is forgotten, because forgetting clears the pointer this call
    // needs.
    if (m_FilterOnlyDSP != nullptr)
        LogKitError(m_FilterOnlyDSP->Remove());
    ForgetFilterOnlyDSP();
}

void AudioSource::ApplyFilters() {
    if (m_WetGroup == nullptr)
        return;
    std::vector<DSP*> dsps;
    GetFilterDSPs(dsps, true);
    for (DSP* dsp : dsps) {
        if (dsp == m_FilterOnlyDSP)
            continue; // it makes the main channel's sound
        // Detaching first lets this run again on each play or added component without linking a
        // DSP twice.
        LogKitError(dsp->Remove());
        LogKitError(m_WetGroup->AddDSP(dsp));
    }
}

void AudioSource::RemoveFilterDSPs() {
    std::vector<DSP*> dsps;
    // Nothing is created here, since a filter without a DSP has nothing to detach.
    GetFilterDSPs(dsps, false);
    for (DSP* dsp : dsps)
        LogKitError(dsp->Remove());
}

// ---- playback ----

bool AudioSource::ManagerPausesMe() const {
    // Play, PlayOneShot and ResumeOneShots take their pause state from this, so a sound started or
    // resumed during the global pause stays held unless the source ignores that pause.
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
}

void AudioSource::ListWithManager(bool paused) {
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioSource(*this, paused);
}

// Resumes a paused main channel where it stood, or stops a running one and starts a new one at
// m_StartSample. The new channel's pause state is set near the end, after its group, filters,
// settings, position and schedule.
void AudioSource::Play(double time) {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !go->IsActiveInHierarchy()) {
        LogMessage("Can not play a disabled audio source", 0, "", __LINE__, kLogModeWarning,
                   GetInstanceID());
        return;
    }
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    // A clip that is not ready ends the call without a message, and nothing is queued for later.
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    if (m_Channel) {
        // SetupGroups may just have made a new dry group, so an existing channel is routed to the
        // current one before it resumes.
        m_Channel.SetChannelGroup(m_DryGroup);
        bool paused = false;
        if (m_Channel.GetPaused(&paused) == kOK && paused) {
            // Resuming ignores `time` and leaves the position alone, since the channel has already
            // been started.
            ApplySettings();
            bool p = ManagerPausesMe();
            m_Channel.SetPaused(p);
            if (clip != nullptr)
                m_Channel.SetMode(clip->GetThreeD() ? kMode3D : kMode2D);
            ListWithManager(p);
            return;
        }
        // The one-shots play on; just the main channel is replaced.
        Stop(false);
    }
    if (clip != nullptr) {
        m_Channel = clip->CreateChannel();
    } else {
        // Without a clip only a script filter can play; a built-in filter first warns.
        std::vector<DSP*> dsps;
        if (!GetFilterDSPs(dsps, true))
            return;
        void* user = nullptr;
        // Only the first DSP is examined, so a built-in filter that stands before a script filter
        // on the object still leads to the warning.
        if (dsps.front()->GetType() != kDSPCustom || dsps.front()->GetUserData(&user) != kOK ||
            user == nullptr) {
            char message[512];
            std::snprintf(message, sizeof message,
                          "Only custom filters can be played. Please add a custom filter or an "
                          "audioclip to the audiosource (%s).",
                          go->GetName());
            LogMessage(message, 0, "", __LINE__, kLogModeWarning, GetInstanceID());
            return;
        }
        // The script filter makes the sound: its DSP plays on a channel of its own.
        static_cast<AudioCustomFilter*>(user)->playingSource = this;
        // Remembering the DSP makes ApplyFilters skip it below, so it is not put into the wet
        // group as an effect as well.
        m_FilterOnlyDSP = dsps.front();
        // An earlier ApplyFilters, for a one-shot for example, may have left the DSP in the wet
        // group, so it is detached before it plays on its own.
        LogKitError(m_FilterOnlyDSP->Remove());
        LogKitError(manager->GetFMODSystem()->PlayDSP(-1, m_FilterOnlyDSP, true, &m_Channel));
        if (m_Channel)
            LogKitError(m_Channel.SetMode(kMode3D));
    }
    if (!m_Channel)
        return;
    m_Channel.SetChannelGroup(m_DryGroup);
    ApplyFilters();
    // The cast fixes the exact pointer type stored. GetAudioSourceFromChannel converts back
    // through the same base and reads the clear bit 0 as a main channel.
    m_Channel.SetUserData(static_cast<AudioManagedSource*>(this));
    ApplySettings();
    // Position and velocity come from the transform, not from the stored settings, so they are
    // sent now rather than left to the next update.
    Update3DAttributes(m_Channel);
    m_Channel.SetPosition(m_StartSample);
    manager->ScheduleSource(*this, time);
    // With the flag clear, IsPlaying counts the new channel as playing even if the global pause
    // holds it.
    m_PausedByScript = false;
    bool p = ManagerPausesMe();
    m_Channel.SetPaused(p);
    ListWithManager(p);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !go->IsActiveInHierarchy()) {
        LogMessage("Can not play a disabled audio source", 0, "", __LINE__, kLogModeWarning,
                   GetInstanceID());
        return;
    }
    SetupGroups();
    // The record lives on the heap because its address becomes the channel's user data and must
    // not move when m_OneShots grows or shrinks.
    auto record = std::make_unique<AudioOneShot>();
    record->channel = clip.ReadyToPlay() ? clip.CreateChannel() : Channel();
    ApplyFilters();
    record->channel.SetUserData(
        reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(record.get()) | 1u));
    record->clip = &clip;
    record->volumeScale = volumeScale;
    record->source = this;
    // A clip that is not ready gives an empty channel. The record has not been listed yet and is
    // freed on return.
    if (!record->channel)
        return;
    if (m_DryGroup != nullptr)
        record->channel.SetChannelGroup(m_DryGroup);
    // The sound starts at the object's position with zero velocity; later updates send a measured
    // one.
    if (auto* transform = static_cast<Transform*>(go->GetTransformComponent()))
        record->channel.Set3DAttributes(ToKit(transform->GetPosition()), Vector{});
    // The handle is copied because the move on the next line leaves `record` null.
    Channel channel = record->channel;
    // The record has to be listed before ApplySettings, which finds one-shots, and their volume
    // scale, through m_OneShots.
    m_OneShots.push_back(std::move(record));
    ApplySettings();
    bool p = ManagerPausesMe();
    channel.SetPaused(p);
    ListWithManager(p);
}

void AudioSource::Stop(bool stopOneShots) {
    m_HasScheduledStart = false;
    if (m_Channel)
        m_Channel.Stop();
    m_Channel = Channel();
    if (stopOneShots) {
        for (auto& shot : m_OneShots)
            shot->channel.Stop();
        m_OneShots.clear();
    }
    // This DSP served the main channel alone, so it goes even when one-shots play on.
    RemoveFilterOnlyDSP();
    // Remaining one-shots still need the filters on the wet group and the manager's updates, so
    // both stay until the list is empty.
    if (m_OneShots.empty()) {
        RemoveFilterDSPs();
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioSource(*this);
    }
}

void AudioSource::Pause() {
    // The flag makes IsPlaying consult the channel's actual pause state. One-shots are left
    // running.
    m_PausedByScript = true;
    if (m_Channel)
        m_Channel.SetPaused(true);
}

void AudioSource::PauseOneShots() {
    for (auto& shot : m_OneShots)
        shot->channel.SetPaused(true);
}

void AudioSource::ResumeOneShots() {
    // Resuming does not override the global pause: while it applies to this source, the one-shots
    // stay paused.
    bool p = ManagerPausesMe();
    for (auto& shot : m_OneShots)
        shot->channel.SetPaused(p);
}

void AudioSource::SetOneShotsPaused(bool paused) {
    if (paused)
        PauseOneShots();
    else
        ResumeOneShots();
}

void AudioSource::PauseForGlobalPause() {
    // Sets the same flag as Pause, so a source held this way reports that it is not playing.
    m_PausedByScript = true;
    if (m_Channel)
        m_Channel.SetPaused(true);
}

bool AudioSource::IsPlaying() const {
    if (!m_Channel)
        return false;
    bool playing = false, paused = false;
    m_Channel.IsPlaying(&playing);
    // A handle the kit rejects counts as not playing.
    if (m_Channel.GetPaused(&paused) != kOK)
        return false;
    // Unless a script or the global pause has set the flag, a live channel counts as playing even
    // when the kit holds it paused.
    if (!m_PausedByScript)
        return true;
    return playing && !paused;
}

float AudioSource::GetTime() const {
    if (m_Channel) {
        std::uint64_t frames = 0;
        float frequency = 0;
        Sound* sound = nullptr;
        // Dividing by the sound's default frequency gives time within the clip, whatever the
        // pitch. At 44100 Hz, 66150 frames give 1.5 seconds, and 1000 frames, which are 22.67 ms,
        // give 0.022.
        if (m_Channel.GetPosition(&frames) == kOK && m_Channel.GetCurrentSound(&sound) == kOK &&
            sound != nullptr && sound->GetDefaults(&frequency, nullptr, nullptr, nullptr) == kOK &&
            frequency > 0) {
            // Whole milliseconds, as the kit's millisecond position gives them.
            return float(std::floor(double(frames) * 1000.0 / frequency) / 1000.0);
        }
        return 0.0f;
    }
    // Without a channel the answer is the offset at which the next play will start.
    if (AudioClip* clip = GetAudioClip(); clip != nullptr && clip->GetFrequency() > 0)
        return float(m_StartSample) / float(clip->GetFrequency());
    return 0.0f;
}

std::uint32_t AudioSource::GetTimeSamples() const {
    if (m_Channel) {
        std::uint64_t frames = 0;
        m_Channel.GetPosition(&frames);
        return static_cast<std::uint32_t>(frames);
    }
    return m_StartSample;
}

void AudioSource::ForgetChannel() {
    // The handle is passed by value, so StopChannel can clear m_Channel and still hold its
    // argument. The channel is stopped as well as forgotten.
    StopChannel(m_Channel);
}

void AudioSource::StopChannel(Channel channel) {
    // Testing the handle first keeps an empty argument from matching an empty m_Channel.
    if (channel && channel == m_Channel) {
        m_HasScheduledStart = false;
        m_Channel.Stop();
        m_Channel = Channel();
        RemoveFilterOnlyDSP();
    } else {
        for (std::size_t i = 0; i < m_OneShots.size(); ++i)
            if (m_OneShots[i]->channel == channel) {
                channel.Stop();
                m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
                // Erasing shifts the later records, and the channel has been found, so the search
                // ends here.
                break;
            }
    }
    // Ends in the same state as Stop: with the last channel gone, the filters are detached and the
    // manager drops the source.
    if (!m_Channel && m_OneShots.empty()) {
        RemoveFilterDSPs();
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioSource(*this);
    }
}

void AudioSource::Cleanup() {
    // Playback ends first, so the filters are off the channels and groups before their DSPs are
    // released below.
    Stop(true);
    // No filter DSP of the object outlives the kit: the built-in filters release theirs, the
    // script filters are cleaned up (made again on the next play).
    if (GameObject* go = GetGameObjectPtr())
        for (int i = 0; i < go->GetComponentCount(); ++i) {
            Component* component = go->GetComponentAtIndex(i);
            if (auto* filter = dynamic_cast<AudioFilter*>(component)) {
                filter->ReleaseDSP();
            } else if (auto* script = dynamic_cast<FerroxBehaviour*>(component)) {
                auto* dsp = static_cast<DSP*>(script->GetAudioCustomFilterDSP());
                void* user = nullptr;
                // The user data is read as an AudioCustomFilter just for DSPs of the custom type,
                // the same test Play makes.
                if (dsp != nullptr && dsp->GetType() == kDSPCustom &&
                    dsp->GetUserData(&user) == kOK && user != nullptr)
                    static_cast<AudioCustomFilter*>(user)->Cleanup();
            }
        }
    // The groups go last, once nothing plays through them and the filters are detached.
    ReleaseGroups();
}

void AudioSource::OffsetScheduledStart(std::uint64_t ticks) {
    // A source that is not waiting for a scheduled start has no delay to move.
    if (!m_Channel || !m_HasScheduledStart)
        return;
    std::uint64_t start = 0;
    m_Channel.GetDelay(&start);
    // A start at the clock's last tick stays there rather than wrap round to one in the past.
    constexpr std::uint64_t kLatest = std::numeric_limits<std::uint64_t>::max();
    // The test subtracts because start + ticks could itself wrap. A start of 1000 with 25 ticks
    // gives 1025; a start 10 below the limit with 25 ticks gives the limit.
    m_Channel.SetDelay(ticks > kLatest - start ? kLatest : start + ticks);
}

bool AudioSource::Update3DAttributes(Channel channel) {
    bool playing = false;
    // False means that the handle is dead, which makes UpdateChannels drop a one-shot. A missing
    // transform still returns true, so the sound is kept.
    if (!channel || channel.IsPlaying(&playing) == kErrInvalidHandle)
        return false;
    GameObject* go = GetGameObjectPtr();
    auto* transform =
        go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
    if (transform == nullptr)
        return true;
    Vector3f position = transform->GetPosition();
    Vector3f velocity(0, 0, 0);
    // Without a rigid body, velocity is the movement since the last position times the inverse
    // frame time: 0.5 units in 0.02 seconds gives 25 units per second. Without a time manager it
    // is zero.
    if (!AudioPhysicsServicesSlot().Get().GetRigidbodyVelocity(*go, velocity)) {
        float inverse = GetTimeManagerPtr() != nullptr
                            ? GetTimeManagerPtr()->GetActiveTime().invDeltaTime
                            : 0.0f;
        velocity = Vector3f((position.x - m_LastPosition.x) * inverse,
                            (position.y - m_LastPosition.y) * inverse,
                            (position.z - m_LastPosition.z) * inverse);
    }
    Vector3f euler = EulerDegrees(transform->GetRotation());
    float length = std::sqrt(euler.x * euler.x + euler.y * euler.y + euler.z * euler.z);
    channel.Set3DConeOrientation(length > 0.00001f
                                     ? Vector{euler.x / length, euler.y / length, euler.z / length}
                                     : Vector{});
    channel.Set3DAttributes(ToKit(position), ToKit(velocity));
    AudioManager* manager = GetAudioManagerPtr();
    // Without a listener there is no distance to measure, so the pan level, spread and filter
    // cutoff keep their last values.
    if (manager != nullptr && manager->GetAudioListener() != nullptr) {
        Vector listener = manager->GetListenerPosition();
        float dx = position.x - listener.x, dy = position.y - listener.y,
              dz = position.z - listener.z;
        float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        auto evaluate = [&](AnimationCurve& curve) {
            // A constant needs no distance. Other curves are read at the distance as a share of
            // the maximum, held to the curve's own range: 250 units with a maximum of 500 reads
            // the curve at 0.5.
            if (curve.GetKeyCount() == 1)
                return curve.GetKey(0).value;
            auto [first, last] = curve.GetRange();
            return curve.Evaluate(std::clamp(d / m_MaxDistance, first, last));
        };
        channel.Set3DPanLevel(evaluate(m_PanLevelCurve));
        if (GetAudioClip() != nullptr)
            channel.Set3DSpread(evaluate(m_SpreadCurve) * 360.0f);
        // A low-pass filter's distance curve drives its cutoff.
        if (auto* lowpass = static_cast<AudioLowPassFilter*>(
                go->QueryComponentOfClass(AudioLowPassFilter::kClassID));
            lowpass != nullptr && lowpass->GetCustomLowpassLevelCurve().GetKeyCount() >= 2) {
            // At least two keys are needed to get here, so a filter with a constant curve keeps
            // its own cutoff. The value maps 0 to 22000, 0.5 to 11005 and 1 to 10.
            float v = evaluate(lowpass->GetCustomLowpassLevelCurve());
            lowpass->SetCutoffFrequency(22000.0f - 21990.0f * v);
            lowpass->Apply();
        }
    }
    m_LastPosition = position;
    return true;
}

void AudioSource::UpdateChannels() {
    GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !go->IsActiveInHierarchy())
        return;
    // The index advances just for a record that is kept, since erasing moves the next one into the
    // same place.
    for (std::size_t i = 0; i < m_OneShots.size();) {
        bool playing = true;
        Result r = m_OneShots[i]->channel.IsPlaying(&playing);
        // An invalid handle means the sound is over. Other errors count as still playing, so a
        // failed query does not by itself cut a sound off.
        if (r == kErrInvalidHandle)
            playing = false;
        else if (r != kOK)
            playing = true;
        if (playing && Update3DAttributes(m_OneShots[i]->channel)) {
            ++i;
            continue;
        }
        m_OneShots[i]->channel.Stop();
        m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
    }
    if (m_Channel) {
        bool paused = false;
        Result r = m_Channel.GetPaused(&paused);
        // The kit no longer knows the channel, so an empty handle takes its place and IsPlaying
        // and GetTime answer as for a stopped source.
        if (r == kErrInvalidHandle) {
            m_HasScheduledStart = false;
            m_Channel = Channel();
        } else if (!paused) {
            // A paused channel gets no 3D updates; its position is sent again once it runs.
            Update3DAttributes(m_Channel);
        }
    }
}

void AudioSource::Update() {
    // The automatic mode is replaced by the manager's choice for this object. Update and
    // FixedUpdate act on different modes, so a source is not moved by both.
    if (m_VelocityUpdateMode == kVelocityAuto)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityDynamic)
        UpdateChannels();
}

void AudioSource::FixedUpdate() {
    if (m_VelocityUpdateMode == kVelocityAuto)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == kVelocityFixed)
        UpdateChannels();
}

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode) {
    GameObject* go = GetGameObjectPtr();
    bool active = go != nullptr && go->IsActiveInHierarchy();
    if (active)
        SetupGroups();
    ApplySettings();
    if (active && (int(mode) & 0xD) != 0) {
        // The velocity baseline starts at the object's current place. Measured from the origin, an
        // object 100 units away would seem to move at 5000 units per second over a 0.02 second
        // step.
        if (auto* transform = static_cast<Transform*>(go->GetTransformComponent()))
            m_LastPosition = transform->GetPosition();
    }
    AudioBehaviour::AwakeFromLoad(mode);
}

void AudioSource::AddToManager() {
    GameObject* go = GetGameObjectPtr();
    // The IsPlaying test keeps a source that is already sounding from being started again when it
    // is added.
    if (m_PlayOnAwake && GetPlayStateFlag() && !IsPlaying() && go != nullptr &&
        go->IsActiveInHierarchy() && GetEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager() {
    // One-shots stop as well, and the play position is lost: being added again starts a new play,
    // not a resume.
    Stop(true);
}

void AudioSource::Deactivate(DeactivateOperation operation) {
    // For this operation the base class is not called and the groups are kept.
    if (operation == kDeprecatedDeactivateToggleForLevelLoad)
        return;
    AudioBehaviour::Deactivate(operation);
    // SetupGroups builds the groups again on the next play or on an awake while active.
    ReleaseGroups();
}
