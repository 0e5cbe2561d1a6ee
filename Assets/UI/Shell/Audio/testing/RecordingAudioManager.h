// Test support: the UI's audio as a log. Every call the code under test makes is kept, in order,
// as a plain text entry, and the two switches are fields a test sets.
#pragma once

#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Audio::Testing {

inline constexpr const char* kRecordingAudioNamespace = "Vorn.Tarnwick.UIIoC.Game.Audio.Testing";

// What an entry records.
enum class AudioCall {
    Sound,       // "sound <id>"
    Music,       // "music <id>"
    StopMusic,   // "stop music"
    Ambient,     // "ambient <id>"
    StopAmbient, // "stop ambient"
    SoundSwitch, // "sound on", "sound off"
    MusicSwitch, // "music on", "music off"
    Other,       // an entry a test wrote itself
};

// Read from the text, so the entries a test adds between the calls stay in `calls` too. A switch
// entry and a play of an effect named "on" or "off" read alike; no effect is named so.
inline AudioCall KindOf(std::string_view entry) {
    if (entry == "sound on" || entry == "sound off")
        return AudioCall::SoundSwitch;
    if (entry == "music on" || entry == "music off")
        return AudioCall::MusicSwitch;
    if (entry == "stop music")
        return AudioCall::StopMusic;
    if (entry == "stop ambient")
        return AudioCall::StopAmbient;
    if (entry.starts_with("sound "))
        return AudioCall::Sound;
    if (entry.starts_with("music "))
        return AudioCall::Music;
    if (entry.starts_with("ambient "))
        return AudioCall::Ambient;
    return AudioCall::Other;
}

class RecordingAudioManager final : public System::Object, public IAudioManager {
    FERROX_CLASS(RecordingAudioManager, System::Object)
public:
    RecordingAudioManager() = default;

    // What the getters answer; the setters change them.
    bool soundEnabled = true;
    bool musicEnabled = true;
    // Every call, in order ("sound X", "music X", "stop music", "ambient X", "stop ambient",
    // "sound on"/"sound off", "music on"/"music off"); a null id is written as "<null>".
    std::vector<std::string> calls;

    // The entries of one kind, in order.
    std::vector<std::string> Only(AudioCall kind) const {
        std::vector<std::string> only;
        for (const std::string& entry : calls)
            if (KindOf(entry) == kind)
                only.push_back(entry);
        return only;
    }
    // Each later entry of `kind` is also handed to `to` as it is recorded: a test whose doubles
    // write one log keeps the order between the audio and the rest.
    void EchoTo(AudioCall kind, std::function<void(const std::string&)> to) {
        m_Echoes.emplace_back(kind, std::move(to));
    }
    // The same into a log that outlives the double.
    void EchoTo(AudioCall kind, std::vector<std::string>& log) {
        EchoTo(kind, [&log](const std::string& entry) { log.push_back(entry); });
    }

    bool get_isSoundEnabled() override { return soundEnabled; }
    void set_isSoundEnabled(bool value) override {
        soundEnabled = value;
        Record(value ? "sound on" : "sound off");
    }
    bool get_isMusicEnabled() override { return musicEnabled; }
    void set_isMusicEnabled(bool value) override {
        musicEnabled = value;
        Record(value ? "music on" : "music off");
    }
    void PlayMusic(ferrox::StringRef musicID) override { Record("music " + Id(musicID)); }
    void StopMusic() override { Record("stop music"); }
    void PlayAmbientSound(ferrox::StringRef soundID) override { Record("ambient " + Id(soundID)); }
    void StopAmbientSound() override { Record("stop ambient"); }
    void PlaySound(ferrox::StringRef soundID) override { Record("sound " + Id(soundID)); }

private:
    static std::string Id(const ferrox::StringRef& id) {
        return id ? ferrox::ToUtf8(id.Get()) : std::string("<null>");
    }
    // An echo may read or add to `calls`, so it gets an entry of its own.
    void Record(const std::string& entry) {
        const AudioCall kind = KindOf(entry);
        calls.push_back(entry);
        for (std::size_t i = 0; i < m_Echoes.size(); ++i)
            if (m_Echoes[i].first == kind)
                m_Echoes[i].second(entry);
    }
    std::vector<std::pair<AudioCall, std::function<void(const std::string&)>>> m_Echoes;
};

// The script interface is added where the image has it: some test images leave the audio
// classes out and hand the double to C++ callers only.
inline FERROX_DESCRIBE(RecordingAudioManager) {
    if (const ferrox::Class* audio = ferrox::ClassOf<IAudioManager>())
        builder.AddInterface(audio);
}

// A new double whose entries of `kind` also go to `log`.
inline ferrox::Ref<RecordingAudioManager> NewEchoingAudio(AudioCall kind,
                                                          std::vector<std::string>& log) {
    ferrox::Ref<RecordingAudioManager> audio = ferrox::New<RecordingAudioManager>();
    audio->EchoTo(kind, log);
    return audio;
}

// Several files of one test program may each call it; the class is registered once per image
// (a second registration under the same name would fail the run time's start).
inline void RegisterRecordingAudioManager(ferrox::Image& image) {
    if (!ferrox::ClassFromName(&image, kRecordingAudioNamespace, "RecordingAudioManager"))
        ferrox::RegisterClass<RecordingAudioManager>(image, kRecordingAudioNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Audio::Testing
