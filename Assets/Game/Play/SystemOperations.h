// Vorn.Tarnwick.Game.Play.SystemOperations: ISystemOperations over the operations queue, the
// command factories, the serializer and the analytics record of each configuration load.
//
// Configuration loads: the downloaded bytes are (unpacked from their LZ4 block stream and)
// decoded as UTF-8, handed to the caller (as text, or read into the caller's class) and only
// then reported as a success. Any error on the way, the caller's own included, is reported as a
// failure and raised again to the download operation, except in the typed LoadConfiguration,
// which writes it to the engine log and swallows it. A failed download is reported as a failure
// and the caller's callback is not called.
//
// State requests: the orders are only sent, never executed locally. A reply of another class
// than the one asked for (the plain answer of offline emulation) reaches the caller's optional
// failure callback, never its result callback.
#pragma once

#include "Game/Play/ISystemOperations.h"
#include "Game/Play/SystemOperationsSeams.h"

namespace Vorn::Tarnwick::Game::Play {

#define VORN_SYSTEMOPERATIONS_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ConfigEventFactory>, _configEventFactory,            \
      ferrox::kFieldPrivate)

class SystemOperations final : public System::Object, public ISystemOperations {
    FERROX_CLASS(SystemOperations, System::Object)
public:
    VORN_SYSTEMOPERATIONS_FIELDS(FERROX_DECLARE_FIELD)
    SystemOperations() = default;
    // vornOnPort, orderExecutor, timer and useOfflineEmulation are accepted and not kept: no
    // operation here executes an order locally, and offline the queue answers the commands.
    // dispatcher: the IOperationsQueue; commandFactory: the IFactoryFactory; serializer: the
    // ISerializer; configEventFactory: null reports nothing.
    static ferrox::Ref<SystemOperations>
    New(ferrox::ObjectRef vornOnPort, ferrox::ObjectRef dispatcher,
        ferrox::ObjectRef commandFactory, ferrox::ObjectRef orderExecutor,
        ferrox::ObjectRef serializer, ferrox::ObjectRef timer, bool useOfflineEmulation,
        ferrox::Ref<Services::ConfigEventFactory> configEventFactory);

    using ISystemOperations::LoadAndUnzipConfiguration;
    using ISystemOperations::LoadConfiguration;

    ferrox::ObjectRef
    VornOnAuthenticate(ferrox::Ref<AuthenticatedHandler> onAuthenticated) override;
    ferrox::ObjectRef ABTestingResolve(ferrox::Ref<TextMapHandler> onResolved) override;
    ferrox::ObjectRef LoadAndUnzipConfiguration(ferrox::StringRef url, ferrox::StringRef localName,
                                                ferrox::Ref<TextHandler> onLoaded) override;
    ferrox::ObjectRef LoadConfiguration(ferrox::StringRef url, ferrox::StringRef localName,
                                        ferrox::Ref<TextHandler> onLoaded) override;
    ferrox::ObjectRef LoadAndUnzipConfigurationOf(ferrox::StringRef url,
                                                  ferrox::StringRef localName,
                                                  const ferrox::Class* type,
                                                  ferrox::Ref<ValueHandler> onLoaded) override;
    ferrox::ObjectRef LoadConfigurationOf(ferrox::StringRef url, ferrox::StringRef localName,
                                          const ferrox::Class* type,
                                          ferrox::Ref<ValueHandler> onLoaded,
                                          bool queueToHead) override;
    ferrox::ObjectRef LoadETaggedFile(ferrox::StringRef url, ferrox::StringRef localName,
                                      ferrox::Ref<BytesHandler> onLoaded,
                                      ferrox::Ref<ErrorHandler> onError, bool queueToHead) override;
    ferrox::ObjectRef LoadPlayState(ferrox::Ref<LoadStateHandler> onLoaded,
                                    ferrox::Ref<ReplyFailHandler> onFail = {}) override;
    ferrox::ObjectRef GetServerTime(ferrox::Ref<ServerTimeHandler> onRetrived,
                                    ferrox::Ref<ReplyFailHandler> onFail = {}) override;
    ferrox::ObjectRef SoftResync(ferrox::Ref<ResyncResponseHandler> onResponse,
                                 ferrox::Ref<ReplyFailHandler> onFail = {}) override;

    // The serializer's text read into `type` (used by the typed loads' callbacks):
    // InvalidCastException when the text holds an object of another class.
    ferrox::ObjectRef ReadValue(const System::String* text, const ferrox::Class* type);

private:
    enum class LoadKind { Text, Value, ValueLogged };
    ferrox::ObjectRef Load(ferrox::StringRef url, ferrox::StringRef localName, bool unzip,
                           LoadKind kind, const ferrox::Class* type, ferrox::ObjectRef onLoaded,
                           bool queueToHead);
    ferrox::ObjectRef Enqueue(ferrox::ObjectRef operation, bool toHead = false);
};

// ISystemOperations, SystemOperations, IWorldRequests, WorldRequests, the per-call records and
// the analytics seam's classes.
void RegisterSystemOperationsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
