// Vorn.Tarnwick.Game.Orders: the client's pipeline. The client holds the player's whole state, so
// its steps load nothing: the requester step hands the local rules, their reference data and the
// signed-in player's id to the order; two more manifests get steps that do nothing; any other
// manifest is refused ("Unsupported step: " and the manifest's simple name), and the client
// builds no targets at all.
#pragma once

#include "ClientKit/Orders/Pipeline.h"

namespace Vorn::ClientKit::Reference {
class IReference;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::Game::Orders {

using ClientKit::Orders::ContextCallback;
using ClientKit::Orders::Step;
using PlayRules = Model::Rules::PlayRules;

#define VORN_REQUESTERSTEP_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::ContextCallback>, _callback, ferrox::kFieldPrivate)   \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::PlayRules>, _playerSession, ferrox::kFieldPrivate)

// Hands "reference", "rules" and "playerId" to the order's context action.
class RequesterStep final : public Step {
    FERROX_CLASS(RequesterStep, Step)
public:
    VORN_REQUESTERSTEP_FIELDS(FERROX_DECLARE_FIELD)
    RequesterStep() = default;
    // The step name is not kept.
    static ferrox::Ref<RequesterStep> New(ferrox::StringRef stepName,
                                          ferrox::Ref<ContextCallback> callback,
                                          ferrox::StringRef playerId,
                                          ferrox::Ref<PlayRules> playerSession);
    void Execute() override;
};

// Steps that do nothing on the client.
#define VORN_EMPTY_STEP(Name_)                                                                     \
    class Name_ final : public Step {                                                              \
        FERROX_CLASS(Name_, Step)                                                                  \
    public:                                                                                        \
        Name_() = default;                                                                         \
        void Execute() override {}                                                                 \
    };
VORN_EMPTY_STEP(MyAllianceStateStep)
VORN_EMPTY_STEP(PlayerStateManifestStep)
VORN_EMPTY_STEP(AllianceLoadStep)
VORN_EMPTY_STEP(MatchmakingStep)
VORN_EMPTY_STEP(PlayerLoadStep)
#undef VORN_EMPTY_STEP

// (step name, context action) → a step for the signed-in player. The pipeline steps factory
// receives one and does not use it.
using RequesterStepFactory =
    System::Func<ferrox::Ref<Step>, ferrox::StringRef, ferrox::Ref<ContextCallback>>;

#define VORN_PIPELINESTEPSFACTORYIMPL_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Orders::PlayRules>, _rules, ferrox::kFieldPrivate)       \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)

class PipelineStepsFactoryImpl final : public ClientKit::Orders::AbstractPipelineStepsFactory {
    FERROX_CLASS(PipelineStepsFactoryImpl, ClientKit::Orders::AbstractPipelineStepsFactory)
public:
    VORN_PIPELINESTEPSFACTORYIMPL_FIELDS(FERROX_DECLARE_FIELD)
    PipelineStepsFactoryImpl() = default;
    // Keeps the rules and the player id only.
    static ferrox::Ref<PipelineStepsFactoryImpl>
    New(ferrox::Ref<RequesterStepFactory> requesterStepFactory,
        ClientKit::Reference::IReference* reference, ferrox::Ref<PlayRules> rules,
        ferrox::StringRef playerId);

    // RequesterStateManifest → a RequesterStep over the action; MyAllianceStateManifest and
    // PlayerStateManifest → their empty steps; any other manifest fails with "Unsupported step: "
    // and the manifest's simple name. The parameter action is never called.
    ferrox::Ref<Step> construct(const ferrox::Class* manifest,
                                ferrox::Ref<ClientKit::Orders::ParametersCallback> args,
                                ferrox::Ref<ContextCallback> callback) override;
    // Not implemented on the client.
    ferrox::Ref<Step> construct(const ferrox::Class* manifest,
                                ferrox::Ref<ClientKit::Orders::ParametersCallback> args,
                                ferrox::Ref<ContextCallback> callback,
                                const Plexa::Flags<ClientKit::Orders::AccessMode>& flags) override;
    using AbstractPipelineStepsFactory::construct;
};

// The client's targets factory: building any target is not implemented.
class TargetsFactoryImpl final : public ClientKit::Orders::AbstractTargetsFactory {
    FERROX_CLASS(TargetsFactoryImpl, ClientKit::Orders::AbstractTargetsFactory)
public:
    TargetsFactoryImpl() = default;
    ferrox::Ref<ClientKit::Orders::Target>
    construct(const ferrox::Class* manifest,
              ferrox::Ref<ClientKit::Orders::ParametersCallback> args) override;
    using AbstractTargetsFactory::construct;
};

// The message of the refusal of a manifest the client has no step for.
std::string UnsupportedStepMessage(const ferrox::Class* manifest);

void RegisterPipelineStepClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Orders
