// Vorn.Tarnwick.UIIoC.Game.Common.Settings.Settings: the one player-settings object. It owns
// the sound, music and notification switches, keeps sound and music in the player preferences
// ("settingsSound", "settingsMusic": 0 on, anything else off) and applies them to the audio
// manager, counts the sessions ("numSessions"), holds the credits text and the A/B-test label,
// and opens the publisher's web pages. It is also the services' settings (the A/B-test label,
// LoadLocal) and what analytics reads of the settings.
#pragma once

#include "Game/Play/Commands/GameServerSeams.h"
#include "Services/Analytics/Tracker/TrackerSettings.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

namespace SettingsDetail {
// The interface and analytics both name a member `isMusicEnabled`, one as the switch, the other
// as its value; these faces answer each through a name of their own.
class SettingsFace : public ISettings {
public:
    Switch get_isMusicEnabled() final { return MusicSwitch(); }

protected:
    virtual Switch MusicSwitch() = 0;
};
class TrackedFace : public Services::Analytics::ITrackedSettings {
public:
    bool get_isMusicEnabled() final { return MusicOn(); }

protected:
    virtual bool MusicOn() = 0;
};
} // namespace SettingsDetail

#define VORN_SETTINGS_FIELDS(F)                                                                    \
    F(ferrox::StringRef, _defaultABTestingString, ferrox::kFieldPrivate)                           \
    F(std::int32_t, _numSessions, ferrox::kFieldPrivate)                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Switch, _isSoundEnabled,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Switch, _isMusicEnabled,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::Settings::Switch, _areNotificationsEnabled,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _facebookLogin, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _issueToSupport, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _handleMoreGames, ferrox::kFieldPrivate)                      \
    F(ferrox::StringRef, credits, ferrox::kFieldPrivate)

class Settings final : public System::Object,
                       public SettingsDetail::SettingsFace,
                       public Services::ISettings,
                       public SettingsDetail::TrackedFace {
    FERROX_CLASS(Settings, System::Object)
public:
    VORN_SETTINGS_FIELDS(FERROX_DECLARE_FIELD)

    static constexpr const char* CREDITS_FILE = "Credits";
    static constexpr const char* LICENSE_URL = "https://www.vorn.example/attributions#tarnwick";
    static constexpr const char* FORUM_URL = "https://forum.vorn.example/";
    static constexpr const char* LEGAL_URL = "https://www.vorn.example/legal";
    static constexpr const char* SETTINGS_SOUND_ID = "settingsSound";
    static constexpr const char* SETTINGS_MUSIC_ID = "settingsMusic";
    static constexpr const char* NUM_SESSIONS_ID = "numSessions";

    Settings() = default;
    // audioManager: an IAudioManager (null: the switches reach no audio); facebookLogin: an
    // IFacebookLogin; issueToSupport: an IIssueToSupport; handleMoreGames may be null. Sound and
    // music start on and reach the audio manager at once; the credits text is read (without the
    // "Credits" resource an error is logged and the credits are empty) and the session count is
    // raised by one and stored.
    static ferrox::Ref<Settings> New(ferrox::Ref<System::Object> audioManager,
                                     ferrox::Ref<System::Object> facebookLogin,
                                     ferrox::Ref<System::Object> issueToSupport,
                                     ferrox::Ref<System::Action<>> handleMoreGames);

    Switch get_isSoundEnabled() override { return _isSoundEnabled; }
    Switch get_areNotificationsEnabled() override { return _areNotificationsEnabled; }
    ferrox::Ref<System::Object> get_facebookLogin() override { return _facebookLogin; }
    ferrox::Ref<System::Object> get_issueToSupport() override { return _issueToSupport; }
    void ShowLicense() override;
    void ShowForum() override;
    void ShowLegal() override;
    void ShowMoreGames() override;
    // Both keys, each time.
    void SaveLocal() override;
    // A missing key leaves its switch as it is.
    void LoadLocal() override;
    // In memory only: the stored count stays for the next start.
    void ResetNumSessions() override { _numSessions = 0; }
    ferrox::StringRef get_gameVersion() override;
    ferrox::StringRef get_credits() override { return credits; }
    ferrox::StringRef get_buildTag() override;
    ferrox::StringRef get_abTesting() override { return _defaultABTestingString; }
    void set_abTesting(ferrox::StringRef value) override { _defaultABTestingString = value; }
    std::int32_t get_numSessions() override { return _numSessions; }

    // The switches' change handlers: the audio manager follows them.
    void ApplySound();
    void ApplyMusic();

protected:
    Switch MusicSwitch() override { return _isMusicEnabled; }
    bool MusicOn() override { return _isMusicEnabled->get_value(); }

private:
    void ReadCredits();
    void IncrementNumSessions();
};

void RegisterSettingsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
