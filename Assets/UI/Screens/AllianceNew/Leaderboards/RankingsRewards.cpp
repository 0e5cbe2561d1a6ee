/*
 * Turns an alliance war season into a flat list of heading, item and currency lines, and registers
 * the command that opens the dialog for them. GetRewardsVMs rebuilds the shared list _vms on each
 * call and picks AddActiveSeason or AddReceived by the season's remaining time; both append
 * through Add, so the order of calls is the order of lines. The public properties wrap the Read
 * methods through Cache. New looks the season up once, so a dialog has to be made through it.
 * RegisterSeasonEndedCommand supplies the callback that Close later invokes.
 */
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"

#include "ClientKit/Notifications/NotificationDigest.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Prizes = Tarnwick::Game::Model::Reference::Prizes;
namespace Notices = UIIoC::Game::MainBar::Notifications;

// Gives null both for a null alliance and for an object that is no IAllianceDigest, since
// dynamic_cast yields null in either case. Callers therefore test only the returned information.
ferrox::Ref<Services::AllianceInfo> InfoOf(const ObjectRef& alliance) {
    auto* digest = dynamic_cast<Services::IAllianceDigest*>(alliance.Get());
    return digest ? digest->GetInfo() : nullptr;
}

// Each entity of a reward list as one item line (count 1, the entity's name).
template <class L, class F> void EachNamed(const L& list, F&& add) {
    // A null list adds nothing, so a reward may leave out any of its lists. Null entries inside a
    // list are skipped as well, while an entity listed twice gives two lines.
    if (!list)
        return;
    for (std::int32_t i = 0; i < list->Count(); ++i)
        if (const auto& entity = list->get_Item(i))
            add(entity->get_name());
}

} // namespace

// A negative bound means "not given", which is what ReadRankFrom and ReadRankTo return for a line
// without a season reward. For example, rank 2 with bounds -1 and -1 takes the first text with 2,
// bounds 1 and 3 take the last text with both numbers, and bounds 1 and 1 take the single-rank
// text.
ferrox::StringRef BandText(std::int32_t rank, std::int32_t rankFrom, std::int32_t rankTo) {
    const bool noFrom = rankFrom < 0;
    const bool noTo = rankTo < 0;
    if (noFrom && noTo)
        return Strings::GetStringFormat("IDS_ALL_RANK_X_ALLIANCES_WILL_GET",
                                        {std::to_string(rank)});
    // Both bounds missing was handled above, so exactly one is missing here. With bounds -1 and 10
    // the text gets 10; with 5 and -1 it gets 5.
    if (noFrom || noTo)
        return Strings::GetStringFormat("IDS_TOP_X_ALLIANCES_WILL_GET",
                                        {std::to_string(rankFrom >= 1 ? rankFrom : rankTo)});
    // This must come after the negative checks: two missing bounds of -1 are equal too and would
    // otherwise be printed as rank -1.
    if (rankFrom == rankTo)
        return Strings::GetStringFormat("IDS_ALLIANCES_WITH_RANK_X_WILL_GET",
                                        {std::to_string(rankTo)});
    return Strings::GetStringFormat("IDS_ALLIANCES_WITH_RANKS_X_X_WILL_GET",
                                    {std::to_string(rankFrom), std::to_string(rankTo)});
}

// Rank 0 is a real league, as the loops over leagues start there, so only a negative rank selects
// the participation text. ReadRank gives -1 when the line has no league.
ferrox::StringRef TitleText(std::int32_t rank) {
    if (rank < 0)
        return Strings::GetString("IDS_REWARD_FOR_AW_PARTICIPATION");
    return ferrox::NewString(ferrox::ToUtf8(Strings::GetString("IDS_RANK").Get()) + " " +
                             std::to_string(rank));
}

// The opening tag colours the count and the cross, and [-] ends the colour before the name. A null
// name leaves the count, the cross and a trailing space.
ferrox::StringRef ItemText(std::int32_t count, const System::String* name) {
    return ferrox::NewString("[04F1F3]" + std::to_string(count) +
                             ferrox::ToUtf8(Strings::GetString("IDS_CROSS").Get()) + "[-] " +
                             (name ? ferrox::ToUtf8(name) : std::string()));
}

// The cross stands before the number here, unlike in ItemText where it follows the count. Only HC
// is wrapped in a colour tag; other currencies keep the label's own colour.
ferrox::StringRef CurrencyText(std::int32_t count, ItemCurrency currency) {
    const std::string text =
        ferrox::ToUtf8(Strings::GetString("IDS_CROSS").Get()) + std::to_string(count);
    return ferrox::NewString(currency == ItemCurrency::HC ? "[FEC900]" + text + "[-]" : text);
}

ferrox::StringRef CurrencySprite(ItemCurrency currency) {
    switch (currency) {
    case ItemCurrency::HC:
        return ferrox::NewString("ui_icon_currency_HC");
    case ItemCurrency::SC:
        return ferrox::NewString("ui_icon_currency_SC");
    case ItemCurrency::AF:
        return ferrox::NewString("ui_icon_currency_AF");
    // The sprite's suffix differs from the enumerator: CC uses the CF icon, in line with
    // AddReward, which lists rewardCF as CC.
    case ItemCurrency::CC:
        return ferrox::NewString("ui_icon_currency_CF");
    default:
        // Null tells the caller that there is no icon, so the result has to be tested before use.
        return nullptr;
    }
}

// --- a line

FERROX_DESCRIBE(ILeagueRewardsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// Records the fields from the same macro that declares them in the class, then the reader methods
// behind the properties. A new field goes into the macro; a new reader is added here by hand.
FERROX_DESCRIBE(LeagueRewardsViewModel) {
    VORN_LEAGUEREWARDSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadType);
    FERROX_METHOD(builder, ReadRank);
    FERROX_METHOD(builder, ReadRankFrom);
    FERROX_METHOD(builder, ReadRankTo);
    FERROX_METHOD(builder, ReadCount);
    FERROX_METHOD(builder, ReadItemName);
    FERROX_METHOD(builder, ReadCurrency);
}

// Passing null is meaningful: the line then reads rank -1 and TitleText gives it the participation
// heading. AddReceived uses this for rewards not tied to a league.
ferrox::Ref<LeagueRewardsViewModel>
LeagueRewardsViewModel::Title(ferrox::Ref<RA::AWLeagueRef> league) {
    ferrox::Ref<LeagueRewardsViewModel> vm = ferrox::New<LeagueRewardsViewModel>();
    vm->_type = LeagueRewardViewModelType::Title;
    vm->_league = std::move(league);
    return vm;
}

// The league supplies the rank and the season reward the two bounds. A null reward makes both
// bounds read -1, which BandText words as the heading for all alliances of that rank.
ferrox::Ref<LeagueRewardsViewModel>
LeagueRewardsViewModel::AdditionalTitle(ferrox::Ref<RA::AWLeagueRef> league,
                                        ferrox::Ref<RA::SeasonRewardRef> reward) {
    ferrox::Ref<LeagueRewardsViewModel> vm = ferrox::New<LeagueRewardsViewModel>();
    vm->_type = LeagueRewardViewModelType::AdditionalTitle;
    vm->_league = std::move(league);
    vm->_seasonReward = std::move(reward);
    return vm;
}

ferrox::Ref<LeagueRewardsViewModel> LeagueRewardsViewModel::Item(std::int32_t count,
                                                                 ferrox::StringRef name) {
    ferrox::Ref<LeagueRewardsViewModel> vm = ferrox::New<LeagueRewardsViewModel>();
    vm->_type = LeagueRewardViewModelType::Item;
    vm->_count = count;
    vm->_itemName = std::move(name);
    return vm;
}

// The count is stored as given; AddReward and AddAllianceReward filter out amounts of zero or less
// before calling.
ferrox::Ref<LeagueRewardsViewModel> LeagueRewardsViewModel::Currency(std::int32_t count,
                                                                     ItemCurrency currency) {
    ferrox::Ref<LeagueRewardsViewModel> vm = ferrox::New<LeagueRewardsViewModel>();
    vm->_type = LeagueRewardViewModelType::Currency;
    vm->_count = count;
    vm->_currency = currency;
    return vm;
}

// The rank comes from the league itself and is not copied into the line. Item and currency lines
// have no league and so read -1.
std::int32_t LeagueRewardsViewModel::ReadRank() {
    return _league ? _league->leagueIndex : -1;
}
// The "highest" position is the lower number, the start of the band: a reward for places 1 to 3
// has 1 here and 3 in ReadRankTo.
std::int32_t LeagueRewardsViewModel::ReadRankFrom() {
    return _seasonReward ? _seasonReward->leaderboardPositionHighest : -1;
}
std::int32_t LeagueRewardsViewModel::ReadRankTo() {
    return _seasonReward ? _seasonReward->leaderboardPositionLowest : -1;
}

// Defines one property getter. The delegate is bound to a counted reference to this line, so the
// reader is called on an object that the delegate itself keeps alive.
#define VORN_LINE_CACHE(T_, Name_, Reader_)                                                        \
    Readable<T_> LeagueRewardsViewModel::Name_() {                                                 \
        return Cache<T_>(System::Func<T_>::Create<&LeagueRewardsViewModel::Reader_>(               \
            ferrox::Ref<LeagueRewardsViewModel>(this)));                                           \
    }
// Each entry pairs a property with its reader, and the value type must match in the header's
// override, in this list and in the reader's return type.
VORN_LINE_CACHE(LeagueRewardViewModelType, type, ReadType)
VORN_LINE_CACHE(std::int32_t, rank, ReadRank)
VORN_LINE_CACHE(std::int32_t, rankFrom, ReadRankFrom)
VORN_LINE_CACHE(std::int32_t, rankTo, ReadRankTo)
VORN_LINE_CACHE(std::int32_t, count, ReadCount)
VORN_LINE_CACHE(ferrox::StringRef, itemName, ReadItemName)
VORN_LINE_CACHE(ItemCurrency, currency, ReadCurrency)
#undef VORN_LINE_CACHE

// --- the dialog

FERROX_DESCRIBE(IRankingsRewardsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(RankingsRewardsViewModel) {
    VORN_RANKINGSREWARDSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ReadDateEnd);
    FERROX_METHOD(builder, ReadIsSeasonActive);
    FERROX_METHOD(builder, ReadHasRewards);
    FERROX_METHOD(builder, GetRewardsVMs);
}

// Fills every field the other methods rely on. Those methods use _info without a null check, which
// holds only because a missing or wrongly typed info throws here before the object is created.
ferrox::Ref<RankingsRewardsViewModel> RankingsRewardsViewModel::New(
    ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> alliance,
    ferrox::Ref<System::Action<>> onReceiveNotification, ferrox::Ref<System::Action<>> close) {
    // The cast gives null for a null info and also for an object of another type, so both end in
    // the same exception naming "info".
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    ferrox::Ref<RankingsRewardsViewModel> vm = ferrox::New<RankingsRewardsViewModel>();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_alliance = std::move(alliance);
    vm->_onReceiveNotification = std::move(onReceiveNotification);
    vm->_close = std::move(close);
    // Reads the alliance from the field, because the parameter was moved from above. Without
    // alliance information _season stays null, and the dialog then counts as having no active
    // season.
    if (ferrox::Ref<Services::AllianceInfo> allianceInfo = InfoOf(vm->_alliance))
        vm->_season = allianceInfo->GetLastActiveSeason();
    vm->_vms = LineList::New();
    return vm;
}

// Without a season this returns a default-constructed date, so it means something only when a
// season exists.
System::DateTime RankingsRewardsViewModel::ReadDateEnd() {
    return _season ? _season->endDate : System::DateTime();
}

// Asks for the remaining time on each call, so the answer can change from true to false while the
// dialog is open. Exactly 0 seconds left counts as ended. A true result also guarantees that
// _season and the alliance information are set, which AddActiveSeason depends on.
bool RankingsRewardsViewModel::ReadIsSeasonActive() {
    ferrox::Ref<Services::AllianceInfo> info = InfoOf(_alliance);
    return _season && info && info->GetSeasonRemainingTimeSec(_season.Get()) > 0;
}

// A running season counts as having rewards without looking at its contents. Only afterwards are
// granted rewards required, and a null or empty collection means none.
bool RankingsRewardsViewModel::ReadHasRewards() {
    if (ReadIsSeasonActive())
        return true;
    const auto granted = _info->GetGrantedSeasonsRewards();
    return granted && granted->Count() > 0;
}

#define VORN_DIALOG_CACHE(T_, Name_, Reader_)                                                      \
    Readable<T_> RankingsRewardsViewModel::Name_() {                                               \
        return Cache<T_>(System::Func<T_>::Create<&RankingsRewardsViewModel::Reader_>(             \
            ferrox::Ref<RankingsRewardsViewModel>(this)));                                         \
    }
// These getters follow the same pattern as those of a line, with the delegate bound to the dialog.
VORN_DIALOG_CACHE(System::DateTime, dateEnd, ReadDateEnd)
VORN_DIALOG_CACHE(bool, isSeasonActive, ReadIsSeasonActive)
VORN_DIALOG_CACHE(bool, hasRewards, ReadHasRewards)
#undef VORN_DIALOG_CACHE

void RankingsRewardsViewModel::DestroyLine(ferrox::Ref<ILeagueRewardsViewModel> line) {
    if (line)
        line->Destroy();
}

// Hands the collection four callbacks: the query that builds the lines, the comparer, the factory
// and the remover. GetRewardsVMs already returns finished line view models, so the factory passes
// its argument through instead of wrapping it.
ferrox::Ref<LineCollection> RankingsRewardsViewModel::ranksRewards() {
    const ferrox::Ref<RankingsRewardsViewModel> self(this);
    return CacheCollection<ferrox::Ref<ILeagueRewardsViewModel>,
                           ferrox::Ref<ILeagueRewardsViewModel>>(
        LineCollection::Query::Create<&RankingsRewardsViewModel::GetRewardsVMs>(self),
        LineCollection::Comparer::Static(&RankingsRewardsViewModel::NeverSame),
        LineCollection::Factory::Static(&RankingsRewardsViewModel::Same),
        LineCollection::Remover::Static(&RankingsRewardsViewModel::DestroyLine));
}

void RankingsRewardsViewModel::Add(ferrox::Ref<LeagueRewardsViewModel> line) {
    _vms->Add(ferrox::Ref<ILeagueRewardsViewModel>(line.Get()));
}

ferrox::Ref<LineList> RankingsRewardsViewModel::GetRewardsVMs() {
    // A fresh list is needed on each query. Appending to the old one would repeat the earlier
    // lines, and the list returned by an earlier query would change under its holder.
    _vms = LineList::New();
    if (ReadIsSeasonActive())
        AddActiveSeason();
    else
        AddReceived();
    return _vms;
}

// Call this only after ReadIsSeasonActive returned true, since _season is dereferenced without a
// check. For each league it lists the title, then the rewards by position, then those for the
// whole league.
void RankingsRewardsViewModel::AddActiveSeason() {
    ferrox::Ref<Services::AllianceInfo> info = InfoOf(_alliance);
    if (!info)
        return;
    const std::int32_t maxRank = info->GetMaxLeagueRank();
    // The upper bound is inclusive: a maximum rank of 3 visits ranks 0, 1, 2 and 3. Ranks without
    // a league are passed over, so gaps are allowed.
    for (std::int32_t rank = 0; rank <= maxRank; ++rank) {
        ferrox::Ref<RA::AWLeagueRef> league = info->GetLeagueByRank(rank);
        if (!league)
            continue;
        Add(LeagueRewardsViewModel::Title(league));
        if (const auto& rewards = _season->seasonRewards)
            for (std::int32_t i = 0; i < rewards->Count(); ++i) {
                ferrox::Ref<RA::SeasonRewardRef> reward = rewards->get_Item(i);
                // Leagues are matched by object identity, not by index. A reward that points to a
                // different league object is skipped even if its leagueIndex is equal.
                if (!reward || reward->league.Get() != league.Get())
                    continue;
                Add(LeagueRewardsViewModel::AdditionalTitle(league, reward));
                AddAllianceReward(reward->allianceReward.Get());
            }
        // The null reward leaves both bounds at -1, which selects the text for all alliances of
        // the league.
        Add(LeagueRewardsViewModel::AdditionalTitle(league, nullptr));
        ferrox::Ref<RA::AllianceRewardRef> everyone;
        if (_season->leagueAllianceRewards)
            _season->leagueAllianceRewards->TryGetValue(league, &everyone);
        // If the league has no entry, everyone is null and AddAllianceReward returns at once, so
        // the heading stands with no lines below it.
        AddAllianceReward(everyone.Get());
    }
}

// Lists the granted rewards of one season: first those by league, then the ones not tied to a
// league. Without alliance information the league part is skipped, but the rest is still listed.
void RankingsRewardsViewModel::AddReceived() {
    const auto granted = _info->GetGrantedSeasonsRewards();
    if (!granted)
        return;
    ferrox::Ref<Tarnwick::Game::Model::Alliances::State::SeasonRewards> entry;
    // The dialog's own season is preferred. If it is unknown or has no entry, the last of the
    // values list is taken instead; with two entries that is index 1.
    if (!(_season && granted->TryGetValue(_season, &entry))) {
        // This check protects the index below, which would be -1 for an empty collection.
        if (granted->Count() == 0)
            return;
        const auto values = granted->GetValuesList();
        entry = values->get_Item(values->Count() - 1);
    }
    if (!entry)
        return;
    if (ferrox::Ref<Services::AllianceInfo> info = InfoOf(_alliance)) {
        const std::int32_t maxRank = info->GetMaxLeagueRank();
        for (std::int32_t rank = 0; rank <= maxRank; ++rank) {
            ferrox::Ref<RA::AWLeagueRef> league = info->GetLeagueByRank(rank);
            ferrox::Ref<Prizes::RewardRef> reward;
            // Only leagues with a granted reward get a title, unlike in AddActiveSeason, where
            // each existing league gets one.
            if (!league || !entry->leaguesRewards ||
                !entry->leaguesRewards->TryGetValue(league, &reward))
                continue;
            Add(LeagueRewardsViewModel::Title(league));
            AddReward(reward.Get());
        }
    }
    if (entry->seasonRewards && entry->seasonRewards->Count() > 0) {
        // The null league gives this group the participation heading. The count check above keeps
        // that heading from appearing with nothing to show.
        Add(LeagueRewardsViewModel::Title(nullptr));
        for (std::int32_t i = 0; i < entry->seasonRewards->Count(); ++i)
            AddReward(entry->seasonRewards->get_Item(i).Get());
    }
}

// Lists what the alliance gets before what its members get. With allianceXP 500, allianceFunds 0
// and no membersReward, the result is a single item line of 500.
void RankingsRewardsViewModel::AddAllianceReward(RA::AllianceRewardRef* reward) {
    if (!reward)
        return;
    if (reward->allianceXP > 0)
        Add(LeagueRewardsViewModel::Item(reward->allianceXP,
                                         Strings::GetString("IDS_ALLIANCE_XP")));
    if (reward->allianceFunds > 0)
        Add(LeagueRewardsViewModel::Currency(reward->allianceFunds, ItemCurrency::AF));
    AddReward(reward->membersReward.Get());
}

// Currencies come first, then named entities, in a fixed order. Amounts of zero or less give no
// line, so an empty reward adds nothing.
void RankingsRewardsViewModel::AddReward(Prizes::RewardRef* reward) {
    if (!reward)
        return;
    if (reward->rewardHC > 0)
        Add(LeagueRewardsViewModel::Currency(reward->rewardHC, ItemCurrency::HC));
    if (reward->rewardMON > 0)
        Add(LeagueRewardsViewModel::Currency(reward->rewardMON, ItemCurrency::SC));
    if (reward->rewardCF > 0)
        Add(LeagueRewardsViewModel::Currency(reward->rewardCF, ItemCurrency::CC));
    // The lists hold entities without amounts, so each line gets a count of 1. The lambda is
    // passed to all five calls and captures this, which is sound as it is used only within this
    // method.
    const auto item = [this](ferrox::StringRef name) {
        Add(LeagueRewardsViewModel::Item(1, std::move(name)));
    };
    EachNamed(reward->mysteryBoxes, item);
    EachNamed(reward->storeItems, item);
    EachNamed(reward->rewardGears, item);
    EachNamed(reward->rewardAgents, item);
    EachNamed(reward->rewardItems, item);
}

void RankingsRewardsViewModel::Close() {
    // The callbacks may drop the last outside reference to this dialog. Holding one here keeps
    // _close readable after the first callback returns.
    const ferrox::Ref<RankingsRewardsViewModel> keep(this);
    // The notification callback runs before the close callback. Either may be null, as when the
    // dialog was opened without a notification.
    if (ferrox::Ref<System::Action<>> received = _onReceiveNotification)
        received->Invoke();
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- the registration

void RegisterSeasonEndedCommand(const CRef& c) {
    c->Register<Notices::AllianceWarSeasonEndedNotificationCommand>([](CRef c) {
        return Notices::AllianceWarSeasonEndedNotificationCommand::Bind(
            c, [](DI::Container* from, ObjectRef digest, ObjectRef notification) {
                // The captured values are fetched by position: 0 is the container, 1 the digest
                // and 2 the notification. Changing the order in Capture means changing the indexes
                // in the lambda too.
                auto received = System::Action<>::Bind(
                    Capture(CRef(from), digest, notification), [](Closure* captured) {
                        if (auto* notices =
                                dynamic_cast<ClientKit::Notifications::INotificationDigest*>(
                                    captured->Get<System::Object>(1)))
                            notices->MarkAsRead(ObjectRef(captured->Get<System::Object>(2)));
                        // The claim follows the marking as read and does not depend on it: a
                        // digest of another type skips the marking, yet the rewards are still
                        // claimed.
                        ObjectRef orders = captured->Get<DI::Container>(0)
                                               ->Resolve<Tarnwick::Game::Play::IPlayOrders>();
                        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*orders)
                            .ClaimGrantedSeasonsRewards();
                    });
                ferrox::Ref<EvtShowRankingsRewards> evt = ferrox::New<EvtShowRankingsRewards>();
                // The alliance is handed on as a plain object; InfoOf later casts it and treats a
                // null one as having no information.
                evt->alliance = from->TryResolve<Services::IPlayerAllianceDigest>();
                evt->onReceiveNotification = std::move(received);
                ObjectRef navigation =
                    from->Resolve<UIIoC::Common::Fsm::IState>(ferrox::NewString("UINavigation"));
                // A true result means a state took the event, and the read mark and the claim then
                // wait for the dialog's Close. Only a false result falls through to the code
                // below.
                if (dynamic_cast<UIIoC::Common::Fsm::IState&>(*navigation)
                        .Dispatch<EvtShowRankingsRewards>(evt))
                    return;
                // No screen shows the rewards now: the notification is read, so the banners
                // after it still show; the rewards stay to be claimed.
                if (auto* notices =
                        dynamic_cast<ClientKit::Notifications::INotificationDigest*>(digest.Get()))
                    notices->MarkAsRead(notification);
                OndraEngine::Debug::LogWarning(
                    ferrox::NewString("Season rewards: no screen took the season's end").Get());
            });
    });
}

// The class macro names only System::Object as the base, so the IRegistrator interface has to be
// added to the runtime description separately.
FERROX_DESCRIBE(RankingsRewardsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void RankingsRewardsRegistration::Register(DI::Container* container) {
    RegisterSeasonEndedCommand(CRef(container));
    RegisterRewardsDialog(CRef(container));
}

// Registers the enum first and each interface ahead of the class that derives from it.
void RegisterRankingsRewardsClasses(ferrox::Image& image) {
    const char* ns = kRankingsRewardsNamespace;
    ferrox::RegisterEnum<LeagueRewardViewModelType>(image, ns);
    ferrox::RegisterClass<ILeagueRewardsViewModel>(image, ns);
    ferrox::RegisterClass<LeagueRewardsViewModel>(image, ns);
    ferrox::RegisterClass<IRankingsRewardsViewModel>(image, ns);
    ferrox::RegisterClass<RankingsRewardsViewModel>(image, ns);
    ferrox::RegisterClass<RankingsRewardsRegistration>(image, ns);
    // The leaderboard and its league choice, which host this dialog.
    Leaderboards::RegisterLeaderboardClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards
