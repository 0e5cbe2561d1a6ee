// The tests' recording audio manager: one entry per call in order, read by kind, echoed by kind,
// the switches answering what was set, and a registration that several files may ask for.
#include "EngineApiTest.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Audio::Testing {
namespace TARNWICK_TEST_UNIT {

using Seq = std::vector<std::string>;

// Calls the recording audio double mostly through IAudioManager and compares its list of text
// entries with what was called. The wording of an entry matters, because KindOf tells the kind
// from the text alone, and Only and the echoes select by the same kinds. The last test looks into
// the test image to show that registering the double again changes nothing.
class RecordingAudioManagerTest : public EngineApiTest {};

TEST_F(RecordingAudioManagerTest, EachCallIsOneEntryOfItsKindInOrder) {
    struct Case {
        // Takes the interface, so each call goes the way that code under test would make it.
        std::function<void(IAudioManager&)> call;
        const char* entry;
        AudioCall kind;
    };
    // The first word does not settle the kind: "sound Click" is a Sound while "sound off" is a
    // SoundSwitch. A null name is recorded as "<null>" and still counts as a Sound.
    const Case cases[] = {
        {[](IAudioManager& a) { a.PlaySound(S("Click")); }, "sound Click", AudioCall::Sound},
        {[](IAudioManager& a) { a.PlayMusic(S("MenuTheme")); }, "music MenuTheme",
         AudioCall::Music},
        {[](IAudioManager& a) { a.StopMusic(); }, "stop music", AudioCall::StopMusic},
        {[](IAudioManager& a) { a.PlayAmbientSound(S("Rain")); }, "ambient Rain",
         AudioCall::Ambient},
        {[](IAudioManager& a) { a.StopAmbientSound(); }, "stop ambient", AudioCall::StopAmbient},
        {[](IAudioManager& a) { a.set_isSoundEnabled(false); }, "sound off",
         AudioCall::SoundSwitch},
        {[](IAudioManager& a) { a.set_isSoundEnabled(true); }, "sound on", AudioCall::SoundSwitch},
        {[](IAudioManager& a) { a.set_isMusicEnabled(false); }, "music off",
         AudioCall::MusicSwitch},
        {[](IAudioManager& a) { a.set_isMusicEnabled(true); }, "music on", AudioCall::MusicSwitch},
        {[](IAudioManager& a) { a.PlaySound(ferrox::StringRef()); }, "sound <null>",
         AudioCall::Sound},
    };
    auto audio = ferrox::New<RecordingAudioManager>();
    Seq all;
    // The whole list is compared after each call, so an extra, missing or misplaced entry shows up
    // at the call that caused it.
    for (const Case& c : cases) {
        c.call(*audio);
        all.push_back(c.entry);
        EXPECT_EQ(audio->calls, all) << c.entry;
        EXPECT_EQ(KindOf(c.entry), c.kind) << c.entry;
    }
    // Filtering keeps the order of the calls: these two were the first and the last of the ten.
    EXPECT_EQ(audio->Only(AudioCall::Sound), (Seq{"sound Click", "sound <null>"}));
    EXPECT_EQ(audio->Only(AudioCall::SoundSwitch), (Seq{"sound off", "sound on"}));
    EXPECT_EQ(audio->Only(AudioCall::StopMusic), (Seq{"stop music"}));
    // A test's own marks between the calls are of no audio kind.
    audio->calls.push_back("more games");
    EXPECT_EQ(KindOf("more games"), AudioCall::Other);
    EXPECT_EQ(audio->Only(AudioCall::Other), (Seq{"more games"}));
}

TEST_F(RecordingAudioManagerTest, TheSwitchesAnswerWhatWasSetOrWhatTheTestSet) {
    auto audio = ferrox::New<RecordingAudioManager>();
    // The interface and the object are the same double; the object also gives access to its
    // fields.
    IAudioManager& face = *audio;
    EXPECT_TRUE(face.get_isSoundEnabled());
    EXPECT_TRUE(face.get_isMusicEnabled());
    face.set_isSoundEnabled(false);
    EXPECT_FALSE(face.get_isSoundEnabled());
    EXPECT_TRUE(face.get_isMusicEnabled());
    // Writing the field changes what the getter answers but leaves no entry, whereas the setter
    // does both.
    audio->musicEnabled = false;
    EXPECT_FALSE(face.get_isMusicEnabled());
    EXPECT_EQ(audio->calls, (Seq{"sound off"})) << "reads and the test's own sets are not calls";
}

TEST_F(RecordingAudioManagerTest, AnEchoGetsOnlyItsKindAsItIsRecorded) {
    // Starts with an entry so that echoing is seen to append to the log and not replace it.
    Seq log{"before"};
    auto audio = NewEchoingAudio(AudioCall::Music, log);
    Seq sounds;
    // A second echo for another kind works beside the first. The lambda refers to locals, which
    // live as long as the calls below.
    audio->EchoTo(AudioCall::Sound, [&](const std::string& entry) {
        sounds.push_back(entry + " after " + std::to_string(audio->calls.size()));
    });
    audio->PlaySound(S("Click"));
    audio->PlayMusic(S("MenuTheme"));
    audio->StopMusic();
    log.push_back("between");
    audio->PlayMusic(S("GameplayBoss"));
    audio->set_isMusicEnabled(false);
    // Stopping the music and switching it off are kinds of their own, so neither reaches the Music
    // echo.
    EXPECT_EQ(log, (Seq{"before", "music MenuTheme", "between", "music GameplayBoss"}));
    // "after 1" shows that the entry was already in calls when its echo ran.
    EXPECT_EQ(sounds, (Seq{"sound Click after 1"}));
    EXPECT_EQ(audio->calls.size(), 5u);
}

// Two files of one program each register the double: the second finds it and adds nothing.
TEST_F(RecordingAudioManagerTest, ASecondRegistrationInTheImageAddsNothing) {
    ferrox::Image* image = ferrox::OpenAssembly(EngineApiTestGameImage().name);
    ASSERT_TRUE(image);
    // Counts afresh on each use and matches name and namespace together, so a class of the same
    // name elsewhere is not counted.
    const auto named = [&] {
        return std::count_if(image->classes.begin(), image->classes.end(), [](const auto& c) {
            return c.name == "RecordingAudioManager" && c.namespaze == kRecordingAudioNamespace;
        });
    };
    // The double is already in the image before this test registers it, which makes the call below
    // the second registration.
    ASSERT_EQ(named(), 1);
    // Compared with this starting value and not with zero, so errors recorded earlier do not
    // affect the result.
    const std::size_t errors = ferrox::RegistrationErrors().size();
    RegisterRecordingAudioManager(*image);
    EXPECT_EQ(named(), 1);
    EXPECT_EQ(ferrox::RegistrationErrors().size(), errors);
    // The image has the audio interface, so the double is an audio manager to script code.
    auto audio = ferrox::New<RecordingAudioManager>();
    EXPECT_TRUE(ferrox::IsInstanceOf(audio.Get(), ferrox::ClassOf<IAudioManager>()));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Audio::Testing
