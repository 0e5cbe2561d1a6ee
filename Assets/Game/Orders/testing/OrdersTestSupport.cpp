/*
 * Collects in one call the class registrations that the order tests need on top of the play rules'
 * own. Product classes go in first, from alliance rules to processor contexts, followed by the
 * dynamics store, the order host and the probe orders. A small helper turns objects into JSON
 * text.
 */
#include "OrdersTestSupport.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Manifests/Manifests.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
// Declared by hand because TestOrders.h is not included here; the signature must stay equal to the
// definition in TestOrders.cpp or linking fails.
void RegisterOrderTestClasses(ferrox::Image& image);

std::string ToJsonText(System::Object* value) {
    return U(Json()->SerializeObject(value));
}
} // namespace Vorn::Tarnwick::Game::Orders::Tests

// Lives in the global namespace and differs by one letter from Tests::RegisterOrderTestClasses,
// which it calls last.
void RegisterOrdersTestClasses(ferrox::Image& image) {
    namespace G = Vorn::Tarnwick::Game;
    G::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    // The order command's request and reply records (the command itself is not needed).
    ferrox::RegisterClass<Vorn::ClientKit::VornOn::ClientVersion>(image, "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<Vorn::ClientKit::VornOn::VornOnCGSRequest>(image,
                                                                     "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSRequestParameters>(
        image, "Vorn.ClientKit.Orders");
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSRequest>(image, "Vorn.ClientKit.Orders");
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSResponse>(image,
                                                                     "Vorn.ClientKit.Orders");
    Vorn::Manifests::RegisterManifestClasses(image);
    G::Model::Orders::RegisterOrderKindClasses(image);
    G::Orders::RegisterPipelineStepClasses(image);
    G::Orders::RegisterProcessorContextClasses(image);
    G::Model::State::Testing::RegisterDynamicsStoreClasses(image);
    G::Orders::Host::RegisterOrderHostClasses(image);
    G::Orders::Tests::RegisterOrderTestClasses(image);
}
