// The loopback backend's game-server mail: the mail targets a passed order registers, delivered
// into the mail store as the backend delivers them (to each recipient, from the target's
// player, with its subject, the body's JSON text and its tags), and the mail a new player finds
// waiting: one of each kind the mailbox shows, made on this side with the game's mail classes
// as the orders make them (two defence reports by the same attacker, an alliance invitation
// and an application's answer from the backend's alliance, a boss-help request, a notification
// and a finished leaderboard with its reward). Lives on the main thread with the order host.
#pragma once

#include "MailStore.h"

#include "OrderHost.h"

#include "ClientKit/Reference/Reference.h"

#include <string>

namespace Tarnwick::LoopbackBackend {

class LoopbackMails {
public:
    // `store` must outlive this; `serializer`: the game server's ISerializer.
    LoopbackMails(MailStore& store, ferrox::ObjectRef serializer);

    // Delivers the run's "MailManifest" targets; a refused order's targets are not.
    void Apply(const Vorn::Tarnwick::Game::Orders::Host::HostRun& run);

    // Writes the new player's waiting mail from the host's player `senderId` and its alliance
    // `allianceId`; false with the reason when they are not on the host or a record is missing
    // from the catalogue.
    bool WriteWaitingMail(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                          Vorn::ClientKit::Reference::Reference& reference,
                          const std::string& playerId, const std::string& senderId,
                          const std::string& allianceId, std::string& error);

private:
    void Deliver(const std::string& recipient, const std::string& sender,
                 const std::string& subject, const ferrox::ObjectRef& body,
                 const ferrox::ObjectRef& tags, std::int64_t createdMs, const std::string& id);

    MailStore& m_Store;
    ferrox::ObjectRef m_Serializer;
    int m_Players = 0;
};

} // namespace Tarnwick::LoopbackBackend
