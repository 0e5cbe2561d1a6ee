// The alliance leaderboard: the season leaderboard of one alliance-war league (Wars) or of the
// villains (Villains), ten alliances a page, highest score first, each row an alliance digest
// that fills in as its summary arrives; the reset date, the league choice and the season's
// rewards. Every wait (the opened alliance's summary, a page) holds one screen block, released
// once: by the answer, by the request ending unanswered, or when the screen goes.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/IOperation.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/DateTime.h"

#include <cstdint>
#include <string>

namespace ferrox {
// Named just by reference in the registration function at the end, so the full type is not needed
// here.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {

inline constexpr const char* kLeaderboardPrefab = "AllianceLeaderboardScreen";
inline constexpr const char* kLeaderboardItemPrefab = "AllianceLeaderboardItem";

// Decides which season leaderboard ReloadPage asks for and whether rows count as boss items. The
// numbers are fixed because the value is stored in described fields and passed through delegates.
enum class Mode : std::int32_t { Wars = 0, Villains = 1 };
FERROX_ENUM(Mode);

// (alliance name) → a new IAllianceDigest.
using BoardDigestFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef>;
// How the view models give out their values: as something to read from, not as a value copied
// once. Where a caller may also write, a ValueHolder is given instead.
template <class T> using BoardReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
using LeagueRefPtr = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>;

// (alliance digest, score, place, mode) → a new ILeaderboardItemViewModel.
VORN_SHELL_DELEGATE(AllianceLeaderboardItemViewModelFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>, std::int32_t, std::int32_t,
                    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Mode)
// () → a new LeaderboardItemView (the row prefab), its texture binding set.
VORN_SHELL_DELEGATE(LeaderboardItemFactory, ferrox::Ref<System::Object>)

class ILeaderboardItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ILeaderboardItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ILeaderboardItemViewModel() = default;
    // The values are readables because a row is created before its alliance's summary is known,
    // and most of them change when it arrives.
    virtual BoardReadable<ferrox::StringRef> name() = 0;
    virtual BoardReadable<ferrox::StringRef> image() = 0;
    virtual BoardReadable<std::int32_t> level() = 0;
    // Known from the start, like the score: both come with the page's entry and not from the
    // alliance's summary.
    virtual BoardReadable<std::int32_t> place() = 0;
    // Reads 1 while the alliance's summary is missing.
    virtual BoardReadable<std::int32_t> rank() = 0;
    // An empty string means that there is no league, or a league without an icon.
    virtual BoardReadable<ferrox::StringRef> rankIcon() = 0;
    virtual BoardReadable<std::int32_t> score() = 0;
    virtual BoardReadable<std::int32_t> members() = 0;
    virtual BoardReadable<std::int32_t> membersMax() = 0;
    virtual BoardReadable<bool> isOurItem() = 0;
    virtual BoardReadable<bool> isBossItem() = 0;
};

// Expanded twice, once to declare the members and once to describe them to the runtime, so a new
// field is added in this one place. The alliance is held as a plain object and cast to a digest at
// each use.
#define VORN_LEADERBOARDITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _alliance, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _place, ferrox::kFieldPrivate)                                                 \
    F(std::int32_t, _score, ferrox::kFieldPrivate)                                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Mode, _mode, ferrox::kFieldPrivate)

// One alliance of the page: its fallbacks until its summary arrives (asked for once).
class LeaderboardItemViewModel final : public ILeaderboardItemViewModel {
    FERROX_CLASS(LeaderboardItemViewModel, ILeaderboardItemViewModel)
public:
    VORN_LEADERBOARDITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardItemViewModel() = default;
    // alliance: an IAllianceDigest.
    static ferrox::Ref<LeaderboardItemViewModel>
    New(ferrox::Ref<System::Object> alliance, std::int32_t score, std::int32_t place, Mode mode);

    BoardReadable<ferrox::StringRef> name() override;
    BoardReadable<ferrox::StringRef> image() override;
    BoardReadable<std::int32_t> level() override;
    BoardReadable<std::int32_t> place() override;
    BoardReadable<std::int32_t> rank() override;
    BoardReadable<ferrox::StringRef> rankIcon() override;
    BoardReadable<std::int32_t> score() override;
    BoardReadable<std::int32_t> members() override;
    BoardReadable<std::int32_t> membersMax() override;
    BoardReadable<bool> isOurItem() override;
    BoardReadable<bool> isBossItem() override;

    // The Read methods work out their value at each call, from the digest or from the fields set
    // by New, and store nothing. The ones that return text give an empty string instead of null.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadImage();
    std::int32_t ReadLevel();
    // Fixed when the row is made; a different place means a new entry and with it a new row.
    std::int32_t ReadPlace() { return _place; }
    std::int32_t ReadRank();
    ferrox::StringRef ReadRankIcon();
    std::int32_t ReadScore() { return _score; }
    std::int32_t ReadMembers();
    std::int32_t ReadMembersMax();
    bool ReadIsOurItem() { return false; }
    // Depends on the leaderboard and not on the alliance, so all rows of a Villains page answer
    // true.
    bool ReadIsBossItem() { return _mode == Mode::Villains; }
    // Called by the digest when its summary arrives. The row stays subscribed until it is
    // destroyed.
    void HandleSummarySynced();

protected:
    // Takes the row's handler off the digest before the base class cleans up.
    void OnDestroyed() override;
};

// The fields are public because the entry has no behaviour of its own: the view model fills them
// from an answer, and MakeRow passes them on to the row factory in this same order.
#define VORN_FAKEALLIANCELEADERBOARDENTRY_FIELDS(F)                                                \
    F(ferrox::Ref<System::Object>, alliance, ferrox::kFieldPublic)                                 \
    F(std::int32_t, score, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, place, ferrox::kFieldPublic)                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Mode, mode, ferrox::kFieldPublic)

// One row of the current page as the answer gave it.
class FakeAllianceLeaderboardEntry final : public System::Object {
    FERROX_CLASS(FakeAllianceLeaderboardEntry, System::Object)
public:
    VORN_FAKEALLIANCELEADERBOARDENTRY_FIELDS(FERROX_DECLARE_FIELD)
    FakeAllianceLeaderboardEntry() = default;
};

using EntryRef = ferrox::Ref<FakeAllianceLeaderboardEntry>;
using EntryList = System::Collections::Generic::List<EntryRef>;
using BoardRows =
    UIIoC::Common::ViewModels::DelegateCollection<EntryRef, ferrox::Ref<ILeaderboardItemViewModel>>;

// What the leaderboard's view works with: readables for the values and methods for the buttons.
// The mode is the exception, as a holder that the view can also set.
class ILeaderboardViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ILeaderboardViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ILeaderboardViewModel() = default;
    // Holds null when neither the alliance's info nor the reference data gave a league.
    virtual BoardReadable<LeagueRefPtr> rankFilter() = 0;
    // The minimum date stands for "no season known", so it has to be told apart from a real date
    // before it is shown.
    virtual BoardReadable<System::DateTime> leaderboardResetDate() = 0;
    // Counts from 0, so the last page is totalPages minus one: 99 when there are 100.
    virtual BoardReadable<std::int32_t> pageNumber() = 0;
    virtual BoardReadable<std::int32_t> totalPages() = 0;
    virtual BoardReadable<std::int32_t> pageSize() = 0;
    // Setting another value is all it takes to switch leaderboards: the view model listens to the
    // holder, goes back to page 0 and reloads.
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<Mode>> mode() = 0;
    // Tells how the last load went: a progress text while it waits, a reason when nothing could be
    // sent or the answer was empty, and an empty string once entries came.
    virtual BoardReadable<ferrox::StringRef> statusString() = 0;
    // The rows are made from the entries of the current page. They are destroyed through the
    // collection, so a caller should not destroy them itself.
    virtual ferrox::Ref<BoardRows> alliances() = 0;
    // Stays on the last page when there is no further one, but loads it again.
    virtual void PageNext() = 0;
    virtual void PagePrevious() = 0;
    virtual void ShowRewards() = 0;
    virtual void ClickHelp() = 0;
    // Opens the choice of a league, starting from the current one. The result comes back later
    // through a callback.
    virtual void ClickRank() = 0;
};

// What LeaderboardViewModel::New needs from outside. The first three are plain objects that are
// cast where they are used, so one of the wrong type behaves like a missing one.
struct LeaderboardServices {
    // Used just once, in New, to find the lowest league when the alliance's info gives none.
    ferrox::Ref<System::Object> playInfo;       // PlayRules
    // Without it no page can be requested, and the status text ends as "operation is null".
    ferrox::Ref<System::Object> orders;         // IPlayOrders
    // The alliance whose leaderboard is opened: its info gives the season, the reset date and the
    // starting league.
    ferrox::Ref<System::Object> allianceDigest; // IAllianceDigest
    // Needed as soon as a page has an entry, since MakeRow raises a null reference error without
    // it.
    ferrox::Ref<AllianceLeaderboardItemViewModelFactory> itemFactory;
    ferrox::Ref<System::Action<>> showRewards;
    // Receives the current league and a callback that takes the chosen one.
    ferrox::Ref<ShowAllianceLeaderboardSort> showSort;
    // May be null: the waits then run as usual, but without blocking the screen.
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    // May be null: the entries then have no digest, and their rows show fallbacks beside the place
    // and score.
    ferrox::Ref<BoardDigestFactory> allianceDigestFactory;
};

// Expanded for declaration and for description, like the row's list. The two operation fields at
// the end are set while their operation is being watched and null otherwise, which is what lets
// StopWatching be called at any time.
#define VORN_LEADERBOARDVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _allianceDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::                       \
                      AllianceLeaderboardItemViewModelFactory>,                                    \
      _allianceLeaderboardItemViewModelFactory, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _showRewards, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::ShowAllianceLeaderboardSort>,  \
      _showSort, ferrox::kFieldPrivate)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::BoardDigestFactory>,   \
      _allianceDigestFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::EntryList>,            \
      _alliancesOnPage, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, _pageSize, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, _pageNumber, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _totalPages, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::LeagueRefPtr>>,                \
      _rankFilter, ferrox::kFieldPrivate)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Mode>>,                        \
      _mode, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>>,    \
      _statusString, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Object>, _summaryOperation, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Object>, _pageOperation, ferrox::kFieldPrivate)

// Keeps these rules: the page number stays between 0 and 99, at most one summary request and one
// page request are watched at a time, and an answer is taken just when its mark is the current
// one. A change to the page, mode or league has to end in ReloadPage, which restores all of this.
class LeaderboardViewModel final : public ILeaderboardViewModel {
    FERROX_CLASS(LeaderboardViewModel, ILeaderboardViewModel)
public:
    static constexpr std::int32_t kPageSize = 10;
    // A fixed limit that does not depend on how many alliances there are: at 10 a page, paging
    // reaches 1000 entries. A page past the real end brings an empty answer, shown as "empty
    // response".
    static constexpr std::int32_t kTotalPages = 100;
    VORN_LEADERBOARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardViewModel() = default;
    // Use this instead of the bare constructor, which leaves the list and the holders unset.
    static ferrox::Ref<LeaderboardViewModel> New(const LeaderboardServices& services);

    // Gives out the holder itself, typed for reading, so there is no Read method for it as there
    // is for the page number.
    BoardReadable<LeagueRefPtr> rankFilter() override { return _rankFilter; }
    BoardReadable<System::DateTime> leaderboardResetDate() override;
    BoardReadable<std::int32_t> pageNumber() override;
    BoardReadable<std::int32_t> totalPages() override;
    BoardReadable<std::int32_t> pageSize() override;
    // The same holder that New listens to, so a value set by the view reaches HandleModeChanged
    // directly.
    ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<Mode>> mode() override { return _mode; }
    BoardReadable<ferrox::StringRef> statusString() override { return _statusString; }
    ferrox::Ref<BoardRows> alliances() override;
    void PageNext() override;
    void PagePrevious() override;
    void ShowRewards() override;
    void ClickHelp() override {}
    void ClickRank() override;

    System::DateTime ReadResetDate();
    std::int32_t ReadPageNumber() { return _pageNumber; }
    std::int32_t ReadTotalPages() { return _totalPages; }
    std::int32_t ReadPageSize() { return _pageSize; }
    // The live list, not a copy. Its content changes without notice, so whoever changes it has to
    // signal afterwards, as ReloadPage and the answer do.
    ferrox::Ref<EntryList> ReadEntries() { return _alliancesOnPage; }
    // Raises a null reference error instead of returning null.
    ferrox::Ref<ILeaderboardItemViewModel> MakeRow(EntryRef entry);
    // Compares the objects and not their contents. A load makes new entries, so after a reload an
    // alliance gets a new row even if nothing about it has changed.
    static bool SameEntry(EntryRef a, EntryRef b) { return a.Get() == b.Get(); }
    // Accepts null. It needs nothing from the view model and can therefore be static.
    static void DestroyRow(ferrox::Ref<ILeaderboardItemViewModel> row);

    // Call it after changing the page, mode or league, not before, since it reads them to build
    // the request.
    void ReloadPage();
    using GroupEntries = ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<
        ferrox::Ref<::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry>>>;
    // Does not look at the request's mark and adds to whatever the list holds, so an answer should
    // come in through TakeAnswer after IsAnswerOf has agreed.
    void GetGroupLeaderboardByScoreResponse(GroupEntries entries);
    // The answer of the awaited page request (the request's mark is spent).
    void TakeAnswer(GroupEntries entries);
    // Ends the wait for the opened alliance's summary and loads the page that was held back for
    // it.
    void HandleOnSummarySynced();
    void HandleModeChanged();
    // The callback given to the league choice. A null league is stored as it is, and the filter's
    // text then shows 0.
    void ApplyLeague(LeagueRefPtr league);
    // Reacts to the final status alone, as does the page's handler below; changes before that
    // leave the block in place.
    void HandleSummaryStatus(::Vorn::ClientKit::Operations::OperationStatus status);
    void HandlePageStatus(::Vorn::ClientKit::Operations::OperationStatus status);
    // True while either wait holds the screen. Without an enable-screen command no block is ever
    // taken, so this stays false even during a wait.
    bool IsBlocked() const { return m_SummaryBlock.IsHeld() || m_PageBlock.IsHeld(); }
    // Whether `request` marks the page request whose answer is awaited.
    bool IsAnswerOf(const System::Object* request) const {
        // The null test is needed because the awaited mark is null once an answer was taken or a
        // reload sent nothing. Without it, a null request would match then.
        return request && request == m_PageRequest.Get();
    }

protected:
    // Ends both waits, so a screen closed in the middle of a load does not leave its block behind.
    void OnDestroyed() override;

private:
    // Expects New to have taken the summary's block already, unlike WatchPage, which takes its
    // own.
    void WatchSummary(ferrox::Ref<System::Object> operation);
    // Replaces the operation watched before. A null operation leaves nothing watched and takes no
    // block.
    void WatchPage(ferrox::Ref<System::Object> operation);
    // Safe to call again for the same field, which is empty after the first call.
    void StopWatching(ferrox::Ref<System::Object>& operation, bool page);

    // Two separate blocks, so the end of one wait cannot free the screen while the other is still
    // running. They are plain C++ members outside the described field list.
    Common::ScreenBlock m_SummaryBlock;
    Common::ScreenBlock m_PageBlock;
    // The mark of the page request whose answer fills the page; an answer to an earlier request
    // (a reload sent another, or none) finds another mark and is dropped.
    ferrox::Ref<System::Object> m_PageRequest;
};

// Declared ahead because the leaderboard's view names it in its row methods before the class
// itself is defined.
class LeaderboardItemView;

#define VORN_LEADERBOARDVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIButton>, RewardsButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, RankButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, RankLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, DateLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, StatusLabel,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, NoDataFoundGroup, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIToggle>, WarsToggle, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIToggle>, VillainsToggle, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, PageLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, NextPageButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, PreviousPageButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<::UICustomScrollView>, ScrollView, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<::UIVirtualGridScroll>, VisibilityProvider, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::UIVirtualGrid>, ItemsLayout, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::LeaderboardItemFactory>,       \
      _itemFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::StringRef, _dateFormat, ferrox::kFieldPrivate)

// Typed on the interface, so it works with whatever implements ILeaderboardViewModel and has no
// access to the loading methods of LeaderboardViewModel.
class LeaderboardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ILeaderboardViewModel> {
    FERROX_CLASS(LeaderboardView, UIIoC::Common::Views::FerroxBehaviourView<ILeaderboardViewModel>)
public:
    VORN_LEADERBOARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardView() = default;
    // Keeps the row factory; the date is written in the short date form of the texts' locale.
    void Setup(ferrox::Ref<LeaderboardItemFactory> itemFactory);
    ferrox::Ref<LeaderboardItemView> CreateItem(ferrox::Ref<ILeaderboardItemViewModel> item);
    void PlaceItem(ferrox::Ref<LeaderboardItemView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<LeaderboardItemView> view, std::int32_t index);
    void AfterRowsChanged();
    // The league can be null, for which RankFilterText writes 0 in the brackets.
    void ShowRank(LeagueRefPtr league);
    // Receives the minimum date when the season is not known.
    void ShowDate(System::DateTime date);
    // The page counts from 0 while the total is a count, so 99 of 100 is the last page.
    void ShowPage(std::int32_t page, std::int32_t total);
    void ShowMode(Mode mode);
    // Page 0 is the first, where PagePrevious has nowhere to go.
    void ShowCanGoBack(std::int32_t page);

protected:
    void Wire() override;
};

#define VORN_LEADERBOARDITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, NameLevelLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, PlaceLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, MembersLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, FundsLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, FundsValueLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalBackground, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UISprite>, RankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// Bound to one row's view model. The values can change after binding, when the alliance's summary
// arrives, so the Show methods have to cope with being called again.
class LeaderboardItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ILeaderboardItemViewModel> {
    FERROX_CLASS(LeaderboardItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<ILeaderboardItemViewModel>)
public:
    VORN_LEADERBOARDITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardItemView() = default;
    // Just keeps the factory for later use; no texture is bound here.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    // Name and level arrive together because NameLevelText joins them into one text, so a change
    // of either needs both.
    void ShowNameLevel(ferrox::StringRef name, std::int32_t level);
    // Both numbers form one text too, and both are 0 until the summary is there.
    void ShowMembers(std::int32_t members, std::int32_t membersMax);
    // The icon may be an empty string, which leaves the sprite empty.
    void ShowRankIcon(ferrox::StringRef icon);
    void ShowPlace(std::int32_t place);
    void ShowScore(std::int32_t score);
    void ShowScoreCaption(bool boss);
    void ShowOurs(bool ours);

protected:
    void Wire() override;
};

// The texts the views show. "<IDS_RANK>(<index>)", "0" without a league.
ferrox::StringRef RankFilterText(const LeagueRefPtr& league);
// "<IDS_LEADERBOARDS_RESETS_ON> [FFDB11]<date>[-]".
ferrox::StringRef ResetDateText(const System::String* date);
// "<IDS_PAGE> <page>" (the page as held: the first is 0).
ferrox::StringRef PageText(std::int32_t page);
// "<NAME> [39A2FA]<IDS_LVL_X_IN_BRACKETS of level>[-]", the name markup-escaped.
ferrox::StringRef NameLevelText(const System::String* name, std::int32_t level);
// "<members>[sub][FFDB11]/<max>[-][/sub]".
ferrox::StringRef MembersText(std::int32_t members, std::int32_t membersMax);
// The short date of `locale` (a culture ICU does not know gives the root form), the date as
// it stands (no change of zone).
std::string ShortDateText(System::DateTime date, const std::string& locale);

// The leaderboard's registration (a default registrator): ShowRankingsRewards,
// ExitRankingsRewards, AllianceLeaderboardValidityPredicate, AllianceLeaderboardUIStateFactory,
// the row factory and the row view factory (prefab "AllianceLeaderboardItem").
class AllianceLeaderboardRegistration final : public System::Object, public DI::IRegistrator {
    // Has two bases: the runtime's object, so it can be described and registered as a class, and
    // the registrator interface, through which its Register method is called.
    FERROX_CLASS(AllianceLeaderboardRegistration, System::Object)
public:
    AllianceLeaderboardRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterLeaderboardClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards
