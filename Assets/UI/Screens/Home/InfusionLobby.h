// Vorn.Tarnwick.Services.IInfusionLobby: the shared boss lobby, held by the container under the
// name "BossLobby": the player's active bosses as the lobby last received them, the bosses the
// player may join, the best kill times, the time until the player may create a boss again, the
// fetches, and the event raised when a fetch has been applied. The home screen reads the first
// and the event; the boss screens (BossLobby) implement it all. The members past the home
// screen's have empty defaults so that the home screen's doubles need not grow.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Infusions {
class InfusionRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
class InfusionInfo;
}

namespace Vorn::Tarnwick::Services {

using LobbyRequestFinishedHandler = System::Action<>;
using LobbyInfoList = ::Vorn::Plexa::Collections::Generic::LinqList<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Infusions::InfusionInfo>>;
using LobbyBestTimes = ::Vorn::Plexa::Collections::Generic::LinqDictionary<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Infusions::InfusionRef>, std::int32_t>;

class IInfusionLobby {
    FERROX_INTERFACE(IInfusionLobby)
public:
    virtual ~IInfusionLobby() = default;
    // The active bosses' infos as objects (null or empty before the first answer).
    virtual ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>
    get_activeInfoList() = 0;
    virtual void add_OnRequestFinished(ferrox::Ref<LobbyRequestFinishedHandler> handler) = 0;
    virtual void remove_OnRequestFinished(ferrox::Ref<LobbyRequestFinishedHandler> handler) = 0;

    // The same active bosses, typed (null before the first answer).
    virtual ferrox::Ref<LobbyInfoList> get_activeInfos() { return nullptr; }
    // The bosses the player may join: the alliance's, then public ones.
    virtual ferrox::Ref<LobbyInfoList> get_joinInfoList() { return nullptr; }
    // The best kill time of each boss prototype, in milliseconds.
    virtual ferrox::Ref<LobbyBestTimes> get_bestTimeMS() { return nullptr; }
    // Seconds until the player may create a boss again; never below 0.
    virtual std::int32_t get_timeToUnlock() { return 0; }
    virtual void RequestActiveInfusions() {}
    // RequestActiveInfusions at most once in five seconds.
    virtual void RequestCreationAbbility() {}
    virtual void RequestJoinInfusions() {}
    virtual bool HasAnyCreatedByMe() { return false; }
};

void RegisterInfusionLobbyInterface(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
