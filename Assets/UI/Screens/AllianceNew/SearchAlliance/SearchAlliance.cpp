/*
 * Runs a paged search for alliances by name, rank range or level range, shows the hits as rows and
 * registers the screen state that joins the two. Search copies the entered criteria, drops the old
 * hits and asks for page 0; reaching the tail of the list asks for the next page with the same
 * criteria. Answers from either service end up as digests in _results, and a digest is shown once
 * its summary has arrived. m_Operation admits one request at a time, and Completed ends the wait.
 * The view writes its inputs into the view model's holders and follows its readable values through
 * bindings made in Wire.
 */
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/IOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ItemRef = ferrox::Ref<IAllianceInfoItemViewModel>;
using VMRef = ferrox::Ref<SearchAllianceViewModel>;
namespace Q = ::Vorn::Tarnwick::Game::Operators;
namespace Ops = ::Vorn::ClientKit::Operations;
namespace Tools = Common::RegistrationTools;
namespace Terms = ::Vorn::Tarnwick::Game::Model::Alliances::Terms;
using Localization::Strings;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using GroupEntry = ::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;

// The name the screen state is registered under, so whoever opens the screen has to ask for
// exactly this text.
constexpr const char* kSearchState = "SearchAllianceUIState";
constexpr const char* kSearchPrefab = "SearchAllianceScreen";
constexpr const char* kDigestFactoryName = "AllianceDigestFactory";

// Gives null both for a null object and for one that is not a digest, so callers need a single
// check.
Services::IAllianceDigest* DigestOf(System::Object* digest) {
    return dynamic_cast<Services::IAllianceDigest*>(digest);
}
// The digest's group name: a found alliance is known by it before its summary (and with it the
// information's name) arrives, so one repeated on a later page is still listed once.
ferrox::StringRef NameOf(System::Object* digest) {
    auto* d = DigestOf(digest);
    if (!d)
        return {};
    // A name that is present but empty counts as missing, and the information below gets its turn.
    if (ferrox::StringRef name = d->GetName(); name && name->GetLength() > 0)
        return name;
    // The information may be null as well; the empty reference returned then makes SameName fall
    // back to comparing objects.
    auto info = d->GetInfo();
    return info ? info->GetName() : ferrox::StringRef();
}
// Decides what counts as the same alliance, both when AppendResults drops repeats and when the
// collection in results() matches digests. Two different objects with equal names are the same; if
// either has no name, only the very same object matches.
bool SameName(ObjectRef a, ObjectRef b) {
    ferrox::StringRef x = NameOf(a.Get()), y = NameOf(b.Get());
    return x && y ? x->View() == y->View() : a.Get() == b.Get();
}
// Ends an item view model that MakeItem produced. The null check is needed because MakeItem
// returns null when there is no factory or the made object has another type.
void DestroyItem(ItemRef item) {
    if (item)
        item->Destroy();
}
} // namespace

FERROX_DESCRIBE(ISearchAllianceViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// The methods of this class that are wrapped in delegates further down, the Read, Handle and
// MakeItem ones, are all listed here beside the commands the view calls.
FERROX_DESCRIBE(SearchAllianceViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The field list is a macro that applies the recorder to its entries, so a field added to that
    // list is recorded without a change here.
    VORN_SEARCHALLIANCEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClearName);
    FERROX_METHOD(builder, Search);
    FERROX_METHOD(builder, LoadMoreResults);
    FERROX_METHOD(builder, ReadCanClearName);
    FERROX_METHOD(builder, ReadCanClearMinRank);
    FERROX_METHOD(builder, ReadCanClearMaxRank);
    FERROX_METHOD(builder, ReadCanClearMinLevel);
    FERROX_METHOD(builder, ReadCanClearMaxLevel);
    FERROX_METHOD(builder, ClearMinRank);
    FERROX_METHOD(builder, ClearMaxRank);
    FERROX_METHOD(builder, ClearMinLevel);
    FERROX_METHOD(builder, ClearMaxLevel);
    FERROX_METHOD(builder, ReadCanSearch);
    FERROX_METHOD(builder, ReadIsNothingFound);
    FERROX_METHOD(builder, ReadIsFreeForJoinOnlyVisible);
    FERROX_METHOD(builder, ReadResults);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, HandleChanged);
    FERROX_METHOD(builder, HandleSummarySynced);
    FERROX_METHOD(builder, HandleNamesFound);
    FERROX_METHOD(builder, HandleNamesFailed);
    FERROX_METHOD(builder, HandleRanksFound);
    FERROX_METHOD(builder, HandleRanksFailed);
}
VORN_DESCRIBE_SHELL_DELEGATE(AllianceFactory)

VMRef SearchAllianceViewModel::New(const SearchAllianceServices& s) {
    // Builds the view model with empty criteria, ByName as the mode and no search made. Holders
    // are created before the handler is attached, so none of these first values raises a signal.
    VMRef vm = ferrox::New<SearchAllianceViewModel>();
    vm->_orders = s.orders;
    vm->_vornOnRequests = s.vornOnRequests;
    vm->_digestFactory = s.digestFactory;
    vm->_allianceFactory = s.allianceFactory;
    vm->_enableScreen = s.enableScreen;
    vm->_showMessage = s.showMessage;
    vm->_results = DigestList::New();
    vm->_allianceName = SearchHolder<ferrox::Ref<System::String>>::New(nullptr);
    vm->_minRank = SearchHolder<OptionalInt>::New(std::nullopt);
    vm->_maxRank = SearchHolder<OptionalInt>::New(std::nullopt);
    vm->_minLevel = SearchHolder<OptionalInt>::New(std::nullopt);
    vm->_maxLevel = SearchHolder<OptionalInt>::New(std::nullopt);
    vm->_isFreeForJoinOnly = SearchHolder<bool>::New(false);
    vm->_isBusy = SearchHolder<bool>::New(false);
    vm->_hasAnySearchBeenMade = SearchHolder<bool>::New(false);
    vm->_searchMode = SearchHolder<SearchMode>::New(SearchMode::ByName);
    // One handler serves the seven holders the user can change. _isBusy and _hasAnySearchBeenMade
    // are left out because the methods that write them call SignalStuffThatChanged themselves
    // afterwards.
    auto changed = System::Action<>::Create<&SearchAllianceViewModel::HandleChanged>(vm);
    vm->_allianceName->add_onValueChanged(changed);
    vm->_minRank->add_onValueChanged(changed);
    vm->_maxRank->add_onValueChanged(changed);
    vm->_minLevel->add_onValueChanged(changed);
    vm->_maxLevel->add_onValueChanged(changed);
    vm->_searchMode->add_onValueChanged(changed);
    vm->_isFreeForJoinOnly->add_onValueChanged(changed);
    return vm;
}

// The event does not tell which holder changed, so the signal is a general one and covers the
// clear flags, canSearch and the filtered results alike.
void SearchAllianceViewModel::HandleChanged() {
    SignalStuffThatChanged();
}

// Each generated getter wraps one Read method in a cached value. Those methods also look at plain
// state such as m_Operation and _results, which raises no event of its own, so code that changes
// it must call SignalStuffThatChanged or bound widgets keep the old value.
#define VORN_SEARCH_CACHED(Type_, Name_, Read_)                                                    \
    SearchReadable<Type_> SearchAllianceViewModel::Name_() {                                       \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&SearchAllianceViewModel::Read_>(VMRef(this)));            \
    }
VORN_SEARCH_CACHED(bool, canClearName, ReadCanClearName)
VORN_SEARCH_CACHED(bool, canClearMinRank, ReadCanClearMinRank)
VORN_SEARCH_CACHED(bool, canClearMaxRank, ReadCanClearMaxRank)
VORN_SEARCH_CACHED(bool, canClearMinLevel, ReadCanClearMinLevel)
VORN_SEARCH_CACHED(bool, canClearMaxLevel, ReadCanClearMaxLevel)
VORN_SEARCH_CACHED(bool, canSearch, ReadCanSearch)
VORN_SEARCH_CACHED(bool, isNothingFound, ReadIsNothingFound)
VORN_SEARCH_CACHED(bool, isFreeForJoinOnlyVisible, ReadIsFreeForJoinOnlyVisible)
#undef VORN_SEARCH_CACHED

bool SearchAllianceViewModel::ReadCanClearName() {
    // Null and empty text both mean that no name was entered; ClearName writes null, while an
    // emptied input may leave an empty string.
    ferrox::StringRef name = _allianceName->get_value();
    return name && name->GetLength() > 0;
}
void SearchAllianceViewModel::ClearName() {
    _allianceName->set_value(nullptr);
}

// Tells whether the chosen mode has enough to search with; values left in the inputs of the other
// modes are ignored. A range needs at least one bound and must not be reversed.
bool SearchAllianceViewModel::AreRequiredFieldsValid() {
    switch (_searchMode->get_value()) {
    case SearchMode::ByName:
        return ReadCanClearName();
    case SearchMode::ByRank: {
        const OptionalInt min = _minRank->get_value(), max = _maxRank->get_value();
        // A missing bound is replaced by the end of the scale. Minimum 20 with maximum 10 fails
        // because 10 < 20, maximum 5 alone passes as 5 >= 0, and a minimum alone passes up to
        // MAX_RANK. With both empty the first test already fails.
        return (min || max) && max.value_or(MAX_RANK) >= min.value_or(0);
    }
    case SearchMode::ByLevel: {
        const OptionalInt min = _minLevel->get_value(), max = _maxLevel->get_value();
        return (min || max) && max.value_or(MAX_LEVEL) >= min.value_or(0);
    }
    }
    // Reached only if the mode holds a value outside the three cases; such a search is refused.
    return false;
}
bool SearchAllianceViewModel::ReadCanSearch() {
    return !m_Operation && AreRequiredFieldsValid();
}
// Counts _results and not the shown rows, so digests still waiting for a summary, or hidden by the
// open-only filter, do not count as an empty outcome.
bool SearchAllianceViewModel::ReadIsNothingFound() {
    return _hasAnySearchBeenMade->get_value() && _results->Count() == 0;
}

// Starts a new search from the current inputs, or shows a message and leaves the old hits alone if
// a request is running or the criteria are not valid.
void SearchAllianceViewModel::Search() {
    const VMRef keep(this);
    if (m_Operation || !AreRequiredFieldsValid()) {
        if (_showMessage)
            _showMessage->Invoke(
                Strings::GetString("IDS_NO_WAY"),
                Strings::GetString(
                    "IDS_PLEASE_ENTER_ALLIANCE_NAME_OR_ALLIANCE_REQUIREMENTS_TO_SEARCH"),
                System::Action<>::Static([] {}));
        return;
    }
    // From here on the old search is given up: paging restarts at 0 and its hits go.
    _pageIndex = 0;
    // The handlers must come off before the list is cleared. Afterwards the digests can no longer
    // be reached from here, and a late summary of an old hit would still call HandleSummarySynced.
    for (std::int32_t i = 0; i < _results->Count(); ++i)
        Unsubscribe((*_results)[i].Get());
    _results->Clear();
    // The criteria are copied so that later pages belong to the same search even if the user edits
    // the inputs or picks another mode in between.
    _currentAllianceName = _allianceName->get_value();
    _currentMode = _searchMode->get_value();
    const bool rank = _currentMode == SearchMode::ByRank;
    // In ByName mode this copies the level bounds, which has no effect because the name request
    // does not read them.
    m_CurrentMin = rank ? _minRank->get_value() : _minLevel->get_value();
    m_CurrentMax = rank ? _maxRank->get_value() : _maxLevel->get_value();
    // The block has to be taken before the request is started. LoadMoreResultsImpl can reach
    // Completed within the call, and a block taken after that would have nobody left to release
    // it.
    if (_enableScreen)
        m_Block = Common::ScreenBlock::Take(_enableScreen);
    LoadMoreResultsImpl(true);
}

// Asks for the next page of the last search. It does nothing while a request runs, or before a
// first answer has come in, since only AppendResults sets _hasAnySearchBeenMade.
void SearchAllianceViewModel::LoadMoreResults() {
    if (m_Operation || !_hasAnySearchBeenMade->get_value())
        return;
    // Raised before the request for the same reason as the screen block in Search: Completed may
    // lower it again before the next call returns.
    _isBusy->set_value(true);
    LoadMoreResultsImpl(false);
}

// Turns the copied bounds into a leaderboard name and a closed range within the scale. In ByRank
// mode a minimum of -3 without a maximum gives RankByReqBR, 0 and MAX_RANK. A mode other than
// ByRank is treated as level, which holds because names take the other branch in
// LoadMoreResultsImpl.
SearchAllianceViewModel::Range SearchAllianceViewModel::CurrentRange() const {
    const bool rank = _currentMode == SearchMode::ByRank;
    const std::int32_t limit = rank ? MAX_RANK : MAX_LEVEL;
    return {rank ? "RankByReqBR" : "RankByReqLvl", std::max(m_CurrentMin.value_or(0), 0),
            std::min(m_CurrentMax.value_or(limit), limit)};
}

// Sends one request for _pageIndex, by name or by leaderboard range, and routes the answer to the
// matching Found or Failed handler. A missing service gives a null _operation, which is handled
// like a request that did not start.
void SearchAllianceViewModel::LoadMoreResultsImpl(bool firstPage) {
    const VMRef self(this);
    // Both fields are set ahead of the request because a handler may run before the call returns.
    // Completed needs m_FirstPage to know which wait to end, and setting m_Operation afterwards
    // would mark a request as running that has already been answered.
    m_FirstPage = firstPage;
    m_Operation = true;
    if (_currentMode == SearchMode::ByName) {
        auto* requests = dynamic_cast<Q::IVornOnRequests*>(_vornOnRequests.Get());
        _operation =
            requests ? requests->FindAlliances(
                           _pageIndex, SEARCH_PAGE_SIZE, _currentAllianceName,
                           Q::DigestListHandler::Create<&SearchAllianceViewModel::HandleNamesFound>(
                               self),
                           Q::QueryFail::Create<&SearchAllianceViewModel::HandleNamesFailed>(self))
                     : nullptr;
    } else {
        auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_orders.Get());
        const Range range = CurrentRange();
        // Mended: a request that ends unanswered ends the wait too.
        _operation =
            orders
                ? orders->GetGroupLeaderboardByScoreOrFail(
                      ferrox::NewString(range.board), range.min, range.max, _pageIndex,
                      SEARCH_PAGE_SIZE, true,
                      Tarnwick::Game::Play::GroupLeaderboardReceived::Create<
                          &SearchAllianceViewModel::HandleRanksFound>(self),
                      System::Action<>::Create<&SearchAllianceViewModel::HandleRanksFailed>(self))
                : nullptr;
    }
    // Search asks with 0, the following LoadMoreResults with 1, the one after that with 2.
    // AppendResults drops hits that two pages have in common.
    ++_pageIndex;
    // Mended: a request that started nothing (offline) will never answer; the wait ends now.
    if (!_operation && m_Operation) {
        // m_Operation still being set shows that no handler has run. If one answered within the
        // call, it has cleared the flag and called Completed already, and the wait must not be
        // ended twice.
        m_Operation = false;
        Completed();
    }
    // canSearch depends on m_Operation, a plain field, so its change has to be announced by hand.
    SignalStuffThatChanged();
}

// Ends the wait that fits the page: Search blocked the screen for the first one, LoadMoreResults
// raised _isBusy for later ones. Callers clear m_Operation first, so that the signal at the end
// finds canSearch free again.
void SearchAllianceViewModel::Completed() {
    if (m_FirstPage)
        m_Block.Release();
    else
        _isBusy->set_value(false);
    SignalStuffThatChanged();
}

void SearchAllianceViewModel::HandleNamesFound(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ObjectRef>> digests) {
    // Holds the view model for the length of the call, since dropping _operation may let go of
    // other references to it.
    const VMRef keep(this);
    _operation = nullptr;
    m_Operation = false;
    std::vector<ObjectRef> found;
    // A null list is taken as an empty page. It still goes through AppendResults, so the search
    // counts as made and isNothingFound can become true.
    for (std::int32_t i = 0; digests && i < digests->Count(); ++i)
        found.push_back(digests->get_Item(i));
    AppendResults(found);
    Completed();
}

void SearchAllianceViewModel::HandleNamesFailed() {
    const VMRef keep(this);
    // Mended: a failure ends the request too, so the next search or page is not refused.
    _operation = nullptr;
    m_Operation = false;
    Completed();
}

void SearchAllianceViewModel::HandleRanksFailed() {
    const VMRef keep(this);
    // Only the request still waited for ends here, not one stopped with the screen.
    if (!m_Operation)
        return;
    _operation = nullptr;
    m_Operation = false;
    Completed();
}

// Leaderboard entries carry a group name and no digest, so each one is turned into a digest by the
// factory before it takes the same path as a hit by name.
void SearchAllianceViewModel::HandleRanksFound(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<GroupEntry>>> entries) {
    const VMRef keep(this);
    _operation = nullptr;
    m_Operation = false;
    std::vector<ObjectRef> found;
    // Null entries are skipped, and without a digest factory the page stays empty.
    for (std::int32_t i = 0; entries && i < entries->Count(); ++i)
        if (auto entry = entries->get_Item(i); entry && _digestFactory)
            found.push_back(_digestFactory->Invoke(entry->groupName));
    AppendResults(found);
    Completed();
}

// Adds the digests of one page to _results, leaving out null objects, other types and alliances
// already listed, and asks for the summaries that are not there yet. Pages holding A, B and then
// B, C leave A, B, C in that order.
void SearchAllianceViewModel::AppendResults(const std::vector<ObjectRef>& digests) {
    // Set even for an empty page, because this flag together with an empty list is what
    // isNothingFound reports.
    _hasAnySearchBeenMade->set_value(true);
    for (const ObjectRef& digest : digests) {
        auto* d = DigestOf(digest.Get());
        if (!d)
            continue;
        bool known = false;
        // The list grows while the page is being added, so a repeat within one page is caught as
        // well as one from an earlier page.
        for (std::int32_t i = 0; i < _results->Count() && !known; ++i)
            known = SameName((*_results)[i], digest);
        if (known)
            continue;
        // Added before the summary is requested: if the summary arrives within that call,
        // HandleSummarySynced walks _results and must find this digest there to unsubscribe it.
        _results->Add(digest);
        if (!d->HasValidSummary()) {
            // Subscribing comes before RequestSummary so that a summary delivered at once is not
            // missed.
            d->add_OnSummarySynced(
                System::Action<>::Create<&SearchAllianceViewModel::HandleSummarySynced>(
                    VMRef(this)));
            d->RequestSummary();
        }
    }
    SignalStuffThatChanged();
}

// Removes the summary handler using a newly made delegate, so it relies on delegates being matched
// by target and method and not by identity. It is also called for digests that had their summary
// from the start and were never subscribed.
void SearchAllianceViewModel::Unsubscribe(System::Object* digest) {
    if (auto* d = DigestOf(digest))
        d->remove_OnSummarySynced(
            System::Action<>::Create<&SearchAllianceViewModel::HandleSummarySynced>(VMRef(this)));
}

// The event does not say which digest it came from, so the whole list is checked and each digest
// with a valid summary is let go. The signal then makes ReadResults run again and the alliance
// appears.
void SearchAllianceViewModel::HandleSummarySynced() {
    const VMRef keep(this);
    for (std::int32_t i = 0; i < _results->Count(); ++i)
        if (auto* d = DigestOf((*_results)[i].Get()); d && d->HasValidSummary())
            Unsubscribe((*_results)[i].Get());
    SignalStuffThatChanged();
}

// Builds the shown list anew from _results, keeping the order in which hits came in. As the filter
// is applied here, switching the open-only toggle changes the rows without another request.
ferrox::Ref<DigestList> SearchAllianceViewModel::ReadResults() {
    auto shown = DigestList::New();
    const bool openOnly = _isFreeForJoinOnly->get_value();
    for (std::int32_t i = 0; i < _results->Count(); ++i) {
        auto* d = DigestOf((*_results)[i].Get());
        if (!d || !d->HasValidSummary())
            continue;
        auto info = d->GetInfo();
        // With the filter on, an alliance without information is hidden, as its status cannot be
        // read; with the filter off it is shown.
        if (openOnly && (!info || info->GetRecruitmentStatus() != Terms::RecruitmentStatus::Open))
            continue;
        shown->Add((*_results)[i]);
    }
    return shown;
}

// Makes the item view model for one shown digest. The result is null without a factory or if the
// made object is not an IAllianceInfoItemViewModel.
ItemRef SearchAllianceViewModel::MakeItem(ObjectRef digest) {
    if (!_allianceFactory)
        return nullptr;
    return ItemRef(dynamic_cast<IAllianceInfoItemViewModel*>(
        _allianceFactory->Invoke(std::move(digest)).Get()));
}

// Joins the four steps of the row items: ReadResults supplies the digests, SameName matches old
// with new, MakeItem creates an item and DestroyItem ends one that is dropped.
ferrox::Ref<ResultItems> SearchAllianceViewModel::results() {
    return CacheCollection<ObjectRef, ItemRef>(
        ResultItems::Query::Create<&SearchAllianceViewModel::ReadResults>(VMRef(this)),
        ResultItems::Comparer::Static(&SameName),
        ResultItems::Factory::Create<&SearchAllianceViewModel::MakeItem>(VMRef(this)),
        ResultItems::Remover::Static(&DestroyItem));
}

// Takes the view model out of everything that could still call it: digest events, the running
// request and the holders. It checks for null on the way, so it also copes with fields that New
// has not filled.
void SearchAllianceViewModel::OnDestroyed() {
    const VMRef keep(this);
    for (std::int32_t i = 0; _results && i < _results->Count(); ++i)
        Unsubscribe((*_results)[i].Get());
    // Mended: terminated, the request is over.
    const ObjectRef running = std::move(_operation);
    // Cleared before Terminate, because ending the request may call HandleRanksFailed, which
    // returns at once when m_Operation is false.
    m_Operation = false;
    if (auto* operation = dynamic_cast<Ops::IOperation*>(running.Get()))
        if (operation->Status() != Ops::OperationStatus::Finalized)
            operation->Terminate(nullptr);
    // A screen closed during its first page would otherwise leave the block in place, as Completed
    // may not come any more.
    m_Block.Release();
    // Equal to the delegate attached in New, being made from the same object and method. The
    // optional numbers share a type and fit in one loop; the other three holders differ in type
    // and are handled one by one.
    auto changed = System::Action<>::Create<&SearchAllianceViewModel::HandleChanged>(keep);
    for (auto* holder : {_minRank.Get(), _maxRank.Get(), _minLevel.Get(), _maxLevel.Get()})
        if (holder)
            holder->remove_onValueChanged(changed);
    if (_allianceName)
        _allianceName->remove_onValueChanged(changed);
    if (_searchMode)
        _searchMode->remove_onValueChanged(changed);
    if (_isFreeForJoinOnly)
        _isFreeForJoinOnly->remove_onValueChanged(changed);
    ISearchAllianceViewModel::OnDestroyed();
}

// --- the view

FERROX_DESCRIBE(SearchAllianceView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_SEARCHALLIANCEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateAllianceInfoItemView);
    FERROX_METHOD(builder, PlaceAllianceInfoItemView);
    FERROX_METHOD(builder, RemoveAllianceInfoItemView);
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, HandleListEnd);
    FERROX_METHOD(builder, HandleInputSelected);
    FERROX_METHOD(builder, ShowMode);
    FERROX_METHOD(builder, ShowFreeForJoinOnly);
    FERROX_METHOD(builder, ShowBusy);
    FERROX_METHOD(builder, ShowNothingFound);
    FERROX_METHOD(builder, ShowSearched);
    FERROX_METHOD(builder, ShowCanClearName);
    FERROX_METHOD(builder, ShowCanClearMinRank);
    FERROX_METHOD(builder, ShowCanClearMaxRank);
    FERROX_METHOD(builder, ShowCanClearMinLevel);
    FERROX_METHOD(builder, ShowCanClearMaxLevel);
}

// Keeps the two delegates that CreateAllianceInfoItemView and RemoveAllianceInfoItemView use, so
// it has to run before the list needs its first row.
void SearchAllianceView::Setup(ferrox::Ref<AllianceInfoItemViewFactory> itemViewFactory,
                               ferrox::Ref<AllianceInfoItemViewDisposer> itemViewDisposer) {
    _itemViewFactory = std::move(itemViewFactory);
    _itemViewDisposer = std::move(itemViewDisposer);
}

namespace {
// Wire and Unwire both get their delegate here, so what is removed has the same target and method
// as what was added.
ferrox::Ref<UIInputSelected> SelectedHandler(SearchAllianceView* view) {
    return UIInputSelected::Create<&SearchAllianceView::HandleInputSelected>(
        ferrox::Ref<SearchAllianceView>(view));
}
ferrox::Ref<UICustomScrollViewListEndReached> ListEndHandler(SearchAllianceView* view) {
    return UICustomScrollViewListEndReached::Create<&SearchAllianceView::HandleListEnd>(
        ferrox::Ref<SearchAllianceView>(view));
}
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}
// Leaves a null array alone and passes each element to the overload above, which skips null
// objects.
void SetActive(const ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>& gos, bool on) {
    if (!gos)
        return;
    for (const ferrox::Ref<OndraEngine::GameObject>& go : gos)
        SetActive(go, on);
}
} // namespace

// Connects widgets and view model. Most widgets are optional and skipped when not assigned, but
// the view model is used without a check and must be set beforehand.
void SearchAllianceView::Wire() {
    const ferrox::Ref<SearchAllianceView> self(this);
    const ferrox::Ref<ISearchAllianceViewModel> vm = get_viewModel();
    namespace Bindings = UIIoC::Common::Views::Bindings;
    namespace Inputs = Bindings::UIInputBindings;
    using Bindings::UpdateEvent;
    if (AllianceNameInput)
        AddBinding(Inputs::Create(AllianceNameInput, vm->allianceName(), UpdateEvent::OnChange));
    // The ranges are read when their input is left.
    const std::pair<ferrox::Ref<UIInput>, ferrox::Ref<SearchHolder<OptionalInt>>> ranges[] = {
        {MinRankInput, vm->minRank()},
        {MaxRankInput, vm->maxRank()},
        {MinLevelInput, vm->minLevel()},
        {MaxLevelInput, vm->maxLevel()}};
    // Reading on leaving the input means a half-typed number does not take part: typing 25 does
    // not set the bound to 2 on the way.
    for (const auto& [input, value] : ranges)
        if (input)
            AddBinding(
                Inputs::Create(input, value, ferrox::NewString(""), UpdateEvent::OnDeselect));
    if (FreeForJoinOnlyToggle)
        AddBinding(Bindings::UIToggleCheckBoxBinding::Create(vm->isFreeForJoinOnly(),
                                                             FreeForJoinOnlyToggle));
// Handles one clear button: its visibility follows the Can value, its click calls the Clear
// method. The visibility binding is added even without a button, which works because ShowButton
// checks for null.
#define VORN_CLEAR_BINDING(Button_, Can_, Show_, Clear_)                                           \
    AddBinding(ReadableBinding<bool>::New(                                                         \
        System::Action<bool>::Create<&SearchAllianceView::Show_>(self), vm->Can_()));              \
    if (Button_)                                                                                   \
        AddBinding(UIButtonBinding::Create(                                                        \
            Button_, System::Action<>::Create<&ISearchAllianceViewModel::Clear_>(vm)));
    VORN_CLEAR_BINDING(AllianceNameClearButton, canClearName, ShowCanClearName, ClearName)
    VORN_CLEAR_BINDING(MinRankClearButton, canClearMinRank, ShowCanClearMinRank, ClearMinRank)
    VORN_CLEAR_BINDING(MaxRankClearButton, canClearMaxRank, ShowCanClearMaxRank, ClearMaxRank)
    VORN_CLEAR_BINDING(MinLevelClearButton, canClearMinLevel, ShowCanClearMinLevel, ClearMinLevel)
    VORN_CLEAR_BINDING(MaxLevelClearButton, canClearMaxLevel, ShowCanClearMaxLevel, ClearMaxLevel)
#undef VORN_CLEAR_BINDING
    AddBinding(ReadableBinding<SearchMode>::New(
        System::Action<SearchMode>::Create<&SearchAllianceView::ShowMode>(self),
        SearchReadable<SearchMode>(vm->searchMode())));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&SearchAllianceView::ShowFreeForJoinOnly>(self),
        vm->isFreeForJoinOnlyVisible()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&SearchAllianceView::ShowBusy>(self), vm->isBusy()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&SearchAllianceView::ShowNothingFound>(self),
        vm->isNothingFound()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&SearchAllianceView::ShowSearched>(self),
        vm->hasAnySearchBeenMade()));
    // The button is not tied to canSearch, so a click always reaches Search, which checks the
    // criteria itself and explains a refusal.
    if (SearchButton)
        AddBinding(UIButtonBinding::Create(
            SearchButton, System::Action<>::Create<&ISearchAllianceViewModel::Search>(vm)));
    if (VisibilityProvider) {
        using Row = ferrox::Ref<AllianceInfoItemView>;
        AddBinding(Bindings::CreateVirtualCollectionBinding<ItemRef, Row>(
            vm->results(), VisibilityProvider,
            Bindings::RowFactoryDelegate<Row>::Create<
                &SearchAllianceView::CreateAllianceInfoItemView>(self),
            Bindings::ItemPlacementDelegate<Row>::Create<
                &SearchAllianceView::PlaceAllianceInfoItemView>(self),
            Bindings::RowRemoverDelegate<Row>::Create<
                &SearchAllianceView::RemoveAllianceInfoItemView>(self),
            Bindings::ItemBinderDelegate<ItemRef, Row>::Static([](Row view, ItemRef item) {
                // The item is set before the row is activated, and the unbinder goes the other way
                // round, so a row is not active without its view model.
                view->set_viewModel(std::move(item));
                view->get_gameObject()->SetActive(true);
            }),
            Bindings::ItemUnbinderDelegate<Row>::Static([](Row view) {
                view->get_gameObject()->SetActive(false);
                view->set_viewModel(nullptr);
            }),
            System::Action<>::Create<&SearchAllianceView::Reposition>(self)));
    }
    // These subscriptions are made directly and not through AddBinding, so Unwire has to take them
    // off one by one; an event added here needs its counterpart there.
    for (UIInput* input : {AllianceNameInput.Get(), MinRankInput.Get(), MaxRankInput.Get(),
                           MinLevelInput.Get(), MaxLevelInput.Get()})
        if (input)
            input->add_OnSelected(SelectedHandler(this));
    if (ScrollView)
        ScrollView->add_onListEndReached(ListEndHandler(this));
    if (DelayCall) {
        DelayCall->Add(2, System::Action<>::Create<&SearchAllianceView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void SearchAllianceView::Unwire() {
    const ferrox::Ref<SearchAllianceView> keep(this);
    for (UIInput* input : {AllianceNameInput.Get(), MinRankInput.Get(), MaxRankInput.Get(),
                           MinLevelInput.Get(), MaxLevelInput.Get()})
        if (input)
            input->remove_OnSelected(SelectedHandler(this));
    if (ScrollView)
        ScrollView->remove_onListEndReached(ListEndHandler(this));
    UIIoC::Common::Views::FerroxBehaviourView<ISearchAllianceViewModel>::Unwire();
}

// Taking an input picks the way of searching it belongs to.
void SearchAllianceView::HandleInputSelected(ferrox::Ref<UIInput> input) {
    const ferrox::Ref<ISearchAllianceViewModel> vm = get_viewModel();
    if (!vm || !input)
        return;
    if (input == AllianceNameInput)
        vm->searchMode()->set_value(SearchMode::ByName);
    else if (input == MinRankInput || input == MaxRankInput)
        vm->searchMode()->set_value(SearchMode::ByRank);
    else if (input == MinLevelInput || input == MaxLevelInput)
        vm->searchMode()->set_value(SearchMode::ByLevel);
}

// Only the tail asks for more. Repeated events during a request do no harm, since LoadMoreResults
// returns while m_Operation is set.
void SearchAllianceView::HandleListEnd(UICustomScrollViewListEnd end) {
    if (end != UICustomScrollViewListEnd::Tail)
        return;
    if (const ferrox::Ref<ISearchAllianceViewModel> vm = get_viewModel())
        vm->LoadMoreResults();
}

// Turns on the blockers of the two modes not in use. For ByRank the name and level blockers are
// active and the rank blocker is not.
void SearchAllianceView::ShowMode(SearchMode mode) {
    SetActive(AllianceNameBlocker, mode != SearchMode::ByName);
    SetActive(AllianceRankBlocker, mode != SearchMode::ByRank);
    SetActive(AllianceLevelBlocker, mode != SearchMode::ByLevel);
}

void SearchAllianceView::ShowFreeForJoinOnly(bool visible) {
    SetActive(FreeForJoinOnlyGroup, visible);
}

// A row view from the factory, at rest under the grid and shown.
ferrox::Ref<AllianceInfoItemView> SearchAllianceView::CreateAllianceInfoItemView() {
    return MakeRowView(_itemViewFactory.Get(),
                       ItemsLayout ? ItemsLayout->get_gameObject().Get() : nullptr);
}

// Names the row by its index, padded with zeros so that order by name equals order by number:
// 00002 comes before 00010, whereas plain 10 would come before 2. This holds up to 99999.
void SearchAllianceView::PlaceAllianceInfoItemView(ferrox::Ref<AllianceInfoItemView> view,
                                                   std::int32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(digits).Get());
}

// Hands the row over to the disposer; this view keeps no reference to it.
void SearchAllianceView::RemoveAllianceInfoItemView(ferrox::Ref<AllianceInfoItemView> view) {
    GiveBackRowView(std::move(view), _itemViewDisposer.Get());
}

// The busy row is named after the last item so the grid places it below them.
void SearchAllianceView::Reposition() {
    if (BusyIndicator) {
        char digits[16];
        // With 20 items the rows are named 00000 to 00019 and the busy row becomes 00020. The
        // padding must stay the same as in PlaceAllianceInfoItemView or the order breaks.
        std::snprintf(digits, sizeof digits, "%05d",
                      static_cast<int>(get_viewModel()->results()->get_Count()));
        BusyIndicator->set_name(ferrox::NewString(digits).Get());
    }
    // Comes after the renaming, so that the layout already sees the new name of the busy row.
    if (ItemsLayout)
        ItemsLayout->Reposition();
}

void SearchAllianceView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

void SearchAllianceView::ShowBusy(bool busy) {
    if (BusyIndicator)
        BusyIndicator->SetActive(busy);
}
void SearchAllianceView::ShowNothingFound(bool nothing) {
    if (EmptyResultIndicator)
        EmptyResultIndicator->SetActive(nothing);
}
// Works in reverse: the indicator is active until the first answer has arrived, and from then on
// ShowNothingFound covers the empty case.
void SearchAllianceView::ShowSearched(bool searched) {
    if (NoResultsYetIndicator)
        NoResultsYetIndicator->SetActive(!searched);
}
namespace {
void ShowButton(const ferrox::Ref<UIButton>& button, bool shown) {
    if (button)
        button->get_gameObject()->SetActive(shown);
}
} // namespace
void SearchAllianceView::ShowCanClearName(bool can) {
    ShowButton(AllianceNameClearButton, can);
}
void SearchAllianceView::ShowCanClearMinRank(bool can) {
    ShowButton(MinRankClearButton, can);
}
void SearchAllianceView::ShowCanClearMaxRank(bool can) {
    ShowButton(MaxRankClearButton, can);
}
void SearchAllianceView::ShowCanClearMinLevel(bool can) {
    ShowButton(MinLevelClearButton, can);
}
void SearchAllianceView::ShowCanClearMaxLevel(bool can) {
    ShowButton(MaxLevelClearButton, can);
}

// --- the registration

FERROX_DESCRIBE(SearchAllianceRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {
// Gathers the services for one view model. Those fetched with TryResolve may be absent, and the
// view model checks each of them for null before use.
ferrox::Ref<ISearchAllianceViewModel> MakeSearchViewModel(DI::Container* c) {
    SearchAllianceServices s;
    s.orders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    s.vornOnRequests = c->TryResolve<Q::IVornOnRequests>();
    s.digestFactory = c->TryResolve<DigestFactory>(ferrox::NewString(kDigestFactoryName));
    // The item factory is resolved inside the delegate, so that happens each time an item is made
    // and not while the search view model is being built.
    s.allianceFactory = AllianceFactory::Bind(CRef(c), [](DI::Container* c, ObjectRef digest) {
        return c->Resolve<AllianceInfoItemViewModelFactory>()->Invoke(std::move(digest));
    });
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    s.showMessage = c->TryResolve<Common::MessageDialogCommand>();
    return SearchAllianceViewModel::New(s);
}
void SetupSearchView(DI::Container* c, ferrox::Ref<SearchAllianceView> view) {
    view->Setup(ResolvingRowViewFactory(c), DestroyingRowViewDisposer());
}
} // namespace

// Registers the screen state by name. The lambda does the building: it binds the view model
// factory and the view setup to the container, creates the screen state from the prefab name and
// wraps it with the title.
void SearchAllianceRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kSearchState), [](CRef c) -> ObjectRef {
            auto viewModels =
                Tools::Factory<ISearchAllianceViewModel>::Bind(c, &MakeSearchViewModel);
            auto setup = Tools::ViewSetup<SearchAllianceView>::Bind(c, &SetupSearchView);
            ObjectRef screen =
                Tools::CreateScreenUIState<ISearchAllianceViewModel, SearchAllianceView>(
                    c, ferrox::NewString(kSearchPrefab), viewModels, setup);
            return Tools::AddTitle(c, Strings::GetString("IDS_MAINBARTITLE_ALLIANCE_SEARCH"),
                                   screen);
        });
}

// Makes the types of this screen known to the image, all in one namespace. The delegate type gets
// an explicit name that places it inside SearchAllianceViewModel.
void RegisterSearchAllianceClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<SearchMode>(image, kSearchAllianceNamespace);
    ferrox::RegisterClass<AllianceFactory>(image, kSearchAllianceNamespace,
                                           "SearchAllianceViewModel/AllianceFactory");
    ferrox::RegisterClass<ISearchAllianceViewModel>(image, kSearchAllianceNamespace);
    ferrox::RegisterClass<SearchAllianceViewModel>(image, kSearchAllianceNamespace);
    ferrox::RegisterClass<SearchAllianceView>(image, kSearchAllianceNamespace);
    ferrox::RegisterClass<SearchAllianceRegistration>(image, kSearchAllianceNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance
