// The player preferences the order facade uses (the cheat's user reset deletes them all),
// declared at this lowest layer calling them in their full form. The game services implement
// them (Services::PlayerPrefsWrapper, Assets/Services/Prefs, over the engine's PlayerPrefs);
// tests derive doubles from NullPlayerPrefsMembers. The events the facade raises are the
// game-event hub's (Services/Events).
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

using PrefsChangedHandler = System::Action<>;

// Vorn.Tarnwick.Services.IPlayerPrefsWrapper. Every write goes to the preferences store first
// and then raises OnChanged.
class IPlayerPrefsWrapper {
    FERROX_INTERFACE(IPlayerPrefsWrapper)
public:
    virtual ~IPlayerPrefsWrapper() = default;
    virtual void add_OnChanged(ferrox::Ref<PrefsChangedHandler> value) = 0;
    virtual void remove_OnChanged(ferrox::Ref<PrefsChangedHandler> value) = 0;
    // 0 when absent.
    virtual std::int32_t GetInt(ferrox::StringRef key) = 0;
    virtual void SetInt(ferrox::StringRef key, std::int32_t value) = 0;
    // Stores the value read (0 when absent) plus delta and returns it.
    virtual std::int32_t AddDelta(ferrox::StringRef key, std::int32_t delta) = 0;
    // 0 when absent.
    virtual float GetFloat(ferrox::StringRef key) = 0;
    virtual void SetFloat(ferrox::StringRef key, float value) = 0;
    // Deletes every player preference.
    virtual void DeleteAll() = 0;
    virtual void SetString(ferrox::StringRef key, ferrox::StringRef value) = 0;
    // None when absent.
    virtual ferrox::StringRef GetString(ferrox::StringRef key) = 0;
    // Marks what a new player owns or can already use as seen, once per installation;
    // playInfo: the IPlayInfo (the play rules).
    virtual void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object> playInfo) = 0;
};

// Answers every member with nothing (no value, no event); doubles override what they need.
class NullPlayerPrefsMembers : public IPlayerPrefsWrapper {
public:
    void add_OnChanged(ferrox::Ref<PrefsChangedHandler>) override {}
    void remove_OnChanged(ferrox::Ref<PrefsChangedHandler>) override {}
    std::int32_t GetInt(ferrox::StringRef) override { return 0; }
    void SetInt(ferrox::StringRef, std::int32_t) override {}
    std::int32_t AddDelta(ferrox::StringRef, std::int32_t delta) override { return delta; }
    float GetFloat(ferrox::StringRef) override { return 0.0f; }
    void SetFloat(ferrox::StringRef, float) override {}
    void DeleteAll() override {}
    void SetString(ferrox::StringRef, ferrox::StringRef) override {}
    ferrox::StringRef GetString(ferrox::StringRef) override { return {}; }
    void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>) override {}
};

// IPlayerPrefsWrapper.
void RegisterPlayOrdersSeamClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
