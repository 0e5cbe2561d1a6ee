// The game services the order facade calls, declared as far as the facade uses them; the game
// services' events hub and player-preferences wrapper grow them to their full form and register
// them (tests pass these or doubles).
// - GameEvents: the analytics events the facade raises, each a plain multicast callback raised
//   only when it has subscribers.
// - IPlayerPrefsWrapper: the player preferences; PlayerPrefsWrapper answers it through the
//   engine's PlayerPrefs (the platform's preferences store).
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

using ResetUserHandler = System::Action<>;
using PvpMatchmakingStartedHandler = System::Action<>;
// (reason): "NOT_FOUND" or "SERVER".
using PvpMatchmakingFailedHandler = System::Action<ferrox::StringRef>;

#define VORN_GAMEEVENTS_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ResetUserHandler>, OnResetUser,                      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::PvpMatchmakingStartedHandler>,                       \
      OnPvpMatchmakingStarted, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::PvpMatchmakingFailedHandler>,                        \
      OnPvpMatchmakingFailed, ferrox::kFieldPublic)

// Vorn.Tarnwick.Services.GameEvents (the facade's part of it).
class GameEvents final : public System::Object {
    FERROX_CLASS(GameEvents, System::Object)
public:
    VORN_GAMEEVENTS_FIELDS(FERROX_DECLARE_FIELD)
    GameEvents() = default;
    static ferrox::Ref<GameEvents> New();
};

// Vorn.Tarnwick.Services.IPlayerPrefsWrapper (the facade's part of it).
class IPlayerPrefsWrapper {
    FERROX_INTERFACE(IPlayerPrefsWrapper)
public:
    virtual ~IPlayerPrefsWrapper() = default;
    // Deletes every player preference.
    virtual void DeleteAll() = 0;
};

// The preferences through OndraEngine.PlayerPrefs.
class PlayerPrefsWrapper final : public System::Object, public IPlayerPrefsWrapper {
    FERROX_CLASS(PlayerPrefsWrapper, System::Object)
public:
    PlayerPrefsWrapper() = default;
    static ferrox::Ref<PlayerPrefsWrapper> New();
    void DeleteAll() override;
};

// GameEvents, IPlayerPrefsWrapper, PlayerPrefsWrapper.
void RegisterPlayOrdersSeamClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
