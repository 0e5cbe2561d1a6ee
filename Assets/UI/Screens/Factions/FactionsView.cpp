#include "UI/Screens/Factions/FactionsView.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

FERROX_DESCRIBE(IFactionsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IFactionItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(FactionsView){
    VORN_FACTIONSVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(FactionItemView) {
    VORN_FACTIONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterFactionsViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IFactionsViewModel>(image, kFactionsNamespace);
    ferrox::RegisterClass<IFactionItemViewModel>(image, kFactionsNamespace);
    ferrox::RegisterClass<FactionsView>(image, kFactionsNamespace);
    ferrox::RegisterClass<FactionItemView>(image, kFactionsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
