/*
 * Registers two delegates that turn a plain call into a navigation event, one to show the dialog
 * for a stat and one to leave it. Both keep the container they were resolved from, build a fresh
 * event on each call and pass it to Common::Dispatch. The class registration at the end covers the
 * dialog's classes too.
 */
#include "UI/Screens/StatEffects/StatEffectsEvents.h"

#include "UI/Screens/StatEffects/StatEffectsDialog.h"

#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::StatEffects {

using CRef = ferrox::Ref<DI::Container>;
using Tarnwick::Game::Model::Enums::CoreStat;

FERROX_DESCRIBE(EvtShowStatEffects) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWSTATEFFECTS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitFromStatEffects) {
    builder.AddFlags(ferrox::kClassSealed);
}
VORN_DESCRIBE_SHELL_DELEGATE(ShowStatEffects)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromStatEffects)
VORN_DESCRIBE_SHELL_DELEGATE(StatEffectsUIStateFactory)

void StatEffectsDispatchers::Register(const CRef& container) {
    // The outer lambda runs when the delegate is resolved, the inner one at each invocation. The
    // inner one captures nothing: Bind passes it the container as its first argument, ahead of the
    // stat.
    container->Register<ShowStatEffects>([](CRef c) {
        return ShowStatEffects::Bind(c, [](DI::Container* c, CoreStat stat) {
            ferrox::Ref<EvtShowStatEffects> evt = ferrox::New<EvtShowStatEffects>();
            evt->stat = stat;
            Common::Dispatch(CRef(c), evt);
        });
    });
    container->Register<ExitFromStatEffects>([](CRef c) {
        return ExitFromStatEffects::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromStatEffects>());
        });
    });
}

void RegisterStatEffectsEventClasses(ferrox::Image& image) {
    RegisterStatEffectsDialogClasses(image);
    ferrox::RegisterClass<EvtShowStatEffects>(image, kStatEffectsNamespace);
    ferrox::RegisterClass<EvtExitFromStatEffects>(image, kStatEffectsNamespace);
    ferrox::RegisterClass<ShowStatEffects>(image, kStatEffectsNamespace);
    ferrox::RegisterClass<ExitFromStatEffects>(image, kStatEffectsNamespace);
    ferrox::RegisterClass<StatEffectsUIStateFactory>(image, kStatEffectsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::StatEffects
