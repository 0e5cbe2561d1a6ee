/*
 * Runs two chat dialogs: one acts on the sender of a chosen message (private chat, block, quote,
 * alliance invite), the other on a private room (leave or close). For each, a show command packs
 * its arguments into an event and dispatches it to the "UINavigation" state; the registered dialog
 * state then builds a view model from that event and pairs it with a view. Views bind to the view
 * model's readables and send clicks back to it. Orders answer through callbacks, and closing goes
 * through an exit command resolved from the container. Screen blocks taken for an order or a
 * summary request must be released on every ending.
 */
#include "UI/Screens/Common/Chat/ChatActions.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatActions {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ClientKit::Operations::IOperation;
using ClientKit::Operations::OperationStatus;
using Localization::Strings;
using Tarnwick::Game::Model::Orders::ValidatedResponse;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Operators::BaseChatRoom;
using Tarnwick::Game::Operators::ChatService;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Ops = Tarnwick::Game::Operators;
namespace Tools = Common::RegistrationTools;

// Gives null both for a null reference and for an object of another type, so callers need one test
// before using the digest.
Services::IPlayerAllianceDigest* DigestOf(const ObjectRef& digest) {
    return dynamic_cast<Services::IPlayerAllianceDigest*>(digest.Get());
}

// Compares contents, not pointers. A null on either side counts as different, so two missing ids
// never match each other.
bool SameText(const System::String* a, const System::String* b) {
    return a && b && a->View() == b->View();
}

// A label absent from the prefab is skipped. Null text is swapped for a real string object, so
// set_text never receives null from here.
void SetLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

// Tolerates a button that is not set, which lets the Enable methods of the view run without checks
// of their own.
void EnableButton(const ferrox::Ref<UIButton>& button, bool enabled) {
    if (button)
        button->set_isEnabled(enabled);
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(ShowChatActionsCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromChatActionsCommand)

FERROX_DESCRIBE(EvtShowChatActions){
    VORN_EVTSHOWCHATACTIONS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromChatActions) {}

// Marked abstract because instances come from ChatActionsViewModel::New; the view and the dialog
// state know only this interface.
FERROX_DESCRIBE(IChatActionsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// The methods recorded here are the ones used as delegate targets, by the view's bindings or by
// callbacks. Helpers that are called directly, such as RequestSummary, StopOperations and
// ShowMessage, are left out. A new callback method belongs in this list by the same pattern.
FERROX_DESCRIBE(ChatActionsViewModel) {
    VORN_CHATACTIONSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, SendPrivateMessage);
    FERROX_METHOD(builder, ToggleBlock);
    FERROX_METHOD(builder, Copy);
    FERROX_METHOD(builder, SendInvite);
    FERROX_METHOD(builder, ReadNickname);
    FERROX_METHOD(builder, ReadIsBlocked);
    FERROX_METHOD(builder, IsAllyEligibleToSendInvite);
    FERROX_METHOD(builder, ReadIsOtherSender);
    FERROX_METHOD(builder, HandleSummarySynced);
    FERROX_METHOD(builder, HandleAllianceChanged);
    FERROX_METHOD(builder, HandleSummaryStatus);
    FERROX_METHOD(builder, HandlePrivateRoomJoined);
    FERROX_METHOD(builder, HandleBlockDone);
    FERROX_METHOD(builder, HandleBlocked);
    FERROX_METHOD(builder, HandleBlockFailed);
    FERROX_METHOD(builder, HandleInviteAnswer);
    FERROX_METHOD(builder, HandleInviteUnanswered);
}

ferrox::Ref<ChatActionsViewModel> ChatActionsViewModel::New(
    ferrox::StringRef playerId, ChatServiceRef chatService, ferrox::Ref<System::Action<>> quote,
    ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> allianceOrders,
    ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<MessageDialogCommand> messageDialog,
    TextMessageRef textMessage, ferrox::Ref<System::Action<>> onClose) {
    // The chat service and the message are the two hard requirements, since later methods
    // dereference both without a check. The other arguments may be null, and the feature that
    // needs them then does nothing or stays disabled.
    if (!chatService)
        ferrox::corlib::ThrowArgumentNull("chatService");
    if (!textMessage)
        ferrox::corlib::ThrowArgumentNull("textMessage");
    ferrox::Ref<ChatActionsViewModel> vm = ferrox::New<ChatActionsViewModel>();
    vm->_chatService = std::move(chatService);
    // The digest and the orders arrive as plain objects. Each is kept only if it has the expected
    // interface, otherwise the field becomes null, so a wrong type behaves just like a missing
    // service.
    vm->_playerDigest = DigestOf(playerDigest) ? std::move(playerDigest) : nullptr;
    vm->_allianceOrders = dynamic_cast<Ops::IAllianceOrders*>(allianceOrders.Get())
                              ? std::move(allianceOrders)
                              : nullptr;
    vm->_playerId = std::move(playerId);
    vm->_textMessage = std::move(textMessage);
    vm->_enableScreen = std::move(enableScreen);
    vm->_messageDialog = std::move(messageDialog);
    vm->_quoteMessage = std::move(quote);
    vm->_onClose = std::move(onClose);
    // Subscriptions made here are undone one by one in OnDestroyed, so a handler added in one
    // place needs its removal in the other. The alliance-change event exists only on the war
    // variant of the digest, hence the second cast.
    if (Services::IPlayerAllianceDigest* digest = DigestOf(vm->_playerDigest)) {
        digest->add_OnSummarySynced(
            System::Action<>::Create<&ChatActionsViewModel::HandleSummarySynced>(vm));
        if (auto* war = dynamic_cast<Services::IWarPlayerAllianceDigest*>(digest))
            war->add_OnAllianceChanged(
                System::Action<>::Create<&ChatActionsViewModel::HandleAllianceChanged>(vm));
    }
    // Comes after the subscriptions so that a sync raised while the request is being made still
    // reaches HandleSummarySynced. The fields it reads, _playerDigest and _enableScreen, are set
    // by then too.
    vm->RequestSummary();
    return vm;
}

// Asks the digest for alliance data when the player has an alliance but no valid summary yet, and
// blocks the screen until that operation is finalized. Called at creation and again after each
// alliance change.
void ChatActionsViewModel::RequestSummary() {
    Services::IPlayerAllianceDigest* digest = DigestOf(_playerDigest);
    if (!digest || !digest->get_HasAlliance() || digest->HasValidSummary())
        return;
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    ObjectRef operation = digest->RequestSummary();
    auto* running = dynamic_cast<IOperation*>(operation.Get());
    // Nothing sent (offline) or already over: nothing to wait for.
    if (!running || running->Status() == OperationStatus::Finalized)
        return;
    // The block is taken only once an operation is known to be running. Taking it earlier would
    // leave the early returns above with a blocked screen and no status change to free it.
    if (_enableScreen)
        m_SummaryBlock = Common::ScreenBlock::Take(_enableScreen);
    // Stored before subscribing because HandleSummaryStatus and StopOperations both find the
    // operation through this field when they remove the handler.
    _summaryOperation = operation;
    running->add_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                 &ChatActionsViewModel::HandleSummaryStatus>(keep));
}

// Intermediate statuses are ignored; the first Finalized one ends the wait. It does not refresh
// the bindings, as that is left to the digest's own synced event.
void ChatActionsViewModel::HandleSummaryStatus(OperationStatus status) {
    if (status != OperationStatus::Finalized)
        return;
    // The handler passed for removal is built anew, so it has to match the one added in
    // RequestSummary by target and method. Changing the method in one place means changing it in
    // the other and in StopOperations.
    if (auto* running = dynamic_cast<IOperation*>(_summaryOperation.Get()))
        running->remove_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                        &ChatActionsViewModel::HandleSummaryStatus>(
            ferrox::Ref<ChatActionsViewModel>(this)));
    _summaryOperation = nullptr;
    m_SummaryBlock.Release();
}

// Detaches from a pending summary request and frees its screen block. With no request pending it
// simply clears what is already empty, so it can be called at any time. The block of a player's
// order, m_OrderBlock, is not touched here.
void ChatActionsViewModel::StopOperations() {
    const ObjectRef operation = _summaryOperation;
    auto* running = dynamic_cast<IOperation*>(operation.Get());
    if (running) {
        running->remove_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                        &ChatActionsViewModel::HandleSummaryStatus>(
            ferrox::Ref<ChatActionsViewModel>(this)));
        // The digest's request may serve others: it is only let go, not stopped here.
    }
    _summaryOperation = nullptr;
    m_SummaryBlock.Release();
}

// A new summary can change the answer of IsAllyEligibleToSendInvite, and with it the state of the
// invite button.
void ChatActionsViewModel::HandleSummarySynced() {
    SignalStuffThatChanged();
}

// The order matters: the old request is detached first, because RequestSummary overwrites
// _summaryOperation and the old handler could then no longer be removed. Values are signalled
// last, also when no new request was needed, since membership itself may have changed.
void ChatActionsViewModel::HandleAllianceChanged() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    StopOperations();
    RequestSummary();
    SignalStuffThatChanged();
}

// Frees both kinds of screen block, so a dialog destroyed while an order is unanswered does not
// leave the screen blocked. The digest handlers are then removed in mirror image of New, and the
// base class is told last.
void ChatActionsViewModel::OnDestroyed() {
    StopOperations();
    m_OrderBlock.Release();
    if (Services::IPlayerAllianceDigest* digest = DigestOf(_playerDigest)) {
        const ferrox::Ref<ChatActionsViewModel> self(this);
        digest->remove_OnSummarySynced(
            System::Action<>::Create<&ChatActionsViewModel::HandleSummarySynced>(self));
        if (auto* war = dynamic_cast<Services::IWarPlayerAllianceDigest*>(digest))
            war->remove_OnAllianceChanged(
                System::Action<>::Create<&ChatActionsViewModel::HandleAllianceChanged>(self));
    }
    IChatActionsViewModel::OnDestroyed();
}

// Uses the nickname stored in the message, not a fresh lookup, and passes it through the chat
// escaping before it reaches a label.
ferrox::StringRef ChatActionsViewModel::ReadNickname() {
    return Chat::EscapedText(_textMessage->senderNickname.Get());
}

// Walks the service's blocked list and compares ids. A missing list means not blocked, empty
// entries are skipped, and a message without a sender id matches nobody. The cost grows with the
// length of the list on each read.
bool ChatActionsViewModel::ReadIsBlocked() {
    const ferrox::Ref<Ops::ShortcutList> blocked = _chatService->GetBlockedPlayers();
    if (!blocked)
        return false;
    for (std::int32_t i = 0; i < blocked->get_Count(); ++i)
        if (const auto& player = blocked->get_Item(i))
            if (SameText(player->playerId.Get(), _textMessage->senderId.Get()))
                return true;
    return false;
}

// True unless the message was sent by the local chat user. It serves both canSendPrivateMessage
// and canToggleBlock, so changing it affects two buttons.
bool ChatActionsViewModel::ReadIsOtherSender() {
    const ferrox::StringRef me = _chatService->GetPlayerID();
    return !SameText(_textMessage->senderId.Get(), me.Get());
}

// The checks run from cheap to specific: an alliance must exist, the digest must know the player,
// the sender must not be the player, and the alliance rules must answer Passed. A missing piece at
// any step means the invite stays disabled. The own-message test uses _playerId, whereas
// ReadIsOtherSender asks the chat service for the id.
bool ChatActionsViewModel::IsAllyEligibleToSendInvite() {
    Services::IPlayerAllianceDigest* digest = DigestOf(_playerDigest);
    if (!digest || !digest->get_HasAlliance())
        return false;
    const ferrox::Ref<Tarnwick::Game::Model::Alliances::State::AllyState> player =
        digest->GetPlayer();
    if (!player)
        return false;
    if (SameText(_playerId.Get(), _textMessage->senderId.Get()))
        return false;
    const ferrox::Ref<Services::AllianceInfo> info = digest->GetInfo();
    return info && info->IsAllyEligibleToSendInvites(player.Get()) == ValidationResult::Passed;
}

// Generates one public readable per line below, tying its name to a private reader through Cache.
// For example, the first line yields nickname(), which obtains its value from ReadNickname. The
// return type and the reader's result type must be the same T_.
#define VORN_CHATACTIONS_CACHE(T_, Name_, Reader_)                                                 \
    Readable<T_> ChatActionsViewModel::Name_() {                                                   \
        return Cache<T_>(System::Func<T_>::Create<&ChatActionsViewModel::Reader_>(                 \
            ferrox::Ref<ChatActionsViewModel>(this)));                                             \
    }
VORN_CHATACTIONS_CACHE(ferrox::StringRef, nickname, ReadNickname)
VORN_CHATACTIONS_CACHE(bool, isBlocked, ReadIsBlocked)
VORN_CHATACTIONS_CACHE(bool, canSendInvite, IsAllyEligibleToSendInvite)
VORN_CHATACTIONS_CACHE(bool, canSendPrivateMessage, ReadIsOtherSender)
VORN_CHATACTIONS_CACHE(bool, canToggleBlock, ReadIsOtherSender)
#undef VORN_CHATACTIONS_CACHE

Readable<bool> ChatActionsViewModel::canCopy() {
    // Written out by hand because its reader is static and takes no instance, while the macro
    // above binds to this object.
    return Cache<bool>(System::Func<bool>::Static(&ChatActionsViewModel::ReadTrue));
}

void ChatActionsViewModel::Close() {
    // The local copy holds the delegate for the length of the call, even if closing the dialog
    // clears or destroys the owner of the field. Without a delegate the call does nothing.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// Only starts the join; the dialog stays open until HandlePrivateRoomJoined runs. The failure
// callback is empty, so a failed join changes nothing on screen and the player can click again.
void ChatActionsViewModel::SendPrivateMessage() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    _chatService->JoinPrivateRoom(
        _textMessage->senderId, _textMessage->senderNickname,
        Ops::RoomCallback::Create<&ChatActionsViewModel::HandlePrivateRoomJoined>(keep),
        Ops::ChatFailed::Static([] {}));
}

void ChatActionsViewModel::HandlePrivateRoomJoined(ferrox::Ref<BaseChatRoom> room) {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    // The joined room becomes current before the dialog closes, so whatever is shown after closing
    // already finds the new room selected.
    _chatService->SetCurrentRoom(std::move(room));
    Close();
}

// Sends either a block or an unblock order, depending on the state at the moment of the click, and
// waits under a screen block. Both outcomes, HandleBlockDone and HandleBlockFailed, release that
// block and close the dialog.
void ChatActionsViewModel::ToggleBlock() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    // Taken before the order is sent, so that a callback arriving during the call itself finds the
    // block and can release it.
    if (_enableScreen)
        m_OrderBlock = Common::ScreenBlock::Take(_enableScreen);
    // Remembered because the failure text is chosen later, when the live value may have changed.
    // For a sender who is blocked now, this is true, UnblockPlayer is called, and a failure
    // reports IDS_FAILED_TO_UNBLOCK_PLAYER.
    m_Unblocking = isBlocked()->get_value();
    const auto failed = Ops::ChatFailed::Create<&ChatActionsViewModel::HandleBlockFailed>(keep);
    if (m_Unblocking)
        _chatService->UnblockPlayer(
            _textMessage->senderId,
            Ops::ChatDone::Create<&ChatActionsViewModel::HandleBlockDone>(keep), failed);
    else
        _chatService->BlockPlayer(
            _textMessage->senderId,
            Ops::PlayerBlocked::Create<&ChatActionsViewModel::HandleBlocked>(keep), failed);
}

// Adapter for the block order, whose callback carries a player entry that is not needed here. From
// this point blocking and unblocking end the same way.
void ChatActionsViewModel::HandleBlocked(ferrox::Ref<Tarnwick::Game::Operators::PlayerShortcut>) {
    HandleBlockDone();
}

void ChatActionsViewModel::HandleBlockDone() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    m_OrderBlock.Release();
    Close();
}

// The dialog is closed before the error appears, so the message is not raised over a dialog that
// is about to go. The extra reference keeps this object usable after Close, since ShowMessage
// still reads its fields.
void ChatActionsViewModel::HandleBlockFailed() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    m_OrderBlock.Release();
    Close();
    ShowMessage("IDS_OPERATION_FAILED",
                Strings::GetString(m_Unblocking ? "IDS_FAILED_TO_UNBLOCK_PLAYER"
                                                : "IDS_FAILED_TO_BLOCK_PLAYER"));
}

// The quoting itself is done by the delegate given to the show command; this only triggers it and
// closes. Without a delegate the dialog just closes.
void ChatActionsViewModel::Copy() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    if (ferrox::Ref<System::Action<>> quote = _quoteMessage)
        quote->Invoke();
    Close();
}

// Invites the message's sender into the alliance named by the digest. Unlike the block order, the
// outcome is reported in a message and this dialog is not closed, neither on success nor on
// failure.
void ChatActionsViewModel::SendInvite() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    Services::IPlayerAllianceDigest* digest = DigestOf(_playerDigest);
    const ferrox::Ref<Services::AllianceInfo> info = digest ? digest->GetInfo() : nullptr;
    auto* orders = dynamic_cast<Ops::IAllianceOrders*>(_allianceOrders.Get());
    // Must stay ahead of the screen block below: returning after it was taken would leave nothing
    // to release it.
    if (!info || !orders)
        return;
    if (_enableScreen)
        m_OrderBlock = Common::ScreenBlock::Take(_enableScreen);
    try {
        orders->AllianceSendInviteOrFail(
            info->GetName(), _textMessage->senderId,
            InviteAnswer::Create<&ChatActionsViewModel::HandleInviteAnswer>(keep),
            System::Action<>::Create<&ChatActionsViewModel::HandleInviteUnanswered>(keep));
    } catch (const ferrox::ScriptException& e) {
        // Refused before anything went out (offline emulation): no answer will come, so the
        // screen must not stay blocked.
        m_OrderBlock.Release();
        // Three texts are possible: an InvalidOperationException is reported as a missing network,
        // another exception shows its own message, and an empty exception reference falls back to
        // IDS_ERROR. The cast is harmless on an empty reference, as it just yields null.
        const bool offline = dynamic_cast<System::InvalidOperationException*>(e.Get()) != nullptr;
        ShowMessage("IDS_ORDER_FAILED", offline   ? Strings::GetString("IDS_NETWORK_NEEDED")
                                        : e.Get() ? e.Get()->get_Message()
                                                  : Strings::GetString("IDS_ERROR"));
    }
}

void ChatActionsViewModel::HandleInviteUnanswered() {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    if (!m_OrderBlock.IsHeld())
        return; // answered already
    m_OrderBlock.Release();
    ShowMessage("IDS_ORDER_FAILED", Strings::GetString("IDS_ERROR"));
}

// Ends an invite in one of three ways. No response gives IDS_ERROR, a response with a failed
// validation gives the localized reason, and Passed gives the success message.
void ChatActionsViewModel::HandleInviteAnswer(ferrox::Ref<ValidatedResponse> response) {
    const ferrox::Ref<ChatActionsViewModel> keep(this);
    m_OrderBlock.Release();
    // For a missing response, Passed is only a filler so that the variable has a value. The test
    // below checks the response first, so the filler never leads to the success message.
    const ValidationResult result =
        response ? response->validationResult : ValidationResult::Passed;
    if (!response || result != ValidationResult::Passed) {
        ShowMessage("IDS_ORDER_FAILED",
                    response
                        ? Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(result)
                        : Strings::GetString("IDS_ERROR"));
        return;
    }
    ShowMessage("IDS_SUCCESS", Strings::GetString("IDS_PLAYER_WAS_INVITED"));
}

// The caption is a string key, looked up here, while the text must already be localized by the
// caller. Nothing follows the player's confirmation, hence the empty callback. Without a message
// dialog command the message is dropped silently.
void ChatActionsViewModel::ShowMessage(const char* captionKey, ferrox::StringRef text) {
    if (ferrox::Ref<MessageDialogCommand> show = _messageDialog)
        show->Invoke(Strings::GetString(captionKey), std::move(text),
                     System::Action<>::Static([] {}));
}

// --- the view

FERROX_DESCRIBE(ChatActionsView) {
    VORN_CHATACTIONSVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowNickname);
    FERROX_METHOD(builder, ShowBlocked);
    FERROX_METHOD(builder, EnablePrivateMessage);
    FERROX_METHOD(builder, EnableBlock);
    FERROX_METHOD(builder, EnableCopy);
    FERROX_METHOD(builder, EnableInvite);
}

// Connects the view to its view model: readables flow into the setter methods, clicks flow back as
// commands. Everything goes through AddBinding, so the view keeps no other link to the view
// model's values.
void ChatActionsView::Wire() {
    const ferrox::Ref<ChatActionsView> self(this);
    const ferrox::Ref<IChatActionsViewModel> vm = get_viewModel();
// The type must match both the readable's value and the setter's parameter. Both macros rely on
// the locals self and vm, and are undefined again at the end of the method.
#define VORN_BIND(T_, Value_, Setter_)                                                             \
    AddBinding(ReadableBinding<T_>::New(                                                           \
        System::Action<T_>::Create<&ChatActionsView::Setter_>(self), vm->Value_()))
// A button that is not set is skipped. The name "button" lives only inside the if, so the macro
// can be used repeatedly in one scope. It expands to an if without braces and takes its semicolon
// from the call, so an else must not follow it.
#define VORN_CLICK(Button_, Command_)                                                              \
    if (const ferrox::Ref<UIButton> button = Button_)                                              \
    AddBinding(UIButtonBinding::Create(                                                            \
        button, System::Action<>::Create<&IChatActionsViewModel::Command_>(vm)))
    VORN_BIND(ferrox::StringRef, nickname, ShowNickname);
    // The block button has two bindings: this one sets its caption, and canToggleBlock decides
    // whether it can be clicked.
    VORN_BIND(bool, isBlocked, ShowBlocked);
    VORN_BIND(bool, canSendPrivateMessage, EnablePrivateMessage);
    VORN_BIND(bool, canToggleBlock, EnableBlock);
    VORN_BIND(bool, canCopy, EnableCopy);
    VORN_BIND(bool, canSendInvite, EnableInvite);
    VORN_CLICK(CloseButton, Close);
    VORN_CLICK(PrivateMessageButton, SendPrivateMessage);
    VORN_CLICK(BlockButton, ToggleBlock);
    VORN_CLICK(CopyButton, Copy);
    VORN_CLICK(InviteButton, SendInvite);
#undef VORN_BIND
#undef VORN_CLICK
}

void ChatActionsView::ShowNickname(ferrox::StringRef nickname) {
    SetLabel(NicknameLabel, std::move(nickname));
}

void ChatActionsView::ShowBlocked(bool blocked) {
    // The caption names what a click will do, not the present state: a sender who is already
    // blocked gets UNBLOCK.
    SetLabel(BlockButtonLabel, ferrox::NewString(blocked ? "UNBLOCK" : "BLOCK"));
}

void ChatActionsView::EnablePrivateMessage(bool enabled) {
    EnableButton(PrivateMessageButton, enabled);
}
void ChatActionsView::EnableBlock(bool enabled) {
    EnableButton(BlockButton, enabled);
}
void ChatActionsView::EnableCopy(bool enabled) {
    EnableButton(CopyButton, enabled);
}
void ChatActionsView::EnableInvite(bool enabled) {
    EnableButton(InviteButton, enabled);
}

// --- the registration

FERROX_DESCRIBE(ChatActionsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

// A reference cast throws std::bad_cast on a wrong type instead of giving null. The local Ref ends
// with this function, so the returned reference is valid only while the container or another owner
// holds the state; callers use it at once and do not store it.
UIIoC::Common::Fsm::IState& Navigation(DI::Container* c) {
    ObjectRef state = c->Resolve<UIIoC::Common::Fsm::IState>(ferrox::NewString("UINavigation"));
    return dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
}

// Both the port and its player info are optional, and a missing one gives a null id. SameText
// treats null as different from everything, so the own-message test in IsAllyEligibleToSendInvite
// then finds no match.
ferrox::StringRef PlayerIdOf(DI::Container* c) {
    ObjectRef port = c->TryResolve<ClientKit::VornOn::IVornOnPort>();
    auto* typed = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(port.Get());
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> info = typed ? typed->PlayerInfo() : nullptr;
    return info ? ferrox::StringRef(info->PlayerId) : nullptr;
}

} // namespace

// Sets up three things: the command that opens the dialog, the command that leaves it, and the
// dialog state itself under kChatActionsState. Only the factories are registered here; their
// bodies run when the container calls them.
void ChatActionsRegistration::Register(DI::Container* container) {
    container->Register<ShowChatActionsCommand>([](CRef c) {
        return ShowChatActionsCommand::Bind(c, [](DI::Container* from, TextMessageRef message,
                                                  bool alliance,
                                                  ferrox::Ref<System::Action<>> quote) {
            // The event carries the command's arguments across navigation. The view model factory
            // below reads textMessage and quote back from it, so a new argument has to be added to
            // the command, the event and the factory together.
            ferrox::Ref<EvtShowChatActions> evt = ferrox::New<EvtShowChatActions>();
            evt->textMessage = std::move(message);
            evt->isAllianceChat = alliance;
            evt->quote = std::move(quote);
            Navigation(from).Dispatch<EvtShowChatActions>(evt);
        });
    });
    container->Register<ExitFromChatActionsCommand>([](CRef c) {
        return ExitFromChatActionsCommand::Bind(c, [](DI::Container* from) {
            Navigation(from).Dispatch<EvtExitFromChatActions>(
                ferrox::New<EvtExitFromChatActions>());
        });
    });
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kChatActionsState), [](CRef c) -> ObjectRef {
            // Turns a show event into a view model. It is bound to the container, so services are
            // looked up when the dialog starts, not when the state is registered.
            auto viewModels =
                Tools::StartedFactory<IChatActionsViewModel, EvtShowChatActions>::Bind(
                    c,
                    [](DI::Container* from,
                       ferrox::Ref<EvtShowChatActions> evt) -> ferrox::Ref<IChatActionsViewModel> {
                        // The view model knows nothing about navigation: it gets this delegate,
                        // which resolves the exit command at the moment of closing and thereby
                        // dispatches EvtExitFromChatActions.
                        auto close = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                            owner->Resolve<ExitFromChatActionsCommand>()->Invoke();
                        });
                        // Services fetched with TryResolve may be absent, and New accepts null for
                        // them. The arguments follow the parameter order of New; several share the
                        // type of a plain object reference, so a swap there would compile.
                        return ChatActionsViewModel::New(
                            PlayerIdOf(from), Chat::ResolveChatService(*from), evt->quote,
                            from->TryResolve<Services::IPlayerAllianceDigest>(),
                            from->TryResolve<Ops::IAllianceOrders>(),
                            from->TryResolve<EnableScreenCommand>(),
                            from->TryResolve<MessageDialogCommand>(), evt->textMessage,
                            std::move(close));
                    });
            return ObjectRef(
                Tools::CreateDialogStartableUIState<IChatActionsViewModel, ChatActionsView,
                                                    EvtShowChatActions>(
                    c, ferrox::NewString(kChatActionsPrefab), viewModels));
        });
}

// Covers the events, commands, view model types, view and registration described above. A type
// added to this dialog needs its own line here as well as its description.
void RegisterChatActionsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowChatActions>(image, kChatActionsNamespace);
    ferrox::RegisterClass<EvtExitFromChatActions>(image, kChatActionsNamespace);
    ferrox::RegisterClass<ShowChatActionsCommand>(image, kChatActionsNamespace);
    ferrox::RegisterClass<ExitFromChatActionsCommand>(image, kChatActionsNamespace);
    ferrox::RegisterClass<IChatActionsViewModel>(image, kChatActionsNamespace);
    ferrox::RegisterClass<ChatActionsViewModel>(image, kChatActionsNamespace);
    ferrox::RegisterClass<ChatActionsView>(image, kChatActionsNamespace);
    ferrox::RegisterClass<ChatActionsRegistration>(image, kChatActionsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatActions

namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Operators::BaseChatRoom;
using Tarnwick::Game::Operators::ChatService;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Ops = Tarnwick::Game::Operators;
namespace Tools = Common::RegistrationTools;

// Same lookup as in the other dialog's namespace. Each copy sits in an unnamed namespace inside a
// different named one, so the two do not clash.
UIIoC::Common::Fsm::IState& Navigation(DI::Container* c) {
    ObjectRef state = c->Resolve<UIIoC::Common::Fsm::IState>(ferrox::NewString("UINavigation"));
    return dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(ShowChatPrivateRoomActionsCommand)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromChatPrivateRoomActionsCommand)

FERROX_DESCRIBE(EvtShowChatPrivateRoomActions){VORN_EVTSHOWCHATPRIVATEROOMACTIONS_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromChatPrivateRoomActions) {}

FERROX_DESCRIBE(IChatPrivateRoomActionsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// As in the other dialog, the recorded methods are those bound to delegates: two click commands,
// one reader and one service callback.
FERROX_DESCRIBE(ChatPrivateRoomActionsViewModel) {
    VORN_CHATPRIVATEROOMACTIONSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickLeaveRoom);
    FERROX_METHOD(builder, ClickClose);
    FERROX_METHOD(builder, ReadChatName);
    FERROX_METHOD(builder, HandleLeft);
}

ferrox::Ref<ChatPrivateRoomActionsViewModel>
ChatPrivateRoomActionsViewModel::New(ChatServiceRef chatService, ChatRoomRef chatRoom,
                                     ferrox::StringRef chatName,
                                     ferrox::Ref<System::Action<>> onClose) {
    // Only the service is required at this point. The room is handed on to LeaveRoom unchecked,
    // and a null name is dealt with by the view in ShowName.
    if (!chatService)
        ferrox::corlib::ThrowArgumentNull("chatService");
    ferrox::Ref<ChatPrivateRoomActionsViewModel> vm =
        ferrox::New<ChatPrivateRoomActionsViewModel>();
    vm->_chatService = std::move(chatService);
    vm->_chatRoom = std::move(chatRoom);
    vm->_chatName = std::move(chatName);
    vm->_onClose = std::move(onClose);
    return vm;
}

// The name is the one given when the dialog was opened; ReadChatName is wrapped in Cache like the
// readables of the other dialog.
Readable<ferrox::StringRef> ChatPrivateRoomActionsViewModel::chatName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&ChatPrivateRoomActionsViewModel::ReadChatName>(
            ferrox::Ref<ChatPrivateRoomActionsViewModel>(this)));
}

// Asks the service to leave and does not close by itself. The dialog closes from HandleLeft once
// the service reports the room as left, and the reference passed to the callback is what ties that
// answer to this view model.
void ChatPrivateRoomActionsViewModel::ClickLeaveRoom() {
    const ferrox::Ref<ChatPrivateRoomActionsViewModel> keep(this);
    _chatService->LeaveRoom(
        _chatRoom, Ops::RoomCallback::Create<&ChatPrivateRoomActionsViewModel::HandleLeft>(keep),
        nullptr);
}

// The room handed back is not needed, since leaving successfully has the same effect on the dialog
// as pressing close.
void ChatPrivateRoomActionsViewModel::HandleLeft(ferrox::Ref<BaseChatRoom>) {
    ClickClose();
}

void ChatPrivateRoomActionsViewModel::ClickClose() {
    // Copied to a local so that the delegate outlives the call even if closing drops this view
    // model.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

FERROX_DESCRIBE(ChatPrivateRoomActionsView) {
    VORN_CHATPRIVATEROOMACTIONSVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
}

// Binds the room name and the two buttons. Either button may be missing from the prefab, in which
// case its command simply cannot be triggered from the view.
void ChatPrivateRoomActionsView::Wire() {
    const ferrox::Ref<ChatPrivateRoomActionsView> self(this);
    const ferrox::Ref<IChatPrivateRoomActionsViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&ChatPrivateRoomActionsView::ShowName>(self),
        vm->chatName()));
    if (CloseButton)
        AddBinding(UIButtonBinding::Create(
            CloseButton,
            System::Action<>::Create<&IChatPrivateRoomActionsViewModel::ClickClose>(vm)));
    if (LeaveButton)
        AddBinding(UIButtonBinding::Create(
            LeaveButton,
            System::Action<>::Create<&IChatPrivateRoomActionsViewModel::ClickLeaveRoom>(vm)));
}

void ChatPrivateRoomActionsView::ShowName(ferrox::StringRef name) {
    // Upper-casing comes before escaping, so anything the escaping inserts keeps its own letter
    // case. The temporary upper-case string lives until the end of the whole statement, which
    // keeps the raw pointer valid during the call. A null name skips the conversion and is passed
    // on as null.
    if (NameLabel)
        NameLabel->set_text(Chat::EscapedText(
            name ? System::Strings::ToUpperInvariant(name.Get()).Get() : nullptr));
}

FERROX_DESCRIBE(ChatPrivateRoomActionsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Follows the same pattern as the message dialog: show command, exit command and a state, here
// under kPrivateRoomActionsState.
void ChatPrivateRoomActionsRegistration::Register(DI::Container* container) {
    container->Register<ShowChatPrivateRoomActionsCommand>([](CRef c) {
        return ShowChatPrivateRoomActionsCommand::Bind(
            c, [](DI::Container* from, ChatRoomRef room, ferrox::StringRef name) {
                // Room and name travel in the event and are read back by the view model factory
                // below.
                ferrox::Ref<EvtShowChatPrivateRoomActions> evt =
                    ferrox::New<EvtShowChatPrivateRoomActions>();
                evt->chatRoom = std::move(room);
                evt->chatName = std::move(name);
                Navigation(from).Dispatch<EvtShowChatPrivateRoomActions>(evt);
            });
    });
    container->Register<ExitFromChatPrivateRoomActionsCommand>([](CRef c) {
        return ExitFromChatPrivateRoomActionsCommand::Bind(c, [](DI::Container* from) {
            Navigation(from).Dispatch<EvtExitFromChatPrivateRoomActions>(
                ferrox::New<EvtExitFromChatPrivateRoomActions>());
        });
    });
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kPrivateRoomActionsState), [](CRef c) -> ObjectRef {
            auto viewModels = Tools::StartedFactory<IChatPrivateRoomActionsViewModel,
                                                    EvtShowChatPrivateRoomActions>::
                Bind(c,
                     [](DI::Container* from, ferrox::Ref<EvtShowChatPrivateRoomActions> evt)
                         -> ferrox::Ref<IChatPrivateRoomActionsViewModel> {
                         // Closing again goes through the exit command, resolved only when needed.
                         // Both ways out of the dialog, the close button and a completed leave,
                         // end up here.
                         auto close = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                             owner->Resolve<ExitFromChatPrivateRoomActionsCommand>()->Invoke();
                         });
                         return ChatPrivateRoomActionsViewModel::New(
                             Chat::ResolveChatService(*from), evt->chatRoom, evt->chatName,
                             std::move(close));
                     });
            // Joins the prefab, the view type and the factory into one dialog state. The three
            // template types must belong together: the event the factory reads, the interface it
            // returns, and the view that expects that interface.
            return ObjectRef(Tools::CreateDialogStartableUIState<IChatPrivateRoomActionsViewModel,
                                                                 ChatPrivateRoomActionsView,
                                                                 EvtShowChatPrivateRoomActions>(
                c, ferrox::NewString(kPrivateRoomActionsPrefab), viewModels));
        });
}

// Counterpart of RegisterChatActionsClasses with its own namespace string; the types of this
// dialog have to be listed here and not in the other function.
void RegisterChatPrivateRoomActionsClasses(ferrox::Image& image) {
    const char* ns = kPrivateRoomActionsNamespace;
    ferrox::RegisterClass<EvtShowChatPrivateRoomActions>(image, ns);
    ferrox::RegisterClass<EvtExitFromChatPrivateRoomActions>(image, ns);
    ferrox::RegisterClass<ShowChatPrivateRoomActionsCommand>(image, ns);
    ferrox::RegisterClass<ExitFromChatPrivateRoomActionsCommand>(image, ns);
    ferrox::RegisterClass<IChatPrivateRoomActionsViewModel>(image, ns);
    ferrox::RegisterClass<ChatPrivateRoomActionsViewModel>(image, ns);
    ferrox::RegisterClass<ChatPrivateRoomActionsView>(image, ns);
    ferrox::RegisterClass<ChatPrivateRoomActionsRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions
