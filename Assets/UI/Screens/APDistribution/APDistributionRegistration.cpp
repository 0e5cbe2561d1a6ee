#include "UI/Screens/APDistribution/APDistributionRegistration.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "UI/Screens/APDistribution/Distribution.h"
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"
#include "UI/Screens/APDistribution/InGameDistribution.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Screens/APDistribution/TopInventory.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using M::Rules::IPlayInfo;

FERROX_DESCRIBE(APDistrributionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

InGameStatRef MakeInGameStat(DI::Container* c, CoreStat stat) {
    return NewInGameStatViewModel(c->Resolve<IPlayInfo>(),
                                  c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                                  c->Resolve<StatEffects::ShowStatEffects>(), stat);
}

StatRef MakeStat(DI::Container* c, CoreStat stat) {
    return NewStatViewModel(c->Resolve<IPlayInfo>(),
                            c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                            c->Resolve<StatEffects::ShowStatEffects>(),
                            c->Resolve<UIIoC::Game::Common::Mappers::CoreStatMapper>(), stat);
}

GearSlotRef MakeGearItem(DI::Container* c, ProfileGearRef gear) {
    return GearItemViewModel::New(c->Resolve<IPlayInfo>(), std::move(gear),
                                  c->TryResolve<UIIoC::Game::Common::Mappers::RarityToColor>());
}

AgentSlotRef MakeAgentItem(DI::Container*, ProfileAgentRef agent, std::int32_t trainingLevel) {
    return AgentItemViewModel::New(std::move(agent), trainingLevel);
}

ferrox::Ref<TopInventoryViewModel> MakeTopInventory(DI::Container* c) {
    return TopInventoryViewModel::New(c->Resolve<IPlayInfo>(),
                                      c->Resolve<GearItemViewModelFactory>(),
                                      c->Resolve<AgentItemViewModelFactory>());
}

ferrox::Ref<RechargersViewModel> MakeRechargers(DI::Container* c) {
    return RechargersViewModel::New(c->Resolve<IPlayInfo>(),
                                    c->Resolve<Tarnwick::Game::Play::IPlayOrders>());
}

ferrox::Ref<IGeneralPlayerInfoViewModel> MakeGeneralInfo(DI::Container* c) {
    return GeneralPlayerInfoViewModel::New(
        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->TryResolve<Tarnwick::Game::Operators::IProfanityFilter>(),
        c->TryResolve<Services::IPlayerAllianceDigest>(),
        System::Action<>::Bind(CRef(c), [](DI::Container* c) {
            c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(
                ferrox::Box(M::Enums::HelpTextLink::Stats));
        }));
}

ferrox::Ref<IStatisticViewModel> MakeStatistic(DI::Container* c) {
    return StatisticViewModel::New(c->Resolve<IPlayInfo>());
}

} // namespace

void APDistrributionRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<InGameStatViewModelFactory>(
        [](CRef c) { return InGameStatViewModelFactory::Bind(c, &MakeInGameStat); });
    c->Register<StatViewModelFactory>(
        [](CRef c) { return StatViewModelFactory::Bind(c, &MakeStat); });
    c->Register<StatisticViewModelFactory>(
        [](CRef c) { return StatisticViewModelFactory::Bind(c, &MakeStatistic); });
    c->Register<GearItemViewModelFactory>(
        [](CRef c) { return GearItemViewModelFactory::Bind(c, &MakeGearItem); });
    c->Register<AgentItemViewModelFactory>(
        [](CRef c) { return AgentItemViewModelFactory::Bind(c, &MakeAgentItem); });
    c->Register<TopInventoryViewModelFactory>(
        [](CRef c) { return TopInventoryViewModelFactory::Bind(c, &MakeTopInventory); });
    c->Register<RechargersViewModelFactory>(
        [](CRef c) { return RechargersViewModelFactory::Bind(c, &MakeRechargers); });
    c->Register<GeneralPlayerInfoViewModelFactory>(
        [](CRef c) { return GeneralPlayerInfoViewModelFactory::Bind(c, &MakeGeneralInfo); });
    StatEffects::StatEffectsDispatchers::Register(c);
}

void RegisterAPDistributionClasses(ferrox::Image& image) {
    StatEffects::RegisterStatEffectsEventClasses(image);
    RegisterStatViewModelClasses(image);
    RegisterInGameDistributionClasses(image);
    RegisterGeneralPlayerInfoClasses(image);
    RegisterTopInventoryClasses(image);
    RegisterDistributionClasses(image);
    RegisterStatViewClasses(image);
    ferrox::RegisterClass<APDistrributionRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
