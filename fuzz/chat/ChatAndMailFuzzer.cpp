// Fuzzes what other players and the backend put into the chat and the mailbox: a mode byte, then
// text. Mode bit 0 clear: the text is a backend room message, handed to the chat service for the
// general room, the alliance room and the alliance notification room from another player and from
// the local player. Bit 0 set: the text is a mail body, merged by the mailbox from a page and as a
// pushed mail, from the game (no sender) and from another player (bit 1 picks the sender kind
// first); accepted private chat mail then reaches the chat service. Every outcome must be a
// message shown, a message dropped or a script error, never a crash.
#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/StateRegistration.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Chat/testing/StandInChatRoomHistory.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

namespace FuzzChat {

using namespace Vorn::Tarnwick::Game::Operators;

// Reads noon UTC on 1 March 2026 on every call, so a result that depends on the time is the same
// each time an input is replayed.
class FixedClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime GetUtcTime() override {
        // The seeds are dated around this moment: the chat text carries exactly 12:00:00, while
        // the application push carries 12:10:00, ten minutes ahead of the clock.
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    // Reports a usable time from the start, since no time request made here ever completes.
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        // The finished callback is dropped and no operation is returned, so a caller must not
        // count on being called back.
        return nullptr;
    }
    // The one clock is shared by all inputs through the fixture, so ignoring the new time keeps
    // one input from shifting it for the next.
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

// The local player's connection as the chat and mailbox code sees it: signed in and initialized
// from the first call, with no step needed to get there.
class Port final : public System::Object, public Vorn::ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(Port, System::Object)
public:
    Port() = default;
    // Handlers are not kept, so the authenticated event never fires from this port; code under
    // test has to read Authenticated() instead.
    void add_onAuthenticated(ferrox::Ref<Vorn::ClientKit::VornOn::AuthenticatedHandler>) override {}
    void
    remove_onAuthenticated(ferrox::Ref<Vorn::ClientKit::VornOn::AuthenticatedHandler>) override {}
    // There is no backend client object behind the port, so a path that needs one gets null.
    Vorn::Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<Vorn::ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        // The id "me" is also one of the senders used in LLVMFuzzerTestOneInput. The two must stay
        // equal, or no room message would come from the local player any more.
        return Vorn::ClientKit::VornOn::VornOnPlayerInfo::New(ferrox::NewString("me"),
                                                              ferrox::NewString("Me"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// Answers every backend request at once: joins succeed, channels are assigned, sends pass, mail
// commands are made and dropped.
class Backend final : public System::Object,
                      public ChatRoomRequests,
                      public ChatOrders,
                      public IMailCommands {
    // Holds no state, so a single instance serves every session. Where a callback is run, it runs
    // inside the request itself, before the request returns to its caller.
    FERROX_CLASS(Backend, System::Object)
public:
    Backend() = default;
    void JoinRoom(ferrox::StringRef, ferrox::Ref<ChatDone> onJoined,
                  ferrox::Ref<ChatFailed>) override {
        // Joining completes within the call. Open depends on this, because messages are delivered
        // right after it with nothing in between to wait for a reply. The check allows a caller to
        // pass no callback.
        if (onJoined)
            onJoined->Invoke();
    }
    void LeaveRoom(ferrox::StringRef, ferrox::Ref<ChatDone>, ferrox::Ref<ChatFailed>) override {}
    // The message goes nowhere and neither callback is run, so the sender learns of no success and
    // no failure.
    void SendRoomMessage(ferrox::StringRef, ferrox::Ref<TextMessage>, ferrox::Ref<ChatDone>,
                         ferrox::Ref<ChatFailed>) override {}
    void GetPlayersInRoom(ferrox::StringRef, ferrox::Ref<PlayersReceived>,
                          ferrox::Ref<ChatFailed>) override {}
    void GetGeneralChatRoomName(ferrox::StringRef prefix, ferrox::Ref<RoomNameAssigned> onResponse,
                                ferrox::Ref<ChatFailed>) override {
        // Hands the prefix back unchanged as the room's name, with no channel number added. The
        // general room therefore bears exactly the name the caller asked with, which the literal
        // "General@[en]" in the entry point has to match.
        if (onResponse)
            onResponse->Invoke(prefix);
    }
    void SendPrivateChatMail(ferrox::Ref<Vorn::Tarnwick::Game::Model::Mailing::PrivateChatMail>,
                             ferrox::Ref<ChatDone>, ferrox::Ref<ChatFailed>) override {}
    void BlockChatUser(ferrox::StringRef, ferrox::Ref<PlayerBlocked>,
                       ferrox::Ref<ChatFailed>) override {}
    void UnblockChatUser(ferrox::StringRef, ferrox::Ref<ChatDone>,
                         ferrox::Ref<ChatFailed>) override {}
    ferrox::Ref<System::Object> GetMail(ferrox::Ref<Vorn::Vornon::GetMailRequest>,
                                        ferrox::Ref<GetMailReply>,
                                        ferrox::Ref<CommandFailed>) override {
        // No page of mail is ever delivered through this route; mail enters the mailbox only from
        // the calls in LLVMFuzzerTestOneInput and the empty list reported in Open.
        return nullptr;
    }
    ferrox::Ref<System::Object> GetInboxStatus(ferrox::Ref<Vorn::Vornon::GetInboxStatusRequest>,
                                               ferrox::Ref<InboxStatusReply>,
                                               ferrox::Ref<CommandFailed>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> MarkMailAsRead(ferrox::Ref<Vorn::Vornon::MarkMailAsReadRequest>,
                                               ferrox::Ref<MarkMailAsReadReply>,
                                               ferrox::Ref<CommandFailed>) override {
        // The only mail command here that returns an operation object; the other five return null.
        // Its reply callback is not run either.
        return ferrox::Ref<System::Object>(
            Vorn::ClientKit::Operations::EmptyOperation::New().Get());
    }
    ferrox::Ref<System::Object>
    MarkMailMessagesAsRead(ferrox::Ref<Vorn::Vornon::MarkMailMessagesAsReadRequest>,
                           ferrox::Ref<MarkMailMessagesAsReadReply>,
                           ferrox::Ref<CommandFailed>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> DeleteMail(ferrox::Ref<Vorn::Vornon::DeleteMailRequest>,
                                           ferrox::Ref<DeleteMailReply>,
                                           ferrox::Ref<CommandFailed>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    DeleteReadMailMessages(ferrox::Ref<Vorn::Vornon::DeleteReadMailMessagesRequest>,
                           ferrox::Ref<DeleteReadMailMessagesReply>,
                           ferrox::Ref<CommandFailed>) override {
        return nullptr;
    }
};

// The interface is named here as well as in the C++ base list. Keep the two lists in step when a
// base is added or removed.
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}
FERROX_DESCRIBE(Port) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::VornOn::IVornOnPort>());
}
// Three interfaces for the three C++ bases: the same object is passed as room requests, as chat
// orders and as mail commands in Open.
FERROX_DESCRIBE(Backend) {
    builder.AddInterface(ferrox::ClassOf<ChatRoomRequests>());
    builder.AddInterface(ferrox::ClassOf<ChatOrders>());
    builder.AddInterface(ferrox::ClassOf<IMailCommands>());
}

} // namespace FuzzChat

namespace {

using namespace Vorn;
using namespace Vorn::Tarnwick::Game::Operators;
namespace Rules = Vorn::Tarnwick::Game::Model::Rules;

// Puts all the classes the chat, mail, rules and serialization code works with into one image.
// StartRuntimeOrAbort receives it by pointer, and Setup later opens the same image by its name.
void RegisterAll(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Plexa::RegisterPlexaClasses(image);
    DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    ClientKit::Common::RegisterClientKitCommonClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Orders::RegisterOrdersClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    ClientKit::Operations::RegisterOperationsClasses(image);
    ClientKit::Common::RegisterTimerClasses(image);
    ClientKit::Issues::RegisterIssuesClasses(image);
    UI::GameActions::RegisterGameActionClasses(image);
    ClientKit::VornOn::RegisterVornOnClasses(image);
    Tarnwick::Game::Model::RegisterModelClasses(image);
    Tarnwick::Game::Model::State::RegisterStateClasses(image);
    Tarnwick::Game::Model::State::RegisterPlayStateClasses(image);
    Rules::RegisterPlayRulesClasses(image);
    Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    RegisterMailboxClasses(image);
    RegisterChatRoomClasses(image);
    RegisterChatHistoryClasses(image);
    RegisterChatServiceClasses(image);
    // The harness's own classes go into the same image, since Setup creates them with ferrox::New
    // like any other runtime class. A new one has to be added here too.
    ferrox::RegisterClass<FuzzChat::FixedClock>(image, "Fuzz");
    ferrox::RegisterClass<FuzzChat::Port>(image, "Fuzz");
    ferrox::RegisterClass<FuzzChat::Backend>(image, "Fuzz");
}

// The smallest reference data this harness loads. Setup looks up the GameRef record by the id
// "default", so that id must stay.
const char* kRecords = R"(<reference><t><records>
    <r refClass="GameRef" id="default" newgame_FCLT=""/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    </records></t></reference>)";

// What is built once and kept for the whole run. Everything that an input may fill with rooms or
// mail lives in Session instead and is made anew for each input.
struct Fixture {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<DI::Container> container;
    // Kept as a plain object because that is how Mailbox, ChatService and the room services are
    // given it; Json() casts it when the interface itself is needed.
    ferrox::ObjectRef serializer;
    ferrox::Ref<FuzzChat::FixedClock> clock;
    ferrox::Ref<FuzzChat::Port> port;
    ferrox::Ref<FuzzChat::Backend> backend;
    ferrox::Ref<ClientKit::Common::Timer> timer;
    ferrox::Ref<Rules::PlayRules> rules;
};

// Lives at namespace scope so that the factory lambda registered in the container, which captures
// nothing, can reach it. It must be set before anything resolves IReference.
ferrox::ObjectRef g_Reference;

// Builds the fixture on the first call and returns the same one afterwards, so the first input
// bears the cost of starting the runtime. The steps depend on each other: runtime, reference data,
// container, serializer, then the rules, which need the reference and the clock.
Fixture& Setup() {
    static Fixture fixture = [] {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
        // Has to come before any runtime object or string is created, hence before everything else
        // in this lambda.
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        Fixture f;
        f.reference = ferrox::New<ClientKit::Reference::Reference>();
        const std::string xml = kRecords;
        // The span only borrows the bytes of the local string, which lives until the lambda
        // returns.
        f.reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        g_Reference = ferrox::ObjectRef(f.reference.Get());
        f.container = DI::Container::New();
        f.container->Register<ClientKit::Reference::IReference>(
            [](ferrox::Ref<DI::Container>) { return g_Reference; });
        ClientKit::Common::SerializerSetup setup;
        // The name must equal the one given to the image above, as the serializer's classes are
        // looked up in that module.
        setup.module = ferrox::OpenAssembly("Vorn.Game");
        setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
        ClientKit::Common::RegisterSerializers(f.container.Get(), setup);
        // Resolving by this key works only after RegisterSerializers has filled the container.
        f.serializer =
            f.container->Resolve<ClientKit::Common::ISerializer>(ferrox::NewString("JSON_1_0_0"));
        f.clock = ferrox::New<FuzzChat::FixedClock>();
        f.port = ferrox::New<FuzzChat::Port>();
        f.backend = ferrox::New<FuzzChat::Backend>();
        f.timer = ferrox::New<ClientKit::Common::Timer>();
        // Creating the object and running its constructor are two separate steps for this class.
        f.timer->Ctor();
        auto cfg = f.reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(
            ferrox::NewString("default"));
        f.rules = Rules::PlayRules::New(cfg, f.reference.Get(), f.clock.Get(), nullptr);
        auto state = Tarnwick::Game::Model::State::PlayState::New();
        // The rules and this play state belong to the fixture, so all sessions work with the same
        // ones.
        f.rules->AssignGame(cfg, state);
        f.rules->AssignPlayState(state);
        return f;
    }();
    return fixture;
}

// Calls Setup, so the runtime is up once this returns. The result is dereferenced at once, which
// requires the resolved serializer to implement ISerializer.
ClientKit::Common::ISerializer& Json() {
    return *dynamic_cast<ClientKit::Common::ISerializer*>(Setup().serializer.Get());
}

// A fresh mailbox and chat service with the general, alliance and notification rooms joined.
struct Session {
    ferrox::Ref<ClientKit::Operations::MainQueue> queue;
    ferrox::Ref<Mailbox> mailbox;
    ferrox::Ref<ChatService> service;
    ferrox::Ref<ChatRoomServices> services;
};

// Builds from the bottom up: the queue, the mailbox that uses it, the room services, then the chat
// service on top of them. The rooms are joined last, when all the links are in place.
Session Open(Fixture& f) {
    Session s;
    s.queue =
        ClientKit::Operations::MainQueue::New(ferrox::Ref<System::Object>(f.timer.Get()),
                                              ferrox::Ref<System::Object>(f.port.Get()), false);
    s.mailbox = Mailbox::New(20, ferrox::Ref<System::Object>(s.queue.Get()), f.backend, nullptr,
                             nullptr, f.serializer, f.port, false);
    s.services = ferrox::New<ChatRoomServices>();
    s.services->playRules = f.rules;
    s.services->playOrders = f.backend;
    s.services->vornOnRequests = f.backend;
    s.services->timer = f.timer;
    s.services->vornOnPort = f.port;
    s.services->timeProvider = f.clock;
    s.services->serializer = f.serializer;
    // The list holds one word, which also occurs in the first seed's "hello darn", so the corpus
    // starts with a text that the filter has something to find in.
    s.services->profanityFilter = WordListProfanityFilter::New({"darn"});
    s.service = ChatService::New(f.rules, f.backend, s.mailbox, f.serializer, f.port, f.clock,
                                 s.services->RoomFactory(), nullptr, false);
    // Closes a loop: the service needs the room factory from these services, and the services need
    // the service. It can only be set once the service exists, and is set before the first room is
    // joined.
    s.services->chatService = ferrox::Ref<System::Object>(s.service.Get());
    // Alliance pushes are read only from the game server's identity.
    s.service->SetGameServerId(ferrox::NewString("cgs-main"));
    // Backend answers inside the call, so no waiting is needed between these joins and the first
    // message. The id "a1" passed to the next two joins is the one that ends the alliance room
    // names in LLVMFuzzerTestOneInput.
    s.service->JoinGeneralRoom(nullptr, nullptr);
    s.service->JoinAllianceRoom(ferrox::NewString("a1"), nullptr, nullptr);
    s.service->JoinAllianceNotifcationsRoom(ferrox::NewString("a1"), nullptr, nullptr);
    // Reports a finished fetch with no mail in it, because Backend never answers a mail request by
    // itself.
    s.service->OnPrivateMailFetched(MailList::New(), nullptr);
    return s;
}

// Takes the session down in the reverse order of Open, so the service goes before the mailbox it
// was given, and the mailbox before its queue. The queue was created on the fixture's shared
// timer, which outlives the session.
void Close(Session& s) {
    s.service->Dispose();
    s.mailbox->Dispose();
    s.queue->StopTimer();
}

// Wraps the text as the backend's notice of a room message. Passing it through c_str() ends it at
// the first zero byte: the input bytes "ab", zero, "cd" arrive as "ab".
ferrox::ObjectRef RoomNotice(const char* room, const char* from, const std::string& text) {
    auto notice = ferrox::New<Vornon::ReceiveRoomMessageNotification>();
    notice->room = ferrox::NewString(room);
    notice->message = ferrox::NewString(text.c_str());
    notice->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
    notice->fromPlayerInfo->playerId = ferrox::NewString(from);
    return notice;
}

// Builds a new message for each call, always with the id "m1", so within one input the mailbox
// meets the same id repeatedly. As in RoomNotice, the body ends at its first zero byte.
ferrox::Ref<Vornon::MailMessage> Mail(const std::string& body, const char* from) {
    auto message = ferrox::New<Vornon::MailMessage>();
    message->id = ferrox::NewString("m1");
    message->body = ferrox::NewString(body.c_str());
    // Mail from the game is marked by having no player info at all, not by an empty id.
    if (from) {
        message->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
        message->fromPlayerInfo->playerId = ferrox::NewString(from);
    }
    return message;
}

// Produces the text and mail seeds with the same serializer that later reads them, so they start
// out in the form the decoder expects; the remaining ones are short literals naming other types.
void WriteSeeds(const std::string& directory) {
    auto text = Tarnwick::Game::Model::Chat::TextMessage::New(
        ferrox::NewString("hello darn"), ferrox::NewString("a1"), 2, ferrox::NewString("Wolves"),
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc));
    text->senderId = ferrox::NewString("p1");
    const std::string textJson = ferrox::ToUtf8(Json().Serialize(text).Get());
    auto mail = Tarnwick::Game::Model::Mailing::PrivateChatMail::New(
        Tarnwick::Game::Model::Mailing::MailTypes::GeneralMessage(text.Get()),
        ferrox::NewString("me"), text->GetTimeStamp());
    const std::string mailJson = ferrox::ToUtf8(Json().Serialize(mail).Get());
    // Each seed is a mode byte followed by the document. Mode 0 is a room message, 1 is mail with
    // the game's copy first, and 3 (bits 0 and 1 set) is mail with the player's copy first. The
    // byte is built with a count because a plain "\0" literal would convert to an empty string.
    const std::string seeds[] = {
        std::string(1, '\0') + textJson,
        std::string(1, '\0') +
            R"({"@type":"AllianceApplicationRejectedPush","revision":4,"timestamp":"2026-03-01 12:10:00"})",
        std::string(1, '\1') + mailJson,
        std::string(1, '\3') + mailJson,
        std::string(1, '\1') +
            R"({"@type":"NotificationMail","notificationMessage":"hi","timestamp":"2026-03-01 12:00:00"})",
        std::string(1, '\3') +
            R"({"@type":"AllianceInviteMail","allianceId":"a9","timestamp":"2026-03-01 12:00:00"})",
    };
    for (std::size_t i = 0; i < std::size(seeds); ++i) {
        const std::string path = directory + "/chat-" + std::to_string(i);
        std::ofstream out(path, std::ios::binary);
        out << seeds[i];
        // A directory that does not exist ends up here: the stream does not create it, the write
        // fails, and the process exits with 1.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        // WriteSeeds creates runtime objects in its first statement, so the runtime must already
        // be started. In a normal run this is left to the first non-empty input.
        Setup();
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a mode byte data[0] would be out of bounds and size - 1 would wrap round to a huge
    // length. A single byte is fine and gives an empty text.
    if (size == 0)
        return 0;
    Fixture& fixture = Setup();
    const std::uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // A new session for each input keeps joined rooms and stored mail from carrying over into the
    // next one.
    Session session = Open(fixture);
    try {
        if ((mode & 1) == 0) {
            // Four names times three senders gives twelve deliveries of the same text. The
            // notification room is tried both without and with "@". "me" is the port's player and
            // "cgs-main" the game server id set in Open, so the sender checks are met from each
            // side.
            for (const char* room : {"General@[en]", "Alliance@a1", "AllianceNotificationsa1",
                                     "AllianceNotifications@a1"})
                for (const char* from : {"p1", "me", "cgs-main"})
                    session.service->HandleIncomingMessage(RoomNotice(room, from, text));
        } else {
            const char* senders[] = {nullptr, "p1"};
            // Mode 1 delivers the game's copy first, mode 3 the player's. The order can matter
            // since both copies carry the id "m1".
            if (mode & 2)
                std::swap(senders[0], senders[1]);
            for (const char* from : senders) {
                auto push = ferrox::New<Vornon::MailMessageNotification>();
                push->message = Mail(text, from);
                // Each sender's mail goes in twice, first as a push and then through the direct
                // conversion, each time as a separate message object.
                session.mailbox->HandleVornOnMailMessageNotification(push);
                session.mailbox->CreateMailFromVornOnMessage(*Mail(text, from));
            }
        }
        // Counts over whatever the session accepted. A script exception above skips this along
        // with the deliveries still to come.
        session.service->GetTotalUnreadMessagesCount();
    } catch (const ferrox::ScriptException&) {
    }
    // Stands after the catch so that the session is taken down whether or not a script exception
    // was thrown.
    Close(session);
    return 0;
}
