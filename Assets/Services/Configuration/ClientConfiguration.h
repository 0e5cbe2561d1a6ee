// Vorn.Tarnwick.Services.ClientConfiguration: holds the client configuration document the
// start-up and every status check apply. Nothing is told of a new document; a service that
// copied values when it was made keeps them.
#pragma once

#include "Services/Configuration/ClientCfg.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>

namespace ferrox {
class Image;
}
namespace Vorn::ClientKit::Common {
class ISerializer;
}

namespace Vorn::Tarnwick::Services {

#define VORN_CLIENTCONFIGURATION_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::ClientCfg>, _cfg, ferrox::kFieldPrivate)

class ClientConfiguration final : public System::Object {
    FERROX_CLASS(ClientConfiguration, System::Object)
public:
    static constexpr const char* NOT_LOADED = "Client configuration is not yet loaed";

    VORN_CLIENTCONFIGURATION_FIELDS(FERROX_DECLARE_FIELD)

    ClientConfiguration() = default;
    static ferrox::Ref<ClientConfiguration> New();

    // The current document; throws System.Exception NOT_LOADED before the first.
    ferrox::Ref<Configuration::ClientCfg> Get();
    void Apply(ferrox::Ref<Configuration::ClientCfg> cfg);
    // Reads `text` and applies it when it is sound; a refused document leaves the held one in
    // force. Returns the refusal ("" when applied).
    std::string ApplyText(const System::String* text, ClientKit::Common::ISerializer& serializer);
    bool IsLoaded() const noexcept { return static_cast<bool>(_cfg); }
};

void RegisterClientConfigurationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
