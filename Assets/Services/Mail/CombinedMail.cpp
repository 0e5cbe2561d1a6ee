/*
 * Turns the mailbox's inbox into display entries and keeps the latest result together with its
 * unread count. New subscribes the object to both mailbox events, and either event runs the same
 * full rebuild in GetCombinedList, which replaces the stored list and count. The count getter
 * reads only the stored number, so it reflects the last rebuild and not the inbox's present state.
 */
#include "Services/Mail/CombinedMail.h"

#include "Game/Model/Mail/GameMails.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <unordered_map>

namespace Vorn::Tarnwick::Services {

namespace {

using Game::Model::Mailing::GameMail;
using Game::Model::Mailing::MailCategory;
using Game::Model::Mailing::PvPReportMail;
using Game::Operators::IMailbox;
using Game::Operators::MailList;

// An entry is created together with its first mail and so is never empty; the unread count in
// GetCombinedList reads index 0 without a check because of this.
ferrox::Ref<CombinedMailItem> NewItem(const ferrox::Ref<GameMail>& first) {
    auto item = ferrox::New<CombinedMailItem>();
    item->mail = MailList::New();
    item->mail->Add(first);
    return item;
}

} // namespace

FERROX_DESCRIBE(CombinedMailItem) {
    VORN_COMBINEDMAILITEM_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, getMessageId);
}

FERROX_DESCRIBE(CombinedMail) {
    VORN_COMBINEDMAIL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetCombinedList);
    FERROX_METHOD(builder, Recalculate);
    FERROX_METHOD(builder, GetNumOfCombinedMailItems);
}

ferrox::StringRef CombinedMailItem::getMessageId() {
    // A missing list, an empty list or a null first mail gives an empty reference instead of a
    // failed access.
    if (!mail || mail->get_Count() == 0 || !(*mail)[0])
        return {};
    return (*mail)[0]->messageId;
}

ferrox::Ref<CombinedMail> CombinedMail::New(ferrox::Ref<System::Object> mailbox) {
    // The cast gives null both for a null mailbox and for an object that is not an IMailbox, so
    // both end in the same exception. GetCombinedList later casts to a reference and relies on
    // this check.
    auto* box = dynamic_cast<IMailbox*>(mailbox.Get());
    if (!box)
        ferrox::corlib::ThrowArgumentNull("mailbox");
    auto self = ferrox::New<CombinedMail>();
    self->_mailbox = std::move(mailbox);
    self->_combinedMail = CombinedMailList::New();
    // Subscribing computes nothing, so the count stays 0 until an event fires or GetCombinedList
    // is called.
    box->add_OnMailChanged(
        Game::Operators::MailChangedHandler::Create<static_cast<void (CombinedMail::*)()>(
            &CombinedMail::Recalculate)>(self));
    box->add_OnMailStatusChanged(
        Game::Operators::MailStatusHandler::Create<&CombinedMail::RecalculateFor>(self));
    return self;
}

ferrox::Ref<CombinedMailList> CombinedMail::GetCombinedList() {
    auto list = CombinedMailList::New();
    // Only PvP reports are looked up by key (their attacker); every other mail is an entry of
    // its own, so a repeated message id, or one equal to an attacker's name, never merges
    // mails or fails the list.
    std::unordered_map<std::u16string, ferrox::Ref<CombinedMailItem>> byAttacker;
    ferrox::Ref<MailList> inbox = dynamic_cast<IMailbox&>(*_mailbox.Get()).GetInbox();
    const std::int32_t count = inbox ? inbox->get_Count() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<GameMail> mail = (*inbox)[i];
        if (!mail || mail->GetCategory() == MailCategory::Private)
            continue;
        if (auto* report = dynamic_cast<PvPReportMail*>(mail.Get())) {
            // Reports without an attacker name keep the empty key and therefore share one entry.
            std::u16string key;
            if (report->attackerName)
                key = report->attackerName->View();
            auto found = byAttacker.find(key);
            if (found != byAttacker.end()) {
                // The map and the list hold the same item, so adding here extends the entry at its
                // first position: attackers A, B, A give [A, A], [B].
                found->second->mail->Add(mail);
                continue;
            }
            auto item = NewItem(mail);
            byAttacker.emplace(std::move(key), item);
            list->Add(item);
            continue;
        }
        list->Add(NewItem(mail));
    }
    std::int32_t unread = 0;
    // Counts entries, not mails: a group of three unread reports adds 1.
    for (std::int32_t i = 0; i < list->get_Count(); ++i)
        if (!(*(*list)[i]->mail)[0]->isRead)
            ++unread;
    _combinedMail = list;
    _unreadCount = unread;
    return list;
}

void CombinedMail::Recalculate() {
    GetCombinedList();
}

void CombinedMail::RecalculateFor(ferrox::Ref<GameMail>) {
    GetCombinedList();
}

void RegisterCombinedMailClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterClass<CombinedMailItem>(image, ns);
    ferrox::RegisterClass<CombinedMail>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
