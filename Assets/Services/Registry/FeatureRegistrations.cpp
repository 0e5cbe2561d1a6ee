/*
 * Fills the container with factories for the backend ports, the request facade, the alliance and
 * war digests and the set-up of invitation mails. The factories look up what they need in the
 * container when they run, so a service they name has to be registered by then and not before
 * these registrations. The offline setting picks the port and is also handed to the facade and the
 * digests as they are built. One player digest stands behind several interfaces, and the war
 * digest is built over that same object. Bound delegates put off a lookup until they are invoked,
 * which keeps services that need each other from being built in a circle.
 */
#include "Services/Registry/FeatureRegistrations.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Orders/PipelineRegistration.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Alliances/AllianceDigest.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/OfflineEmulation.h"
#include "Services/Registry/RegistryTools.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Registry {

namespace {

using namespace Tools;
namespace VornOn = ClientKit::VornOn;
namespace Ops = Game::Operators;
using Game::Model::Rules::PlayRules;

// Shared by both digest builders, so the player's own alliance and any other alliance get the same
// value.
constexpr std::int32_t kDefaultHistoryPageSize = 100;

// The signed-in player's id, read when the factory runs.
ferrox::StringRef PlayerId(DI::Container* c) {
    // Asks for the plain port, so the id comes from the online or the offline port, whichever the
    // setting selects at that moment.
    ObjectRef port = c->Resolve<VornOn::IVornOnPort>();
    ferrox::Ref<VornOn::VornOnPlayerInfo> info = As<VornOn::IVornOnPort>(port)->PlayerInfo();
    // Without player info the id is null, and a digest built then is handed that null. Code that
    // needs the id must not resolve a digest before the player is known.
    return info ? info->PlayerId : ferrox::StringRef();
}

// The name must be "offline" or "online", the two names VornOnPortsRegistration enters.
ObjectRef ResolvePort(DI::Container* c, const char* name) {
    return c->Resolve<VornOn::IVornOnPort>(Name(name));
}

// The backend environment of the loaded configuration; raises the holder's error before it.
ferrox::Ref<VornOn::VornOnEnvironment> ConfiguredEnvironment(DI::Container* c) {
    ferrox::Ref<Configuration::ClientCfg> cfg = c->Resolve<Services::ClientConfiguration>()->Get();
    // A missing section is raised as a script exception instead of being followed as a null
    // pointer. The VornOnEnvironment preset catches it and falls back to a default; the online
    // port's provider does not, so there the error reaches whoever asks for the environment.
    if (!cfg->Network)
        ferrox::Throw<System::NullReferenceException>("the configuration has no Network section");
    if (!cfg->Network->VornOnEnvironment)
        ferrox::Throw<System::NullReferenceException>(
            "the configuration's Network section has no VornOnEnvironment");
    return cfg->Network->VornOnEnvironment;
}

} // namespace

// Describes a class as a registrator and marks it as a default one. A new registration needs its
// line here, its declaration in the header and its RegisterClass call at the end of this file.
#define VORN_DESCRIBE_REGISTRATION(Name)                                                           \
    FERROX_DESCRIBE(Name) {                                                                        \
        builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());                                 \
        builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());                  \
    }

VORN_DESCRIBE_REGISTRATION(VornOnPortsRegistration)
VORN_DESCRIBE_REGISTRATION(VornOnPresetsRegistration)
VORN_DESCRIBE_REGISTRATION(VornOnRequestsRegistration)
VORN_DESCRIBE_REGISTRATION(AlliancesRegistration)
VORN_DESCRIBE_REGISTRATION(MailboxRegistration)
VORN_DESCRIBE_REGISTRATION(PlayOrdersRegistration)
VORN_DESCRIBE_REGISTRATION(DebugRegistration)
VORN_DESCRIBE_REGISTRATION(HelpShiftRegistration)

FERROX_DESCRIBE(PlayerAllianceDigestFactory) {}
// The descriptions of the two delegates stay empty: they add no interface or attribute to the
// delegate base named in their class declarations.
FERROX_DESCRIBE(WarfareDigestFactory) {}

void VornOnPortsRegistration::Register(DI::Container* container) {
    // The backend client reads and writes messages by their type codes: the table is entered
    // once the image's classes are registered (done once per process).
    Vorn::Vornon::RegisterVornonMessageCodes();
    Vorn::Vornon::RegisterServiceMessageCodes();
    // Both ports are registered by name, which leaves the plain IVornOnPort free for the preset
    // that chooses between them. This one is given a timer and no environment, so building it does
    // not touch the configuration.
    container
        ->Register<VornOn::IVornOnPort>(Name("offline"),
                                        [](ContainerRef c) {
                                            return AsObject(VornOn::VornOnPortOffline::New(
                                                c->Resolve<ClientKit::Common::ITimer>()));
                                        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<VornOn::IVornOnPort>(
            Name("online"),
            [](ContainerRef c) {
                // The environment is read at each call, so the port follows the document.
                auto environment = VornOn::EnvironmentProvider::Bind(
                    c, [](DI::Container* from) { return ConfiguredEnvironment(from); });
                // Binding the provider reads no configuration; an error for a missing document or
                // section comes out when the provider is invoked.
                return AsObject(
                    VornOn::VornOnPort::New(environment, c->Resolve<ClientKit::Common::ITimer>(),
                                            c->Resolve<ClientKit::Issues::IIssueDispatcher>()));
            })
        ->Scoped(DI::Scope::Hierarchy);
}

void VornOnPresetsRegistration::Register(DI::Container* container) {
    // The plain port follows the offline setting: offline, nothing may reach a backend (the
    // online port would try to authenticate against the document's environment).
    container->Register<VornOn::IVornOnPort>([](ContainerRef c) {
        // Without a Scoped lifetime the choice is made again at each resolve, while the named
        // ports are one object per hierarchy. Two resolves under the same setting therefore give
        // the same port, and a resolve after the setting changes gives the other one. Code that
        // keeps the reference keeps the earlier choice.
        return ResolvePort(c.Get(), Offline(c.Get()) ? "offline" : "online");
    });
    // A bool has no type of its own to be found by, so the name is what identifies it; the same
    // goes for the string below.
    container->Register<bool>(Name(kUseOfflineEmulation),
                              [](ContainerRef) { return UseOfflineEmulation(); });
    container->Register<VornOn::VornOnEnvironment>([](ContainerRef c) {
        // Covers a configuration that is not loaded yet as well as one that lacks a section. The
        // fallback is not kept: each resolve tries the configuration again, so the first one after
        // the load gets the real environment.
        try {
            return ConfiguredEnvironment(c.Get());
        } catch (const ferrox::ScriptException&) {
            return VornOn::VornOnEnvironment::New();
        }
    });
    // Goes through the forgiving registration above, so before the configuration is loaded this
    // gives the default environment's id instead of raising an error.
    container->Register<System::String>(Name(kMainCgsId), [](ContainerRef c) {
        ferrox::Ref<VornOn::VornOnEnvironment> environment =
            c->Resolve<VornOn::VornOnEnvironment>();
        return environment->MainCgsId;
    });
}

void VornOnRequestsRegistration::Register(DI::Container* container) {
    // The facade takes the alliance digest factory and not a digest. NewAllianceDigest itself
    // resolves IVornOnRequests, so resolving a digest here would lead back to this unfinished
    // facade; resolving the factory only binds a delegate. The offline setting is read once, when
    // the facade is built.
    container
        ->Register<Ops::IVornOnRequests>([](ContainerRef c) {
            return AsObject(Ops::VornOnRequests::New(
                c->Resolve<ClientKit::Operations::IOperationsQueue>(),
                c->Resolve<ClientKit::Common::IFactoryFactory>(), c->Resolve<PlayRules>(),
                c->Resolve<ClientKit::Common::ISerializer>(),
                c->Resolve<Services::AllianceDigestFactory>(Name(kAllianceDigestFactory)),
                Offline(c.Get())));
        })
        ->Scoped(DI::Scope::Hierarchy);
}

namespace {

// Compared with NewAllianceDigest, the player's digest also gets the port, the push transmitter,
// the broadcasts listener, the screen command and the game events. C++ leaves the order of the
// arguments open, so no resolve may count on another having run first; allianceName can be moved
// because no other argument reads it.
ObjectRef NewPlayerAllianceDigest(DI::Container* c, ferrox::StringRef allianceName) {
    return AsObject(Services::PlayerAllianceDigest::New(
        PlayerId(c), c->Resolve<PlayRules>(), c->Resolve<Ops::IVornOnRequests>(),
        c->Resolve<Ops::IChatService>(), std::move(allianceName), kDefaultHistoryPageSize,
        c->Resolve<ClientKit::Operations::IOperationsQueue>(),
        c->Resolve<ClientKit::Common::IFactoryFactory>(), Offline(c),
        c->Resolve<VornOn::IVornOnPort>(), c->Resolve<ClientKit::Common::ISerializer>(),
        c->Resolve<ClientKit::Orders::IOrderLogger>(),
        c->Resolve<ClientKit::Pushes::IClientPushTransmitter>(),
        c->Resolve<ClientKit::Pushes::IBroadcastsListener>(),
        c->Resolve<ClientKit::Reference::IReference>(), c->Resolve<Services::DigestScreenCommand>(),
        c->Resolve<ClientKit::Common::ITimeProvider>(),
        c->Resolve<Services::Analytics::GameEvents>()));
}

// Builds a new digest at each call and keeps none: asking twice for the same alliance name gives
// two objects. It is given no push or broadcast source.
ObjectRef NewAllianceDigest(DI::Container* c, ferrox::StringRef allianceName) {
    return AsObject(Services::AllianceDigest::New(
        PlayerId(c), c->Resolve<PlayRules>(), c->Resolve<Ops::IVornOnRequests>(),
        c->Resolve<Ops::IChatService>(), std::move(allianceName), kDefaultHistoryPageSize,
        c->Resolve<ClientKit::Operations::IOperationsQueue>(),
        c->Resolve<ClientKit::Common::IFactoryFactory>(), Offline(c),
        c->Resolve<ClientKit::Common::ISerializer>(), c->Resolve<ClientKit::Orders::IOrderLogger>(),
        c->Resolve<ClientKit::Reference::IReference>(),
        c->Resolve<ClientKit::Common::ITimeProvider>()));
}

// Only playerDigest comes from the caller. The bastion and alliance warfare orders are resolved
// here and lead to the container's own player digest, so a caller that passes some other digest
// gets a war digest whose orders still go to the container's one.
ObjectRef NewWarfareDigest(DI::Container* c, ObjectRef playerDigest) {
    return AsObject(Ops::WarfareDigest::New(
        PlayerId(c), std::move(playerDigest), c->Resolve<Ops::IBastionOrders>(),
        c->Resolve<Ops::IAllianceWarfareOrders>(),
        c->Resolve<Services::AllianceDigestFactory>(Name(kAllianceDigestFactory)),
        c->Resolve<PlayRules>(), c->Resolve<Ops::IVornOnRequests>(),
        c->Resolve<ClientKit::Reference::IReference>(), c->Resolve<ClientKit::Common::ITimer>(),
        c->Resolve<ClientKit::Operations::IOperationsQueue>(),
        c->Resolve<ClientKit::Common::IFactoryFactory>(),
        c->Resolve<ClientKit::Common::ISerializer>(), c->Resolve<ClientKit::Orders::IOrderLogger>(),
        c->Resolve<Services::Analytics::GameEvents>(), Offline(c)));
}

} // namespace

void AlliancesRegistration::Register(DI::Container* container) {
    // What is shared across the hierarchy is the delegate, not its result: each Invoke runs
    // NewPlayerAllianceDigest again.
    container
        ->Register<PlayerAllianceDigestFactory>([](ContainerRef c) {
            return PlayerAllianceDigestFactory::Bind(c, &NewPlayerAllianceDigest);
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Services::AllianceDigestFactory>(
            Name(kAllianceDigestFactory),
            [](ContainerRef c) {
                return Services::AllianceDigestFactory::Bind(c, &NewAllianceDigest);
            })
        ->Scoped(DI::Scope::Hierarchy);
    // Scoped is what makes the player's digest a single object, since the factory behind it would
    // build another at each resolve. Code that wants the shared digest must resolve this interface
    // and not invoke the factory.
    container
        ->Register<Services::IPlayerAllianceDigest>([](ContainerRef c) {
            return c->Resolve<PlayerAllianceDigestFactory>()->Invoke(ferrox::StringRef());
        })
        ->Scoped(DI::Scope::Hierarchy);
    // A second name for the digest above. It has to go through IPlayerAllianceDigest: invoking the
    // factory here would give the orders a digest of their own, apart from the one the rest of the
    // game uses.
    container
        ->Register<Ops::IAllianceOrders>(
            [](ContainerRef c) { return ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()); })
        ->Scoped(DI::Scope::Hierarchy);
    // Resolving the getter builds no digest; the lookup happens when it is invoked. A service the
    // digest depends on can therefore hold the getter without starting a circular build. Each call
    // gives the same scoped digest.
    container
        ->Register<Getter>(Name(kPlayerAllianceDigestGetter),
                           [](ContainerRef c) {
                               return Getter::Bind(c, [](DI::Container* from) {
                                   return ObjectRef(
                                       from->Resolve<Services::IPlayerAllianceDigest>());
                               });
                           })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<WarfareDigestFactory>(
            [](ContainerRef c) { return WarfareDigestFactory::Bind(c, &NewWarfareDigest); })
        ->Scoped(DI::Scope::Hierarchy);
    // Resolving the war digest also builds the player's digest if the hierarchy has none yet. The
    // argument passed here and the two order interfaces resolved in NewWarfareDigest are then one
    // and the same object.
    container
        ->Register<Ops::IWarfareDigest>([](ContainerRef c) {
            return c->Resolve<WarfareDigestFactory>()->Invoke(
                ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()));
        })
        ->Scoped(DI::Scope::Hierarchy);
    // Shares the Getter type with the player digest's getter, so the name alone keeps the two
    // registrations apart.
    container
        ->Register<Getter>(Name(kWarfareDigestGetter),
                           [](ContainerRef c) {
                               return Getter::Bind(c, [](DI::Container* from) {
                                   return ObjectRef(from->Resolve<Ops::IWarfareDigest>());
                               });
                           })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Ops::IBastionOrders>(
            [](ContainerRef c) { return ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()); })
        ->Scoped(DI::Scope::Hierarchy);
    // The war digest's view of the same object (its alliance orders).
    container
        ->Register<Ops::IAllianceWarfareOrders>(
            [](ContainerRef c) { return ObjectRef(c->Resolve<Services::IPlayerAllianceDigest>()); })
        ->Scoped(DI::Scope::Hierarchy);
}

void MailboxRegistration::Register(DI::Container* container) {
    container
        ->Register<Ops::GameMailSetupDelegate>([](ContainerRef c) {
            return Ops::GameMailSetupDelegate::Bind(
                c, [](DI::Container* from, ferrox::Ref<Game::Model::Mailing::GameMail> mail) {
                    // The cast gives null for any other kind of mail, and for a null mail too;
                    // both return false before anything is resolved, so ordinary mail never causes
                    // a digest to be built.
                    auto* invite =
                        dynamic_cast<Game::Model::Mailing::AllianceInviteMail*>(mail.Get());
                    if (!invite)
                        return false;
                    // The services are looked up as an invitation is set up, not when the delegate
                    // is bound, so the delegate can exist before the mailbox or the digest does.
                    // The result is whatever Setup reports.
                    return invite->Setup(from->Resolve<Services::IPlayerAllianceDigest>(),
                                         from->Resolve<Ops::IAllianceOrders>(),
                                         from->Resolve<Ops::IMailbox>());
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
}

// Registers nothing directly: the first call enters the client kit's executor services, the second
// the game's own pipeline services.
void PlayOrdersRegistration::Register(DI::Container* container) {
    ClientKit::Orders::RegisterOrderExecutorServices(container);
    Game::Orders::RegisterClientPipelineServices(container);
}

// These two are described and entered in the image like the others, so they can be run as
// registrations, with no effect on the container.
void DebugRegistration::Register(DI::Container*) {}
void HelpShiftRegistration::Register(DI::Container*) {}

// Describing a class does not enter it in the image; that happens here. The two delegate types are
// listed along with the registrations because the alliance factories create objects of them.
void RegisterFeatureRegistrationClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Registry";
    ferrox::RegisterClass<PlayerAllianceDigestFactory>(image, ns);
    ferrox::RegisterClass<WarfareDigestFactory>(image, ns);
    ferrox::RegisterClass<VornOnPortsRegistration>(image, ns);
    ferrox::RegisterClass<VornOnPresetsRegistration>(image, ns);
    ferrox::RegisterClass<AlliancesRegistration>(image, ns);
    ferrox::RegisterClass<VornOnRequestsRegistration>(image, ns);
    ferrox::RegisterClass<MailboxRegistration>(image, ns);
    ferrox::RegisterClass<PlayOrdersRegistration>(image, ns);
    ferrox::RegisterClass<DebugRegistration>(image, ns);
    ferrox::RegisterClass<HelpShiftRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::Registry
