// The battle screen's registration: the battle state factory (the screen "PvpBattleScreen",
// started by EvtShowPvpBattle, with a small machine that opens the finishing moves on
// EvtShowExecution), the command that opens them, and the makers of the squad groups and their
// items ("PvpAgentGroup", "PvpGearGroup", "PvpAgentItem", "PvpGearItem").
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// Opens the finishing moves inside the battle.
class EvtShowExecution final : public System::Object {
    FERROX_CLASS(EvtShowExecution, System::Object)
public:
    EvtShowExecution() = default;
};

VORN_SHELL_DELEGATE(ShowExecution, void)

class PvpBattleRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(PvpBattleRegistration, System::Object)
public:
    PvpBattleRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterPvpBattleRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
