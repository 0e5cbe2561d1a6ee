/*
 * Lets a player change a nickname, from the text field to the backend and back. The input binding
 * copies typing into the view model's nickname holder; Submit trims and checks that text, then
 * sends it with one callback for an answer and one for silence. Both callbacks release the screen
 * through a shared flag, and a refusal is written into the status and suggestion holders, whose
 * bindings redraw the widgets. The view has to be wired in a fixed order, because its
 * replace-on-first-key handler must run ahead of the input binding. The registration at the end
 * ties state, factory and view model together and resolves them on demand.
 */
#include "UI/Screens/Common/NicknameDialog/NicknameDialog.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::Commands::ChangeNicknameResponse;
using Tarnwick::Game::Play::Commands::ChangeNicknameResponseCode;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Tools = Common::RegistrationTools;

// The key the dialog's state is registered under; whoever resolves the state by name must use the
// same text.
constexpr const char* kNicknameState = "NicknameUIState";
constexpr const char* kNicknamePrefab = "NicknameDialog";

// The name without the white space around it (every Unicode space, as the run time's Trim).
ferrox::StringRef Trimmed(const System::String* text) {
    // A null text becomes an empty string, so Submit can ask for its length without a null test.
    return text ? System::Strings::Trim(text) : ferrox::NewString("");
}

// Puts a line feed between the names: "Taken1" and "Taken_2" give "Taken1\nTaken_2". A missing or
// empty list gives an empty text, which wipes the suggestions of an earlier answer when it is
// stored.
ferrox::Ref<System::String> JoinLines(const ChangeNicknameResponse& response) {
    std::u16string joined;
    if (response.suggestedNames)
        for (std::int32_t i = 0; i < response.suggestedNames->Count(); ++i) {
            // The separator goes in front of every entry but the first, so the text never ends in
            // a line feed that this loop added.
            if (i)
                joined += u'\n';
            // A null entry adds no text, but its separator is already written, so it leaves an
            // empty line.
            if (const auto& name = (*response.suggestedNames)[i])
                joined += name->View();
        }
    return ferrox::NewStringUtf16(joined);
}

} // namespace

FERROX_DESCRIBE(INicknameViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(NicknameViewModel) {
    // The same field list declares the members in the class and records them here, so a field
    // added to the list reaches both places. The methods named below are the ones that get bound
    // into delegates.
    VORN_NICKNAMEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Submit);
    FERROX_METHOD(builder, Cancel);
    FERROX_METHOD(builder, ReadCanSubmit);
    FERROX_METHOD(builder, ReadMaxLength);
    FERROX_METHOD(builder, HandleNicknameChanged);
    FERROX_METHOD(builder, HandleResponse);
    FERROX_METHOD(builder, HandleUnanswered);
}

// Rules and orders arrive as plain objects and are tested by type, so an object of the wrong type
// is refused just like a null. The optional services are not tested here: one of the wrong type
// simply counts as absent where it is used.
ferrox::Ref<NicknameViewModel> NicknameViewModel::New(
    ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
    ferrox::Ref<System::Object> bastionOrders, ferrox::Ref<System::Object> profanityFilter,
    ferrox::Ref<System::Action<>> close, ferrox::Ref<EnableScreenCommand> enableScreen) {
    // A dynamic_cast of null gives null, so the single test below covers both a missing and a
    // wrong object. The raw pointer stays usable to the end because info is not moved from and
    // keeps its reference.
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    ferrox::Ref<NicknameViewModel> vm = ferrox::New<NicknameViewModel>();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    // Stored without its interface type; the check above is what allows Submit to cast it by
    // reference.
    vm->_orders = std::move(orders);
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_profanityFilter = std::move(profanityFilter);
    vm->_close = std::move(close);
    vm->_enableScreen = std::move(enableScreen);
    vm->_nickname = Holder<ferrox::Ref<System::String>>::New(rules->GetPlayerNickname());
    vm->_nicknameStatus = Holder<NicknameStatus>::New(NicknameStatus::Unknown);
    vm->_suggestedNicknames = Holder<ferrox::Ref<System::String>>::New(ferrox::NewString(""));
    // Subscribed once the holders exist, because the handler writes to _nicknameStatus.
    // OnDestroyed takes the handler off again.
    vm->_nickname->add_onValueChanged(
        System::Action<>::Create<&NicknameViewModel::HandleNicknameChanged>(vm));
    return vm;
}

// An edit withdraws an earlier refusal: Invalid or AlreadyInUse goes back to Unknown, so the name
// may be submitted again. The suggestions are left in place, so the player can still read them
// while typing one.
void NicknameViewModel::HandleNicknameChanged() {
    _nicknameStatus->set_value(NicknameStatus::Unknown);
    // The status is stored first, so a reader that reacts to the signal by asking ReadCanSubmit
    // gets the new answer.
    SignalStuffThatChanged();
}

// Unknown counts as submittable because names are checked in Submit and not while typing. After a
// refusal the answer is false until the text changes.
bool NicknameViewModel::ReadCanSubmit() {
    const NicknameStatus status = _nicknameStatus->get_value();
    return status == NicknameStatus::Unknown || status == NicknameStatus::Good;
}

std::int32_t NicknameViewModel::ReadMaxLength() {
    return _info->GetMaxNicknameLength();
}

// A readable over ReadCanSubmit rather than a stored flag: the answer is derived from the status,
// so there is no second value to keep in step.
Readable<bool> NicknameViewModel::canSubmit() {
    return Cache<bool>(System::Func<bool>::Create<&NicknameViewModel::ReadCanSubmit>(
        ferrox::Ref<NicknameViewModel>(this)));
}

Readable<std::int32_t> NicknameViewModel::maxLength() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&NicknameViewModel::ReadMaxLength>(
            ferrox::Ref<NicknameViewModel>(this)));
}

// For "  Spy_99 " the name sent is "Spy_99", while the holder, and with it the field, keeps the
// spaces.
void NicknameViewModel::Submit() {
    // Keeps the view model referenced while the calls below run other code, and is the target of
    // both callbacks.
    const ferrox::Ref<NicknameViewModel> keep(this);
    const ferrox::StringRef name = Trimmed(_nickname->get_value().Get());
    // Leaves before the status is touched, so a text of spaces alone brings up no error.
    if (name->GetLength() == 0)
        return;
    // Without a filter of this type nothing counts as profane, and the rules alone decide.
    auto* filter = dynamic_cast<Services::ProfanityFilter*>(_profanityFilter.Get());
    const bool profane = filter && filter->HasProfanities(name, true);
    // Both refusals end in the same Invalid status, so the dialog does not tell a profane name
    // from a malformed one.
    if (!_info->ValidateNickname(name) || profane) {
        _nicknameStatus->set_value(NicknameStatus::Invalid);
        SignalStuffThatChanged();
        return;
    }
    // The flag pairs one block with one release: a second Submit while a request is still out
    // sends again but does not block again.
    if (_enableScreen && !_screenBlocked) {
        _screenBlocked = true;
        _enableScreen->Invoke(false);
    }
    // Sent only after the block is in place. If the orders called back at once, ReleaseScreen
    // would find the flag set and undo the block; in the opposite order the screen would stay
    // blocked.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).ChangeNicknameOrFail(
        name,
        Tarnwick::Game::Play::NicknameChanged::Create<&NicknameViewModel::HandleResponse>(keep),
        System::Action<>::Create<&NicknameViewModel::HandleUnanswered>(keep));
}

// Both callbacks come through here. When silence is reported first and an answer still arrives,
// the second call finds the flag cleared and does nothing.
void NicknameViewModel::ReleaseScreen() {
    if (!_screenBlocked)
        return;
    // Cleared before the command runs, so a call that comes back in here during Invoke stops at
    // the test above.
    _screenBlocked = false;
    if (_enableScreen)
        _enableScreen->Invoke(true);
}

// Status and text are left alone, so the player can submit the same name again.
void NicknameViewModel::HandleUnanswered() {
    ReleaseScreen();
    OndraEngine::Debug::LogWarning(
        ferrox::NewString("Nickname: the backend did not answer the change").Get());
}

// The screen is released before the answer is looked at, so a null answer, a refusal and an
// unknown code all leave the dialog usable.
void NicknameViewModel::HandleResponse(ferrox::Ref<ChangeNicknameResponse> response) {
    const ferrox::Ref<NicknameViewModel> keep(this);
    ReleaseScreen();
    if (!response) {
        OndraEngine::Debug::LogError(ferrox::NewString("Nickname: an empty answer").Get());
        return;
    }
    switch (response->result) {
    case ChangeNicknameResponseCode::OK:
        // The player's alliance-war slot takes the new name (the bastion orders send nothing
        // outside an alliance); its answer needs nothing here.
        if (auto* bastion =
                dynamic_cast<Tarnwick::Game::Operators::IBastionOrders*>(_bastionOrders.Get()))
            bastion->UpdateSlot(Tarnwick::Game::Operators::ValidationAnswer::Static(
                [](ferrox::Ref<Tarnwick::Game::Model::Orders::ValidatedResponse>) {}));
        // The local copy keeps the action referenced while it runs, even if closing tears down
        // this view model and its fields.
        if (ferrox::Ref<System::Action<>> close = _close)
            close->Invoke();
        return;
    case ChangeNicknameResponseCode::PLAYER_ALREADY_EXISTS:
        _nicknameStatus->set_value(NicknameStatus::AlreadyInUse);
        // Replaces the earlier suggestions, also when the new list is empty.
        _suggestedNicknames->set_value(JoinLines(*response));
        SignalStuffThatChanged();
        return;
    case ChangeNicknameResponseCode::INVALID_NICKNAME:
        // The same status as a local refusal, so the view lights the same indicator for both.
        _nicknameStatus->set_value(NicknameStatus::Invalid);
        _suggestedNicknames->set_value(JoinLines(*response));
        SignalStuffThatChanged();
        return;
    }
    // An unknown code leaves the dialog open and its status as it was.
    OndraEngine::Debug::LogError(
        ferrox::NewString("Nickname: unknown answer code " +
                          std::to_string(static_cast<int>(response->result)))
            .Get());
}

// Sends nothing and changes no state here; without a close action it does nothing.
void NicknameViewModel::Cancel() {
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// The null tests cover a view model made by its default constructor alone, whose fields New has
// not filled.
void NicknameViewModel::OnDestroyed() {
    if (_nickname)
        _nickname->remove_onValueChanged(
            System::Action<>::Create<&NicknameViewModel::HandleNicknameChanged>(
                ferrox::Ref<NicknameViewModel>(this)));
    if (_info)
        if (auto* exclusions = _info->GetExclusions())
            if (ferrox::Ref<Ex::UI_OnScreenDestroyed> destroyed =
                    exclusions->Get<Ex::UI_OnScreenDestroyed>(
                        [](const Ex::UI_OnScreenDestroyed& e) {
                            // Exclusions waiting for other screens are passed over; only one
                            // registered for this dialog's screen is told.
                            return e.screen == UIScreen::ChangeNickname;
                        }))
                if (destroyed->onDestroyed)
                    destroyed->onDestroyed->Invoke(UIScreen::ChangeNickname);
    // The base's clean-up comes last, once this class is done with its own fields.
    INicknameViewModel::OnDestroyed();
}

// --- the view

FERROX_DESCRIBE(NicknameView) {
    VORN_NICKNAMEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowStatus);
    FERROX_METHOD(builder, ShowSuggestions);
    FERROX_METHOD(builder, ShowMaxLength);
    FERROX_METHOD(builder, TakeFocus);
    FERROX_METHOD(builder, ReplaceSuggestion);
}

// The order matters twice: ReplaceSuggestion is added before the input binding, and _suggestion is
// read after it.
void NicknameView::Wire() {
    const ferrox::Ref<NicknameView> self(this);
    const ferrox::Ref<INicknameViewModel> vm = get_viewModel();
    using Input = UIIoC::Common::Views::Bindings::UIInputBinding<ferrox::Ref<System::String>>;
    // Ahead of the binding's own change handler, so the name it passes on is the replaced one.
    if (NicknameInput) {
        NicknameInput->add_OnSelected(UIInputSelected::Create<&NicknameView::TakeFocus>(self));
        EventDelegate::Add(NicknameInput->OnChangeList().Get(),
                           EventCallback::Create<&NicknameView::ReplaceSuggestion>(self));
    }
    // Both conversions hand the string through unchanged, since field and holder both work on
    // text. OnChange passes on each edit, so Submit finds the latest typing in the holder.
    AddBinding(Input::New(vm->nickname(), NicknameInput,
                          Input::ToText::Static([](ferrox::Ref<System::String> s) { return s; }),
                          Input::FromText::Static([](ferrox::Ref<System::String> s) { return s; }),
                          UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    // Read after the binding has put the nickname into the field; earlier it would catch whatever
    // text the widget held before.
    if (NicknameInput)
        _suggestion = NicknameInput->get_value();
    AddBinding(ReadableBinding<NicknameStatus>::New(
        System::Action<NicknameStatus>::Create<&NicknameView::ShowStatus>(self),
        vm->nicknameStatus()));
    AddBinding(ReadableBinding<ferrox::Ref<System::String>>::New(
        System::Action<ferrox::Ref<System::String>>::Create<&NicknameView::ShowSuggestions>(self),
        vm->suggestedNicknames()));
    // Bound to the interface's method, so the view needs to know nothing of the concrete view
    // model.
    AddBinding(UIButtonBinding::Create(SubmitButton,
                                       System::Action<>::Create<&INicknameViewModel::Submit>(vm)));
    AddBinding(UIButtonBinding::Create(CancelButton,
                                       System::Action<>::Create<&INicknameViewModel::Cancel>(vm)));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&NicknameView::ShowMaxLength>(self), vm->maxLength()));
}

// Arms or disarms the replacement on each focus. With "Agent_7" untouched it arms; after "Ro" was
// typed, a second focus compares "Ro" with "Agent_7" and disarms, so a following "k" gives "Rok".
// Typing the shown name back in full arms it again. An empty name never arms it.
void NicknameView::TakeFocus(ferrox::Ref<UIInput> input) {
    _replaceNext = input && _suggestion && !_suggestion->View().empty() &&
                   input->get_value()->Equals(_suggestion.Get());
}

// With "Agent_7" shown, the key R makes the text "Agent_7R" and leaves "R"; a deleting key makes
// it "Agent_" and leaves nothing. A text set whole, such as "Spy_99", matches neither branch and
// stays, but uses up the flag all the same.
void NicknameView::ReplaceSuggestion() {
    if (!_replaceNext || !NicknameInput)
        return;
    // Cleared before set_value, which changes the field and can bring this handler back in.
    _replaceNext = false;
    const std::u16string typed(NicknameInput->get_value()->View());
    const std::u16string_view shown = _suggestion->View();
    // Keys add at the end: what follows the suggestion is what the player typed; a key that
    // deleted leaves a part of the suggestion, which goes too. A text set whole stays.
    if (typed.size() > shown.size() && std::u16string_view(typed).substr(0, shown.size()) == shown)
        NicknameInput->set_value(ferrox::NewStringUtf16(typed.substr(shown.size())));
    else if (typed.size() < shown.size() && shown.substr(0, typed.size()) == typed)
        NicknameInput->set_value(ferrox::NewString(""));
}

// Both indicators are set on every status, so at most one is lit, and Unknown switches both off.
void NicknameView::ShowStatus(NicknameStatus status) {
    if (InvalidNicknameIndicator)
        InvalidNicknameIndicator->get_gameObject()->SetActive(status == NicknameStatus::Invalid);
    if (AlreadyInUseIndicator)
        AlreadyInUseIndicator->get_gameObject()->SetActive(status == NicknameStatus::AlreadyInUse);
}

void NicknameView::ShowSuggestions(ferrox::Ref<System::String> suggestions) {
    if (SuggestedNamesLabel)
        SuggestedNamesLabel->set_nonLocalizedText(suggestions ? suggestions
                                                              : ferrox::NewString(""));
}

// The limit counts the untrimmed text, spaces included. A name that is too short is still left to
// Submit to refuse.
void NicknameView::ShowMaxLength(std::int32_t maxLength) {
    if (NicknameInput)
        NicknameInput->characterLimit = maxLength;
}

// --- the registration

VORN_DESCRIBE_SHELL_DELEGATE(NicknameViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(NicknameAppearanceFactory)

FERROX_DESCRIBE(NicknameRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Nothing is resolved while registering. The state asks for the view-model factory only when a
// view model is needed, so these registrations do not depend on their order.
void NicknameRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kNicknameState), [](CRef c) -> ObjectRef {
            auto viewModels = Tools::Factory<INicknameViewModel>::Bind(
                c, [](DI::Container* from) -> ferrox::Ref<INicknameViewModel> {
                    return from->Resolve<NicknameViewModelFactory>()->Invoke();
                });
            return Tools::CreateDialogUIState<INicknameViewModel, NicknameView>(
                c, ferrox::NewString(kNicknamePrefab), viewModels);
        });
    container->Register<NicknameViewModelFactory>([](CRef c) {
        return NicknameViewModelFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<INicknameViewModel> {
                // The hide command is looked up when the dialog closes, not when it is built; if
                // the container has none, closing does nothing.
                auto close = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                    if (ferrox::Ref<Common::HideMainbarDialog> hide =
                            owner->TryResolve<Common::HideMainbarDialog>())
                        hide->Invoke();
                });
                // Resolve is used for the rules and the orders, which New insists on, and
                // TryResolve for what may be null.
                return NicknameViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()),
                    from->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                    from->TryResolve<Tarnwick::Game::Operators::IBastionOrders>(),
                    from->TryResolve<Tarnwick::Game::Operators::IProfanityFilter>(),
                    std::move(close), from->TryResolve<EnableScreenCommand>());
            });
    });
    // The tutorial's nickname step opens the dialog through the shell's navigation.
    container->Register<System::Action<>>(ferrox::NewString("ShowChangeNickname"), [](CRef c) {
        // Looks the command up on every call, and does nothing where the shell has not registered
        // it.
        return System::Action<>::Bind(c, [](DI::Container* from) {
            if (ferrox::Ref<Common::ShowChangeNickname> show =
                    from->TryResolve<Common::ShowChangeNickname>())
                show->Invoke();
        });
    });
}

// The abstract view model is registered ahead of NicknameViewModel, which derives from it.
void RegisterNicknameClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<NicknameStatus>(image, kNicknameNamespace);
    ferrox::RegisterClass<INicknameViewModel>(image, kNicknameNamespace);
    ferrox::RegisterClass<NicknameViewModel>(image, kNicknameNamespace);
    ferrox::RegisterClass<NicknameView>(image, kNicknameNamespace);
    // The slash in the name presents the delegate as nested in NicknameRegistration, although the
    // C++ type stands beside it in the namespace.
    ferrox::RegisterClass<NicknameViewModelFactory>(image, kNicknameNamespace,
                                                    "NicknameRegistration/ViewModelFactory");
    ferrox::RegisterClass<NicknameAppearanceFactory>(image, kNicknameNamespace,
                                                     "NicknameRegistration/AppearanceFactory");
    ferrox::RegisterClass<NicknameRegistration>(image, kNicknameNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog
