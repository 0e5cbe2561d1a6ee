/*
 * Turns requests for configurations, sign-in, player state and server time into commands and puts
 * them on an operations queue. Each public method obtains a factory from the shared factory
 * object, builds one command with it and hands that to Enqueue, whose result goes back to the
 * caller. Answers come later through handlers bound to a small per-call record, which holds the
 * caller's callback until then. Configuration loads share Load and finish in
 * ConfigLoadCall::OnBytes, while the three state requests share SendOrder and check the reply's
 * class before calling back. The queue, factory and serializer are stored as plain objects and
 * cast on use, so a wrong one shows up at the first call that needs it.
 */
#include "Game/Play/SystemOperations.h"
#include "Game/Play/WorldRequests.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"

#include <exception>
#include <string_view>

namespace Vorn::Tarnwick::Game::Play {

namespace Orders = Model::Orders;
using ClientKit::Orders::OrderCGSCommandFactory;
using ClientKit::Orders::OrderFailHandler;
using ClientKit::Orders::OrderResponse;
using ClientKit::Orders::OrderResponseHandler;

// One configuration load: the caller's callback, the load's analytics record and how the bytes
// become the caller's value.
#define VORN_CONFIGLOADCALL_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::SystemOperations>, owner, ferrox::kFieldPublic)    \
    F(ferrox::ObjectRef, onLoaded, ferrox::kFieldPublic)                                           \
    F(ferrox::ObjectRef, configEvent, ferrox::kFieldPublic)                                        \
    F(bool, unzip, ferrox::kFieldPublic)                                                           \
    F(bool, toValue, ferrox::kFieldPublic)                                                         \
    F(bool, logAndSwallow, ferrox::kFieldPublic)

// Load fills in every field before binding OnBytes and OnError to the record, and they find all
// they need here because the download operation hands them only bytes or an error. The toValue
// flag also decides which handler class onLoaded is cast back to, so the two must be set together.
class ConfigLoadCall final : public System::Object {
    FERROX_CLASS(ConfigLoadCall, System::Object)
public:
    VORN_CONFIGLOADCALL_FIELDS(FERROX_DECLARE_FIELD)
    ConfigLoadCall() = default;
    // The class the typed loads read the text into.
    const ferrox::Class* type = nullptr;

    // None when the container has no analytics record factory.
    Services::IConfigEvent* Event() {
        // A null configEvent casts to null as well, so callers need just this one test before
        // reporting.
        return dynamic_cast<Services::IConfigEvent*>(configEvent.Get());
    }
    void OnBytes(ferrox::ArrayRef<std::uint8_t> bytes);
    void OnError(ferrox::ExceptionRef error) {
        if (Services::IConfigEvent* event = Event())
            event->Failure(std::move(error));
    }
};

// One state request: the caller's result callback (of the response class asked for) and its
// optional failure callback.
#define VORN_STATEREPLYCALL_FIELDS(F)                                                              \
    F(ferrox::ObjectRef, onResult, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::ReplyFailHandler>, onFail, ferrox::kFieldPublic)

// The callback is held as a plain object so that one record class serves all three state requests.
// The reply lambda of each request casts onResult back to the handler type that the same method
// stored.
class StateReplyCall final : public System::Object {
    FERROX_CLASS(StateReplyCall, System::Object)
public:
    VORN_STATEREPLYCALL_FIELDS(FERROX_DECLARE_FIELD)
    StateReplyCall() = default;
    // The reply is not of the class asked for: the caller hears of it as a failure.
    void Refuse(const char* orderName, const char* responseName, OrderResponse* reply);
};

// The field lists that declared the members are expanded again here to describe them, so a field
// added to a list is declared and described together. ConfigLoadCall::type stands outside its list
// and is therefore not recorded.
FERROX_DESCRIBE(ConfigLoadCall){
    VORN_CONFIGLOADCALL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StateReplyCall){
    VORN_STATEREPLYCALL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ISystemOperations) {}
FERROX_DESCRIBE(SystemOperations) {
    // FERROX_CLASS names only the System::Object base, so the interface has to be added to the
    // class description separately.
    builder.AddInterface(ferrox::ClassOf<ISystemOperations>());
    VORN_SYSTEMOPERATIONS_FIELDS(FERROX_RECORD_FIELD)
}

namespace {
namespace SystemOperationsInternals {

// Without a debugLog handler in the engine log the message is dropped.
void LogToEngine(Diagnostics::LogType type, const std::string& text) {
    const auto& log = Diagnostics::GetEngineLog();
    if (log.debugLog)
        log.debugLog(type, text, nullptr);
}

// The shared failure callbacks of the commands, which do nothing.
ferrox::Ref<OrderFailHandler> NoOrderFail() {
    // Built on the first call and then shared by every order command. It captures nothing, so
    // sharing it mixes no state between requests.
    static ferrox::Ref<OrderFailHandler> s_None = OrderFailHandler::Static([] {});
    return s_None;
}
ferrox::Ref<Commands::CGSReplyHandler> NoReplyFail() {
    static ferrox::Ref<Commands::CGSReplyHandler> s_None = Commands::CGSReplyHandler::Static(
        [](ferrox::Ref<Vornon::CustomGameServerMessageResponse>) {});
    return s_None;
}

// Creates the factory for one kind of command. A null object and one that is not an
// IFactoryFactory both end in the exception, raised before anything has reached the queue.
template <class Factory> ferrox::Ref<Factory> FactoryOf(System::Object* factories) {
    auto* f = dynamic_cast<ClientKit::Common::IFactoryFactory*>(factories);
    if (!f)
        ferrox::Throw<System::NullReferenceException>(
            "The system operations have no command factory");
    return f->Create<Factory>();
}

// Only the what() text survives the conversion; the C++ type of the error is lost and the script
// side sees a plain System::Exception.
ferrox::ExceptionRef AsScriptError(const std::exception& e) {
    return ferrox::CreateException(ferrox::ClassOf<System::Exception>(), e.what());
}

// Either callback may be null: the reply lambdas and Refuse test for that before they invoke one.
ferrox::Ref<StateReplyCall> NewReplyCall(ferrox::ObjectRef onResult,
                                         ferrox::Ref<ReplyFailHandler> onFail) {
    ferrox::Ref<StateReplyCall> call = ferrox::New<StateReplyCall>();
    call->onResult = std::move(onResult);
    call->onFail = std::move(onFail);
    return call;
}

} // namespace SystemOperationsInternals
} // namespace

namespace Internals = SystemOperationsInternals;

void ConfigLoadCall::OnBytes(ferrox::ArrayRef<std::uint8_t> bytes) {
    // Holds a reference to this record until the method returns. The callback below runs the
    // caller's code, which may drop the handlers bound to the record, and the fields are still
    // read after it.
    ferrox::Ref<ConfigLoadCall> keep(this);
    // Two nested tries bring errors to one form. The inner handler raises a std::exception again
    // as a script exception, and since a handler is not covered by its own try, that one travels
    // to the outer handler, where the reporting is done once for both kinds.
    try {
        try {
            // A null array leaves the span empty, so on the plain path it is treated like a file
            // of zero bytes and gives an empty text.
            std::span<const std::uint8_t> data;
            if (bytes)
                data = {bytes.begin(), static_cast<std::size_t>(bytes.Length())};
            // Declared outside the if because data points into this array after unpacking; a
            // narrower scope would release the bytes before the text is made from them.
            ferrox::ArrayRef<std::uint8_t> unpacked;
            if (unzip) {
                auto stream = ferrox::New<System::IO::MemoryStream>(data);
                unpacked = ClientKit::Compression::Lz4Decoder::Decode(stream);
                data = {unpacked.begin(), static_cast<std::size_t>(unpacked.Length())};
            }
            // The length is passed explicitly, so the bytes need no terminating zero.
            ferrox::StringRef text = ferrox::NewString(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
            if (toValue) {
                // The text is read before the callback is tested, so content that cannot be read
                // fails the load even when the caller passed no callback.
                ferrox::ObjectRef value = owner->ReadValue(text.Get(), type);
                // The cast is unchecked and relies on the public load methods: those that pass
                // LoadKind::Text store a TextHandler, and the other two store a ValueHandler.
                if (auto* callback = static_cast<ValueHandler*>(onLoaded.Get()))
                    callback->Invoke(value);
            } else if (auto* callback = static_cast<TextHandler*>(onLoaded.Get())) {
                callback->Invoke(text);
            }
            if (Services::IConfigEvent* event = Event())
                event->Success();
        } catch (const std::exception& e) {
            ferrox::Raise(Internals::AsScriptError(e));
        }
    } catch (const ferrox::ScriptException& e) {
        // The failure is recorded before the choice between raising and swallowing, so the
        // analytics record hears of it in both cases.
        if (Services::IConfigEvent* event = Event())
            event->Failure(e.GetRef());
        if (!logAndSwallow)
            throw;
        // Reached only for LoadKind::ValueLogged. The method then returns normally, so the
        // download operation sees no error from this callback.
        Internals::LogToEngine(Diagnostics::LogType::Exception,
                               ferrox::ToUtf8(e.Get()->ToString().Get()));
    }
}

// Logs the mismatch, then tells the caller if a failure callback was given. A null reply to
// LoadPlayState, for example, gives "The reply to LoadStateOrder is not a LoadStateOrderResponse
// (it is nothing)"; otherwise the brackets hold the full name of the class that came.
void StateReplyCall::Refuse(const char* orderName, const char* responseName, OrderResponse* reply) {
    const std::string message =
        std::string("The reply to ") + orderName + " is not a " + responseName + " (it is " +
        (reply ? reply->GetClass()->FullName() : std::string("nothing")) + ")";
    Internals::LogToEngine(Diagnostics::LogType::Error, message);
    // The local reference keeps the handler alive while it runs, even if the record lets go of its
    // own.
    if (ferrox::Ref<ReplyFailHandler> fail = onFail)
        fail->Invoke(
            ferrox::CreateException(ferrox::ClassOf<System::InvalidOperationException>(), message));
}

// Stores the collaborators without checking their classes. The parameters without a name are the
// ones that are not kept.
ferrox::Ref<SystemOperations>
SystemOperations::New(ferrox::ObjectRef, ferrox::ObjectRef dispatcher,
                      ferrox::ObjectRef commandFactory, ferrox::ObjectRef,
                      ferrox::ObjectRef serializer, ferrox::ObjectRef, bool,
                      ferrox::Ref<Services::ConfigEventFactory> configEventFactory) {
    ferrox::Ref<SystemOperations> operations = ferrox::New<SystemOperations>();
    operations->_dispatcher = std::move(dispatcher);
    operations->_netCmdFactory = std::move(commandFactory);
    operations->_serializer = std::move(serializer);
    operations->_configEventFactory = std::move(configEventFactory);
    return operations;
}

// Every operation of this class passes through here. With toHead the operation is given to Insert
// rather than Enqueue; only LoadETaggedFile passes that flag on, and the other callers use the
// default of false.
ferrox::ObjectRef SystemOperations::Enqueue(ferrox::ObjectRef operation, bool toHead) {
    auto& queue = ClientKit::Operations::AsQueue(_dispatcher.Get());
    return toHead ? queue.Insert(std::move(operation)) : queue.Enqueue(std::move(operation));
}

// The caller's handler goes straight into the command, with no per-call record and no check of the
// reply in this class.
ferrox::ObjectRef
SystemOperations::VornOnAuthenticate(ferrox::Ref<AuthenticatedHandler> onAuthenticated) {
    auto command = Internals::FactoryOf<Commands::VornOnAuthenticate::Factory>(_netCmdFactory.Get())
                       ->Invoke(std::move(onAuthenticated));
    return Enqueue(ferrox::ObjectRef(command.Get()));
}

// The command also requires a failure handler and gets the shared empty one, so onResolved is the
// only code of the caller that it can reach.
ferrox::ObjectRef SystemOperations::ABTestingResolve(ferrox::Ref<TextMapHandler> onResolved) {
    auto command = Internals::FactoryOf<Commands::ABTestingResolve::Factory>(_netCmdFactory.Get())
                       ->Invoke(std::move(onResolved), Internals::NoReplyFail());
    return Enqueue(ferrox::ObjectRef(command.Get()));
}

// Common path of the four configuration loads: it fills a ConfigLoadCall and uses its two methods
// as the handlers of an ordinary file load. The type matters only when kind is not Text, since
// OnBytes reads it only for values.
ferrox::ObjectRef SystemOperations::Load(ferrox::StringRef url, ferrox::StringRef localName,
                                         bool unzip, LoadKind kind, const ferrox::Class* type,
                                         ferrox::ObjectRef onLoaded, bool queueToHead) {
    ferrox::Ref<ConfigLoadCall> call = ferrox::New<ConfigLoadCall>();
    call->owner = ferrox::Ref<SystemOperations>(this);
    call->onLoaded = std::move(onLoaded);
    call->unzip = unzip;
    // The kind unfolds into two flags: Text gives toValue false and logAndSwallow false, Value
    // gives true and false, and ValueLogged gives true and true.
    call->toValue = kind != LoadKind::Text;
    call->logAndSwallow = kind == LoadKind::ValueLogged;
    call->type = type;
    // Making the record reports the start of the load.
    if (ferrox::Ref<Services::ConfigEventFactory> factory = _configEventFactory)
        call->configEvent = factory->Invoke(url);
    // The url is moved away here, so the analytics record above has to be made first. Once Load
    // returns, the two handlers are what still refers to the record, and through its owner field
    // to this object.
    return LoadETaggedFile(std::move(url), std::move(localName),
                           BytesHandler::Create<&ConfigLoadCall::OnBytes>(call),
                           ErrorHandler::Create<&ConfigLoadCall::OnError>(call), queueToHead);
}

ferrox::ObjectRef SystemOperations::LoadAndUnzipConfiguration(ferrox::StringRef url,
                                                              ferrox::StringRef localName,
                                                              ferrox::Ref<TextHandler> onLoaded) {
    return Load(std::move(url), std::move(localName), true, LoadKind::Text, nullptr,
                ferrox::ObjectRef(onLoaded.Get()), false);
}

ferrox::ObjectRef SystemOperations::LoadConfiguration(ferrox::StringRef url,
                                                      ferrox::StringRef localName,
                                                      ferrox::Ref<TextHandler> onLoaded) {
    return Load(std::move(url), std::move(localName), false, LoadKind::Text, nullptr,
                ferrox::ObjectRef(onLoaded.Get()), false);
}

// Uses LoadKind::Value, so an error in reading or in the callback is raised again, unlike in
// LoadConfigurationOf, which uses ValueLogged.
ferrox::ObjectRef
SystemOperations::LoadAndUnzipConfigurationOf(ferrox::StringRef url, ferrox::StringRef localName,
                                              const ferrox::Class* type,
                                              ferrox::Ref<ValueHandler> onLoaded) {
    return Load(std::move(url), std::move(localName), true, LoadKind::Value, type,
                ferrox::ObjectRef(onLoaded.Get()), false);
}

// The only one of the four configuration loads that lets the caller choose the head of the queue;
// the others pass false.
ferrox::ObjectRef SystemOperations::LoadConfigurationOf(ferrox::StringRef url,
                                                        ferrox::StringRef localName,
                                                        const ferrox::Class* type,
                                                        ferrox::Ref<ValueHandler> onLoaded,
                                                        bool queueToHead) {
    return Load(std::move(url), std::move(localName), false, LoadKind::ValueLogged, type,
                ferrox::ObjectRef(onLoaded.Get()), queueToHead);
}

// Called by Load and also open to callers directly. A direct caller's handlers get the command's
// bytes or error as they come, with no unpacking, no conversion to text and no analytics record.
ferrox::ObjectRef SystemOperations::LoadETaggedFile(ferrox::StringRef url,
                                                    ferrox::StringRef localName,
                                                    ferrox::Ref<BytesHandler> onLoaded,
                                                    ferrox::Ref<ErrorHandler> onError,
                                                    bool queueToHead) {
    auto operation =
        Internals::FactoryOf<Content::LoadETaggedFile::Factory>(_netCmdFactory.Get())
            ->Invoke(std::move(url), std::move(localName), std::move(onLoaded), std::move(onError));
    return Enqueue(ferrox::ObjectRef(operation.Get()), queueToHead);
}

// Public because ConfigLoadCall::OnBytes calls it through its owner once the text is ready. Errors
// thrown here are handled by that method's try blocks.
ferrox::ObjectRef SystemOperations::ReadValue(const System::String* text,
                                              const ferrox::Class* type) {
    auto* serializer = dynamic_cast<ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::NullReferenceException>("The system operations have no serializer");
    ferrox::ObjectRef value = serializer->DeserializeObject(text, type);
    // A null value is returned as it is, so the caller's callback can receive null. A null type
    // switches the class check off.
    if (value && type && !ferrox::IsInstanceOf(value.Get(), type))
        ferrox::Throw<System::InvalidCastException>("The configuration holds a " +
                                                    value->GetClass()->FullName() + ", not a " +
                                                    type->FullName());
    return value;
}

namespace {
namespace SystemOperationsInternals {

// The order command of a state request: the reply reaches `call` as an OrderResponse.
ferrox::ObjectRef SendOrder(System::Object* factories, ferrox::Ref<ClientKit::Orders::Order> order,
                            ferrox::Ref<OrderResponseHandler> onReply) {
    // This only builds the command; the caller still has to pass the result to Enqueue. The
    // failure handler is the empty one, so a request's onFail is reached through
    // StateReplyCall::Refuse alone.
    auto command =
        FactoryOf<OrderCGSCommandFactory>(factories)->Invoke(order, onReply, NoOrderFail());
    return ferrox::ObjectRef(command.Get());
}

} // namespace SystemOperationsInternals
} // namespace

// The pattern of all three state requests: store both callbacks in a record, bind a reply lambda
// to it, then queue the order. The lambda captures nothing and receives the record as its first
// argument.
ferrox::ObjectRef SystemOperations::LoadPlayState(ferrox::Ref<LoadStateHandler> onLoaded,
                                                  ferrox::Ref<ReplyFailHandler> onFail) {
    auto call = Internals::NewReplyCall(ferrox::ObjectRef(onLoaded.Get()), std::move(onFail));
    auto onReply =
        OrderResponseHandler::Bind(call, [](StateReplyCall* c, ferrox::Ref<OrderResponse> reply) {
            // A null reply also casts to null, so it takes the same way to Refuse as a reply of
            // another class.
            auto* state = dynamic_cast<Orders::LoadStateOrderResponse*>(reply.Get());
            if (!state)
                return c->Refuse("LoadStateOrder", "LoadStateOrderResponse", reply.Get());
            // The cast matches the LoadStateHandler stored above; change one and the other must
            // follow. With no callback the reply is checked and then dropped.
            if (auto* callback = static_cast<LoadStateHandler*>(c->onResult.Get()))
                callback->Invoke(ferrox::Ref<Orders::LoadStateOrderResponse>(state));
        });
    return Enqueue(
        Internals::SendOrder(_netCmdFactory.Get(), Orders::LoadStateOrder::New(), onReply));
}

// Differs from the other two state requests in what it hands over: the caller gets only the
// utcTime value, not the response object.
ferrox::ObjectRef SystemOperations::GetServerTime(ferrox::Ref<ServerTimeHandler> onRetrived,
                                                  ferrox::Ref<ReplyFailHandler> onFail) {
    auto call = Internals::NewReplyCall(ferrox::ObjectRef(onRetrived.Get()), std::move(onFail));
    auto onReply =
        OrderResponseHandler::Bind(call, [](StateReplyCall* c, ferrox::Ref<OrderResponse> reply) {
            auto* time = dynamic_cast<Orders::GetServerTimeOrderResponse*>(reply.Get());
            if (!time)
                return c->Refuse("GetServerTimeOrder", "GetServerTimeOrderResponse", reply.Get());
            if (auto* callback = static_cast<ServerTimeHandler*>(c->onResult.Get()))
                callback->Invoke(time->utcTime);
        });
    return Enqueue(
        Internals::SendOrder(_netCmdFactory.Get(), Orders::GetServerTimeOrder::New(), onReply));
}

// Hands the whole response on and applies nothing itself, so acting on the resync is left to
// onResponse.
ferrox::ObjectRef SystemOperations::SoftResync(ferrox::Ref<ResyncResponseHandler> onResponse,
                                               ferrox::Ref<ReplyFailHandler> onFail) {
    auto call = Internals::NewReplyCall(ferrox::ObjectRef(onResponse.Get()), std::move(onFail));
    auto onReply =
        OrderResponseHandler::Bind(call, [](StateReplyCall* c, ferrox::Ref<OrderResponse> reply) {
            auto* resync = dynamic_cast<Orders::ResyncOrderResponse*>(reply.Get());
            if (!resync)
                return c->Refuse("ResyncOrder", "ResyncOrderResponse", reply.Get());
            if (auto* callback = static_cast<ResyncResponseHandler*>(c->onResult.Get()))
                callback->Invoke(ferrox::Ref<Orders::ResyncOrderResponse>(resync));
        });
    return Enqueue(Internals::SendOrder(_netCmdFactory.Get(), Orders::ResyncOrder::New(), onReply));
}

// ISystemOperations is registered ahead of SystemOperations, whose description asks for the
// interface's class. The two per-call records are listed as well, since they are created through
// ferrox::New like any other class here. A new class declared with FERROX_CLASS above needs its
// own line.
void RegisterSystemOperationsClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Play";
    ferrox::RegisterInterface<ISystemOperations>(image, ns);
    ferrox::RegisterClass<SystemOperations>(image, ns);
    ferrox::RegisterClass<ConfigLoadCall>(image, ns);
    ferrox::RegisterClass<StateReplyCall>(image, ns);
    ferrox::RegisterInterface<IWorldRequests>(image, ns);
    ferrox::RegisterClass<WorldRequests>(image, ns);
    Services::RegisterConfigEventClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Play
