// Vorn.Tarnwick.Services.CombinedMail: the inbox as the mailbox screen lists it. Private chat
// mails are left out, PvP reports are grouped by attacker and every other mail stands alone, in
// the order each entry's first mail appears in the inbox; an entry counts as unread when its
// first mail is. The list is recomputed whenever the mailbox reports a change.
#pragma once

#include "Game/Model/Mail/MailServices.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

#define VORN_COMBINEDMAILITEM_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MailList>, mail, ferrox::kFieldPublic)

// The mails of one entry in inbox order; the first one represents the entry.
class CombinedMailItem final : public System::Object {
    FERROX_CLASS(CombinedMailItem, System::Object)
public:
    VORN_COMBINEDMAILITEM_FIELDS(FERROX_DECLARE_FIELD)
    CombinedMailItem() = default;
    // The first mail's message id (the entry's identity in the list view).
    ferrox::StringRef getMessageId();
};

using CombinedMailList = System::Collections::Generic::List<ferrox::Ref<CombinedMailItem>>;

#define VORN_COMBINEDMAIL_FIELDS(F)                                                                \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::CombinedMailList>, _combinedMail,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _unreadCount, ferrox::kFieldPrivate)

class CombinedMail final : public System::Object {
    FERROX_CLASS(CombinedMail, System::Object)
public:
    VORN_COMBINEDMAIL_FIELDS(FERROX_DECLARE_FIELD)
    CombinedMail() = default;
    // mailbox: the IMailbox; the list follows its OnMailChanged and OnMailStatusChanged.
    static ferrox::Ref<CombinedMail> New(ferrox::Ref<System::Object> mailbox);

    ferrox::Ref<CombinedMailList> GetCombinedList();
    void Recalculate();
    // The mail is not used.
    void RecalculateFor(ferrox::Ref<Game::Model::Mailing::GameMail> mail);
    // The unread entries of the last computation (0 before the first).
    std::int32_t GetNumOfCombinedMailItems() { return _unreadCount; }
};

void RegisterCombinedMailClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
