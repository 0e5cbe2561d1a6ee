/*
 * Prepares the container in which the tests resolve play commands, on top of the backend world's
 * peer, timer and queue. The container's factories capture nothing and read file-level statics
 * instead. SetUp fills the timer and dispatcher, Online or Offline then chooses the port and the
 * queue, and TearDown clears everything again. A test therefore has to call Online or Offline
 * before it resolves something that needs the port, and RegisterGameServerDependencies before it
 * resolves a game-server command. At program start the file also hands its class registration to
 * the backend runtime.
 */
#include "PlayCommandsWorld.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Game/Rules/PlayRules/Cheat.h"
#include "Vornon/Messages/ServiceMessages.h"

#ifdef TARNWICK_CHEATS
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Model/ModelRegistration.h"
#endif

namespace Vorn::Tarnwick::Game::Play::Commands::Tests {

namespace {
// The factories read these when they run, not when they are registered. That is why SetUp can
// register the port while s_Port is still null, and Online or Offline can fill it in later.
ferrox::Ref<System::Object> s_Port, s_Timer, s_Dispatcher, s_Serializer, s_Version;
// Borrowed from the test and not owned: the vector must live until TearDown sets this back to
// null.
std::vector<std::string>* s_Seen = nullptr;
} // namespace

ferrox::StringRef Str(const char* text) {
    return ferrox::NewString(text);
}

// Keeps the order and any duplicates of the texts; Strs({}) gives an empty list, not null.
ferrox::Ref<StringList> Strs(std::vector<const char*> texts) {
    auto list = StringList::New();
    for (const char* t : texts)
        list->Add(ferrox::NewString(t));
    return list;
}

// `fill` is a plain function pointer, so a lambda passed here cannot capture.
VornonTests::Bytes Bson(void (*fill)(bson_t*)) {
    bson_t* doc = bson_new();
    fill(doc);
    // The bytes belong to doc, so they are copied before bson_destroy frees them. doc->len counts
    // the whole document: a filler that appends nothing gives 5 bytes, the four-byte length (05 00
    // 00 00) and the closing zero.
    VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

// The base goes first because the timer and the dispatcher stored below come from it.
void PlayCommandsWorld::SetUp() {
    BackendWorld::SetUp();
    Vornon::RegisterServiceMessageCodes();
    container = DI::Container::New();
    s_Timer = TimerObject();
    s_Dispatcher = Obj(dispatcher.Get());
    container->Register<ClientKit::VornOn::IVornOnPort>(
        [](ferrox::Ref<DI::Container>) { return s_Port; });
    container->Register<ClientKit::Common::ITimer>(
        [](ferrox::Ref<DI::Container>) { return s_Timer; });
    container->Register<ClientKit::Issues::IIssueDispatcher>(
        [](ferrox::Ref<DI::Container>) { return s_Dispatcher; });
    container->Register<ClientKit::Issues::IssueFactory>(
        [](ferrox::Ref<DI::Container>) { return ClientKit::Testing::TestIssueFactory(); });
    RegisterBackendCommandServices(container.Get());
}

// The statics outlive the fixture, so they are emptied here; otherwise the next test would start
// with this test's port and serializer. The base is torn down last, once the references held here
// are gone.
void PlayCommandsWorld::TearDown() {
    s_Port = s_Timer = s_Dispatcher = s_Serializer = s_Version = {};
    s_Seen = nullptr;
    portObject = {};
    serializer = {};
    version = {};
    container = {};
    BackendWorld::TearDown();
}

// Needs the container made by SetUp. Only the pointer `seen` is kept, so later records show up
// directly in the test's vector.
void PlayCommandsWorld::RegisterGameServerDependencies(std::vector<std::string>* seen) {
    s_Seen = seen;
    serializer =
        ClientKit::Serialization::MarlJSONSerializer::New({}, std::vector<const ferrox::Class*>{});
    version = ferrox::New<ClientKit::VornOn::ClientVersion>();
    version->referenceVersion = Str("ref-3");
    version->clientDlcVersion = Str("client-4");
    version->contentDlcVersion = Str("content-5");
    s_Serializer = Obj(serializer.Get());
    s_Version = Obj(version.Get());
    // Both ids are registered as System::String, so the name is what tells them apart.
    container->Register<System::String>(
        Str("mainCgsId"), [](ferrox::Ref<DI::Container>) { return ferrox::NewString("cgs-main"); });
    container->Register<System::String>(Str("worldCgsId"), [](ferrox::Ref<DI::Container>) {
        return ferrox::NewString("cgs-world");
    });
    container->Register<ClientKit::VornOn::ClientVersion>([](ferrox::Ref<DI::Container>) {
        // The cast is unchecked; it holds because s_Version is given nothing but the ClientVersion
        // made above.
        return ferrox::Ref<ClientKit::VornOn::ClientVersion>(
            static_cast<ClientKit::VornOn::ClientVersion*>(s_Version.Get()));
    });
    container->Register<ClientKit::Common::ISerializer>(
        [](ferrox::Ref<DI::Container>) { return s_Serializer; });
    container->Register<ClientKit::VornOn::ResyncFactory>(
        Str("resync"), [](ferrox::Ref<DI::Container>) {
            // Two steps lie between resolving and recording: the resolved factory makes an
            // operation, and "resync ran" is added when that operation executes. Resolving or
            // calling the factory alone leaves the vector unchanged.
            return ClientKit::VornOn::ResyncFactory::Static([] {
                auto op = ClientKit::Operations::DelegateOperation::New(
                    ClientKit::Operations::ExecuteHandler::Static([] {
                        if (s_Seen)
                            s_Seen->push_back("resync ran");
                    }));
                return ferrox::Ref<System::Object>(op.Get());
            });
        });
    container->Register<ClientKit::VornOn::InvalidVersionHandler>(
        Str("resyncVersion"), [](ferrox::Ref<DI::Container>) {
            // Unlike the resync factory, this handler records as soon as it is invoked.
            return ClientKit::VornOn::InvalidVersionHandler::Static([] {
                if (s_Seen)
                    s_Seen->push_back("outdated client");
            });
        });
}

std::string PlayCommandsWorld::PayloadOf(ClientKit::VornOn::VornOnCommand& command) {
    // Neither cast is checked: the command's current request must be a
    // CustomGameServerMessageRequest whose payload is a non-null System::String.
    auto* request =
        static_cast<Vornon::CustomGameServerMessageRequest*>(command.CurrentMessage()->request());
    return static_cast<System::String*>(request->payload.Get())->ToUtf8();
}

void PlayCommandsWorld::Online() {
    // A failed ASSERT_TRUE returns from Online alone, not from the calling test, and leaves the
    // port and the queue as they were.
    ASSERT_TRUE(Authenticate());
    portObject = Obj(port.Get());
    s_Port = portObject;
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), portObject, false);
}

// Needs no login: the offline port takes the place that Online gives to the authenticated one.
void PlayCommandsWorld::Offline() {
    auto offline = ClientKit::VornOn::VornOnPortOffline::New(TimerObject());
    portObject = Obj(offline.Get());
    s_Port = portObject;
    queue = ClientKit::Operations::MainQueue::New(TimerObject(), portObject, true);
}

// `count` is a minimum over all the peer has received so far, earlier messages included. With
// count 2, three matching messages also pass.
bool PlayCommandsWorld::PeerGot(const std::string& code, std::size_t count) {
    return PumpUntil([&] {
        std::size_t n = 0;
        for (const auto& m : peer->Received())
            n += m.code == code;
        return n >= count;
    });
}

void RegisterPlayCommandTestClasses(ferrox::Image& image) {
    Vornon::RegisterServiceMessageClasses(image);
    Model::Alliances::Terms::RegisterAllianceTermClasses(image);
    Model::Alliances::State::RegisterAllianceHistoryClasses(image);
    RegisterBackendCommandClasses(image);
    RegisterGameServerCommandClasses(image);
    RegisterGameServerTestClasses(image);
#ifdef TARNWICK_CHEATS
    // The cheat command's record with the classes of its fields (reference entities, the mail).
    ClientKit::Reference::RegisterReferenceClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    Model::RegisterModelClasses(image);
    Model::Rules::RegisterCheatClasses(image);
#endif
}

namespace {
// The comma expression exists for its side effect: the registration function is handed over during
// static initialisation, and the constant itself is just true.
const bool kRuntime =
    (ClientKit::Testing::AddBackendRuntime(&RegisterPlayCommandTestClasses), true);
} // namespace

} // namespace Vorn::Tarnwick::Game::Play::Commands::Tests
