// The feature registrations of Vorn.Tarnwick.Registry: the backend ports and their presets, the
// backend request facade, the alliance and war digests, the mailbox's mail set-up, the order
// executor with the client's pipeline, and two registrations that register nothing. Each is a
// default registration class the process-wide container runs once; every service they give a
// lifetime is one object for the container hierarchy.
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

// (alliance name, null for the player's own) -> a new PlayerAllianceDigest.
class PlayerAllianceDigestFactory final
    : public ferrox::corlib::DelegateImpl<PlayerAllianceDigestFactory, ferrox::Ref<System::Object>,
                                          ferrox::StringRef> {
    FERROX_CLASS(PlayerAllianceDigestFactory, System::MulticastDelegate)
public:
    PlayerAllianceDigestFactory() = default;
};

// (the player's alliance digest) -> a new WarfareDigest over it.
class WarfareDigestFactory final
    : public ferrox::corlib::DelegateImpl<WarfareDigestFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<System::Object>> {
    FERROX_CLASS(WarfareDigestFactory, System::MulticastDelegate)
public:
    WarfareDigestFactory() = default;
};

// The names of the deferred getters (functions without parameters share one delegate type, so
// the container tells them apart by name).
inline constexpr const char* kPlayerAllianceDigestGetter = "IPlayerAllianceDigest";
inline constexpr const char* kWarfareDigestGetter = "IWarfareDigest";
// An alliance's digest by its name: the function has the shape of the configuration loads'
// analytics factory, so it is kept by name.
inline constexpr const char* kAllianceDigestFactory = "AllianceDigestFactory";
inline constexpr const char* kUseOfflineEmulation = "useOfflineEmulation";
inline constexpr const char* kMainCgsId = "mainCgsId";

#define VORN_TARNWICK_REGISTRATION(Name)                                                           \
    class Name final : public System::Object, public DI::IRegistrator {                            \
        FERROX_CLASS(Name, System::Object)                                                         \
    public:                                                                                        \
        Name() = default;                                                                          \
        void Register(DI::Container* container) override;                                          \
    };

// IVornOnPort "offline" (a VornOnPortOffline over ITimer) and "online" (a VornOnPort over the
// loaded configuration's backend environment, ITimer and IIssueDispatcher).
VORN_TARNWICK_REGISTRATION(VornOnPortsRegistration)
// The plain IVornOnPort (the one named by the offline setting, see OfflineEmulation.h), the bool
// "useOfflineEmulation", the VornOnEnvironment of the loaded configuration (the default one
// before it) and "mainCgsId"; none of them cached.
VORN_TARNWICK_REGISTRATION(VornOnPresetsRegistration)
// IVornOnRequests.
VORN_TARNWICK_REGISTRATION(VornOnRequestsRegistration)
// The alliance digest factories, the player's digest (also IAllianceOrders and IBastionOrders),
// the war digest and their deferred getters.
VORN_TARNWICK_REGISTRATION(AlliancesRegistration)
// GameMailSetupDelegate: an alliance invitation gets the player's digest, IAllianceOrders and
// IMailbox; any other mail is left alone.
VORN_TARNWICK_REGISTRATION(MailboxRegistration)
// The order executor and its pipeline: the client kit's executor, builder and register
// factories over the client's step, steps and targets factories.
VORN_TARNWICK_REGISTRATION(PlayOrdersRegistration)
VORN_TARNWICK_REGISTRATION(DebugRegistration)
VORN_TARNWICK_REGISTRATION(HelpShiftRegistration)

void RegisterFeatureRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry
