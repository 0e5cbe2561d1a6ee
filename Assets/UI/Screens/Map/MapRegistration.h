// Vorn.Tarnwick.UIIoC.Game.Map.MapNavigationRegistration (the delegate types MapRegistration
// names live in PveDelegates.h): how the mission map is reached and where its
// markers lead. NavigateToMapCommand opens a region, first offering the download of its content
// ("dlc_region_" + the location's id) when it is not on the device; ExitPve leaves the PvE
// screens; the marker view-model factories make the markers over the container's rules and
// orders, a mission marker leading to the mission screen and an operation marker (with its
// area id) to the operation.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Pve/PveDelegates.h"

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Map {

// The content set of a region.
std::string RegionContentName(const Pve::LocationRefRef& location);
// Whole megabytes of a byte count, truncated toward zero.
std::int64_t WholeMegabytes(std::int64_t bytes);

class MapNavigationRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MapNavigationRegistration, System::Object)
public:
    MapNavigationRegistration() = default;
    void Register(DI::Container* container) override;
    // The region opening flow, resolving what it needs from the container at each call.
    static void OpenRegion(DI::Container* c, Pve::LocationRefRef location);
};

void RegisterMapRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
