/*
 * Creates the settings object and moves its switches between memory, the player preferences and
 * the audio manager. New sets up the fields, pushes sound and music to audio, subscribes the
 * handlers that repeat the push on a change, then reads the credits and counts the session. It
 * does not load the stored switches: they stay on until LoadLocal is called, and a value that
 * changes there reaches audio through the same handlers. The session count is stored at creation,
 * the switches only by SaveLocal.
 */
#include "UI/Screens/Common/Settings/Settings.h"

#include "Platform/BuildInfo/BuildInfo.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

namespace {

using OndraEngine::PlayerPrefs;
using UIIoC::Common::ViewModels::ValueHolder;

// The engine calls take a raw pointer to a string object. In a call such as
// HasKey(Name(key).Get()) the temporary reference lives to the end of the full expression, so the
// string outlasts the call.
ferrox::StringRef Name(const char* text) {
    return ferrox::NewString(text);
}

// Gives null both for a null manager and for an object of another type; the callers treat either
// as having no audio to switch.
Audio::IAudioManager* AudioOf(const ferrox::Ref<System::Object>& manager) {
    return dynamic_cast<Audio::IAudioManager*>(manager.Get());
}

// A stored "muted" flag: 0 is on, anything else off.
void LoadSwitch(const Switch& value, const char* key) {
    // The key test tells "never stored" from a stored 0. Without it the default of 0 would switch
    // on a value the player has no record for. A stored 0 gives true, while 1 or 2 gives false.
    if (PlayerPrefs::HasKey(Name(key).Get()))
        value->set_value(PlayerPrefs::GetInt(Name(key).Get(), 0) == 0);
}

void SaveSwitch(const Switch& value, const char* key) {
    // The stored number is the inverse of the switch: on is written as 0 and off as 1. LoadSwitch
    // reads it the same way round, so the two must change together.
    PlayerPrefs::SetInt(Name(key).Get(), value->get_value() ? 0 : 1);
}

} // namespace

FERROX_DESCRIBE(IFacebookLogin) {}
FERROX_DESCRIBE(IIssueToSupport) {}
FERROX_DESCRIBE(ISettings) {}

FERROX_DESCRIBE(Settings) {
    VORN_SETTINGS_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(
        ferrox::ClassOf<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::ISettings>());
    // This is the services' interface, a different type from the ISettings added just above
    // despite the shared short name.
    builder.AddInterface(ferrox::ClassOf<Services::ISettings>());
    builder.AddInterface(ferrox::ClassOf<Services::Analytics::ITrackedSettings>());
    FERROX_METHOD(builder, ShowLicense);
    FERROX_METHOD(builder, ShowForum);
    FERROX_METHOD(builder, ShowLegal);
    FERROX_METHOD(builder, ShowMoreGames);
    FERROX_METHOD(builder, SaveLocal);
    FERROX_METHOD(builder, LoadLocal);
    FERROX_METHOD(builder, ResetNumSessions);
    FERROX_METHOD(builder, ApplySound);
    FERROX_METHOD(builder, ApplyMusic);
}

ferrox::Ref<Settings> Settings::New(ferrox::Ref<System::Object> audioManager,
                                    ferrox::Ref<System::Object> facebookLogin,
                                    ferrox::Ref<System::Object> issueToSupport,
                                    ferrox::Ref<System::Action<>> handleMoreGames) {
    ferrox::Ref<Settings> settings = ferrox::New<Settings>();
    // The holders come first because ApplySound, ApplyMusic and the subscriptions below use them
    // without a null check.
    settings->_isSoundEnabled = ValueHolder<bool>::New(true);
    settings->_isMusicEnabled = ValueHolder<bool>::New(true);
    settings->_areNotificationsEnabled = ValueHolder<bool>::New(true);
    settings->_defaultABTestingString = Name("none");
    // The manager has to be in place before the first ApplySound; with the field still null that
    // push would reach nothing.
    settings->_audioManager = std::move(audioManager);
    settings->_facebookLogin = std::move(facebookLogin);
    settings->_issueToSupport = std::move(issueToSupport);
    settings->_handleMoreGames = std::move(handleMoreGames);
    // The starting value is pushed by a direct call, since the handler is subscribed only
    // afterwards and setting up the holder told nobody.
    settings->ApplySound();
    settings->_isSoundEnabled->add_onValueChanged(
        System::Action<>::Create<&Settings::ApplySound>(settings));
    settings->ApplyMusic();
    settings->_isMusicEnabled->add_onValueChanged(
        System::Action<>::Create<&Settings::ApplyMusic>(settings));
    settings->ReadCredits();
    // Each call of New counts as a session, so a second Settings made in the same run would raise
    // the stored count again.
    settings->IncrementNumSessions();
    return settings;
}

void Settings::ApplySound() {
    // Reads the switch at the time of the call, as the change event carries no value. Without a
    // usable manager the switch still changes and only the audio push is skipped.
    if (Audio::IAudioManager* audio = AudioOf(_audioManager))
        audio->set_isSoundEnabled(_isSoundEnabled->get_value());
}

void Settings::ApplyMusic() {
    if (Audio::IAudioManager* audio = AudioOf(_audioManager))
        audio->set_isMusicEnabled(_isMusicEnabled->get_value());
}

void Settings::ReadCredits() {
    ferrox::Ref<OndraEngine::TextAsset> text =
        OndraEngine::Resources::Load<OndraEngine::TextAsset>(Name(CREDITS_FILE).Get());
    // Without the text the credits are empty: the settings (and the start-up that needs them)
    // go on.
    if (!text) {
        OndraEngine::Debug::LogError(
            Name("The text resource \"Credits\" is missing: no credits").Get());
        credits = Name("");
        return;
    }
    credits = text->get_text();
}

// With 41 stored, both the field and the preference become 42. Without the key the field's own
// starting value is raised instead. With 2147483647 stored, the count is written back unchanged.
void Settings::IncrementNumSessions() {
    if (PlayerPrefs::HasKey(Name(NUM_SESSIONS_ID).Get()))
        _numSessions = PlayerPrefs::GetInt(Name(NUM_SESSIONS_ID).Get(), 0);
    // The stored count is read from the preferences file: at the top of the range it stays
    // there rather than overflowing.
    if (_numSessions < std::numeric_limits<std::int32_t>::max())
        ++_numSessions;
    PlayerPrefs::SetInt(Name(NUM_SESSIONS_ID).Get(), _numSessions);
}

void Settings::ShowLicense() {
    OndraEngine::Application::OpenURL(Name(LICENSE_URL).Get());
}

void Settings::ShowForum() {
    OndraEngine::Application::OpenURL(Name(FORUM_URL).Get());
}

void Settings::ShowLegal() {
    OndraEngine::Application::OpenURL(Name(LEGAL_URL).Get());
}

void Settings::ShowMoreGames() {
    if (_handleMoreGames)
        _handleMoreGames->Invoke();
}

void Settings::SaveLocal() {
    // Only sound and music are kept: the notification switch is neither saved here nor loaded
    // below, so it is on in every new Settings.
    SaveSwitch(_isSoundEnabled, SETTINGS_SOUND_ID);
    SaveSwitch(_isMusicEnabled, SETTINGS_MUSIC_ID);
}

void Settings::LoadLocal() {
    // No call to ApplySound or ApplyMusic is needed here, because the handlers subscribed in New
    // run when a switch's value changes.
    LoadSwitch(_isSoundEnabled, SETTINGS_SOUND_ID);
    LoadSwitch(_isMusicEnabled, SETTINGS_MUSIC_ID);
}

ferrox::StringRef Settings::get_gameVersion() {
    return ferrox::NewString(OndraBuildSystem::BuildInfo::bundleShortVersionString());
}

ferrox::StringRef Settings::get_buildTag() {
    return ferrox::NewString(OndraBuildSystem::BuildInfo::buildTag());
}

void RegisterSettingsClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IFacebookLogin>(image, kSettingsNamespace);
    ferrox::RegisterInterface<IIssueToSupport>(image, kSettingsNamespace);
    ferrox::RegisterInterface<ISettings>(image, kSettingsNamespace);
    ferrox::RegisterEnum<IssueType>(image, kSettingsNamespace, "IssueType");
    ferrox::RegisterClass<Settings>(image, kSettingsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
