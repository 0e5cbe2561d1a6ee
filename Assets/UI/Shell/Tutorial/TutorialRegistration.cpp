/*
 * Connects the tutorial's dialog, arrow, textbox and blink to the container and gives the game's
 * side five delegates to drive them. For each of the four, Register puts a view model under its
 * interface and adds an injection that hands it to the view. TutorialBridgeCommands::From works in
 * the other direction: its delegates share one forwarder, which keeps the container and looks up
 * the shell's command at each call. The shell's commands therefore have to be registered by the
 * first call, not yet when From runs.
 */
#include "UI/Shell/Tutorial/TutorialRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Tutorial/TutorialViews.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Tutorial {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Shell = UIIoC::Game::Common;
namespace Bridge = Tarnwick::Game::Play;

namespace {

// The view model registered for the interface, as its class.
template <class VM, class I> ferrox::Ref<VM> Shared(const CRef& c) {
    // The container returns a plain object, while the injection needs the concrete class. If the
    // interface is registered with another class, or nothing comes back, the cast gives null and
    // the invalid-cast exception follows.
    ObjectRef found = c->Resolve<I>();
    auto* vm = dynamic_cast<VM*>(found.Get());
    if (!vm)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return ferrox::Ref<VM>(vm);
}

template <class View, class VM, class I> void InjectShared(const CRef& c) {
    // Resolves from the container passed to the lambda and does not capture c, so a view injected
    // through another container gets the view model which that container finds.
    c->RegisterInjection<View>({}, [](CRef container, ferrox::Ref<View> view) {
        if (!view)
            ferrox::RaiseNullReference();
        view->set_viewModel(Shared<VM, I>(container));
    });
}

#define VORN_TUTORIALCOMMANDFORWARDER_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)

// The bridge's commands: each call resolves the shell's command and passes its arguments on.
class TutorialCommandForwarder final : public System::Object {
    FERROX_CLASS(TutorialCommandForwarder, System::Object)
public:
    // Set by From before any delegate is made; the methods below use it without a check.
    VORN_TUTORIALCOMMANDFORWARDER_FIELDS(FERROX_DECLARE_FIELD)
    TutorialCommandForwarder() = default;
    void Dialog(ferrox::StringRef label, ferrox::StringRef text, DialogAgent agent, bool isBlock,
                ferrox::Ref<System::Action<>> onClose) {
        // Looked up anew at each call and not stored, so the command used is the one the container
        // gives at that moment. The other methods do the same.
        _container->Resolve<Shell::ShowTutorialDialogCommand>()->Invoke(
            std::move(label), std::move(text), agent, isBlock, std::move(onClose));
    }
    void Arrow(UIElement element, ferrox::StringRef id) {
        _container->Resolve<Shell::ShowTutorialArrowCommand>()->Invoke(element, std::move(id));
    }
    void Blink(UIElement element, ferrox::StringRef id) {
        _container->Resolve<Shell::ShowTutorialBlinkCommand>()->Invoke(element, std::move(id));
    }
    void Textbox(ferrox::StringRef text, ferrox::Ref<OndraEngine::GameObject> anchor) {
        _container->Resolve<Shell::ShowTutorialTextboxCommand>()->Invoke(std::move(text),
                                                                         std::move(anchor));
    }
    void HideTextbox() { _container->Resolve<Shell::HideTutorialTextboxCommand>()->Invoke(); }
};

FERROX_DESCRIBE(TutorialCommandForwarder) {
    VORN_TUTORIALCOMMANDFORWARDER_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace

// The view models are scoped to the hierarchy, so that a view and other code resolving the same
// interface there can share one. The shell's tutorial commands, which the forwarder needs, are not
// among these registrations.
void TutorialRegistration::Register(const CRef& c) {
    c->Register<ITutorialDialogViewModel>([](CRef) -> ObjectRef {
         return ferrox::New<TutorialDialogViewModel>();
     })->Scoped(DI::Scope::Hierarchy);
    InjectShared<TutorialDialogView, TutorialDialogViewModel, ITutorialDialogViewModel>(c);
    c->Register<ITutorialArrowViewModel>([](CRef container) -> ObjectRef {
         // The timer is resolved when the view model is made, so ITimer may be registered after
         // this call but must be there before the first arrow view is injected. The blink view
         // model below has the same need.
         return TutorialArrowViewModel::New(container->Resolve<ClientKit::Common::ITimer>());
     })->Scoped(DI::Scope::Hierarchy);
    InjectShared<TutorialArrowView, TutorialArrowViewModel, ITutorialArrowViewModel>(c);
    c->Register<ITutorialTextboxViewModel>([](CRef) -> ObjectRef {
         return ferrox::New<TutorialTextboxViewModel>();
     })->Scoped(DI::Scope::Hierarchy);
    InjectShared<TutorialTextboxView, TutorialTextboxViewModel, ITutorialTextboxViewModel>(c);
    c->Register<ITutorialBlinkViewModel>([](CRef container) -> ObjectRef {
         return TutorialBlinkViewModel::New(container->Resolve<ClientKit::Common::ITimer>());
     })->Scoped(DI::Scope::Hierarchy);
    InjectShared<TutorialBlinkView, TutorialBlinkViewModel, ITutorialBlinkViewModel>(c);
}

// A null container is refused here, at set-up, and not at the first tutorial step that uses a
// command.
TutorialBridgeCommands TutorialBridgeCommands::From(const CRef& container) {
    if (!container)
        ferrox::corlib::ThrowArgumentNull("container");
    // The local reference ends with this method; after that the forwarder is held by the delegates
    // made from it.
    ferrox::Ref<TutorialCommandForwarder> f = ferrox::New<TutorialCommandForwarder>();
    f->_container = container;
    // The braces fill the result by position, so this order has to follow the order of the
    // struct's members.
    return {Bridge::ShowTutorialDialogCommand::Create<&TutorialCommandForwarder::Dialog>(f),
            Bridge::ShowTutorialArrowCommand::Create<&TutorialCommandForwarder::Arrow>(f),
            Bridge::ShowTutorialBlinkCommand::Create<&TutorialCommandForwarder::Blink>(f),
            Bridge::ShowTutorialTextboxCommand::Create<&TutorialCommandForwarder::Textbox>(f),
            Bridge::HideTutorialTextboxCommand::Create<&TutorialCommandForwarder::HideTextbox>(f)};
}

void RegisterTutorialClasses(ferrox::Image& image) {
    RegisterTutorialViewModelClasses(image);
    RegisterTutorialViewClasses(image);
    // The forwarder is registered here because it sits in this file's unnamed namespace, where no
    // other registration function can name it.
    ferrox::RegisterClass<TutorialCommandForwarder>(image, kTutorialNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Tutorial
