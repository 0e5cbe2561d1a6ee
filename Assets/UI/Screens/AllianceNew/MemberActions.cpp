/*
 * Runs two alliance dialogs, one for acting on a member (kick, promote, demote) and one for
 * accepting or declining an application. The registrations put a UI state factory and a view model
 * factory for each dialog into the container; when a state starts, its event's payload goes to the
 * view model factory, and the view's Wire binds label and buttons to the result. A click that
 * needs the server goes through Send, which places the order under the view model's m_Block. The
 * answer returns through HandleResult or HandleUnanswered, both of which give the block back, and
 * only a passed result closes the dialog. The exit action is shared between closing and
 * destruction: once a view model is destroyed it is cleared, so late answers close nothing.
 */
#include "UI/Screens/AllianceNew/MemberActions.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using Localization::Strings;
using IAllyInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::IAllyInfo;
using Orders = ::Vorn::Tarnwick::Game::Operators::IAllianceOrders;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Tools = Common::RegistrationTools;
using MemberList::EvtShowAllyActions;
using MemberList::EvtShowApplicantsActions;

constexpr const char* kAllyActionsPrefab = "AllyActionsView";
constexpr const char* kApplicantsActionsPrefab = "ApplicantsActionsView";

// Gives null both for a null reference and for an object that is no IAllyInfo.
// AllyActionsViewModel::New refuses either, which is why the view model's methods use the result
// without checking it.
IAllyInfo* AllyOf(const ObjectRef& ally) {
    return dynamic_cast<IAllyInfo*>(ally.Get());
}

// The nickname is set as non-localized text because a player's name is not a catalogue key. A view
// without the label is accepted.
void ShowNickname(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                  ferrox::StringRef nickname) {
    if (label)
        label->set_nonLocalizedText(Literal(nickname.Get()));
}

// A button that the view does not have is skipped, so a prefab may leave out any of them without
// breaking the rest of Wire.
template <class View>
void BindButton(View& view, const ferrox::Ref<UIButton>& button,
                ferrox::Ref<System::Action<>> action) {
    if (button)
        view.AddBinding(UIButtonBinding::Create(button, std::move(action)));
}
} // namespace

// Abstract in the runtime: the view and its button delegates refer to this base, while New creates
// the sealed class derived from it.
FERROX_DESCRIBE(IAllyActionsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IApplicantsActionsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// --- the ally actions

FERROX_DESCRIBE(AllyActionsViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLYACTIONSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowDetails);
    FERROX_METHOD(builder, Kick);
    FERROX_METHOD(builder, Promote);
    FERROX_METHOD(builder, Demote);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleResult);
    FERROX_METHOD(builder, HandleUnanswered);
}

using AllyRef = ferrox::Ref<AllyActionsViewModel>;

// The ally and the orders are required, and a wrong type is reported in the same way as a null.
// The remaining arguments may be null, and the methods that use them have to allow for it. Both
// checks come before the object is created, so a refused call leaves nothing half filled.
AllyRef AllyActionsViewModel::New(ObjectRef allyInfo, ObjectRef digest, ObjectRef orders,
                                  ferrox::Ref<Common::MessageDialogCommand> messageDialog,
                                  ferrox::Ref<Common::EnableScreenCommand> enableScreen,
                                  ferrox::Ref<System::Action<>> onExit,
                                  ferrox::Ref<System::Action<>> showDetails,
                                  ferrox::Ref<Common::ConfirmationDialogCommand> askConfirmation) {
    if (!AllyOf(allyInfo))
        ferrox::corlib::ThrowArgumentNull("allyInfo");
    // This check is what lets the sending methods cast _orders to a reference later; a reference
    // cast to the wrong type would throw std::bad_cast there.
    if (!dynamic_cast<Orders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    AllyRef vm = ferrox::New<AllyActionsViewModel>();
    vm->_allyInfo = std::move(allyInfo);
    // Another alliance's digest leaves every action off.
    if (dynamic_cast<Services::IPlayerAllianceDigest*>(digest.Get()))
        vm->_playerDigest = std::move(digest);
    vm->_orders = std::move(orders);
    vm->_onExit = std::move(onExit);
    vm->_showDetails = std::move(showDetails);
    vm->_messageDialog = std::move(messageDialog);
    vm->_enableScreen = std::move(enableScreen);
    vm->_askConfirmation = std::move(askConfirmation);
    return vm;
}

// Defines a property that passes Cache a delegate on the matching Read method. The value is
// therefore obtained through the delegate and not fixed in New, where the player's standing might
// not be known yet. The delegate is created with a counted reference to the view model.
#define VORN_ALLY_CACHED(Type_, Name_, Read_)                                                      \
    ActionReadable<Type_> AllyActionsViewModel::Name_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AllyActionsViewModel::Read_>(AllyRef(this)));             \
    }
VORN_ALLY_CACHED(ferrox::StringRef, nickname, ReadNickname)
VORN_ALLY_CACHED(bool, canKick, ReadCanKick)
VORN_ALLY_CACHED(bool, canPromote, ReadCanPromote)
VORN_ALLY_CACHED(bool, canDemote, ReadCanDemote)
#undef VORN_ALLY_CACHED

ferrox::StringRef AllyActionsViewModel::ReadNickname() {
    return AllyOf(_allyInfo)->GetNickname();
}

namespace {
// The rules and the player's ally state, or nulls when either is not known.
struct Standing {
    ferrox::Ref<Services::AllianceInfo> info;
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllyState> player;
    // Both parts are needed together: the rules are called through info and given player as the
    // one who acts.
    explicit operator bool() const { return info && player; }
};
// Asks the digest anew on each call, so a permission is judged by the player's state at that
// moment. A null digest, or another alliance's digest that New dropped, gives an empty Standing,
// and every permission then reads false.
Standing StandingOf(const ObjectRef& playerDigest) {
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(playerDigest.Get());
    if (!digest)
        return {};
    return {digest->GetInfo(), digest->GetPlayer()};
}
// Only Passed counts as permission. Any other result turns the button off, and its reason goes no
// further.
bool Allowed(ValidationResult result) {
    return result == ValidationResult::Passed;
}
} // namespace

bool AllyActionsViewModel::ReadCanKick() {
    Standing s = StandingOf(_playerDigest);
    // The test of s has to come first, since it keeps the call from going through a null info.
    return s && Allowed(s.info->IsAllyEligibleToKickOtherAlly(s.player.Get(), AllyOf(_allyInfo)));
}

// Rank numbers fall as the rank rises, so a promotion asks the rules about the current number
// minus one: a member whose rank has the number 3 is checked for number 2.
bool AllyActionsViewModel::ReadCanPromote() {
    Standing s = StandingOf(_playerDigest);
    if (!s)
        return false;
    const AllyRank rank = AllyOf(_allyInfo)->GetRank();
    // An unknown rank has no meaningful neighbour, so it is refused before any arithmetic.
    if (rank == AllyRank::Unknown)
        return false;
    return Allowed(s.info->IsAllyEligibleToChangeRankForOtherAlly(
        s.player.Get(), AllyOf(_allyInfo), static_cast<AllyRank>(static_cast<int>(rank) - 1)));
}

// The mirror of ReadCanPromote with plus one: number 3 is checked for number 4. Initiate is the
// lowest rank, so there is no step down from it and the rules are not asked.
bool AllyActionsViewModel::ReadCanDemote() {
    Standing s = StandingOf(_playerDigest);
    if (!s)
        return false;
    const AllyRank rank = AllyOf(_allyInfo)->GetRank();
    if (rank == AllyRank::Initiate || rank == AllyRank::Unknown)
        return false;
    return Allowed(s.info->IsAllyEligibleToChangeRankForOtherAlly(
        s.player.Get(), AllyOf(_allyInfo), static_cast<AllyRank>(static_cast<int>(rank) + 1)));
}

void AllyActionsViewModel::ShowDetails() {
    if (ferrox::Ref<System::Action<>> details = _showDetails)
        details->Invoke();
}

void AllyActionsViewModel::Close() {
    // The action is held in a local because running it can lead to OnDestroyed, which clears
    // _onExit; the copy keeps the delegate alive until its own call has returned. After
    // destruction the field is null and Close does nothing.
    if (ferrox::Ref<System::Action<>> exit = _onExit)
        exit->Invoke();
}

// Puts a question between the click and the order. Confirming runs the given action, declining
// runs an empty one. Without a confirmation command the method returns at once, so nothing is sent
// unconfirmed. The message's text needs one placeholder, which takes the nickname as it reads now.
void AllyActionsViewModel::Ask(const char* messageKey, ferrox::Ref<System::Action<>> confirmed) {
    if (!_askConfirmation)
        return;
    _askConfirmation->Invoke(
        Strings::GetString("IDS_PLEASE_CONFIRM"),
        Strings::GetStringFormat(messageKey, {ferrox::ToUtf8(Literal(ReadNickname().Get()).Get())}),
        std::move(confirmed), System::Action<>::Static([] {}));
}

// Sends nothing itself: ExecuteKick runs only if the player confirms. The delegate refers to the
// view model by a counted reference, so the object is still there however long the question stays
// open. Promote and Demote work the same way.
void AllyActionsViewModel::Kick() {
    Ask("IDS_DO_YOU_REALLY_WANT_TO_KICK_X_FROM_YOU_ALLIANCE",
        System::Action<>::Create<&AllyActionsViewModel::ExecuteKick>(AllyRef(this)));
}
void AllyActionsViewModel::Promote() {
    Ask("IDS_DO_YOU_REALLY_WANT_TO_PROMOTE_X",
        System::Action<>::Create<&AllyActionsViewModel::ExecutePromote>(AllyRef(this)));
}
void AllyActionsViewModel::Demote() {
    Ask("IDS_DO_YOU_REALLY_WANT_TO_DEMOTE_X",
        System::Action<>::Create<&AllyActionsViewModel::ExecuteDemote>(AllyRef(this)));
}

// The callers' lambdas capture their locals by reference, so they are valid only while this call
// runs; they must not be stored for later.
void AllyActionsViewModel::Send(const std::function<void()>& send) {
    // An answer that arrives during the call may close the dialog and drop the last outside
    // reference. This one keeps the object, and m_Block with it, alive until SendUnderBlock has
    // returned.
    const AllyRef keep(this);
    SendUnderBlock(m_Block, _enableScreen, _messageDialog.Get(), send);
}

void AllyActionsViewModel::ExecuteKick() {
    ferrox::StringRef id = AllyOf(_allyInfo)->GetPlayerId();
    // Two delegates cover the two ways an order can end, with a response or without one. Both lead
    // to the block's release, so a new order needs both as well.
    auto answer = Answer::Create<&AllyActionsViewModel::HandleResult>(AllyRef(this));
    auto unanswered =
        System::Action<>::Create<&AllyActionsViewModel::HandleUnanswered>(AllyRef(this));
    Send([&] { dynamic_cast<Orders&>(*_orders).AllianceKickOrFail(id, answer, unanswered); });
}

// Shared by promotion and demotion. The step and the flag must agree: -1 goes with true and +1
// with false.
void AllyActionsViewModel::ChangeRank(std::int32_t step, bool promote) {
    ferrox::StringRef id = AllyOf(_allyInfo)->GetPlayerId();
    // The rank at the moment of sending.
    const auto rank = static_cast<AllyRank>(static_cast<int>(AllyOf(_allyInfo)->GetRank()) + step);
    auto answer = Answer::Create<&AllyActionsViewModel::HandleResult>(AllyRef(this));
    auto unanswered =
        System::Action<>::Create<&AllyActionsViewModel::HandleUnanswered>(AllyRef(this));
    Send([&] {
        dynamic_cast<Orders&>(*_orders).AllianceChangeRankOrFail(id, rank, promote, answer,
                                                                 unanswered);
    });
}

void AllyActionsViewModel::ExecutePromote() {
    ChangeRank(-1, true);
}
void AllyActionsViewModel::ExecuteDemote() {
    ChangeRank(+1, false);
}

// Takes the answer for kick, promote and demote alike. A refusal shows its reason and leaves the
// dialog open, so the player can try again or pick another action.
void AllyActionsViewModel::HandleResult(ResponseRef response) {
    // Close can end in this object's destruction while the method is still running, hence the
    // extra reference.
    const AllyRef keep(this);
    // Released before the branch, so that neither the failure message nor the closing happens with
    // the screen still blocked.
    m_Block.Release();
    if (!Passed(response)) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    Close();
}

// No answer says nothing about whether the order took effect, so the dialog is not closed here;
// the block is given back and the message command is handed on.
void AllyActionsViewModel::HandleUnanswered() {
    const AllyRef keep(this);
    ReleaseUnanswered(m_Block, _messageDialog.Get());
}

void AllyActionsViewModel::OnDestroyed() {
    // The dialog can go while an order is still under way. Without this release the block would
    // last until the answer came.
    m_Block.Release();
    // An answer that comes after the dialog has gone closes nothing.
    _onExit = nullptr;
    IAllyActionsViewModel::OnDestroyed();
}

// --- the applicant actions

FERROX_DESCRIBE(ApplicantsActionsViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_APPLICANTSACTIONSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AcceptApplication);
    FERROX_METHOD(builder, DeclineApplication);
    FERROX_METHOD(builder, ShowDetails);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleResult);
    FERROX_METHOD(builder, HandleUnanswered);
}

using ApplicantRef = ferrox::Ref<ApplicantsActionsViewModel>;

// Takes no confirmation command, unlike the ally's New, because accepting and declining send their
// orders straight away. The application arrives already typed, so a null check is enough for it,
// while the orders still need the cast to prove their type.
ApplicantRef
ApplicantsActionsViewModel::New(ferrox::Ref<ApplicationState> application, ObjectRef allianceOrders,
                                ferrox::Ref<Common::MessageDialogCommand> messageDialog,
                                ferrox::Ref<Common::EnableScreenCommand> enableScreen,
                                ferrox::Ref<System::Action<>> onExit,
                                ferrox::Ref<System::Action<>> showDetails) {
    if (!application)
        ferrox::corlib::ThrowArgumentNull("application");
    if (!dynamic_cast<Orders*>(allianceOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("allianceOrders");
    ApplicantRef vm = ferrox::New<ApplicantsActionsViewModel>();
    vm->_application = std::move(application);
    vm->_allianceOrders = std::move(allianceOrders);
    vm->_messageDialog = std::move(messageDialog);
    vm->_enableScreen = std::move(enableScreen);
    vm->_onExit = std::move(onExit);
    vm->_showDetails = std::move(showDetails);
    return vm;
}

// Built in the same way as the ally properties, written out because it is the only one here. There
// are no permission properties in this dialog.
ActionReadable<ferrox::StringRef> ApplicantsActionsViewModel::nickname() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&ApplicantsActionsViewModel::ReadNickname>(
            ApplicantRef(this)));
}

// Works like the ally's Send, with the same limits: the lambda must run before the call returns,
// and the local reference guards against an answer that arrives during it.
void ApplicantsActionsViewModel::Send(const std::function<void()>& send) {
    const ApplicantRef keep(this);
    SendUnderBlock(m_Block, _enableScreen, _messageDialog.Get(), send);
}

// Sends on the click itself. The order gets the application's groupName and the application as a
// whole, both read from the same object, so they cannot disagree.
void ApplicantsActionsViewModel::AcceptApplication() {
    auto answer = Answer::Create<&ApplicantsActionsViewModel::HandleResult>(ApplicantRef(this));
    auto unanswered =
        System::Action<>::Create<&ApplicantsActionsViewModel::HandleUnanswered>(ApplicantRef(this));
    Send([&] {
        dynamic_cast<Orders&>(*_allianceOrders)
            .AllianceAcceptApplicationOrFail(_application->groupName, _application, answer,
                                             unanswered);
    });
}

// Differs from accepting in the order alone. Both share HandleResult, so a declined application
// that passes closes the dialog just as an accepted one does.
void ApplicantsActionsViewModel::DeclineApplication() {
    auto answer = Answer::Create<&ApplicantsActionsViewModel::HandleResult>(ApplicantRef(this));
    auto unanswered =
        System::Action<>::Create<&ApplicantsActionsViewModel::HandleUnanswered>(ApplicantRef(this));
    Send([&] {
        dynamic_cast<Orders&>(*_allianceOrders)
            .AllianceRejectApplicationOrFail(_application->groupName, _application, answer,
                                             unanswered);
    });
}

void ApplicantsActionsViewModel::ShowDetails() {
    // Needed because _showDetails is read after Close, and closing may have dropped the last other
    // reference to this object.
    const ApplicantRef keep(this);
    // The dialog closes before the details action runs, so the details do not open on top of it.
    // The ally's ShowDetails leaves its dialog open instead.
    Close();
    if (ferrox::Ref<System::Action<>> details = _showDetails)
        details->Invoke();
}

void ApplicantsActionsViewModel::Close() {
    if (ferrox::Ref<System::Action<>> exit = _onExit)
        exit->Invoke();
}

void ApplicantsActionsViewModel::HandleResult(ResponseRef response) {
    const ApplicantRef keep(this);
    // As in the ally's dialog, the block goes first; after that a failure shows its message and
    // stays, and a pass closes.
    m_Block.Release();
    if (!Passed(response)) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    Close();
}

void ApplicantsActionsViewModel::HandleUnanswered() {
    const ApplicantRef keep(this);
    ReleaseUnanswered(m_Block, _messageDialog.Get());
}

// The same two steps as for the ally: give back a block still held for an order under way, then
// drop the exit action so that a late HandleResult finds nothing to close. The base class's part
// comes last.
void ApplicantsActionsViewModel::OnDestroyed() {
    m_Block.Release();
    _onExit = nullptr;
    IApplicantsActionsViewModel::OnDestroyed();
}

// --- the views

FERROX_DESCRIBE(AllyActionsView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLYACTIONSVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Binds through the abstract view model type and not the sealed class, so any implementation of it
// can stand behind the view. The nickname arrives through a readable binding, and the buttons'
// delegates refer to the view model directly.
void AllyActionsView::Wire() {
    const ferrox::Ref<IAllyActionsViewModel> vm = get_viewModel();
    const ferrox::Ref<AllyActionsView> self(this);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Bind(
            self,
            [](AllyActionsView* v, ferrox::StringRef s) { ShowNickname(v->nicknameLabel, s); }),
        vm->nickname()));
    // Two separate buttons lead to the same Close; either may be absent.
    BindButton(*this, exitButton, System::Action<>::Create<&IAllyActionsViewModel::Close>(vm));
    BindButton(*this, closeButton, System::Action<>::Create<&IAllyActionsViewModel::Close>(vm));
    // Ties a button's enabled state to one permission. The lambda's captured this is used only
    // during Wire; the binding that stays behind is bound to the button itself.
    const auto enable = [this](const ferrox::Ref<UIButton>& button,
                               const ActionReadable<bool>& value) {
        if (!button)
            return;
        AddBinding(ReadableBinding<bool>::New(
            System::Action<bool>::Bind(button, [](UIButton* b, bool on) { b->set_isEnabled(on); }),
            value));
    };
    // Promote, Demote and Kick go straight to the confirmation without reading the permissions
    // again, so this enabled state is what keeps a disallowed action from being offered.
    enable(promoteButton, vm->canPromote());
    BindButton(*this, promoteButton, System::Action<>::Create<&IAllyActionsViewModel::Promote>(vm));
    enable(demoteButton, vm->canDemote());
    BindButton(*this, demoteButton, System::Action<>::Create<&IAllyActionsViewModel::Demote>(vm));
    enable(kickButton, vm->canKick());
    BindButton(*this, kickButton, System::Action<>::Create<&IAllyActionsViewModel::Kick>(vm));
    BindButton(*this, detailsButton,
               System::Action<>::Create<&IAllyActionsViewModel::ShowDetails>(vm));
}

FERROX_DESCRIBE(ApplicantsActionsView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_APPLICANTSACTIONSVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Wired like the ally view but without enabled states: accept and decline have no permission to
// follow and stay as the prefab sets them.
void ApplicantsActionsView::Wire() {
    const ferrox::Ref<IApplicantsActionsViewModel> vm = get_viewModel();
    const ferrox::Ref<ApplicantsActionsView> self(this);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Bind(self,
                                                [](ApplicantsActionsView* v, ferrox::StringRef s) {
                                                    ShowNickname(v->nicknameLabel, s);
                                                }),
        vm->nickname()));
    BindButton(*this, acceptButton,
               System::Action<>::Create<&IApplicantsActionsViewModel::AcceptApplication>(vm));
    BindButton(*this, declineButton,
               System::Action<>::Create<&IApplicantsActionsViewModel::DeclineApplication>(vm));
    BindButton(*this, detailsButton,
               System::Action<>::Create<&IApplicantsActionsViewModel::ShowDetails>(vm));
    BindButton(*this, exitButton,
               System::Action<>::Create<&IApplicantsActionsViewModel::Close>(vm));
    BindButton(*this, closeButton,
               System::Action<>::Create<&IApplicantsActionsViewModel::Close>(vm));
}

// --- the registrations

VORN_DESCRIBE_SHELL_DELEGATE(AllyActionsViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantsActionsViewModelFactory)

FERROX_DESCRIBE(AllyActionsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
FERROX_DESCRIBE(ApplicantsActionsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// Builds the dialog's UI state. The view model is not made here but each time the state starts,
// from the event that started it, so one state can serve different members in turn.
ObjectRef MakeAllyActionsState(DI::Container* c, ferrox::Ref<System::Action<>> onExit) {
    auto viewModels = Tools::StartedFactory<IAllyActionsViewModel, EvtShowAllyActions>::Bind(
        Capture(CRef(c), onExit),
        [](Closure* captured,
           ferrox::Ref<EvtShowAllyActions> evt) -> ferrox::Ref<IAllyActionsViewModel> {
            // Captured values are fetched by position, so the indexes must follow the order in
            // Capture: 0 is the container, 1 the exit action. Reordering one side means reordering
            // the other.
            DI::Container* from = captured->Get<DI::Container>(0);
            ferrox::Ref<System::Action<>> exit(captured->Get<System::Action<>>(1));
            // A null event passes null for both payloads. The digest may be null, but a null ally
            // makes AllyActionsViewModel::New throw.
            return from->Resolve<AllyActionsViewModelFactory>()->Invoke(
                evt ? evt->allyInfo : nullptr, evt ? evt->digest : nullptr, exit);
        });
    return Tools::CreateDialogStartableUIState<IAllyActionsViewModel, AllyActionsView,
                                               EvtShowAllyActions>(
        CRef(c), ferrox::NewString(kAllyActionsPrefab), viewModels);
}

// The same construction for applications, with the same capture order. Only the application
// travels in the event, and a null event ends in the argument exception of
// ApplicantsActionsViewModel::New.
ObjectRef MakeApplicantsActionsState(DI::Container* c, ferrox::Ref<System::Action<>> onExit) {
    auto viewModels =
        Tools::StartedFactory<IApplicantsActionsViewModel, EvtShowApplicantsActions>::Bind(
            Capture(CRef(c), onExit),
            [](Closure* captured, ferrox::Ref<EvtShowApplicantsActions> evt)
                -> ferrox::Ref<IApplicantsActionsViewModel> {
                DI::Container* from = captured->Get<DI::Container>(0);
                ferrox::Ref<System::Action<>> exit(captured->Get<System::Action<>>(1));
                return from->Resolve<ApplicantsActionsViewModelFactory>()->Invoke(
                    evt ? evt->application : nullptr, exit);
            });
    return Tools::CreateDialogStartableUIState<IApplicantsActionsViewModel, ApplicantsActionsView,
                                               EvtShowApplicantsActions>(
        CRef(c), ferrox::NewString(kApplicantsActionsPrefab), viewModels);
}
} // namespace

// Registers the two factories that work together: the state factory, and the view model factory
// which the state resolves by type when it starts. Leaving out the second would only be noticed
// when the dialog opens.
void AllyActionsRegistration::Register(DI::Container* container) {
    container->Register<AllyActionsUIStateFactory>(
        [](CRef c) { return AllyActionsUIStateFactory::Bind(c, &MakeAllyActionsState); });
    container->Register<AllyActionsViewModelFactory>([](CRef c) {
        return AllyActionsViewModelFactory::Bind(
            c,
            [](DI::Container* c, ObjectRef ally, ObjectRef digest,
               ferrox::Ref<System::Action<>> onExit) -> ferrox::Ref<IAllyActionsViewModel> {
                // Runs at each Invoke of the factory, not during Register, so the orders and
                // commands may be registered later than this class. The orders are resolved as a
                // must, the three commands as optional; without the confirmation command, kick,
                // promote and demote do nothing, because Ask returns early.
                return AllyActionsViewModel::New(
                    std::move(ally), std::move(digest), c->Resolve<Orders>(),
                    c->TryResolve<Common::MessageDialogCommand>(),
                    c->TryResolve<Common::EnableScreenCommand>(), std::move(onExit),
                    System::Action<>::Static([] {}),
                    c->TryResolve<Common::ConfirmationDialogCommand>());
            });
    });
}

// Follows the ally registration, with the application as the only payload and no confirmation
// command to look up.
void ApplicantsActionsRegistration::Register(DI::Container* container) {
    container->Register<ApplicantActionsUIStateFactory>([](CRef c) {
        return ApplicantActionsUIStateFactory::Bind(c, &MakeApplicantsActionsState);
    });
    container->Register<ApplicantsActionsViewModelFactory>([](CRef c) {
        return ApplicantsActionsViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<ApplicationState> application,
               ferrox::Ref<System::Action<>> onExit) -> ferrox::Ref<IApplicantsActionsViewModel> {
                return ApplicantsActionsViewModel::New(
                    std::move(application), c->Resolve<Orders>(),
                    c->TryResolve<Common::MessageDialogCommand>(),
                    c->TryResolve<Common::EnableScreenCommand>(), std::move(onExit),
                    System::Action<>::Static([] {}));
            });
    });
}

// Adds the types of both dialogs to the runtime image, each abstract view model before the sealed
// one derived from it. A new view, view model, factory or registration in this code needs its line
// here as well.
void RegisterMemberActionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllyActionsViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllyActionsViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<IApplicantsActionsViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<ApplicantsActionsViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllyActionsView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<ApplicantsActionsView>(image, kAllianceNewNamespace);
    // The factories get explicit names because the runtime knows them as nested types, written
    // Outer/Inner, whereas their C++ types are used here without the registration's name in front.
    ferrox::RegisterClass<AllyActionsViewModelFactory>(
        image, kAllianceNewNamespace, "AllyActionsRegistration/AllyActionsViewModelFactory");
    ferrox::RegisterClass<ApplicantsActionsViewModelFactory>(
        image, kAllianceNewNamespace,
        "ApplicantsActionsRegistration/ApplicantsActionsViewModelFactory");
    ferrox::RegisterClass<AllyActionsRegistration>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<ApplicantsActionsRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
