// Vorn.Tarnwick.Services.IInfusionLobby as far as the home screen reads it: the player's active
// bosses as the lobby last received them, and the event raised when a lobby request finishes.
// The container holds the lobby under the name "BossLobby"; the boss screens complete it.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

using LobbyRequestFinishedHandler = System::Action<>;

class IInfusionLobby {
    FERROX_INTERFACE(IInfusionLobby)
public:
    virtual ~IInfusionLobby() = default;
    // The active bosses' infos (null or empty before the first answer).
    virtual ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>
    get_activeInfoList() = 0;
    virtual void add_OnRequestFinished(ferrox::Ref<LobbyRequestFinishedHandler> handler) = 0;
    virtual void remove_OnRequestFinished(ferrox::Ref<LobbyRequestFinishedHandler> handler) = 0;
};

void RegisterInfusionLobbyInterface(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
