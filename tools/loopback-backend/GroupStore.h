// The loopback backend's group service: a small in-memory store of groups (alliances) that
// answers the group queries a game client sends through the edge peer: its own groups, random
// suggestions, a search by name, received invitations and join requests, a group's attributes,
// metadata and member pages, and players' attributes; a member's subscriptions to his groups'
// notifications and his entry to a group's rooms (its chat room "<type>@<name>" and its
// broadcast room "<type>Notifications@<name>"; other rooms are not the store's). A client
// never changes a group itself: groups are made, joined, left and emptied by the game server (the
// trusted side of the store), so a client's own group changes are refused. Every request is checked
// before it is read: the logged-in player, required fields and their types, name and list sizes,
// page bounds, and who may see what (join requests to a group only its owner).
#pragma once

#include "EdgePeer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::LoopbackBackend {

using Bytes = Vorn::VornonTests::Bytes;
using GroupAnswer = Vorn::VornonTests::EdgePeer::ServiceAnswer;

class GroupStore {
public:
    // Bounds of what a request may carry.
    static constexpr std::size_t kMaxNameLength = 64;   // a group's name or type, in bytes
    static constexpr std::size_t kMaxListLength = 1024; // players, attributes or groups asked
    static constexpr std::int32_t kMaxPageSize = 100;   // groups of a search or suggestion page
    static constexpr std::int32_t kMaxMemberPage = 1024;

    // ---- The trusted side (the game server); false with a reason when refused. ----

    // A new group with its owner as the first member.
    bool CreateGroup(const std::string& type, const std::string& name, const std::string& ownerId,
                     const std::string& ownerNickname, bool open, std::string& error);
    bool AddMember(const std::string& type, const std::string& name, const std::string& playerId,
                   const std::string& nickname, std::string& error);
    // The owner leaves only with the group (DeleteGroup).
    bool RemoveMember(const std::string& type, const std::string& name, const std::string& playerId,
                      std::string& error);
    bool DeleteGroup(const std::string& type, const std::string& name, std::string& error);
    bool SetOpen(const std::string& type, const std::string& name, bool open, std::string& error);
    // An attribute's value: a BSON document whose first member is the value (any type).
    bool SetGroupAttribute(const std::string& type, const std::string& name, const std::string& key,
                           const Bytes& value, std::string& error);
    bool SetMemberAttribute(const std::string& type, const std::string& name,
                            const std::string& playerId, const std::string& key, const Bytes& value,
                            std::string& error);
    void SetPlayerAttribute(const std::string& playerId, const std::string& key,
                            const Bytes& value);
    // A pending join request (a closed group's application).
    bool AddJoinRequest(const std::string& type, const std::string& name,
                        const std::string& playerId, const std::string& nickname,
                        std::string& error);

    // The groups of that type the player is a member of (names).
    std::vector<std::string> GroupsOf(const std::string& type, const std::string& playerId);

    // ---- The client side ----

    // The answer to a request of the logged-in player (`playerId`, "" before a login) with
    // the type code `code` and the BSON document `request`; nothing for a code that is no
    // group request.
    std::optional<GroupAnswer> Answer(const std::string& playerId, const std::string& code,
                                      const Bytes& request);

private:
    struct Member {
        std::string playerId, nickname;
        std::map<std::string, Bytes> attributes;
    };
    struct JoinRequest {
        std::string id, playerId, nickname;
        std::int64_t createdMs = 0;
    };
    struct Group {
        std::string type, name, ownerId;
        bool open = true;
        std::int64_t updatedMs = 0;
        std::vector<Member> members; // the owner first, then in the order they joined
        std::map<std::string, Bytes> attributes;
        std::vector<JoinRequest> joinRequests;
    };
    using Key = std::pair<std::string, std::string>; // type, name

    Group* Find(const std::string& type, const std::string& name);
    static Member* MemberOf(Group& group, const std::string& playerId);
    std::int64_t Tick() { return ++m_Clock; }

    std::optional<GroupAnswer> AnswerLocked(const std::string& playerId, const std::string& code,
                                            const Bytes& request);

    std::mutex m_Lock;
    std::map<Key, Group> m_Groups;
    std::vector<Key> m_Order; // the groups in the order they were made
    std::map<std::string, std::map<std::string, Bytes>> m_PlayerAttributes;
    std::map<std::string, std::string> m_Nicknames;
    std::int64_t m_Clock = 1700000000000;
    int m_NextRequest = 1;
};

} // namespace Tarnwick::LoopbackBackend
