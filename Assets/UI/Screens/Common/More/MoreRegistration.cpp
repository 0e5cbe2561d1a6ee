/*
 * Registers the More menu's screen state and the factory for its item view models, and picks what
 * a click on each item type does. The container is asked for a state or factory later, and only
 * then do the functions here build it. Most click actions hold just the container and look up
 * their command, settings page or service when they run, so a target may be registered after the
 * menu. When such a target is absent, the click logs an error and does nothing else.
 */
#include "UI/Screens/Common/More/MoreRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Social/HelpShiftService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/More/MoreViews.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <array>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::More {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Nav = UIIoC::Game::Common;

// The name the state is registered under: whoever asks the container for it must use the same
// text.
constexpr const char* kMoreState = "MoreMenuUIState";
constexpr const char* kMorePrefab = "MoreView";
constexpr const char* kMoreTitle = "IDS_MAINBARTITLE_MORE";

// Only logs and returns, so each caller has to leave by itself before it uses the null target.
void Missing(const char* what) {
    OndraEngine::Debug::LogError(
        ferrox::NewString(std::string("More menu: nothing is registered for ") + what).Get());
}

// Runs the command resolved from the container now; logs when there is none.
template <class D, class... A> void RunCommand(DI::Container* c, const char* what, A... args) {
    // Looked up on every run and not kept between clicks, so a command registered later is found
    // by the next click.
    ferrox::Ref<D> command = c->TryResolve<D>();
    if (!command) {
        Missing(what);
        return;
    }
    command->Invoke(args...);
}

// Opens a page of the settings resolved now (kept alive while it runs); logs without them.
template <void (Common::Settings::ISettings::*Page)()> void OpenPage(DI::Container* c) {
    const ObjectRef settings = c->TryResolve<Common::Settings::ISettings>();
    // One check covers two cases: a null object stays null through the cast, and an object that
    // does not implement the settings interface becomes null.
    auto* typed = dynamic_cast<Common::Settings::ISettings*>(settings.Get());
    if (!typed) {
        Missing("the settings");
        return;
    }
    (typed->*Page)();
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything and find all
// they need through the container.
ferrox::Ref<System::Action<>> Bound(const CRef& c, void (*run)(DI::Container*)) {
    return System::Action<>::Bind(c, run);
}

// The audio manager is looked up with TryResolve, so the view model has to accept null for it. The
// item factory is the one that Register adds, so Register must have run before this is called.
ObjectRef MakeMoreViewModel(DI::Container* c) {
    const CRef container(c);
    return MoreViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), c->TryResolve<Audio::IAudioManager>(),
        Bound(container,
              [](DI::Container* from) {
                  RunCommand<Nav::HideMainbarDialog>(from, "HideMainbarDialog");
              }),
        c->Resolve<MoreItemViewModelFactory>(), c->Resolve<Nav::EnableNotifications>());
}

} // namespace

// Only chooses and returns the action. Nothing is resolved or opened until the caller invokes it.
ferrox::Ref<System::Action<>> MoreRegistration::OnClickAction(const CRef& c, MoreItemType type) {
    switch (type) {
    case MoreItemType::PlayerProfile:
        return Bound(c, [](DI::Container* from) {
            RunCommand<Nav::NavigateToDistributeAp>(from, "NavigateToDistributeAp");
        });
    case MoreItemType::PlayerHealing:
        return Bound(
            c, [](DI::Container* from) { RunCommand<Nav::ShowRestoreHP>(from, "ShowRestoreHP"); });
    case MoreItemType::Help:
        return Bound(c, [](DI::Container* from) {
            RunCommand<Nav::ShowHelp>(
                from, "ShowHelp", ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::None));
        });
    case MoreItemType::Forums:
        // The page is a template argument, which makes each page a plain function of its own that
        // fits Bound.
        return Bound(c, &OpenPage<&Common::Settings::ISettings::ShowForum>);
    case MoreItemType::CustomerCare:
        return Bound(c, [](DI::Container* from) {
            // The reference keeps the service alive until Launch returns.
            ferrox::Ref<Services::HelpShiftService> desk =
                from->TryResolve<Services::HelpShiftService>();
            if (!desk) {
                Missing("the support desk");
                return;
            }
            desk->Launch();
        });
    case MoreItemType::GameSettings:
        return Bound(c, [](DI::Container* from) {
            RunCommand<Nav::NavigateToSettings>(from, "NavigateToSettings");
        });
    case MoreItemType::PrivacyTerms:
        return Bound(c, &OpenPage<&Common::Settings::ISettings::ShowLegal>);
    case MoreItemType::RateMe:
    case MoreItemType::Leaderboards:
    case MoreItemType::AccountManagement:
    // These types have nothing to open here, yet they need an action that can be invoked: falling
    // through to the exception below would make their click throw.
    case MoreItemType::GameCenter: {
        // One shared do-nothing action per type, made on first request.
        static std::array<ferrox::Ref<System::Action<>>, 11> nothing;
        // The type's number is the index, so every type handled here must lie between 0 and 10. A
        // type with a higher number that joins this group needs a larger array. Binding by
        // reference lets the assignment below fill the slot itself.
        ferrox::Ref<System::Action<>>& shared = nothing[static_cast<std::size_t>(type)];
        if (!shared)
            shared = System::Action<>::Static([] {});
        return shared;
    }
    }
    // Reached by a value without a case above. A number 42 cast to the type ends in a message that
    // closes with "item type 42".
    ferrox::Throw<System::NotImplementedException>("More menu: no action for the item type " +
                                                   std::to_string(static_cast<int>(type)));
}

ObjectRef MoreRegistration::BuildMoreState(DI::Container* c) {
    const CRef container(c);
    // Binds the making of the view model without running it: the screen state gets the factory and
    // calls it when it needs one.
    auto viewModels = Tools::Factory<IMoreViewModel>::Bind(
        container, [](DI::Container* from) -> ferrox::Ref<IMoreViewModel> {
            // The cast is unchecked and holds because MakeMoreViewModel returns a MoreViewModel.
            // The temporary reference lives to the end of the statement, so the new reference is
            // taken before the old one lets go.
            return ferrox::Ref<IMoreViewModel>(
                static_cast<IMoreViewModel*>(MakeMoreViewModel(from).Get()));
        });
    ObjectRef screen = Tools::CreateScreenUIState<IMoreViewModel, MoreView>(
        container, ferrox::NewString(kMorePrefab), viewModels);
    // The title text is looked up at this moment, when the state is built, and not at
    // registration.
    return Tools::AddTitle(container, Localization::Strings::GetString(kMoreTitle),
                           std::move(screen));
}

FERROX_DESCRIBE(MoreRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Builds nothing itself: the state is stored by name and the factory by type, and both lambdas run
// only when the container is asked.
void MoreRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kMoreState),
        [](CRef c) -> ObjectRef { return MoreRegistration::BuildMoreState(c.Get()); });
    container->Register<MoreItemViewModelFactory>([](CRef c) {
        return MoreItemViewModelFactory::Bind(
            c,
            [](DI::Container* from, ferrox::Ref<MoreItem> item) -> ferrox::Ref<IMoreItemViewModel> {
                // Checked before the type is read, so a null item ends in an argument exception
                // and not in a null access.
                if (!item)
                    ferrox::corlib::ThrowArgumentNull("moreItem");
                // Fixes the type for the view model, while the click reads it from the captured
                // item. Changing an item's type after this point would change its action but not
                // its view model.
                const MoreItemType type = item->type;
                // The action is asked for each time the tile is clicked.
                auto onClick = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(from), item),
                    [](System::Runtime::CompilerServices::Closure* captured) {
                        // The captured values are read by position, container at 0 and item at 1,
                        // so the indexes must follow the order given to Capture.
                        const CRef owner(captured->Get<DI::Container>(0));
                        OnClickAction(owner, captured->Get<MoreItem>(1)->type)->Invoke();
                    });
                // The support service may be null here, as it is only tried for. The tile is still
                // made.
                return MoreItemViewModel::New(ObjectRef(from->Resolve<PlayRules>()), type,
                                              from->TryResolve<Services::HelpShiftService>(),
                                              onClick);
            });
    });
}

// Registers the view model classes, the view classes and the registrator in one call, so the
// caller needs no other for this menu.
void RegisterMoreClasses(ferrox::Image& image) {
    RegisterMoreViewModelClasses(image);
    RegisterMoreViewClasses(image);
    ferrox::RegisterClass<MoreRegistration>(image, kMoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::More
