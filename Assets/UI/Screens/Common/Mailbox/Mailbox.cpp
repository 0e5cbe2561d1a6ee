/*
 * Runs the mailbox screen: one view model for the whole list and one for each entry, where an
 * entry is a group of mails represented by its first. Displayed values are cached readers over the
 * mailbox service, and mailbox events call SignalStuffThatChanged instead of editing values
 * directly. Requests that change mail block the screen until their success or failure handler
 * gives the block back. Both view models must be made with New, which checks the arguments and
 * subscribes to the mailbox, and OnDestroyed undoes those subscriptions.
 */
#include "UI/Screens/Common/Mailbox/Mailbox.h"

#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "Services/Mail/CombinedMail.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdlib>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;
using EntryList = System::Collections::Generic::List<ferrox::Ref<Services::CombinedMailItem>>;

// Services are stored as plain objects and cast on each use. Both New functions check the type
// first, so this cast holds for any view model they return; the reference must not be null, which
// is why the OnDestroyed methods test it before calling.
Ops::IMailbox& MailboxOf(const ObjectRef& mailbox) {
    return dynamic_cast<Ops::IMailbox&>(*mailbox);
}

ferrox::Ref<Ops::MailFinished> NothingDone() {
    // A single do-nothing handler is created on first use and shared, so marking a long group as
    // read does not allocate one for each mail.
    static const ferrox::Ref<Ops::MailFinished> nothing = Ops::MailFinished::Static([] {});
    return nothing;
}

ferrox::Ref<Ops::MailFailed> NothingFailed() {
    static const ferrox::Ref<Ops::MailFailed> nothing =
        Ops::MailFailed::Static([](ferrox::Ref<System::Exception>) {});
    return nothing;
}

// The sender agent's portrait and rarity, when the mail names one.
Tarnwick::Game::Model::Reference::Agents::AgentRef* SenderAgentOf(Mailing::GameMail* mail) {
    // The result is a borrowed pointer owned by the mail, so it must not outlive it. Null means
    // either that this kind carries no sender agent or that the mail's own field is empty;
    // ReadLeaderIconId and ReadRarity fall back to defaults in both cases.
    if (auto* invite = dynamic_cast<Mailing::AllianceInviteMail*>(mail))
        return invite->senderAgent.Get();
    if (auto* report = dynamic_cast<Mailing::PvPReportMail*>(mail))
        return report->senderAgent.Get();
    if (auto* help = dynamic_cast<Mailing::ShareInfusionMail*>(mail))
        return help->senderAgent.Get();
    return nullptr;
}

// The entry's message id (its first mail's), read in place: the list diff compares entries
// thousands of times an update, and a copied reference is counted and released each time.
const System::String* EntryId(Services::CombinedMailItem& entry) {
    // Null stands for an entry with no id: no list, an empty list, a null first mail or a mail
    // without a message id. SameEntry relies on this to compare such entries without reading
    // further.
    if (!entry.mail || entry.mail->get_Count() == 0)
        return nullptr;
    const GameMailRef& first = (*entry.mail)[0];
    return first ? first->messageId.Get() : nullptr;
}

// The categories the bulk actions walk through, in the order their requests are sent.
// ReadCanMarkAll and ReadCanDeleteRead walk the same list, so a category added here affects the
// buttons and the requests together.
constexpr MailboxCategory kBulkOrder[] = {MailboxCategory::Boss, MailboxCategory::Notifications,
                                          MailboxCategory::Reports};

} // namespace

// The screen's category is used as an index into the table, so the table must follow the numeric
// order of MailboxCategory: value 0 gives Reports, 1 gives Notifications, 2 gives Boss. The range
// check catches values cast from outside the enum before they can index past the table.
MailCategory MapCategoryToModel(MailboxCategory category) {
    static constexpr MailCategory kModel[] = {MailCategory::Reports, MailCategory::Notifications,
                                              MailCategory::Boss};
    const auto index = static_cast<std::int32_t>(category);
    if (index < 0 || index > 2)
        ferrox::Throw<System::NotImplementedException>("Unknown category");
    return kModel[index];
}

// Mail at least a day old shows its local date and time; younger mail shows its age. With a stamp
// 26 hours back TotalDays is about 1.08 and the date is used, while 45 minutes back gives "45m
// ago".
ferrox::StringRef MailAgeText(System::DateTime now, System::DateTime stamp) {
    const System::TimeSpan ago = now - stamp;
    if (ago.TotalDays() >= 1.0)
        return ferrox::NewString(Chat::LocalStampText(stamp, true, Strings::Locale()));
    std::string text;
    // TotalHours is the whole span and is cut down to full hours, while Minutes is just the part
    // left over. A span of 330 minutes has TotalHours 5.5 and Minutes 30, which gives "5h 30m
    // ago".
    if (ago.TotalHours() > 1.0)
        text = std::to_string(static_cast<std::int64_t>(ago.TotalHours())) + "h " +
               std::to_string(ago.Minutes()) + "m ago";
    else
        text = std::to_string(static_cast<std::int64_t>(ago.TotalMinutes())) + "m ago";
    return ferrox::NewString(text);
}

// --- an entry

VORN_DESCRIBE_SHELL_DELEGATE(MailTimeStampText)
VORN_DESCRIBE_SHELL_DELEGATE(MailboxItemViewModelFactory)

FERROX_DESCRIBE(IMailboxItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(MailboxItemViewModel) {
    // The instance methods that this class binds with Create further down, readers and handlers
    // alike, are recorded here. A new reader needs an entry here as well as its cache line.
    VORN_MAILBOXITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Delete);
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, ReadTitle);
    FERROX_METHOD(builder, ReadSummary);
    FERROX_METHOD(builder, ReadTimeStamp);
    FERROX_METHOD(builder, ReadIsRead);
    FERROX_METHOD(builder, ReadMailType);
    FERROX_METHOD(builder, ReadResult);
    FERROX_METHOD(builder, ReadLeaderTrainingLevel);
    FERROX_METHOD(builder, ReadLeaderIconId);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, ReadShowAgentIcon);
    FERROX_METHOD(builder, HandleMailStatusChanged);
    FERROX_METHOD(builder, HandleDeleted);
    FERROX_METHOD(builder, HandleDeleteFailed);
}

// The mailbox, the play rules and a message list with a non-null first mail are required. The
// other arguments may be null, and the methods using them test for that: without an open action
// Open just marks mail, and without a screen command Delete runs unblocked.
ferrox::Ref<MailboxItemViewModel> MailboxItemViewModel::New(
    ferrox::Ref<System::Object> mailbox, ferrox::Ref<GameMailList> message,
    ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
    ferrox::Ref<MailTimeStampText> timeStampToString, ferrox::Ref<EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Action<ferrox::Ref<GameMailList>>> openMessage) {
    if (!dynamic_cast<Ops::IMailbox*>(mailbox.Get()))
        ferrox::corlib::ThrowArgumentNull("mailbox");
    // The first mail stands for the whole group in nearly every reader, so this check is what lets
    // them use First() without testing it.
    if (!message || message->Count() == 0 || !(*message)[0])
        ferrox::corlib::ThrowArgumentNull("message");
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    ferrox::Ref<MailboxItemViewModel> vm = ferrox::New<MailboxItemViewModel>();
    vm->_swipeOn = Holder<bool>::New(false);
    vm->_mailbox = std::move(mailbox);
    vm->_message = std::move(message);
    vm->_playInfo = ferrox::Ref<PlayRules>(rules);
    vm->_playOrders = std::move(playOrders);
    vm->_timeStampToString = std::move(timeStampToString);
    vm->_enableScreen = std::move(enableScreen);
    vm->_openMessage = std::move(openMessage);
    // The group's sums are taken once and kept, and the title, summary and result all read them,
    // so the three cannot disagree. With influence changes of 12 and -5 the total is 7, the
    // attacker has won, and the player reads that a duel was lost. A total of 0 counts as a win
    // for the player.
    if (dynamic_cast<Mailing::PvPReportMail*>(vm->First().Get())) {
        const Alliance::MailMessage::ReportTotals totals =
            Alliance::MailMessage::SumReports(*vm->_message);
        vm->_totalInfl = totals.influence;
        vm->_totalMoney = totals.money;
        vm->_attackerHasWon = totals.attackerWon();
    }
    // Subscribing comes last, after the fields are filled, so a status event cannot reach an entry
    // whose message list is still missing.
    MailboxOf(vm->_mailbox)
        .add_OnMailStatusChanged(
            Ops::MailStatusHandler::Create<&MailboxItemViewModel::HandleMailStatusChanged>(vm));
    return vm;
}

// The handler is built from the same method and object as in New, so that the mailbox can match it
// with the one it was given. The block is released as well, so an entry destroyed during a
// deletion does not leave the screen blocked.
void MailboxItemViewModel::OnDestroyed() {
    if (_mailbox)
        MailboxOf(_mailbox).remove_OnMailStatusChanged(
            Ops::MailStatusHandler::Create<&MailboxItemViewModel::HandleMailStatusChanged>(
                ferrox::Ref<MailboxItemViewModel>(this)));
    m_Block.Release();
    IMailboxItemViewModel::OnDestroyed();
}

void MailboxItemViewModel::HandleMailStatusChanged(GameMailRef mail) {
    // Compares object identity, not message ids, so the event must carry the same mail object this
    // entry holds.
    if (mail.Get() == First().Get())
        SignalStuffThatChanged();
}

ferrox::StringRef MailboxItemViewModel::ReadTitle() {
    // The flag is told from the attacker's side and the text from the player's, so the attacker
    // winning gives the lost text. ReadResult turns it round in the same way.
    if (dynamic_cast<Mailing::PvPReportMail*>(First().Get()))
        return Strings::GetString(_attackerHasWon ? "IDS_YOU_LOST_A_DUEL" : "IDS_YOU_WON_A_DUEL");
    return First()->GetTitle();
}

ferrox::StringRef MailboxItemViewModel::ReadSummary() {
    auto* report = dynamic_cast<Mailing::PvPReportMail*>(First().Get());
    if (!report)
        return Alliance::MailMessage::ShownMailSummary(*First());
    // Rebuilds the totals from the stored sums, so reading the summary again does not walk through
    // the reports.
    Alliance::MailMessage::ReportTotals totals;
    totals.influence = _totalInfl;
    totals.money = _totalMoney;
    return Alliance::MailMessage::ReportSummaryText(*report, _message->Count(), totals);
}

ferrox::StringRef MailboxItemViewModel::ReadTimeStamp() {
    // The stamp comes from the last mail in the list, unlike the title and the type, which come
    // from the first.
    const System::DateTime oldest = (*_message)[_message->Count() - 1]->timestamp;
    // An injected formatter takes priority; MailAgeText is the fallback and measures against the
    // clock of the play rules, not the device's own.
    if (_timeStampToString)
        return _timeStampToString->Invoke(oldest);
    return MailAgeText(_playInfo->DateTimeUtcNow(), oldest);
}

// One unread mail is enough to show the whole group as unread.
bool MailboxItemViewModel::ReadIsRead() {
    for (std::int32_t i = 0; i < _message->Count(); ++i)
        if (!(*_message)[i]->isRead)
            return false;
    return true;
}

// The kind is found by trying the mail types in turn, and the first match wins. A mail of an
// unlisted type throws with its class name in the message, so a new mail class needs a branch here
// before it can be listed.
MailType MailboxItemViewModel::ReadMailType() {
    Mailing::GameMail* mail = First().Get();
    if (dynamic_cast<Mailing::PvPReportMail*>(mail))
        return MailType::PvPReport;
    if (dynamic_cast<Mailing::AllianceMail*>(mail))
        return MailType::AllianceMail;
    if (dynamic_cast<Mailing::LeaderboardMail*>(mail))
        return MailType::LeaderboardGeneral;
    if (dynamic_cast<Mailing::NotificationMail*>(mail))
        return MailType::NotificationMail;
    if (dynamic_cast<Mailing::ShareInfusionMail*>(mail))
        return MailType::Boss;
    ferrox::Throw<System::NotImplementedException>("Unkonwn mail type! " +
                                                   std::string(mail->GetClass()->name));
}

Result MailboxItemViewModel::ReadResult() {
    if (!dynamic_cast<Mailing::PvPReportMail*>(First().Get()))
        return Result::None;
    return _attackerHasWon ? Result::Loose : Result::Win;
}

std::int32_t MailboxItemViewModel::ReadLeaderTrainingLevel() {
    Mailing::GameMail* mail = First().Get();
    if (auto* invite = dynamic_cast<Mailing::AllianceInviteMail*>(mail))
        return invite->trainintLevel;
    if (auto* report = dynamic_cast<Mailing::PvPReportMail*>(mail))
        return report->trainintLevel;
    if (auto* help = dynamic_cast<Mailing::ShareInfusionMail*>(mail))
        return help->trainingLevel;
    return 5;
}

ferrox::StringRef MailboxItemViewModel::ReadLeaderIconId() {
    if (auto* agent = SenderAgentOf(First().Get()))
        return agent->icon;
    // Used for mails without a sender agent, so the view gets a portrait id even then.
    return ferrox::NewString(kDefaultPortrait);
}

Rarity MailboxItemViewModel::ReadRarity() {
    if (auto* agent = SenderAgentOf(First().Get()))
        return agent->rarity;
    return Rarity::Common;
}

bool MailboxItemViewModel::ReadShowAgentIcon() {
    // Depends on the kind and not on whether a sender agent exists: an alliance mail without one
    // still shows an icon, with the default portrait from ReadLeaderIconId.
    return !dynamic_cast<Mailing::NotificationMail*>(First().Get());
}

// Defines a property method that wraps a reader of this class in Cache. The reader has to be a
// member function returning exactly T_, because the delegate is created from its address.
#define VORN_ENTRY_CACHE(T_, Name_, Reader_)                                                       \
    Readable<T_> MailboxItemViewModel::Name_() {                                                   \
        return Cache<T_>(System::Func<T_>::Create<&MailboxItemViewModel::Reader_>(                 \
            ferrox::Ref<MailboxItemViewModel>(this)));                                             \
    }
VORN_ENTRY_CACHE(ferrox::StringRef, title, ReadTitle)
VORN_ENTRY_CACHE(ferrox::StringRef, summary, ReadSummary)
VORN_ENTRY_CACHE(ferrox::StringRef, timeStamp, ReadTimeStamp)
VORN_ENTRY_CACHE(bool, isRead, ReadIsRead)
VORN_ENTRY_CACHE(MailType, mailType, ReadMailType)
VORN_ENTRY_CACHE(Result, result, ReadResult)
VORN_ENTRY_CACHE(std::int32_t, leaderTrainingLevel, ReadLeaderTrainingLevel)
VORN_ENTRY_CACHE(ferrox::StringRef, leaderIconId, ReadLeaderIconId)
VORN_ENTRY_CACHE(Rarity, rarity, ReadRarity)
VORN_ENTRY_CACHE(bool, showAgentIcon, ReadShowAgentIcon)
#undef VORN_ENTRY_CACHE

Readable<bool> MailboxItemViewModel::canDelete() {
    return Cache<bool>(System::Func<bool>::Static(&MailboxItemViewModel::ReadTrue));
}

// Opens the whole group first and then marks its mails as read, so a failure to mark does not keep
// the mail from opening. The mark requests use the do-nothing handlers; a resulting change comes
// back through HandleMailStatusChanged.
void MailboxItemViewModel::Open() {
    // The open action runs outside code that may drop the last reference to this entry. The local
    // reference keeps the object alive until the method returns.
    const ferrox::Ref<MailboxItemViewModel> keep(this);
    // The action is copied to a local reference, so it survives the call even if the field is
    // cleared meanwhile.
    if (ferrox::Ref<System::Action<ferrox::Ref<GameMailList>>> open = _openMessage)
        open->Invoke(_message);
    if (First()->isRead)
        return;
    for (std::int32_t i = 0; i < _message->Count(); ++i)
        MailboxOf(_mailbox).MarkAsRead((*_message)[i], true, NothingDone(), NothingFailed());
}

// For a leaderboard mail the reward is claimed before the mail goes, since the mail is what names
// it. The claim is sent only if the play state still lists that reward as pending. If the orders
// service, the reward or the state is missing, the claim is skipped and the deletion goes ahead.
void MailboxItemViewModel::Delete() {
    const ferrox::Ref<MailboxItemViewModel> keep(this);
    if (auto* leaderboard = dynamic_cast<Mailing::LeaderboardMail*>(First().Get()))
        if (auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_playOrders.Get()))
            if (leaderboard->reward)
                if (auto state = _playInfo->GetPlayState())
                    if (state->leaderboardRewards &&
                        state->leaderboardRewards->Contains(leaderboard->reward))
                        orders->RewardLeaderboard(leaderboard->reward);
    // A held block means that a deletion of this entry is still waiting for its answer.
    if (m_Block.IsHeld())
        return;
    // Taken before the request is sent: if a handler ran during the call and the block were taken
    // afterwards, nothing would be left to release it.
    if (_enableScreen)
        m_Block = Common::ScreenBlock::Take(_enableScreen);
    // Both outcomes lead to a handler that releases the block.
    MailboxOf(_mailbox).Delete(
        First(), Ops::MailFinished::Create<&MailboxItemViewModel::HandleDeleted>(keep),
        Ops::MailFailed::Create<&MailboxItemViewModel::HandleDeleteFailed>(keep));
}

// Only gives the screen back. The entry is not removed here; the list follows the mailbox's own
// change event, handled in MailboxViewModel.
void MailboxItemViewModel::HandleDeleted() {
    m_Block.Release();
}

void MailboxItemViewModel::HandleDeleteFailed(ferrox::Ref<System::Exception>) {
    // The entry stays; the screen comes back.
    m_Block.Release();
}

// --- the screen

VORN_DESCRIBE_SHELL_DELEGATE(MailboxViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MailboxAppearanceFactory)

FERROX_DESCRIBE(IMailboxViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(MailboxViewModel) {
    // As with the entry, instance methods bound with Create are recorded here, while SameEntry and
    // DestroyItem are static and bound with Static.
    VORN_MAILBOXVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MarkAllMessagesAsRead);
    FERROX_METHOD(builder, DeleteReadMessages);
    FERROX_METHOD(builder, FetchMoreMessages);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ReadTotalUnread);
    FERROX_METHOD(builder, ReadUnreadReports);
    FERROX_METHOD(builder, ReadUnreadNotices);
    FERROX_METHOD(builder, ReadHaveMessages);
    FERROX_METHOD(builder, ReadCanMarkAll);
    FERROX_METHOD(builder, ReadCanDeleteRead);
    FERROX_METHOD(builder, QueryEntries);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, HandleChanged);
    FERROX_METHOD(builder, HandleMailStatusChanged);
    FERROX_METHOD(builder, HandleFetched);
    FERROX_METHOD(builder, HandleFetchFailed);
    FERROX_METHOD(builder, HandleBulkDone);
    FERROX_METHOD(builder, HandleMarkFailed);
    FERROX_METHOD(builder, HandleDeleteFailed);
    FERROX_METHOD(builder, HandleOperationsTerminated);
}

// The mailbox, the combined mail and the item factory are required, and the first two are also
// checked for type, so later reference casts on them hold. Audio, queue, close action, message
// dialog and screen command may be null, and their uses are guarded.
ferrox::Ref<MailboxViewModel> MailboxViewModel::New(
    ferrox::Ref<System::Object> mailbox, ferrox::Ref<System::Object> combinedMail,
    ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Object> mainQueue,
    ferrox::Ref<System::Action<>> close, ferrox::Ref<MailboxItemViewModelFactory> itemFactory,
    ferrox::Ref<MessageDialogCommand> showMessage, ferrox::Ref<EnableScreenCommand> enableScreen) {
    if (!dynamic_cast<Ops::IMailbox*>(mailbox.Get()))
        ferrox::corlib::ThrowArgumentNull("mailbox");
    if (!dynamic_cast<Services::CombinedMail*>(combinedMail.Get()))
        ferrox::corlib::ThrowArgumentNull("combinedMail");
    if (!itemFactory)
        ferrox::corlib::ThrowArgumentNull("itemFactory");
    ferrox::Ref<MailboxViewModel> vm = ferrox::New<MailboxViewModel>();
    vm->_operations = ClientKit::Operations::OperationSet::New();
    vm->_mailCategory = Holder<MailboxCategory>::New(MailboxCategory::Reports);
    vm->_isFetching = Holder<bool>::New(false);
    vm->_mailbox = std::move(mailbox);
    vm->_combinedMail = std::move(combinedMail);
    vm->_audioManager = std::move(audioManager);
    vm->_mainQueue = std::move(mainQueue);
    vm->_close = std::move(close);
    vm->_itemFactory = std::move(itemFactory);
    vm->_showMessage = std::move(showMessage);
    vm->_enableScreen = std::move(enableScreen);
    // From here on a change of category, of the mail list or of a mail's status refreshes the
    // cached values. These subscriptions hold until OnDestroyed removes them, and the fields they
    // depend on are already filled.
    vm->_mailCategory->add_onValueChanged(
        System::Action<>::Create<&MailboxViewModel::HandleChanged>(vm));
    MailboxOf(vm->_mailbox)
        .add_OnMailChanged(Ops::MailChangedHandler::Create<&MailboxViewModel::HandleChanged>(vm));
    MailboxOf(vm->_mailbox)
        .add_OnMailStatusChanged(
            Ops::MailStatusHandler::Create<&MailboxViewModel::HandleMailStatusChanged>(vm));
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    return vm;
}

// Undoes the subscriptions from New, then deals with work still under way. The local reference
// gives the handlers built here the same target as the ones being removed.
void MailboxViewModel::OnDestroyed() {
    const ferrox::Ref<MailboxViewModel> self(this);
    if (_mailCategory)
        _mailCategory->remove_onValueChanged(
            System::Action<>::Create<&MailboxViewModel::HandleChanged>(self));
    if (_mailbox) {
        MailboxOf(_mailbox).remove_OnMailChanged(
            Ops::MailChangedHandler::Create<&MailboxViewModel::HandleChanged>(self));
        MailboxOf(_mailbox).remove_OnMailStatusChanged(
            Ops::MailStatusHandler::Create<&MailboxViewModel::HandleMailStatusChanged>(self));
    }
    // Fetches still out are stopped, the screen held until they have; the blocks of bulk
    // requests still out are given back.
    auto* operations = dynamic_cast<ClientKit::Operations::OperationSet*>(_operations.Get());
    // A finalized set has nothing left to stop. Otherwise the block is taken before Terminate, so
    // the terminated handler finds it even if it is called at once. It has its own field because
    // m_Blocks is cleared just below and would give it back too early.
    if (operations && operations->Status() != ClientKit::Operations::OperationStatus::Finalized) {
        if (_enableScreen)
            m_TerminationBlock = Common::ScreenBlock::Take(_enableScreen);
        operations->Terminate(ClientKit::Operations::TerminatedHandler::Create<
                              &MailboxViewModel::HandleOperationsTerminated>(self));
    }
    // Bulk requests may still answer after this; their handlers then find the list empty, and
    // ReleaseOneBlock does nothing.
    m_Blocks.clear();
    IMailboxViewModel::OnDestroyed();
}

// Can arrive after the screen's view model was destroyed, so it touches nothing but the block that
// was taken for it.
void MailboxViewModel::HandleOperationsTerminated(ferrox::Ref<System::Object>) {
    m_TerminationBlock.Release();
}

// Serves two sources, the selected category and the mailbox's list of mails, as both change what
// the screen shows.
void MailboxViewModel::HandleChanged() {
    SignalStuffThatChanged();
}

void MailboxViewModel::HandleMailStatusChanged(GameMailRef) {
    // Refreshes for any mail, unlike an entry's handler, because the unread counts cover the whole
    // inbox.
    SignalStuffThatChanged();
}

std::int32_t MailboxViewModel::ReadTotalUnread() {
    return MailboxOf(_mailbox).GetInboxUnread();
}
std::int32_t MailboxViewModel::ReadUnreadReports() {
    return MailboxOf(_mailbox).GetInboxUnreadByCategory(MailCategory::Reports);
}
std::int32_t MailboxViewModel::ReadUnreadNotices() {
    return MailboxOf(_mailbox).GetInboxUnreadByCategory(MailCategory::Notifications);
}
bool MailboxViewModel::ReadHaveMessages() {
    // Asks the same combined list that QueryEntries hands to the items, so the empty-mailbox state
    // and the shown list agree.
    const auto list = dynamic_cast<Services::CombinedMail&>(*_combinedMail).GetCombinedList();
    return list && list->Count() > 0;
}
bool MailboxViewModel::ReadCanMarkAll() {
    // Adds up the unread counts of the three bulk categories. With 0 boss mails, 3 notifications
    // and 2 reports unread the sum is 5 and the button is enabled. MarkAllMessagesAsRead tests the
    // same counts one category at a time.
    std::int32_t unread = 0;
    for (MailboxCategory category : kBulkOrder)
        unread += MailboxOf(_mailbox).GetInboxUnreadByCategory(MapCategoryToModel(category));
    return unread != 0;
}
bool MailboxViewModel::ReadCanDeleteRead() {
    // Counts the mails in the lists DeleteReadMessages looks at, so the answer is true when at
    // least one category there would get a request. A null list counts as empty.
    std::int32_t count = 0;
    for (MailboxCategory category : kBulkOrder)
        if (auto list = MailboxOf(_mailbox).GetInboxByCategory(MapCategoryToModel(category)))
            count += list->Count();
    return count != 0;
}

// The screen's counterpart of the entry's cache macro. It is undefined after use, which keeps the
// short helper name local to this block.
#define VORN_MAILBOX_CACHE(T_, Name_, Reader_)                                                     \
    Readable<T_> MailboxViewModel::Name_() {                                                       \
        return Cache<T_>(System::Func<T_>::Create<&MailboxViewModel::Reader_>(                     \
            ferrox::Ref<MailboxViewModel>(this)));                                                 \
    }
VORN_MAILBOX_CACHE(std::int32_t, totalUnreadCount, ReadTotalUnread)
VORN_MAILBOX_CACHE(std::int32_t, unreadReportsCount, ReadUnreadReports)
VORN_MAILBOX_CACHE(std::int32_t, unreadNoticesCount, ReadUnreadNotices)
VORN_MAILBOX_CACHE(bool, haveMessages, ReadHaveMessages)
VORN_MAILBOX_CACHE(bool, canMarkAllMessagesAsRead, ReadCanMarkAll)
VORN_MAILBOX_CACHE(bool, canDeleteReadMessages, ReadCanDeleteRead)
#undef VORN_MAILBOX_CACHE

ferrox::Ref<EntryList> MailboxViewModel::QueryEntries() {
    // A null combined list is replaced with an empty one, so the collection built in items() is
    // given a list to compare in either case.
    ferrox::Ref<EntryList> list =
        dynamic_cast<Services::CombinedMail&>(*_combinedMail).GetCombinedList();
    return list ? list : EntryList::New();
}

ferrox::Ref<IMailboxItemViewModel>
MailboxViewModel::MakeItem(ferrox::Ref<Services::CombinedMailItem> entry) {
    // The mails are copied into a new list, so the entry's view model keeps its own group even if
    // the combined list is later rebuilt. A missing entry gives an empty list, and the factory
    // decides what to do with it.
    ferrox::Ref<GameMailList> mails = GameMailList::New();
    if (entry && entry->mail)
        for (std::int32_t i = 0; i < entry->mail->Count(); ++i)
            mails->Add((*entry->mail)[i]);
    return _itemFactory->Invoke(mails);
}

// Decides whether two entries are the same row, by the message id of their first mail. Two null
// entries match, and a null never matches a real one.
bool MailboxViewModel::SameEntry(ferrox::Ref<Services::CombinedMailItem> a,
                                 ferrox::Ref<Services::CombinedMailItem> b) {
    if (!a || !b)
        return a.Get() == b.Get();
    const System::String* x = EntryId(*a);
    const System::String* y = EntryId(*b);
    // Ids are compared by their text, as two loads of one mail may hold separate strings. If
    // either id is missing, the pointers are compared, which is true only when both are missing.
    return x && y ? x->View() == y->View() : x == y;
}

void MailboxViewModel::DestroyItem(ferrox::Ref<IMailboxItemViewModel> item) {
    // An entry leaving the list has to be destroyed and not just dropped, as its OnDestroyed is
    // what unsubscribes it from the mailbox.
    if (item)
        item->Destroy();
}

// Builds the list of rows from four parts: a query for the current entries, a test for sameness, a
// factory for new rows and a remover for rows that went away. Rows matched by SameEntry can be
// kept, so an update need not rebuild the whole list.
ferrox::Ref<IMailboxViewModel::Items> MailboxViewModel::items() {
    const ferrox::Ref<MailboxViewModel> self(this);
    return CacheCollection<ferrox::Ref<Services::CombinedMailItem>,
                           ferrox::Ref<IMailboxItemViewModel>>(
        Items::Query::Create<&MailboxViewModel::QueryEntries>(self),
        Items::Comparer::Static(&MailboxViewModel::SameEntry),
        Items::Factory::Create<&MailboxViewModel::MakeItem>(self),
        Items::Remover::Static(&MailboxViewModel::DestroyItem));
}

// The blocks are interchangeable, so an answer removes the last one whichever category it belongs
// to; what matters is that the number held matches the number of open requests. The empty check
// covers requests sent without a screen command and answers that arrive after OnDestroyed.
void MailboxViewModel::ReleaseOneBlock() {
    if (!m_Blocks.empty())
        m_Blocks.pop_back();
}

std::int32_t MailboxViewModel::HeldBlocks() const {
    return static_cast<std::int32_t>(m_Blocks.size());
}

void MailboxViewModel::HandleBulkDone() {
    ReleaseOneBlock();
}

void MailboxViewModel::HandleMarkFailed(ferrox::Ref<System::Exception>) {
    // The screen is given back before the message appears, so that the dialog is not shown under
    // this request's own block. Each category reports separately, so two failed categories show
    // two messages.
    ReleaseOneBlock();
    if (ferrox::Ref<MessageDialogCommand> show = _showMessage)
        show->Invoke(Strings::GetString("IDS_ERROR"),
                     Strings::GetString("IDS_CANT_MARK_ALL_MESSAGES_AS_READ"),
                     System::Action<>::Static([] {}));
}

void MailboxViewModel::HandleDeleteFailed(ferrox::Ref<System::Exception>) {
    ReleaseOneBlock();
    if (ferrox::Ref<MessageDialogCommand> show = _showMessage)
        show->Invoke(Strings::GetString("IDS_ERROR"),
                     Strings::GetString("IDS_CANT_DELETE_ALL_READ_MESSAGES"),
                     System::Action<>::Static([] {}));
}

// Sends one request for each category that has unread mail, each with its own block. With 0 boss
// mails, 3 notifications and 2 reports unread, two requests go out and two blocks are held, and
// the screen is free once both have been answered in either way.
void MailboxViewModel::MarkAllMessagesAsRead() {
    const ferrox::Ref<MailboxViewModel> keep(this);
    for (MailboxCategory category : kBulkOrder) {
        const MailCategory model = MapCategoryToModel(category);
        if (MailboxOf(_mailbox).GetInboxUnreadByCategory(model) <= 0)
            continue;
        // Pushed before the request, so that an answer during the call finds its block. Taken
        // afterwards, that block would stay in the list with no answer left to remove it.
        if (_enableScreen)
            m_Blocks.push_back(Common::ScreenBlock::Take(_enableScreen));
        MailboxOf(_mailbox).MarkAllAsRead(
            model, Ops::MailFinished::Create<&MailboxViewModel::HandleBulkDone>(keep),
            Ops::MailFailed::Create<&MailboxViewModel::HandleMarkFailed>(keep));
    }
}

// Follows the pattern of MarkAllMessagesAsRead, but skips a category when its inbox list is empty.
// The mailbox selects the read mails itself; only the category is passed.
void MailboxViewModel::DeleteReadMessages() {
    const ferrox::Ref<MailboxViewModel> keep(this);
    for (MailboxCategory category : kBulkOrder) {
        const MailCategory model = MapCategoryToModel(category);
        auto list = MailboxOf(_mailbox).GetInboxByCategory(model);
        if (!list || list->Count() == 0)
            continue;
        if (_enableScreen)
            m_Blocks.push_back(Common::ScreenBlock::Take(_enableScreen));
        MailboxOf(_mailbox).DeleteAllRead(
            model, Ops::MailFinished::Create<&MailboxViewModel::HandleBulkDone>(keep),
            Ops::MailFailed::Create<&MailboxViewModel::HandleDeleteFailed>(keep));
    }
}

void MailboxViewModel::FetchMoreMessages() {
    // One fetch at a time: further requests are dropped, not queued, until HandleFetched or
    // HandleFetchFailed clears the flag.
    if (_isFetching->get_value())
        return;
    const ferrox::Ref<MailboxViewModel> keep(this);
    // Set before the fetch starts. If the answer came during the call, setting it afterwards would
    // leave it on and block later fetches.
    _isFetching->set_value(true);
    ObjectRef operation = MailboxOf(_mailbox).FetchInboxNext(
        MapCategoryToModel(_mailCategory->get_value()),
        Ops::MailFinished::Create<&MailboxViewModel::HandleFetched>(keep),
        Ops::MailFailed::Create<&MailboxViewModel::HandleFetchFailed>(keep));
    if (!operation)
        return;
    if (auto* operations = dynamic_cast<ClientKit::Operations::OperationSet*>(_operations.Get())) {
        // A finalized set is replaced with a new one, so the fetch joins a set that OnDestroyed
        // will still terminate.
        if (operations->Status() == ClientKit::Operations::OperationStatus::Finalized)
            _operations = ClientKit::Operations::OperationSet::New();
        // The field is read again because the replacement above leaves the local pointer on the
        // old set.
        dynamic_cast<ClientKit::Operations::OperationSet&>(*_operations).Add(operation);
    }
    // Queued after joining the set, so a fetch waiting in the queue can already be stopped by
    // OnDestroyed.
    if (auto* queue = dynamic_cast<ClientKit::Operations::IOperationsQueue*>(_mainQueue.Get()))
        queue->Enqueue(operation);
}

void MailboxViewModel::HandleFetched() {
    // Clearing the flag allows the next fetch, and the signal then refreshes the counts and the
    // list with the new mails.
    _isFetching->set_value(false);
    SignalStuffThatChanged();
}

void MailboxViewModel::HandleFetchFailed(ferrox::Ref<System::Exception>) {
    // A failed fetch changes no mail, so nothing is signalled and no message is shown; the user
    // can simply ask again.
    _isFetching->set_value(false);
}

void MailboxViewModel::Close() {
    // The local copy keeps the action alive while it runs, since closing may destroy this view
    // model.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox
