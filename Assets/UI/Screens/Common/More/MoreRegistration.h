// Vorn.Tarnwick.UIIoC.Game.More.MoreRegistration: registers the More menu's screen state
// "MoreMenuUIState" (titled "IDS_MAINBARTITLE_MORE") and the maker of its tiles' view models,
// each tile running the action of its type.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/Common/More/MoreViewModels.h"

namespace Vorn::Tarnwick::UIIoC::Game::More {

// The registration class the composition root runs (a default registrator).
class MoreRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MoreRegistration, System::Object)
public:
    MoreRegistration() = default;
    void Register(DI::Container* container) override;
    // The state: the "MoreView" screen, then the title.
    static ferrox::Ref<System::Object> BuildMoreState(DI::Container* container);
    // The click action of a type. Each resolves its command or service when it runs (one not
    // registered is logged); rate me, leaderboards, account management and game center do
    // nothing (one shared action each); a value outside the enumeration raises
    // NotImplementedException.
    static ferrox::Ref<System::Action<>> OnClickAction(const ferrox::Ref<DI::Container>& container,
                                                       MoreItemType type);
};

// Every class of the More menu: view models, views and the registration.
void RegisterMoreClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::More
