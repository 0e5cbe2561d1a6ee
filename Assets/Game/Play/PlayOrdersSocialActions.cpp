// The chat, mail and alliance-creation actions of the order facade. The chat actions send their
// order alone with the caller's failure callback and hand the reply on (offline they do nothing);
// the mail actions enqueue a backend mail command, offline too (the command then answers through
// its emulation); the alliance creation goes the alliance way, refused offline, and pays the
// creation cost only when the backend passed it.
#include "ClientKit/Timer/FactoryFactory.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/PlayOrdersActionSupport.h"
#include "Vornon/Facade/Vornon.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

namespace {

namespace O = ::Vorn::Tarnwick::Game::Model::Orders;
namespace Commands = ::Vorn::Tarnwick::Game::Play::Commands;
using Actions::Capture;
using Actions::Closure;
using ::Vorn::ClientKit::Orders::OrderResponse;
using ::Vorn::ClientKit::Orders::OrderResponseHandler;
using TagTexts = System::Collections::Generic::List<ferrox::StringRef>;

// Days until a private chat mail expires.
constexpr double kPrivateChatMailDays = 30;

// Copies the tags into a new list, so the request does not share the mail's own one. A mail
// without a tag list gives an empty list, not null.
ferrox::Ref<TagTexts> TagsOf(Model::Mailing::GameMail& mail) {
    auto tags = TagTexts::New();
    if (auto list = mail.GetTags())
        for (std::int32_t i = 0; i < list->Count(); ++i)
            tags->Add(list->get_Item(i));
    return tags;
}

// Finds the mail command's factory behind the facade's untyped factory object. A null object and
// one of another class both fail the cast and throw, as does a missing registration, so callers
// can invoke the result without checking it.
ferrox::Ref<Commands::SendMail::Factory> SendMailFactory(System::Object* factories) {
    auto* source = dynamic_cast<::Vorn::ClientKit::Common::IFactoryFactory*>(factories);
    if (!source)
        ferrox::Throw<System::InvalidCastException>("The order facade has no factory factory.");
    auto factory = source->Create<Commands::SendMail::Factory>();
    if (!factory)
        ferrox::corlib::ThrowInvalidOperation("No factory is registered for the mail command.");
    return factory;
}

// The player id the backend session knows the player by.
ferrox::StringRef OwnPlayerId() {
    // Throws when either the backend instance or its player is absent, so SendSelfMail stops here
    // before it builds a request.
    auto* backend = ::Vorn::Vornon::Vornon::Instance();
    if (!backend || !backend->playerInfo)
        ferrox::Throw<System::NullReferenceException>("The backend session has no player.");
    return backend->playerInfo->playerId;
}

// The handler is created on the first call and shared by later ones. It captures nothing, so
// keeping it for the whole run holds no facade or caller alive.
ferrox::Ref<Commands::SendMail::ResponseHandler> NoMailReply() {
    static const ferrox::Ref<Commands::SendMail::ResponseHandler> none =
        Commands::SendMail::ResponseHandler::Static(
            [](ferrox::Ref<Commands::SendMail::Response>) {});
    return none;
}

ferrox::Ref<Commands::CommandFail> NoMailFail() {
    static const ferrox::Ref<Commands::CommandFail> none = Commands::CommandFail::Static([] {});
    return none;
}

} // namespace

// ---- Chat ----

void PlayOrders::JoinChatRoom(ferrox::StringRef roomName, ferrox::Ref<PlayOrderDone> onResponse,
                              ferrox::Ref<PlayOrderFailed> onFail) {
    // Offline neither callback is invoked, so a caller must not wait for one of them to continue.
    // The other chat actions return the same way.
    if (_useOfflineEmulation)
        return;
    auto order = O::JoinChatRoomOrder::New();
    Actions::ArgsOf(order)->roomName = std::move(roomName);
    // The reply itself is not looked at: its arrival alone counts as joined. A null onResponse is
    // accepted and checked only when the reply comes.
    auto reply = OrderResponseHandler::Bind(
        Capture(onResponse), [](Closure* call, ferrox::Ref<OrderResponse>) {
            ferrox::Ref<PlayOrderDone> done(call->Get<PlayOrderDone>(0));
            if (done)
                done->Invoke();
        });
    SendOrder(order, reply, std::move(onFail));
}

void PlayOrders::GetGeneralChatRoomName(ferrox::StringRef roomPrefix,
                                        ferrox::Ref<ChatRoomNameReceived> onResponse,
                                        ferrox::Ref<PlayOrderFailed> onFail) {
    if (_useOfflineEmulation)
        return;
    auto order = O::GetGeneralChatRoomNameOrder::New();
    Actions::ArgsOf(order)->prefix = std::move(roomPrefix);
    auto reply = OrderResponseHandler::Bind(
        Capture(onResponse), [](Closure* call, ferrox::Ref<OrderResponse> response) {
            ferrox::Ref<ChatRoomNameReceived> callback(call->Get<ChatRoomNameReceived>(0));
            // A reply of another class leaves this null, and the callback then gets a null name
            // instead of no call at all. Callers have to handle null.
            auto named = Actions::As<O::GetGeneralChatRoomNameOrderResponse>(response);
            if (callback)
                callback->Invoke(named ? named->roomName : nullptr);
        });
    SendOrder(order, reply, std::move(onFail));
}

void PlayOrders::BlockChatUser(ferrox::StringRef targetId, ferrox::Ref<ChatUserBlocked> onResponse,
                               ferrox::Ref<PlayOrderFailed> onFail) {
    if (_useOfflineEmulation)
        return;
    auto order = O::BlockUserOrder::New();
    Actions::ArgsOf(order)->targetId = std::move(targetId);
    // The capture order sets the indices read below: 0 is the facade, 1 the callback. Capturing a
    // Ref to the facade keeps it alive until the reply has been handled.
    auto reply = OrderResponseHandler::Bind(
        Capture(ferrox::Ref<PlayOrders>(this), onResponse),
        [](Closure* call, ferrox::Ref<OrderResponse> response) {
            auto* self = call->Get<PlayOrders>(0);
            ferrox::Ref<ChatUserBlocked> callback(call->Get<ChatUserBlocked>(1));
            auto blocked = Actions::As<O::BlockUserOrderResponse>(response);
            ferrox::Ref<Model::Chat::PlayerShortcut> shortcut =
                blocked ? blocked->playerShortcut : nullptr;
            // A refused block carries no player: the blocked list gets no empty entry.
            if (shortcut)
                self->_playRules->BlockUser(shortcut);
            // The callback runs after the rules have taken the block, and also for a refused one.
            // A null shortcut is how the caller tells a refusal from a success.
            if (callback)
                callback->Invoke(shortcut);
        });
    SendOrder(order, reply, std::move(onFail));
}

void PlayOrders::UnblockChatUser(ferrox::StringRef targetId, ferrox::Ref<PlayOrderDone> onResponse,
                                 ferrox::Ref<PlayOrderFailed> onFail) {
    if (_useOfflineEmulation)
        return;
    auto order = O::UnblockUserOrder::New();
    // The id is copied here, not moved as in the other actions, because the closure below captures
    // it again. Moving it would leave the reply handler without the id to unblock.
    Actions::ArgsOf(order)->targetId = targetId;
    auto reply = OrderResponseHandler::Bind(
        Capture(ferrox::Ref<PlayOrders>(this), targetId, onResponse),
        [](Closure* call, ferrox::Ref<OrderResponse>) {
            auto* self = call->Get<PlayOrders>(0);
            // The id comes from the closure, as the reply is not read: whichever reply arrives
            // lifts the block locally. This happens before the caller's callback, which therefore
            // runs with the rules already updated.
            self->_playRules->UnblockUser(ferrox::StringRef(call->Get<System::String>(1)));
            ferrox::Ref<PlayOrderDone> done(call->Get<PlayOrderDone>(2));
            if (done)
                done->Invoke();
        });
    SendOrder(order, reply, std::move(onFail));
}

// ---- Mail ----

void PlayOrders::SendSelfMail(ferrox::Ref<GameMail> mail) {
    // Checked first because titleId and the tags are read from the mail below. The debug cheat
    // also sends its mail through here.
    if (!mail)
        ferrox::Throw<System::NullReferenceException>("There is no mail to send.");
    ferrox::StringRef self = OwnPlayerId();
    auto* serializer = dynamic_cast<::Vorn::ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The order facade has no serializer.");
    // The player's own id is given twice, as sender and as recipient. No expiry is passed, unlike
    // for a private chat mail.
    auto request = ferrox::New<::Vorn::Vornon::SendMailRequest>(
        self, self, mail->titleId, serializer->Serialize(mail), TagsOf(*mail));
    // The shared empty handlers mean that the caller learns neither of success nor of failure once
    // the command is queued.
    auto command =
        SendMailFactory(_netCmdFactory.Get())->Invoke(request, NoMailReply(), NoMailFail());
    Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

void PlayOrders::SendPrivateChatMail(ferrox::Ref<PrivateChatMail> mail,
                                     ferrox::Ref<PlayOrderDone> onSuccess,
                                     ferrox::Ref<PlayOrderFailed> onFail) {
    // The message is checked along with the mail because the sender's id is read from it when the
    // request is built.
    if (!mail || !mail->message)
        ferrox::Throw<System::NullReferenceException>("There is no private chat message to send.");
    auto* serializer = dynamic_cast<::Vorn::ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The order facade has no serializer.");
    // The expiry counts from the play rules' UTC clock at the time of sending, so a mail sent at
    // 10:00 UTC expires at 10:00 UTC thirty days later.
    System::DateTime expiry = _playRules->DateTimeUtcNow().AddDays(kPrivateChatMailDays);
    // The sender is taken from the message, so this path does not need the backend session's
    // player as SendSelfMail does. The expiry is boxed because the request takes it as an object.
    auto request = ferrox::New<::Vorn::Vornon::SendMailRequest>(
        mail->message->senderId, mail->targetId, ferrox::NewString("Private Chat"),
        serializer->Serialize(mail), TagsOf(*mail), ferrox::Box(expiry));
    // onSuccess takes no argument, so it is wrapped in a handler that drops the response. onFail
    // needs no wrapper and goes to the command as it is.
    auto reply = Commands::SendMail::ResponseHandler::Bind(
        Capture(onSuccess), [](Closure* call, ferrox::Ref<Commands::SendMail::Response>) {
            ferrox::Ref<PlayOrderDone> done(call->Get<PlayOrderDone>(0));
            if (done)
                done->Invoke();
        });
    auto command = SendMailFactory(_netCmdFactory.Get())->Invoke(request, reply, std::move(onFail));
    Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

// ---- Alliance creation ----

void PlayOrders::AllianceCreate(ferrox::StringRef allianceId, ferrox::StringRef banner,
                                RecruitmentStatus status, RecruitmentPolicy policy,
                                ferrox::StringRef description,
                                ferrox::Ref<AllianceOrderValidated> onValidationResult) {
    // The null failure callback means that a caller of this form is not told of a failure through
    // a callback of its own.
    AllianceCreateOrFail(std::move(allianceId), std::move(banner), status, policy,
                         std::move(description), std::move(onValidationResult), nullptr);
}

void PlayOrders::AllianceCreateOrFail(ferrox::StringRef allianceId, ferrox::StringRef banner,
                                      RecruitmentStatus status, RecruitmentPolicy policy,
                                      ferrox::StringRef description,
                                      ferrox::Ref<AllianceOrderValidated> onValidationResult,
                                      ferrox::Ref<System::Action<>> onFailure) {
    auto order = O::Alliances::AllianceCreateOrder::New();
    // This is a reference to the order's own arguments, so the writes below land in the order that
    // is sent.
    auto& args = Actions::ArgsOf(order);
    args->allianceId = std::move(allianceId);
    args->banner = std::move(banner);
    args->recruitmentStatus = status;
    args->recruitmentPolicy = policy;
    args->description = std::move(description);
    // This handler stands between the alliance order and the caller's callback, so that the price
    // is taken before the caller hears of the result. The response is handed on unchanged, null
    // included.
    auto reply = AllianceOrderValidated::Bind(
        Capture(ferrox::Ref<PlayOrders>(this), onValidationResult),
        [](Closure* call, ferrox::Ref<O::ValidatedResponse> response) {
            auto* self = call->Get<PlayOrders>(0);
            ferrox::Ref<AllianceOrderValidated> callback(call->Get<AllianceOrderValidated>(1));
            // Only a creation the backend passed costs the creation price.
            if (response && response->validationPassed &&
                response->validationResult == Model::Terms::ValidationResult::Passed) {
                // Both the flag and the result have to say passed: a response with
                // validationPassed set but another validationResult costs nothing. The price is
                // read when the reply arrives, so if it went from 100 to 120 after sending, 120 is
                // consumed.
                const std::int32_t cost = self->_playRules->GetAllianceCreationCostHC();
                self->_playRules->ConsumeHardCurrency(cost, Actions::AllianceSink());
            }
            if (callback)
                callback->Invoke(response);
        });
    // The wrapping reply must be passed here, not onValidationResult; with the caller's own
    // callback the creation would go through without the price being consumed.
    ExecuteAllianceOrder(order, reply, std::move(onFailure));
}

} // namespace Vorn::Tarnwick::Game::Play
