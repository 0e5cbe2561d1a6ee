// The alliance search: by the start of the name, by a range of the required battle rank or of
// the required level, optionally only alliances open for joining. Results come in pages of 15,
// appended as the list reaches its end; each is an alliance row that opens the alliance. The
// first page blocks the screen; any end of a request (answer, failure, termination, nothing
// sent) ends the wait.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>
#include <optional>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance {

// The enclosing C++ namespace spelled with dots. The compiler doesn't tie the two together, so a
// rename has to touch both.
inline constexpr const char* kSearchAllianceNamespace =
    "Vorn.Tarnwick.UIIoC.Game.AllianceNew.SearchAlliance";

// Chooses which criteria a search goes by. The numbers are written out, with ByName at zero, so
// rearranging the names in the source doesn't change the value each one has.
enum class SearchMode : std::int32_t { ByName = 0, ByRank = 1, ByLevel = 2 };
FERROX_ENUM(SearchMode);

using OptionalInt = std::optional<std::int32_t>;
// Criteria the view may write are handed out as a SearchHolder. State it merely reads goes out as
// a SearchReadable, even where the model keeps a writable holder behind it, as isBusy does with
// _isBusy.
template <class T> using SearchHolder = UIIoC::Common::ViewModels::ValueHolder<T>;
template <class T> using SearchReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
using DigestList = System::Collections::Generic::List<ferrox::Ref<System::Object>>;
using ResultItems =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<System::Object>,
                                                  ferrox::Ref<IAllianceInfoItemViewModel>>;

// SearchAllianceViewModel.AllianceFactory: (digest) → its row view model.
VORN_SHELL_DELEGATE(AllianceFactory, ferrox::Ref<System::Object>, ferrox::Ref<System::Object>)
// The container's "AllianceDigestFactory": (alliance id) → a new digest.
using DigestFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef>;

// The contract between the view and the model. The view writes the criteria into the holders,
// enables its buttons from the can-flags, and calls Search for a new list or LoadMoreResults to
// continue the present one.
class ISearchAllianceViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISearchAllianceViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISearchAllianceViewModel() = default;
    virtual ferrox::Ref<SearchHolder<ferrox::Ref<System::String>>> allianceName() = 0;
    virtual SearchReadable<bool> canClearName() = 0;
    virtual void ClearName() = 0;
    // In the four bounds an empty optional means that no bound is given. Zero is a given bound
    // like other numbers, so the two must not be mixed up when a bound is read.
    virtual ferrox::Ref<SearchHolder<OptionalInt>> minRank() = 0;
    virtual ferrox::Ref<SearchHolder<OptionalInt>> maxRank() = 0;
    virtual ferrox::Ref<SearchHolder<OptionalInt>> minLevel() = 0;
    virtual ferrox::Ref<SearchHolder<OptionalInt>> maxLevel() = 0;
    virtual SearchReadable<bool> canClearMinRank() = 0;
    virtual SearchReadable<bool> canClearMaxRank() = 0;
    virtual SearchReadable<bool> canClearMinLevel() = 0;
    virtual SearchReadable<bool> canClearMaxLevel() = 0;
    virtual void ClearMinRank() = 0;
    virtual void ClearMaxRank() = 0;
    virtual void ClearMinLevel() = 0;
    virtual void ClearMaxLevel() = 0;
    virtual SearchReadable<bool> isFreeForJoinOnlyVisible() = 0;
    virtual ferrox::Ref<SearchHolder<bool>> isFreeForJoinOnly() = 0;
    virtual SearchReadable<bool> isBusy() = 0;
    virtual ferrox::Ref<SearchHolder<SearchMode>> searchMode() = 0;
    virtual SearchReadable<bool> canSearch() = 0;
    virtual void Search() = 0;
    // Kept apart from isNothingFound because the list is empty in both cases: before the first
    // search, and after a search without matches. The view has a separate indicator for each.
    virtual SearchReadable<bool> hasAnySearchBeenMade() = 0;
    virtual SearchReadable<bool> isNothingFound() = 0;
    // The collection is typed on both sides of a row: the digest it comes from and the row view
    // model made for it. MakeItem has exactly this pair of types.
    virtual ferrox::Ref<ResultItems> results() = 0;
    virtual void LoadMoreResults() = 0;
};

// What New needs from outside, gathered in one bundle. The first two members are both plain
// System::Object, so the compiler accepts them swapped; whoever fills the bundle has to keep them
// apart.
struct SearchAllianceServices {
    ferrox::Ref<System::Object> orders;         // IPlayOrders
    ferrox::Ref<System::Object> vornOnRequests; // IVornOnRequests
    ferrox::Ref<DigestFactory> digestFactory;
    ferrox::Ref<AllianceFactory> allianceFactory;
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    ferrox::Ref<Common::MessageDialogCommand> showMessage;
};

// The field list is passed a macro F and applies it to each entry as type, name and flags. A type
// with a comma between its template arguments would be split by the preprocessor, which is why
// DigestFactory goes in under its alias. _currentAllianceName and _currentMode are separate from
// the _allianceName and _searchMode holders that the view writes, so editing the inputs doesn't by
// itself alter them.
#define VORN_SEARCHALLIANCEVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _vornOnRequests, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance::AllianceFactory>,    \
      _allianceFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance::DigestFactory>,      \
      _digestFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance::DigestList>,         \
      _results, ferrox::kFieldPrivate)                                                             \
    F(ferrox::Ref<System::Object>, _operation, ferrox::kFieldPrivate)                              \
    F(std::int32_t, _pageIndex, ferrox::kFieldPrivate)                                             \
    F(ferrox::StringRef, _currentAllianceName, ferrox::kFieldPrivate)                              \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance::SearchMode, _currentMode,        \
      ferrox::kFieldPrivate)

class SearchAllianceViewModel final : public ISearchAllianceViewModel {
    FERROX_CLASS(SearchAllianceViewModel, ISearchAllianceViewModel)
public:
    // With 40 matching alliances, for example, the list takes three pages: 15, 15 and 10 rows.
    static constexpr std::int32_t SEARCH_PAGE_SIZE = 15;
    static constexpr std::int32_t MAX_RANK = 99999;
    static constexpr std::int32_t MAX_LEVEL = 99999;
    // Expands the list above into member declarations, one for each entry.
    VORN_SEARCHALLIANCEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SearchAllianceViewModel() = default;
    // The way to get a usable model. The default constructor takes no services and the holders
    // declared below have no initialiser there, while ClearMinRank and ReadCanClearMinRank
    // dereference them without a check.
    static ferrox::Ref<SearchAllianceViewModel> New(const SearchAllianceServices& services);

    // Hands out the holder itself and not the text in it, so what the view sets there is what the
    // model reads later. The other holder accessors work the same way.
    ferrox::Ref<SearchHolder<ferrox::Ref<System::String>>> allianceName() override {
        return _allianceName;
    }
    SearchReadable<bool> canClearName() override;
    void ClearName() override;
    ferrox::Ref<SearchHolder<OptionalInt>> minRank() override { return _minRank; }
    ferrox::Ref<SearchHolder<OptionalInt>> maxRank() override { return _maxRank; }
    ferrox::Ref<SearchHolder<OptionalInt>> minLevel() override { return _minLevel; }
    ferrox::Ref<SearchHolder<OptionalInt>> maxLevel() override { return _maxLevel; }
    SearchReadable<bool> canClearMinRank() override;
    SearchReadable<bool> canClearMaxRank() override;
    SearchReadable<bool> canClearMinLevel() override;
    SearchReadable<bool> canClearMaxLevel() override;
    // Clearing stores the empty optional, not zero. After a minimum of 5 is cleared,
    // ReadCanClearMinRank gives false; had zero been stored, it would still give true and the
    // search would keep a bound.
    void ClearMinRank() override { _minRank->set_value(std::nullopt); }
    void ClearMaxRank() override { _maxRank->set_value(std::nullopt); }
    void ClearMinLevel() override { _minLevel->set_value(std::nullopt); }
    void ClearMaxLevel() override { _maxLevel->set_value(std::nullopt); }
    // Asks whether a bound is present, not how large it is: a typed 0 gives true and can be
    // cleared, an empty field gives false. The three below follow the same rule.
    bool ReadCanClearMinRank() { return _minRank->get_value().has_value(); }
    bool ReadCanClearMaxRank() { return _maxRank->get_value().has_value(); }
    bool ReadCanClearMinLevel() { return _minLevel->get_value().has_value(); }
    bool ReadCanClearMaxLevel() { return _maxLevel->get_value().has_value(); }
    SearchReadable<bool> isFreeForJoinOnlyVisible() override;
    // A constant, so the choice is offered in all three search modes. The view still takes the
    // value through ShowFreeForJoinOnly and doesn't assume it.
    bool ReadIsFreeForJoinOnlyVisible() { return true; }
    ferrox::Ref<SearchHolder<bool>> isFreeForJoinOnly() override { return _isFreeForJoinOnly; }
    SearchReadable<bool> isBusy() override { return _isBusy; }
    ferrox::Ref<SearchHolder<SearchMode>> searchMode() override { return _searchMode; }
    SearchReadable<bool> canSearch() override;
    void Search() override;
    SearchReadable<bool> hasAnySearchBeenMade() override { return _hasAnySearchBeenMade; }
    SearchReadable<bool> isNothingFound() override;
    ferrox::Ref<ResultItems> results() override;
    void LoadMoreResults() override;

    bool ReadCanClearName();
    bool ReadCanSearch();
    bool ReadIsNothingFound();
    bool AreRequiredFieldsValid();
    // Supplies the digests behind the rows, while MakeItem turns one digest into its row. Together
    // they cover the two types that ResultItems is built on.
    ferrox::Ref<DigestList> ReadResults();
    // AllianceFactory is declared with System::Object as its result, whereas this returns the
    // typed row, so a row taken from the factory has to be narrowed on the way.
    ferrox::Ref<IAllianceInfoItemViewModel> MakeItem(ferrox::Ref<System::Object> digest);
    void HandleChanged();
    void HandleSummarySynced();
    // The answer to a name search already consists of digests, held as plain objects, which is the
    // element type AppendResults takes.
    void HandleNamesFound(
        ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<System::Object>>>
            digests);
    void HandleNamesFailed();
    void HandleRanksFailed();
    // The answer to a range search consists of leaderboard entries, not digests. AppendResults
    // takes digests, so each entry to be shown needs one first; DigestFactory makes a digest from
    // an alliance id.
    void HandleRanksFound(ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<
                              ferrox::Ref<::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry>>>
                              entries);
    // The criteria the next page is asked with (for tests): leaderboard, minimum, maximum.
    struct Range {
        // A borrowed pointer: Range doesn't own or copy the text, so it must point to characters
        // that outlive the struct, such as a string literal.
        const char* board;
        // Plain numbers, unlike the optional m_CurrentMin and m_CurrentMax. A bound that was left
        // empty must therefore have been given a number by the time a Range is built.
        std::int32_t min, max;
    };
    Range CurrentRange() const;
    // Reads the flag m_Operation, not the object field _operation, whose name differs just in its
    // prefix. It can be true while IsBlocked is false, since a later page is waited for without
    // blocking the screen.
    bool IsWaiting() const { return m_Operation; }
    bool IsBlocked() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    // The flag says what the public LoadMoreResults has no parameter for: whether this is the page
    // that blocks the screen.
    void LoadMoreResultsImpl(bool firstPage);
    void Completed();
    void AppendResults(const std::vector<ferrox::Ref<System::Object>>& digests);
    // Takes a borrowed pointer, so the caller must keep the digest alive for the length of the
    // call.
    void Unsubscribe(System::Object* digest);

    // These holders stand outside the field macro, so code that walks the macro's list doesn't
    // meet them.
    ferrox::Ref<SearchHolder<ferrox::Ref<System::String>>> _allianceName;
    ferrox::Ref<SearchHolder<OptionalInt>> _minRank, _maxRank, _minLevel, _maxLevel;
    ferrox::Ref<SearchHolder<bool>> _isFreeForJoinOnly, _isBusy, _hasAnySearchBeenMade;
    ferrox::Ref<SearchHolder<SearchMode>> _searchMode;
    // One pair serves both ranges, against four holders for the inputs. The numbers alone don't
    // tell whether they are ranks or levels; that takes the mode kept beside them.
    OptionalInt m_CurrentMin, m_CurrentMax;
    // Starts as false, so a new model reports through IsWaiting that nothing is under way.
    bool m_Operation = false;
    bool m_FirstPage = false;
    Common::ScreenBlock m_Block;
};

// The widgets are public and assigned from outside; the two private entries at the end are the
// collaborators that Setup is given. The name has a single blocker object, but rank and level have
// arrays of them, so switching the mode has to go through all their elements.
#define VORN_SEARCHALLIANCEVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIInput>, AllianceNameInput, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, AllianceNameClearButton, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, AllianceNameBlocker, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIInput>, MinRankInput, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, MinRankClearButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIInput>, MaxRankInput, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, MaxRankClearButton, ferrox::kFieldPublic)                             \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, AllianceRankBlocker,                 \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIInput>, MinLevelInput, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, MinLevelClearButton, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UIInput>, MaxLevelInput, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, MaxLevelClearButton, ferrox::kFieldPublic)                            \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, AllianceLevelBlocker,                \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIToggle>, FreeForJoinOnlyToggle, ferrox::kFieldPublic)                          \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, FreeForJoinOnlyGroup,                \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, SearchButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, NoResultsYetIndicator, ferrox::kFieldPublic)           \
    F(ferrox::Ref<OndraEngine::GameObject>, EmptyResultIndicator, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, BusyIndicator, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UICustomScrollView>, ScrollView, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIVirtualGridScroll>, VisibilityProvider, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIVirtualGrid>, ItemsLayout, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceInfoItemViewFactory>,        \
      _itemViewFactory, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceInfoItemViewDisposer>,       \
      _itemViewDisposer, ferrox::kFieldPrivate)

// The results are a virtual list over the visibility provider: only the visible rows have views,
// recycled through a pool over the factory and the disposer; reaching the list's tail asks for
// the next page.
class SearchAllianceView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISearchAllianceViewModel> {
    FERROX_CLASS(SearchAllianceView,
                 UIIoC::Common::Views::FerroxBehaviourView<ISearchAllianceViewModel>)
public:
    VORN_SEARCHALLIANCEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SearchAllianceView() = default;
    // The view is default constructed, so its collaborators arrive here. This has to happen before
    // the first row is needed, because rows are made by the factory and given back through the
    // disposer.
    void Setup(ferrox::Ref<AllianceInfoItemViewFactory> itemViewFactory,
               ferrox::Ref<AllianceInfoItemViewDisposer> itemViewDisposer);
    // Takes no index because a pooled view isn't tied to a row. PlaceAllianceInfoItemView supplies
    // the position, and may receive the same view again later with another index.
    ferrox::Ref<AllianceInfoItemView> CreateAllianceInfoItemView();
    void PlaceAllianceInfoItemView(ferrox::Ref<AllianceInfoItemView> view, std::int32_t index);
    void RemoveAllianceInfoItemView(ferrox::Ref<AllianceInfoItemView> view);
    void Reposition();
    void ResetScroll();
    // The argument tells which end was reached. It has to be checked, since arriving at the head
    // of the list is no reason to load another page.
    void HandleListEnd(UICustomScrollViewListEnd end);
    void HandleInputSelected(ferrox::Ref<UIInput> input);
    // The Show methods each take a single value, so a change of one observed value can update its
    // own part of the screen without a redraw of the rest.
    void ShowMode(SearchMode mode);
    void ShowFreeForJoinOnly(bool visible);
    void ShowBusy(bool busy);
    void ShowNothingFound(bool nothing);
    void ShowSearched(bool searched);
    void ShowCanClearName(bool can);
    void ShowCanClearMinRank(bool can);
    void ShowCanClearMaxRank(bool can);
    void ShowCanClearMinLevel(bool can);
    void ShowCanClearMaxLevel(bool can);

protected:
    // Whatever is connected here has to be disconnected in Unwire; otherwise a view that is given
    // another model would go on reacting to the earlier one.
    void Wire() override;
    void Unwire() override;
};

// The registration the composition root runs (a default registrator): the state
// "SearchAllianceUIState" (prefab "SearchAllianceScreen").
class SearchAllianceRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(SearchAllianceRegistration, System::Object)
public:
    SearchAllianceRegistration() = default;
    // Works on the DI container, which is borrowed for the call. Making the classes known to the
    // runtime is a separate step, done on an image by RegisterSearchAllianceClasses.
    void Register(DI::Container* container) override;
};

void RegisterSearchAllianceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance
