#pragma once
// An audio clip (class 83): one piece of sound and the kit sound made from it. Its audio comes
// from the serialized bytes, a range of the serialized file's streamed resource image, a web
// download in progress, its script object's PCM callbacks, or bytes a producer pushes into its
// byte queue. Streamed clips keep one kit sound per concurrently playing instance. Main thread,
// except the byte queue (the producer and the kit's reader share it under the queue's mutex),
// the download callbacks (under the request's lock) and the script PCM callbacks (the kit's
// reading thread, attached to the script run time for the call).

#include "Core/BaseObject/NamedObject.h"
#include "Serialize/TransferDeclare.h"
#include "audio/AudioKit.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class WWW;

class AudioClip : public NamedObject {
public:
    static constexpr int kClassID = 83;
    AudioClip(MemLabelId label, ObjectCreationMode mode);
    ~AudioClip() override;

    int GetClassID() const override { return kClassID; }
    static const char* GetClassStringStatic() { return "AudioClip"; }
    // Whether the extension names a known sound type other than Ogg Vorbis.
    static bool IsSupportedExtension(const std::string& extension);
    void Reset() override;
    // Makes the sound unless bit 2 of the mode is set.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Serialized (version 4, after m_Name): m_Format, m_Type, m_3D, m_UseHardware, alignment,
    // m_Stream, m_AudioData, alignment.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    bool CreateSound();
    void ReleaseSounds();
    std::uint32_t GetMode() const;
    // A channel playing the clip, started paused; null when none could be had.
    audiokit::Channel CreateChannel();
    bool ReadyToPlay();
    void SetThreeD(bool threeD);
    bool GetThreeD() const { return m_3D; }
    std::uint64_t GetLengthSamples() const;
    void Reload();
    bool InitFromMemory(const std::uint8_t* bytes, std::size_t length, bool threeD,
                        bool useHardware, int stream, bool fromWeb, int type, int format);
    bool InitStreamFromURL(WWW* stream, int queueFed, int streamMode, bool compressed, int type);
    // A clip whose float samples come from its script object's PCM reader, called by the kit's
    // stream reader (streams) or once at creation; false for a bad length, channel count or
    // rate, or when the kit refuses the sound.
    bool InitScriptCreated(int lengthSamples, int channels, int frequency, bool threeD,
                           bool stream);
    bool IsScriptCreated() const { return m_ScriptCreated; }

    // Appends bytes for the kit to read (queue-fed clips).
    void QueueBytes(const std::uint8_t* bytes, std::size_t size);
    // The kit's byte-queue read: kErrNotReady until `size` bytes are queued.
    audiokit::Result ReadQueuedPCM(void* buffer, unsigned size);
    std::size_t QueuedBytes() const;

    audiokit::Sound* GetSound() const { return m_Sound; }
    std::size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format) { m_Format = format; }
    int GetStreamMode() const { return m_Stream; }
    void SetStreamMode(int stream) { m_Stream = stream; }
    bool GetUseHardware() const { return m_UseHardware; }
    void SetUseHardware(bool use) { m_UseHardware = use; }
    void Set3DFlag(bool threeD) { m_3D = threeD; }
    const std::vector<std::uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetAudioData(std::vector<std::uint8_t> data) { m_AudioData = std::move(data); }
    int GetLoadState() const { return m_LoadState; }
    const std::string& GetStreamingPath() const { return m_StreamingPath; }
    unsigned GetStreamingOffset() const { return m_StreamingOffset; }
    unsigned GetStreamingSize() const { return m_StreamingSize; }
    WWW* GetWebStream() const { return m_WebStream; }
    bool IsFromWeb() const { return m_FromWeb; }

    // The download's file callbacks for the kit (open takes the request as its name).
    static audiokit::FileCallbacks WebStreamCallbacks();
    // The kit's reads of a script-created clip (any thread; they always answer kOK).
    static audiokit::Result ScriptPCMRead(audiokit::Sound* sound, void* data, unsigned bytes);
    static audiokit::Result ScriptPCMSetPosition(audiokit::Sound* sound, int subsound,
                                                 unsigned position, unsigned unit);

private:
    audiokit::Sound* MakeSound();

    int m_Frequency = 0;
    int m_Type = 0;
    int m_Format = 0;
    int m_Channels = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_BitsPerSample = 0;
    std::vector<std::uint8_t> m_AudioData;
    mutable std::mutex m_QueueMutex;
    std::vector<std::uint8_t> m_Queue;
    int m_Stream = 0;
    unsigned m_StreamingOffset = 0;
    unsigned m_StreamingSize = 0;
    std::string m_StreamingPath;
    WWW* m_WebStream = nullptr;
    bool m_FromWeb = false;
    int m_QueueFed = 0;
    audiokit::Sound* m_Sound = nullptr;
    int m_LoadState = 3;
    std::vector<std::pair<audiokit::Sound*, audiokit::Channel>> m_StreamInstances;
    std::uint8_t m_WebStreamMode = 0;
    std::uint8_t m_WebCompressed = 0;
    bool m_ScriptCreated = false;
    int m_ScriptLength = 0;
    bool m_ScriptStream = true;
};

// The sound type of a file extension (lowered first): ogg 14, mp2/mp3 13, wav 20, it 10,
// xm 21, s3m 17, mod 12; 0 for anything else.
int AudioTypeFromExtension(std::string extension);
