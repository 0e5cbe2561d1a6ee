/*
 * Implements a sound playback library whose System object owns the output device, the channel
 * slots, the group tree and the lists of sounds and DSP units. CreateSound builds a Sound that
 * either holds decoded samples or keeps its decoder for streaming, and PlaySound ties it to a slot
 * and hands back a small Channel handle. Channel and group setters change fields that Update and
 * the mixer work from, so they do it under one recursive lock kept in the System's Impl. Init must
 * come before sounds are created or played, and Update has to run regularly for positions and
 * velocities to turn into gain, pan and pitch. Close stops the device before it frees slots and
 * buffers.
 */
#include "audio/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace audiokit {

namespace {

// Guards the settings shared by all Systems in the process. It is not recursive, so GetNumDrivers,
// which takes it, must be called without holding it, as SetDriver and Init do.
std::mutex g_GlobalLock;
MemoryCallbacks g_Memory;
// Has three states. Unset means real ALSA devices are counted, a filled list replaces them, and an
// empty list counts as a machine with no devices at all.
std::optional<std::vector<VirtualDriver>> g_VirtualDrivers;

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr unsigned kStreamBlock = 4096; // frames decoded at a time for a streaming channel

float Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector Sub(const Vector& a, const Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Reads a file name handed to CreateSound: UTF-8, or UTF-16 ending in a zero with kUnicode.
std::string FileName(const void* name, std::uint32_t mode) {
    // Without kUnicode the bytes are taken over unchanged, with no check that they are valid
    // UTF-8.
    if ((mode & kUnicode) == 0)
        return static_cast<const char*>(name);
    std::string out;
    const auto* p = static_cast<const char16_t*>(name);
    for (; *p != 0; ++p) {
        char32_t c = *p;
        // Joins a surrogate pair into one code point. For D83D DE00 the high half gives 0x3D << 10
        // = 0xF400, the low half adds 0x200, and with 0x10000 the result is 0x1F600. Reading p[1]
        // stays inside the string, because at worst it is the closing zero, which fails the range
        // test.
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        // Picks the UTF-8 length from the size of the code point. U+00E9 takes the two-byte form:
        // 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            // Four bytes, reached only by joined surrogate pairs. 0x1F600 becomes F0 9F 98 80.
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

// Returns null when memory runs out, so callers test the result and answer kErrMemory. A block
// goes back through KitFree with the same type, since a user allocator may keep separate pools per
// type.
void* KitAlloc(std::size_t bytes, unsigned type) {
    if (g_Memory.alloc)
        return g_Memory.alloc(bytes, type);
    return std::malloc(bytes);
}

// Null is dropped here, so clean-up code can pass pointers that were never allocated and a user's
// free callback is not called for them.
void KitFree(void* block, unsigned type) {
    if (block == nullptr)
        return;
    if (g_Memory.free)
        g_Memory.free(block, type);
    else
        std::free(block);
}

Result SetMemoryCallbacks(MemoryCallbacks callbacks) {
    std::lock_guard<std::mutex> guard(g_GlobalLock);
    // The two callbacks come as a pair, because a block from one allocator must not reach the
    // other's free. Passing both as null goes back to malloc and free. Blocks carry no note of who
    // allocated them, so the pair has to be set before the first allocation.
    if ((callbacks.alloc == nullptr) != (callbacks.free == nullptr))
        return kErrInvalidParam;
    g_Memory = std::move(callbacks);
    return kOK;
}

Result SetDebugLevel(int) {
    return kErrUnsupported;
}

void SetVirtualDrivers(std::vector<VirtualDriver> drivers) {
    std::lock_guard<std::mutex> guard(g_GlobalLock);
    g_VirtualDrivers = std::move(drivers);
}

// Goes back to counting real ALSA devices, which passing an empty list to SetVirtualDrivers does
// not do.
void ClearVirtualDrivers() {
    std::lock_guard<std::mutex> guard(g_GlobalLock);
    g_VirtualDrivers.reset();
}

// ---- Sound ----

Sound::Sound(System* system) : m_System(system) {}

Sound::~Sound() {
    KitFree(m_Samples, kMemSample);
}

// Stops each channel that plays this sound before deleting it, since slots hold a plain pointer to
// it. The object deletes itself, so the caller's pointer is dead afterwards. The guard can still
// unlock after the delete because the lock lives in the System's Impl, not in the sound.
Result Sound::Release() {
    System::Impl& impl = *m_System->m_Impl;
    Lock guard(impl.lock);
    for (auto& slot : impl.slots)
        if (slot->inUse && slot->sound == this)
            impl.FreeSlot(*slot);
    impl.sounds.erase(std::remove(impl.sounds.begin(), impl.sounds.end(), this), impl.sounds.end());
    delete this;
    return kOK;
}

// Each output may be null when the caller has no use for it. The values were copied from the
// decoder in CreateSound, so this works for samples whose decoder is gone.
Result Sound::GetFormat(int* type, int* format, int* channels, int* bits) const {
    if (type != nullptr)
        *type = m_Type;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = m_Bits;
    return kOK;
}

// Only the frequency comes from the sound itself. Volume, pan and priority are the same fixed
// values for every sound.
Result Sound::GetDefaults(float* frequency, float* volume, float* pan, int* priority) const {
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (volume != nullptr)
        *volume = 1.0f;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = 128;
    return kOK;
}

// Length in frames, not in single values: one frame holds one value per channel. For a sample it
// is the number of frames really decoded, for a stream it is what the decoder announced.
Result Sound::GetLength(std::uint64_t* frames) const {
    *frames = m_Length;
    return kOK;
}

// Changes the mode that later PlaySound calls copy into their slot. Channels already playing keep
// their own copy and need Channel::SetMode.
Result Sound::SetMode(std::uint32_t mode) {
    Lock guard(m_System->m_Impl->lock);
    // Only the loop and 2D/3D bits change after creation.
    constexpr std::uint32_t kChangeable = kLoopOff | kLoopNormal | kMode2D | kMode3D;
    std::uint32_t next = m_Mode;
    // Each pair of bits is replaced as a whole, and only if the caller names one of its bits. With
    // kLoopOff and kMode2D set, passing just kLoopNormal gives kLoopNormal and kMode2D.
    if (mode & (kLoopOff | kLoopNormal))
        next = (next & ~std::uint32_t(kLoopOff | kLoopNormal)) | (mode & (kLoopOff | kLoopNormal));
    if (mode & (kMode2D | kMode3D))
        next = (next & ~std::uint32_t(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    m_Mode = (m_Mode & ~kChangeable) | (next & kChangeable);
    return kOK;
}

Result Sound::GetMode(std::uint32_t* mode) const {
    *mode = m_Mode;
    return kOK;
}

Result Sound::SetUserData(void* data) {
    m_UserData = data;
    return kOK;
}

Result Sound::GetUserData(void** data) const {
    *data = m_UserData;
    return kOK;
}

// ---- Channel ----

ChannelSlot* Channel::Live() const {
    // A handle is valid while its slot is in use and still has the generation it had when the
    // handle was made. Once the slot serves another play, the numbers differ and the old handle is
    // refused instead of steering a stranger's sound. The answer holds only as long as the caller
    // keeps the lock.
    if (m_Slot == nullptr || !m_Slot->inUse || m_Slot->generation != m_Generation)
        return nullptr;
    return m_Slot;
}

// Shared frame of most channel methods: take the owner's lock, check the handle under it, run the
// body, return kOK. Reading m_Slot->owner is possible even for an outdated handle because slots
// stay allocated until the System is destroyed. The body is one macro argument, so several
// statements are split by semicolons, and a comma outside parentheses would break the call.
#define AUDIOKIT_CHANNEL_CALL(body)                                                                \
    if (m_Slot == nullptr)                                                                         \
        return kErrInvalidHandle;                                                                  \
    Lock guard(m_Slot->owner->lock);                                                               \
    ChannelSlot* slot = Live();                                                                    \
    if (slot == nullptr)                                                                           \
        return kErrInvalidHandle;                                                                  \
    body;                                                                                          \
    return kOK;

// Writes false first, so a stale or empty handle leaves a usable answer next to kErrInvalidHandle.
// A paused channel still counts as playing, because only the validity of the handle is looked at.
Result Channel::IsPlaying(bool* playing) const {
    *playing = false;
    AUDIOKIT_CHANNEL_CALL(*playing = true)
}
Result Channel::Stop(){
    AUDIOKIT_CHANNEL_CALL(slot->owner->FreeSlot(*slot))} Result Channel::SetPaused(bool paused){
    AUDIOKIT_CHANNEL_CALL(slot->paused = paused)} Result Channel::GetPaused(bool* paused) const {
    AUDIOKIT_CHANNEL_CALL(*paused = slot->paused)} Result Channel::SetVolume(float volume) {
    // Any finite volume is stored as given, including negative values and values above 1.
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->volume = volume)
}
Result Channel::GetVolume(float* volume) const {
    AUDIOKIT_CHANNEL_CALL(*volume = slot->volume)} Result Channel::SetMute(bool mute){
    AUDIOKIT_CHANNEL_CALL(slot->mute = mute)} Result Channel::SetPitch(float pitch) {
    // Zero is allowed, negative pitch is not.
    if (!std::isfinite(pitch) || pitch < 0)
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->pitch = pitch)
}
Result Channel::GetPitch(float* pitch) const {
    AUDIOKIT_CHANNEL_CALL(*pitch = slot->pitch)} Result Channel::SetFrequency(float hz) {
    if (!std::isfinite(hz) || hz < 0)
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->frequency = hz)
}
Result Channel::GetFrequency(float* hz) const {
    // A stored frequency of 0 means no override, so the sound's own rate is reported. After
    // SetFrequency(22050) on a 44100 Hz sound this gives 22050, and after SetFrequency(0) it gives
    // 44100 again. A channel without a sound falls back to the mixer rate.
    AUDIOKIT_CHANNEL_CALL(*hz = slot->frequency > 0
                                    ? slot->frequency
                                    : (slot->sound != nullptr ? slot->sound->m_Frequency
                                                              : float(slot->owner->rate)))} Result
    Channel::SetPan(float pan) {
    if (!std::isfinite(pan))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->pan = std::clamp(pan, -1.0f, 1.0f))
}
Result Channel::SetMode(std::uint32_t mode) {
    // Works on the pairs of bits in the same way as Sound::SetMode, but touches only this slot and
    // leaves the sound's mode alone.
    AUDIOKIT_CHANNEL_CALL(if (mode & (kMode2D | kMode3D)) slot->mode =
                              (slot->mode & ~std::uint32_t(kMode2D | kMode3D)) |
                              (mode & (kMode2D | kMode3D));
                          if (mode & (kLoopOff | kLoopNormal)) slot->mode =
                              (slot->mode & ~std::uint32_t(kLoopOff | kLoopNormal)) |
                              (mode & (kLoopOff | kLoopNormal));
                          if ((slot->mode & kMode3D) == 0) {
                              // Update resets these for 2D channels too. Doing it here as well
                              // stops the last distance gain, pan and Doppler shift from being
                              // heard until the next Update.
                              slot->gain3D = 1;
                              slot->pan3D = 0;
                              slot->dopplerPitch = 1;
                          })
}
Result Channel::GetMode(std::uint32_t* mode) const {
    AUDIOKIT_CHANNEL_CALL(*mode = slot->mode)} Result Channel::SetLoopCount(int count){
    AUDIOKIT_CHANNEL_CALL(
        slot->loopCount = count)} Result Channel::SetPosition(std::uint64_t frame) {
    if (m_Slot == nullptr)
        return kErrInvalidHandle;
    Lock guard(m_Slot->owner->lock);
    ChannelSlot* slot = Live();
    if (slot == nullptr)
        return kErrInvalidHandle;
    Sound* sound = slot->sound;
    if (sound == nullptr)
        return frame == 0 ? kOK : kErrInvalidParam; // a DSP's channel has no position
    // A length of 0 means the length is not known, so no upper limit is applied. Otherwise the
    // last valid frame is length - 1: with 1000 frames, 999 is accepted and 1000 is refused.
    if (sound->m_Length > 0 && frame >= sound->m_Length)
        return kErrInvalidParam;
    if (sound->IsStream()) {
        // The seek comes before any slot field changes, so when it fails the channel keeps its old
        // position and buffered frames.
        Result r = sound->m_Decoder->Seek(frame);
        if (r != kOK)
            return r;
        // Frames decoded before the seek belong to the old place, so the buffer is marked empty
        // and starts at the new frame. Clearing streamEnded lets a stream that had run out play
        // again.
        slot->streamStart = frame;
        slot->streamCount = 0;
        slot->streamEnded = false;
    }
    slot->position = double(frame);
    return kOK;
}
Result Channel::GetPosition(std::uint64_t* frame) const {
    // The position is held as a double because resampling can stop between two frames. The cast
    // drops the fraction, so 100.75 is reported as 100.
    AUDIOKIT_CHANNEL_CALL(*frame = std::uint64_t(slot->position))} Result
    Channel::SetDelay(std::uint64_t startClock){AUDIOKIT_CHANNEL_CALL(
        slot->delay = startClock)} Result Channel::GetDelay(std::uint64_t* startClock) const {
        AUDIOKIT_CHANNEL_CALL(*startClock = slot->delay)} Result
    Channel::SetChannelGroup(ChannelGroup* group){
        // A channel always belongs to some group, so null means the master group, which sits at
        // index 0.
        AUDIOKIT_CHANNEL_CALL(slot->group = group != nullptr ? group
                                                             : slot->owner->groups[0].get())} Result
    Channel::GetChannelGroup(ChannelGroup** group) const {
        // GetCurrentSound gives null for a channel started with PlayDSP, as such a slot has no
        // sound.
        AUDIOKIT_CHANNEL_CALL(*group = slot->group)} Result Channel::GetCurrentSound(Sound** sound)
        const {AUDIOKIT_CHANNEL_CALL(*sound = slot->sound)} Result Channel::Set3DAttributes(
            const Vector& position, const Vector& velocity) {
    if (!IsFinite(position) || !IsFinite(velocity))
        return kErrInvalidParam;
    // Only stores the values. The gain, pan and pitch that follow from them are worked out in the
    // next Update.
    AUDIOKIT_CHANNEL_CALL(slot->pos = position; slot->vel = velocity)
}
Result Channel::Set3DMinMaxDistance(float minDistance, float maxDistance) {
    // The comparisons are written in negated form so that NaN fails them too. A finite maximum
    // that is not below the minimum also proves the minimum finite. Equal distances are allowed.
    if (!(minDistance >= 0) || !(maxDistance >= minDistance) || !IsFinite(maxDistance))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->minDistance = minDistance; slot->maxDistance = maxDistance)
}
Result Channel::Get3DMinMaxDistance(float* minDistance, float* maxDistance) const {
    AUDIOKIT_CHANNEL_CALL(*minDistance = slot->minDistance; *maxDistance = slot->maxDistance)
}
Result Channel::Set3DPanLevel(float level) {
    if (!IsFinite(level))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->panLevel = std::clamp(level, 0.0f, 1.0f))
}
Result Channel::Set3DSpread(float degrees) {
    if (!IsFinite(degrees))
        return kErrInvalidParam;
    // Update multiplies the 3D pan by 1 - spread / 360, so 180 halves it and 360 puts the sound in
    // the centre. The clamp keeps that factor between 0 and 1, where it cannot swap left and
    // right.
    AUDIOKIT_CHANNEL_CALL(slot->spread = std::clamp(degrees, 0.0f, 360.0f))
}
Result Channel::Set3DDopplerLevel(float level) {
    if (!IsFinite(level))
        return kErrInvalidParam;
    // A level of 0 turns the Doppler effect off for this channel, because Update then sets its
    // pitch factor to 1.
    AUDIOKIT_CHANNEL_CALL(slot->dopplerLevel = std::clamp(level, 0.0f, 5.0f))
}
Result Channel::GetAudibility3D(float* gain) const {
    AUDIOKIT_CHANNEL_CALL(*gain = slot->gain3D)} Result Channel::SetUserData(void* data){
    AUDIOKIT_CHANNEL_CALL(slot->userData = data)} Result Channel::GetUserData(void** data) const {
    AUDIOKIT_CHANNEL_CALL(*data = slot->userData)} Result Channel::AddDSP(DSP* dsp) {
    if (dsp == nullptr)
        return kErrInvalidParam;
    // New units go to the front, so the DSP that PlayDSP put into the list stays last. The slot
    // does not own the unit. DSP::Release takes it out of all chains before it deletes it.
    AUDIOKIT_CHANNEL_CALL(slot->dsps.insert(slot->dsps.begin(), dsp))
}
Result Channel::SetReverbWet(float wet) {
    if (!IsFinite(wet))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->reverbWet = wet)
}
Result Channel::GetReverbWet(float* wet) const {
    AUDIOKIT_CHANNEL_CALL(*wet = slot->reverbWet)} Result Channel::SetPriority(int priority){
    AUDIOKIT_CHANNEL_CALL(slot->priority = std::clamp(priority, 0, 255))} Result
    Channel::Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume) {
    if (!IsFinite(insideAngle) || !IsFinite(outsideAngle) || !IsFinite(outsideVolume))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->coneInside = insideAngle; slot->coneOutside = outsideAngle;
                          slot->coneOutsideVolume = outsideVolume)
}
Result Channel::Set3DConeOrientation(const Vector& orientation) {
    if (!IsFinite(orientation))
        return kErrInvalidParam;
    AUDIOKIT_CHANNEL_CALL(slot->coneOrientation = orientation)
}
Result Channel::Get3DPanLevel(float* level) const {
    AUDIOKIT_CHANNEL_CALL(*level = slot->panLevel)} Result Channel::Get3DSpread(float* degrees)
    const {AUDIOKIT_CHANNEL_CALL(*degrees = slot->spread)} Result Channel::Get3DDopplerLevel(
        float* level) const {
    AUDIOKIT_CHANNEL_CALL(*level = slot->dopplerLevel)
}

#undef AUDIOKIT_CHANNEL_CALL

// ---- ChannelGroup ----

Result ChannelGroup::AddGroup(ChannelGroup* child) {
    // Both groups must belong to the same System, since the lock taken below and the master group
    // belong to one Impl.
    if (child == nullptr || child == this || child->m_System != m_System)
        return kErrInvalidParam;
    Lock guard(m_System->m_Impl->lock);
    // Climbs from this group to the root looking for the child. If C lies under B and B under A,
    // then C.AddGroup(A) meets A on the way up and is refused. With a loop in the tree, walks such
    // as the one in Stop would not end.
    for (ChannelGroup* up = this; up != nullptr; up = up->m_Parent)
        if (up == child)
            return kErrInvalidParam; // would make a loop
    // A group is listed under one parent at a time, so it leaves the old parent's list first.
    // Adding it again to the same parent just moves it to the end.
    if (child->m_Parent != nullptr) {
        auto& siblings = child->m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->m_Parent = this;
    m_Children.push_back(child);
    return kOK;
}

Result ChannelGroup::SetVolume(float volume) {
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    Lock guard(m_System->m_Impl->lock);
    m_Volume = volume;
    return kOK;
}

Result ChannelGroup::GetVolume(float* volume) const {
    *volume = m_Volume;
    return kOK;
}

Result ChannelGroup::SetPaused(bool paused) {
    Lock guard(m_System->m_Impl->lock);
    m_Paused = paused;
    return kOK;
}

Result ChannelGroup::SetMute(bool mute) {
    Lock guard(m_System->m_Impl->lock);
    m_Mute = mute;
    return kOK;
}

Result ChannelGroup::GetName(std::string* name) const {
    *name = m_Name;
    return kOK;
}

Result ChannelGroup::GetNumGroups(int* count) const {
    *count = static_cast<int>(m_Children.size());
    return kOK;
}

Result ChannelGroup::GetGroup(int index, ChannelGroup** group) const {
    if (index < 0 || index >= static_cast<int>(m_Children.size()))
        return kErrInvalidParam;
    *group = m_Children[std::size_t(index)];
    return kOK;
}

// Counts only channels placed directly on this group, paused ones included. Channels in child
// groups are left out, although Stop does reach them.
Result ChannelGroup::GetNumChannels(int* count) const {
    Lock guard(m_System->m_Impl->lock);
    *count = 0;
    for (const auto& slot : m_System->m_Impl->slots)
        if (slot->inUse && slot->group == this)
            ++*count;
    return kOK;
}

Result ChannelGroup::GetNumDSPs(int* count) const {
    Lock guard(m_System->m_Impl->lock);
    *count = static_cast<int>(m_DSPs.size());
    return kOK;
}

Result ChannelGroup::GetDSP(int index, DSP** dsp) const {
    Lock guard(m_System->m_Impl->lock);
    if (index < 0 || index >= static_cast<int>(m_DSPs.size()))
        return kErrInvalidParam;
    *dsp = m_DSPs[std::size_t(index)];
    return kOK;
}

// Adding a unit that is already in the chain changes nothing and still returns kOK, so it is not
// run twice for one block.
Result ChannelGroup::AddDSP(DSP* dsp) {
    if (dsp == nullptr)
        return kErrInvalidParam;
    Lock guard(m_System->m_Impl->lock);
    if (std::find(m_DSPs.begin(), m_DSPs.end(), dsp) == m_DSPs.end())
        m_DSPs.push_back(dsp);
    return kOK;
}

Result ChannelGroup::Stop() {
    System::Impl& impl = *m_System->m_Impl;
    Lock guard(impl.lock);
    for (auto& slot : impl.slots) {
        if (!slot->inUse)
            continue;
        // Climbs from the channel's group to the root, so channels in nested groups are stopped as
        // well. The walk ends as soon as the slot is freed, since its group field should not be
        // followed after that.
        for (ChannelGroup* g = slot->group; g != nullptr; g = g->m_Parent)
            if (g == this) {
                impl.FreeSlot(*slot);
                break;
            }
    }
    return kOK;
}

Result ChannelGroup::Release() {
    System::Impl& impl = *m_System->m_Impl;
    Lock guard(impl.lock);
    // The master group cannot be released: new channels, new groups and the orphans handled below
    // all fall back to it.
    ChannelGroup* master = impl.groups.empty() ? nullptr : impl.groups[0].get();
    if (this == master)
        return kErrInvalidParam;
    // Covers idle slots too, so no slot is left with a pointer to the deleted group.
    for (auto& slot : impl.slots)
        if (slot->group == this)
            slot->group = master;
    // Children move to the master, not to this group's own parent. If B sits in A and B is
    // released, B's children end up directly under the master.
    for (ChannelGroup* child : m_Children) {
        child->m_Parent = master;
        if (master != nullptr)
            master->m_Children.push_back(child);
    }
    if (m_Parent != nullptr) {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (std::size_t i = 0; i < impl.groups.size(); ++i)
        if (impl.groups[i].get() == this) {
            // Erasing the owning pointer destroys this object, so it has to be the last step and
            // no member may be used after it. The impl reference belongs to the System and stays
            // valid for the unlock.
            impl.groups.erase(impl.groups.begin() + std::ptrdiff_t(i));
            break; // `this` is gone
        }
    return kOK;
}

// ---- DSP ----

DSP::~DSP() = default;

int DSP::SampleRate() const {
    return m_System->m_Impl->rate;
}

// Takes the lock so that a value and whatever OnParameter derives from it change together, not in
// the middle of a block. The value is stored first so that OnParameter finds it in place.
Result DSP::SetParameter(int index, float value) {
    if (index < 0 || index >= m_ParamCount || !std::isfinite(value))
        return kErrInvalidParam;
    Lock guard(m_System->m_Impl->lock);
    m_Params[index] = value;
    OnParameter(index);
    return kOK;
}

Result DSP::GetParameter(int index, float* value) const {
    if (index < 0 || index >= m_ParamCount)
        return kErrInvalidParam;
    *value = m_Params[index];
    return kOK;
}

Result DSP::SetBypass(bool bypass) {
    Lock guard(m_System->m_Impl->lock);
    m_Bypass = bypass;
    return kOK;
}

Result DSP::GetBypass(bool* bypass) const {
    *bypass = m_Bypass;
    return kOK;
}

Result DSP::SetUserData(void* data) {
    Lock guard(m_System->m_Impl->lock);
    m_UserData = data;
    return kOK;
}

Result DSP::GetUserData(void** data) const {
    *data = m_UserData;
    return kOK;
}

// Takes the unit out of each group's and each slot's chain without deleting it, so it can be added
// elsewhere. Because the lock is recursive, Release and PlayDSP can call this while they already
// hold it.
Result DSP::Remove() {
    System::Impl& impl = *m_System->m_Impl;
    Lock guard(impl.lock); // waits for the block being mixed
    auto drop = [this](std::vector<DSP*>& chain) {
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
    };
    for (auto& group : impl.groups)
        drop(group->m_DSPs);
    for (auto& slot : impl.slots)
        drop(slot->dsps);
    return kOK;
}

Result DSP::Release() {
    System::Impl& impl = *m_System->m_Impl;
    {
        // Once this scope ends, no chain and no list of the System points to the unit, so the
        // mixer cannot reach it when it is deleted below.
        Lock guard(impl.lock);
        Remove();
        impl.dsps.erase(std::remove(impl.dsps.begin(), impl.dsps.end(), this), impl.dsps.end());
    }
    delete this;
    return kOK;
}

// Runs the unit on one block of interleaved samples. The two buffers must not overlap, because
// memcpy is used between them. For 512 stereo frames each holds 1024 floats, or 4096 bytes.
void DSP::ProcessBlock(const float* in, float* out, unsigned frames, int channels) {
    // A bypassed unit still has to fill out, since the next stage reads from there.
    if (m_Bypass) {
        std::memcpy(out, in, sizeof(float) * frames * unsigned(channels));
        return;
    }
    // A custom unit starts with its input already in out, so one that writes nothing passes the
    // sound through unchanged.
    if (m_Type == kDSPCustom)
        std::memcpy(out, in, sizeof(float) * frames * unsigned(channels));
    Process(in, out, frames, channels);
}

// ---- System ----

System::System() : m_Impl(std::make_unique<Impl>()) {
    // The master group must be the first entry and stay there, because the rest of the code finds
    // it as groups[0].
    m_Impl->groups.push_back(std::unique_ptr<ChannelGroup>(new ChannelGroup(this, "master")));
}

// Takes things down in order: reverbs, then the device and the channels through Close, then sounds
// and DSP units. The mixer thread has therefore ended before the sounds and units it reads are
// deleted.
System::~System() {
    std::vector<Reverb3D*> reverbs = m_Impl->reverbs;
    for (Reverb3D* reverb : reverbs)
        reverb->Release();
    Close();
    // Works on a copy of the list, because each Release erases its own entry from the original
    // while the loop runs. The same goes for the units below.
    std::vector<Sound*> sounds = m_Impl->sounds;
    for (Sound* sound : sounds)
        sound->Release();
    std::vector<DSP*> dsps = m_Impl->dsps;
    for (DSP* dsp : dsps)
        dsp->Release();
    // Stream buffers stay with their slot from one play to the next and through Close, so this is
    // where the remaining ones are freed.
    for (auto& slot : m_Impl->slots)
        KitFree(slot->streamBuffer, kMemStream);
}

Result System::Create(std::unique_ptr<System>* system) {
    system->reset(new System());
    return kOK;
}

Result System::GetNumDrivers(int* count) {
    std::lock_guard<std::mutex> guard(g_GlobalLock);
    if (g_VirtualDrivers)
        *count = static_cast<int>(g_VirtualDrivers->size());
    else
        *count = CountAlsaDevices();
    return kOK;
}

Result System::GetDriver(int* driver) const {
    *driver = m_Impl->driver;
    return kOK;
}

// Without any device the count is 0, so every index is refused, even 0, which GetDriverCaps does
// accept.
Result System::SetDriver(int driver) {
    int count = 0;
    GetNumDrivers(&count);
    if (driver < 0 || driver >= count)
        return kErrInvalidParam;
    m_Impl->driver = driver;
    return kOK;
}

Result System::GetDriverCaps(int driver, int* caps, int* rate, int* speakerMode) {
    std::lock_guard<std::mutex> guard(g_GlobalLock);
    // These defaults are what a real ALSA device or the no-sound output reports. Only a virtual
    // driver replaces them.
    DriverCaps found;
    // Driver 0 without devices is the no-sound output: stereo, no capabilities.
    if (g_VirtualDrivers && !g_VirtualDrivers->empty()) {
        if (driver < 0 || driver >= static_cast<int>(g_VirtualDrivers->size()))
            return kErrInvalidParam;
        found = (*g_VirtualDrivers)[std::size_t(driver)].caps;
    } else if (driver < 0 || (driver > 0 && (g_VirtualDrivers || driver >= CountAlsaDevices()))) {
        return kErrInvalidParam;
    }
    if (caps != nullptr)
        *caps = found.caps;
    if (rate != nullptr)
        *rate = found.rate;
    if (speakerMode != nullptr)
        *speakerMode = found.speakerMode;
    return kOK;
}

Result System::SetOutput(int output) {
    if (m_Initialised)
        return kErrInitialized;
    if (output != kOutputAutoDetect && output != kOutputNoSound && output != kOutputALSA)
        return kErrInvalidParam;
    m_Impl->output = output;
    return kOK;
}

Result System::GetOutput(int* output) const {
    *output = m_Impl->output;
    return kOK;
}

Result System::SetSpeakerMode(int mode) {
    if (m_Initialised)
        return kErrInitialized;
    if (mode < 0 || mode > 9)
        return kErrInvalidParam;
    // The no-sound output takes any mode in range. For other outputs, a virtual driver has to list
    // the mode in its bit mask: mode 3 needs bit 1 << 3, which is 8.
    if (m_Impl->output != kOutputNoSound) {
        std::lock_guard<std::mutex> guard(g_GlobalLock);
        if (g_VirtualDrivers && !g_VirtualDrivers->empty()) {
            // The list may have become shorter since SetDriver, so the index is held to the last
            // entry: driver 2 with two entries left reads entry 1.
            std::size_t driver =
                std::min<std::size_t>(std::size_t(m_Impl->driver), g_VirtualDrivers->size() - 1);
            if (((*g_VirtualDrivers)[driver].acceptedSpeakerModes & (1u << mode)) == 0)
                return kErrOutputFormat;
        }
    }
    m_Impl->speakerMode = mode;
    return kOK;
}

Result System::GetSpeakerMode(int* mode) const {
    *mode = m_Impl->speakerMode;
    return kOK;
}

Result System::SetDSPBufferSize(unsigned length, int buffers) {
    // Init sizes the mixing buffers from this length, so it must not change until Close has freed
    // them.
    if (m_Initialised)
        return kErrInitialized;
    if (length < 64 || length > 16384 || buffers < 2 || buffers > 16)
        return kErrInvalidParam;
    m_Impl->dspBufferLength = length;
    m_Impl->dspBuffers = buffers;
    return kOK;
}

Result System::GetDSPBufferSize(unsigned* length, int* buffers) const {
    if (length != nullptr)
        *length = m_Impl->dspBufferLength;
    if (buffers != nullptr)
        *buffers = m_Impl->dspBuffers;
    return kOK;
}

Result System::SetSoftwareFormat(int rate) {
    if (m_Initialised)
        return kErrInitialized;
    if (rate < 8000 || rate > 192000)
        return kErrInvalidParam;
    m_Impl->rate = rate;
    return kOK;
}

// Only the rate can be set. Output is always reported as stereo and the largest input as six
// channels.
Result System::GetSoftwareFormat(int* rate, int* channels, int* maxInputChannels) const {
    if (rate != nullptr)
        *rate = m_Impl->rate;
    if (channels != nullptr)
        *channels = 2;
    if (maxInputChannels != nullptr)
        *maxInputChannels = 6;
    return kOK;
}

Result System::SetStreamBufferSize(unsigned size, unsigned unit) {
    if (size == 0 || unit == 0)
        return kErrInvalidParam;
    m_Impl->streamBufferSize = size;
    return kOK;
}

// Builds everything playback needs: slots, mixing buffers, then the output device. Each failure
// after the buffers are allocated has to free them itself, because Close does nothing until
// m_Initialised is set. After a failure Init can be called again.
Result System::Init(int maxChannels, int flags, const void*) {
    if (m_Initialised)
        return kErrInitialized;
    if (maxChannels < 1 || maxChannels > 4093)
        return kErrInvalidParam;
    Impl& impl = *m_Impl;
    Lock guard(impl.lock);
    // Slots outlive Close so that old handles keep answering kErrInvalidHandle.
    while (impl.slots.size() < std::size_t(maxChannels)) {
        // Each slot is allocated by itself, so its address stays the same when the vector grows.
        // Channel handles depend on that, as they keep a plain pointer to the slot.
        auto slot = std::make_unique<ChannelSlot>();
        slot->index = static_cast<int>(impl.slots.size());
        slot->owner = &impl;
        impl.slots.push_back(std::move(slot));
    }
    // Limits which slots new plays may use. After Init(64), Close and Init(32) there are still 64
    // slots, but only the first 32 are handed out.
    impl.activeSlots = std::size_t(maxChannels);
    // The buffers below hold stereo, two floats per frame, so a block of 1024 frames takes 2048
    // floats.
    unsigned block = impl.dspBufferLength;
    impl.channelBuffer = static_cast<float*>(KitAlloc(sizeof(float) * block * 2, kMemMixer));
    impl.dspBuffer = static_cast<float*>(KitAlloc(sizeof(float) * block * 2, kMemMixer));
    impl.reverbSend = static_cast<float*>(KitAlloc(sizeof(float) * block * 2, kMemMixer));
    // Resampling at up to 8x the mixer rate reads this many source frames for one block.
    impl.decodeCapacity = block * 8 + 4;
    // With a block of 1024 the capacity is 8196 frames, which makes 131136 floats here.
    impl.decodeBuffer =
        static_cast<float*>(KitAlloc(sizeof(float) * impl.decodeCapacity * 16, kMemMixer));
    // The checks run in order, so the group buffers are only tried once the four others exist.
    // FreeScratch copes with a partly filled set because KitFree ignores null.
    if (impl.channelBuffer == nullptr || impl.dspBuffer == nullptr || impl.reverbSend == nullptr ||
        impl.decodeBuffer == nullptr || !impl.AllocateGroupBuffers()) {
        impl.FreeScratch();
        return kErrMemory;
    }
    impl.usingVirtual = false;
    impl.device.reset();
    int output = impl.output;
    if (output == kOutputAutoDetect) {
        int drivers = 0;
        // GetNumDrivers takes the global lock itself, so it is called before the lock is taken
        // again below. A virtual list with entries leaves output at kOutputAutoDetect, which leads
        // to the plain Output further down. Real devices lead to ALSA, and no devices at all to no
        // sound.
        GetNumDrivers(&drivers);
        bool haveVirtual = false;
        {
            std::lock_guard<std::mutex> g(g_GlobalLock);
            haveVirtual = g_VirtualDrivers.has_value();
        }
        if (haveVirtual)
            impl.usingVirtual = drivers > 0;
        else if (drivers > 0)
            output = kOutputALSA;
        if (drivers == 0)
            output = kOutputNoSound;
    }
    if (output == kOutputALSA) {
        Result r = kOK;
        impl.device = MakeAlsaOutput(&impl, impl.rate, block, impl.dspBuffers, &r);
        // A missing device without a reason in r must still fail, so kErrOutputInit stands in for
        // it.
        if (impl.device == nullptr) {
            impl.FreeScratch();
            return r != kOK ? r : kErrOutputInit;
        }
    } else {
        impl.device = std::make_unique<Output>();
    }
    // The clock starts from 0 at each Init, so clock values kept from before a Close no longer
    // fit.
    impl.dspClock = 0;
    m_Initialised = true;
    m_InitFlags = flags;
    Result started = impl.device->Start();
    // Undoes the steps above, leaving the System as if Init had not been called, apart from the
    // slots, which stay for the next try.
    if (started != kOK) {
        m_Initialised = false;
        impl.device.reset();
        impl.FreeScratch();
        return started;
    }
    return kOK;
}

void System::Impl::FreeScratch() {
    for (float* buffer : groupBuffers)
        KitFree(buffer, kMemMixer);
    groupBuffers.clear();
    KitFree(channelBuffer, kMemMixer);
    KitFree(dspBuffer, kMemMixer);
    KitFree(decodeBuffer, kMemMixer);
    KitFree(reverbSend, kMemMixer);
    // With the pointers cleared and the group list emptied, a second call frees nothing twice.
    channelBuffer = dspBuffer = decodeBuffer = reverbSend = nullptr;
}

// Does nothing when the System is not running, so the destructor can call it in any state. Sounds,
// groups and DSP units survive and only the channels end.
Result System::Close() {
    if (!m_Initialised)
        return kOK;
    Impl& impl = *m_Impl;
    // Must happen before the lock is taken. The mixer needs that lock for its block, so waiting
    // for its thread while holding the lock could hang.
    if (impl.device != nullptr)
        impl.device->Stop(); // the mixer thread ends before the state goes
    Lock guard(impl.lock);
    for (auto& slot : impl.slots)
        if (slot->inUse)
            impl.FreeSlot(*slot);
    impl.device.reset();
    impl.FreeScratch();
    m_Initialised = false;
    return kOK;
}

Result System::SetCallback(SystemCallback callback) {
    m_Impl->systemCallback = std::move(callback);
    return kOK;
}

Result System::Set3DRolloffCallback(RolloffCallback callback) {
    Lock guard(m_Impl->lock);
    m_Impl->rolloffCallback = std::move(callback);
    return kOK;
}

Result System::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) {
    // The negated comparisons also turn away NaN. The distance factor must be above 0 because
    // Update divides by it.
    if (!(distanceFactor > 0) || !(dopplerScale >= 0) || !(rolloffScale >= 0) ||
        !IsFinite(distanceFactor) || !IsFinite(dopplerScale) || !IsFinite(rolloffScale))
        return kErrInvalidParam;
    Lock guard(m_Impl->lock);
    m_Impl->dopplerScale = dopplerScale;
    m_Impl->distanceFactor = distanceFactor;
    m_Impl->rolloffScale = rolloffScale;
    return kOK;
}

Result System::Get3DSettings(float* dopplerScale, float* distanceFactor,
                             float* rolloffScale) const {
    if (dopplerScale != nullptr)
        *dopplerScale = m_Impl->dopplerScale;
    if (distanceFactor != nullptr)
        *distanceFactor = m_Impl->distanceFactor;
    if (rolloffScale != nullptr)
        *rolloffScale = m_Impl->rolloffScale;
    return kOK;
}

Result System::Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up) {
    if (listener != 0)
        return kErrInvalidParam;
    // All vectors are checked before the first is stored, so a bad one leaves the listener
    // untouched. A null pointer keeps the value set earlier.
    for (const Vector* v : {position, velocity, forward, up})
        if (v != nullptr && !IsFinite(*v))
            return kErrInvalidParam;
    Lock guard(m_Impl->lock);
    if (position != nullptr)
        m_Impl->listenerPos = *position;
    if (velocity != nullptr)
        m_Impl->listenerVel = *velocity;
    if (forward != nullptr)
        m_Impl->listenerForward = *forward;
    if (up != nullptr)
        m_Impl->listenerUp = *up;
    return kOK;
}

Result System::Get3DListenerAttributes(int listener, Vector* position, Vector* velocity,
                                       Vector* forward, Vector* up) const {
    if (listener != 0)
        return kErrInvalidParam;
    Lock guard(m_Impl->lock);
    if (position != nullptr)
        *position = m_Impl->listenerPos;
    if (velocity != nullptr)
        *velocity = m_Impl->listenerVel;
    if (forward != nullptr)
        *forward = m_Impl->listenerForward;
    if (up != nullptr)
        *up = m_Impl->listenerUp;
    return kOK;
}

Result System::GetMasterChannelGroup(ChannelGroup** group) {
    if (!m_Initialised)
        return kErrUninitialized;
    *group = m_Impl->groups[0].get();
    return kOK;
}

Result System::CreateChannelGroup(const char* name, ChannelGroup** group) {
    if (!m_Initialised)
        return kErrUninitialized;
    Lock guard(m_Impl->lock);
    auto made = std::unique_ptr<ChannelGroup>(new ChannelGroup(this, name != nullptr ? name : ""));
    // A new group starts as a child of the master, and AddGroup can move it later. The groups list
    // owns it, while parent and child links are plain pointers.
    made->m_Parent = m_Impl->groups[0].get();
    m_Impl->groups[0]->m_Children.push_back(made.get());
    *group = made.get();
    m_Impl->groups.push_back(std::move(made));
    return kOK;
}

// Works in three stages: find a decoder for the input, copy the format from it, then either keep
// it for streaming or decode everything at once. The caller's pointer is cleared first and set
// only at the end, so each failure leaves it null. Input kinds are tried in a fixed order: user
// callback, memory, file callbacks, file name.
Result System::CreateSound(const void* nameOrData, std::uint32_t mode, CreateSoundExInfo* info,
                           Sound** sound) {
    *sound = nullptr;
    if (!m_Initialised)
        return kErrUninitialized;
    Impl& impl = *m_Impl;
    // Stands in for a missing info, so the code below can read ex without testing for null each
    // time. It must live as long as the reference.
    CreateSoundExInfo none;
    const CreateSoundExInfo& ex = info != nullptr ? *info : none;
    std::unique_ptr<Decoder> decoder;
    auto made = std::unique_ptr<Sound>(new Sound(this));
    // Set before any decoding, because the user's read callback can already ask the sound for it
    // while a sample is being loaded.
    made->m_UserData = ex.userData;
    Result r = kOK;
    if (mode & kOpenUser) {
        int channels = ex.numChannels, rate = ex.defaultFrequency;
        // The callbacks get the address of the new sound before the caller has it. The address
        // stays right because ownership passes on later without moving the object.
        Sound* raw = made.get();
        auto read = ex.pcmReadCallback;
        auto setPos = ex.pcmSetPosCallback;
        if (!read)
            return kErrInvalidParam;
        decoder = MakeCallbackDecoder(
            [raw, read](void* data, unsigned bytes) { return read(raw, data, bytes); },
            setPos ? std::function<Result(unsigned)>(
                         [raw, setPos](unsigned position) { return setPos(raw, 0, position, 1); })
                   : std::function<Result(unsigned)>(),
            ex.format, channels, rate, ex.length);
        if (decoder == nullptr)
            return kErrInvalidParam;
    } else {
        std::unique_ptr<ByteSource> source;
        // Memory carries no size of its own, so the length is required here.
        if (mode & (kOpenMemory | kOpenMemoryPoint)) {
            if (nameOrData == nullptr || ex.length == 0)
                return kErrInvalidParam;
            source = MakeMemorySource(nameOrData, ex.length);
        } else if (ex.fileCallbacks.open) {
            // The name goes to the open callback as it is (it may be the caller's handle).
            r = OpenCallbackSource(ex.fileCallbacks, static_cast<const char*>(nameOrData),
                                   ex.fileOffset, &source);
        } else {
            if (nameOrData == nullptr)
                return kErrInvalidParam;
            r = OpenFileSource(FileName(nameOrData, mode).c_str(), ex.fileOffset, ex.length,
                               &source);
        }
        if (r != kOK)
            return r;
        if (mode & kOpenRaw) {
            // Raw data has no header to read a format from, so gaps are filled with 16-bit PCM,
            // two channels and 44100 Hz.
            int format = ex.format != kFormatNone ? ex.format : kFormatPCM16;
            r = MakeRawDecoder(std::move(source), format, ex.numChannels > 0 ? ex.numChannels : 2,
                               ex.defaultFrequency > 0 ? ex.defaultFrequency : 44100, &decoder);
        } else {
            r = OpenDecoder(std::move(source), ex.suggestedSoundType, impl.rate, &decoder);
        }
        if (r != kOK)
            return r;
    }
    made->m_Type = (mode & kOpenRaw) ? kTypeRaw : decoder->Type();
    made->m_Format = decoder->Format();
    made->m_Channels = decoder->Channels();
    made->m_Bits = decoder->Bits();
    made->m_Frequency = float(decoder->Rate());
    made->m_Length = decoder->Length();
    // Makes sure the stored mode names a loop setting and a 2D or 3D setting. A mode of 0 becomes
    // kLoopOff and kMode2D.
    if ((mode & (kLoopOff | kLoopNormal)) == 0)
        mode |= kLoopOff;
    if ((mode & (kMode2D | kMode3D)) == 0)
        mode |= kMode2D;
    made->m_Mode = mode;
    if (mode & kCreateStream) {
        made->m_Decoder = std::move(decoder);
    } else {
        // A sample: decode it all now.
        std::vector<float> pcm;
        std::vector<float> chunk(std::size_t(4096) * std::size_t(made->m_Channels));
        for (;;) {
            unsigned got = 0;
            r = decoder->Read(chunk.data(), 4096, &got);
            // Appends the frames before looking at the result, so a last partial block that
            // arrives together with kErrFileEOF is not lost.
            pcm.insert(pcm.end(), chunk.begin(),
                       chunk.begin() + std::ptrdiff_t(got) * made->m_Channels);
            // A decoder may signal its end in two ways, by kErrFileEOF or by a successful read of
            // no frames.
            if (r == kErrFileEOF || (r == kOK && got == 0))
                break;
            if (r != kOK)
                return r;
            // Ends the loop at the announced length, so a callback that goes on producing sound
            // does not keep it running. pcm.size() counts single values, hence the factor for
            // channels.
            if (made->m_Length > 0 && pcm.size() >= made->m_Length * std::size_t(made->m_Channels))
                break;
            // Caps a source without an end at 2^30 values, which is 4 GiB of floats.
            if (pcm.size() > (std::size_t(1) << 30))
                return kErrMemory;
        }
        // Replaces the announced length with what was really decoded, so position checks match the
        // stored data. A source that gave nothing still makes a sound, with length 0 and no sample
        // block.
        made->m_Length = pcm.size() / std::size_t(made->m_Channels);
        if (!pcm.empty()) {
            // The vector was only for growing. The final block has the exact size and comes from
            // KitAlloc, so the user's allocator holds the lasting memory and ~Sound can free it.
            made->m_Samples = static_cast<float*>(KitAlloc(pcm.size() * sizeof(float), kMemSample));
            if (made->m_Samples == nullptr)
                return kErrMemory;
            std::memcpy(made->m_Samples, pcm.data(), pcm.size() * sizeof(float));
            made->m_SampleCount = pcm.size();
        }
    }
    // The lock is taken only now, so slow decoding and file access do not hold up the mixer.
    Lock guard(impl.lock);
    *sound = made.release();
    impl.sounds.push_back(*sound);
    return kOK;
}

Result System::CreateStream(const void* nameOrData, std::uint32_t mode, CreateSoundExInfo* info,
                            Sound** sound) {
    return CreateSound(nameOrData, mode | kCreateStream, info, sound);
}

// Claims a slot, ties the sound to it and returns a handle. The lock is held throughout, so the
// mixer does not meet a half-filled slot. The handle is emptied first, so after a failure each
// call on it gives kErrInvalidHandle.
Result System::PlaySound(int channelIndex, Sound* sound, bool paused, Channel* channel) {
    *channel = Channel();
    if (!m_Initialised)
        return kErrUninitialized;
    if (sound == nullptr)
        return kErrInvalidParam;
    Impl& impl = *m_Impl;
    Lock guard(impl.lock);
    if (sound->IsStream() && sound->m_StreamBusy) {
        // A stream plays on one channel at a time: the old one stops.
        for (auto& slot : impl.slots)
            if (slot->inUse && slot->sound == sound)
                impl.FreeSlot(*slot);
    }
    ChannelSlot* slot = nullptr;
    if (Result r = impl.AcquireSlot(channelIndex, &slot); r != kOK)
        return r;
    slot->sound = sound;
    slot->paused = paused;
    // The slot gets its own copy, so later mode changes on the sound do not reach this channel.
    slot->mode = sound->m_Mode;
    if (sound->IsStream()) {
        // Room for one decoded block on top of the most frames a single mix may read. With a mixer
        // block of 1024 that is 4096 + 8196 = 12292 frames, or 24584 floats in stereo.
        unsigned needed = kStreamBlock + impl.decodeCapacity;
        // A buffer left from an earlier play is used again if it is large enough. The capacity
        // counts floats, so it depends on the channel count as well. Old contents are not needed,
        // so the old block is freed before the new one is requested.
        if (slot->streamCapacity < needed * unsigned(sound->m_Channels)) {
            KitFree(slot->streamBuffer, kMemStream);
            slot->streamBuffer = static_cast<float*>(
                KitAlloc(sizeof(float) * needed * unsigned(sound->m_Channels), kMemStream));
            // A failed allocation must leave 0 here, otherwise a later play would take the missing
            // buffer for a large enough one.
            slot->streamCapacity =
                slot->streamBuffer != nullptr ? needed * unsigned(sound->m_Channels) : 0;
            if (slot->streamBuffer == nullptr) {
                slot->inUse = false;
                return kErrMemory;
            }
        }
        // The decoder belongs to the sound and may have stopped anywhere in an earlier play, so it
        // goes back to the start.
        sound->m_Decoder->Seek(0);
        sound->m_StreamBusy = true;
    }
    *channel = Channel(slot, slot->generation);
    return kOK;
}

Result System::PlayDSP(int channelIndex, DSP* dsp, bool paused, Channel* channel) {
    *channel = Channel();
    if (!m_Initialised)
        return kErrUninitialized;
    if (dsp == nullptr)
        return kErrInvalidParam;
    Impl& impl = *m_Impl;
    Lock guard(impl.lock);
    // Takes the unit out of all other chains, so it runs in just one place and its state moves on
    // once per block.
    dsp->Remove();
    ChannelSlot* slot = nullptr;
    if (Result r = impl.AcquireSlot(channelIndex, &slot); r != kOK)
        return r;
    slot->paused = paused;
    slot->mode = kMode2D;
    // There is no sound to take a rate from, so the channel runs at the mixer rate and needs no
    // resampling.
    slot->frequency = float(impl.rate);
    slot->dsps.push_back(dsp);
    *channel = Channel(slot, slot->generation);
    return kOK;
}

// A free slot (or the one asked for, or the quietest voice), reset and in use on the master
// group. Called under the kit's lock.
Result System::Impl::AcquireSlot(int channelIndex, ChannelSlot** out) {
    Impl& impl = *this;
    ChannelSlot* slot = nullptr;
    // A negative index means any slot. A given index is taken even when it is busy, and its
    // current sound is stopped below.
    if (channelIndex >= 0) {
        if (channelIndex >= static_cast<int>(impl.activeSlots))
            return kErrInvalidParam;
        slot = impl.slots[std::size_t(channelIndex)].get();
    } else {
        for (std::size_t i = 0; i < impl.activeSlots; ++i)
            if (!impl.slots[i]->inUse) {
                slot = impl.slots[i].get();
                break;
            }
        if (slot == nullptr) {
            // Steal the quietest voice.
            float quietest = INFINITY;
            // Reached only when all active slots are busy. Loudness here is volume times 3D gain,
            // so 0.5 * 0.4 = 0.2 is stolen before 0.3 * 1.0 = 0.3. On a tie the lower index goes,
            // as the comparison is strict. Priority, mute and group volume play no part.
            for (std::size_t i = 0; i < impl.activeSlots; ++i) {
                float level = impl.slots[i]->volume * impl.slots[i]->gain3D;
                if (level < quietest) {
                    quietest = level;
                    slot = impl.slots[i].get();
                }
            }
        }
    }
    if (slot == nullptr)
        return kErrChannelAlloc;
    if (slot->inUse)
        impl.FreeSlot(*slot);
    // The slot is reset to defaults next, so what must outlast a play is saved first. A generation
    // that started over could match an old handle again, and a lost stream buffer could not be
    // freed. Both are read after FreeSlot so that they are current.
    std::uint32_t generation = slot->generation;
    float* streamBuffer = slot->streamBuffer;
    unsigned streamCapacity = slot->streamCapacity;
    int index = slot->index;
    *slot = ChannelSlot{};
    slot->index = index;
    slot->owner = &impl;
    slot->generation = generation;
    slot->streamBuffer = streamBuffer;
    slot->streamCapacity = streamCapacity;
    slot->inUse = true;
    slot->group = impl.groups[0].get();
    *out = slot;
    return kOK;
}

Result System::GetDSPClock(std::uint64_t* clock) const {
    Lock guard(m_Impl->lock);
    *clock = m_Impl->dspClock;
    return kOK;
}

// Counts slots in use, so paused channels are included.
Result System::GetChannelsPlaying(int* count) const {
    Lock guard(m_Impl->lock);
    *count = 0;
    for (const auto& slot : m_Impl->slots)
        if (slot->inUse)
            ++*count;
    return kOK;
}

// Turns positions, velocities and listener data into a gain, a pan and a pitch factor for each 3D
// channel. Until the next call, changes made by the 3D setters and to the listener are not heard.
Result System::Update() {
    if (!m_Initialised)
        return kErrUninitialized;
    Impl& impl = *m_Impl;
    // Reading and clearing the flag in one step means several notices between two updates give one
    // callback. It runs before the lock is taken, so user code here does not block the mixer.
    if (impl.deviceListChanged.exchange(false) && impl.systemCallback)
        impl.systemCallback(this, 0);
    Lock guard(impl.lock);
    // The order of the operands sets which side is right: up (0,1,0) and forward (0,0,1) give
    // (1,0,0). Swapping them would mirror the stereo image.
    Vector right = Cross(impl.listenerUp, impl.listenerForward);
    float rightLength = std::sqrt(Dot(right, right));
    // If up and forward are parallel the product is zero and is left so, which pans each 3D
    // channel to the centre instead of dividing by zero.
    if (rightLength > 0)
        right = {right.x / rightLength, right.y / rightLength, right.z / rightLength};
    for (auto& owned : impl.slots) {
        ChannelSlot& slot = *owned;
        if (!slot.inUse)
            continue;
        if ((slot.mode & kMode3D) == 0) {
            slot.gain3D = 1;
            slot.pan3D = 0;
            slot.dopplerPitch = 1;
            continue;
        }
        Vector rel = Sub(slot.pos, impl.listenerPos);
        // The factor is the number of world units per distance unit. With 100, a gap of 500
        // becomes a distance of 5, and the minimum and maximum distances are compared on that
        // scale.
        float distance = std::sqrt(Dot(rel, rel)) / impl.distanceFactor;
        float gain;
        if ((slot.mode & kCustomRolloff3D) && impl.rolloffCallback) {
            // The callback gets a real handle and may call channel methods on it, which works
            // because the lock is recursive.
            gain = impl.rolloffCallback(Channel(&slot, slot.generation), distance);
            // The callback may have stopped the channel.
            if (!slot.inUse)
                continue;
        } else {
            // Full gain up to the minimum distance, then falling as minimum / scaled distance.
            // With minimum 1 and distance 4, a rolloff scale of 1 gives 1 / 4 = 0.25 and a scale
            // of 2 gives 1 / 7, about 0.14. Past the maximum the gain stays level instead of
            // reaching silence.
            float d = std::clamp(distance, slot.minDistance, slot.maxDistance);
            float scaled = slot.minDistance + impl.rolloffScale * (d - slot.minDistance);
            gain = scaled > 0 ? slot.minDistance / scaled : 1.0f;
        }
        // A callback may return anything, so a value that is not finite becomes silence and the
        // rest is held to 0 to 1.
        slot.gain3D = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
        float length = std::sqrt(Dot(rel, rel));
        // The cosine of the angle between the source and the listener's right. A source at (3,0,4)
        // with right (1,0,0) gives 3 / 5 = 0.6. A source at the listener's own position has no
        // direction and stays centred.
        slot.pan3D = length > 1e-6f ? std::clamp(Dot(rel, right) / length, -1.0f, 1.0f) : 0.0f;
        // Spread widens the image towards the centre.
        slot.pan3D *= 1.0f - slot.spread / 360.0f;
        float scale = impl.dopplerScale * slot.dopplerLevel;
        if (scale > 0 && length > 1e-6f) {
            Vector dir{rel.x / length, rel.y / length, rel.z / length};
            constexpr float kSpeedOfSound = 340.0f;
            // Velocities are in world units, so the speed of sound is converted to them: a factor
            // of 100 gives 34000.
            float c = kSpeedOfSound * impl.distanceFactor;
            float vl = Dot(impl.listenerVel, dir) * scale;
            // Only motion along the line between listener and source counts, so sideways motion
            // changes nothing. With a still listener, a source moving away at 34 and factors of 1,
            // the pitch is 340 / 374, about 0.91.
            float vs = Dot(slot.vel, dir) * scale;
            vl = std::min(vl, c * 0.9f);
            vs = std::min(vs, c * 0.9f);
            // A source moving away (vs > 0 along the line from the listener) sounds lower.
            slot.dopplerPitch = std::clamp((c + vl) / (c + vs), 0.1f, 10.0f);
        } else {
            // Written each time, so a shift from an earlier update does not stay after the effect
            // is turned off.
            slot.dopplerPitch = 1;
        }
    }
    return kOK;
}

// Lets the caller drive the mixer, which then runs on the caller's thread. It is refused for a
// device that does not work by being pulled.
Result System::PullOutput(float* out, unsigned frames) {
    if (!m_Initialised)
        return kErrUninitialized;
    if (!m_Impl->device->IsPulled())
        return kErrUnsupported;
    m_Impl->MixBlock(this, out, frames);
    return kOK;
}

// Only raises a flag. The user's callback runs later, on the thread that calls Update.
void System::NotifyDeviceListChanged() {
    m_Impl->deviceListChanged = true;
}

} // namespace audiokit
