/*
 * Registers the script classes the order facade needs and builds, for one test at a time, a
 * container holding the facade and the services around it. SetUp prepares the runtime and the
 * rules world; the test then calls Make, which registers the services, wraps the order executor
 * and resolves the facade last. Orders pass through the recording executor to the real one, while
 * commands stay in the operations queue and request texts in the recording serializer. The query
 * helpers read those two, so they need Make to have run. TearDown takes everything apart again.
 */
#include "FacadeWorld.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/OrderCommand/OrderCommandRegistration.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Content/LoadETaggedFile.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Orders/PipelineRegistration.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Play/PlayOperationsRegistration.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "TestOrders.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <unistd.h>

// The facade's run time: the order tests' classes, the orders the facade builds, the command
// classes it sends and the facade itself.
void RegisterOrdersTestClasses(ferrox::Image& image);
void RegisterFacadeTestClasses(ferrox::Image& image) {
    namespace G = Vorn::Tarnwick::Game;
    namespace VornOn = Vorn::ClientKit::VornOn;
    // Comes first: the port registrations further down add what this call leaves out, so a class
    // moved into it has to be dropped there.
    RegisterOrdersTestClasses(image);
    G::Model::Orders::RegisterDirectiveOrderClasses(image);
    G::Model::Infusions::RegisterInfusionRulesClasses(image);
    G::Model::Chat::RegisterChatClasses(image);
    G::Model::Mailing::RegisterMailClasses(image);
    G::Model::Orders::Infusions::RegisterInfusionOrderClasses(image);
    G::Model::Orders::Alliances::RegisterAllianceOrderClasses(image);
    // The backend's messages and facade, which commands build their requests with.
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterFrameClasses(image);
    Vorn::Vornon::RegisterClientClasses(image);
    Vorn::Vornon::RegisterFacadeClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
    // The backend port's classes that the order test classes do not register already.
    constexpr const char* ns = "Vorn.ClientKit.VornOn";
    constexpr const char* operations = "Vorn.ClientKit.Operations";
    ferrox::RegisterInterface<VornOn::IOperationEmulation>(image, ns);
    ferrox::RegisterInterface<Vorn::ClientKit::Operations::IOperationsQueue>(image, operations);
    ferrox::RegisterClass<Vorn::ClientKit::Operations::OperationsQueue>(image, operations);
    ferrox::RegisterClass<Vorn::ClientKit::Operations::MainQueue>(image, operations);
    ferrox::Class& flow = ferrox::RegisterEnum<VornOn::VornOnCommandFlow>(image, ns);
    // The names and numbers are written out by hand, so a change to the C++ enum has to be
    // repeated in this list and in the one for the command state.
    ferrox::corlib::SetEnumConstants(&flow, {{"Directive", 0}, {"Question", 1}, {"Exchange", 2}});
    ferrox::Class& state = ferrox::RegisterEnum<VornOn::VornOnCommandState>(image, ns);
    ferrox::corlib::SetEnumConstants(&state, {{"PendingForSend", 0},
                                              {"SentAndWaitingForResponse", 1},
                                              {"IssuedAndWaitingForDispatch", 2},
                                              {"CompletedWithSuccess", 3},
                                              {"CompletedWithIssue", 4}});
    ferrox::RegisterClass<VornOn::VornOnCommand>(image, ns);
    ferrox::RegisterClass<VornOn::VornOnCGSResponse>(image, ns);
    ferrox::RegisterClass<VornOn::VornOnCGSCommand>(image, ns);
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSCommand>(image, "Vorn.ClientKit.Orders");
    G::Play::Commands::RegisterGameServerCommandClasses(image);
    G::Play::RegisterPlayOrdersInterface(image);
    G::Play::RegisterPlayOrdersClasses(image);
    G::Play::RegisterSystemOperationsClasses(image);
    Vorn::Tarnwick::Content::RegisterContentClasses(image);
    Vorn::Tarnwick::Registry::RegisterPlayOperationsRegistrationClasses(image);
    constexpr const char* tests = "Vorn.Tarnwick.Game.Play.Tests";
    ferrox::RegisterClass<G::Play::Tests::RecordingExecutor>(image, tests);
    ferrox::RegisterClass<G::Play::Tests::RecordingSerializer>(image, tests);
    ferrox::RegisterClass<G::Play::Tests::RecordingPrefs>(image, tests);
}

namespace Vorn::Tarnwick::Game::Play::Tests {

// The interface is named here as well as in the C++ base list, so changing a recording class's
// interface in the header means changing its description too.
FERROX_DESCRIBE(RecordingExecutor) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Orders::OrderExecutor>());
}
FERROX_DESCRIBE(RecordingSerializer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ISerializer>());
}
FERROX_DESCRIBE(RecordingPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// Notes the order before passing it on, so an order stays in `runs` even if the real executor
// throws.
ferrox::Ref<System::Object>
RecordingExecutor::Execute(ferrox::Ref<ClientKit::Orders::Order> order) {
    // The count is taken before the run: with two commands waiting, queuedBefore is 2 whatever the
    // run itself enqueues. Without a queue it is 0.
    runs.push_back({order, queue ? queue->Entries()->Count() : 0});
    // `real` is held as a plain object and cast on each call; it must implement OrderExecutor, and
    // Make sets it before the facade exists.
    return dynamic_cast<ClientKit::Orders::OrderExecutor*>(real.Get())->Execute(order);
}

// The text comes from the shared JSON serializer and is returned unchanged, so recording does not
// alter a request. OrderRequests later searches the copies kept here.
ferrox::StringRef RecordingSerializer::SerializeObject(System::Object* payload) {
    ferrox::StringRef text = Orders::Tests::Json()->SerializeObject(payload);
    written.push_back(U(text));
    return text;
}

// Reading is passed through without a record, so `written` holds outgoing texts only.
ferrox::ObjectRef RecordingSerializer::DeserializeObject(const System::String* payload,
                                                         const ferrox::Class* type) {
    return Orders::Tests::Json()->DeserializeObject(payload, type);
}

namespace {

// A factory that hands out one object.
template <class T> ferrox::Ref<DI::Factory<T>> Instance(ferrox::Ref<System::Object> object) {
    // The object is bound to the factory and the container argument is ignored, so every call
    // yields the same object. That is what lets a test inspect, through the fixture's members, the
    // very queue or serializer the facade uses. T only names the service; nothing here checks that
    // the object implements it.
    return DI::Factory<T>::Bind(object, [](System::Object* o, ferrox::Ref<DI::Container>) {
        return ferrox::Ref<System::Object>(o);
    });
}

} // namespace

// Builds no container, because the test chooses online or offline itself by calling Make.
void FacadeTest::SetUp() {
    Orders::Tests::EnsureRuntime();
    // SetUp runs before each test, but a function-local static is initialised once per process, so
    // the message codes are registered a single time. The comma expression merely gives the
    // initialiser a value.
    static const bool s_Codes = (Vornon::RegisterVornonMessageCodes(), true);
    (void)s_Codes;
    world = std::make_unique<World>(DirectiveRecords());
    // The process id keeps test programs running at the same time from sharing a log. Tests within
    // one process reuse the path, which TearDown clears.
    logPath = "/tmp/tarnwick-facade-" + std::to_string(::getpid()) + ".txt";
}

// Also has to work when a test never called Make or when Make stopped early, hence the checks on
// the queue and the container.
void FacadeTest::TearDown() {
    // This is a plain pointer into the object facadeObject holds, so it is cleared before that
    // reference is released.
    facade = nullptr;
    facadeObject = {};
    if (queue)
        queue->StopTimer();
    queue = {};
    executor = {};
    serializer = {};
    prefs = {};
    events = {};
    timer = {};
    if (container)
        container->Dispose();
    // The container goes before the world, since its factories refer to the world's rules and
    // reference.
    container = {};
    world.reset();
    // The result is ignored: a test that logged nothing has no file to remove, and that is no
    // failure.
    std::remove(logPath.c_str());
}

// The order matters: plain services first, then the registrations that build on them, then the
// executor's wrapper, and the facade at the end.
void FacadeTest::Make(bool offline) {
    container = DI::Container::New();
    // One port object plays three parts: it is the backend port, the issue dispatcher and an
    // argument of the queue, so all of them see the same player id.
    auto port = ferrox::New<Orders::Tests::TestPort>();
    port->playerId = S("player-42");
    ferrox::Ref<System::Object> portObject(port.Get());
    timer = ferrox::Ref<System::Object>(ClientKit::Common::Timer::Create().Get());
    // The offline choice is given to the queue here and registered as "useOfflineEmulation" below;
    // the two must agree, so both come from the same parameter.
    queue = ClientKit::Operations::OperationsQueue::New(timer, portObject, offline);
    serializer = ferrox::New<RecordingSerializer>();
    prefs = ferrox::New<RecordingPrefs>();
    events = Services::Analytics::GameEvents::New();
    auto version = ferrox::New<ClientKit::VornOn::ClientVersion>();
    version->referenceVersion = S("ref-1");

    container->Register<ClientKit::VornOn::IVornOnPort>(
        Instance<ClientKit::VornOn::IVornOnPort>(portObject));
    container->Register<Model::Rules::IPlayInfo>(
        Instance<Model::Rules::IPlayInfo>(ferrox::Ref<System::Object>(world->rules.Get())));
    // Leads to the same rules object as IPlayInfo above. It has its own binding because this
    // factory returns a typed reference, where Instance returns a plain object reference.
    container->Register<Model::Rules::PlayRules>(DI::Factory<Model::Rules::PlayRules>::Bind(
        world->rules, [](Model::Rules::PlayRules* r, ferrox::Ref<DI::Container>) {
            return ferrox::Ref<Model::Rules::PlayRules>(r);
        }));
    container->Register<ClientKit::Reference::IReference>(
        Instance<ClientKit::Reference::IReference>(
            ferrox::Ref<System::Object>(world->reference.Get())));
    container->Register<ClientKit::Common::ITimer>(Instance<ClientKit::Common::ITimer>(timer));
    container->Register<ClientKit::Common::ISerializer>(
        Instance<ClientKit::Common::ISerializer>(ferrox::Ref<System::Object>(serializer.Get())));
    container->Register<ClientKit::Operations::IOperationsQueue>(
        Instance<ClientKit::Operations::IOperationsQueue>(
            ferrox::Ref<System::Object>(queue.Get())));
    container->Register<ClientKit::Common::IFactoryFactory>(
        Instance<ClientKit::Common::IFactoryFactory>(
            ferrox::Ref<System::Object>(ClientKit::Common::FactoryFactory::New(container).Get())));
    container->Register<ClientKit::VornOn::ClientVersion>(
        DI::Factory<ClientKit::VornOn::ClientVersion>::Bind(
            version, [](ClientKit::VornOn::ClientVersion* v, ferrox::Ref<DI::Container>) {
                return ferrox::Ref<ClientKit::VornOn::ClientVersion>(v);
            }));
    // Registered under a name because the type String alone would not tell one text from another;
    // the bool below is named for the same reason.
    container->Register<System::String>(
        ferrox::NewString("mainCgsId"),
        [](ferrox::Ref<DI::Container>) { return ferrox::Ref<System::String>(S("cgs-main")); });
    container->Register<ClientKit::Issues::IIssueDispatcher>(
        Instance<ClientKit::Issues::IIssueDispatcher>(portObject));
    // Gives an empty reference for any name, so no Issue object is created through this factory.
    container->Register<ClientKit::Issues::IssueFactory>([](ferrox::Ref<DI::Container>) {
        return ClientKit::Issues::IssueFactory::Static(
            [](ferrox::StringRef) { return ferrox::Ref<ClientKit::Issues::Issue>(); });
    });
    // The resync factory yields nothing and the version handler below does nothing, so neither
    // starts any work during a test.
    container->Register<ClientKit::VornOn::ResyncFactory>(
        ferrox::NewString("resync"), [](ferrox::Ref<DI::Container>) {
            return ClientKit::VornOn::ResyncFactory::Static(
                [] { return ferrox::Ref<System::Object>(); });
        });
    container->Register<ClientKit::VornOn::InvalidVersionHandler>(
        ferrox::NewString("resyncVersion"), [](ferrox::Ref<DI::Container>) {
            return ClientKit::VornOn::InvalidVersionHandler::Static([] {});
        });
    // Writes to the path chosen in SetUp, which therefore has to run before Make.
    container->Register<ClientKit::Orders::IFileOrderReponseLogger>(
        Instance<ClientKit::Orders::IFileOrderReponseLogger>(ferrox::Ref<System::Object>(
            ClientKit::Orders::FileOrderReponseLogger::New(logPath, false).Get())));
    // The unary plus turns each captureless lambda into a plain function pointer, so both branches
    // have one type.
    container->Register<bool>(
        ferrox::NewString("useOfflineEmulation"),
        offline ? +[](ferrox::Ref<DI::Container>) { return true; }
                : +[](ferrox::Ref<DI::Container>) { return false; });
    container->Register<Services::Analytics::GameEvents>(
        DI::Factory<Services::Analytics::GameEvents>::Bind(
            events, [](Services::Analytics::GameEvents* e, ferrox::Ref<DI::Container>) {
                return ferrox::Ref<Services::Analytics::GameEvents>(e);
            }));
    container->Register<Services::IPlayerPrefsWrapper>(
        Instance<Services::IPlayerPrefsWrapper>(ferrox::Ref<System::Object>(prefs.Get())));

    Game::Orders::RegisterClientPipelineServices(container.Get());
    ClientKit::Orders::RegisterOrderExecutorServices(container.Get());
    ClientKit::Orders::RegisterOrderCommandServices(container.Get());
    Commands::RegisterGameServerCommandServices(container.Get());
    // The facade gets the real executor through the recording one.
    executor = ferrox::New<RecordingExecutor>();
    // The real executor must be resolved before the wrapper is registered under the same type.
    // Afterwards this call could return the wrapper itself, and Execute would then call itself
    // without end.
    executor->real = container->Resolve<ClientKit::Orders::OrderExecutor>();
    executor->queue = queue;
    // Registers OrderExecutor anew, so that the facade resolved below receives the wrapper and its
    // orders show up in `runs`.
    container->Register<ClientKit::Orders::OrderExecutor>(
        Instance<ClientKit::Orders::OrderExecutor>(ferrox::Ref<System::Object>(executor.Get())));

    ferrox::New<Registry::PlayOperationsRegistration>()->Register(container.Get());
    // facadeObject keeps the facade alive, while `facade` is only its interface view.
    facadeObject = container->Resolve<IPlayOrders>();
    facade = dynamic_cast<IPlayOrders*>(facadeObject.Get());
    // A fatal assertion returns from Make alone; the calling test goes on unless it checks for the
    // failure.
    ASSERT_NE(facade, nullptr);
}

// Returns a copy of the list, so a test can keep it while the queue changes. The entries are
// references to the queued objects themselves; an empty queue gives an empty vector.
std::vector<ferrox::Ref<System::Object>> FacadeTest::Queued() const {
    std::vector<ferrox::Ref<System::Object>> out;
    auto entries = queue->Entries();
    for (std::int32_t i = 0; i < entries->Count(); ++i)
        out.push_back((*entries)[i]);
    return out;
}

// Entries of other types are skipped and the order is kept: an order command, another command and
// an order command give two results, the first and the third.
std::vector<ferrox::Ref<ClientKit::Orders::OrderCGSCommand>> FacadeTest::OrderCommands() const {
    std::vector<ferrox::Ref<ClientKit::Orders::OrderCGSCommand>> out;
    for (const auto& entry : Queued())
        if (auto* command = dynamic_cast<ClientKit::Orders::OrderCGSCommand*>(entry.Get()))
            out.emplace_back(command);
    return out;
}

// Recognises an order request by its text, so "order" must be the first member of "parameters" and
// the text must have no spaces there. A request whose parameters start with another member is left
// out.
std::vector<std::string> FacadeTest::OrderRequests() const {
    std::vector<std::string> out;
    for (const std::string& text : serializer->written)
        if (text.find("\"parameters\":{\"order\":") != std::string::npos)
            out.push_back(text);
    return out;
}

// Serializes with the shared JSON serializer rather than the recording one, so replies never
// appear in `written` or in OrderRequests.
void FacadeTest::Reply(ClientKit::Orders::OrderCGSCommand& command,
                       const ferrox::Ref<ClientKit::Orders::OrderResponse>& result) {
    auto reply = ferrox::New<ClientKit::Orders::OrderCGSResponse>();
    reply->result = result;
    command.HandleReply(Orders::Tests::Json()->Serialize(reply));
}

} // namespace Vorn::Tarnwick::Game::Play::Tests
