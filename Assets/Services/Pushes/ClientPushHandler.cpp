/*
 * Applies pushes from the server to the play rules, and turns money pushes raised by the rules
 * into mails the player sends to himself. New subscribes one method to each source, so after
 * creation all work is started by events. Most collaborators are held as plain objects and cast to
 * their interface at the point of use.
 */
#include "Services/Pushes/ClientPushHandler.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Services {

namespace {

using ClientKit::Pushes::ClientPush;
using Game::Model::State::Pushes::Abstracts::PendingPush;

// A null object and one of the wrong type end the same way, because dynamic_cast gives null for
// both: an InvalidCastException that names what was needed.
template <class T> T& As(System::Object* held, const char* what) {
    auto* typed = dynamic_cast<T*>(held);
    if (!typed)
        ferrox::Throw<System::InvalidCastException>(std::string("ClientPushHandler: no ") + what);
    return *typed;
}

// Without an installed log function the text is dropped.
void Warn(const std::string& text) {
    Diagnostics::EngineLog& log = Diagnostics::GetEngineLog();
    if (log.debugLog)
        log.debugLog(Diagnostics::LogType::Warning, text, nullptr);
}

} // namespace

FERROX_DESCRIBE(ClientPushHandler) {
    VORN_CLIENTPUSHHANDLER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandlePush);
    FERROX_METHOD(builder, NotifyWithMail);
}

// Only the play rules and the transmitter are checked here. A wrong time provider or wrong play
// orders throw later, when the first money mail is built.
ferrox::Ref<ClientPushHandler> ClientPushHandler::New(
    ferrox::Ref<System::Object> transmitter, ferrox::Ref<Game::Model::Rules::PlayRules> playRules,
    ferrox::Ref<System::Object> playOrders, ferrox::Ref<System::Object> timeProvider,
    ferrox::Ref<ClientKit::Issues::ResyncClient> resync, ferrox::Ref<System::Object> vornOnPort) {
    if (!playRules)
        ferrox::corlib::ThrowArgumentNull("playRules");
    auto self = ferrox::New<ClientPushHandler>();
    self->_transmitter = std::move(transmitter);
    self->_playRules = std::move(playRules);
    self->_playOrders = std::move(playOrders);
    self->_timeProvider = std::move(timeProvider);
    self->_resyncClient = std::move(resync);
    self->_vornOnPort = std::move(vornOnPort);
    // Subscribing comes after the fields are set, because a push handled earlier would find them
    // empty.
    As<ClientKit::Pushes::IClientPushTransmitter>(self->_transmitter.Get(), "push transmitter")
        .add_onClientPushed(
            ClientKit::Pushes::ClientPushHandler::Create<&ClientPushHandler::HandlePush>(self));
    self->_playRules->add_OnNeedToNotifyWithMail(
        Game::Model::Rules::PlayRulesTypes::PendingPushHandler::Create<
            &ClientPushHandler::NotifyWithMail>(self));
    return self;
}

// Any gap in the data counts as no match: no port, no player, an empty player id or a push without
// one. Before login every push is therefore ignored.
bool ClientPushHandler::IsForLoggedInPlayer(const ClientPush& push) {
    auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(_vornOnPort.Get());
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> player = port ? port->PlayerInfo() : nullptr;
    if (!player || !player->PlayerId || player->PlayerId->GetLength() == 0 || !push.playerId)
        return false;
    // Compares the characters of the ids, not the string objects.
    return player->PlayerId->View() == push.playerId->View();
}

void ClientPushHandler::HandlePush(ferrox::Ref<ClientPush> push) {
    if (!push)
        return;
    if (!IsForLoggedInPlayer(*push)) {
        // The player ids are not logged.
        Warn(std::string("A push of class ") + push->GetClass()->name +
             " is not addressed to the logged-in player; it is ignored.");
        return;
    }
    // Patches are applied before a possible resync. The two steps are independent, so a
    // PvPFinishPush without patches still triggers the resync, provided a resync client was given.
    if (push->statePatches)
        _playRules->ApplyPatches(push->statePatches);
    if (dynamic_cast<Game::Model::Pushes::PvPFinishPush*>(push.Get()) && _resyncClient)
        _resyncClient->Invoke();
}

void ClientPushHandler::NotifyWithMail(ferrox::Ref<PendingPush> push) {
    // The cast also gives null for a null push, so one test covers both that and other kinds of
    // push.
    auto* money = dynamic_cast<Game::Model::State::Pushes::AddMoneyPush*>(push.Get());
    if (!money)
        return;
    using Localization::Strings;
    const ferrox::StringRef gold = Strings::GetString("IDS_GOLD");
    // An amount of 50 fills the text with 50 and the localized word for gold, or with an empty
    // word if that string is missing.
    const ferrox::StringRef text = Strings::GetStringFormat(
        "IDS_YOU_HAVE_RECEIVED_X_Y",
        {money->amount, gold ? ferrox::ToUtf8(gold.Get()) : std::string()});
    auto& clock = As<ClientKit::Common::ITimeProvider>(_timeProvider.Get(), "time provider");
    auto mail = Game::Model::Mailing::NotificationMail::New(text, clock.GetUtcTime());
    const ferrox::StringRef gift = Strings::GetString("IDS_GIFT");
    // Title and message both receive the looked-up text, not the key; the sentence with the amount
    // was passed to the mail at creation.
    mail->titleId = gift;
    mail->messageId = gift;
    As<Game::Play::IPlayOrders>(_playOrders.Get(), "play orders")
        .SendSelfMail(ferrox::Ref<Game::Model::Mailing::GameMail>(mail.Get()));
}

void RegisterClientPushHandlerClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ClientPushHandler>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
