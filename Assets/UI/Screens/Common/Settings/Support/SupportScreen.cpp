/*
 * Runs the support form, from the container registrations that build it to the checks made before
 * an issue is sent. The state factory creates a view model and an appearance, and the appearance
 * factory attaches the view model to the view's game object. Text typed into the inputs flows into
 * the view model's holders, and changes of the issue type flow back to a label. Submitting reads
 * those holders, stops at the first invalid one with an error message, and otherwise passes the
 * issue to the settings' sender and closes the form.
 */
#include "UI/Screens/Common/Settings/Support/SupportScreen.h"

#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;

// Serves both as the container key of the game object and as the name given to the prefab factory,
// so changing it affects both lookups.
constexpr const char* kSupportView = "SupportView";

// What trimming removes: every Unicode white space, not only the ASCII blanks.
bool IsBlank(char16_t c) {
    return System::CharInfo::IsWhiteSpace(c);
}

// Accepts ASCII letters and digits only. An address with an accented letter is therefore refused.
bool Alnum(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The run of characters from `at` accepted by `ok`; its end.
template <class F> std::size_t Run(std::u16string_view text, std::size_t at, F ok) {
    // The bounds test has to come first, since the second test reads the character. If nothing is
    // accepted the start index comes back unchanged, which is how callers recognise an empty part.
    while (at < text.size() && ok(text[at]))
        ++at;
    return at;
}

} // namespace

bool SupportViewModel::IsEmailAddress(const System::String* text) {
    if (!text)
        return false;
    const std::u16string_view s = text->View();
    const auto local = [](char16_t c) {
        return Alnum(c) || c == u'_' || c == u'.' || c == u'+' || c == u'-';
    };
    const auto domain = [](char16_t c) { return Alnum(c) || c == u'-'; };
    const auto tail = [](char16_t c) { return Alnum(c) || c == u'-' || c == u'.'; };
    std::size_t at = Run(s, 0, local);
    // Rejects an empty local part, a text that ends before any "@", and a character not allowed in
    // the local part, such as a leading space.
    if (at == 0 || at >= s.size() || s[at] != u'@')
        return false;
    // The domain's first label, then a dot and the rest; the first label may not hold a dot,
    // so the dot is the first one after the at sign, or a later one a longer label leaves.
    const std::size_t labelStart = ++at;
    at = Run(s, at, domain);
    // "a@b" fails here because the text ends after the label, and "a@.com" because the label is
    // empty.
    if (at == labelStart || at >= s.size() || s[at] != u'.')
        return false;
    const std::size_t tailStart = ++at;
    at = Run(s, at, tail);
    return at > tailStart && at == s.size();
}

VORN_DESCRIBE_SHELL_DELEGATE(SupportUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IssueTypeSelectionUIStatefactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowIssueTypeSelection)
VORN_DESCRIBE_SHELL_DELEGATE(HideIssueTypeSelection)
VORN_DESCRIBE_SHELL_DELEGATE(SelectIssueDelegate)
VORN_DESCRIBE_SHELL_DELEGATE(SupportViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SupportAppearanceFactory)

FERROX_DESCRIBE(EvtShowSupport) {}
FERROX_DESCRIBE(EvtShowIssueTypeSelection) {}
FERROX_DESCRIBE(EvtHideIssueTypeSelection) {}

FERROX_DESCRIBE(ISupportViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(SupportViewModel) {
    VORN_SUPPORTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SelectIssue);
    FERROX_METHOD(builder, Submit);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, SetIssueType);
}

ferrox::Ref<SupportViewModel> SupportViewModel::New(ferrox::Ref<System::Object> settings,
                                                    ferrox::Ref<SelectIssueDelegate> selectIssue,
                                                    ferrox::Ref<System::Action<>> close,
                                                    ferrox::Ref<System::Object> showMessage) {
    // Null and an object that is not an ISettings both give a null pointer here and raise the same
    // exception.
    auto* typed = dynamic_cast<ISettings*>(settings.Get());
    if (!typed)
        ferrox::corlib::ThrowArgumentNull("settings");
    ferrox::Ref<SupportViewModel> vm = ferrox::New<SupportViewModel>();
    // Only the issue sender is taken from the settings. The settings object itself is not kept, so
    // a sender it hands out later would not be noticed.
    vm->_issueToSupport = typed->get_issueToSupport();
    vm->_selectIssue = std::move(selectIssue);
    vm->_close = std::move(close);
    vm->_showMessage = std::move(showMessage);
    vm->_name = Holder<Text>::New();
    vm->_email = Holder<Text>::New();
    vm->_description = Holder<Text>::New();
    // The form starts with no kind chosen, a value for which the label has its own text.
    vm->_issueType = Holder<IssueType>::New(IssueType::NotSelected);
    return vm;
}

void SupportViewModel::SelectIssue() {
    // Passes the delegate a callback bound to SetIssueType, so a choice can arrive after this
    // method has returned. The callback carries a reference to the view model. Without a delegate
    // the call does nothing.
    if (ferrox::Ref<SelectIssueDelegate> select = _selectIssue)
        select->Invoke(IssueSelected::Create<&SupportViewModel::SetIssueType>(
            ferrox::Ref<SupportViewModel>(this)));
}

void SupportViewModel::ShowError(ferrox::StringRef message) {
    // The message dialog is optional: the registration looks it up with TryResolve. Without it the
    // text goes to the log as a warning, so a failed check still leaves a trace.
    auto* show = dynamic_cast<MessageDialogCommand*>(_showMessage.Get());
    if (!show) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("Support: " + ferrox::ToUtf8(message.Get())).Get());
        return;
    }
    // The last argument is a callback that does nothing, since the form stays open behind the
    // message and needs no follow-up.
    show->Invoke(Localization::Strings::GetString("IDS_ERROR"), std::move(message),
                 System::Action<>::Static([] {}));
}

// Checks name, address and description in that order and reports only the first failure. Each
// failure returns before the sender is reached, leaving the form open with its text intact.
void SupportViewModel::Submit() {
    // Closing may drop the last outside reference to this view model, so it holds itself until the
    // method returns.
    const ferrox::Ref<SupportViewModel> keep(this);
    const Text name = _name->get_value();
    // The view points into the string held by the local "name", which has to stay in scope while
    // the characters are read. A null name is treated as empty.
    const std::u16string_view nameText = name ? name->View() : std::u16string_view();
    // Starts as true so that an empty name, for which the loop never runs, also counts as blank.
    // One character that is not white space is enough to make it false.
    bool blank = true;
    for (char16_t c : nameText)
        blank = blank && IsBlank(c);
    if (blank) {
        ShowError(Localization::Strings::GetString("IDS_PLEASE_ENTER_A_NAME"));
        return;
    }
    const Text email = _email->get_value();
    // The address is tested exactly as typed. Blanks around it are not trimmed and make it
    // invalid.
    if (!IsEmailAddress(email.Get())) {
        ShowError(Localization::Strings::GetString("IDS_EMAIL_ENTERED_IS_NOT_CORRECT"));
        return;
    }
    const Text description = _description->get_value();
    // Length is counted in UTF-16 units and includes blanks. A description of exactly the minimum
    // length passes.
    if (!description || description->GetLength() < _minimumDescriptionLength) {
        // The limit in the message comes from the same field as the test, so the two cannot
        // disagree.
        ShowError(Localization::Strings::GetStringFormat(
            "IDS_PLEASE_ENTER_DETAILED_DESCRIPTION_IT_MUST_BE_AT_LEAST_X_SYMBOLS",
            {std::to_string(_minimumDescriptionLength)}));
        return;
    }
    if (auto* sender = dynamic_cast<IIssueToSupport*>(_issueToSupport.Get()))
        sender->SendIssue(_issueType->get_value(), name, email, description);
    Close();
}

void SupportViewModel::Close() {
    // The local copy keeps the delegate alive during the call, even if closing tears down this
    // view model and its fields. A null action is allowed and does nothing.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- the view

FERROX_DESCRIBE(SupportView) {
    VORN_SUPPORTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowIssueType);
}

void SupportView::Wire() {
    const ferrox::Ref<SupportView> self(this);
    const ferrox::Ref<ISupportViewModel> vm = get_viewModel();
    using Input = UIIoC::Common::Views::Bindings::UIInputBinding<Text>;
    // The holders and the inputs both carry plain text, so the conversions in the two directions
    // return their argument unchanged.
    const auto same = Input::ToText::Static([](Text s) { return s; });
    const auto back = Input::FromText::Static([](Text s) { return s; });
    // All three inputs are bound alike and update on every change, not when editing ends, so
    // Submit reads the text as it stands when the button is pressed.
    for (auto [value, input] :
         {std::pair{vm->name(), NameInput}, std::pair{vm->email(), EmailInput},
          std::pair{vm->description(), DescriptionInput}})
        AddBinding(Input::New(value, input, same, back,
                              UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    // The issue type is bound one way only: the view shows it, and a new value reaches the view
    // model through SetIssueType.
    AddBinding(ReadableBinding<IssueType>::New(
        System::Action<IssueType>::Create<&SupportView::ShowIssueType>(self), vm->issueType()));
    AddBinding(UIButtonBinding::Create(
        IssueTypeButton, System::Action<>::Create<&ISupportViewModel::SelectIssue>(vm)));
    AddBinding(UIButtonBinding::Create(SubmitButton,
                                       System::Action<>::Create<&ISupportViewModel::Submit>(vm)));
    AddBinding(UIButtonBinding::Create(CloseButton,
                                       System::Action<>::Create<&ISupportViewModel::Close>(vm)));
}

// Every kind needs its own case here. A kind added to the enum without one leaves the key null and
// raises the exception below.
void SupportView::ShowIssueType(IssueType type) {
    const char* key = nullptr;
    switch (type) {
    case IssueType::NotSelected:
        key = "IDS_ISSUE_TYPE_DESC_NOT_SELECTED";
        break;
    case IssueType::InAppPurchase:
        key = "IDS_ISSUE_TYPE_DESC_IN_APP_PURCHASE";
        break;
    case IssueType::Rewards:
        key = "IDS_ISSUE_TYPE_DESC_REWARDS";
        break;
    case IssueType::LostProgress:
        key = "IDS_ISSUE_TYPE_DESC_LOST_PROGRESS";
        break;
    case IssueType::Other:
        key = "IDS_ISSUE_TYPE_DESC_OTHER";
        break;
    }
    // Tested before the label, so an unknown kind is reported even when the view has no label
    // assigned.
    if (!key)
        ferrox::Throw<System::NotImplementedException>("Unknown issue type");
    if (IssueTypeLabel)
        IssueTypeLabel->set_text(Localization::Strings::GetString(key));
}

// --- the registration

namespace AgentPickerRegistration {

// Registers the parts of the form under their delegate types. The factories find one another
// through the container at the time they are invoked, not while registering, so the order of these
// blocks does not matter to them.
void Register(const CRef& container) {
    container->Register<ShowIssueTypeSelection>([](CRef c) {
        // The delegate is bound to the container, and each call dispatches a newly created event
        // through it.
        return ShowIssueTypeSelection::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<EvtShowIssueTypeSelection>());
        });
    });
    container->Register<HideIssueTypeSelection>([](CRef c) {
        return HideIssueTypeSelection::Bind(c, [](DI::Container* from) {
            Common::Dispatch(CRef(from), ferrox::New<EvtHideIssueTypeSelection>());
        });
    });
    container->Register<SupportUIStateFactory>([](CRef c) {
        return SupportUIStateFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                using System::Runtime::CompilerServices::Capture;
                using System::Runtime::CompilerServices::Closure;
                // The view model needs the caller's close action as well as the container, so both
                // are packed into a closure. They are read back by position, 0 for the container
                // and 1 for the action, and the two orders must stay the same.
                auto viewModels = Common::ViewModelFactory::Bind(
                    Capture(CRef(from), onClose), [](Closure* captured) -> ObjectRef {
                        return captured->Get<DI::Container>(0)
                            ->Resolve<SupportViewModelFactory>()
                            ->Invoke(
                                ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
                    });
                // Needs only the container, because the view model arrives as an argument. It
                // comes as a plain object and is cast back to the interface the appearance factory
                // takes.
                auto appearances = Common::ViewAppearanceFactory::Bind(
                    CRef(from), [](DI::Container* at, ObjectRef vm) -> ObjectRef {
                        return at->Resolve<SupportAppearanceFactory>()->Invoke(
                            ferrox::Ref<ISupportViewModel>(
                                dynamic_cast<ISupportViewModel*>(vm.Get())));
                    });
                // The multi-state takes an array of states. This form has a single one, made of
                // the view model factory and the appearance factory above.
                auto parts = ferrox::ArrayRef<ObjectRef>::New(1);
                parts[0] = Common::UIState::New(viewModels, appearances);
                return UIIoC::Common::Fsm::MultiState::New(parts);
            });
    });
    container->Register<SupportViewModelFactory>([](CRef c) {
        return SupportViewModelFactory::Bind(
            c,
            [](DI::Container* from,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<ISupportViewModel> {
                static const ferrox::Ref<SelectIssueDelegate> s_nothing =
                    SelectIssueDelegate::Static([](ferrox::Ref<IssueSelected>) {});
                // The settings are required, while the message dialog may be missing, a case
                // ShowError handles.
                return SupportViewModel::New(from->Resolve<ISettings>(), s_nothing,
                                             std::move(onClose),
                                             from->TryResolve<MessageDialogCommand>());
            });
    });
    container->Register<SupportAppearanceFactory>([](CRef c) {
        return SupportAppearanceFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<ISupportViewModel> vm) -> ObjectRef {
                ferrox::Ref<OndraEngine::GameObject> go =
                    from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kSupportView));
                // The prefab must carry a SupportView component. Without it the null reference is
                // raised here and not later inside the dialog code.
                ferrox::Ref<SupportView> view = go->GetComponent<SupportView>();
                if (!view)
                    ferrox::RaiseNullReference();
                // The view model is attached before the dialog appearance is built, so the
                // appearance factory receives a view that already has its data.
                view->set_viewModel(std::move(vm));
                return from->Resolve<UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
            });
    });
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(kSupportView), [](CRef c) -> ferrox::Ref<OndraEngine::GameObject> {
            ObjectRef factoryObject =
                c->Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
            // The container returns the factory as a plain object, so it is cast to the interface
            // and checked before use.
            auto* factory = dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(
                factoryObject.Get());
            if (!factory)
                ferrox::RaiseNullReference();
            // The new instance is placed under the transform registered by this name, which must
            // therefore be in the container before the view is first resolved.
            ferrox::Ref<OndraEngine::Transform> root =
                c->Resolve<OndraEngine::Transform>(ferrox::NewString(Common::kUI2D));
            return factory->CreateInstance(ferrox::NewString(kSupportView).Get(), root.Get());
        });
}

} // namespace AgentPickerRegistration

// Makes the form's classes known to the runtime under the support namespace. A class added to this
// form needs a line here as well as its description above.
void RegisterSupportClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowSupport>(image, kSupportNamespace);
    ferrox::RegisterClass<EvtShowIssueTypeSelection>(image, kSupportNamespace);
    ferrox::RegisterClass<EvtHideIssueTypeSelection>(image, kSupportNamespace);
    ferrox::RegisterClass<SupportUIStateFactory>(image, kSupportNamespace);
    ferrox::RegisterClass<IssueTypeSelectionUIStatefactory>(image, kSupportNamespace);
    ferrox::RegisterClass<ShowIssueTypeSelection>(image, kSupportNamespace);
    ferrox::RegisterClass<HideIssueTypeSelection>(image, kSupportNamespace);
    ferrox::RegisterClass<SelectIssueDelegate>(image, kSupportNamespace);
    // This factory and the next pass an explicit name, because the one they are registered under
    // differs from their C++ class name.
    ferrox::RegisterClass<SupportViewModelFactory>(image, kSupportNamespace,
                                                   "AgentPickerRegistration/ViewModelFactory");
    ferrox::RegisterClass<SupportAppearanceFactory>(image, kSupportNamespace,
                                                    "AgentPickerRegistration/AppearanceFactory");
    ferrox::RegisterClass<ISupportViewModel>(image, kSupportNamespace);
    ferrox::RegisterClass<SupportViewModel>(image, kSupportNamespace);
    ferrox::RegisterClass<SupportView>(image, kSupportNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Support
