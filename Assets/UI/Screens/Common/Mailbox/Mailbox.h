// The mailbox screen: one entry per mail, defence reports grouped by attacker; opening an entry
// shows it in the mail message screen and marks its mails read; the bulk buttons mark all read
// and delete the read mail; reaching the list's end fetches the next page (one fetch at a
// time). A bulk or single deletion gives the screen back however it ends.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Mail/GameMails.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Mailbox/MailMessage.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <cstdint>
#include <vector>

namespace Vorn::Tarnwick::Services {
// Only declared, because this header names the type just as an argument of Ref, delegate and
// collection types. Code that reads an entry's members needs the full definition.
class CombinedMailItem;
}
// Declared at global scope on purpose: the view's field list names ::UIVirtualScrollView and
// ::UIVirtualGrid. The same declarations inside the mailbox namespace would introduce two
// different types, and the fields would no longer match.
class UIVirtualScrollView;
class UIVirtualGrid;

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox {

// The dotted form of the C++ namespace around it. A rename of that namespace does not reach this
// string, so the two have to be changed together.
inline constexpr const char* kMailboxNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox";
inline constexpr const char* kMailboxState = "MailboxUIState";
inline constexpr const char* kMailboxPrefab = "MailboxView";
inline constexpr const char* kDefaultPortrait = "agent_pic_dorin_vaskel";

using Alliance::MailMessage::GameMailList;
using Alliance::MailMessage::GameMailRef;
// The read-only side of an observable value. A getter that returns Readable lets its caller read,
// while one that returns a Ref to a Holder hands over the value's owner, which can also be
// written.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using MailCategory = Tarnwick::Game::Model::Mailing::MailCategory;

// The numbers are fixed because MapCategoryToModel accepts exactly 0 to 2. A new category needs a
// mapping there as well, or it ends in the "Unknown category" exception.
enum class MailboxCategory : std::int32_t { Reports = 0, Notifications = 1, Boss = 2 };
FERROX_ENUM(MailboxCategory);
// What one entry is, as opposed to the tab it is listed under. The numbers do not line up with
// MailboxCategory: Boss is 4 here but 2 there, and 1 is AllianceMail here but Notifications there,
// so a value must never be cast from one enum to the other.
enum class MailType : std::int32_t {
    PvPReport = 0,
    AllianceMail = 1,
    LeaderboardGeneral = 2,
    NotificationMail = 3,
    Boss = 4
};
FERROX_ENUM(MailType);
// None is 0, so a zero-initialised Result stands for no outcome and not for a win.
enum class Result : std::int32_t { None = 0, Win = 1, Loose = 2 };
FERROX_ENUM(Result);

// NotImplementedException "Unknown category" outside 0 to 2.
MailCategory MapCategoryToModel(MailboxCategory category);

// What a list row may know of its entry. MailboxItemView is typed on this interface and the item
// factory returns it, so another implementation can take the place of MailboxItemViewModel without
// a change to the view.
class IMailboxItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMailboxItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMailboxItemViewModel() = default;
    virtual Readable<ferrox::StringRef> title() = 0;
    virtual Readable<ferrox::StringRef> summary() = 0;
    virtual Readable<ferrox::StringRef> timeStamp() = 0;
    virtual Readable<bool> isRead() = 0;
    virtual Readable<MailType> mailType() = 0;
    virtual Readable<Result> result() = 0;
    // Handed out as a Holder, unlike the Readable properties around it, so the row can write the
    // swipe state as well as follow it.
    virtual ferrox::Ref<Holder<bool>> swipeOn() = 0;
    virtual Readable<bool> canDelete() = 0;
    virtual Readable<std::int32_t> leaderTrainingLevel() = 0;
    virtual Readable<ferrox::StringRef> leaderIconId() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> showAgentIcon() = 0;
    // Takes no mail argument: an entry stands for its whole list of mails, and both actions
    // concern the entry as a unit.
    virtual void Delete() = 0;
    virtual void Open() = 0;
};

// (a UTC time stamp) → how long ago it was, as the list shows it.
VORN_SHELL_DELEGATE(MailTimeStampText, ferrox::StringRef, System::DateTime)
// (the entry's mails) → its view model.
VORN_SHELL_DELEGATE(MailboxItemViewModelFactory, ferrox::Ref<IMailboxItemViewModel>,
                    ferrox::Ref<GameMailList>)

#define VORN_MAILBOXITEMVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>, _message,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<                                                                  \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>>>,       \
      _openMessage, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::MailTimeStampText>,              \
      _timeStampToString, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(std::int32_t, _totalInfl, ferrox::kFieldPrivate)                                             \
    F(std::int32_t, _totalMoney, ferrox::kFieldPrivate)                                            \
    F(bool, _attackerHasWon, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Holder<bool>>, _swipeOn,         \
      ferrox::kFieldPrivate)

class MailboxItemViewModel final : public IMailboxItemViewModel {
    // Wraps a list of mails, not a single one, since grouped defence reports share a row. Create
    // it through New, which checks the required arguments; the default constructor checks nothing
    // and leaves an object without mails.
    FERROX_CLASS(MailboxItemViewModel, IMailboxItemViewModel)
public:
    // Expands the field list above into member declarations, so a new field belongs in the list
    // and not here. New takes playInfo as a plain Object but the field is typed PlayRules, so the
    // type has to be narrowed on the way in. _mailbox and _playOrders keep the Object type and
    // need a cast before use.
    VORN_MAILBOXITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MailboxItemViewModel() = default;
    // mailbox (an IMailbox), message (not empty) and playInfo (the play rules) are required
    // (ArgumentNullException); the rest may be null.
    static ferrox::Ref<MailboxItemViewModel>
    New(ferrox::Ref<System::Object> mailbox, ferrox::Ref<GameMailList> message,
        ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<MailTimeStampText> timeStampToString,
        ferrox::Ref<EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Action<ferrox::Ref<GameMailList>>> openMessage);

    Readable<ferrox::StringRef> title() override;
    Readable<ferrox::StringRef> summary() override;
    Readable<ferrox::StringRef> timeStamp() override;
    Readable<bool> isRead() override;
    Readable<MailType> mailType() override;
    Readable<Result> result() override;
    // Returns the stored holder itself, not a copy, so each caller shares the same swipe state and
    // a write by one is seen by the others.
    ferrox::Ref<Holder<bool>> swipeOn() override { return _swipeOn; }
    Readable<bool> canDelete() override;
    Readable<std::int32_t> leaderTrainingLevel() override;
    Readable<ferrox::StringRef> leaderIconId() override;
    Readable<Rarity> rarity() override;
    Readable<bool> showAgentIcon() override;
    // The result comes later, through HandleDeleted or HandleDeleteFailed. The screen is blocked
    // in the meantime, so both endings have to release m_Block; one that did not would leave the
    // player with a dead screen.
    void Delete() override;
    // _openMessage takes a GameMailList, so the whole entry is passed on and not just its first
    // mail: a row that groups three reports opens with all three. The action may be null, as New
    // allows it.
    void Open() override;

    // Gives out the entry's own list reference. Callers must not empty it, because First() indexes
    // the same list.
    ferrox::Ref<GameMailList> mails() const { return _message; }
    ferrox::StringRef ReadTitle();
    ferrox::StringRef ReadSummary();
    // Needs _timeStampToString, which New allows to be null. By the rule given for MailAgeText, a
    // stamp 125 minutes old reads "2h 5m ago", one exactly an hour old still takes the
    // minutes-only form because it is not more than an hour, and one 24 hours old already shows as
    // a date.
    ferrox::StringRef ReadTimeStamp();
    bool ReadIsRead();
    MailType ReadMailType();
    Result ReadResult();
    // Static and constant: it gives true whatever the entry's mails or their state are.
    static bool ReadTrue() { return true; }
    std::int32_t ReadLeaderTrainingLevel();
    ferrox::StringRef ReadLeaderIconId();
    Rarity ReadRarity();
    bool ReadShowAgentIcon();
    // Receives a single mail, whereas an entry can hold several, so the mail that changed need not
    // be the one First() returns.
    void HandleMailStatusChanged(GameMailRef mail);
    void HandleDeleted();
    void HandleDeleteFailed(ferrox::Ref<System::Exception> error);

protected:
    void OnDestroyed() override;

private:
    // Reads element 0 without a check of its own. This rests on New refusing an empty list and on
    // the list never being emptied afterwards.
    GameMailRef First() const { return (*_message)[0]; }
    // One block per entry, enough for the single deletion an entry can have under way. It is a
    // plain C++ member outside the field list, so expansions of that list do not see it.
    Common::ScreenBlock m_Block;
};

// The contract between the screen and its data. Items ties each CombinedMailItem to one item view
// model, so the list is described in terms of combined entries and not of single mails.
class IMailboxViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMailboxViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    using Items = UIIoC::Common::ViewModels::DelegateCollection<
        ferrox::Ref<::Vorn::Tarnwick::Services::CombinedMailItem>,
        ferrox::Ref<IMailboxItemViewModel>>;
    IMailboxViewModel() = default;
    // A writable Holder: the chosen tab is set by writing to it, and whoever holds the same
    // reference sees the change.
    virtual ferrox::Ref<Holder<MailboxCategory>> mailCategory() = 0;
    virtual Readable<std::int32_t> totalUnreadCount() = 0;
    virtual Readable<std::int32_t> unreadReportsCount() = 0;
    virtual Readable<std::int32_t> unreadNoticesCount() = 0;
    virtual Readable<bool> haveMessages() = 0;
    virtual ferrox::Ref<Items> items() = 0;
    virtual Readable<bool> canMarkAllMessagesAsRead() = 0;
    virtual void MarkAllMessagesAsRead() = 0;
    virtual Readable<bool> canDeleteReadMessages() = 0;
    virtual void DeleteReadMessages() = 0;
    virtual void SelectCategory() = 0;
    virtual Readable<bool> isFetching() = 0;
    virtual void FetchMoreMessages() = 0;
    virtual void Close() = 0;
};

// The services are stored as plain Object references, so the compiler cannot tell them apart. In
// New, mailbox, combinedMail, audioManager and mainQueue stand side by side with the same type,
// and two swapped arguments would still compile. _operations has no parameter in New, so it does
// not come from the caller.
#define VORN_MAILBOXVIEWMODEL_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _combinedMail, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::MailboxItemViewModelFactory>,    \
      _itemFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _operations, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _mainQueue, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Holder<                          \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::MailboxCategory>>,                       \
      _mailCategory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Holder<bool>>, _isFetching,      \
      ferrox::kFieldPrivate)

// Holds the screen's state and starts its server-bound work. Each operation reports back through a
// Handle method, with separate ones for success and failure, and the screen blocks taken for bulk
// work are counted so that overlapping operations do not free the screen too early.
class MailboxViewModel final : public IMailboxViewModel {
    FERROX_CLASS(MailboxViewModel, IMailboxViewModel)
public:
    // As with the item view model, the fields come from the list above. The screen blocks are not
    // part of it and are declared separately at the end of the class.
    VORN_MAILBOXVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MailboxViewModel() = default;
    // mailbox (an IMailbox), combinedMail (a CombinedMail) and itemFactory are required
    // (ArgumentNullException); audioManager, mainQueue (an IOperationsQueue), close,
    // showMessage and enableScreen may be null.
    static ferrox::Ref<MailboxViewModel>
    New(ferrox::Ref<System::Object> mailbox, ferrox::Ref<System::Object> combinedMail,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Object> mainQueue,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<MailboxItemViewModelFactory> itemFactory,
        ferrox::Ref<MessageDialogCommand> showMessage,
        ferrox::Ref<EnableScreenCommand> enableScreen);

    ferrox::Ref<Holder<MailboxCategory>> mailCategory() override { return _mailCategory; }
    Readable<std::int32_t> totalUnreadCount() override;
    Readable<std::int32_t> unreadReportsCount() override;
    Readable<std::int32_t> unreadNoticesCount() override;
    Readable<bool> haveMessages() override;
    ferrox::Ref<Items> items() override;
    Readable<bool> canMarkAllMessagesAsRead() override;
    // Success comes back through HandleBulkDone, which bulk deletion shares, while failure has its
    // own HandleMarkFailed. The shared handler gets no argument, so it is not told which of the
    // two operations finished.
    void MarkAllMessagesAsRead() override;
    Readable<bool> canDeleteReadMessages() override;
    void DeleteReadMessages() override;
    // Has no effect. The category is held by the object that mailCategory() returns, and a change
    // of tab goes through that.
    void SelectCategory() override {}
    // Passes the private holder out as a Readable, so the view can follow the fetch state while
    // writing it stays with this class.
    Readable<bool> isFetching() override { return _isFetching; }
    // Can be asked for again while a page is still on its way, since the list's end may be reached
    // repeatedly. _isFetching marks the fetch that is out; if it stayed true after a failure, the
    // list would show a fetch that no longer runs, so both HandleFetched and HandleFetchFailed
    // matter here.
    void FetchMoreMessages() override;
    void Close() override;

    std::int32_t ReadTotalUnread();
    std::int32_t ReadUnreadReports();
    std::int32_t ReadUnreadNotices();
    bool ReadHaveMessages();
    bool ReadCanMarkAll();
    bool ReadCanDeleteRead();
    // The source side of Items. It returns entries that are already combined, so its length is the
    // number of rows and not of mails: five reports from one attacker and two other mails can give
    // three entries.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<Services::CombinedMailItem>>>
    QueryEntries();
    // Turns one combined entry into its row's view model. The factory behind it takes a
    // GameMailList, so the entry's mails are what crosses over, not the entry itself.
    ferrox::Ref<IMailboxItemViewModel> MakeItem(ferrox::Ref<Services::CombinedMailItem> entry);
    // Static, so it judges by the two entries alone and has no access to the category or the fetch
    // state of a particular view model.
    static bool SameEntry(ferrox::Ref<Services::CombinedMailItem> a,
                          ferrox::Ref<Services::CombinedMailItem> b);
    // The counterpart of MakeItem. Item view models are destroyed explicitly, so dropping the last
    // reference to one is not a substitute for this call.
    static void DestroyItem(ferrox::Ref<IMailboxItemViewModel> item);
    void HandleChanged();
    void HandleMailStatusChanged(GameMailRef mail);
    void HandleFetched();
    void HandleFetchFailed(ferrox::Ref<System::Exception> error);
    void HandleBulkDone();
    void HandleMarkFailed(ferrox::Ref<System::Exception> error);
    void HandleDeleteFailed(ferrox::Ref<System::Exception> error);
    // The fetches still out when the screen went have stopped: the screen is given back.
    void HandleOperationsTerminated(ferrox::Ref<System::Object> operations);
    // Const, so asking for the number of blocks releases none of them.
    std::int32_t HeldBlocks() const;

protected:
    void OnDestroyed() override;

private:
    // Gives back a single block, not all of them. With a mark-all and a deletion both under way
    // two blocks are held; the first to finish leaves one, and the screen stays blocked until the
    // second ends too. Each operation must therefore release exactly once, whether it succeeds or
    // fails.
    void ReleaseOneBlock();
    // A vector because several operations can hold the screen at once, in contrast to the single
    // m_Block of an entry.
    std::vector<Common::ScreenBlock> m_Blocks;
    // Kept apart from m_Blocks because it has a different end: it is given back by
    // HandleOperationsTerminated once the outstanding fetches have stopped, not by a bulk
    // operation finishing.
    Common::ScreenBlock m_TerminationBlock;
};

// The public fields are the row's widgets. The private ones are set by code: _iconBindingFactory
// and _rarityToColor match the two arguments of Setup, and _defaultColor is a plain colour value,
// not a reference.
#define VORN_MAILBOXITEMVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, SummaryLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::Transform>, NewIndicator, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UILabel>, TimeStampLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, resultSprite, ferrox::kFieldPublic)                                   \
    F(OndraEngine::Color, _defaultColor, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, AgentIconGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UILabel>, LeaderTrainingLevelLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<OndraEngine::GameObject>, MoneyIcon, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

// One row of the list. It keeps no mail data of its own; the Show methods receive finished values,
// so the same view can serve another entry once it is bound to a different view model.
class MailboxItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMailboxItemViewModel> {
    FERROX_CLASS(MailboxItemView, UIIoC::Common::Views::FerroxBehaviourView<IMailboxItemViewModel>)
public:
    VORN_MAILBOXITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MailboxItemView() = default;
    // The constructor takes no arguments, so the icon factory and the colour mapper arrive through
    // this call. It has to come before the row is wired to an entry with a portrait or a rarity to
    // show.
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Mappers::RarityToColor> rarityToColor);
    void ShowTitle(ferrox::StringRef text);
    void ShowSummary(ferrox::StringRef text);
    void ShowTimeStamp(ferrox::StringRef text);
    void ShowRead(bool read);
    // Takes both values because the row's look depends on the pair. When only one of them changes,
    // the other must be passed again with its current value.
    void SetMailType(MailType type, Result result);
    void ShowTrainingLevel(std::int32_t level);
    void ShowRarity(Rarity rarity);
    void ShowAgentIcon(bool show);

protected:
    void Wire() override;
};

// The first type is the result and the second the argument: a template row goes in and a row for
// the list comes out. MailboxView keeps the delegate in _mailboxItemViewFactory and the template
// in TemplateItem.
VORN_SHELL_DELEGATE(MailboxItemViewFactory, ferrox::Ref<MailboxItemView>,
                    ferrox::Ref<MailboxItemView>)

#define VORN_MAILBOXVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<UILabel>, CaptionLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIToggle>, ReportsToggle, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, ReportsCountLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIToggle>, NotificationsToggle, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, NotificationsCountLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, NoMessagesSign, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<::UIVirtualScrollView>, ScrollView, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::UIVirtualGrid>, Grid, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::MailboxItemView>, TemplateItem,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::Transform>, FetchingIndicator, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIButton>, MarkAllAsReadButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIButton>, DeleteAllReadButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIButton>, SelectCategoryButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::MailboxItemViewFactory>,         \
      _mailboxItemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class MailboxView final : public UIIoC::Common::Views::FerroxBehaviourView<IMailboxViewModel> {
    // Shows the mailbox and manages its rows. A row passes through separate steps for creating,
    // binding, placing, unbinding and removing, so that a view's lifetime need not match that of
    // the entry it shows.
    FERROX_CLASS(MailboxView, UIIoC::Common::Views::FerroxBehaviourView<IMailboxViewModel>)
public:
    VORN_MAILBOXVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MailboxView() = default;
    // Must run before the list asks for its first row, as CreateItem has no other source for the
    // factory. The field is flagged as not serialized, so it has to be supplied again for each
    // instance of the view.
    void Setup(ferrox::Ref<MailboxItemViewFactory> factory);
    void ShowFetching(bool fetching);
    void EnableMarkAll(bool enabled);
    void EnableDeleteRead(bool enabled);
    void ShowHaveMessages(bool have);
    void ShowReportsCount(std::int32_t count);
    void ShowNoticesCount(std::int32_t count);
    // Takes no view model, so the row comes out unbound and shows no entry until BindItem gives it
    // one.
    ferrox::Ref<MailboxItemView> CreateItem();
    // The index is the row's position in the list, not an identity. Inserting or removing an entry
    // shifts those after it, so a stored index can soon point to a different entry.
    void PlaceItem(ferrox::Ref<MailboxItemView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<MailboxItemView> view);
    void BindItem(ferrox::Ref<MailboxItemView> view, ferrox::Ref<IMailboxItemViewModel> item);
    // Needs only the view, which knows what it was bound to. A row that is reused has to pass
    // through here first, or it would keep following its former entry.
    void UnbindItem(ferrox::Ref<MailboxItemView> view);
    // Carries no details of what changed, so it can only respond to the list as a whole.
    void HandleListChanged();
    // The list's bottom reached: the next page.
    void HandleListEnd(UICustomScrollViewListEnd end);
    // The rows are laid out a frame after wiring and the list is back at its top a frame later
    // (once more a frame after the view starts): the first layout settles over a few frames.
    void RepositionGrid();
    // Separate from RepositionGrid because the order counts: the scroll position can only be set
    // properly once the rows have their places.
    void ResetScroll();
    void Start();

protected:
    void Wire() override;
    // Undoes what Wire attached. Anything newly subscribed in Wire needs its counterpart here, or
    // a view that is gone could still be called.
    void Unwire() override;
};

// The screen's view-model and appearance factories; scripts know them by their nested names
// "MailboxRegistration/ViewModelFactory" and "MailboxRegistration/AppearanceFactory".
VORN_SHELL_DELEGATE(MailboxViewModelFactory, ferrox::Ref<IMailboxViewModel>)
VORN_SHELL_DELEGATE(MailboxAppearanceFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<IMailboxViewModel>)

// Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.MailboxRegistration.
class MailboxRegistration final : public System::Object, public DI::IRegistrator {
    // The class macro names System::Object alone as the base; IRegistrator is added through
    // ordinary C++ inheritance, which is how the container setup can call Register without knowing
    // this class.
    FERROX_CLASS(MailboxRegistration, System::Object)
public:
    using ViewModelFactory = MailboxViewModelFactory;
    using AppearanceFactory = MailboxAppearanceFactory;
    MailboxRegistration() = default;
    void Register(DI::Container* container) override;
};

// The mail list's age text of a stamp seen at `now` (both UTC): from a day, the local short
// date of the shown texts' locale; more than an hour, "<h>h <m>m ago"; else "<m>m ago".
ferrox::StringRef MailAgeText(System::DateTime now, System::DateTime stamp);

// Every class of the mailbox and the mail message screen.
void RegisterMailboxClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox
