#include "Audio/AudioCustomFilter.h"

#include "Audio/AudioManager.h"
#include "Audio/AudioScriptBuffers.h"
#include "Audio/AudioSource.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Threads.h"

#include <cstring>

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
    filter->RunScript(out, std::size_t(frames) * std::size_t(channels), channels);
    if (attached != nullptr)
        ferrox::DetachThread(attached);
    filter->m_InCallback = false;
    return kOK;
}

void AudioCustomFilter::RunScript(float* samples, std::size_t count, int channels) {
    ScriptingMethodPtr method = m_Owner.GetMethod(kScriptOnAudioFilterRead);
    ScriptingObjectPtr instance = m_Owner.GetInstance();
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBufferPool* pool =
        manager != nullptr ? manager->GetScriptBufferManagerIfExists() : nullptr;
    if (method == nullptr || instance == nullptr || pool == nullptr)
        return;
    // The pool's array when the block has its length (no allocation), else one for this block.
    ferrox::ObjectRef array = pool->GetFilterArray(count);
    auto* data = reinterpret_cast<ScriptingArrayPtr>(array.Get());
    if (data == nullptr)
        return;
    if (count > 0)
        std::memcpy(GetScriptingArrayElementPtr(data, 0, sizeof(float)), samples,
                    sizeof(float) * count);
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.logContextInstanceID = m_Owner.GetInstanceID();
    invocation.arguments.AddArray(data);
    invocation.arguments.AddInt(channels);
    ferrox::ExceptionRef exception;
    invocation.Invoke(&exception);
    // A throwing script (logged) leaves the copy of the input in place.
    if (!exception && count > 0)
        std::memcpy(samples, GetScriptingArrayElementPtr(data, 0, sizeof(float)),
                    sizeof(float) * count);
}
