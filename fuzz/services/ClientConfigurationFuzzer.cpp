// Feeds arbitrary text to the client configuration reader. A refusal is an accepted answer; a
// document it accepts must hold both required sections, only known switch values and the
// status defaults; a crash, a leak, a sanitizer report or a script exception is a fault.
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Configuration/ClientConfigurationReader.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "ferrox/testing/RuntimeStart.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace Vorn::Tarnwick::Configuration;

// Passed by address in the image table below, so the runtime gets the classes of the codecs, the
// serializer and the reader through this one function.
void RegisterAll(ferrox::Image& image) {
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
    Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::UI::GameActions::RegisterGameActionClasses(image);
    Vorn::ClientKit::VornOn::RegisterVornOnClasses(image);
    Vorn::Tarnwick::Services::RegisterClientConfigurationClasses(image);
}

// Calls abort rather than using assert, so the checks still run when NDEBUG is defined, and
// libFuzzer keeps the input that failed.
void Require(bool condition) {
    if (!condition)
        std::abort();
}

// An enum variable can hold a number that matches no enumerator, so both accepted values are
// compared outright.
bool Known(Switch value) {
    return value == Switch::ON || value == Switch::OFF;
}

} // namespace

// libFuzzer calls this once, before the first input, so the runtime is up before any script object
// is made.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterAll}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    return 0;
}

// No script exception is caught here: one that leaves the reader ends the run, which is how it
// counts as a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made on the first input, since at namespace scope it would be built before the runtime
    // starts. Later inputs share it.
    static auto serializer = Vorn::ClientKit::Serialization::MarlJSONSerializer::New(
        {}, std::vector<const ferrox::Class*>{});
    // The length is passed explicitly because the input has no terminating zero and may hold zero
    // bytes of its own.
    ferrox::StringRef text =
        ferrox::NewString(std::string_view(reinterpret_cast<const char*>(data), size));
    ClientCfgVerdict verdict = ReadClientCfg(text.Get(), *serializer);
    // Exactly one of the two must be set. A configuration with an empty error gives true == true,
    // and a refusal with a reason gives false == false; both together, or neither, abort.
    Require(static_cast<bool>(verdict.cfg) == verdict.error.empty());
    if (ClientCfg* cfg = verdict.cfg.Get()) {
        // Must come first, as the checks below dereference both sections.
        Require(cfg->Status && cfg->Network);
        Require(Known(cfg->Status->Maintenance) && Known(cfg->Network->BackgroundDLC));
        Require(cfg->Status->ObsoleteTags && cfg->Status->DeprecatedTags &&
                cfg->Status->ForcedUpdateUrl);
        // This section and the next are optional: absent is accepted, but a present one must have
        // both its switches known.
        if (cfg->MoPub)
            Require(Known(cfg->MoPub->Switch) &&
                    Known(cfg->MoPub->MoPubAvailableForNonSpendersOnly));
        if (cfg->VornAdjust)
            Require(Known(cfg->VornAdjust->Switch) &&
                    Known(cfg->VornAdjust->VornAdjustIsSandboxSwitch));
    }
    return 0;
}
