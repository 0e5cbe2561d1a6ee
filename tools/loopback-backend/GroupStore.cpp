/*
 * Holds player groups in memory and answers the clients' BSON requests about them. The program
 * changes groups through the public methods, while Answer looks up a request's code, reads its
 * members with RequestReader and builds the reply with Writer; codes that would change a group are
 * refused. Groups live in m_Groups under (type, name), and m_Order lists the same keys in the
 * order of creation, so both must change together. Nicknames and player attributes are kept apart
 * from the groups and outlive them. Each public method takes m_Lock for its whole run, and the
 * private helpers count on it being held.
 */
#include "GroupStore.h"

#include <bson/bson.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <utility>

namespace Tarnwick::LoopbackBackend {

namespace {

// Used for unreadable members and also for well-formed requests from a player who is not a member
// of the group.
constexpr const char* kInvalid = "INVALID_REQUEST_PARAMETERS";
constexpr const char* kNoGroup = "GROUP_DOES_NOT_EXIST";

// A refusal of the request, found while reading it.
struct Refusal {
    // Copied as a pair into the failed GroupAnswer.
    std::string errorType, description;
};

// Reads the members of a request document, refusing missing required members, members of the
// wrong type and texts or lists beyond their bounds.
class RequestReader {
public:
    // `request` must outlive the reader.
    explicit RequestReader(const Bytes& request) {
        // The document is a view of the caller's bytes, not a copy, which is why they have to
        // outlive the reader. Validation walks the structure once, so that later lookups do not
        // run into broken lengths.
        m_Valid = !request.empty() && bson_init_static(&m_Doc, request.data(), request.size()) &&
                  bson_validate(&m_Doc, BSON_VALIDATE_NONE, nullptr);
    }
    // Check this before reporting a refusal: in an invalid document no member is found, so a
    // required one would be reported as missing instead of the document as unreadable.
    bool Valid() const { return m_Valid; }

    // A text of 1..kMaxNameLength bytes without control characters.
    std::string Name(const char* key) {
        // An earlier refusal, even of another member, makes this return an empty text. Callers may
        // therefore read several members in a row and test Refused() once, before using any of
        // them.
        std::string text = Text(key, true);
        if (m_Refusal)
            return {};
        // Bytes are compared unsigned, so the bytes of non-ASCII UTF-8 characters (0x80 and up)
        // pass; as signed values they would be negative and fall below 0x20.
        if (text.empty() || text.size() > GroupStore::kMaxNameLength ||
            std::any_of(text.begin(), text.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
            Refuse(std::string(key) + " must be 1 to " +
                   std::to_string(GroupStore::kMaxNameLength) +
                   " bytes without control characters");
        return text;
    }
    // A text (any length up to the name bound); "" when absent and not required.
    std::string Text(const char* key, bool required) {
        bson_iter_t it;
        if (!Find(key, it)) {
            if (required)
                Refuse(std::string(key) + " is required");
            return {};
        }
        if (!BSON_ITER_HOLDS_UTF8(&it)) {
            Refuse(std::string(key) + " must be a text");
            return {};
        }
        // The length comes from the document and excludes the closing zero byte. It counts bytes,
        // not characters: "é" takes two.
        std::uint32_t length = 0;
        const char* text = bson_iter_utf8(&it, &length);
        if (length > GroupStore::kMaxNameLength) {
            Refuse(std::string(key) + " is longer than " +
                   std::to_string(GroupStore::kMaxNameLength) + " bytes");
            return {};
        }
        return std::string(text, length);
    }
    // A 32-bit number within [low, high]; `fallback` when absent.
    std::int32_t Int(const char* key, std::int32_t fallback, std::int32_t low, std::int32_t high) {
        bson_iter_t it;
        if (!Find(key, it))
            return fallback;
        // Both integer widths are accepted, as a client's encoder may choose either; a
        // floating-point number is refused.
        if (!BSON_ITER_HOLDS_INT32(&it) && !BSON_ITER_HOLDS_INT64(&it)) {
            Refuse(std::string(key) + " must be a number");
            return fallback;
        }
        // The range is tested in 64 bits before narrowing: 4294967296 cast first would become 0
        // and could pass as valid.
        const std::int64_t value = bson_iter_as_int64(&it);
        if (value < low || value > high) {
            Refuse(std::string(key) + " must lie in " + std::to_string(low) + ".." +
                   std::to_string(high));
            return fallback;
        }
        return static_cast<std::int32_t>(value);
    }
    // A required list of names (each as Name checks), at most kMaxListLength of them.
    std::vector<std::string> Names(const char* key) {
        std::vector<std::string> names;
        EachOfList(key, [&](bson_iter_t& item) {
            std::uint32_t length = 0;
            // An entry that is no text keeps length 0, so it falls into the same refusal as an
            // empty name.
            const char* text = BSON_ITER_HOLDS_UTF8(&item) ? bson_iter_utf8(&item, &length) : "";
            if (length == 0 || length > GroupStore::kMaxNameLength) {
                Refuse(std::string(key) + " holds an entry that is no name of 1 to " +
                       std::to_string(GroupStore::kMaxNameLength) + " bytes");
                return;
            }
            names.emplace_back(text, length);
        });
        return names;
    }
    // A required list of group descriptors: (type, name) of each.
    std::vector<std::pair<std::string, std::string>> Descriptors(const char* key) {
        std::vector<std::pair<std::string, std::string>> groups;
        EachOfList(key, [&](bson_iter_t& item) {
            if (!BSON_ITER_HOLDS_DOCUMENT(&item)) {
                Refuse(std::string(key) + " holds an entry that is no group descriptor");
                return;
            }
            std::uint32_t length = 0;
            const std::uint8_t* data = nullptr;
            bson_iter_document(&item, &length, &data);
            // Copies the entry into a buffer of its own, declared before the inner reader so that
            // it outlives it.
            const Bytes descriptor(data, data + length);
            RequestReader inner(descriptor);
            std::string type = inner.Name("groupType");
            std::string name = inner.Name("groupName");
            // One bad descriptor refuses the whole request. Overwriting loses nothing, because the
            // list is walked only while this reader has no refusal yet; setting it ends the walk.
            if (inner.Refused())
                m_Refusal = inner.m_Refusal;
            else
                groups.emplace_back(std::move(type), std::move(name));
        });
        return groups;
    }
    bool Refused() const { return m_Refusal.has_value(); }
    // Call it only when Refused() is true; otherwise there is no value to refer to.
    const Refusal& Why() const { return *m_Refusal; }

private:
    // A member explicitly set to null counts as absent: optional ones take their fallback,
    // required ones are refused as missing.
    bool Find(const char* key, bson_iter_t& it) {
        return m_Valid && bson_iter_init_find(&it, &m_Doc, key) && !BSON_ITER_HOLDS_NULL(&it);
    }
    void Refuse(std::string description) {
        // The first refusal is kept, so the answer names the first bad member in the order the
        // code reads them, not in the order they were sent.
        if (!m_Refusal)
            m_Refusal = Refusal{kInvalid, std::move(description)};
    }
    // Walks a required list and hands each entry to `each`. An empty list is accepted and calls it
    // for nothing.
    void EachOfList(const char* key, const std::function<void(bson_iter_t&)>& each) {
        bson_iter_t it, item;
        if (!Find(key, it)) {
            Refuse(std::string(key) + " is required");
            return;
        }
        if (!BSON_ITER_HOLDS_ARRAY(&it) || !bson_iter_recurse(&it, &item)) {
            Refuse(std::string(key) + " must be a list");
            return;
        }
        std::size_t count = 0;
        // Stops as soon as an entry, or a member read earlier, was refused. The count is tested
        // before the entry is handled, so exactly kMaxListLength entries pass and the next one
        // refuses the request.
        while (!m_Refusal && bson_iter_next(&item)) {
            if (++count > GroupStore::kMaxListLength) {
                Refuse(std::string(key) + " holds more than " +
                       std::to_string(GroupStore::kMaxListLength) + " entries");
                return;
            }
            each(item);
        }
    }

    // Needs no bson_destroy, since it borrows the request's bytes.
    bson_t m_Doc{};
    bool m_Valid = false;
    std::optional<Refusal> m_Refusal;
};

// Builds an answer's members.
class Writer {
public:
    // Owns the document from bson_new until the destructor; copying is deleted because two owners
    // would free it twice.
    Writer() : m_Doc(bson_new()) {}
    ~Writer() { bson_destroy(m_Doc); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    bson_t* Doc() { return m_Doc; }
    // Copies the bytes out and leaves the document in place. Every array or document begun in it
    // must have been ended first, or its lengths are not final.
    Bytes Take() { return Bytes(bson_get_data(m_Doc), bson_get_data(m_Doc) + m_Doc->len); }

private:
    bson_t* m_Doc;
};

void PutText(bson_t* doc, const char* key, const std::string& text) {
    // A key length of -1 lets the library measure the key; the text's length is passed explicitly.
    bson_append_utf8(doc, key, -1, text.c_str(), static_cast<int>(text.size()));
}

void PutPlayerInfo(bson_t* doc, const char* key, const std::string& id, const std::string& nick) {
    // Between begin and end the child borrows the parent's buffer, so members go to the child and
    // the parent is left alone until the end call.
    bson_t child;
    bson_append_document_begin(doc, key, -1, &child);
    PutText(&child, "playerId", id);
    PutText(&child, "nickName", nick);
    bson_append_document_end(doc, &child);
}

// The first member of a stored value document under `key`.
void PutValue(bson_t* doc, const char* key, const Bytes& value) {
    // Attribute values can be of any BSON type, so each is stored wrapped in a document. Only the
    // value is taken over and its inner key is dropped: a stored {"v": 7} is written as "value":
    // 7. If the bytes are no document or hold no member, nothing is appended.
    bson_t stored;
    bson_iter_t it;
    if (bson_init_static(&stored, value.data(), value.size()) && bson_iter_init(&it, &stored) &&
        bson_iter_next(&it))
        bson_append_iter(doc, key, -1, &it);
}

// A list of {name, value} records of the attributes asked for (all when `names` is empty).
void PutAttributes(bson_t* doc, const char* key, const std::map<std::string, Bytes>& attributes,
                   const std::vector<std::string>* names) {
    // The choice hangs on the pointer: null lists every attribute in the map's order, while a
    // pointer to an empty list yields an empty array.
    bson_t list;
    bson_append_array_begin(doc, key, -1, &list);
    int index = 0;
    auto put = [&](const std::string& name, const Bytes& value) {
        bson_t record;
        // A BSON array is a document with the keys "0", "1", "2" and so on. The index grows only
        // when a record is written, so skipped names leave no gap.
        const std::string at = std::to_string(index++);
        bson_append_document_begin(&list, at.c_str(), -1, &record);
        PutText(&record, "name", name);
        PutValue(&record, "value", value);
        bson_append_document_end(&list, &record);
    };
    if (!names) {
        for (const auto& [name, value] : attributes)
            put(name, value);
    } else {
        // Follows the order asked; names the map lacks are left out silently, and a name asked
        // twice is written twice.
        for (const std::string& name : *names)
            if (auto found = attributes.find(name); found != attributes.end())
                put(name, found->second);
    }
    bson_append_array_end(doc, &list);
}

std::string Lower(std::string text) {
    // Works byte by byte, so in the default "C" locale only A to Z change. The unsigned parameter
    // matters: std::tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

GroupAnswer Failure(const std::string& code, const std::string& errorType,
                    const std::string& description) {
    // A failure carries an empty body and a filled error type; a successful answer is the reverse.
    return GroupAnswer{code, {}, errorType, description};
}

// The response code of each group request the store answers (reads), and of the group changes
// it refuses from clients.
const std::map<std::string, std::string>& ReadCodes() {
    // A code listed here needs a branch in AnswerLocked as well, or it would be answered with an
    // empty document as if it had succeeded. The map lives until the program ends, so references
    // into it stay good.
    static const std::map<std::string, std::string> codes = {
        {"gmgq", "gmgp"}, {"grgq", "grgp"}, {"sfgq", "sfgp"}, {"griq", "grip"}, {"rjrq", "rjrp"},
        {"xjrq", "xjrp"}, {"ggxq", "ggxp"}, {"gmdq", "gmdr"}, {"pgmq", "pgmr"}, {"gasq", "gasp"},
        {"gmpq", "gmpp"}, {"sgrq", "sgrp"}, {"ugrq", "ugrp"}, {"jrm", "jrmx"},  {"lrm", "lrmx"}};
    return codes;
}

// A group's rooms: its chat room ("<type>@<name>") and its broadcast room
// ("<type>Notifications@<name>").
constexpr const char* kBroadcastSuffix = "Notifications";
bool IsRoomRequest(const std::string& code) {
    return code == "jrm" || code == "lrm";
}
// The group type and name a room name stands for; false for a name of no such form.
bool RoomGroup(const std::string& room, std::string& type, std::string& name) {
    // Splits at the first '@', so a group's name may contain that character but its type may not.
    // "Alliance@Red" and "AllianceNotifications@Red" both give ("Alliance", "Red"). Names with
    // nothing before or after the '@' return false and leave both outputs as they were.
    const std::size_t at = room.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == room.size())
        return false;
    type = room.substr(0, at);
    name = room.substr(at + 1);
    const std::string suffix = kBroadcastSuffix;
    // The type must be longer than the suffix, so "Notifications@Red" keeps its type instead of
    // ending up with an empty one.
    if (type.size() > suffix.size() &&
        type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0)
        type.resize(type.size() - suffix.size());
    return true;
}
const std::map<std::string, std::string>& ChangeCodes() {
    // Pairs each refused request with its own answer code, so the refusal arrives as the reply to
    // that request.
    static const std::map<std::string, std::string> codes = {
        {"cgrq", "cgrp"}, {"dgrq", "dgrp"}, {"lgpq", "lgpp"}, {"rpgq", "rpgp"}, {"cgoq", "cgop"},
        {"cgxq", "cgxp"}, {"sgsq", "sgsp"}, {"ajiq", "ajip"}, {"sjiq", "sjip"}, {"ajrq", "ajrp"},
        {"djrq", "djrp"}, {"sjrq", "sjrp"}, {"sgxq", "sgxp"}, {"smpq", "smpp"}, {"sgpq", "sgpp"},
        {"gadq", "gadp"}, {"dgxq", "dgxp"}, {"dagq", "dagp"}, {"sgaq", "sgap"}};
    return codes;
}

} // namespace

// Matches type and name exactly, letter case included, and returns null for an unknown group.
// Takes no lock: the caller holds m_Lock and must not keep the pointer after releasing it.
GroupStore::Group* GroupStore::Find(const std::string& type, const std::string& name) {
    auto found = m_Groups.find({type, name});
    return found == m_Groups.end() ? nullptr : &found->second;
}

// A linear search; the owner is found like anyone else, as he is a member too. Use the pointer
// before the member list changes.
GroupStore::Member* GroupStore::MemberOf(Group& group, const std::string& playerId) {
    for (Member& member : group.members)
        if (member.playerId == playerId)
            return &member;
    return nullptr;
}

bool GroupStore::CreateGroup(const std::string& type, const std::string& name,
                             const std::string& ownerId, const std::string& ownerNickname,
                             bool open, std::string& error) {
    std::lock_guard guard(m_Lock);
    if (type.empty() || name.empty() || name.size() > kMaxNameLength || ownerId.empty()) {
        error = "a group needs a type, a name of 1 to 64 bytes and an owner";
        return false;
    }
    // Names are unique within a type regardless of letter case: with "Red" present, "RED" of the
    // same type is refused, while another type may still use it. The map's own key would let both
    // in, hence the walk.
    for (const Key& key : m_Order)
        if (key.first == type && Lower(key.second) == Lower(name)) {
            error = "a group of that name exists: " + name;
            return false;
        }
    Group group;
    group.type = type;
    group.name = name;
    group.ownerId = ownerId;
    group.open = open;
    group.updatedMs = Tick();
    // The owner joins as the first member. Since RemoveMember refuses to remove him, a group here
    // has a size of at least 1.
    group.members.push_back(Member{ownerId, ownerNickname, {}});
    m_Nicknames[ownerId] = ownerNickname;
    // The map and the order list gain the key under the same lock; readers walk m_Order and call
    // m_Groups.at, which throws for a key the map lacks.
    m_Groups.emplace(Key{type, name}, std::move(group));
    m_Order.emplace_back(type, name);
    return true;
}

bool GroupStore::AddMember(const std::string& type, const std::string& name,
                           const std::string& playerId, const std::string& nickname,
                           std::string& error) {
    std::lock_guard guard(m_Lock);
    Group* group = Find(type, name);
    if (!group) {
        error = "no group " + name;
        return false;
    }
    // A second entry would inflate the group's size and page count and list the player twice.
    if (MemberOf(*group, playerId)) {
        error = playerId + " is a member of " + name + " already";
        return false;
    }
    group->members.push_back(Member{playerId, nickname, {}});
    // Joining settles the player's pending request to this group, so it disappears from both the
    // owner's received list and his own sent list. Requests to other groups stay.
    auto& requests = group->joinRequests;
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [&](const JoinRequest& r) { return r.playerId == playerId; }),
                   requests.end());
    group->updatedMs = Tick();
    // Keeps the latest nickname per player. Entries he already has in other groups are not touched
    // here and go on showing the name given when he joined them.
    m_Nicknames[playerId] = nickname;
    return true;
}

bool GroupStore::RemoveMember(const std::string& type, const std::string& name,
                              const std::string& playerId, std::string& error) {
    std::lock_guard guard(m_Lock);
    Group* group = Find(type, name);
    // An unknown group and a player who is not in it give the same error.
    if (!group || !MemberOf(*group, playerId)) {
        error = playerId + " is no member of " + name;
        return false;
    }
    // Keeps ownerId pointing at a real member; a group without its owner could no longer show
    // anyone its received join requests.
    if (group->ownerId == playerId) {
        error = "the owner leaves " + name + " only with the group";
        return false;
    }
    auto& members = group->members;
    // Drops the member's attributes along with his entry, so a player who comes back starts
    // without any.
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](const Member& m) { return m.playerId == playerId; }),
                  members.end());
    group->updatedMs = Tick();
    return true;
}

bool GroupStore::DeleteGroup(const std::string& type, const std::string& name, std::string& error) {
    std::lock_guard guard(m_Lock);
    if (!m_Groups.erase({type, name})) {
        error = "no group " + name;
        return false;
    }
    // Must follow the erase under the same lock, otherwise the next walk over m_Order would look
    // up a group that is gone. Members, attributes and join requests went with the group;
    // nicknames and player attributes remain.
    m_Order.erase(std::remove(m_Order.begin(), m_Order.end(), Key{type, name}), m_Order.end());
    return true;
}

bool GroupStore::SetOpen(const std::string& type, const std::string& name, bool open,
                         std::string& error) {
    std::lock_guard guard(m_Lock);
    Group* group = Find(type, name);
    if (!group) {
        error = "no group " + name;
        return false;
    }
    // Only the flag that answers report is set: pending join requests stay, and neither AddMember
    // nor AddJoinRequest consults it.
    group->open = open;
    group->updatedMs = Tick();
    return true;
}

bool GroupStore::SetGroupAttribute(const std::string& type, const std::string& name,
                                   const std::string& key, const Bytes& value, std::string& error) {
    std::lock_guard guard(m_Lock);
    Group* group = Find(type, name);
    if (!group) {
        error = "no group " + name;
        return false;
    }
    // Adds or replaces. The value has to be a BSON document whose first member is the actual
    // value, as PutValue reads it; this is not checked here.
    group->attributes[key] = value;
    group->updatedMs = Tick();
    return true;
}

bool GroupStore::SetMemberAttribute(const std::string& type, const std::string& name,
                                    const std::string& playerId, const std::string& key,
                                    const Bytes& value, std::string& error) {
    std::lock_guard guard(m_Lock);
    Group* group = Find(type, name);
    Member* member = group ? MemberOf(*group, playerId) : nullptr;
    if (!member) {
        error = playerId + " is no member of " + name;
        return false;
    }
    // Leaves the group's update time alone, unlike a change to the group's own attributes.
    member->attributes[key] = value;
    return true;
}

void GroupStore::SetPlayerAttribute(const std::string& playerId, const std::string& key,
                                    const Bytes& value) {
    std::lock_guard guard(m_Lock);
    // Creates the player's entry if needed, without asking whether he is in a group. Having an
    // entry here is what makes a player known to the "gasq" request.
    m_PlayerAttributes[playerId][key] = value;
}

bool GroupStore::AddJoinRequest(const std::string& type, const std::string& name,
                                const std::string& playerId, const std::string& nickname,
                                std::string& error) {
    std::lock_guard guard(m_Lock);
    Group* group = Find(type, name);
    if (!group) {
        error = "no group " + name;
        return false;
    }
    // A player has at most one pending request per group, and none to a group he is already in.
    if (MemberOf(*group, playerId) ||
        std::any_of(group->joinRequests.begin(), group->joinRequests.end(),
                    [&](const JoinRequest& r) { return r.playerId == playerId; })) {
        error = playerId + " is a member of " + name + " or has asked to join already";
        return false;
    }
    // The number runs on across all groups, so no two requests made by this store share an id.
    group->joinRequests.push_back(
        JoinRequest{"join-" + std::to_string(m_NextRequest++), playerId, nickname, Tick()});
    m_Nicknames[playerId] = nickname;
    return true;
}

std::vector<std::string> GroupStore::GroupsOf(const std::string& type,
                                              const std::string& playerId) {
    std::lock_guard guard(m_Lock);
    std::vector<std::string> names;
    // Walks m_Order rather than the map, so the names come in the order the groups were made.
    for (const Key& key : m_Order)
        if (key.first == type && MemberOf(m_Groups.at(key), playerId))
            names.push_back(key.second);
    return names;
}

std::optional<GroupAnswer> GroupStore::Answer(const std::string& playerId, const std::string& code,
                                              const Bytes& request) {
    // Held until the answer is complete, so sizes, members and pages within one answer agree with
    // each other.
    std::lock_guard guard(m_Lock);
    return AnswerLocked(playerId, code, request);
}

std::optional<GroupAnswer> GroupStore::AnswerLocked(const std::string& playerId,
                                                    const std::string& code, const Bytes& request) {
    // Decided first, before the login or the request's content is looked at. A code found in
    // neither table returns nullopt, which tells the caller that the request is not one for this
    // store.
    if (auto change = ChangeCodes().find(code); change != ChangeCodes().end())
        return Failure(change->second, "CANNOT_PROCESS_REQUEST",
                       "groups are changed by the game server only");
    auto read = ReadCodes().find(code);
    if (read == ReadCodes().end())
        return std::nullopt;
    const std::string& answerCode = read->second;
    RequestReader in(request);
    // Of the rooms, the store answers only for the rooms of its groups' types.
    std::string room, roomType, roomGroup;
    // Rooms are sorted out before the login check, so a room that is not the store's yields
    // nullopt for anyone. One existing group of the type is enough: with only "Alliance@Red" made,
    // "Alliance@Blue" is handled here and refused on joining, while "Lobby@1" is passed over.
    if (IsRoomRequest(code)) {
        // A separate reader, so that a bad room name leads to nullopt and leaves no refusal in
        // `in`.
        RequestReader name(request);
        room = name.Valid() ? name.Text("roomName", true) : std::string();
        if (name.Refused() || !RoomGroup(room, roomType, roomGroup) ||
            std::none_of(m_Order.begin(), m_Order.end(),
                         [&roomType](const Key& key) { return key.first == roomType; }))
            return std::nullopt;
    }
    if (playerId.empty())
        return Failure(answerCode, "NOT_LOGGED_IN", "log in before asking for groups");
    // Tested ahead of any member, so unreadable bytes are reported as such and not as a missing
    // member.
    if (!in.Valid())
        return Failure(answerCode, "INVALID_REQUEST_MESSAGE", "the request is no document");
    Writer out;
    bson_t* doc = out.Doc();

    // A summary of the group: owner, type, size, openness, attributes and members.
    auto putSummary = [&](bson_t* list, int index, const Group& group) {
        // Shared by the three requests that list whole groups. The owner's nickname comes from
        // m_Nicknames and so is his latest, while the members' are the ones stored in the group.
        bson_t record;
        const std::string at = std::to_string(index);
        bson_append_document_begin(list, at.c_str(), -1, &record);
        PutText(&record, "name", group.name);
        PutPlayerInfo(&record, "ownerPlayerInfo", group.ownerId, m_Nicknames[group.ownerId]);
        PutText(&record, "type", group.type);
        BSON_APPEND_INT32(&record, "groupSize", static_cast<std::int32_t>(group.members.size()));
        BSON_APPEND_BOOL(&record, "isOpen", group.open);
        PutAttributes(&record, "attributes", group.attributes, nullptr);
        bson_t members;
        bson_append_array_begin(&record, "members", -1, &members);
        int m = 0;
        for (const Member& member : group.members)
            PutPlayerInfo(&members, std::to_string(m++).c_str(), member.playerId, member.nickname);
        bson_append_array_end(&record, &members);
        bson_append_document_end(list, &record);
    };
    auto putSummaries = [&](const char* key, const std::vector<const Group*>& groups) {
        bson_t list;
        bson_append_array_begin(doc, key, -1, &list);
        int index = 0;
        for (const Group* group : groups)
            putSummary(&list, index++, *group);
        bson_append_array_end(doc, &list);
    };
    auto ofType = [&](const std::string& type) {
        std::vector<const Group*> groups;
        // Groups come in creation order, which keeps pages and suggestions steady between
        // requests. The pointers hold only while the lock does.
        for (const Key& key : m_Order)
            if (key.first == type)
                groups.push_back(&m_Groups.at(key));
        return groups;
    };
    // Valid only after in.Refused() has returned true, since it reads the stored refusal.
    auto refused = [&] { return Failure(answerCode, in.Why().errorType, in.Why().description); };

    if (code == "gmgq") {
        const std::string type = in.Name("groupType");
        if (in.Refused())
            return refused();
        std::vector<const Group*> mine;
        // The cast is there because MemberOf takes a mutable group; it only searches.
        for (const Group* group : ofType(type))
            if (MemberOf(const_cast<Group&>(*group), playerId))
                mine.push_back(group);
        putSummaries("groups", mine);
    } else if (code == "grgq") {
        const std::string type = in.Name("groupType");
        // Without bounds every size fits. A minimum above the maximum is not refused; it simply
        // matches no group.
        const std::int32_t low = in.Int("groupSizeMin", 0, 0, INT32_MAX);
        const std::int32_t high = in.Int("groupSizeMax", INT32_MAX, 0, INT32_MAX);
        const std::int32_t count = in.Int("maxGroupsReturned", kMaxPageSize, 0, kMaxPageSize);
        if (in.Refused())
            return refused();
        // The player's own groups are no suggestion; the rest in the order they were made.
        std::vector<const Group*> picked;
        for (const Group* group : ofType(type)) {
            const auto size = static_cast<std::int64_t>(group->members.size());
            // Counting the picks ends the choice at the number asked, and 0 gives an empty list.
            // Closed groups are suggested too, with isOpen showing their state.
            if (static_cast<std::int32_t>(picked.size()) < count && size >= low && size <= high &&
                !MemberOf(const_cast<Group&>(*group), playerId))
                picked.push_back(group);
        }
        putSummaries("groups", picked);
    } else if (code == "sfgq") {
        const std::string type = in.Name("groupType");
        // The text must be present but may be empty, in which case it is found at position 0 of
        // each name and every group of the type matches.
        const std::string text = in.Text("searchString", true);
        const std::string how = in.Text("searchType", false);
        const std::int32_t size = in.Int("pageSize", 15, 1, kMaxPageSize);
        const std::int32_t page = in.Int("pageIndex", 0, 0, INT32_MAX);
        if (in.Refused())
            return refused();
        if (!how.empty() && how != "STARTS_WITH" && how != "CONTAINS")
            return Failure(answerCode, kInvalid, "searchType must be STARTS_WITH or CONTAINS");
        const std::string wanted = Lower(text);
        std::vector<const Group*> found;
        for (const Group* group : ofType(type)) {
            const std::size_t at = Lower(group->name).find(wanted);
            // An absent searchType acts as STARTS_WITH. Searching "red" finds "Redwood" at 0
            // either way, but "Bored" at 2 only with CONTAINS.
            if (at != std::string::npos && (how == "CONTAINS" || at == 0))
                found.push_back(group);
        }
        // Multiplied in 64 bits, as a large page index times the size would overflow 32. Page 2 of
        // size 15 shows entries 30 to 44; a page past the end is empty rather than an error.
        const std::int64_t first = static_cast<std::int64_t>(page) * size;
        std::vector<const Group*> shown;
        for (std::int64_t i = first;
             i < static_cast<std::int64_t>(found.size()) && i < first + size; ++i)
            shown.push_back(found[static_cast<std::size_t>(i)]);
        putSummaries("groups", shown);
        // Counts all matches, not those on this page, so the client can work out how many pages
        // there are.
        BSON_APPEND_INT64(doc, "totalGroupsFound", static_cast<std::int64_t>(found.size()));
    } else if (code == "griq") {
        // Read just to refuse a request without a proper type; the value is not used.
        in.Name("groupType");
        if (in.Refused())
            return refused();
        // Invitations are sent by the game server's own records; the group service holds none.
        bson_t list;
        bson_append_array_begin(doc, "receivedGroupInvites", -1, &list);
        bson_append_array_end(doc, &list);
    } else if (code == "rjrq" || code == "xjrq") {
        const std::string type = in.Name("groupType");
        if (in.Refused())
            return refused();
        // Received: the requests to the groups the player owns; sent: the player's own.
        const bool received = code == "rjrq";
        bson_t list;
        bson_append_array_begin(doc, "requests", -1, &list);
        int index = 0;
        for (const Group* group : ofType(type)) {
            // For received requests whole groups are skipped by owner; for sent ones each request
            // is compared with the asking player below.
            if (received && group->ownerId != playerId)
                continue;
            for (const JoinRequest& request : group->joinRequests) {
                if (!received && request.playerId != playerId)
                    continue;
                bson_t record;
                const std::string at = std::to_string(index++);
                bson_append_document_begin(&list, at.c_str(), -1, &record);
                PutText(&record, "requestId", request.id);
                // A sent request is the asking player's own, so his details are added to received
                // ones only.
                if (received)
                    PutPlayerInfo(&record, "playerInfo", request.playerId, request.nickname);
                PutText(&record, "groupName", group->name);
                PutText(&record, "groupType", group->type);
                BSON_APPEND_DATE_TIME(&record, "createDate", request.createdMs);
                bson_append_document_end(&list, &record);
            }
        }
        bson_append_array_end(doc, &list);
    } else if (code == "ggxq" || code == "pgmq") {
        const std::string name = in.Name("groupName");
        const std::string type = in.Name("groupType");
        // Both requests must send the list, even if empty. The page members are read for both as
        // well, so a page size out of range also refuses "ggxq", which has no pages.
        const std::vector<std::string> names = in.Names("attributeNames");
        const std::int32_t number = in.Int("pageNumber", 0, 0, INT32_MAX);
        const std::int32_t size = in.Int("pageSize", 50, 1, kMaxMemberPage);
        if (in.Refused())
            return refused();
        Group* group = Find(type, name);
        if (!group)
            return Failure(answerCode, kNoGroup, "no group " + name);
        PutText(doc, "groupName", group->name);
        PutText(doc, "groupType", group->type);
        if (code == "ggxq") {
            PutAttributes(doc, "attributes", group->attributes, &names);
        } else {
            // A page of members (pages count from 0) with the member attributes asked for.
            const auto total = static_cast<std::int32_t>(group->members.size());
            BSON_APPEND_INT32(doc, "totalSize", total);
            // Rounds up: 51 members at 50 a page give (51 + 49) / 50 = 2 pages, and 50 members
            // give 99 / 50 = 1.
            BSON_APPEND_INT32(doc, "totalPages", (total + size - 1) / size);
            bson_t list;
            bson_append_array_begin(doc, "playersAndAttributes", -1, &list);
            const std::int64_t first = static_cast<std::int64_t>(number) * size;
            int index = 0;
            // With 51 members and size 50, page 1 starts at 50 and holds just that one; a page
            // beyond the last is an empty list with the totals still filled in.
            for (std::int64_t i = first; i < total && i < first + size; ++i) {
                const Member& member = group->members[static_cast<std::size_t>(i)];
                bson_t record;
                const std::string at = std::to_string(index++);
                bson_append_document_begin(&list, at.c_str(), -1, &record);
                PutPlayerInfo(&record, "playerInfo", member.playerId, member.nickname);
                PutAttributes(&record, "attributes", member.attributes, &names);
                bson_append_document_end(&list, &record);
            }
            bson_append_array_end(doc, &list);
        }
    } else if (code == "gmpq") {
        const std::string name = in.Name("groupName");
        const std::string type = in.Name("groupType");
        const std::vector<std::string> names = in.Names("attributeNames");
        if (in.Refused())
            return refused();
        Group* group = Find(type, name);
        if (!group)
            return Failure(answerCode, kNoGroup, "no group " + name);
        // The asking player's own member attributes: only a member has them.
        const Member* member = MemberOf(*group, playerId);
        if (!member)
            return Failure(answerCode, kInvalid, "not a member of " + name);
        PutText(doc, "groupName", group->name);
        PutText(doc, "groupType", group->type);
        bson_t record;
        // Here "attributes" is a single document holding the player and, inside it, the list of
        // the same name.
        bson_append_document_begin(doc, "attributes", -1, &record);
        PutPlayerInfo(&record, "playerInfo", member->playerId, member->nickname);
        PutAttributes(&record, "attributes", member->attributes, &names);
        bson_append_document_end(doc, &record);
    } else if (code == "gmdq") {
        const auto groups = in.Descriptors("groups");
        if (in.Refused())
            return refused();
        // The groups that exist, in the order asked; unknown ones are left out.
        bson_t list;
        bson_append_array_begin(doc, "groups", -1, &list);
        int index = 0;
        for (const auto& [type, name] : groups) {
            // A group asked for twice is listed twice, unlike the players of "gasq".
            const Group* group = Find(type, name);
            if (!group)
                continue;
            bson_t record;
            const std::string at = std::to_string(index++);
            bson_append_document_begin(&list, at.c_str(), -1, &record);
            // Groups have no separate id, so the name serves as one; it is unique only together
            // with the type.
            PutText(&record, "groupId", group->name);
            PutText(&record, "name", group->name);
            PutText(&record, "ownerPlayerId", group->ownerId);
            PutText(&record, "type", group->type);
            BSON_APPEND_INT32(&record, "groupSize",
                              static_cast<std::int32_t>(group->members.size()));
            BSON_APPEND_BOOL(&record, "isOpen", group->open);
            BSON_APPEND_DATE_TIME(&record, "lastUpdatedDate", group->updatedMs);
            PutText(&record, "ownerPlayerNickName", m_Nicknames[group->ownerId]);
            // The store keeps one time per group, so opening it or changing its members moves this
            // date as well.
            BSON_APPEND_DATE_TIME(&record, "attributeLastUpdatedDate", group->updatedMs);
            bson_append_document_end(&list, &record);
        }
        bson_append_array_end(doc, &list);
    } else if (code == "sgrq" || code == "ugrq") {
        const auto groups = in.Descriptors("groups");
        if (in.Refused())
            return refused();
        // A member's groups' notifications are his to follow; other groups' are not.
        const bool subscribing = code == "sgrq";
        bson_t list;
        bson_append_array_begin(doc, "groupsWithStatus", -1, &list);
        int index = 0;
        // Every group asked for gets a status in the same order, unknown ones included, with its
        // name and type echoed. Nothing is recorded: the status follows from membership at this
        // moment, and unsubscribing reports success in every case.
        for (const auto& [type, name] : groups) {
            Group* group = Find(type, name);
            const bool member = group && MemberOf(*group, playerId);
            bson_t record;
            const std::string at = std::to_string(index++);
            bson_append_document_begin(&list, at.c_str(), -1, &record);
            PutText(&record, "groupName", name);
            PutText(&record, "groupType", type);
            PutText(&record, "subscriptionStatus",
                    !subscribing ? "UNSUBSCRIBED"
                    : member     ? "SUBSCRIBED"
                                 : "NOT_SUBSCRIBED");
            bson_append_document_end(&list, &record);
        }
        bson_append_array_end(doc, &list);
    } else if (IsRoomRequest(code)) {
        // Only the group's members enter its rooms; anyone may leave them.
        Group* group = Find(roomType, roomGroup);
        // Joining an unknown group returns here, which is what makes dereferencing the pointer in
        // the next test sound. Leaving skips both tests and succeeds even if the group has since
        // been deleted.
        if (code == "jrm" && !group)
            return Failure(answerCode, kNoGroup, "no group " + roomGroup);
        if (code == "jrm" && !MemberOf(*group, playerId))
            return Failure(answerCode, kInvalid, "not a member of " + roomGroup);
        // Echoes the full name as sent, so a broadcast room keeps its suffix.
        PutText(doc, "roomName", room);
    } else if (code == "gasq") {
        const std::vector<std::string> players = in.Names("playerIds");
        const std::vector<std::string> names = in.Names("attributeNames");
        if (in.Refused())
            return refused();
        // Each known player once, in the order asked.
        bson_t list;
        bson_append_array_begin(doc, "playerAndAttributesList", -1, &list);
        int index = 0;
        std::set<std::string> done;
        for (const std::string& player : players) {
            auto attributes = m_PlayerAttributes.find(player);
            // An unknown player is skipped before the set is touched; a repeated one is caught by
            // the failed insert.
            if (attributes == m_PlayerAttributes.end() || !done.insert(player).second)
                continue;
            bson_t record;
            const std::string at = std::to_string(index++);
            bson_append_document_begin(&list, at.c_str(), -1, &record);
            // A player with attributes who has not been in or asked to join a group has no
            // nickname yet, and the lookup then gives an empty one.
            PutPlayerInfo(&record, "playerInfo", player, m_Nicknames[player]);
            PutAttributes(&record, "attributes", attributes->second, &names);
            bson_append_document_end(&list, &record);
        }
        bson_append_array_end(doc, &list);
    }
    // Reached by each branch that did not return a failure; the empty error fields mark success.
    return GroupAnswer{answerCode, out.Take(), {}, {}};
}

} // namespace Tarnwick::LoopbackBackend
