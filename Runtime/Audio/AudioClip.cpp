#include "Audio/AudioClip.h"

#include "AssetBundles/WWW.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioScriptBuffers.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Persistence/PersistentManager.h"
#include "Serialize/TransferMacros.h"
#include "UI/ScriptingThreads.h"
#include "ferrox/runtime/Threads.h"

#include <algorithm>
#include <cstring>

using namespace audiokit;

namespace {

constexpr std::uint32_t kModeBase = 0x4000000u | 0x8000u | 0x40u | 0x2u;

bool IsTrackerType(int type) {
    return type == 10 || type == 12 || type == 17 || type == 21;
}

// What the kit's download reader keeps between calls.
struct WebReadRecord {
    WWW* request;
    std::size_t position;
    std::size_t estimatedSize;
};

template <class T> inline constexpr bool kHasCachedReader = requires(T& transfer) {
    transfer.GetCachedReader();
};

} // namespace

int AudioTypeFromExtension(std::string extension) {
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (extension == "ogg")
        return 14;
    if (extension == "mp2" || extension == "mp3")
        return 13;
    if (extension == "wav")
        return 20;
    if (extension == "it")
        return 10;
    if (extension == "xm")
        return 21;
    if (extension == "s3m")
        return 17;
    if (extension == "mod")
        return 12;
    return 0;
}

bool AudioClip::IsSupportedExtension(const std::string& extension) {
    int type = AudioTypeFromExtension(extension);
    return type != 0 && type != 14;
}

FileCallbacks AudioClip::WebStreamCallbacks() {
    FileCallbacks callbacks;
    callbacks.open = [](const char* name, unsigned* fileSize, void** handle) -> Result {
        auto* request = reinterpret_cast<WWW*>(const_cast<char*>(name));
        if (request == nullptr)
            return kErrInvalidParam;
        request->LockPartialData();
        std::size_t have = request->GetPartialSize();
        if (have == 0) {
            request->UnlockPartialData();
            return kErrNotReady;
        }
        float progress = request->GetProgress();
        std::size_t estimated =
            progress > 0.0f ? std::size_t(double(have) / double(progress)) : have;
        estimated = std::max(estimated, have);
        *fileSize = static_cast<unsigned>(std::min<std::size_t>(estimated, 0xFFFFFFFFu));
        *handle = new WebReadRecord{request, 0, estimated};
        request->UnlockPartialData();
        return kOK;
    };
    callbacks.close = [](void* handle) -> Result {
        if (handle == nullptr)
            return kErrInvalidParam;
        delete static_cast<WebReadRecord*>(handle);
        return kOK;
    };
    callbacks.read = [](void* handle, void* buffer, unsigned size, unsigned* read) -> Result {
        *read = 0;
        if (handle == nullptr)
            return kErrInvalidParam;
        auto* record = static_cast<WebReadRecord*>(handle);
        WWW* request = record->request;
        request->LockPartialData();
        std::size_t have = request->GetPartialSize();
        if (have < record->position) {
            request->UnlockPartialData();
            return kErrNotReady;
        }
        // Only bytes that have arrived are read.
        std::size_t n = std::min<std::size_t>(size, have - record->position);
        if (n > 0)
            std::memcpy(buffer, request->GetPartialData() + record->position, n);
        record->position += n;
        request->UnlockPartialData();
        *read = static_cast<unsigned>(n);
        return n < size ? kErrFileEOF : kOK;
    };
    callbacks.seek = [](void* handle, unsigned position) -> Result {
        if (handle == nullptr)
            return kErrInvalidParam;
        auto* record = static_cast<WebReadRecord*>(handle);
        WWW* request = record->request;
        request->LockPartialData();
        std::size_t have = request->GetPartialSize();
        if (position > have || position > record->estimatedSize) {
            request->UnlockPartialData();
            return kErrFileCouldNotSeek;
        }
        record->position = position;
        request->UnlockPartialData();
        return kOK;
    };
    return callbacks;
}

AudioClip::AudioClip(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

AudioClip::~AudioClip() {
    ReleaseSounds();
    if (m_WebStream != nullptr) {
        m_WebStream->Release();
        m_WebStream = nullptr;
    }
}

void AudioClip::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "AudioClip", sizeof(AudioClip),
                    &ProduceObject<AudioClip>, false);
}

void AudioClip::Reset() {
    NamedObject::Reset();
    m_3D = true;
    m_UseHardware = false;
    m_Stream = 0;
    m_Type = 0;
    m_Format = 0;
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    if ((int(mode) & 4) == 0)
        CreateSound();
}

template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.SetVersion(4);
    NamedObject::Transfer(transfer);
    if constexpr (TransferFunction::IsWriting()) {
        if (transfer.GetFlags() == 18 || transfer.GetFlags() == 20) {
            std::int32_t length = static_cast<std::int32_t>(GetLengthSamples());
            transfer.Transfer(length, "m_Length");
            transfer.Transfer(m_3D, "m_3D");
            if (transfer.GetFlags() == 20)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_Type, "m_Type", 16);
    transfer.Transfer(m_3D, "m_3D", 16);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 16);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 16);
    if constexpr (TransferFunction::IsReading() && kHasCachedReader<TransferFunction>) {
        if (m_Stream == 2) {
            auto& reader = transfer.GetCachedReader();
            reader.SetActiveResourceImage(kResourceImageStreamed);
            if (reader.HasActiveResourceImage()) {
                // The bytes stay in the image: its path, their size and offset.
                std::uint32_t size = 0, offset = 0;
                transfer.Transfer(size, "size");
                transfer.Transfer(offset, "offset");
                StreamingInfo info;
                reader.MakeStreamingInfo(offset, size, info);
                reader.SetActiveResourceImage(-1);
                m_StreamingOffset = info.offset;
                m_StreamingSize = info.size;
                m_StreamingPath = info.path;
                m_AudioData.clear();
                transfer.Align();
                return;
            }
            reader.SetActiveResourceImage(-1);
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

std::uint32_t AudioClip::GetMode() const {
    std::uint32_t mode = kModeBase | (m_3D ? 0x10u : 0x8u);
    if (m_FromWeb) {
        mode |= 0x80u;
    } else if (m_ScriptCreated) {
        mode |= kOpenUser | (m_ScriptStream ? 0x80u : 0u);
    } else if (!m_StreamingPath.empty()) {
        mode |= 0x80u;
    } else if (m_Stream != 1 && m_Stream != 2) {
        mode |= 0x800u;
    } else {
        mode |= 0x800u;
        switch (m_Type) {
        case 2:
        case 10:
        case 12:
        case 13:
        case 17:
        case 20:
        case 21:
        case 22:
            mode |= 0x200u;
            break;
        default:
            mode |= 0x80u;
        }
    }
    if (m_Type == 10 || m_Type == 12 || m_Type == 13 || m_Type == 17 || m_Type == 21)
        mode |= 0x4000u;
    return mode;
}

Sound* AudioClip::MakeSound() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (m_FromWeb) {
        if (m_WebStream != nullptr) {
            if (m_WebStreamMode == 0 && !m_WebStream->IsDownloadingDone())
                return nullptr;
            return manager->CreateFMODSoundFromWWW(m_WebStream, m_3D, m_Type, m_Format, m_Frequency,
                                                   m_Channels, m_WebStreamMode == 1,
                                                   m_WebCompressed != 0);
        }
        if (m_QueueFed != 0) {
            m_Frequency = 22050;
            m_Channels = 1;
            return manager->CreateFMODQueueSound(*this, m_3D);
        }
        return nullptr;
    }
    CreateSoundExInfo info;
    info.cbsize = 136;
    info.length = static_cast<unsigned>(m_AudioData.size());
    info.numChannels = m_Channels;
    info.defaultFrequency = m_Frequency;
    info.format = m_Format;
    info.suggestedSoundType = m_Type;
    info.userData = this;
    std::uint32_t mode = GetMode();
    if (m_ScriptCreated) {
        info.length =
            static_cast<unsigned>(m_Channels) * static_cast<unsigned>(m_ScriptLength) * 4u;
        info.pcmReadCallback = &AudioClip::ScriptPCMRead;
        info.pcmSetPosCallback = &AudioClip::ScriptPCMSetPosition;
        return manager->CreateFMODSound(GetName(), info, mode, m_UseHardware);
    }
    if (!m_StreamingPath.empty()) {
        info.length = m_StreamingSize;
        info.fileOffset = m_StreamingOffset;
        return manager->CreateFMODSound(m_StreamingPath.c_str(), info, mode, m_UseHardware);
    }
    if (m_AudioData.empty())
        return nullptr;
    Sound* sound = manager->CreateFMODSound(m_AudioData.data(), info, mode, m_UseHardware);
    if (sound != nullptr && (mode & kCreateStream) == 0) {
        // The kit decoded its own copy.
        std::vector<std::uint8_t>().swap(m_AudioData);
    }
    return sound;
}

bool AudioClip::CreateSound() {
    ReleaseSounds();
    Sound* sound = MakeSound();
    if (sound == nullptr)
        return false;
    m_Sound = sound;
    m_LoadState = 0;
    std::uint32_t mode = GetMode();
    if ((mode & kCreateStream) && !m_UseHardware && m_WebStreamMode == 0)
        m_StreamInstances.emplace_back(sound, Channel());
    int type = 0, format = 0;
    sound->GetFormat(&type, &format, &m_Channels, &m_BitsPerSample);
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    float frequency = 0;
    sound->GetDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = static_cast<int>(frequency);
    std::uint32_t soundMode = 0;
    sound->GetMode(&soundMode);
    m_3D = (soundMode & kMode3D) != 0;
    if (m_UseHardware && (mode & kCreateStream)) {
        m_StreamInstances.clear();
        sound->Release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReleaseSounds() {
    if (!m_StreamInstances.empty()) {
        for (auto& [sound, channel] : m_StreamInstances) {
            channel.Stop();
            if (sound != nullptr)
                sound->Release();
        }
    } else if (m_Sound != nullptr) {
        m_Sound->Release();
    }
    m_StreamInstances.clear();
    m_Sound = nullptr;
}

Channel AudioClip::CreateChannel() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return Channel();
    std::uint32_t mode = GetMode();
    Channel channel;
    if ((mode & kCreateStream) == 0) {
        if (m_Sound != nullptr)
            channel = manager->PlayFMODSound(m_Sound, true);
    } else if (m_WebStreamMode == 1 || m_UseHardware) {
        if (m_Sound != nullptr)
            m_Sound->Release();
        m_StreamInstances.clear();
        m_Sound = MakeSound();
        if (m_Sound != nullptr)
            channel = manager->PlayFMODSound(m_Sound, true);
    } else {
        bool found = false;
        for (auto& instance : m_StreamInstances) {
            bool playing = false, paused = false;
            Result r = instance.second.IsPlaying(&playing);
            instance.second.GetPaused(&paused);
            if (r == kOK && (playing || paused))
                continue; // busy
            if (instance.second) {
                void* owner = nullptr;
                if (instance.second.GetUserData(&owner) == kOK && owner != nullptr &&
                    (reinterpret_cast<std::uintptr_t>(owner) & 1u) == 0)
                    static_cast<AudioManagedSource*>(owner)->ForgetChannel();
            }
            instance.second = manager->PlayFMODSound(instance.first, true);
            channel = instance.second;
            found = true;
            break;
        }
        if (!found) {
            Sound* sound = MakeSound();
            if (sound == nullptr)
                return Channel();
            channel = manager->PlayFMODSound(sound, true);
            m_StreamInstances.emplace_back(sound, channel);
        }
    }
    if (channel)
        channel.SetMode(m_3D ? kMode3D : kMode2D);
    return channel;
}

bool AudioClip::ReadyToPlay() {
    if ((m_WebStream == nullptr && m_QueueFed == 0) || m_LoadState == 0)
        return true;
    bool made = CreateSound();
    m_LoadState = made ? 0 : 3;
    return made;
}

void AudioClip::SetThreeD(bool threeD) {
    m_3D = threeD;
    std::uint32_t mode = threeD ? kMode3D : kMode2D;
    if (m_Sound != nullptr)
        m_Sound->SetMode(mode);
    for (auto& instance : m_StreamInstances)
        instance.second.SetMode(mode);
}

std::uint64_t AudioClip::GetLengthSamples() const {
    if (m_QueueFed != 0 || m_Sound == nullptr)
        return 0;
    std::uint64_t length = 0;
    m_Sound->GetLength(&length);
    return length;
}

void AudioClip::Reload() {
    // A clip that still holds its source makes its sound from it again; one whose serialized
    // bytes the kit took is read again from its file, whose awakening makes the sound.
    if (!m_AudioData.empty() || !m_StreamingPath.empty() || m_FromWeb || m_ScriptCreated) {
        CreateSound();
        return;
    }
    if (!IsPersistent())
        return;
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(*this);
}

bool AudioClip::InitFromMemory(const std::uint8_t* bytes, std::size_t length, bool threeD,
                               bool useHardware, int stream, bool fromWeb, int type, int format) {
    m_3D = threeD;
    m_UseHardware = useHardware;
    m_Stream = stream;
    m_FromWeb = fromWeb;
    m_Type = type;
    m_Format = format;
    m_AudioData.assign(bytes, bytes + length);
    return CreateSound();
}

bool AudioClip::InitScriptCreated(int lengthSamples, int channels, int frequency, bool threeD,
                                  bool stream) {
    // The kit's length is in bytes of 32-bit floats.
    if (lengthSamples <= 0 || channels <= 0 || channels > 16 || frequency <= 0 ||
        std::uint64_t(lengthSamples) * std::uint64_t(channels) * 4u > 0xFFFFFFFFu)
        return false;
    ReleaseSounds();
    m_ScriptCreated = true;
    m_ScriptLength = lengthSamples;
    m_ScriptStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_Format = kFormatPCMFloat;
    m_3D = threeD;
    return CreateSound();
}

namespace {

AudioClip* ClipOfSound(Sound* sound) {
    void* user = nullptr;
    if (sound == nullptr || sound->GetUserData(&user) != kOK)
        return nullptr;
    return static_cast<AudioClip*>(user);
}

// Runs one of the clip's script callbacks; false when it could not run or threw (logged for
// the clip).
template <class AddArguments>
bool InvokeClipScript(AudioClip& clip, const char* method, const AddArguments& addArguments) {
    ScriptingObjectPtr object = clip.GetCachedScriptingObject();
    if (object == nullptr)
        return false;
    ScriptingInvocation invocation;
    invocation.InitByName(object->GetClass(), method);
    if (invocation.method == nullptr)
        return false;
    invocation.object = object;
    invocation.logContextInstanceID = clip.GetInstanceID();
    addArguments(invocation.arguments);
    ferrox::ExceptionRef exception;
    invocation.Invoke(&exception);
    return !exception;
}

} // namespace

Result AudioClip::ScriptPCMRead(Sound* sound, void* data, unsigned bytes) {
    AudioClip* clip = ClipOfSound(sound);
    if (data == nullptr || bytes == 0)
        return kOK;
    // Silence unless the script delivers: a clip without a script side, a throwing script or
    // a missing reader never plays stale memory.
    std::memset(data, 0, bytes);
    FerroxManager* ferroxManager = GetFerroxManagerOrNull();
    if (clip == nullptr || ferroxManager == nullptr ||
        ferroxManager->GetCommonClasses().single == nullptr)
        return kOK;
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBufferPool* pool =
        manager != nullptr ? manager->GetScriptBufferManagerIfExists() : nullptr;
    if (pool == nullptr)
        return kOK;
    // The kit's stream thread calls in: attached through the engine's thread table for the call
    // (silence when the table is full).
    ScriptingThreadAttachment thread;
    if (!thread.Attached())
        return kOK;
    const int floats = int(bytes / 4u);
    ferrox::ObjectRef array = pool->GetPCMArray(std::size_t(floats));
    auto* managed = reinterpret_cast<ScriptingArrayPtr>(array.Get());
    if (managed == nullptr)
        return kOK;
    if (InvokeClipScript(*clip, "InvokePCMReaderCallback_Internal",
                         [managed](ScriptingArguments& a) { a.AddArray(managed); }) &&
        floats > 0)
        std::memcpy(data, GetScriptingArrayElementPtr(managed, 0, sizeof(float)),
                    std::size_t(floats) * sizeof(float));
    return kOK;
}

Result AudioClip::ScriptPCMSetPosition(Sound* sound, int, unsigned position, unsigned) {
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || GetFerroxManagerOrNull() == nullptr)
        return kOK;
    ScriptingThreadAttachment thread;
    if (!thread.Attached())
        return kOK;
    const auto value = static_cast<std::int32_t>(position);
    InvokeClipScript(*clip, "InvokePCMSetPositionCallback_Internal",
                     [value](ScriptingArguments& a) { a.AddInt(value); });
    return kOK;
}

bool AudioClip::InitStreamFromURL(WWW* stream, int queueFed, int streamMode, bool compressed,
                                  int type) {
    if (stream != nullptr) {
        std::string url = stream->GetUrl();
        std::string extension;
        std::size_t dot = url.rfind('.');
        if (dot != std::string::npos && url.find('/', dot) == std::string::npos)
            extension = url.substr(dot + 1);
        for (char& c : extension)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (type == 0)
            type = AudioTypeFromExtension(extension);
        m_Type = type;
        if (type == 0) {
            ONDRA_ERROR_OBJECT(FormatString("Unable to determine the audio type from the URL (%s) "
                                            ". Please specify the type.",
                                            RedactUrlUserInfo(url).c_str()),
                               GetInstanceID());
            return false;
        }
        if (streamMode == 1 && IsTrackerType(type)) {
            ONDRA_ERROR_OBJECT("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but "
                               "must be fully downloaded before they can play.",
                               GetInstanceID());
            return false;
        }
        if (type == 14) {
            ONDRA_ERROR_OBJECT(FormatString("Streaming of '%s' on this platform is not supported",
                                            extension.c_str()),
                               GetInstanceID());
            return false;
        }
        stream->Retain();
        if (m_WebStream != nullptr)
            m_WebStream->Release();
        m_WebStream = stream;
        m_FromWeb = true;
        m_WebStreamMode = static_cast<std::uint8_t>(streamMode);
        m_WebCompressed = compressed ? 1 : 0;
        {
            std::lock_guard<std::mutex> guard(m_QueueMutex);
            m_Queue.reserve(65536);
        }
        CreateSound();
    }
    m_QueueFed = queueFed;
    if (queueFed != 0) {
        m_FromWeb = true;
        CreateSound();
    }
    return true;
}

void AudioClip::QueueBytes(const std::uint8_t* bytes, std::size_t size) {
    std::lock_guard<std::mutex> guard(m_QueueMutex);
    m_Queue.insert(m_Queue.end(), bytes, bytes + size);
}

Result AudioClip::ReadQueuedPCM(void* buffer, unsigned size) {
    std::lock_guard<std::mutex> guard(m_QueueMutex);
    if (m_Queue.size() < size)
        return kErrNotReady;
    std::memcpy(buffer, m_Queue.data(), size);
    m_Queue.erase(m_Queue.begin(), m_Queue.begin() + std::ptrdiff_t(size));
    return kOK;
}

std::size_t AudioClip::QueuedBytes() const {
    std::lock_guard<std::mutex> guard(m_QueueMutex);
    return m_Queue.size();
}
