/*
 * Maps an order's manifest class to a pipeline step, and runs the requester step from objects
 * already in memory. The factory keeps the rules and the player id and hands both to each
 * RequesterStep it makes. On Execute, that step packs them into a new context and passes it to the
 * order's action, which is how the order gets its state.
 */
#include "Game/Orders/PipelineSteps.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Orders {

using ClientKit::Orders::DynamicProcessorContext;

// The field lists are the macros that also declare the members in the header, so a field added to
// a macro is declared and recorded together. Classes with empty braces add no fields of their own.
FERROX_DESCRIBE(RequesterStep){
    VORN_REQUESTERSTEP_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(MyAllianceStateStep) {}
FERROX_DESCRIBE(PlayerStateManifestStep) {}
FERROX_DESCRIBE(AllianceLoadStep) {}
FERROX_DESCRIBE(MatchmakingStep) {}
FERROX_DESCRIBE(PlayerLoadStep) {}
FERROX_DESCRIBE(PipelineStepsFactoryImpl){
    VORN_PIPELINESTEPSFACTORYIMPL_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(TargetsFactoryImpl) {
}

ferrox::Ref<RequesterStep> RequesterStep::New(ferrox::StringRef,
                                              ferrox::Ref<ContextCallback> callback,
                                              ferrox::StringRef playerId,
                                              ferrox::Ref<PlayRules> playerSession) {
    ferrox::Ref<RequesterStep> step = ferrox::New<RequesterStep>();
    step->_callback = std::move(callback);
    step->_playerId = std::move(playerId);
    step->_playerSession = std::move(playerSession);
    return step;
}

void RequesterStep::Execute() {
    // Each run builds its own context, so a step executed twice gives the action two separate
    // ones.
    ferrox::Ref<DynamicProcessorContext> context = DynamicProcessorContext::New();
    ferrox::Ref<PlayRules> rules = _playerSession;
    // The context stores System::Object references, so the reference data is cast at run time.
    // Null rules or a failed cast give null, and the "reference" key is then still set, with a
    // null value.
    System::Object* reference =
        rules ? dynamic_cast<System::Object*>(rules->GetReference()) : nullptr;
    context->set(ferrox::NewString("reference"), ferrox::Ref<System::Object>(reference));
    context->set(ferrox::NewString("rules"), ferrox::Ref<System::Object>(rules.Get()));
    context->set(ferrox::NewString("playerId"), ferrox::Ref<System::Object>(_playerId.Get()));
    // Without an action the context is simply dropped and Execute ends normally.
    if (ferrox::Ref<ContextCallback> callback = _callback)
        callback->Invoke(context);
}

ferrox::Ref<PipelineStepsFactoryImpl>
PipelineStepsFactoryImpl::New(ferrox::Ref<RequesterStepFactory>, ClientKit::Reference::IReference*,
                              ferrox::Ref<PlayRules> rules, ferrox::StringRef playerId) {
    ferrox::Ref<PipelineStepsFactoryImpl> made = ferrox::New<PipelineStepsFactoryImpl>();
    made->_rules = std::move(rules);
    made->_playerId = std::move(playerId);
    return made;
}

// For a manifest class named PvpManifest the text is "Unsupported step: PvpManifest"; for a null
// manifest it ends after the colon and space.
std::string UnsupportedStepMessage(const ferrox::Class* manifest) {
    return std::string("Unsupported step: ") + (manifest ? manifest->name : "");
}

ferrox::Ref<Step>
PipelineStepsFactoryImpl::construct(const ferrox::Class* manifest,
                                    ferrox::Ref<ClientKit::Orders::ParametersCallback>,
                                    ferrox::Ref<ContextCallback> callback) {
    // Classes are matched by pointer identity, so a class derived from a known manifest does not
    // match. The step receives the player id and rules held at this moment; a later change to the
    // factory's fields reaches only steps made afterwards.
    if (manifest == ferrox::ClassOf<::RequesterStateManifest>())
        return RequesterStep::New(ferrox::NewString("RequesterStep"), std::move(callback),
                                  _playerId, _rules);
    // The context action is dropped in this case and the next, so an order must not count on it
    // being called for these manifests.
    if (manifest == ferrox::ClassOf<::MyAllianceStateManifest>())
        return ferrox::New<MyAllianceStateStep>();
    if (manifest == ferrox::ClassOf<::PlayerStateManifest>())
        return ferrox::New<PlayerStateManifestStep>();
    ferrox::Throw<System::Exception>(UnsupportedStepMessage(manifest));
}

ferrox::Ref<Step> PipelineStepsFactoryImpl::construct(
    const ferrox::Class*, ferrox::Ref<ClientKit::Orders::ParametersCallback>,
    ferrox::Ref<ContextCallback>, const Plexa::Flags<ClientKit::Orders::AccessMode>&) {
    // Throws before looking at the manifest, so even RequesterStateManifest is refused when access
    // flags are passed.
    Plexa::Exceptions::ThrowNotImplemented();
}

ferrox::Ref<ClientKit::Orders::Target>
TargetsFactoryImpl::construct(const ferrox::Class*,
                              ferrox::Ref<ClientKit::Orders::ParametersCallback>) {
    Plexa::Exceptions::ThrowNotImplemented();
}

void RegisterPipelineStepClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Orders";
    ferrox::RegisterClass<RequesterStep>(image, ns);
    ferrox::RegisterClass<MyAllianceStateStep>(image, ns);
    ferrox::RegisterClass<PlayerStateManifestStep>(image, ns);
    ferrox::RegisterClass<AllianceLoadStep>(image, ns);
    ferrox::RegisterClass<MatchmakingStep>(image, ns);
    ferrox::RegisterClass<PlayerLoadStep>(image, ns);
    ferrox::RegisterClass<PipelineStepsFactoryImpl>(image, ns);
    ferrox::RegisterClass<TargetsFactoryImpl>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Orders
