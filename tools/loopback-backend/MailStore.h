// The loopback backend's mail service: each player's mailbox, filled by the game server (the
// trusted side), answering the mail requests a game client sends through the edge peer: the
// inbox status, pages of mail, one mail by id, marking read (one, or all of some tags) and
// deleting (one, or all read mail of some tags). A client never writes mail here: what a mail
// says and who sent it is the game server's. Every request is checked before it is read: the
// logged-in player, required fields and their types, id, tag and page bounds, and that the
// player owns the mail asked for (another player's mail is answered as if it did not exist).
#pragma once

#include "EdgePeer.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::LoopbackBackend {

using MailAnswer = Vorn::VornonTests::EdgePeer::ServiceAnswer;

class MailStore {
public:
    using Bytes = Vorn::VornonTests::Bytes;

    // Bounds of what a request may carry.
    static constexpr std::size_t kMaxIdLength = 64;  // a mail id or a player id, in bytes
    static constexpr std::size_t kMaxTagLength = 64; // one tag, in bytes
    static constexpr std::size_t kMaxTags = 16;      // tags of one request
    static constexpr std::int32_t kMaxPageSize = 100;
    static constexpr std::int32_t kMaxPage = 10000;

    struct Mail {
        std::string id, recipientId, senderId, senderNickname, subject, body;
        std::vector<std::string> tags;
        bool read = false;
        std::int64_t createdMs = 0; // milliseconds since 1970 (UTC)
    };

    // ---- The trusted side (the game server) ----

    // Puts a mail into the recipient's mailbox, newest first; returns its id ("mail-N", or
    // `id` when given and not taken yet).
    std::string Deliver(const std::string& recipientId, const std::string& senderId,
                        const std::string& senderNickname, const std::string& subject,
                        const std::string& body, const std::vector<std::string>& tags,
                        std::int64_t createdMs, const std::string& id = {});
    // The player's mails, newest first.
    std::vector<Mail> MailsOf(const std::string& playerId);
    // What clients changed since the last call, in order: "read PLAYER ID", "deleted PLAYER ID".
    std::vector<std::string> TakeChanges();

    // ---- The client side ----

    // The answer to a request of the logged-in player (`playerId`, "" before a login) with the
    // type code `code` and the BSON document `request`; nothing for a code that is no mail
    // request this store answers.
    std::optional<MailAnswer> Answer(const std::string& playerId, const std::string& code,
                                     const Bytes& request);

private:
    std::optional<MailAnswer> AnswerLocked(const std::string& playerId, const std::string& code,
                                           const Bytes& request);
    Mail* Owned(const std::string& playerId, const std::string& id);

    std::mutex m_Lock;
    std::vector<Mail> m_Mails; // every player's, newest first
    std::vector<std::string> m_Changes;
    int m_Next = 1;
};

} // namespace Tarnwick::LoopbackBackend
