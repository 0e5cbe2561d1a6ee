/*
 * Holds one shared ClientCfg and replaces it as a whole: ApplyText runs the text through
 * ReadClientCfg and hands a sound result to Apply, and Get returns that same object until the next
 * replacement.
 */
#include "Services/Configuration/ClientConfiguration.h"

#include "Services/Configuration/ClientConfigurationReader.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(ClientConfiguration) {
    VORN_CLIENTCONFIGURATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Get);
    FERROX_METHOD(builder, Apply);
}

ferrox::Ref<ClientConfiguration> ClientConfiguration::New() {
    return ferrox::New<ClientConfiguration>();
}

ferrox::Ref<Configuration::ClientCfg> ClientConfiguration::Get() {
    if (!_cfg)
        ferrox::Throw<System::Exception>(NOT_LOADED);
    return _cfg;
}

void ClientConfiguration::Apply(ferrox::Ref<Configuration::ClientCfg> cfg) {
    // A null `cfg` is stored as it comes, and Get then throws again.
    _cfg = std::move(cfg);
}

std::string ClientConfiguration::ApplyText(const System::String* text,
                                           ClientKit::Common::ISerializer& serializer) {
    Configuration::ClientCfgVerdict verdict = Configuration::ReadClientCfg(text, serializer);
    if (verdict.cfg)
        Apply(std::move(verdict.cfg));
    return verdict.error;
}

void RegisterClientConfigurationClasses(ferrox::Image& image) {
    // Brings in the document's own classes too, so a caller needs just this one registration.
    Configuration::RegisterClientCfgClasses(image);
    ferrox::RegisterClass<ClientConfiguration>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
