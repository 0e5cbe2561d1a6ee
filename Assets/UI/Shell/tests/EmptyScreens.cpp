#include "EmptyScreens.h"

#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Navigation/GameSeams.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::UINavigationRegistration {

using UIIoC::Common::Fsm::DelegateState;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

void RegisterEmptyScreens(const CRef& c) {
#define VORN_EMPTY_STATE(Name_)                                                                    \
    c->Register<UIIoC::Common::Fsm::IState>(                                                       \
        ferrox::NewString(Name_), [](CRef) -> ObjectRef { return DelegateState::New(); });
    VORN_NAMED_SCREEN_STATES(VORN_EMPTY_STATE)
#undef VORN_EMPTY_STATE
#define VORN_EMPTY_FACTORY(Name_, ...)                                                             \
    c->Register<Name_>([](CRef) -> ferrox::Ref<Name_> {                                            \
        return Name_::Static([](auto... args) -> ObjectRef {                                       \
            ((void)args, ...);                                                                     \
            return DelegateState::New();                                                           \
        });                                                                                        \
    });
    VORN_STATE_FACTORIES(VORN_EMPTY_FACTORY)
#undef VORN_EMPTY_FACTORY
    c->Register<SetMainbarTitle>(
        [](CRef) { return SetMainbarTitle::Static([](ferrox::StringRef) {}); });
    c->Register<SetMainBarMode>([](CRef) { return SetMainBarMode::Static([](MainBarMode) {}); });
    c->Register<SetMainBarVisibility>(
        [](CRef) { return SetMainBarVisibility::Static([](bool, bool) {}); });
    c->Register<EnableNotifications>([](CRef) { return EnableNotifications::Static([](bool) {}); });
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::UINavigationRegistration
