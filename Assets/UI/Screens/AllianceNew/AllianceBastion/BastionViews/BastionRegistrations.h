// The registrations of the bastion screen's parts: the preparation view model's factory (with
// its schedule and mystery-box actions), and the bastion's own group: the war view model's
// factory and the two validity predicates of the bastion and structure-attack screens' back
// history entries.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

class BastionPreparationRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(BastionPreparationRegistration, System::Object)
public:
    BastionPreparationRegistration() = default;
    void Register(DI::Container* container) override;
};

// The predicates' answers from the digests (the player's alliance digest and the war digest).
bool HasAllianceFor(System::Object* playerAllianceDigest);
bool InWarFor(System::Object* playerAllianceDigest, System::Object* warfareDigest);
bool PreparingFor(System::Object* playerAllianceDigest, System::Object* warfareDigest);

// An upgrade slot's show action: opens the upgrade screen for its candidate, resolving
// ShowStructureUpgrade when it runs.
#define VORN_SHOWUPGRADEACTION_FIELDS(F)                                                           \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::EntityRefRef, candidate,        \
      ferrox::kFieldPublic)
class ShowUpgradeAction final : public System::Object {
    FERROX_CLASS(ShowUpgradeAction, System::Object)
public:
    VORN_SHOWUPGRADEACTION_FIELDS(FERROX_DECLARE_FIELD)
    ShowUpgradeAction() = default;
    void Run();
};

class AllianceBastionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AllianceBastionRegistration, System::Object)
public:
    AllianceBastionRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterBastionRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
