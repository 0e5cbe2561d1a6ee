// Vorn.ClientKit.Pushes.ClientPush: the base of the game's pushes from the game server, with the
// player it is for and the state patches to apply, in order. Its JSON form carries the concrete
// class in a leading "@type" member, as do the patches.
#pragma once

#include "ClientKit/Orders/StatePatch.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Pushes {

using StatePatchList = Plexa::Collections::Generic::LinqList<ferrox::Ref<Orders::StatePatch>>;

#define VORN_CLIENTPUSH_FIELDS(F)                                                                  \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::ClientKit::Pushes::StatePatchList>, statePatches, ferrox::kFieldPublic)

class ClientPush : public System::Object {
    FERROX_CLASS(ClientPush, System::Object)
public:
    VORN_CLIENTPUSH_FIELDS(FERROX_DECLARE_FIELD)

    ClientPush() = default;
    // A new empty patch list; then the player id; then the patch appended.
    void Ctor();
    void Ctor(ferrox::StringRef player);
    void Ctor(ferrox::StringRef player, ferrox::Ref<Orders::StatePatch> patch);
    void AddPatch(ferrox::Ref<Orders::StatePatch> patch);
};

} // namespace Vorn::ClientKit::Pushes
