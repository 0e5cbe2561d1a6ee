/*
 * Supplies the texts, numbers and commands behind the stat rows and the player's statistics,
 * reading the numbers from the play rules held in `_info`. A getter wraps one Read method in a
 * delegate and hands it to Cache, and a view binds to what comes back. Stat rows subscribe to the
 * rules' state change when they are built and drop it in OnDestroyed; in between, HandleChanged
 * passes each change on to SignalStuffThatChanged. A spend runs the other way, from Spend through
 * a check of the points to the orders object. The statistics use the same getters but subscribe to
 * nothing.
 */
#include "UI/Screens/APDistribution/StatViewModels.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace M = Tarnwick::Game::Model;
using M::Rules::PlayRules;
using Mapper = UIIoC::Game::Common::Mappers::CoreStatMapper;
using ShowEffects = StatEffects::ShowStatEffects;

namespace {

// `info` is held as a plain object, so each reader narrows it here. The cast yields null both for
// an empty reference and for an object of another type, and either one raises a null reference
// instead of reaching a rules call.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Being [[noreturn]], this lets the two key lookups below end without a return value after their
// switch.
[[noreturn]] void UnknownStat(CoreStat stat) {
    ferrox::Throw<System::NotImplementedException>("Unknown core stat " +
                                                   ferrox::corlib::EnumName(stat));
}

// A missing map and a stat absent from the map both read as 0, so a row shows 0 instead of
// failing. A map holding only HP = 12 gives 12 for HP and 0 for Offense.
std::int32_t StatOf(const M::Rules::StatMap& stats, CoreStat stat) {
    std::int32_t value = 0;
    if (stats)
        stats->TryGetValue(stat, &value);
    return value;
}

} // namespace

// The keys do not follow the enum names: Offense is shown under IDS_SPEED and HP under IDS_POWER,
// so a key cannot be built from the name. The returned pointers are string literals and stay valid
// without an owner.
const char* StatNameKey(CoreStat stat) {
    switch (stat) {
    case CoreStat::Offense:
        return "IDS_SPEED";
    case CoreStat::Defense:
        return "IDS_STEALTH";
    case CoreStat::EPvE:
        return "IDS_ENERGY";
    case CoreStat::EPvP:
        return "IDS_STAMINA";
    case CoreStat::HP:
        return "IDS_POWER";
    default:
        break;
    }
    UnknownStat(stat);
}

// Each key is the one from StatNameKey with _DESC added. A stat added to one switch needs its case
// in the other too, or a row could show its name and still throw when its description is read.
const char* StatDescriptionKey(CoreStat stat) {
    switch (stat) {
    case CoreStat::Offense:
        return "IDS_SPEED_DESC";
    case CoreStat::Defense:
        return "IDS_STEALTH_DESC";
    case CoreStat::EPvE:
        return "IDS_ENERGY_DESC";
    case CoreStat::EPvP:
        return "IDS_STAMINA_DESC";
    case CoreStat::HP:
        return "IDS_POWER_DESC";
    default:
        break;
    }
    UnknownStat(stat);
}

std::int32_t WinLoseRatio(std::int32_t wins, std::int32_t losses) {
    // Widened before adding, since two large counts could overflow 32 bits. The sum is also the
    // divisor, so zero has to be caught before the division.
    const std::int64_t total = static_cast<std::int64_t>(wins) + losses;
    if (total == 0)
        return 0;
    // Single precision on purpose: 53 of 100 lands just below 53.
    const float share = static_cast<float>(wins) / static_cast<float>(total);
    // The cast cuts the fraction off and does not round: 2 wins and 1 loss give 66.67 and return
    // 66, while 3 wins and 1 loss return exactly 75. For the 53 of 100 above, the product stays
    // under 53 and 52 is returned.
    return static_cast<std::int32_t>(share * 100.0f);
}

FERROX_DESCRIBE(IStatRowViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// This type and the in-game one add no members to the shared row. They inherit its pure virtual
// methods, so neither can be constructed, and the abstract flag records the same for the runtime.
FERROX_DESCRIBE(IStatViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IInGameStatViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IStatisticViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(StatisticViewModel) {
    // The header expands this same list to declare the fields, so a field added to the list is
    // both declared and recorded, in the same order.
    VORN_STATISTICVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// Builds either kind of row; VM must have the five row fields and HandleChanged, which the
// header's class macro provides. All three checks run before the object is made, so a refused
// argument leaves no half-filled row and no subscription. An object of the wrong type is reported
// like a null one, under the parameter's name.
template <class VM>
ferrox::Ref<VM> NewRow(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                       ferrox::Ref<System::Object> showEffects,
                       ferrox::Ref<System::Object> nameMapper, CoreStat stat) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!dynamic_cast<ShowEffects*>(showEffects.Get()))
        ferrox::corlib::ThrowArgumentNull("showEffects");
    ferrox::Ref<VM> vm = ferrox::New<VM>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_stat = stat;
    vm->_nameMapper = std::move(nameMapper);
    vm->_showEffects = std::move(showEffects);
    // Goes through vm->_info because `info` was moved from above and no longer holds the rules. It
    // comes last so that a row is complete before a state change can reach it. OnDestroyed removes
    // the handler with a delegate built from the same method and object, so the two must be
    // changed together.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::template Create<&VM::HandleChanged>(vm));
    return vm;
}

} // namespace

ferrox::Ref<StatViewModel> NewStatViewModel(ferrox::Ref<System::Object> info,
                                            ferrox::Ref<System::Object> orders,
                                            ferrox::Ref<System::Object> showEffects,
                                            ferrox::Ref<System::Object> nameMapper, CoreStat stat) {
    // Checked here and not in NewRow, because the in-game row goes through NewRow with no mapper.
    // It also runs first: when several arguments are missing, the exception names nameMapper.
    if (!dynamic_cast<Mapper*>(nameMapper.Get()))
        ferrox::corlib::ThrowArgumentNull("nameMapper");
    return NewRow<StatViewModel>(std::move(info), std::move(orders), std::move(showEffects),
                                 std::move(nameMapper), stat);
}

ferrox::Ref<InGameStatViewModel> NewInGameStatViewModel(ferrox::Ref<System::Object> info,
                                                        ferrox::Ref<System::Object> orders,
                                                        ferrox::Ref<System::Object> showEffects,
                                                        CoreStat stat) {
    // With no mapper stored, ReadName takes its other branch and looks up the key from
    // StatNameKey.
    return NewRow<InGameStatViewModel>(std::move(info), std::move(orders), std::move(showEffects),
                                       nullptr, stat);
}

// Defines the methods of a row once for both row classes, whose fields and declarations come from
// matching macros in the header. Each getter only pairs a Read method with Cache; the value itself
// is worked out in the Read method. OnDestroyed casts `_info` directly instead of calling Rules,
// so a row without rules is torn down without raising an exception, and it unsubscribes before the
// base class does its part. Comments inside must use the block form, since the trailing
// backslashes would make a line comment swallow the rest of the macro.
#define VORN_STAT_ROW_BODY(Name_)                                                                  \
    FERROX_DESCRIBE(Name_) {                                                                       \
        VORN_STATROW_FIELDS(FERROX_RECORD_FIELD)                                                   \
        FERROX_METHOD(builder, ClickStat);                                                         \
        FERROX_METHOD(builder, Spend);                                                             \
    }                                                                                              \
    void Name_::OnDestroyed() {                                                                    \
        ferrox::Ref<Name_> keep(this);                                                             \
        if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))                                   \
            rules->remove_OnSomeStateChanged(                                                      \
                System::Action<>::Create<&Name_::HandleChanged>(keep));                            \
        FerroxBase::OnDestroyed();                                                                 \
    }                                                                                              \
    Readable<ferrox::StringRef> Name_::name() {                                                    \
        return Cache<ferrox::StringRef>(                                                           \
            System::Func<ferrox::StringRef>::Create<&Name_::ReadName>(ferrox::Ref<Name_>(this)));  \
    }                                                                                              \
    Readable<ferrox::StringRef> Name_::description() {                                             \
        return Cache<ferrox::StringRef>(                                                           \
            System::Func<ferrox::StringRef>::Create<&Name_::ReadDescription>(                      \
                ferrox::Ref<Name_>(this)));                                                        \
    }                                                                                              \
    Readable<std::int32_t> Name_::apCost() {                                                       \
        return Cache<std::int32_t>(                                                                \
            System::Func<std::int32_t>::Create<&Name_::ReadCost>(ferrox::Ref<Name_>(this)));       \
    }                                                                                              \
    Readable<std::int32_t> Name_::currentValue() {                                                 \
        return Cache<std::int32_t>(                                                                \
            System::Func<std::int32_t>::Create<&Name_::ReadCurrent>(ferrox::Ref<Name_>(this)));    \
    }                                                                                              \
    Readable<std::int32_t> Name_::extraBonus() {                                                   \
        return Cache<std::int32_t>(                                                                \
            System::Func<std::int32_t>::Create<&Name_::ReadBonus>(ferrox::Ref<Name_>(this)));      \
    }                                                                                              \
    Readable<bool> Name_::canSpend() {                                                             \
        return Cache<bool>(                                                                        \
            System::Func<bool>::Create<&Name_::ReadCanSpend>(ferrox::Ref<Name_>(this)));           \
    }                                                                                              \
    Readable<CoreStat> Name_::coreStat() {                                                         \
        return Cache<CoreStat>(                                                                    \
            System::Func<CoreStat>::Create<&Name_::ReadStat>(ferrox::Ref<Name_>(this)));           \
    }                                                                                              \
    ferrox::StringRef Name_::ReadName() {                                                          \
        if (auto* mapper = dynamic_cast<Mapper*>(_nameMapper.Get()))                               \
            return mapper->Invoke(_stat);                                                          \
        return Localization::Strings::GetString(StatNameKey(_stat));                               \
    }                                                                                              \
    ferrox::StringRef Name_::ReadDescription() {                                                   \
        return Localization::Strings::GetString(StatDescriptionKey(_stat));                        \
    }                                                                                              \
    std::int32_t Name_::ReadCost() {                                                               \
        return Rules(_info).GetStatAttributePointCost(_stat);                                      \
    }                                                                                              \
    std::int32_t Name_::ReadCurrent() {                                                            \
        return StatOf(Rules(_info).GetCleanCoreMaxStats(), _stat);                                 \
    }                                                                                              \
    std::int32_t Name_::ReadBonus() {                                                              \
        return StatOf(Rules(_info).GetDeltaCoreMaxStats(), _stat);                                 \
    }                                                                                              \
    bool Name_::ReadCanSpend() {                                                                   \
        const std::int32_t cost = Rules(_info).GetStatAttributePointCost(_stat);                   \
        return Rules(_info).GetAttributePoints() >= cost;                                          \
    }                                                                                              \
    void Name_::ClickStat() {                                                                      \
        dynamic_cast<ShowEffects&>(*_showEffects).Invoke(_stat);                                   \
    }                                                                                              \
    void Name_::Spend() {                                                                          \
        /* Read afresh: a spend the points do not pay for sends nothing. */                        \
        if (!ReadCanSpend())                                                                       \
            return;                                                                                \
        auto spent = Plexa::Collections::Generic::LinqDictionary<CoreStat, std::int32_t>::New();   \
        spent->Add(_stat, 1);                                                                      \
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).SpendAttributePoints(spent);    \
    }

// Both rows spend one step at a time: the order is a map with a single entry, such as HP = 1, and
// not the cost in points. With a cost of 2, ReadCanSpend is true at 2 points and false at 1. Spend
// calls it directly instead of using the value the button was bound to, which may be older than
// the rules' current points. Spend changes no field of the row; the new numbers have to come from
// the rules. ReadCurrent and ReadBonus read two separate maps, so the bonus is not part of the
// current value.
VORN_STAT_ROW_BODY(StatViewModel)
VORN_STAT_ROW_BODY(InGameStatViewModel)
#undef VORN_STAT_ROW_BODY

// ---- statistics

ferrox::Ref<StatisticViewModel> StatisticViewModel::New(ferrox::Ref<System::Object> info) {
    // Refuses a null or wrongly typed object at once; otherwise the error would surface only when
    // one of the Read methods calls Rules. No handler is added here, which is why this class has
    // no OnDestroyed of its own.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    ferrox::Ref<StatisticViewModel> vm = ferrox::New<StatisticViewModel>();
    vm->_info = std::move(info);
    return vm;
}

// Ties a getter to its Read method. The Reader_ must take no arguments and return std::int32_t,
// because the delegate and the cached value are both fixed to that type.
#define VORN_STATISTIC_CACHED(Getter_, Reader_)                                                    \
    Readable<std::int32_t> StatisticViewModel::Getter_() {                                         \
        return Cache<std::int32_t>(                                                                \
            System::Func<std::int32_t>::Create<&StatisticViewModel::Reader_>(                      \
                ferrox::Ref<StatisticViewModel>(this)));                                           \
    }
VORN_STATISTIC_CACHED(pvpWinLoseRatio, ReadRatio)
VORN_STATISTIC_CACHED(pvpBattlesWon, ReadWon)
VORN_STATISTIC_CACHED(pvpTotalBattles, ReadTotal)
VORN_STATISTIC_CACHED(executionsPerformed, ReadPerformed)
VORN_STATISTIC_CACHED(executionsSuffered, ReadSuffered)
VORN_STATISTIC_CACHED(fieldMissionsCompleted, ReadField)
VORN_STATISTIC_CACHED(secretMissionsCompleted, ReadSecret)
VORN_STATISTIC_CACHED(totalXP, ReadXP)
#undef VORN_STATISTIC_CACHED

std::int32_t StatisticViewModel::ReadRatio() {
    // The record is copied once, so wins and losses come from the same reading and the ratio
    // cannot mix two states.
    const auto pvp = Rules(_info).GetPvpStats();
    return WinLoseRatio(pvp.wins, pvp.loses);
}
std::int32_t StatisticViewModel::ReadWon() {
    return Rules(_info).GetPvpStats().wins;
}
std::int32_t StatisticViewModel::ReadTotal() {
    // The total is derived from the two counts: 53 wins and 47 losses give 100. This is the same
    // sum WinLoseRatio divides by, so the total and the ratio agree for the same record.
    const auto pvp = Rules(_info).GetPvpStats();
    return pvp.wins + pvp.loses;
}
std::int32_t StatisticViewModel::ReadPerformed() {
    return Rules(_info).GetPvpStats().executionsPerformed;
}
std::int32_t StatisticViewModel::ReadSuffered() {
    return Rules(_info).GetPvpStats().executionsSuffered;
}
std::int32_t StatisticViewModel::ReadField() {
    return Rules(_info).GetNormalMissionsComplete();
}
std::int32_t StatisticViewModel::ReadSecret() {
    return Rules(_info).GetSecretMissionsComplete();
}
std::int32_t StatisticViewModel::ReadXP() {
    return Rules(_info).GetPlayerXpForAllTime();
}

void RegisterStatViewModelClasses(ferrox::Image& image) {
    // Bases are listed ahead of the classes derived from them: the shared row, then its two
    // abstract kinds, then the concrete rows. Keep that order when adding a class.
    ferrox::RegisterClass<IStatRowViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<IStatViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<IInGameStatViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<InGameStatViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<IStatisticViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatisticViewModel>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
