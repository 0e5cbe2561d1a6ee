/*
 * Keeps the mail of all players in one list, newest first, and answers client requests on it with
 * BSON documents. Answer takes the lock and passes on to AnswerLocked, which picks the branch by
 * request code, reads the members through MailRequest, stops at a refusal and otherwise builds the
 * reply while reading or changing the list. What clients change is noted until TakeChanges fetches
 * it, while Deliver adds mail from the game server's side. The public methods share one lock that
 * is not recursive, so code holding it must not call any of them.
 */
#include "MailStore.h"

#include <bson/bson.h>

#include <algorithm>
#include <map>

namespace Tarnwick::LoopbackBackend {

namespace {

constexpr const char* kInvalid = "INVALID_REQUEST_PARAMETERS";
constexpr const char* kNoMail = "MAIL_DOES_NOT_EXIST";

// The body stays empty: a failure carries its response code, the error type and a description, but
// no document.
MailAnswer Failure(const std::string& code, const std::string& errorType,
                   const std::string& description) {
    return MailAnswer{code, {}, errorType, description};
}

// The response code of each mail request the store answers, and of the ones it refuses from
// clients (mail is written by the game server only).
const std::map<std::string, std::string>& ReadCodes() {
    // Built on the first call and kept until the program ends, so AnswerLocked may hold a
    // reference to an entry.
    static const std::map<std::string, std::string> codes = {
        {"gisq", "gisp"}, {"gmmg", "mmpg"}, {"gmiq", "gmip"}, {"mmmr", "mmar"},
        {"dmmg", "md"},   {"mmrq", "mmrp"}, {"drmq", "drmp"}};
    return codes;
}
const std::map<std::string, std::string>& WriteCodes() {
    static const std::map<std::string, std::string> codes = {{"smmg", "ms"}, {"gsmq", "gsmp"}};
    return codes;
}

// The bytes are taken as unsigned because a plain char may be signed: the bytes of "é", 0xC3 and
// 0xA9, would then be negative, fall below 0x20 and count as control characters.
bool HasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Reads the members of a mail request, refusing missing required members, members of the wrong
// type and texts or lists beyond their bounds; the first refusal is kept.
class MailRequest {
public:
    // bson_init_static reads the caller's bytes in place, so the request must outlive this reader,
    // and there is nothing to destroy afterwards. The validation walks the whole structure first,
    // so that a document broken further in is turned away before a member is read.
    explicit MailRequest(const MailStore::Bytes& request) {
        m_Valid = !request.empty() && bson_init_static(&m_Doc, request.data(), request.size()) &&
                  bson_validate(&m_Doc, BSON_VALIDATE_NONE, nullptr);
    }
    bool Valid() const { return m_Valid; }
    // The readers below return a stand-by value after a refusal instead of stopping. A caller can
    // therefore read all its members in a row, but must ask this once before using any of them.
    bool Refused() const { return !m_Why.empty(); }
    const std::string& Why() const { return m_Why; }

    // An id: 1..kMaxIdLength bytes without control characters.
    std::string Id(const char* key) {
        bson_iter_t it;
        if (!Find(key, it)) {
            Refuse(std::string(key) + " is required");
            return {};
        }
        std::uint32_t length = 0;
        const char* text = BSON_ITER_HOLDS_UTF8(&it) ? bson_iter_utf8(&it, &length) : nullptr;
        // Built with the length BSON gives, so a zero byte inside the text is kept and HasControl
        // finds it, rather than the id being cut short there.
        std::string id = text ? std::string(text, length) : std::string();
        if (!text || id.empty() || id.size() > MailStore::kMaxIdLength || HasControl(id))
            Refuse(std::string(key) + " must be a text of 1 to " +
                   std::to_string(MailStore::kMaxIdLength) + " bytes without control characters");
        return id;
    }
    // A 32-bit number within [low, high]; `fallback` when absent.
    std::int32_t Int(const char* key, std::int32_t fallback, std::int32_t low, std::int32_t high) {
        bson_iter_t it;
        if (!Find(key, it))
            return fallback;
        if (!BSON_ITER_HOLDS_INT32(&it) && !BSON_ITER_HOLDS_INT64(&it)) {
            Refuse(std::string(key) + " must be a number");
            return fallback;
        }
        // Compared as 64 bits before narrowing: 4294967297 is refused as out of range, where a
        // cast made first would have turned it into 1.
        const std::int64_t value = bson_iter_as_int64(&it);
        if (value < low || value > high) {
            Refuse(std::string(key) + " must lie in " + std::to_string(low) + ".." +
                   std::to_string(high));
            return fallback;
        }
        return static_cast<std::int32_t>(value);
    }
    bool Bool(const char* key) {
        bson_iter_t it;
        if (!Find(key, it))
            return false;
        if (!BSON_ITER_HOLDS_BOOL(&it)) {
            Refuse(std::string(key) + " must be true or false");
            return false;
        }
        return bson_iter_bool(&it);
    }
    // An optional list of tags (none when absent), at most kMaxTags of kMaxTagLength bytes.
    std::vector<std::string> Tags(const char* key) {
        std::vector<std::string> tags;
        bson_iter_t it, item;
        if (!Find(key, it))
            return tags;
        // The type test comes first because bson_iter_recurse would also step into an embedded
        // document, which is no list.
        if (!BSON_ITER_HOLDS_ARRAY(&it) || !bson_iter_recurse(&it, &item)) {
            Refuse(std::string(key) + " must be a list");
            return tags;
        }
        // Ends at the first bad entry or at the first tag too many: 16 tags pass, and the 17th is
        // refused. Repeated tags are kept and count towards the limit.
        while (!Refused() && bson_iter_next(&item)) {
            std::uint32_t length = 0;
            const char* text =
                BSON_ITER_HOLDS_UTF8(&item) ? bson_iter_utf8(&item, &length) : nullptr;
            std::string tag = text ? std::string(text, length) : std::string();
            if (!text || tag.empty() || tag.size() > MailStore::kMaxTagLength || HasControl(tag))
                Refuse(std::string(key) + " holds an entry that is no tag of 1 to " +
                       std::to_string(MailStore::kMaxTagLength) + " bytes");
            else if (tags.size() == MailStore::kMaxTags)
                Refuse(std::string(key) + " holds more than " +
                       std::to_string(MailStore::kMaxTags) + " tags");
            else
                tags.push_back(std::move(tag));
        }
        return tags;
    }

private:
    bool Find(const char* key, bson_iter_t& it) {
        // A member set to null counts as absent, so a null "id" is reported as required, while a
        // null "page" takes its default.
        return m_Valid && bson_iter_init_find(&it, &m_Doc, key) && !BSON_ITER_HOLDS_NULL(&it);
    }
    void Refuse(std::string why) {
        if (m_Why.empty())
            m_Why = std::move(why);
    }

    bson_t m_Doc{};
    bool m_Valid = false;
    std::string m_Why;
};

// A mail carries every tag asked for (no tags: every mail).
bool Carries(const MailStore::Mail& mail, const std::vector<std::string>& tags) {
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
        return std::find(mail.tags.begin(), mail.tags.end(), tag) != mail.tags.end();
    });
}

void PutText(bson_t* doc, const char* key, const std::string& text) {
    // The -1 has the key measured up to its terminator, while the text goes with its own size and
    // may hold zero bytes.
    bson_append_utf8(doc, key, -1, text.c_str(), static_cast<int>(text.size()));
}

// The child shares the parent's buffer while it is open, so nothing may be appended to the parent
// between begin and end.
void PutPlayerInfo(bson_t* doc, const char* key, const std::string& id, const std::string& nick) {
    bson_t child;
    bson_append_document_begin(doc, key, -1, &child);
    PutText(&child, "playerId", id);
    PutText(&child, "nickName", nick);
    bson_append_document_end(doc, &child);
}

void PutMail(bson_t* doc, const char* key, const MailStore::Mail& mail) {
    bson_t record, tags;
    bson_append_document_begin(doc, key, -1, &record);
    PutText(&record, "id", mail.id);
    PutPlayerInfo(&record, "fromPlayerInfo", mail.senderId, mail.senderNickname);
    // A mail holds no nickname for its recipient, so the field is sent empty.
    PutPlayerInfo(&record, "toPlayerInfo", mail.recipientId, "");
    PutText(&record, "subject", mail.subject);
    PutText(&record, "body", mail.body);
    BSON_APPEND_BOOL(&record, "isRead", mail.read);
    BSON_APPEND_DATE_TIME(&record, "createDate", mail.createdMs);
    bson_append_array_begin(&record, "tags", -1, &tags);
    // A BSON array is a document whose keys are the positions as text: "0", "1" and so on.
    for (std::size_t i = 0; i < mail.tags.size(); ++i)
        PutText(&tags, std::to_string(i).c_str(), mail.tags[i]);
    bson_append_array_end(&record, &tags);
    bson_append_document_end(doc, &record);
}

// Copies the bytes out and frees the document, so the pointer passed in must not be used again.
MailStore::Bytes Take(bson_t* doc) {
    MailStore::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

} // namespace

std::string MailStore::Deliver(const std::string& recipientId, const std::string& senderId,
                               const std::string& senderNickname, const std::string& subject,
                               const std::string& body, const std::vector<std::string>& tags,
                               std::int64_t createdMs, const std::string& id) {
    const std::lock_guard<std::mutex> hold(m_Lock);
    std::string made = id;
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(m_Mails.begin(), m_Mails.end(),
                           [&](const Mail& mail) { return mail.id == candidate; });
    };
    // A given id is kept if it has 1 to 64 bytes and no mail holds it. Otherwise the counter is
    // tried until a free id turns up, since a caller may have used such a name itself: with
    // "mail-3" held and the counter at 3, the new mail becomes "mail-4".
    if (made.empty() || made.size() > kMaxIdLength || taken(made))
        do
            made = "mail-" + std::to_string(m_Next++);
        while (taken(made));
    Mail mail{made, recipientId, senderId, senderNickname, subject, body, tags, false, createdMs};
    // Newest first; a mail of the same time goes after the ones delivered before it.
    const auto at = std::find_if(m_Mails.begin(), m_Mails.end(),
                                 [&](const Mail& held) { return held.createdMs < createdMs; });
    m_Mails.insert(at, std::move(mail));
    return made;
}

// Returns copies, so the caller can read them without the lock while the mailbox goes on changing.
std::vector<MailStore::Mail> MailStore::MailsOf(const std::string& playerId) {
    const std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<Mail> mails;
    for (const Mail& mail : m_Mails)
        if (mail.recipientId == playerId)
            mails.push_back(mail);
    return mails;
}

std::vector<std::string> MailStore::TakeChanges() {
    const std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<std::string> changes;
    // The swap hands the notes over and leaves the member empty under the same lock, so each
    // change is reported once.
    changes.swap(m_Changes);
    return changes;
}

// The caller must hold the lock. The pointer leads into m_Mails and is good until a mail is added
// or erased. Null stands both for an unknown id and for another player's mail, so the answer
// cannot tell them apart.
MailStore::Mail* MailStore::Owned(const std::string& playerId, const std::string& id) {
    for (Mail& mail : m_Mails)
        if (mail.id == id && mail.recipientId == playerId)
            return &mail;
    return nullptr;
}

std::optional<MailAnswer> MailStore::Answer(const std::string& playerId, const std::string& code,
                                            const Bytes& request) {
    // Held for the whole request, so the mail found, the change made to it and the note of that
    // change belong together.
    const std::lock_guard<std::mutex> hold(m_Lock);
    return AnswerLocked(playerId, code, request);
}

std::optional<MailAnswer> MailStore::AnswerLocked(const std::string& playerId,
                                                  const std::string& code, const Bytes& request) {
    // Checked before the login, so a request to write mail gets this answer whether or not a
    // player is logged in.
    if (auto write = WriteCodes().find(code); write != WriteCodes().end())
        return Failure(write->second, "CANNOT_PROCESS_REQUEST",
                       "mail is written by the game server only");
    auto read = ReadCodes().find(code);
    // No value, unlike a failure, tells the caller that the code is not one of this store's.
    if (read == ReadCodes().end())
        return std::nullopt;
    const std::string& answerCode = read->second;
    if (playerId.empty())
        return Failure(answerCode, "NOT_LOGGED_IN", "log in before asking for mail");
    MailRequest in(request);
    if (!in.Valid())
        return Failure(answerCode, "INVALID_REQUEST_MESSAGE", "the request is no document");
    // Made after the early returns above, so those have nothing to free. From here on each way out
    // must release it: refused and unknown do so, the check of the recipient does it by hand, and
    // Take does it at the end.
    bson_t* doc = bson_new();
    auto refused = [&]() -> std::optional<MailAnswer> {
        bson_destroy(doc);
        return Failure(answerCode, kInvalid, in.Why());
    };
    auto unknown = [&](const std::string& id) -> std::optional<MailAnswer> {
        bson_destroy(doc);
        return Failure(answerCode, kNoMail, "no mail " + id);
    };
    // The bulk requests name their recipient: only the player's own mail.
    auto ownRecipient = [&]() {
        const std::string recipient = in.Id("recipientPlayerId");
        return in.Refused() || recipient == playerId;
    };

    if (code == "gisq") {
        const std::vector<std::string> tags = in.Tags("tags");
        if (in.Refused())
            return refused();
        // Both counts cover the mails that carry the tags asked for, so the unread count is a part
        // of the total.
        std::int64_t total = 0, unread = 0;
        for (const Mail& mail : m_Mails)
            if (mail.recipientId == playerId && Carries(mail, tags)) {
                ++total;
                unread += mail.read ? 0 : 1;
            }
        BSON_APPEND_INT64(doc, "totalMailCount", total);
        BSON_APPEND_INT64(doc, "unreadMailCount", unread);
    } else if (code == "gmmg") {
        // Pages count from 0. A request without these members gets the first 20 mails, read ones
        // included.
        const std::int32_t page = in.Int("page", 0, 0, kMaxPage);
        const std::int32_t size = in.Int("size", 20, 1, kMaxPageSize);
        const bool unreadOnly = in.Bool("unreadMessagesOnly");
        const std::vector<std::string> tags = in.Tags("tags");
        if (in.Refused())
            return refused();
        // Pointers are enough here, because the lock is held and this branch does not change the
        // list.
        std::vector<const Mail*> matching;
        for (const Mail& mail : m_Mails)
            if (mail.recipientId == playerId && Carries(mail, tags) && !(unreadOnly && mail.read))
                matching.push_back(&mail);
        // The page count rounds up: 41 mails at 20 a page give (41 + 19) / 20 = 3, and no mails
        // give 0.
        const std::int64_t total = static_cast<std::int64_t>(matching.size());
        BSON_APPEND_INT32(doc, "page", page);
        BSON_APPEND_INT32(doc, "size", size);
        BSON_APPEND_INT64(doc, "totalSize", total);
        BSON_APPEND_INT32(doc, "totalPages", static_cast<std::int32_t>((total + size - 1) / size));
        bson_t list;
        bson_append_array_begin(doc, "messages", -1, &list);
        // With 41 mails and a size of 20, page 2 starts at index 40 and holds one mail. A page
        // past the end gives an empty list, not an error. The counter n restarts at 0 because the
        // array keys count within the page.
        const std::int64_t first = static_cast<std::int64_t>(page) * size;
        for (std::int64_t i = first, n = 0; i < total && i < first + size; ++i, ++n)
            PutMail(&list, std::to_string(n).c_str(), *matching[static_cast<std::size_t>(i)]);
        bson_append_array_end(doc, &list);
    } else if (code == "gmiq" || code == "mmmr" || code == "dmmg") {
        const std::string id = in.Id("id");
        if (in.Refused())
            return refused();
        Mail* mail = Owned(playerId, id);
        if (!mail)
            return unknown(id);
        if (code == "gmiq") {
            PutMail(doc, "mail", *mail);
        } else {
            PutText(doc, "id", id);
            // Marking a mail that is already read still succeeds and is noted again, unlike the
            // bulk request below, which passes over read mail.
            m_Changes.push_back((code == "mmmr" ? "read " : "deleted ") + playerId + " " + id);
            // The pointer's distance from the start of the vector is the index to erase; after the
            // erase, mail must not be used.
            if (code == "mmmr")
                mail->read = true;
            else
                m_Mails.erase(m_Mails.begin() + (mail - m_Mails.data()));
        }
    } else { // "mmrq", "drmq"
        // Both members are read before either result is judged, so a malformed tag list is
        // reported ahead of a recipient who is someone else.
        const bool own = ownRecipient();
        const std::vector<std::string> tags = in.Tags("tags");
        if (in.Refused())
            return refused();
        if (!own) {
            bson_destroy(doc);
            return Failure(answerCode, "NOT_ALLOWED", "only the player's own mail");
        }
        std::int32_t count = 0;
        for (auto it = m_Mails.begin(); it != m_Mails.end();) {
            // The tags narrow the player's own mail; without tags the request covers the whole
            // mailbox.
            const bool mine = it->recipientId == playerId && Carries(*it, tags);
            if (code == "mmrq" && mine && !it->read) {
                it->read = true;
                m_Changes.push_back("read " + playerId + " " + it->id);
                // Counts the mails changed, not the mails matched: with three matching mails, one
                // of them read, marking answers 2 and deleting answers 1.
                ++count;
            } else if (code == "drmq" && mine && it->read) {
                // Noted before the erase, because the id is read from the mail about to go. Unread
                // mail does not match this branch and stays in the box.
                m_Changes.push_back("deleted " + playerId + " " + it->id);
                it = m_Mails.erase(it);
                ++count;
                // erase already returned the mail after the deleted one, so stepping on as well
                // would pass over it.
                continue;
            }
            ++it;
        }
        BSON_APPEND_INT32(
            doc, code == "mmrq" ? "numberOfMessagesMarked" : "numberOfMessagesDeleted", count);
    }
    // The two empty members are the error type and the description, which a successful answer
    // leaves blank.
    return MailAnswer{answerCode, Take(doc), {}, {}};
}

} // namespace Tarnwick::LoopbackBackend
