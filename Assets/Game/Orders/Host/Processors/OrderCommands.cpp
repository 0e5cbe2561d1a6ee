#include "OrderCommands.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Orders/Order.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "Foundation/Plexa/Exceptions.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Game::Orders::Host {

namespace {
[[noreturn]] void Refuse(const std::string& command, const std::string& why,
                         ferrox::ExceptionRef inner = {}) {
    Plexa::Exceptions::ThrowRuntime("The order host refuses the command " + command + ": " + why,
                                    std::move(inner));
}
} // namespace

ferrox::Ref<ClientKit::Orders::Order> ReadOrderCommand(ClientKit::Common::ISerializer& serializer,
                                                       const std::string& command,
                                                       const std::string& parameters) {
    const ferrox::Class* orderClass = ferrox::ClassOf<ClientKit::Orders::Order>();
    ferrox::ObjectRef read;
    try {
        read =
            serializer.DeserializeObject(ferrox::NewString(parameters.c_str()).Get(), orderClass);
    } catch (const ferrox::ScriptException& e) {
        // The codec wraps what failed; its innermost error says why (an unknown order class:
        // "Trying to deserialize polymorhpic type which is not registered in serializer: ...").
        ferrox::ExceptionRef cause = ferrox::corlib::GetBaseException(e.Get());
        Refuse(command, ferrox::ExceptionMessage(cause.Get()), e.GetRef());
    }
    if (!read)
        Refuse(command, "its parameters hold no order");
    const ferrox::Class* readClass = read->GetClass();
    if (!ferrox::IsSubclassOf(readClass, orderClass))
        Refuse(command, "its parameters hold a " + readClass->FullName() + ", not an order");
    if (readClass->name != command)
        Refuse(command, "its parameters hold a " + readClass->name);
    ferrox::Ref<ClientKit::Orders::Order> order(static_cast<ClientKit::Orders::Order*>(read.Get()));
    // The response is the server's to make: one the client's text carries (the client writes its
    // local result into it, a forged one may claim a passed validation, resources, a state, or
    // be of another class than the order answers with) is dropped, so the order makes its own.
    order->response = nullptr;
    // So are the pushes the order makes for others and its log: pushes a client's text carries
    // would go out with the order's own (to its alliance, to players of other alliances), and a
    // text without these objects would leave the order none to fill.
    order->affilates = ClientKit::Orders::OrderAffilates::New();
    order->logger = ClientKit::Orders::ServerOrderLogger::New();
    return order;
}

HostRun RunOrderCommand(OrderHost& host, ClientKit::Common::ISerializer& serializer,
                        const std::string& command, const std::string& parameters) {
    return host.Run(ReadOrderCommand(serializer, command, parameters));
}

} // namespace Vorn::Tarnwick::Game::Orders::Host
