// The bastion map's registration: the marker view-model factory (which picks the marker's tap
// action: the attack screen during a war and for opponent structures, else the headquarters or
// structure deployment screen by the structure's category), the marker view factory and the
// map view-model factory.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Where a marker's tap leads.
enum class MapTapTarget : std::int32_t { Attack = 0, HQDeployment = 1, StructureDeployment = 2 };
FERROX_ENUM(MapTapTarget);

// A marker's tap action: resolves its navigation command when it runs.
#define VORN_MAPTAPACTION_FIELDS(F)                                                                \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::MapTapTarget, target,           \
      ferrox::kFieldPublic)                                                                        \
    F(bool, isOpponent, ferrox::kFieldPublic)                                                      \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)
class MapTapAction final : public System::Object {
    FERROX_CLASS(MapTapAction, System::Object)
public:
    VORN_MAPTAPACTION_FIELDS(FERROX_DECLARE_FIELD)
    MapTapAction() = default;
    void Run();
};

// The target of a tap: Attack when `inWar` or `isOpponent`; else by the own structure's category
// read now (none read: StructureDeployment).
MapTapTarget ChooseMapTapTarget(System::Object* warfareDigest, ferrox::StringRef structureId,
                                bool inWar, bool isOpponent);

class BastionMapRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(BastionMapRegistration, System::Object)
public:
    BastionMapRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterBastionMapRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
