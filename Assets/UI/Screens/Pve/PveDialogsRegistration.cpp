/*
 * Binds delegates to the container, so that callers resolve a delegate type and invoke it without
 * knowing the events or classes behind it. Show actions copy their arguments into a fresh event
 * and dispatch it, exit actions dispatch an empty one, and the view model factories join their
 * arguments with services resolved from the same container. The bodies of these delegates run on
 * invocation, so they resolve their services then and not while Register runs. The mission
 * screen's state machine reacts to the loyalty, gear requirement and heal leader events sent from
 * here.
 */
#include "UI/Screens/Pve/PveDialogsRegistration.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViewModels.h"
#include "UI/Screens/Pve/HealLeader/HealLeaderViewModel.h"
#include "UI/Screens/Pve/LoyaltyGained/LoyaltyGainedViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViewModels.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::IPlayInfo;
namespace GR = GearRequirement;
namespace SO = SecretOperation;
namespace ND = NarrativeDialog;
namespace HL = HealLeader;
namespace LG = LoyaltyGained;

// An action without arguments that dispatches a new E.
template <class D, class E> void Plain(DI::Container* container) {
    // The delegate D is tied to the container it was resolved from, and the event is created
    // inside the bound body, so two invocations never share one event object. E must be
    // constructible without arguments; actions that carry data are written out in Register
    // instead.
    container->Register<D>([](CRef c) {
        return D::Bind(c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<E>()); });
    });
}
} // namespace

FERROX_DESCRIBE(PveDialogsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void PveDialogsRegistration::Register(DI::Container* container) {
    container->Register<LG::ShowLoyaltyGained>([](CRef c) {
        return LG::ShowLoyaltyGained::Bind(c, [](DI::Container* c, std::int32_t amount,
                                                 ferrox::StringRef faction, CloseAction onClose) {
            // The fields are filled before Dispatch because the receivers read them from the event
            // itself; in the mission screen the dialog's state is handed this same object when it
            // opens.
            auto evt = ferrox::New<LG::EvtShowLoyaltyGained>();
            evt->loyaltyAmount = amount;
            evt->factionId = std::move(faction);
            evt->onClose = std::move(onClose);
            Common::Dispatch(CRef(c), evt);
        });
    });
    Plain<LG::ExitFromLoyaltyGained, LG::EvtExitFromLoyaltyGained>(container);
    container->Register<LG::LoyaltyGainedRegistration::ViewModelFactory>([](CRef c) {
        return LG::LoyaltyGainedRegistration::ViewModelFactory::Bind(
            c,
            [](DI::Container* c, std::int32_t amount, ferrox::StringRef faction,
               CloseAction onClose) -> ferrox::Ref<LG::ILoyaltyGainedViewModel> {
                // The moved arguments are not needed again here. IPlayInfo is resolved per call,
                // so it comes from the container at the moment the dialog opens.
                return LG::LoyaltyGainedViewModel::New(c->Resolve<IPlayInfo>(), amount,
                                                       std::move(faction), std::move(onClose));
            });
    });

    container->Register<HL::ShowHealLeader>([](CRef c) {
        return HL::ShowHealLeader::Bind(c, [](DI::Container* c, AgentStateRef agent) {
            auto evt = ferrox::New<HL::EvtShowHealLeader>();
            evt->agentState = std::move(agent);
            Common::Dispatch(CRef(c), evt);
        });
    });
    Plain<HL::ExitFromShowHealLeader, HL::EvtExitFromShowHealLeader>(container);
    container->Register<HL::HealLeaderViewModelFactory>([](CRef c) {
        return HL::HealLeaderViewModelFactory::Bind(
            c,
            [](DI::Container* c,
               ferrox::Ref<HL::EvtShowHealLeader> evt) -> ferrox::Ref<HL::IHealLeaderViewModel> {
                // The view model gets an action and not the exit delegate itself:
                // ExitFromShowHealLeader is looked up when the dialog closes, and its event is
                // what brings the mission screen's machine back to idle.
                auto close = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
                    c->Resolve<HL::ExitFromShowHealLeader>()->Invoke();
                });
                // A null event is tolerated and yields a view model with a null agent state, so
                // HealLeaderViewModel::New has to accept that.
                return HL::HealLeaderViewModel::New(
                    c->Resolve<IPlayInfo>(),
                    c->Resolve<::Vorn::Tarnwick::Game::Play::IPlayOrders>(),
                    evt ? evt->agentState : nullptr, close,
                    c->Resolve<Common::NotEnoughMoney::SpendMoneyDialogCommand>());
            });
    });

    // The mission screen's machine has no transition for this event, unlike those for loyalty,
    // gear and healing, so opening a narrative dialog does not move that machine out of idle.
    container->Register<ND::ShowNarrativeDialog>([](CRef c) {
        return ND::ShowNarrativeDialog::Bind(c, [](DI::Container* c, PveDialogRefRef dialog) {
            auto evt = ferrox::New<ND::EvtShowNarrativeDialog>();
            evt->dialogRef = std::move(dialog);
            Common::Dispatch(CRef(c), evt);
        });
    });
    Plain<ND::ExitFromNarrativeDialog, ND::EvtExitFromNarrativeDialog>(container);

    container->Register<PveRegistration::ShowGearRequirementDialog>([](CRef c) {
        return PveRegistration::ShowGearRequirementDialog::Bind(
            c, [](DI::Container* c, PveMissionRefRef mission) {
                auto evt = ferrox::New<GR::EvtShowPveGearRequirement>();
                evt->pveMission = std::move(mission);
                Common::Dispatch(CRef(c), evt);
            });
    });
    // This pair lives in PveRegistration and not in GR. The machine leaves the gear dialog on
    // exactly this event type, so changing it here means changing the AddDialog call for the gear
    // dialog as well.
    Plain<PveRegistration::ExitGearRequitement, PveRegistration::EvtExitGearRequitement>(container);
    container->Register<GR::PveGearItemViewModelFactory>([](CRef c) {
        return GR::PveGearItemViewModelFactory::Bind(c, [](DI::Container* c, GearRefRef gear,
                                                           PveMissionRefRef mission) {
            return GR::PveGearItemViewModel::New(
                c->Resolve<IPlayInfo>(), c->Resolve<::Vorn::Tarnwick::Game::Play::IPlayOrders>(),
                std::move(gear), std::move(mission),
                c->Resolve<Common::NotEnoughMoney::SpendMoneyDialogCommand>());
        });
    });
    container->Register<GR::PveAgentItemViewModelFactory>([](CRef c) {
        // The delegate's signature carries a mission, as the gear item's does, but the agent item
        // is built without it, hence the unnamed parameter.
        return GR::PveAgentItemViewModelFactory::Bind(c, [](DI::Container* c, AgentRefRef agent,
                                                            PveMissionRefRef) {
            return GR::PveAgentItemViewModel::New(
                c->Resolve<IPlayInfo>(), c->Resolve<::Vorn::Tarnwick::Game::Play::IPlayOrders>(),
                std::move(agent), c->Resolve<Common::NotEnoughMoney::SpendMoneyDialogCommand>());
        });
    });

    // Container scope makes later resolves return the first instance, which is how its marks last
    // from one dialog to the next. A shorter scope would start with no marks each time.
    container
        ->Register<SO::ISecretOperationClientService>([](CRef c) -> ObjectRef {
            return SO::SecretOperationClientServiceHack::New(c->Resolve<IPlayInfo>());
        })
        ->Scoped(DI::Scope::Container);
    Plain<SO::ExitSecretOperation, SO::EvtExitSecretOperation>(container);
    // The result event comes from Common and not from SO, unlike the exit event above.
    Plain<SO::ShowSecretOperationResult, Common::EvtShowSecretOperationResult>(container);
    container->Register<SO::PveMissionItemViewModelFactory>([](CRef c) {
        return SO::PveMissionItemViewModelFactory::Bind(
            c,
            [](DI::Container* c,
               PveMissionRefRef mission) -> ferrox::Ref<SO::IPveMissionItemViewModel> {
                using System::Runtime::CompilerServices::Closure;
                // Capture stores the container in slot 0 and the mission in slot 1, and the body
                // reads them back by those indexes, so the two orders must agree. The closure has
                // to be made before the mission is moved into the view model below; afterwards it
                // would capture a moved-from reference.
                auto go = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(c), mission),
                    [](Closure* captured) {
                        captured->Get<DI::Container>(0)->Resolve<Common::NavigateToPve>()->Invoke(
                            ObjectRef(captured->Get<System::Object>(1)), false);
                    });
                return SO::PveMissionItemViewModel::New(
                    c->Resolve<IPlayInfo>(),
                    c->Resolve<::Vorn::Tarnwick::Game::Play::IPlayOrders>(), std::move(mission),
                    go);
            });
    });
}

void RegisterPveDialogsRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PveDialogsRegistration>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
