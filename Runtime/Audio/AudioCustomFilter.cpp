#include "Audio/AudioCustomFilter.h"

#include "Audio/AudioManager.h"
#include "Audio/AudioSource.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxBehaviour.h"
#include "ferrox/runtime/Threads.h"

using namespace audiokit;

AudioCustomFilter::AudioCustomFilter(FerroxBehaviour& owner) : m_Owner(owner) {
    Init();
}

AudioCustomFilter::~AudioCustomFilter() {
    Cleanup();
}

void AudioCustomFilter::Init() {
    if (m_DSP == nullptr) {
        AudioManager* manager = GetAudioManagerPtr();
        if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
            !manager->GetFMODSystem()->IsInitialised())
            return;
        Result r =
            manager->GetFMODSystem()->CreateCustomDSP("script filter", &ReadCallback, this, &m_DSP);
        if (r != kOK) {
            ONDRA_ERROR(audiokit::ErrorString(r));
            m_DSP = nullptr;
            return;
        }
    }
    // Bypassed while the behaviour is disabled: a filter made for an enabled behaviour runs at
    // once (the behaviour turns the bypass off only when it becomes enabled).
    m_DSP->SetBypass(!m_Owner.GetEnabled());
}

DSP* AudioCustomFilter::GetOrCreateDSP() {
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup() {
    if (m_DSP == nullptr)
        return;
    if (playingSource != nullptr)
        playingSource->Stop(true);
    playingSource = nullptr;
    // Waits for a callback the mixer is running.
    Result r = m_DSP->Release();
    if (r != kOK)
        ONDRA_ERROR(audiokit::ErrorString(r));
    m_DSP = nullptr;
}

Result AudioCustomFilter::ReadCallback(const float*, float* out, unsigned frames, int channels,
                                       void* user) {
    auto* filter = static_cast<AudioCustomFilter*>(user);
    // The output already holds the input: a disabled behaviour passes the sound on.
    if (filter == nullptr || !filter->m_Owner.GetEnabled())
        return kOK;
    filter->m_InCallback = true;
    ferrox::ThreadRecord* attached = nullptr;
    if (!ferrox::IsMainThread() && ferrox::CurrentThread() == nullptr)
        attached = ferrox::AttachCurrentThread();
    // A throwing script leaves the copy of the input in place.
    filter->m_Owner.CallOnAudioFilterRead(out, int(frames) * channels, channels);
    if (attached != nullptr)
        ferrox::DetachThread(attached);
    filter->m_InCallback = false;
    return kOK;
}
