/*
 * Shows the settings' credits text in a dialog and registers the factory that builds that dialog's
 * state. The registered delegate takes a close action and packs it with the container into a
 * view-model factory, so the settings are resolved only when a view model is made. The view's Wire
 * then ties the label to the view model's credits and the close button to its Close, which runs
 * the close action it was given.
 */
#include "UI/Screens/Common/Settings/Credits/CreditsDialog.h"

#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits {

namespace {
using CRef = ferrox::Ref<DI::Container>;
namespace Tools = Common::RegistrationTools;
constexpr const char* kCreditsPrefab = "CreditsDialog";
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(CreditsUIStateFactory)

FERROX_DESCRIBE(ICreditsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(CreditsViewModel) {
    // The same macro list declares the fields in the class and records them here, so a field added
    // to the list reaches both places.
    VORN_CREDITSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ReadCredits);
}

ferrox::Ref<CreditsViewModel> CreditsViewModel::New(ferrox::Ref<System::Object> settings,
                                                    ferrox::Ref<System::Action<>> close) {
    // The parameter is a plain Object, so this one cast catches both a null and an object of
    // another type, and both raise the same exception. ReadCredits relies on the check.
    if (!dynamic_cast<ISettings*>(settings.Get()))
        ferrox::corlib::ThrowArgumentNull("settings");
    ferrox::Ref<CreditsViewModel> vm = ferrox::New<CreditsViewModel>();
    vm->_settings = std::move(settings);
    vm->_close = std::move(close);
    return vm;
}

ferrox::StringRef CreditsViewModel::ReadCredits() {
    // A cast to a reference throws when it fails instead of giving null. It holds for view models
    // made through New, which has already tested the same cast.
    return dynamic_cast<ISettings&>(*_settings).get_credits();
}

Readable<ferrox::StringRef> CreditsViewModel::credits() {
    // Cache gets a delegate to ReadCredits, not the text itself, so the settings are read when the
    // delegate is called. The delegate carries a reference to this view model.
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&CreditsViewModel::ReadCredits>(
            ferrox::Ref<CreditsViewModel>(this)));
}

void CreditsViewModel::Close() {
    // The local reference is both tested and invoked, so a change to _close while the action runs
    // does not touch the call. A null action makes Close do nothing.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

FERROX_DESCRIBE(CreditsView) {
    VORN_CREDITSVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowCredits);
}

void CreditsView::Wire() {
    const ferrox::Ref<ICreditsViewModel> vm = get_viewModel();
    AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&CreditsView::ShowCredits>(
            ferrox::Ref<CreditsView>(this)),
        vm->credits()));
    AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(
        closeButton, System::Action<>::Create<&ICreditsViewModel::Close>(vm)));
}

void CreditsView::ShowCredits(ferrox::StringRef text) {
    // The label is checked before the text, so an unset label raises even when the text is null.
    if (!credits)
        ferrox::RaiseNullReference();
    // A null text clears the label instead of raising. Upper-casing is culture-invariant, so
    // "Music" becomes "MUSIC" whatever the device language, including those with their own rule
    // for the letter i.
    credits->set_text(text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString(""));
}

namespace CreditsRegistration {

void Register(const CRef& container) {
    container->Register<CreditsUIStateFactory>([](CRef c) {
        return CreditsUIStateFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
                using System::Runtime::CompilerServices::Closure;
                // The captured values are read back by position: the container is slot 0 and the
                // close action slot 1. A change of order here must be matched in the Get calls
                // below, which name the type for each index.
                auto viewModels = Tools::Factory<ICreditsViewModel>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(c), onClose),
                    [](Closure* captured) -> ferrox::Ref<ICreditsViewModel> {
                        DI::Container* from = captured->Get<DI::Container>(0);
                        return CreditsViewModel::New(
                            from->Resolve<ISettings>(),
                            ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
                    });
                return ferrox::Ref<System::Object>(
                    Tools::CreateDialogUIState<ICreditsViewModel, CreditsView>(
                        CRef(c), ferrox::NewString(kCreditsPrefab), viewModels));
            });
    });
}

} // namespace CreditsRegistration

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits {
void RegisterCreditsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<CreditsUIStateFactory>(image, kCreditsNamespace);
    ferrox::RegisterClass<ICreditsViewModel>(image, kCreditsNamespace);
    ferrox::RegisterClass<CreditsViewModel>(image, kCreditsNamespace);
    ferrox::RegisterClass<CreditsView>(image, kCreditsNamespace);
}
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits
