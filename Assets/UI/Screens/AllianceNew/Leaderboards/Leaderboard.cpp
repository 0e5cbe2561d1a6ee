/*
 * Drives a paged alliance ranking: it picks the league and page, requests the entries and turns
 * them into rows and texts. LeaderboardViewModel::New either loads the first page at once or waits
 * for the opened alliance's summary, whose arrival starts the load. Changes of page, mode or
 * league then all go through ReloadPage, which empties the list and sends a freshly marked
 * request. Its answer refills the list, and MakeRow builds a row for an entry. Rows read their
 * digest on demand and signal when its summary arrives. The watched operation, its screen block
 * and the request mark have to change together.
 */
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Widgets/LabelMarkup.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using RowRef = ferrox::Ref<ILeaderboardItemViewModel>;
using RowVMRef = ferrox::Ref<LeaderboardItemViewModel>;
using BoardVMRef = ferrox::Ref<LeaderboardViewModel>;
using ClientKit::Operations::IOperation;
using ClientKit::Operations::OperationStatus;
using Localization::Strings;
using Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef;
using Tarnwick::Game::Model::Rules::PlayRules;
using GroupEntry = ::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;

// Digests travel as plain objects. A null and an object of another type both come out as null
// here, so callers need a single test.
Services::IAllianceDigest* BoardDigestOf(System::Object* digest) {
    return dynamic_cast<Services::IAllianceDigest*>(digest);
}
// Null covers two cases: the object is no digest, or the digest has no info to give.
ferrox::Ref<Services::AllianceInfo> BoardInfoOf(System::Object* digest) {
    auto* d = BoardDigestOf(digest);
    return d ? d->GetInfo() : nullptr;
}
// Info can be present while the summary is not valid yet, so the readers that need real numbers
// ask this as well as BoardInfoOf.
bool BoardHasSummary(System::Object* digest) {
    auto* d = BoardDigestOf(digest);
    return d && d->HasValidSummary();
}
} // namespace

// --- texts

ferrox::StringRef RankFilterText(const LeagueRefPtr& league) {
    return ferrox::NewString(ferrox::ToUtf8(Strings::GetString("IDS_RANK").Get()) + "(" +
                             std::to_string(league ? league->leagueIndex : 0) + ")");
}

// A null date keeps the colour pair with nothing inside it, "[FFDB11][-]", so the markup stays
// balanced.
ferrox::StringRef ResetDateText(const System::String* date) {
    return ferrox::NewString(
        ferrox::ToUtf8(Strings::GetString("IDS_LEADERBOARDS_RESETS_ON").Get()) + " [FFDB11]" +
        (date ? ferrox::ToUtf8(date) : std::string()) + "[-]");
}

ferrox::StringRef PageText(std::int32_t page) {
    return ferrox::NewString(ferrox::ToUtf8(Strings::GetString("IDS_PAGE").Get()) + " " +
                             std::to_string(page));
}

ferrox::StringRef NameLevelText(const System::String* name, std::int32_t level) {
    // Another player's alliance name: escaped, so a typed colour stays text.
    const std::u16string upper =
        name ? Vorn::UI::Widgets::EscapeMarkup(System::Strings::ToUpperInvariant(name)->View())
             : std::u16string();
    // The level passes through the localized format, so the brackets and the word order belong to
    // the translation.
    const std::string levelText = ferrox::ToUtf8(
        Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {std::to_string(level)}).Get());
    // The colour tags are joined on after the name was escaped. Escaping the finished text instead
    // would show these tags as plain characters.
    return ferrox::NewString(ferrox::ToUtf8(ferrox::NewStringUtf16(upper).Get()) + " [39A2FA]" +
                             levelText + "[-]");
}

// With 42 members of 50 the text is "42[sub][FFDB11]/50[-][/sub]": the count in the label's own
// colour, the maximum small and coloured.
ferrox::StringRef MembersText(std::int32_t members, std::int32_t membersMax) {
    return ferrox::NewString(std::to_string(members) + "[sub][FFDB11]/" +
                             std::to_string(membersMax) + "[-][/sub]");
}

// Formats through ICU in UTF-16 and converts the result to UTF-8. A failure at any step falls back
// to the date's own "d" format, so the caller gets a text in every case.
std::string ShortDateText(System::DateTime date, const std::string& locale) {
    std::string icuLocale = locale;
    // Culture names use a hyphen where ICU locale names use an underscore: "pt-BR" becomes
    // "pt_BR".
    std::replace(icuLocale.begin(), icuLocale.end(), '-', '_');
    // ICU calls return without doing anything when they are given a status that already holds a
    // failure, so it has to start at zero.
    UErrorCode status = U_ZERO_ERROR;
    // The zone is fixed to UTC to match the ticks. With the device's zone, a date at midnight
    // would show as the day before anywhere west of Greenwich.
    static const UChar kUtc[] = {'U', 'T', 'C', 0};
    // The first style is the time's and the second the date's, so this gives a short date without
    // a time. The -1 says that the zone name ends at its zero.
    UDateFormat* format =
        udat_open(UDAT_NONE, UDAT_SHORT, icuLocale.c_str(), kUtc, -1, nullptr, 0, &status);
    // Ticks from 0001-01-01 to 1970-01-01; the date is shown as it stands.
    constexpr std::int64_t kEpochTicks = 621355968000000000LL;
    // A tick is 100 nanoseconds and ICU counts milliseconds, hence the division by 10000.
    // 1970-01-02 lies 864000000000 ticks after the epoch, which gives 86400000 milliseconds, one
    // day.
    const double millis = static_cast<double>(date.Ticks() - kEpochTicks) / 10000.0;
    // Warnings do not count as failures here: ICU reports a fallback to another locale as a
    // warning, and its formatter is still used.
    if (U_FAILURE(status) || !format) {
        // The formatter is a C handle that nothing closes by itself, so this early way out has to
        // close it too.
        if (format)
            udat_close(format);
        return date.Format("d");
    }
    UChar buffer[128];
    const std::int32_t length = udat_format(format, millis, buffer, 128, nullptr, &status);
    udat_close(format);
    // A text of exactly 128 units fills the buffer without a closing zero and raises just a
    // warning, so the length is tested beside the status.
    if (U_FAILURE(status) || length < 0 || length >= 128)
        return date.Format("d");
    // At most 127 UTF-16 units get this far, and a unit needs at most 3 bytes in UTF-8. That makes
    // 381 bytes, so 512 are enough.
    char utf8[512];
    std::int32_t utf8Length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, buffer, length, &status);
    if (U_FAILURE(status))
        return date.Format("d");
    // Built from the reported length, so it does not depend on a closing zero.
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

// --- a row

FERROX_DESCRIBE(ILeaderboardItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(LeaderboardItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The same field list declares the members in the class, so description and declaration cannot
    // drift apart. The methods listed after it are the ones bound as delegates further down.
    VORN_LEADERBOARDITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadImage);
    FERROX_METHOD(builder, ReadLevel);
    FERROX_METHOD(builder, ReadPlace);
    FERROX_METHOD(builder, ReadRank);
    FERROX_METHOD(builder, ReadRankIcon);
    FERROX_METHOD(builder, ReadScore);
    FERROX_METHOD(builder, ReadMembers);
    FERROX_METHOD(builder, ReadMembersMax);
    FERROX_METHOD(builder, ReadIsOurItem);
    FERROX_METHOD(builder, ReadIsBossItem);
    FERROX_METHOD(builder, HandleSummarySynced);
}

// Mind the order of the two numbers: score comes before place, both are plain integers, and
// swapping them would compile. An alliance that is null or no digest still gives a row, which
// shows the fallbacks.
RowVMRef LeaderboardItemViewModel::New(ObjectRef alliance, std::int32_t score, std::int32_t place,
                                       Mode mode) {
    RowVMRef vm = ferrox::New<LeaderboardItemViewModel>();
    vm->_alliance = std::move(alliance);
    vm->_place = place;
    vm->_score = score;
    vm->_mode = mode;
    // A digest that already has its summary is simply read, with no subscription and no request.
    if (auto* digest = BoardDigestOf(vm->_alliance.Get()); digest && !digest->HasValidSummary()) {
        // The handler is added before the request goes out, because a summary that came back
        // during the call would otherwise find nobody listening.
        digest->add_OnSummarySynced(
            System::Action<>::Create<&LeaderboardItemViewModel::HandleSummarySynced>(vm));
        digest->RequestSummary();
    }
    return vm;
}

// The row copies nothing out of the summary. It just signals, and the Read methods then find the
// new values in the digest.
void LeaderboardItemViewModel::HandleSummarySynced() {
    // Listeners run inside the signal and may drop their references to this row, so it holds
    // itself until the call is over.
    const RowVMRef keep(this);
    SignalStuffThatChanged();
}

// Builds the delegate again from the same method and object instead of storing the first one, and
// relies on the two being equal for the removal. It also runs for rows that did not subscribe,
// where there is nothing to remove.
void LeaderboardItemViewModel::OnDestroyed() {
    if (auto* digest = BoardDigestOf(_alliance.Get()))
        digest->remove_OnSummarySynced(
            System::Action<>::Create<&LeaderboardItemViewModel::HandleSummarySynced>(
                RowVMRef(this)));
    ILeaderboardItemViewModel::OnDestroyed();
}

// Writes one getter that hands its Read method, bound to this row, to Cache. For example,
// (std::int32_t, level, ReadLevel) gives level(), whose value comes from ReadLevel.
#define VORN_ROW_CACHED(Type_, Name_, Read_)                                                       \
    BoardReadable<Type_> LeaderboardItemViewModel::Name_() {                                       \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&LeaderboardItemViewModel::Read_>(RowVMRef(this)));        \
    }
VORN_ROW_CACHED(ferrox::StringRef, name, ReadName)
VORN_ROW_CACHED(ferrox::StringRef, image, ReadImage)
VORN_ROW_CACHED(std::int32_t, level, ReadLevel)
VORN_ROW_CACHED(std::int32_t, place, ReadPlace)
VORN_ROW_CACHED(std::int32_t, rank, ReadRank)
VORN_ROW_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_ROW_CACHED(std::int32_t, score, ReadScore)
VORN_ROW_CACHED(std::int32_t, members, ReadMembers)
VORN_ROW_CACHED(std::int32_t, membersMax, ReadMembersMax)
VORN_ROW_CACHED(bool, isOurItem, ReadIsOurItem)
VORN_ROW_CACHED(bool, isBossItem, ReadIsBossItem)
#undef VORN_ROW_CACHED

ferrox::StringRef LeaderboardItemViewModel::ReadName() {
    // The name the digest was made for; a digest without one names its summary's alliance.
    if (auto* war = dynamic_cast<Services::IWarAllianceDigest*>(_alliance.Get()))
        if (ferrox::StringRef name = war->GetName())
            return name;
    // No test for a valid summary here, unlike the image or the level: any name the info already
    // has is better than none while the row waits.
    auto info = BoardInfoOf(_alliance.Get());
    ferrox::StringRef name = info ? info->GetName() : ferrox::StringRef();
    return name ? name : ferrox::NewString("");
}
// Empty in two cases: the summary is not valid yet, or the alliance has no banner.
ferrox::StringRef LeaderboardItemViewModel::ReadImage() {
    if (!BoardHasSummary(_alliance.Get()))
        return ferrox::NewString("");
    auto info = BoardInfoOf(_alliance.Get());
    ferrox::StringRef banner = info ? info->GetBanner() : ferrox::StringRef();
    return banner ? banner : ferrox::NewString("");
}
std::int32_t LeaderboardItemViewModel::ReadLevel() {
    auto info = BoardHasSummary(_alliance.Get()) ? BoardInfoOf(_alliance.Get()) : nullptr;
    return info ? info->GetLevel() : 0;
}
// The fallback is 1, not 0 as for the level and the members, and ReadRankIcon uses it for its
// lookup.
std::int32_t LeaderboardItemViewModel::ReadRank() {
    auto info = BoardHasSummary(_alliance.Get()) ? BoardInfoOf(_alliance.Get()) : nullptr;
    return info ? info->GetBattleRank() : 1;
}
// Asks for the info without requiring a valid summary. While one is pending, ReadRank answers 1,
// so the icon shown is the one of the league at rank 1, if the info knows it.
ferrox::StringRef LeaderboardItemViewModel::ReadRankIcon() {
    auto info = BoardInfoOf(_alliance.Get());
    // No league of that rank: no icon (the sprite is left empty).
    LeagueRefPtr league = info ? info->GetLeagueByRank(ReadRank()) : nullptr;
    return league && league->icon ? league->icon : ferrox::NewString("");
}
// While the summary is pending, this and ReadMembersMax both give 0, so a waiting row reads as 0
// of 0.
std::int32_t LeaderboardItemViewModel::ReadMembers() {
    auto info = BoardHasSummary(_alliance.Get()) ? BoardInfoOf(_alliance.Get()) : nullptr;
    return info ? info->GetMembersCount() : 0;
}
std::int32_t LeaderboardItemViewModel::ReadMembersMax() {
    auto info = BoardHasSummary(_alliance.Get()) ? BoardInfoOf(_alliance.Get()) : nullptr;
    return info ? info->GetEffectiveMaxAllies() : 0;
}

// --- the screen

FERROX_DESCRIBE(FakeAllianceLeaderboardEntry) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_FAKEALLIANCELEADERBOARDENTRY_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(ILeaderboardViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(LeaderboardViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_LEADERBOARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, PageNext);
    FERROX_METHOD(builder, PagePrevious);
    FERROX_METHOD(builder, ShowRewards);
    FERROX_METHOD(builder, ClickHelp);
    FERROX_METHOD(builder, ClickRank);
    FERROX_METHOD(builder, ReadResetDate);
    FERROX_METHOD(builder, ReadPageNumber);
    FERROX_METHOD(builder, ReadTotalPages);
    FERROX_METHOD(builder, ReadPageSize);
    FERROX_METHOD(builder, ReadEntries);
    FERROX_METHOD(builder, MakeRow);
    FERROX_METHOD(builder, ReloadPage);
    FERROX_METHOD(builder, GetGroupLeaderboardByScoreResponse);
    FERROX_METHOD(builder, HandleOnSummarySynced);
    FERROX_METHOD(builder, HandleModeChanged);
    FERROX_METHOD(builder, ApplyLeague);
    FERROX_METHOD(builder, HandleSummaryStatus);
    FERROX_METHOD(builder, HandlePageStatus);
}

// Works in a fixed order: fill the fields, choose the league, listen to the mode, then load or
// wait. ReloadPage uses the list and the three holders without testing them, so they have to exist
// before it can run.
BoardVMRef LeaderboardViewModel::New(const LeaderboardServices& s) {
    BoardVMRef vm = ferrox::New<LeaderboardViewModel>();
    vm->_alliancesOnPage = EntryList::New();
    vm->_pageSize = kPageSize;
    vm->_pageNumber = 0;
    vm->_totalPages = kTotalPages;
    vm->_rankFilter = Holder<LeagueRefPtr>::New(nullptr);
    vm->_mode = Holder<Mode>::New(Mode::Wars);
    vm->_statusString = Holder<ferrox::StringRef>::New(nullptr);
    vm->_playInfo = s.playInfo;
    vm->_orders = s.orders;
    vm->_allianceDigest = s.allianceDigest;
    vm->_allianceLeaderboardItemViewModelFactory = s.itemFactory;
    vm->_showRewards = s.showRewards;
    vm->_showSort = s.showSort;
    vm->_enableScreen = s.enableScreen;
    vm->_allianceDigestFactory = s.allianceDigestFactory;

    // Asked once and used twice, so the choice of the league and the choice between loading and
    // waiting rest on the same answer.
    const bool summary = BoardHasSummary(vm->_allianceDigest.Get());
    if (summary)
        if (auto info = BoardInfoOf(vm->_allianceDigest.Get()))
            vm->_rankFilter->set_value(info->GetLastActiveLeague());
    // Also reached with a valid summary, when its info names no last active league.
    if (!vm->_rankFilter->get_value()) {
        // The lowest league; it stays the filter when the summary only arrives later.
        auto* rules = dynamic_cast<PlayRules*>(vm->_playInfo.Get());
        ClientKit::Reference::IReference* reference = rules ? rules->GetReference() : nullptr;
        LeagueRefPtr lowest;
        // Null leagues are skipped and the first of equal indexes wins. For the indexes 3, 1, 2
        // the choice goes from 3 to 1 and stays there. Without rules or reference data the filter
        // stays null.
        if (auto all = reference ? reference->GetAll<AWLeagueRef>() : nullptr)
            for (std::int32_t i = 0; i < all->Count(); ++i)
                if (const LeagueRefPtr& league = all->get_Item(i);
                    league && (!lowest || league->leagueIndex < lowest->leagueIndex))
                    lowest = league;
        vm->_rankFilter->set_value(lowest);
    }
    // The mode already has its starting value at this point, so setting up the holder causes no
    // reload.
    vm->_mode->add_onValueChanged(
        System::Action<>::Create<&LeaderboardViewModel::HandleModeChanged>(vm));
    if (summary) {
        vm->ReloadPage();
        return vm;
    }
    vm->_statusString->set_value(ferrox::NewString("requesting source alliance digest summary..."));
    if (auto* digest = BoardDigestOf(vm->_allianceDigest.Get())) {
        // The block is taken before the request, so that WatchSummary finds it and can release it
        // if the request is already over.
        if (vm->_enableScreen)
            vm->m_SummaryBlock = Common::ScreenBlock::Take(vm->_enableScreen);
        // Subscribed before the request, so a summary that arrives during the call still starts
        // the first page.
        digest->add_OnSummarySynced(
            System::Action<>::Create<&LeaderboardViewModel::HandleOnSummarySynced>(vm));
        vm->WatchSummary(digest->RequestSummary());
    }
    return vm;
}

// Mended: the block of a wait ends with its request, answered or not; nothing sent (offline)
// holds no block at all.
void LeaderboardViewModel::WatchSummary(ObjectRef operation) {
    auto* running = dynamic_cast<IOperation*>(operation.Get());
    // A finished operation will report no further change, so nothing would release the block
    // later. Without a summary it is released here; with one it is left to HandleOnSummarySynced.
    if (!running || running->Status() == OperationStatus::Finalized) {
        if (!BoardHasSummary(_allianceDigest.Get()))
            m_SummaryBlock.Release();
        return;
    }
    // Kept so that StopWatching can later find the operation that the handler was added to.
    _summaryOperation = operation;
    running->add_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                 &LeaderboardViewModel::HandleSummaryStatus>(BoardVMRef(this)));
}

void LeaderboardViewModel::WatchPage(ObjectRef operation) {
    // The previous page's operation is let go first. Otherwise its late end would release the
    // block taken for this page.
    StopWatching(_pageOperation, true);
    auto* running = dynamic_cast<IOperation*>(operation.Get());
    if (!running)
        return;
    if (_enableScreen)
        m_PageBlock = Common::ScreenBlock::Take(_enableScreen);
    // The request may have run to its end while it was being sent. No status change would follow,
    // so the block just taken is released at once.
    if (running->Status() == OperationStatus::Finalized) {
        m_PageBlock.Release();
        return;
    }
    _pageOperation = operation;
    running->add_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                 &LeaderboardViewModel::HandlePageStatus>(BoardVMRef(this)));
}

// Takes the handler off an operation and empties the field that held it. The flag has to fit the
// field, true for the page and false for the summary, or the handler really attached stays on.
void LeaderboardViewModel::StopWatching(ObjectRef& operation, bool page) {
    // The field is emptied before anything else happens, so a second call finds nothing and
    // returns. The local reference keeps the operation alive during the removal.
    const ObjectRef held = std::move(operation);
    operation = nullptr;
    auto* running = dynamic_cast<IOperation*>(held.Get());
    if (!running)
        return;
    const BoardVMRef self(this);
    if (page)
        running->remove_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                        &LeaderboardViewModel::HandlePageStatus>(self));
    else
        running->remove_OnStatusChanged(ClientKit::Operations::StatusChangedHandler::Create<
                                        &LeaderboardViewModel::HandleSummaryStatus>(self));
}

// Covers a request that ends without a summary. It just frees the screen; loading the page is the
// work of HandleOnSummarySynced.
void LeaderboardViewModel::HandleSummaryStatus(OperationStatus status) {
    if (status != OperationStatus::Finalized)
        return;
    // The handler removed below holds a reference to this view model, possibly the last one, so
    // another is kept until the method returns.
    const BoardVMRef keep(this);
    StopWatching(_summaryOperation, false);
    m_SummaryBlock.Release();
}

// Leaves the list and the request mark alone, so an answer delivered after the operation's end is
// still accepted.
void LeaderboardViewModel::HandlePageStatus(OperationStatus status) {
    if (status != OperationStatus::Finalized)
        return;
    const BoardVMRef keep(this);
    StopWatching(_pageOperation, true);
    m_PageBlock.Release();
}

System::DateTime LeaderboardViewModel::ReadResetDate() {
    auto info = BoardInfoOf(_allianceDigest.Get());
    auto season = info ? info->GetLastActiveSeason() : nullptr;
    return season ? season->endDate : System::DateTime::MinValue();
}

BoardReadable<System::DateTime> LeaderboardViewModel::leaderboardResetDate() {
    return Cache<System::DateTime>(
        System::Func<System::DateTime>::Create<&LeaderboardViewModel::ReadResetDate>(
            BoardVMRef(this)));
}
// The page number is a plain field without a change notice of its own. The methods that change it
// call ReloadPage, which signals on each of its ways out.
BoardReadable<std::int32_t> LeaderboardViewModel::pageNumber() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&LeaderboardViewModel::ReadPageNumber>(
            BoardVMRef(this)));
}
BoardReadable<std::int32_t> LeaderboardViewModel::totalPages() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&LeaderboardViewModel::ReadTotalPages>(
            BoardVMRef(this)));
}
BoardReadable<std::int32_t> LeaderboardViewModel::pageSize() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&LeaderboardViewModel::ReadPageSize>(BoardVMRef(this)));
}

// A missing factory and an object of the wrong type end the same way, in a null reference error
// here, so the collection does not receive a null row.
RowRef LeaderboardViewModel::MakeRow(EntryRef entry) {
    ObjectRef made = _allianceLeaderboardItemViewModelFactory
                         ? _allianceLeaderboardItemViewModelFactory->Invoke(
                               entry->alliance, entry->score, entry->place, entry->mode)
                         : nullptr;
    RowRef row(dynamic_cast<ILeaderboardItemViewModel*>(made.Get()));
    if (!row)
        ferrox::RaiseNullReference();
    return row;
}

// Destroying the row runs its OnDestroyed, which takes its handler off the digest. Without this, a
// digest that lives on would keep signalling a row no longer shown.
void LeaderboardViewModel::DestroyRow(RowRef row) {
    if (row)
        row->Destroy();
}

// The collection works through four delegates: one reads the entries, one tells whether two are
// the same, one builds a row and one destroys it.
ferrox::Ref<BoardRows> LeaderboardViewModel::alliances() {
    return CacheCollection<EntryRef, RowRef>(
        BoardRows::Query::Create<&LeaderboardViewModel::ReadEntries>(BoardVMRef(this)),
        BoardRows::Comparer::Static(&LeaderboardViewModel::SameEntry),
        BoardRows::Factory::Create<&LeaderboardViewModel::MakeRow>(BoardVMRef(this)),
        BoardRows::Remover::Static(&LeaderboardViewModel::DestroyRow));
}

namespace {
// The answer of one page request; it reaches the view model only while that request is the last.
ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> PageAnswer(const BoardVMRef& board,
                                                                       const ObjectRef& request) {
    using System::Runtime::CompilerServices::Closure;
    // The numbers passed to Get follow the order of Capture: 0 is the view model, 1 the request's
    // mark. The captured reference also keeps the view model alive until the answer has come.
    return Tarnwick::Game::Play::GroupLeaderboardReceived::Bind(
        System::Runtime::CompilerServices::Capture(board, request),
        [](Closure* captured, LeaderboardViewModel::GroupEntries entries) {
            auto* vm = captured->Get<LeaderboardViewModel>(0);
            if (vm->IsAnswerOf(captured->Get<System::Object>(1)))
                vm->TakeAnswer(std::move(entries));
        });
}
} // namespace

// Sends the request for the current page, mode and league. When nothing can be sent, the list
// stays empty and the status text tells which part was missing.
void LeaderboardViewModel::ReloadPage() {
    const BoardVMRef keep(this);
    // Whatever an earlier request answers now belongs to a page no longer shown.
    m_PageRequest = nullptr;
    // Emptied before the request is sent, since the answer may arrive during the sending. Clearing
    // afterwards would throw away the new entries, and the status text is set this early for the
    // same reason.
    _alliancesOnPage->Clear();
    _statusString->set_value(ferrox::NewString("reloading page..."));
    const char* status = nullptr;
    auto info = BoardInfoOf(_allianceDigest.Get());
    if (!info) {
        status = "source alliance digest is null";
    } else {
        // Stays empty when the alliance has no last active season, which then ends in the
        // "leaderboard name" status below.
        ferrox::StringRef name = ferrox::NewString("");
        if (auto season = info->GetLastActiveSeason())
            name = _mode->get_value() == Mode::Wars
                       ? Services::AllianceInfo::GetSeasonLeaderboardNameAW(
                             season.Get(), _rankFilter->get_value().Get())
                       : Services::AllianceInfo::GetSeasonLeaderboardNameVillains(season.Get());
        auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_orders.Get());
        // The request is marked before it is sent: its answer may come back before it returns.
        const auto send = [&]() -> ObjectRef {
            if (!orders)
                return nullptr;
            // An empty object whose identity is all that counts: a new one for each request cannot
            // be confused with an earlier mark that is still held by its answer.
            const ObjectRef request = ferrox::New<System::Object>();
            m_PageRequest = request;
            return orders->GetGroupLeaderboardByScore(
                name, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max(), _pageNumber, _pageSize, false,
                PageAnswer(keep, request));
        };
        // Tested before sending, so without a name no request goes out and no mark is set.
        if (!name || name->GetLength() == 0) {
            status = "leaderboard name is null or empty";
        } else if (ObjectRef operation = send()) {
            WatchPage(std::move(operation));
            SignalStuffThatChanged();
            return;
        } else {
            status = "operation is null";
        }
    }
    _statusString->set_value(ferrox::NewString(status));
    SignalStuffThatChanged();
}

void LeaderboardViewModel::TakeAnswer(GroupEntries entries) {
    // One answer per request: a second delivery of it would list the page twice.
    m_PageRequest = nullptr;
    GetGroupLeaderboardByScoreResponse(std::move(entries));
}

// Adds to the list and does not clear it; ReloadPage has done that. It handles the rows, the
// status text and the end of the wait together.
void LeaderboardViewModel::GetGroupLeaderboardByScoreResponse(GroupEntries entries) {
    const BoardVMRef keep(this);
    // An answer without a list counts as an empty page.
    const std::int32_t count = entries ? entries->Count() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const ferrox::Ref<GroupEntry> entry = entries->get_Item(i);
        if (!entry || !entry->groupName || entry->groupName->GetLength() == 0)
            continue;
        EntryRef row = ferrox::New<FakeAllianceLeaderboardEntry>();
        // Without a digest factory the row has no alliance, and its values stay at their
        // fallbacks.
        row->alliance =
            _allianceDigestFactory ? _allianceDigestFactory->Invoke(entry->groupName) : nullptr;
        // The score's low 32 bits, as a signed number.
        row->score = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(entry->score) & 0xFFFFFFFFULL));
        // The place is the rank given by the answer, not the loop's index, so it also holds on
        // later pages and after skipped entries.
        row->place = entry->rank;
        // The current mode is also the one asked for: a change of mode reloads, and that drops the
        // answers of earlier requests.
        row->mode = _mode->get_value();
        _alliancesOnPage->Add(row);
    }
    _statusString->set_value(ferrox::NewString(count > 0 ? "" : "empty response"));
    SignalStuffThatChanged();
    // The answer ends the wait without waiting for the operation to finish. The handler goes
    // first, so the operation's later end cannot touch a block taken for another page.
    StopWatching(_pageOperation, true);
    m_PageBlock.Release();
}

// The subscription stays until the view model is destroyed, so a later summary reloads the page
// again, with the page number and league as they are.
void LeaderboardViewModel::HandleOnSummarySynced() {
    const BoardVMRef keep(this);
    StopWatching(_summaryOperation, false);
    m_SummaryBlock.Release();
    ReloadPage();
}

void LeaderboardViewModel::HandleModeChanged() {
    const BoardVMRef keep(this);
    // The two modes are separate leaderboards, so a position in one means nothing in the other.
    _pageNumber = 0;
    ReloadPage();
}

// Stops at the last page: with 100 pages, 98 goes to 99 and 99 stays 99. Even then the page is
// loaded again.
void LeaderboardViewModel::PageNext() {
    _pageNumber = std::min(_pageNumber + 1, _totalPages - 1);
    ReloadPage();
}

// Stops at the first page: 1 goes to 0 and 0 stays 0, which reloads that page.
void LeaderboardViewModel::PagePrevious() {
    _pageNumber = std::max(_pageNumber - 1, 0);
    ReloadPage();
}

void LeaderboardViewModel::ShowRewards() {
    // The local reference keeps the action alive while it runs, even if it leads to this screen
    // being closed.
    if (ferrox::Ref<System::Action<>> show = _showRewards)
        show->Invoke();
}

// Changes nothing itself. The choice comes back through ApplyLeague, and without the sort command
// the press has no effect.
void LeaderboardViewModel::ClickRank() {
    if (!_showSort)
        return;
    _showSort->Invoke(_rankFilter->get_value(),
                      LeagueApplied::Create<&LeaderboardViewModel::ApplyLeague>(BoardVMRef(this)));
}

// Reloads from the first page even when the same league is chosen again. In Villains mode the
// filter is stored but plays no part in the leaderboard's name.
void LeaderboardViewModel::ApplyLeague(LeagueRefPtr league) {
    const BoardVMRef keep(this);
    _rankFilter->set_value(std::move(league));
    _pageNumber = 0;
    ReloadPage();
}

// The digest was handed in from outside and may outlive the screen, so the handlers come off
// first, then the blocks are released, and the base class finishes last.
void LeaderboardViewModel::OnDestroyed() {
    const BoardVMRef keep(this);
    if (auto* digest = BoardDigestOf(_allianceDigest.Get()))
        digest->remove_OnSummarySynced(
            System::Action<>::Create<&LeaderboardViewModel::HandleOnSummarySynced>(keep));
    if (_mode)
        _mode->remove_onValueChanged(
            System::Action<>::Create<&LeaderboardViewModel::HandleModeChanged>(keep));
    StopWatching(_summaryOperation, false);
    StopWatching(_pageOperation, true);
    m_SummaryBlock.Release();
    m_PageBlock.Release();
    ILeaderboardViewModel::OnDestroyed();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards
