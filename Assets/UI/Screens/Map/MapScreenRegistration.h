// The mission map screen in the container: the screen's object "Map2DView", its appearance and
// view-model factories, the region map and marker view factories, and the state "MapUIState":
// the screen started by EvtNavigateToMap beside a small machine that shows the region's intro
// dialog from idle (whose entry sets the main bar's title and shows it) and returns to idle when
// the dialog exits. A default registrator; how the map is reached is MapNavigationRegistration's.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace Vorn::Tarnwick::UIIoC::Game::Map {

class MapScreenRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MapScreenRegistration, System::Object)
public:
    MapScreenRegistration() = default;
    void Register(DI::Container* container) override;
    // The state registered as "MapUIState", built from the container.
    static ferrox::Ref<System::Object> BuildState(DI::Container* container);
};

void RegisterMapScreenRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
