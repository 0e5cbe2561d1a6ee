// Vorn.ClientKit.VornOn.IVornOnPort: the game's one handle on the backend service. It starts
// the backend client, keeps it ticking every frame, authenticates and re-authenticates, and
// tells the game when the player is authenticated. Two implementations: VornOnPort (online) and
// VornOnPortOffline (offline emulation).
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Vornon {
class Vornon;
}

namespace Vorn::ClientKit::VornOn {

using AuthenticatedHandler = System::Action<>;

#define VORN_VORNONPLAYERINFO_FIELDS(F)                                                            \
    F(ferrox::StringRef, PlayerId, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, PlayerNick, ferrox::kFieldPublic)

// The authenticated player; a record made afresh for every question, so the caller owns it.
class VornOnPlayerInfo final : public System::Object {
    FERROX_CLASS(VornOnPlayerInfo, System::Object)
public:
    VORN_VORNONPLAYERINFO_FIELDS(FERROX_DECLARE_FIELD)
    VornOnPlayerInfo() = default;
    static ferrox::Ref<VornOnPlayerInfo> New(ferrox::StringRef id, ferrox::StringRef nick);
};

#define VORN_VORNONENVIRONMENT_FIELDS(F)                                                           \
    F(ferrox::StringRef, GameId, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, MainCgsId, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, EdgeUri, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, StoreId, ferrox::kFieldPublic)

// The backend coordinates of this build: "none", "none", "none" and "APP_STORE" until the
// client configuration says otherwise.
class VornOnEnvironment final : public System::Object {
    FERROX_CLASS(VornOnEnvironment, System::Object)
public:
    VORN_VORNONENVIRONMENT_FIELDS(FERROX_DECLARE_FIELD)
    VornOnEnvironment() = default;
    void Ctor();
    static ferrox::Ref<VornOnEnvironment> New();
};

class IVornOnPort {
    FERROX_INTERFACE(IVornOnPort)
public:
    virtual ~IVornOnPort() = default;
    // Raised after every successful authentication.
    virtual void add_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) = 0;
    virtual void remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) = 0;
    // The backend facade (Vornon/Facade/Vornon.h): the one its factory gives.
    virtual Vornon::Vornon* VornOn() = 0;
    virtual ferrox::Ref<VornOnPlayerInfo> PlayerInfo() = 0;
    virtual bool Authenticated() = 0;
    // Starts the backend client and authenticates.
    virtual void Init() = 0;
    // The backend client has been started.
    virtual bool Initialized() = 0;
    virtual void SetServerTime(System::DateTime utcTime) = 0;
};

// The port behind an object; InvalidCastException when the object is none or no port.
IVornOnPort& AsPort(System::Object* port);

} // namespace Vorn::ClientKit::VornOn
