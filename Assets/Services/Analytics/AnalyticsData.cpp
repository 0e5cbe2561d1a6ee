/*
 * Gathers tracker queries and context fields into ordered text dictionaries, one small group of
 * keys at a time. A set-building getter goes through Build, which makes an empty set and a Writer
 * over it, and the Write methods then fill that set. Every Writer of one object borrows the key
 * texts and small number texts that Ctor prepares, so Ctor has to run before any set is built. A
 * key already in the set keeps its value, so the order of the Write calls decides both the entry
 * order and which value would win. The remaining getters answer one question each from the tracker
 * or its context.
 */
#include "Services/Analytics/AnalyticsData.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

using ::Vorn::Tarnwick::Game::Model::Enums::ItemCurrency;

ferrox::StringRef Text(std::string_view text) {
    return ferrox::NewString(text);
}

ferrox::StringRef Int(std::int32_t value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so 16 always suffice and the
    // error code of to_chars needs no check. No terminator is written; the view carries the
    // length.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return ferrox::NewString(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool IsNullOrEmpty(const System::String* text) {
    return !text || text->GetLength() == 0;
}

bool Equals(const System::String* text, std::u16string_view value) {
    // A null text equals nothing here, not even an empty value.
    return text && text->View() == value;
}

// Every key the sets write, made once per builder (the sets of one event share them).
// clang-format off
#define VORN_ANALYTICS_KEYS(K) K(ab_group) K(ad_type) K(agent) K(agent_d) K(alerted) K(amt) K(aw_health) K(bldn) K(bldn_capacity) K(bldn_health) K(bldn_health_cap) K(bldn_id) K(bldn_inhab) K(bldn_lvl) K(bldn_n) K(bldn_type) K(boss_al) K(boss_cr) K(boss_dmg) K(boss_pub) K(boss_uid) K(campaign_id) K(card_id) K(card_type) K(clan_bp) K(clan_entr_lvl) K(clan_entr_rnk) K(clan_id) K(clan_lvl) K(clan_members) K(clan_name) K(clan_policy) K(clan_pos) K(clan_xp) K(class) K(csbm) K(cur) K(draw_flag) K(exp) K(faction) K(fail_code) K(feature) K(ffc) K(ftc) K(gdgt) K(glt) K(hc) K(hm) K(iap_origin) K(iap_pack) K(iap_type) K(income_cap) K(item) K(item_category) K(item_region) K(itm1_name) K(itm1_tl) K(itm2_name) K(itm2_tl) K(last_pve) K(lmout) K(loyalty) K(max_ag_lvl) K(mi_stat) K(mid) K(mt) K(music) K(nickname) K(nrg) K(nrg_cur) K(opp_al_bp) K(opp_al_id) K(opp_al_lvl) K(opp_al_name) K(opp_al_xp) K(opp_alerted) K(opp_allies) K(opp_health) K(opp_lvl) K(opp_pwr) K(opp_rnk) K(opp_tr) K(opp_wfail) K(opp_wwon) K(pl) K(pwr) K(pwr_cur) K(rating_opp) K(rating_play) K(recomb) K(rem_pwr) K(sa_chance) K(safe_cap) K(sc) K(sess_cnt) K(source) K(source_type) K(speed) K(st) K(st_cur) K(stealth) K(tc) K(team) K(team_lvl) K(team_spd) K(team_stl) K(team_tl) K(tier) K(tig) K(tof) K(totrev) K(transaction_id) K(utc_end) K(utc_start) K(vornon1) K(vornon2) K(war_id) K(wars_ttl) K(wfail) K(win_id) K(wwon)
// clang-format on
#define VORN_ANALYTICS_KEY_ENUM(name_) k_##name_,
// Integers below this have their texts made once per builder.
constexpr std::int32_t kSmallIntegers = 128;

// The same macro list yields these enumerators and, in Ctor, the texts of m_Keys, so k_ab_group is
// 0 and m_Keys[0] is "ab_group". A new key belongs in the list alone; both sides then stay in
// step. kKeyCount comes last and equals the number of keys.
enum Key : std::size_t { VORN_ANALYTICS_KEYS(VORN_ANALYTICS_KEY_ENUM) kKeyCount };
#undef VORN_ANALYTICS_KEY_ENUM

// Indexed by the numeric value of ItemCurrency, so the order must follow that enumeration: value 2
// reads as "HC".
constexpr std::array<std::string_view, 7> kItemCurrencyNames{"NONE", "USD", "HC", "SC",
                                                             "AP",   "AF",  "CC"};

ferrox::StringRef NameOfCurrency(ItemCurrency currency) {
    const auto index = static_cast<std::int32_t>(currency);
    // The sign is tested before the conversion to an unsigned index. A value such as -1 or 7 has
    // no name and gives the empty text instead of reading outside the array.
    if (index < 0 || static_cast<std::size_t>(index) >= kItemCurrencyNames.size())
        return ferrox::EmptyString();
    return Text(kItemCurrencyNames[static_cast<std::size_t>(index)]);
}

} // namespace

// Writes one set's entries in their documented order into a target set. Into a set of its own
// a key is set; into a merged set the first set holding a key wins (as Merge).
class AnalyticsData::Writer {
public:
    // The Writer only borrows the set and both text tables, so it must not outlive them; Build
    // keeps it local for that reason.
    Writer(ParameterSet& target, const std::vector<ferrox::StringRef>& keys,
           const std::vector<ferrox::StringRef>& small)
        : m_Set(target), m_Keys(keys), m_Small(small) {}
    Writer& Put(Key key, ferrox::StringRef value) {
        // The index is unchecked and relies on Ctor having filled m_Keys for every Key.
        const ferrox::StringRef& text = m_Keys[key];
        // Testing first keeps the earlier value and also avoids Add on a key that exists, which a
        // Dictionary answers with an exception. The value argument has been computed by then, so
        // its query runs even when the key is taken.
        if (!m_Set.ContainsKey(text))
            m_Set.Add(text, std::move(value));
        return *this;
    }
    // Small values (counts, levels, flags) share texts made once.
    Writer& PutInt(Key key, std::int32_t value) {
        // With the 128 texts made in Ctor, 0 to 127 come from the table, while 128 and -1 are
        // formatted anew.
        if (value >= 0 && static_cast<std::size_t>(value) < m_Small.size())
            return Put(key, m_Small[static_cast<std::size_t>(value)]);
        return Put(key, Int(value));
    }
    // Uses the table's "0" and "1" directly, without a range test, so m_Small must hold at least
    // two texts.
    Writer& PutBool(Key key, bool value) { return Put(key, m_Small[value ? 1 : 0]); }

private:
    ParameterSet& m_Set;
    const std::vector<ferrox::StringRef>& m_Keys;
    const std::vector<ferrox::StringRef>& m_Small;
};

FERROX_DESCRIBE(AnalyticsData) {
    VORN_ANALYTICSDATA_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticsData::Ctor>();
    // Merge has two overloads, and the cast picks the array one for registration; the initializer
    // list form stays callable from C++ only.
    builder.Def<static_cast<ParameterSetRef (*)(const ferrox::ArrayRef<ParameterSetRef>&)>(
        &AnalyticsData::Merge)>("Merge");
    FERROX_METHOD(builder, GetStdData);
    FERROX_METHOD(builder, GetCommonData);
    FERROX_METHOD(builder, GetIAPData);
    FERROX_METHOD(builder, GetECOData);
    FERROX_METHOD(builder, GetPROGData);
    FERROX_METHOD(builder, GetAD);
    FERROX_METHOD(builder, GetItmsForSourceData);
    FERROX_METHOD(builder, GetItmsForSinkData);
    FERROX_METHOD(builder, GetIAPScreenName);
    FERROX_METHOD(builder, GetIAPPack);
    FERROX_METHOD(builder, GetIAPPrice);
    FERROX_METHOD(builder, GetPayers);
    FERROX_METHOD(builder, GetCurrentMissionType);
    FERROX_METHOD(builder, GetMissionStartedString);
    FERROX_METHOD(builder, GetMissionFailReason);
}

void AnalyticsData::Ctor(System::Object* tracker) {
    // A dynamic_cast of null gives null, so a null tracker ends in the same argument error as one
    // of the wrong class.
    m_Tracker = dynamic_cast<IAnalyticsTracker*>(tracker);
    if (!m_Tracker)
        ferrox::Throw<System::ArgumentException>("tracker is not an IAnalyticsTracker");
    // m_Tracker is a plain pointer into the same object; this counted reference is what keeps that
    // object alive as long as the builder. Both must always name the same tracker.
    _tr = ferrox::Ref<System::Object>(tracker);
#define VORN_ANALYTICS_KEY_TEXT(name_) m_Keys.push_back(Text(#name_));
    // Reserving only saves regrowth. What matters is that the push order below is the list order,
    // because Writer looks texts up by position.
    m_Keys.reserve(kKeyCount);
    VORN_ANALYTICS_KEYS(VORN_ANALYTICS_KEY_TEXT)
#undef VORN_ANALYTICS_KEY_TEXT
    m_Small.reserve(kSmallIntegers);
    // Each text lands at the index equal to its value, which PutInt and PutBool depend on.
    for (std::int32_t value = 0; value < kSmallIntegers; ++value)
        m_Small.push_back(Int(value));
}

ferrox::Ref<AnalyticsData> AnalyticsData::New(System::Object* tracker) {
    ferrox::Ref<AnalyticsData> data = ferrox::New<AnalyticsData>();
    // The constructor itself leaves m_Tracker null and both tables empty; this call makes the
    // object usable. If it throws, no builder is returned.
    data->Ctor(tracker);
    return data;
}

IAnalyticsTracker& AnalyticsData::Tracker() {
    // Reached when Ctor has not run or has failed, since nothing else leaves the pointer null.
    if (!m_Tracker)
        ferrox::RaiseNullReference();
    return *m_Tracker;
}

AnalyticsContext& AnalyticsData::Context() {
    ferrox::Ref<AnalyticsContext> context = Tracker().get_context();
    // A tracker without a context raises the null reference error here, so the Write methods can
    // use the result without testing it.
    if (!context)
        ferrox::RaiseNullReference();
    // The tracker holds its context for the whole process.
    return *context;
}

ParameterSetRef AnalyticsData::Merge(std::initializer_list<ParameterSetRef> sets) {
    ParameterSetRef merged = ParameterSet::New();
    // For {a:1, b:2} and {b:3, c:4} the result is a:1, b:2, c:4: the later b is skipped. The
    // source sets are only read.
    for (const ParameterSetRef& set : sets) {
        if (!set)
            ferrox::corlib::ThrowArgumentNull("sets");
        for (auto&& [key, value] : *set) {
            if (!merged->ContainsKey(key))
                merged->Add(key, value);
        }
    }
    return merged;
}

ParameterSetRef AnalyticsData::Merge(const ferrox::ArrayRef<ParameterSetRef>& sets) {
    ParameterSetRef merged = ParameterSet::New();
    if (!sets)
        return merged;
    for (std::int32_t i = 0; i < sets.Length(); ++i) {
        const ParameterSetRef& set = sets[i];
        // Found only when the loop reaches it, yet the half-filled result is never returned,
        // because the throw abandons it.
        if (!set)
            ferrox::corlib::ThrowArgumentNull("sets");
        for (auto&& [key, value] : *set) {
            if (!merged->ContainsKey(key))
                merged->Add(key, value);
        }
    }
    return merged;
}

ferrox::StringRef AnalyticsData::BoolToString(bool value) {
    // Gives the same two texts as PutBool but needs no object, so callers without a Writer can use
    // it.
    return Text(value ? "1" : "0");
}

ferrox::StringRef AnalyticsData::FormatDateTime(System::DateTime value) {
    return value.ToString("yyyy-MM-dd HH:mm:ss");
}

ferrox::StringRef AnalyticsData::ListToString(IntList* list, std::int32_t emptyMarker) {
    if (!list)
        return ferrox::EmptyString();
    std::string text;
    const std::int32_t count = list->get_Count();
    for (std::int32_t i = 0; i < count; ++i) {
        // The comma depends on position alone, not on whether the element is written, so each
        // value keeps its place. With marker 0, the list 5, 0, 7 becomes "5,,7", and a list
        // holding only 0 becomes the empty text, just like an empty list.
        if (i > 0)
            text.push_back(',');
        const std::int32_t value = list->get_Item(i);
        if (value != emptyMarker)
            text += std::to_string(value);
    }
    return ferrox::NewString(text);
}

ferrox::StringRef AnalyticsData::ListToString(TextList* list, const System::String* emptyMarker) {
    if (!list)
        return ferrox::EmptyString();
    std::string text;
    const std::int32_t count = list->get_Count();
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0)
            text.push_back(',');
        const ferrox::StringRef value = list->get_Item(i);
        // Compares contents, not references. Without a marker nothing counts as one, and the test
        // below still writes a null element as empty, so "a", null, "c" gives "a,,c" either way.
        const bool isMarker = emptyMarker ? (value && value->View() == emptyMarker->View()) : false;
        if (!isMarker && value)
            text += ferrox::ToUtf8(value.Get());
    }
    return ferrox::NewString(text);
}

void AnalyticsData::WritePLST(Writer& set) {
    IAnalyticsTracker& tr = Tracker();
    // The chain order is the order of the entries in the set, so moving a line changes what a
    // reader of the set sees. The missions' stats use 0 as marker: 3, 0, 1 is written "3,,1".
    set.PutInt(k_hm, tr.GetMonetizationCounter())
        .PutInt(k_totrev, tr.GetTotalIAPRevenue())
        .PutInt(k_hc, tr.GetHardCurrencyBalance())
        .PutInt(k_sc, tr.GetSoftCurrencyBalance())
        .PutInt(k_tc, tr.GetThirdCurrencyBalance())
        .PutInt(k_ffc, tr.GetFourthCurrencyBalance())
        .PutInt(k_ftc, tr.GetFifthCurrencyBalance())
        .PutInt(k_pl, tr.GetPlayerLevel())
        .Put(k_mt, tr.GetLastStartedMissionType())
        .Put(k_tier, tr.GetLastStartedMissionTier())
        .Put(k_mid, tr.GetLastStartedMission())
        .Put(k_csbm, tr.GetLastUnlockedMission())
        .Put(k_mi_stat, ListToString(tr.GetMissionStats().Get(), 0))
        .Put(k_boss_uid, tr.GetLastBossUID())
        .PutBool(k_boss_al, tr.GetLastBossAllianceFlag())
        .PutBool(k_boss_pub, tr.GetLastBossPublicFlag())
        .PutBool(k_boss_cr, tr.GetLastBossCreatedByPlayerFlag())
        .PutInt(k_boss_dmg, tr.GetLastBossDamageInflicted())
        .PutInt(k_sa_chance, tr.GetSpecialAssignmentPrizeChance())
        .PutInt(k_exp, tr.GetPlayerXP())
        .PutInt(k_tig, tr.GetTimeInGameSeconds())
        .Put(k_last_pve, tr.GetLastStartedPveMission());
}

void AnalyticsData::WriteCPLST(Writer& set) {
    IAnalyticsTracker& tr = Tracker();
    // The number lists here use -1 as marker, so a real 0 is kept: -1, 0, 4 is written ",0,4". The
    // team list passes no marker and writes each text as it is.
    set.PutInt(k_income_cap, tr.GetHourlySCIncome())
        .PutInt(k_safe_cap, tr.GetCurrentSafeCapacity())
        .PutInt(k_sess_cnt, tr.GetNumSessions())
        .PutInt(k_glt, tr.GetLoadingTime())
        .Put(k_nickname, tr.GetPlayerNickname())
        .Put(k_class, tr.GetPlayerClassTag())
        .PutInt(k_nrg, tr.GetPlayerPveEnergyCap())
        .PutInt(k_nrg_cur, tr.GetPlayerPveEnergy())
        .PutInt(k_st, tr.GetPlayerStaminaCap())
        .PutInt(k_st_cur, tr.GetPlayerStamina())
        .PutInt(k_pwr, tr.GetPlayerHPCap())
        .PutInt(k_pwr_cur, tr.GetPlayerHP())
        .PutInt(k_stealth, tr.GetPlayerStealth())
        .PutInt(k_speed, tr.GetPlayerSpeed())
        .PutInt(k_max_ag_lvl, tr.GetMaxAgentLevel())
        .PutInt(k_agent, tr.GetAgentsCount())
        .PutInt(k_agent_d, tr.GetAgentDoublesCount())
        .PutInt(k_bldn, tr.GetFacilityCount())
        .PutInt(k_gdgt, tr.GetGearCount())
        .PutInt(k_recomb, tr.GetRecombinatorCount())
        .Put(k_lmout, tr.GetLastMissionOutcome())
        .Put(k_faction, tr.GetActiveFaction())
        .Put(k_loyalty, ListToString(tr.GetSixCurrencyBalance().Get(), -1))
        .Put(k_team, ListToString(tr.GetCurrentDeck().Get(), nullptr))
        .Put(k_team_spd, ListToString(tr.GetCurrentDeckSpeed().Get(), -1))
        .Put(k_team_stl, ListToString(tr.GetCurrentDeckStealth().Get(), -1))
        .Put(k_team_lvl, ListToString(tr.GetCurrentDeckXpLevel().Get(), -1))
        .Put(k_team_tl, ListToString(tr.GetCurrentDeckTrainingLevel().Get(), -1))
        .PutBool(k_music, tr.GetMusicFlag());
}

void AnalyticsData::WriteNAV(Writer& set) {
    IAnalyticsTracker& tr = Tracker();
    // Writes the feature's name together with the time the tracker reports, so both describe the
    // state at this one call.
    set.Put(k_feature, NameOf(tr.GetGameFeature())).PutInt(k_tof, tr.GetGameFeatureTime());
}

void AnalyticsData::WritePVP(Writer& set) {
    IAnalyticsTracker& tr = Tracker();
    set.PutInt(k_rating_play, tr.GetRating())
        .Put(k_vornon1, tr.GetPlayerId())
        .PutInt(k_rem_pwr, tr.GetRemainingPlayerPower());
    // The player's own three entries are written in any case. Without opponent info the opponent
    // keys are absent altogether, not present with zeros, so a rating of 0 can be told from no
    // opponent.
    if (!tr.get_hasOpponentInfo())
        return;
    set.PutInt(k_rating_opp, tr.GetOpponentRating())
        .Put(k_vornon2, tr.GetOpponentPlayerId())
        .PutInt(k_opp_lvl, tr.GetOpponentLevel())
        .PutInt(k_opp_rnk, tr.GetOpponentRank())
        .PutInt(k_opp_tr, tr.GetOpponentAgentTrainingLevel())
        .PutInt(k_opp_pwr, tr.GetRemainingOpponentPower())
        .PutInt(k_opp_allies, tr.GetOpponentAlliesCount());
}

void AnalyticsData::WriteSOC(Writer& set) {
    IAnalyticsTracker& tr = Tracker();
    // Asked once and kept, so the tested text is the one stored. It is moved into the set last of
    // its uses.
    ferrox::StringRef allianceId = tr.GetAllianceID();
    // An empty id stands for no alliance, and then no clan key is written at all.
    if (IsNullOrEmpty(allianceId.Get()))
        return;
    set.Put(k_clan_id, std::move(allianceId))
        .Put(k_clan_name, tr.GetAllianceDisplayName())
        .Put(k_clan_policy, tr.GetMembersPolicy())
        .PutInt(k_clan_entr_lvl, tr.GetMinEntryLevel())
        .PutInt(k_clan_entr_rnk, tr.GetMinEntryBattleRank())
        .PutInt(k_clan_members, tr.GetMembersCount())
        .PutInt(k_clan_bp, tr.GetBattlePoints())
        .PutInt(k_clan_lvl, tr.GetAllianceLevel())
        .PutInt(k_clan_xp, tr.GetAllianceXP())
        .Put(k_clan_pos, tr.GetAllianceRole());
}

void AnalyticsData::WriteAW(Writer& set) {
    IAnalyticsTracker& tr = Tracker();
    // The same alliance test as in WriteSOC, so without an alliance the war keys are left out too,
    // even if the context still holds a war or a structure.
    if (IsNullOrEmpty(tr.GetAllianceID().Get()))
        return;
    set.PutInt(k_wwon, tr.GetWarsWon()).PutInt(k_wfail, tr.GetWarsFailed());
    AnalyticsContext& context = Context();
    // The war, structure and mission parts below are independent: any of them may be missing while
    // the others are written. The draw flag has three forms: "1", "0", or the empty text while it
    // holds no value.
    if (AWContext* war = context.awContext.Get()) {
        set.Put(k_war_id, war->warId)
            .Put(k_opp_al_id, war->opAllianceId)
            .Put(k_opp_al_name, war->opDisplayName)
            .PutInt(k_opp_al_lvl, war->opAllianceLevel)
            .PutInt(k_opp_al_xp, war->opAllianceXP)
            .PutInt(k_opp_al_bp, war->opAllianceBattlePoints)
            .PutInt(k_opp_wwon, war->opWarsWon)
            .PutInt(k_opp_wfail, war->opWarsFailed)
            .Put(k_draw_flag, war->drawFlag ? BoolToString(*war->drawFlag) : ferrox::EmptyString())
            .Put(k_win_id, war->winnerId)
            .Put(k_utc_start, FormatDateTime(war->warStart))
            .Put(k_utc_end, FormatDateTime(war->warFinish));
    }
    // The cast gives null both for no mission and for a mission of another kind.
    auto* awMission = dynamic_cast<AWMissionContext*>(context.currentMission.Get());
    // During such a mission its own structure counts, even when that is null; there is no fall
    // back to the context's structure then. Outside one, the context's structure is used.
    AWStructureContext* structure =
        awMission ? awMission->awStructureContext.Get() : context.awStructureContext.Get();
    if (structure) {
        // Structure levels use marker 0, so an element of 0 leaves its place empty. The two card
        // entries are fixed texts and depend on nothing in the structure.
        set.Put(k_bldn_id, structure->structureId)
            .Put(k_bldn_type, structure->structureType)
            .PutInt(k_bldn_n, structure->structureNum)
            .Put(k_bldn_lvl, ListToString(structure->structureLevels.Get(), 0))
            .PutInt(k_bldn_health_cap, structure->structureHealthCap)
            .PutInt(k_bldn_health, structure->structureHealth)
            .PutInt(k_bldn_capacity, structure->structureCapacityCap)
            .PutInt(k_bldn_inhab, structure->structureSoldiersCount)
            .Put(k_card_id, Text("card"))
            .Put(k_card_type, Text("common"));
    }
    if (awMission) {
        set.PutBool(k_alerted, awMission->playerAlertFlag)
            .PutBool(k_opp_alerted, awMission->targetAlertFlag)
            .PutInt(k_aw_health, awMission->playerHP)
            .PutInt(k_opp_health, awMission->targetHP);
    }
    // Written last and outside the tests above, so any player in an alliance has a war total, even
    // with no current war.
    set.PutInt(k_wars_ttl, context.awTotalCount);
}

void AnalyticsData::WriteIAP(Writer& set) {
    AnalyticsContext& context = Context();
    // The origin is known without a purchase, so it is written before the test; the other purchase
    // keys appear only with a purchase.
    set.Put(k_iap_origin, NameOf(context.iapOrigin));
    IAPContext* purchase = context.iapContext.Get();
    if (!purchase)
        return;
    // An iapType without a value gives a null text, so its key is still in the set and holds its
    // place in the order.
    set.Put(k_transaction_id, purchase->transactionId)
        .Put(k_fail_code, purchase->failCode)
        .Put(k_iap_pack, Tracker().GetIAPPackName())
        .Put(k_iap_type, purchase->iapType ? NameOf(*purchase->iapType) : ferrox::StringRef());
}

void AnalyticsData::WriteAD(Writer& set) {
    AnalyticsContext& context = Context();
    ADContext* ad = context.adContext.Get();
    // Unlike WriteIAP, both keys are always present; without an ad they hold null texts.
    set.Put(k_ad_type, ad ? ad->adType : ferrox::StringRef())
        .Put(k_campaign_id, ad ? ad->campaignId : ferrox::StringRef());
}

void AnalyticsData::WriteECO(Writer& set, ItemInfoRecord* info) {
    // A null info adds nothing and is no error, so GetECOData(nullptr) gives just the progression
    // entries.
    if (!info)
        return;
    set.Put(k_source, info->source)
        .Put(k_source_type, info->sourceType)
        .Put(k_item, info->itemName)
        .Put(k_item_category, info->itemCategory);
    // Currency and amount go together: 50 in currency 2 writes cur "HC" and amt "50", while an
    // amount of 0 or less leaves out both keys.
    if (info->currencyAmount > 0)
        set.Put(k_cur, NameOfCurrency(info->itemCurrency)).PutInt(k_amt, info->currencyAmount);
    set.Put(k_item_region, Text("0"));
}

void AnalyticsData::WriteItmsForSource(Writer& set, ItemInfoRecord* info) {
    // Reads info without a test, so callers must rule out null first. Any other source, a null one
    // included, adds no entry.
    if (Equals(info->source.Get(), u"EVOLUTION") || Equals(info->source.Get(), u"FUSION")) {
        set.Put(k_itm1_name, info->itemName);
        // Only a level above 0 is written; otherwise the name stands without a level key.
        if (info->itemLevelAfterCraft > 0)
            set.PutInt(k_itm1_tl, info->itemLevelAfterCraft);
    }
}

void AnalyticsData::WriteItmsForSink(Writer& set, ItemInfoRecord* info) {
    // Slot 1 describes the source and slot 2 the item, each tested for itself. With an empty
    // source and a named item, only the itm2 keys appear; the item does not move up to slot 1.
    if (!IsNullOrEmpty(info->source.Get())) {
        set.Put(k_itm1_name, info->source);
        if (info->sourceLevel > 0)
            set.PutInt(k_itm1_tl, info->sourceLevel);
    }
    if (!IsNullOrEmpty(info->itemName.Get())) {
        set.Put(k_itm2_name, info->itemName);
        if (info->itemLevelBeforeCraft > 0)
            set.PutInt(k_itm2_tl, info->itemLevelBeforeCraft);
    }
}

template <class Fill> ParameterSetRef AnalyticsData::Build(Fill&& fill) {
    // Each call fills a new set of its own, so results never share entries with earlier ones. If a
    // query throws during the fill, the exception leaves Build and no partial set comes back.
    ParameterSetRef set = ParameterSet::New();
    Writer writer(*set, m_Keys, m_Small);
    fill(writer);
    return set;
}

void AnalyticsData::WriteStd(Writer& set) {
    // Player state, then navigation, then the variant: GetStdData and every GetStdMerged result
    // begin with these entries in this order.
    WritePLST(set);
    WriteNAV(set);
    set.Put(k_ab_group, Context().variantId);
}

// Common, PROG and the tails of IAPData and ECOData (GetITEMS is always empty).
void AnalyticsData::WriteProgression(Writer& set) {
    // GetCommonData and GetPROGData consist of exactly these four groups, so a change here reaches
    // both of them as well as the purchase and economy sets.
    WriteCPLST(set);
    WritePVP(set);
    WriteSOC(set);
    WriteAW(set);
}

ParameterSetRef AnalyticsData::GetStdData() {
    return Build([this](Writer& set) { WriteStd(set); });
}

ParameterSetRef AnalyticsData::GetCommonData() {
    return Build([this](Writer& set) { WriteProgression(set); });
}

ParameterSetRef AnalyticsData::GetIAPData() {
    return Build([this](Writer& set) {
        // The purchase entries come before the progression ones; GetStdMerged repeats this order
        // and the two must change together.
        WriteIAP(set);
        WriteProgression(set);
    });
}

ParameterSetRef AnalyticsData::GetECOData(ItemInfoRecord* info) {
    return Build([this, info](Writer& set) {
        WriteECO(set, info);
        WriteProgression(set);
    });
}

ParameterSetRef AnalyticsData::GetPROGData() {
    return Build([this](Writer& set) { WriteProgression(set); });
}

ParameterSetRef AnalyticsData::GetAD() {
    return Build([this](Writer& set) { WriteAD(set); });
}

ParameterSetRef AnalyticsData::GetItmsForSourceData(ItemInfoRecord* info) {
    // Tested before Build, since WriteItmsForSource reads info directly.
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    return Build([this, info](Writer& set) { WriteItmsForSource(set, info); });
}

ParameterSetRef AnalyticsData::GetItmsForSinkData(ItemInfoRecord* info) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    return Build([this, info](Writer& set) { WriteItmsForSink(set, info); });
}

ParameterSetRef AnalyticsData::GetStdMerged(Composite composite, ItemInfoRecord* info) {
    // Only the composites that write crafting items insist on info. Plain ECO accepts null,
    // because WriteECO skips it.
    if ((composite == Composite::ECOAndSourceItems || composite == Composite::ECOAndSinkItems) &&
        !info)
        ferrox::corlib::ThrowArgumentNull("info");
    return Build([this, composite, info](Writer& set) {
        // Standard entries go first, so they would win over a later group writing the same key, as
        // in Merge.
        WriteStd(set);
        switch (composite) {
        case Composite::Common:
        case Composite::PROG:
            WriteProgression(set);
            break;
        case Composite::IAP:
            WriteIAP(set);
            WriteProgression(set);
            break;
        case Composite::PROGAndAD:
            WriteProgression(set);
            WriteAD(set);
            break;
        case Composite::ECO:
        case Composite::ECOAndSourceItems:
        case Composite::ECOAndSinkItems:
            // The three economy composites share these steps. The item entries follow the
            // progression ones, as they would if GetItmsForSourceData or GetItmsForSinkData were
            // merged in last.
            WriteECO(set, info);
            WriteProgression(set);
            if (composite == Composite::ECOAndSourceItems)
                WriteItmsForSource(set, info);
            else if (composite == Composite::ECOAndSinkItems)
                WriteItmsForSink(set, info);
            break;
        }
    });
}

ferrox::StringRef AnalyticsData::GetIAPScreenName() {
    return NameOf(Context().iapOrigin);
}

ferrox::StringRef AnalyticsData::GetIAPPack() {
    return Tracker().GetIAPPackName();
}

std::int32_t AnalyticsData::GetIAPPrice() {
    IAPContext* purchase = Context().iapContext.Get();
    // No purchase and a purchase priced 0 give the same result, so callers cannot tell them apart
    // by this value.
    return purchase ? purchase->priceCents : 0;
}

ferrox::StringRef AnalyticsData::GetPayers() {
    // A counter of 0 gives "NONPAYERS" and 1 already gives "PAYERS".
    return Text(Tracker().GetMonetizationCounter() < 1 ? "NONPAYERS" : "PAYERS");
}

ferrox::StringRef AnalyticsData::GetCurrentMissionType() {
    MissionContext* mission = Context().currentMission.Get();
    // The first matching class decides. With no mission every cast gives null, so that case needs
    // no test of its own and ends in the empty text, as does a mission of any other class.
    if (dynamic_cast<PvEMissionContext*>(mission))
        return Text("PVE");
    if (dynamic_cast<PvPMissionContext*>(mission))
        return Text("PVP");
    if (dynamic_cast<AWMissionContext*>(mission))
        return Text("AW");
    if (dynamic_cast<BossMissionContext*>(mission))
        return Text("BOSS");
    return ferrox::EmptyString();
}

ferrox::StringRef AnalyticsData::GetMissionStartedString() {
    MissionContext* mission = Context().currentMission.Get();
    // Needed before the cast: otherwise a missing mission would look like one that is not PvP and
    // be reported as started.
    if (!mission)
        return ferrox::EmptyString();
    auto* pvp = dynamic_cast<PvPMissionContext*>(mission);
    if (!pvp)
        return Text("MISSION_STARTED");
    // Only the numeric value 0 is a duel; every other pvpType gives "TARNWICK".
    return Text(static_cast<std::int32_t>(pvp->pvpType) == 0 ? "DUEL" : "TARNWICK");
}

ferrox::StringRef AnalyticsData::GetMissionFailReason() {
    MissionContext* mission = Context().currentMission.Get();
    // The result's name is given whatever the result is; nothing here checks that the mission
    // failed.
    return mission ? NameOf(mission->result) : ferrox::EmptyString();
}

void RegisterAnalyticsDataClasses(ferrox::Image& image) {
    // Makes the class known to the image under this namespace, with the fields and methods
    // described above.
    ferrox::RegisterClass<AnalyticsData>(image, "Vorn.Tarnwick.Services.Analytics");
}

} // namespace Vorn::Tarnwick::Services::Analytics
