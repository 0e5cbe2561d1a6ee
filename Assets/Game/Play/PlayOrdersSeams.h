// The game service the order facade calls, declared as far as the facade uses it; the game
// services' player-preferences wrapper grows it to its full form and registers it (tests pass
// this or doubles). The events the facade raises are the game-event hub's (Services/Events).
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

// IPlayerPrefsWrapper, PlayerPrefsWrapper.
void RegisterPlayOrdersSeamClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
