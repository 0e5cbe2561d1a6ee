/*
 * Turns a map request into a backend command: GetMap fills in the parameters, wraps the caller's
 * callback in a reply handler, has the command factory make the command and puts it on the
 * operations queue. Both collaborators are kept as plain objects and resolved to their interfaces
 * at each call.
 */
#include "Game/Play/WorldRequests.h"

#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

FERROX_DESCRIBE(IWorldRequests) {}
FERROX_DESCRIBE(WorldRequests) {
    builder.AddInterface(ferrox::ClassOf<IWorldRequests>());
    VORN_WORLDREQUESTS_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<WorldRequests> WorldRequests::New(ferrox::Ref<System::Object> dispatcher,
                                              ferrox::Ref<System::Object> commandFactory) {
    ferrox::Ref<WorldRequests> requests = ferrox::New<WorldRequests>();
    requests->_dispatcher = std::move(dispatcher);
    requests->_netCmdFactory = std::move(commandFactory);
    return requests;
}

void WorldRequests::GetMap(ferrox::StringRef locationId,
                           ferrox::Ref<Commands::TextMapHandler> onResponse) {
    // New accepts any object here, so this cast is the first check of it; a null or differently
    // typed factory throws before a command is made or enqueued.
    auto* factories = dynamic_cast<ClientKit::Common::IFactoryFactory*>(_netCmdFactory.Get());
    if (!factories)
        ferrox::Throw<System::NullReferenceException>("The world requests have no command factory");
    auto parameters = ferrox::New<Commands::GetMapRequestParameters>();
    parameters->mapID = std::move(locationId);
    // The reply's data map goes to the caller's callback.
    ferrox::Ref<Commands::GetMap::ResponseHandler> handler;
    // With a null onResponse the handler stays empty, and the request is still made and enqueued.
    if (onResponse)
        handler = Commands::GetMap::ResponseHandler::Bind(
            onResponse,
            [](Commands::TextMapHandler* callback, ferrox::Ref<Commands::GetMapResponse> reply) {
                if (reply) // a reply of another class carries no map
                    callback->Invoke(reply->data);
            });
    auto command = factories->Create<Commands::GetMap::Factory>()->Invoke(parameters, handler, {});
    ClientKit::Operations::AsQueue(_dispatcher.Get()).Enqueue(ferrox::ObjectRef(command.Get()));
}

} // namespace Vorn::Tarnwick::Game::Play
