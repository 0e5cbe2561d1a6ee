/*
 * Adds one pipeline step that compares the application a client sent with those the backend holds,
 * and raises a flag when player and alliance both match. The callables and the flag's address are
 * captured, so the step can run after this function has returned.
 */
#include "Game/Model/Orders/Alliances/AllianceApplicationStep.h"

#include "Manifests/Manifests.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances {

void ApplicationPendingStep(AllianceOrder& order, ClientKit::Orders::PipelineBuilder& pipeline,
                            AbstractPipelineStepsFactory& factory,
                            std::function<ferrox::StringRef()> requester,
                            std::function<ferrox::Ref<ApplicationState>()> sent,
                            std::function<ferrox::StringRef()> allianceId, bool& pending) {
    using Applications = ::ReadApplicationsForGroupManifest;
    // The flag must outlive the pipeline, as the step writes through this pointer later. The step
    // only ever writes true, so the flag has to start out false.
    bool* found = &pending;
    order.Step(pipeline, factory, ferrox::ClassOf<Applications>(),
               {{Applications::Parameters::PlayerId, [requester] { return Value(requester()); }}},
               [sent, allianceId, found](const ContextRef& c) {
                   const ferrox::Ref<ApplicationState> application = sent();
                   auto held = Applications::Context::GetApplications(c);
                   if (!application || !held)
                       return;
                   const ferrox::StringRef group = allianceId();
                   for (const auto& entry : *held)
                       if (entry && SameId(entry->playerId, application->playerId) &&
                           SameId(entry->groupName, group))
                           *found = true;
               });
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances
