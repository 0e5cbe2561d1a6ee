// Vorn.Tarnwick.Game.Play.ISystemOperations: the operations that start the game layer and keep
// the player's state in line with the backend. Every operation makes one backend command or one
// download, puts it into the operations queue and returns it (an IOperation object), so that a
// caller can wait for it in its own operation set; the result arrives through the callback.
//
// The typed configuration loads are generic over the class T the JSON text is read into: the
// virtual forms take T's class and an object callback; the templates below wrap the caller's
// typed callback.
#pragma once

#include "Content/LoadETaggedFile.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Class.h"

namespace Vorn::Tarnwick::Game::Model::Orders {
class LoadStateOrderResponse;
class ResyncOrderResponse;
} // namespace Vorn::Tarnwick::Game::Model::Orders

namespace Vorn::Tarnwick::Game::Play {

using AuthenticatedHandler = Commands::AuthenticatedCallback;
using TextMapHandler = Commands::TextMapHandler;
using TextHandler = System::Action<ferrox::StringRef>;
using ValueHandler = System::Action<ferrox::ObjectRef>;
using BytesHandler = Content::BytesHandler;
using ErrorHandler = Content::ErrorHandler;
using LoadStateHandler = System::Action<ferrox::Ref<Model::Orders::LoadStateOrderResponse>>;
using ServerTimeHandler = System::Action<System::DateTime>;
using ResyncResponseHandler = System::Action<ferrox::Ref<Model::Orders::ResyncOrderResponse>>;
// Why a state, time or resynchronisation request gave its caller nothing: the reply was not of
// the class asked for (as the plain emulated answer of offline emulation is not).
using ReplyFailHandler = System::Action<ferrox::ExceptionRef>;

class ISystemOperations {
    FERROX_INTERFACE(ISystemOperations)
public:
    virtual ~ISystemOperations() = default;
    // Waits for the backend login, then calls onAuthenticated.
    virtual ferrox::ObjectRef
    VornOnAuthenticate(ferrox::Ref<AuthenticatedHandler> onAuthenticated) = 0;
    // The player's A/B tests: the resolved map goes to onResolved.
    virtual ferrox::ObjectRef ABTestingResolve(ferrox::Ref<TextMapHandler> onResolved) = 0;
    // Downloads (when changed) an LZ4 block stream, unpacks it and hands its UTF-8 text on.
    virtual ferrox::ObjectRef LoadAndUnzipConfiguration(ferrox::StringRef url,
                                                        ferrox::StringRef localName,
                                                        ferrox::Ref<TextHandler> onLoaded) = 0;
    // Downloads (when changed) a file and hands its UTF-8 text on.
    virtual ferrox::ObjectRef LoadConfiguration(ferrox::StringRef url, ferrox::StringRef localName,
                                                ferrox::Ref<TextHandler> onLoaded) = 0;
    // The unzip load whose text is read into an object of `type`.
    virtual ferrox::ObjectRef LoadAndUnzipConfigurationOf(ferrox::StringRef url,
                                                          ferrox::StringRef localName,
                                                          const ferrox::Class* type,
                                                          ferrox::Ref<ValueHandler> onLoaded) = 0;
    // The plain load whose text is read into an object of `type`; an error is logged and
    // swallowed.
    virtual ferrox::ObjectRef LoadConfigurationOf(ferrox::StringRef url,
                                                  ferrox::StringRef localName,
                                                  const ferrox::Class* type,
                                                  ferrox::Ref<ValueHandler> onLoaded,
                                                  bool queueToHead) = 0;
    virtual ferrox::ObjectRef LoadETaggedFile(ferrox::StringRef url, ferrox::StringRef localName,
                                              ferrox::Ref<BytesHandler> onLoaded,
                                              ferrox::Ref<ErrorHandler> onError,
                                              bool queueToHead) = 0;
    // The player's whole state. onFail (optional) hears of a reply that is not a
    // LoadStateOrderResponse; onLoaded is then not called.
    virtual ferrox::ObjectRef LoadPlayState(ferrox::Ref<LoadStateHandler> onLoaded,
                                            ferrox::Ref<ReplyFailHandler> onFail = {}) = 0;
    // The server's UTC time. onFail (optional) hears of a reply that is not a
    // GetServerTimeOrderResponse; onRetrived is then not called.
    virtual ferrox::ObjectRef GetServerTime(ferrox::Ref<ServerTimeHandler> onRetrived,
                                            ferrox::Ref<ReplyFailHandler> onFail = {}) = 0;
    // The soft resynchronisation's patches. onFail (optional) hears of a reply that is not a
    // ResyncOrderResponse; onResponse is then not called.
    virtual ferrox::ObjectRef SoftResync(ferrox::Ref<ResyncResponseHandler> onResponse,
                                         ferrox::Ref<ReplyFailHandler> onFail = {}) = 0;

    // The typed loads with the caller's callback of T (a script class).
    template <class T>
    ferrox::ObjectRef
    LoadAndUnzipConfiguration(ferrox::StringRef url, ferrox::StringRef localName,
                              ferrox::Ref<System::Action<ferrox::Ref<T>>> onLoaded) {
        return LoadAndUnzipConfigurationOf(std::move(url), std::move(localName),
                                           ferrox::ClassOf<T>(), Typed<T>(std::move(onLoaded)));
    }
    template <class T>
    ferrox::ObjectRef LoadConfiguration(ferrox::StringRef url, ferrox::StringRef localName,
                                        ferrox::Ref<System::Action<ferrox::Ref<T>>> onLoaded,
                                        bool queueToHead) {
        return LoadConfigurationOf(std::move(url), std::move(localName), ferrox::ClassOf<T>(),
                                   Typed<T>(std::move(onLoaded)), queueToHead);
    }

private:
    template <class T>
    static ferrox::Ref<ValueHandler> Typed(ferrox::Ref<System::Action<ferrox::Ref<T>>> onLoaded) {
        if (!onLoaded)
            return {};
        return ValueHandler::Bind(
            onLoaded, [](System::Action<ferrox::Ref<T>>* callback, ferrox::ObjectRef value) {
                // The value is an instance of T: the load checked it against T's class.
                callback->Invoke(ferrox::Ref<T>(static_cast<T*>(value.Get())));
            });
    }
};

} // namespace Vorn::Tarnwick::Game::Play
