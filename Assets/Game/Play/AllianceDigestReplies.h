// The alliance orders the alliance digests send, and what their replies do. A digest sends an
// alliance order the facade's alliance way (SendAllianceOrder: the order command alone, refused
// in offline emulation with the alliance routing's message) with one of these reply handlers:
// - Plain: the reply to the digest's callback as an AllianceOrderResponse, when one was given;
// - History: a passed reply to the result callback as an AllianceHistoryOrderResponse, any other
//   reply (refused, or none) to onFail;
// - Kick: a passed reply with push revisions the player's alliance digest has not handled yet
//   records the member's departure and then the revisions; every reply then goes to
//   onValidationResult.
// The digests themselves belong to the game services; the player alliance digest's push
// bookkeeping is reached through IPlayerAllianceDigestPushes until it lands.
#pragma once

#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Play/IPlayOrders.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

using PushRevisions = ::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderTypes::RevisionList;

// The player alliance digest's push bookkeeping, as far as the kick reply uses it.
class IPlayerAllianceDigestPushes {
    FERROX_INTERFACE(IPlayerAllianceDigestPushes)
public:
    virtual ~IPlayerAllianceDigestPushes() = default;
    // True when the pushes of these revisions were handled already.
    virtual bool WasPushHandled(PushRevisions revisions) = 0;
    // The member of the history entry left the alliance.
    virtual void HandlePlayerLeft(
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::AllianceOperationEntry>
            historyEntry) = 0;
    virtual void AddPushRevisions(PushRevisions revisions) = 0;
};

} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::Game::Play {

using AllianceOrderReplied =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::AllianceOrderResponse>>;
using AllianceHistoryReceived = System::Action<
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceHistoryOrderResponse>>;
using AllianceOrderFailed = System::Action<>;

// Sends an alliance order as the facade's alliance routing does: the order command from the
// container's factory (dispatcher: the IOperationsQueue; factories: the IFactoryFactory) with the
// reply passed on as a ValidatedResponse (only when onResponse is given) and a failure callback
// that does nothing; returns the enqueued command. Offline: InvalidOperationException "You should
// not execute Alliance orders in offline simulation mode", nothing enqueued.
ferrox::Ref<System::Object> SendAllianceOrder(
    System::Object* dispatcher, System::Object* factories, bool useOfflineEmulation,
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceOrder> order,
    ferrox::Ref<AllianceOrderValidated> onResponse);
// The same with onFail (null: nothing) run when the command ends without an answer.
ferrox::Ref<System::Object> SendAllianceOrder(
    System::Object* dispatcher, System::Object* factories, bool useOfflineEmulation,
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::Alliances::AllianceOrder> order,
    ferrox::Ref<AllianceOrderValidated> onResponse, ferrox::Ref<AllianceOrderFailed> onFail);

namespace AllianceDigestReplies {

ferrox::Ref<AllianceOrderValidated> Plain(ferrox::Ref<AllianceOrderReplied> callback);
ferrox::Ref<AllianceOrderValidated> History(ferrox::Ref<AllianceHistoryReceived> onResult,
                                            ferrox::Ref<AllianceOrderFailed> onFail);
// playerAllianceDigest: the IPlayerAllianceDigestPushes (InvalidCastException for anything else).
ferrox::Ref<AllianceOrderValidated> Kick(ferrox::Ref<System::Object> playerAllianceDigest,
                                         ferrox::Ref<AllianceOrderValidated> onValidationResult);

} // namespace AllianceDigestReplies

// IPlayerAllianceDigestPushes.
void RegisterAllianceDigestReplyClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
