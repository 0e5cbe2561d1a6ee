/*
 * Fills the container with the game's rules, time, push, mail, chat, purchase, notification and
 * analytics services. Registration stores factories, and a factory looks up its dependencies in
 * the container when its key is resolved, so the links between services are found by type or by
 * name. Where a service has a backend and a local form, a plain key forwards to one of two named
 * keys according to the offline flag. Commands of the user interface and values with a late or
 * circular dependency are passed as delegates bound to the container, which look them up when
 * invoked.
 */
#include "Services/Registry/ServiceRegistrations.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Reference/ReferenceConverter.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Chat/VornOnChatRoomRequests.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Game/Rules/Logger/GameLogger.h"
#include "Game/Rules/PlayRules/ChatTerms.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Localization/Strings.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/AnalyticsData.h"
#include "Services/Analytics/AnalyticsSender.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "Services/Analytics/Tracker/AnalyticsTracker.h"
#include "Services/Chat/ChatRoomHistory.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/GameTimer/GameTimer.h"
#include "Services/Issues/IssuesRegistration.h"
#include "Services/Leaderboards/LeaderboardService.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/PlayTime/PlayTime.h"
#include "Services/Prefs/PlayerPrefsWrapper.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "Services/Purchases/IAPService.h"
#include "Services/Pushes/ClientPushHandler.h"
#include "Services/Registry/FeatureRegistrations.h"
#include "Services/Registry/RegistryTools.h"
#include "Storage/StorageManager.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Registry {

namespace {

using namespace Tools;
namespace Ops = Game::Operators;
namespace CK = ClientKit;
using Game::Model::Rules::PlayRules;

// Registers the plain key as the "offline" or "online" one, chosen at its first resolve.
template <class T> void RegisterOnlineOrOffline(DI::Container* container) {
    container
        ->Register<T>([](ContainerRef c) {
            // Works only if T is also registered under both names, spelled exactly like this. With
            // the flag on, resolving ITimeProvider without a name asks for the "offline" key and
            // returns the PlayTimeOffline object.
            return c->Resolve<T>(Name(Offline(c.Get()) ? "offline" : "online"));
        })
        ->Scoped(DI::Scope::Hierarchy);
}

// The rooms speak to the backend through the queries' chat face (none offline, where no room
// joins).
ObjectRef RoomRequestsOf(DI::Container* c) {
    ObjectRef queries = c->Resolve<Ops::IVornOnRequests>();
    // A null query service is returned as it is, so the room is still built and receives null in
    // place of the request adapter.
    return queries ? AsObject(Ops::VornOnChatRoomRequests::New(queries)) : queries;
}

// Builds one room per call. ChatRoomFactory binds this function to the container, so the services
// below are looked up when a room is made and not when the factory is. That matters for the chat
// service: its own construction resolves ChatRoomFactory, and resolving it while making the
// factory would go round in a circle.
ferrox::Ref<Ops::BaseChatRoom>
NewChatRoom(DI::Container* c, Game::Model::Chat::RoomType type, ferrox::StringRef name,
            std::int32_t maxEntries, ferrox::Ref<Game::Model::Chat::PlayerShortcut> interlocutor,
            ObjectRef history) {
    ferrox::Ref<PlayRules> rules = c->Resolve<PlayRules>();
    // The rooms speak to the order facade through its chat face.
    ObjectRef orders =
        AsObject(Game::Play::PlayOrdersChatOrders::New(c->Resolve<Game::Play::IPlayOrders>()));
    ObjectRef port = c->Resolve<CK::VornOn::IVornOnPort>();
    ObjectRef time = c->Resolve<CK::Common::ITimeProvider>();
    ObjectRef filter = c->Resolve<Ops::IProfanityFilter>();
    ObjectRef digest = c->Resolve<Services::IPlayerAllianceDigest>();
    const bool offline = Offline(c);
    switch (type) {
    case Game::Model::Chat::RoomType::Private:
        // A private room is tied to one other player, so it takes the interlocutor and the chat
        // service. It gets no room requests, screen command or timer, which the two other cases
        // need.
        return ferrox::Ref<Ops::BaseChatRoom>(
            Ops::PrivateChatRoom::New(interlocutor, name, maxEntries, rules, orders, port, time,
                                      history, c->Resolve<Ops::IChatService>(), filter, digest,
                                      offline)
                .Get());
    // The general room has a class of its own and is therefore not told its type; the interlocutor
    // argument is ignored here and in the default case.
    case Game::Model::Chat::RoomType::General:
        return ferrox::Ref<Ops::BaseChatRoom>(
            Ops::GeneralChatRoom::New(name, maxEntries, rules, orders, RoomRequestsOf(c),
                                      c->Resolve<Ops::EnableScreenCommand>(),
                                      c->Resolve<CK::Common::ITimer>(), port, time, history, filter,
                                      digest, offline)
                .Get());
    // The remaining room types share one class, which receives the type as its first argument. A
    // new RoomType value lands here unless it gets its own case.
    default:
        return ferrox::Ref<Ops::BaseChatRoom>(
            Ops::ChatRoom::New(type, name, maxEntries, rules, orders, RoomRequestsOf(c),
                               c->Resolve<Ops::EnableScreenCommand>(),
                               c->Resolve<CK::Common::ITimer>(), port, time, history, filter,
                               digest, offline)
                .Get());
    }
}

namespace Shell = UIIoC::Game::Common;
namespace Play = Game::Play;

// The services take the shell's commands as plain actions; each forwards to the command the
// container holds when it is invoked (the scene layout registers them once it is loaded).
ferrox::Ref<System::Action<bool>> EnableScreen(DI::Container* c) {
    // A service can hold this action before the shell's command exists, because only invoking it
    // performs the lookup. The container travels as the bound first argument, which lets the
    // lambda stay free of captures.
    return System::Action<bool>::Bind(ContainerRef(c), [](DI::Container* from, bool enable) {
        from->Resolve<Shell::EnableScreenCommand>()->Invoke(enable);
    });
}

// Forwards the five arguments unchanged, including onClose, so the tutorial's follow-up action
// goes straight to the shell's dialog command.
ferrox::Ref<Play::ShowTutorialDialogCommand> ShowTutorialDialog(DI::Container* c) {
    return Play::ShowTutorialDialogCommand::Bind(
        ContainerRef(c), [](DI::Container* from, ferrox::StringRef label, ferrox::StringRef text,
                            Play::TutorialTypes::DialogAgent agent, bool block,
                            ferrox::Ref<System::Action<>> onClose) {
            from->Resolve<Shell::ShowTutorialDialogCommand>()->Invoke(label, text, agent, block,
                                                                      onClose);
        });
}

// One body serves the arrow and the blink: both shell commands accept an element and an id, and
// both are handed to the tutorial as the same delegate type. The template argument alone decides
// which of them is looked up.
template <class ShellCommand>
ferrox::Ref<Play::ShowTutorialArrowCommand> PointAt(DI::Container* c) {
    return Play::ShowTutorialArrowCommand::Bind(
        ContainerRef(c),
        [](DI::Container* from, Play::TutorialTypes::UIElement element, ferrox::StringRef id) {
            from->Resolve<ShellCommand>()->Invoke(element, id);
        });
}

ferrox::Ref<Play::ShowTutorialTextboxCommand> ShowTutorialTextbox(DI::Container* c) {
    return Play::ShowTutorialTextboxCommand::Bind(
        ContainerRef(c), [](DI::Container* from, ferrox::StringRef text,
                            ferrox::Ref<OndraEngine::GameObject> anchor) {
            from->Resolve<Shell::ShowTutorialTextboxCommand>()->Invoke(text, anchor);
        });
}

ferrox::Ref<Play::HideTutorialTextboxCommand> HideTutorialTextbox(DI::Container* c) {
    return Play::HideTutorialTextboxCommand::Bind(ContainerRef(c), [](DI::Container* from) {
        from->Resolve<Shell::HideTutorialTextboxCommand>()->Invoke();
    });
}

} // namespace

// Turns the age of a stamp into a short text in three steps: a date from one full day on, hours
// and minutes above one hour, otherwise minutes. Both arguments must be on the same clock, in UTC,
// since they are subtracted directly and the stamp is converted to local time only for the date. A
// stamp 26 hours old gives its local short date.
ferrox::StringRef TimeStampText(System::DateTime now, System::DateTime stamp) {
    const System::TimeSpan ago = now - stamp;
    if (ago.TotalDays() >= 1.0)
        return stamp.ToLocalTime().ToString("d");
    std::string text;
    // The test is strict, so an age of exactly one hour falls to the minutes branch and reads "60m
    // ago". For 3 hours 25 minutes, TotalHours is about 3.42 and is cut to 3, while Minutes is the
    // remainder 25, giving "3h 25m ago". In the last branch the cast also cuts, so 40 seconds read
    // "0m ago".
    if (ago.TotalHours() > 1.0)
        text = std::to_string(static_cast<std::int64_t>(ago.TotalHours())) + "h " +
               std::to_string(ago.Minutes()) + "m ago";
    else
        text = std::to_string(static_cast<std::int64_t>(ago.TotalMinutes())) + "m ago";
    return ferrox::NewString(text);
}

// Describes a registration class to the runtime: it implements IRegistrator and carries the
// default-registrator attribute. A class described without this macro would lack both in its
// metadata, even if its C++ base is right.
#define VORN_DESCRIBE_REGISTRATION(Name)                                                           \
    FERROX_DESCRIBE(Name) {                                                                        \
        builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());                                 \
        builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());                  \
    }

VORN_DESCRIBE_REGISTRATION(SystemRegistrations)
VORN_DESCRIBE_REGISTRATION(SerializersRegistration)
VORN_DESCRIBE_REGISTRATION(PlayRulesRegistration)
VORN_DESCRIBE_REGISTRATION(ServicesRegistration)

FERROX_DESCRIBE(DelegateOperationFactory) {}
FERROX_DESCRIBE(TimeStampToLocalizedString) {}
FERROX_DESCRIBE(ICoroutineStarter) {
    (void)builder;
}

// Wraps the native starter in a ferrox object, which gives it a type that can serve as a container
// key. The value comes in by copy or move and is then moved into the key, so the key holds its own
// share of it.
ferrox::Ref<ICoroutineStarter> ICoroutineStarter::New(Value starter) {
    auto key = ferrox::New<ICoroutineStarter>();
    key->value = std::move(starter);
    return key;
}

void SystemRegistrations::Register(DI::Container* container) {
    CK::Common::RegisterSystemServices(container);
}

void SerializersRegistration::Register(DI::Container* container) {
    // The setup is filled in completely before it is handed over at the end, so the general
    // serializer code learns about the game's classes through this structure alone.
    CK::Common::SerializerSetup setup;
    // The game's own script classes: the image this registration was registered into.
    setup.module = ferrox::ClassOf<SerializersRegistration>()->image;
    setup.polymorphicBases = ::Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
    // Last, the analytics mission contexts (saved in the analytics context file).
    setup.polymorphicBases.push_back(ferrox::ClassOf<Services::Analytics::MissionContext>());
    // The setup passes the reference as a plain object, and the cast to the interface happens
    // here. An object that does not implement IReference reaches the converter as null.
    setup.referenceConverter = [](System::Object* reference) {
        return ferrox::Ref<JSON::JSONConverter>(
            CK::Reference::ReferenceConverter::New(
                dynamic_cast<CK::Reference::IReference*>(reference))
                .Get());
    };
    CK::Common::RegisterSerializers(container, setup);
}

// Registers two pairs of keys in which the second key resolves the first instead of building an
// object of its own: the writer is the reference, and PlayRules is the IPlayInfo. Within the
// shared scope both keys of a pair therefore lead to the same state.
void PlayRulesRegistration::Register(DI::Container* container) {
    container
        ->Register<CK::Reference::IReference>(
            [](ContainerRef) { return AsObject(ferrox::New<CK::Reference::Reference>()); })
        ->Scoped(DI::Scope::Hierarchy);
    // Must stay an alias of IReference. With an instance of its own, what is written through this
    // key would not be seen by the rules and the other readers.
    container
        ->Register<CK::Reference::IReferenceWriter>(
            [](ContainerRef c) { return ObjectRef(c->Resolve<CK::Reference::IReference>()); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Game::Model::Rules::IPlayInfo>([](ContainerRef c) {
            // These two locals keep their objects alive through the construction below, which is
            // given raw pointers from the casts.
            ObjectRef reference = c->Resolve<CK::Reference::IReference>();
            ObjectRef time = c->Resolve<CK::Common::ITimeProvider>();
            // The end of the tutorial is the offer service's (resolved when it ends: it reads the
            // client configuration).
            auto onTutorialEnd = System::Action<>::Bind(c, [](DI::Container* from) {
                // The offer service is held in a local for the length of the call, because As
                // returns a plain pointer that owns nothing.
                ObjectRef offers = from->Resolve<Services::IPlayHavenService>();
                As<Services::IPlayHavenService>(offers)->TutorialEnd();
            });
            ferrox::Ref<PlayRules> rules =
                PlayRules::New({}, dynamic_cast<CK::Reference::IReference*>(reference.Get()),
                               dynamic_cast<CK::Common::ITimeProvider*>(time.Get()), onTutorialEnd);
            // The tutorial's steps steer the rules' tutorial; the entity names read through the
            // text lookup; the game action log listens to the rules.
            Game::Model::Tutorial::Steps::TutorialSteps::Install(rules.Get(), onTutorialEnd);
            Localization::Strings::InstallAsReferenceResolver();
            ObjectRef log = c->Resolve<CK::Orders::IFileOrderReponseLogger>(Name(kGameLogger));
            Game::Model::Logger::GameLogger::New(
                rules, dynamic_cast<CK::Orders::IFileOrderReponseLogger*>(log.Get()));
            // The tutorial steps, the name resolver and the log are attached inside the factory,
            // before the object is returned. Whoever resolves the rules first thus gets them
            // complete, whichever of the two keys is used.
            return AsObject(rules);
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<PlayRules>([](ContainerRef c) {
            // Goes back from the interface to the class. This holds because the IPlayInfo factory
            // creates a PlayRules; if another implementation were registered there, the cast would
            // give null and so would this key.
            ObjectRef rules = c->Resolve<Game::Model::Rules::IPlayInfo>();
            return ferrox::Ref<PlayRules>(dynamic_cast<PlayRules*>(rules.Get()));
        })
        ->Scoped(DI::Scope::Hierarchy);
}

// Stores the factories of the game services. Since dependencies are looked up at resolve time, a
// factory may name a key that is registered further down, as the online time provider does with
// GameEvents. What must be avoided is a circle, in which two factories resolve each other while
// they are being built.
void ServicesRegistration::Register(DI::Container* container) {
    // The services' "enable the screen" action (pushes, time, chat, digests): the shell's command.
    container->Register<System::Action<bool>>([](ContainerRef c) { return EnableScreen(c.Get()); });
    // The issues table, the dispatcher over the shell's two dialog commands, the issue factory
    // and the resynchronisations (registration classes the container does not run by itself).
    ferrox::New<IssuesRegistration>()->Register(container);
    ferrox::New<IssuesHandlingRegistration>()->Register(container);
    // Operations queues (the main one and the named ones it runs).
    CK::VornOn::RegisterQueueServices(container);
    // The inner lambda works from its argument alone, so it is made with Static and not bound to
    // the container. Each call wraps the given action in a new operation.
    container->Register<DelegateOperationFactory>([](ContainerRef) {
        return DelegateOperationFactory::Static([](ferrox::Ref<System::Action<>> action) {
            return AsObject(CK::Operations::DelegateOperation::New(std::move(action)));
        });
    });
    // Pushes.
    RegisterOnlineOrOffline<CK::Pushes::IClientPushTransmitter>(container);
    // The name is what the plain key above asks for, so renaming it here alone would break the
    // choice between the two transmitters.
    container
        ->Register<CK::Pushes::IClientPushTransmitter>(
            Name("online"),
            [](ContainerRef c) {
                return AsObject(CK::Pushes::ClientPushTransmitter::New(
                    c->Resolve<CK::VornOn::IVornOnPort>(), c->Resolve<CK::Common::ISerializer>()));
            })
        ->Scoped(DI::Scope::Hierarchy);
    // Takes no dependencies, so choosing the offline transmitter does not resolve the port or the
    // serializer.
    container
        ->Register<CK::Pushes::IClientPushTransmitter>(
            Name("offline"),
            [](ContainerRef) { return AsObject(CK::Pushes::ClientPushTransmitterOffline::New()); })
        ->Scoped(DI::Scope::Hierarchy);
    // The scope applies to the getter, not to what it returns: each call builds a new push handler
    // from the services resolved at that moment. A caller that needs one handler over time has to
    // keep the reference it received.
    container
        ->Register<Getter>(Name(kClientPushHandlerFactory),
                           [](ContainerRef c) {
                               return Getter::Bind(c, [](DI::Container* from) {
                                   return AsObject(Services::ClientPushHandler::New(
                                       from->Resolve<CK::Pushes::IClientPushTransmitter>(),
                                       from->Resolve<PlayRules>(),
                                       from->Resolve<Game::Play::IPlayOrders>(),
                                       from->Resolve<CK::Common::ITimeProvider>(),
                                       from->Resolve<CK::Issues::ResyncClient>(),
                                       from->Resolve<CK::VornOn::IVornOnPort>()));
                               });
                           })
        ->Scoped(DI::Scope::Hierarchy);
    // The listener gets its subscribe and unsubscribe orders through two delegates from a channel
    // name, which keeps the game's order classes out of the ClientKit constructor call.
    container
        ->Register<CK::Pushes::IBroadcastsListener>([](ContainerRef c) {
            return AsObject(CK::Pushes::EdgeBroadcastsListener::New(
                c->Resolve<CK::VornOn::IVornOnPort>(),
                c->Resolve<CK::Operations::IOperationsQueueFactory>(),
                c->Resolve<CK::Common::IFactoryFactory>(),
                CK::Pushes::ChannelOrderFactory::Static([](ferrox::StringRef channel) {
                    // The new order is held by a temporary until the end of the statement, and the
                    // base-class reference takes its share before that temporary goes.
                    return ferrox::Ref<CK::Orders::Order>(
                        Game::Model::Orders::SubscribeBroadcastOrder::New(channel).Get());
                }),
                CK::Pushes::ChannelOrderFactory::Static([](ferrox::StringRef channel) {
                    return ferrox::Ref<CK::Orders::Order>(
                        Game::Model::Orders::UnsubscribeBroadcastOrder::New(channel).Get());
                })));
        })
        ->Scoped(DI::Scope::Hierarchy);
    // As with the push handler, a call creates a new timer object, so calling the getter twice
    // gives two independent ones.
    container
        ->Register<Getter>(Name(kGameTimerFactory),
                           [](ContainerRef c) {
                               return Getter::Bind(c, [](DI::Container* from) {
                                   return AsObject(Services::GameTimer::New(
                                       from->Resolve<CK::Common::ITimer>(),
                                       from->Resolve<PlayRules>(),
                                       from->Resolve<Services::IPlayerAllianceDigest>(),
                                       from->Resolve<Services::IPlayerPrefsWrapper>()));
                               });
                           })
        ->Scoped(DI::Scope::Hierarchy);
    // Time.
    RegisterOnlineOrOffline<CK::Common::ITimeProvider>(container);
    // PlayRules must not be added to these dependencies. The rules resolve ITimeProvider while
    // they are built, so the two factories would call each other without end.
    container
        ->Register<CK::Common::ITimeProvider>(
            Name("online"),
            [](ContainerRef c) {
                return AsObject(Services::PlayTime::New(
                    c->Resolve<CK::Operations::IOperationsQueue>(),
                    c->Resolve<CK::Common::IFactoryFactory>(), c->Resolve<CK::Common::ITimer>(),
                    c->Resolve<Services::EnableScreenCommand>(),
                    c->Resolve<CK::VornOn::IVornOnPort>(),
                    c->Resolve<Services::Analytics::GameEvents>()));
            })
        ->Scoped(DI::Scope::Hierarchy);
    // Needs neither queue nor port, so the rules, which resolve a time provider, can be built
    // offline without bringing those in for it.
    container
        ->Register<CK::Common::ITimeProvider>(
            Name("offline"),
            [](ContainerRef) { return AsObject(ferrox::New<CK::Common::PlayTimeOffline>()); })
        ->Scoped(DI::Scope::Hierarchy);

    // Game services. One purchase service for the process: the store's events are class-wide.
    container
        ->Register<Services::IAPService>([](ContainerRef c) {
            // The purchase service receives this handler at construction, but the dialog command
            // is looked up only once a purchase completes, when the shell is expected to have
            // registered it.
            auto onPurchase = Services::IAPTransactionHandler::Bind(
                c, [](DI::Container* from, ferrox::Ref<Services::IAPTransaction> transaction) {
                    // A null transaction and every state other than COMPLETE end here without a
                    // dialog.
                    if (!transaction ||
                        transaction->state != Services::IAPTransaction::State::COMPLETE)
                        return;
                    // The dialog is given an empty action and not null, so closing it has
                    // something to invoke and does nothing more.
                    from->Resolve<UIIoC::Game::Common::MessageDialogCommand>()->Invoke(
                        Name("PURCHASE COMPLETE"), Name("SUCCESS"),
                        System::Action<>::Static([] {}));
                });
            return Services::IAPService::New(
                c->Resolve<PlayRules>(), c->Resolve<CK::Operations::IOperationsQueue>(),
                c->Resolve<CK::Common::IFactoryFactory>(), c->Resolve<CK::Reference::IReference>(),
                onPurchase, c->Resolve<Services::Analytics::GameEvents>(),
                c->Resolve<CK::Issues::ResyncClient>());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Services::LeaderboardService>([](ContainerRef c) {
            return Services::LeaderboardService::New(
                c->Resolve<PlayRules>(), c->Resolve<Game::Play::IPlayOrders>(),
                Game::Play::LeaderboardFinished::Static(
                    [](ferrox::Ref<Game::Play::PlayOrdersTypes::PlayerEntry>,
                       ferrox::Ref<Game::Model::Reference::Prizes::RewardRef>) {}));
        })
        ->Scoped(DI::Scope::Hierarchy);
    // Unlike the push handler and timer getters, this one creates nothing itself: it returns the
    // container's leaderboard service, so repeated calls share one object. The getter only delays
    // building it until it is first wanted.
    container
        ->Register<Getter>(Name(kLeaderboardServiceFactory),
                           [](ContainerRef c) {
                               return Getter::Bind(c, [](DI::Container* from) {
                                   return AsObject(from->Resolve<Services::LeaderboardService>());
                               });
                           })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Ops::IMailbox>([](ContainerRef c) {
            // The offline flag is read at this point and passed in as a value, so it has to be
            // settled before the mailbox is first resolved.
            return AsObject(Ops::Mailbox::New(
                20, c->Resolve<CK::Operations::IOperationsQueue>(),
                AsObject(Ops::FactoryMailCommands::New(c->Resolve<CK::Common::IFactoryFactory>())),
                c->Resolve<CK::Operations::IOperationsQueueFactory>(),
                c->Resolve<Ops::GameMailSetupDelegate>(), c->Resolve<CK::Common::ISerializer>(),
                c->Resolve<CK::VornOn::IVornOnPort>(), Offline(c.Get())));
        })
        ->Scoped(DI::Scope::Hierarchy);
    // Built over the same IMailbox key that the chat service resolves, so both work on one mailbox
    // within the scope.
    container
        ->Register<Services::CombinedMail>(
            [](ContainerRef c) { return Services::CombinedMail::New(c->Resolve<Ops::IMailbox>()); })
        ->Scoped(DI::Scope::Hierarchy);
    // Rooms and their histories are handed over as factories, so resolving the chat service does
    // not itself call NewChatRoom from here. The game server's identity is fetched with TryResolve
    // because it may not be registered; the service is then still created, with a null identity.
    container
        ->Register<Ops::IChatService>([](ContainerRef c) {
            ferrox::Ref<Ops::ChatService> chat = Ops::ChatService::New(
                c->Resolve<PlayRules>(),
                AsObject(
                    Game::Play::PlayOrdersChatOrders::New(c->Resolve<Game::Play::IPlayOrders>())),
                c->Resolve<Ops::IMailbox>(), c->Resolve<CK::Common::ISerializer>(),
                c->Resolve<CK::VornOn::IVornOnPort>(), c->Resolve<CK::Common::ITimeProvider>(),
                c->Resolve<Ops::ChatRoomFactory>(), c->Resolve<Ops::ChatRoomHistoryFactory>(),
                Offline(c.Get()));
            // Alliance pushes in the notification room count only when the game server sent
            // them: without its identity the service drops every one.
            chat->SetGameServerId(c->TryResolve<System::String>(ferrox::NewString(kMainCgsId)));
            return AsObject(chat);
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Game::Model::Chat::ChatRules>([](ContainerRef c) {
            return Game::Model::Chat::ChatRules::New(c->Resolve<PlayRules>());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Game::Play::Tutorial>([](ContainerRef c) {
            ferrox::Ref<PlayRules> rules = c->Resolve<PlayRules>();
            // The rules are passed twice, once by their class and once as a plain object, and both
            // refer to the same instance. The two digests go in as getters, so they are not
            // resolved merely because the tutorial is.
            return Game::Play::Tutorial::New(
                rules, ObjectRef(rules.Get()), c->Resolve<Game::Play::IPlayOrders>(),
                c->Resolve<Getter>(Name(kPlayerAllianceDigestGetter)),
                c->Resolve<Getter>(Name(kWarfareDigestGetter)), ShowTutorialDialog(c.Get()),
                PointAt<Shell::ShowTutorialArrowCommand>(c.Get()),
                PointAt<Shell::ShowTutorialBlinkCommand>(c.Get()), ShowTutorialTextbox(c.Get()),
                HideTutorialTextbox(c.Get()), System::Action<>::Bind(c, [](DI::Container* from) {
                    // The nickname dialog is optional: when no action of that name is registered,
                    // the lookup gives null and the step passes without effect.
                    if (auto show = from->TryResolve<System::Action<>>(Name("ShowChangeNickname")))
                        show->Invoke();
                }));
        })
        ->Scoped(DI::Scope::Hierarchy);
    // Bind fills the first parameter of NewChatRoom with the container, and the remaining ones
    // become the arguments a caller of the factory supplies.
    container
        ->Register<Ops::ChatRoomFactory>(
            [](ContainerRef c) { return Ops::ChatRoomFactory::Bind(c, &NewChatRoom); })
        ->Scoped(DI::Scope::Hierarchy);
    // Here the serializer and the timer are resolved once, when the factory is made, and serve all
    // histories it creates. The room factory above differs in looking its services up at each
    // call.
    container
        ->Register<Ops::ChatRoomHistoryFactory>([](ContainerRef c) {
            return Services::MakeChatRoomHistoryFactory(c->Resolve<CK::Common::ISerializer>(),
                                                        c->Resolve<CK::Common::ITimer>(),
                                                        ferrox::StringRef());
        })
        ->Scoped(DI::Scope::Hierarchy);
    CK::Notifications::RegisterNotificationServices(container);
    // This notification factory is given the container because it works with registered services;
    // the alliance and warfare factories below are made without it.
    container
        ->Register<Notifications::PlayRulesNotificationFactory>(
            Name(kPlayRulesNotificationFactory),
            [](ContainerRef c) { return Notifications::MakePlayRulesNotificationFactory(c); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Notifications::AllianceNotificationFactory>(
            Name(kAllianceNotificationFactory),
            [](ContainerRef) { return Notifications::MakeAllianceNotificationFactory(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Notifications::WarfareNotificationFactory>(
            Name(kWarfareNotificationFactory),
            [](ContainerRef) { return Notifications::MakeWarfareNotificationFactory(); })
        ->Scoped(DI::Scope::Hierarchy);
    // This delegate is scoped to the container, while its neighbours are scoped to the hierarchy.
    // The container it was resolved from is the one it is bound to and later asks for the time.
    container
        ->Register<TimeStampToLocalizedString>([](ContainerRef c) {
            return TimeStampToLocalizedString::Bind(
                c, [](DI::Container* from, System::DateTime stamp) {
                    // Resolved at each call, and held in a local because the cast below yields a
                    // pointer that owns nothing. The current time comes from the game's time
                    // provider and not from the device clock directly, so the ages shown agree
                    // with the time the rules use.
                    ObjectRef time = from->Resolve<CK::Common::ITimeProvider>();
                    return TimeStampText(
                        dynamic_cast<CK::Common::ITimeProvider*>(time.Get())->GetUtcTime(), stamp);
                });
        })
        ->Scoped(DI::Scope::Container);
    container
        ->Register<Ops::IProfanityFilter>([](ContainerRef) {
            ferrox::Ref<Services::ProfanityFilter> filter = Services::ProfanityFilter::New();
            // Runs before the filter leaves the factory, so no chat room can receive one that has
            // not been initialised.
            filter->Init();
            return AsObject(filter);
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Services::IPlayerPrefsWrapper>(
            [](ContainerRef) { return AsObject(Services::PlayerPrefsWrapper::New()); })
        ->Scoped(DI::Scope::Hierarchy);
    CK::Orders::RegisterOrderLoggerServices(container);
    // Analytics: the sender factory reads the configuration's two sections when it is called;
    // the tracker builds its parameter sets over itself and asks the factory for its sender.
    container
        ->Register<Services::Analytics::AnalyticsSenderFactory>([](ContainerRef c) {
            // Resolving this key already resolves the client configuration, so it should not
            // happen before that configuration is available.
            return Services::Analytics::MakeAnalyticsSenderFactory(
                c->Resolve<Services::ClientConfiguration>(), c->Resolve<CK::Common::ISerializer>());
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Services::Analytics::IAnalyticsTracker>([](ContainerRef c) {
            namespace A = Services::Analytics;
            // Breaks two dependencies. The analytics data needs the tracker, which does not exist
            // yet, so the tracker passes itself in when it asks for its sender. The sender factory
            // is looked up at that moment too, so this registration does not resolve the client
            // configuration just to build the tracker.
            auto senders =
                A::TrackerSenderFactory::Bind(c, [](DI::Container* from, ObjectRef tracker) {
                    return from->Resolve<A::AnalyticsSenderFactory>()->Invoke(
                        A::AnalyticsData::New(tracker.Get()));
                });
            // The settings are optional: TryResolve passes null when none are registered, while
            // the other services here are required.
            return AsObject(A::AnalyticsTracker::New(
                senders, c->Resolve<A::GameEvents>(), c->Resolve<CK::Reference::IReference>(),
                c->Resolve<CK::VornOn::IVornOnPort>(), c->Resolve<CK::Common::ITimer>(),
                c->Resolve<CK::Common::ISerializer>(), c->TryResolve<Services::ISettings>()));
        })
        ->Scoped(DI::Scope::Hierarchy);
    RegisterPlatformServiceWrappers(container);
    // The online time provider, the purchase service and the analytics tracker are all built with
    // this object. The hierarchy scope lets them meet on one instance; with separate instances,
    // what one of them raises would not reach the others.
    container
        ->Register<Services::Analytics::GameEvents>(
            [](ContainerRef) { return Services::Analytics::GameEvents::New(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<ICoroutineStarter>([](ContainerRef) {
            // The starter is created inside a shared pointer, so code that takes the value out of
            // the key can keep the starter alive on its own.
            return ICoroutineStarter::New(
                std::make_shared<AsyncOperations::Coroutines::CoroutineStarter>());
        })
        ->Scoped(DI::Scope::Hierarchy);
}

// Has to run before SerializersRegistration::Register, which reads the image its class was
// registered into. A class added to this source needs both a description above and a line here.
void RegisterServiceRegistrationClasses(ferrox::Image& image) {
    // The runtime's dotted spelling of the C++ namespace, shared by all the registrations below.
    constexpr const char* ns = "Vorn.Tarnwick.Registry";
    ferrox::RegisterClass<DelegateOperationFactory>(image, ns);
    ferrox::RegisterClass<TimeStampToLocalizedString>(image, ns);
    ferrox::RegisterClass<ICoroutineStarter>(image, ns);
    ferrox::RegisterClass<SystemRegistrations>(image, ns);
    ferrox::RegisterClass<SerializersRegistration>(image, ns);
    ferrox::RegisterClass<PlayRulesRegistration>(image, ns);
    ferrox::RegisterClass<ServicesRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::Registry
