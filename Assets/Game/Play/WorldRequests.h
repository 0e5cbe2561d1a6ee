// Vorn.Tarnwick.Game.Play.WorldRequests: IWorldRequests over the operations queue and the
// command factories.
#pragma once

#include "Game/Play/IWorldRequests.h"

namespace Vorn::Tarnwick::Game::Play {

// The single list of the fields: the class declares them from it and the description in
// WorldRequests.cpp records the same list, so a field added here reaches both.
#define VORN_WORLDREQUESTS_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)

class WorldRequests final : public System::Object, public IWorldRequests {
    FERROX_CLASS(WorldRequests, System::Object)
public:
    VORN_WORLDREQUESTS_FIELDS(FERROX_DECLARE_FIELD)
    WorldRequests() = default;
    // dispatcher: the IOperationsQueue; commandFactory: the IFactoryFactory.
    static ferrox::Ref<WorldRequests> New(ferrox::Ref<System::Object> dispatcher,
                                          ferrox::Ref<System::Object> commandFactory);
    // A null onResponse is accepted. A stored factory that is not an IFactoryFactory makes this
    // throw a NullReferenceException.
    void GetMap(ferrox::StringRef locationId,
                ferrox::Ref<Commands::TextMapHandler> onResponse) override;
};

} // namespace Vorn::Tarnwick::Game::Play
