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
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return ferrox::NewString(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool IsNullOrEmpty(const System::String* text) {
    return !text || text->GetLength() == 0;
}

bool Equals(const System::String* text, std::u16string_view value) {
    return text && text->View() == value;
}

// Appends (or overwrites) one entry; sets are built key by key in their documented order.
class SetBuilder {
public:
    SetBuilder() : m_Set(ParameterSet::New()) {}
    SetBuilder& Put(std::string_view key, ferrox::StringRef value) {
        m_Set->set_Item(Text(key), std::move(value));
        return *this;
    }
    SetBuilder& PutInt(std::string_view key, std::int32_t value) { return Put(key, Int(value)); }
    SetBuilder& PutBool(std::string_view key, bool value) {
        return Put(key, AnalyticsData::BoolToString(value));
    }
    ParameterSetRef Done() { return std::move(m_Set); }
    ParameterSet& Set() { return *m_Set; }

private:
    ParameterSetRef m_Set;
};

constexpr std::array<std::string_view, 7> kItemCurrencyNames{"NONE", "USD", "HC", "SC",
                                                             "AP",   "AF",  "CC"};

ferrox::StringRef NameOfCurrency(ItemCurrency currency) {
    const auto index = static_cast<std::int32_t>(currency);
    if (index < 0 || static_cast<std::size_t>(index) >= kItemCurrencyNames.size())
        return ferrox::EmptyString();
    return Text(kItemCurrencyNames[static_cast<std::size_t>(index)]);
}

} // namespace

FERROX_DESCRIBE(AnalyticsData) {
    VORN_ANALYTICSDATA_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticsData::Ctor>();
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
    m_Tracker = dynamic_cast<IAnalyticsTracker*>(tracker);
    if (!m_Tracker)
        ferrox::Throw<System::ArgumentException>("tracker is not an IAnalyticsTracker");
    _tr = ferrox::Ref<System::Object>(tracker);
}

ferrox::Ref<AnalyticsData> AnalyticsData::New(System::Object* tracker) {
    ferrox::Ref<AnalyticsData> data = ferrox::New<AnalyticsData>();
    data->Ctor(tracker);
    return data;
}

IAnalyticsTracker& AnalyticsData::Tracker() {
    if (!m_Tracker)
        ferrox::RaiseNullReference();
    return *m_Tracker;
}

AnalyticsContext& AnalyticsData::Context() {
    ferrox::Ref<AnalyticsContext> context = Tracker().get_context();
    if (!context)
        ferrox::RaiseNullReference();
    // The tracker holds its context for the whole process.
    return *context;
}

ParameterSetRef AnalyticsData::Merge(std::initializer_list<ParameterSetRef> sets) {
    ParameterSetRef merged = ParameterSet::New();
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
        const bool isMarker = emptyMarker ? (value && value->View() == emptyMarker->View()) : false;
        if (!isMarker && value)
            text += ferrox::ToUtf8(value.Get());
    }
    return ferrox::NewString(text);
}

ParameterSetRef AnalyticsData::GetPLST() {
    IAnalyticsTracker& tr = Tracker();
    SetBuilder set;
    set.PutInt("hm", tr.GetMonetizationCounter())
        .PutInt("totrev", tr.GetTotalIAPRevenue())
        .PutInt("hc", tr.GetHardCurrencyBalance())
        .PutInt("sc", tr.GetSoftCurrencyBalance())
        .PutInt("tc", tr.GetThirdCurrencyBalance())
        .PutInt("ffc", tr.GetFourthCurrencyBalance())
        .PutInt("ftc", tr.GetFifthCurrencyBalance())
        .PutInt("pl", tr.GetPlayerLevel())
        .Put("mt", tr.GetLastStartedMissionType())
        .Put("tier", tr.GetLastStartedMissionTier())
        .Put("mid", tr.GetLastStartedMission())
        .Put("csbm", tr.GetLastUnlockedMission())
        .Put("mi_stat", ListToString(tr.GetMissionStats().Get(), 0))
        .Put("boss_uid", tr.GetLastBossUID())
        .PutBool("boss_al", tr.GetLastBossAllianceFlag())
        .PutBool("boss_pub", tr.GetLastBossPublicFlag())
        .PutBool("boss_cr", tr.GetLastBossCreatedByPlayerFlag())
        .PutInt("boss_dmg", tr.GetLastBossDamageInflicted())
        .PutInt("sa_chance", tr.GetSpecialAssignmentPrizeChance())
        .PutInt("exp", tr.GetPlayerXP())
        .PutInt("tig", tr.GetTimeInGameSeconds())
        .Put("last_pve", tr.GetLastStartedPveMission());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetCPLST() {
    IAnalyticsTracker& tr = Tracker();
    SetBuilder set;
    set.PutInt("income_cap", tr.GetHourlySCIncome())
        .PutInt("safe_cap", tr.GetCurrentSafeCapacity())
        .PutInt("sess_cnt", tr.GetNumSessions())
        .PutInt("glt", tr.GetLoadingTime())
        .Put("nickname", tr.GetPlayerNickname())
        .Put("class", tr.GetPlayerClassTag())
        .PutInt("nrg", tr.GetPlayerPveEnergyCap())
        .PutInt("nrg_cur", tr.GetPlayerPveEnergy())
        .PutInt("st", tr.GetPlayerStaminaCap())
        .PutInt("st_cur", tr.GetPlayerStamina())
        .PutInt("pwr", tr.GetPlayerHPCap())
        .PutInt("pwr_cur", tr.GetPlayerHP())
        .PutInt("stealth", tr.GetPlayerStealth())
        .PutInt("speed", tr.GetPlayerSpeed())
        .PutInt("max_ag_lvl", tr.GetMaxAgentLevel())
        .PutInt("agent", tr.GetAgentsCount())
        .PutInt("agent_d", tr.GetAgentDoublesCount())
        .PutInt("bldn", tr.GetFacilityCount())
        .PutInt("gdgt", tr.GetGearCount())
        .PutInt("recomb", tr.GetRecombinatorCount())
        .Put("lmout", tr.GetLastMissionOutcome())
        .Put("faction", tr.GetActiveFaction())
        .Put("loyalty", ListToString(tr.GetSixCurrencyBalance().Get(), -1))
        .Put("team", ListToString(tr.GetCurrentDeck().Get(), nullptr))
        .Put("team_spd", ListToString(tr.GetCurrentDeckSpeed().Get(), -1))
        .Put("team_stl", ListToString(tr.GetCurrentDeckStealth().Get(), -1))
        .Put("team_lvl", ListToString(tr.GetCurrentDeckXpLevel().Get(), -1))
        .Put("team_tl", ListToString(tr.GetCurrentDeckTrainingLevel().Get(), -1))
        .PutBool("music", tr.GetMusicFlag());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetNAV() {
    IAnalyticsTracker& tr = Tracker();
    SetBuilder set;
    set.Put("feature", NameOf(tr.GetGameFeature())).PutInt("tof", tr.GetGameFeatureTime());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetPVP() {
    IAnalyticsTracker& tr = Tracker();
    SetBuilder set;
    set.PutInt("rating_play", tr.GetRating())
        .Put("vornon1", tr.GetPlayerId())
        .PutInt("rem_pwr", tr.GetRemainingPlayerPower());
    if (!tr.get_hasOpponentInfo())
        return set.Done();
    set.PutInt("rating_opp", tr.GetOpponentRating())
        .Put("vornon2", tr.GetOpponentPlayerId())
        .PutInt("opp_lvl", tr.GetOpponentLevel())
        .PutInt("opp_rnk", tr.GetOpponentRank())
        .PutInt("opp_tr", tr.GetOpponentAgentTrainingLevel())
        .PutInt("opp_pwr", tr.GetRemainingOpponentPower())
        .PutInt("opp_allies", tr.GetOpponentAlliesCount());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetSOC() {
    IAnalyticsTracker& tr = Tracker();
    SetBuilder set;
    ferrox::StringRef allianceId = tr.GetAllianceID();
    if (IsNullOrEmpty(allianceId.Get()))
        return set.Done();
    set.Put("clan_id", std::move(allianceId))
        .Put("clan_name", tr.GetAllianceDisplayName())
        .Put("clan_policy", tr.GetMembersPolicy())
        .PutInt("clan_entr_lvl", tr.GetMinEntryLevel())
        .PutInt("clan_entr_rnk", tr.GetMinEntryBattleRank())
        .PutInt("clan_members", tr.GetMembersCount())
        .PutInt("clan_bp", tr.GetBattlePoints())
        .PutInt("clan_lvl", tr.GetAllianceLevel())
        .PutInt("clan_xp", tr.GetAllianceXP())
        .Put("clan_pos", tr.GetAllianceRole());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetAW() {
    IAnalyticsTracker& tr = Tracker();
    SetBuilder set;
    if (IsNullOrEmpty(tr.GetAllianceID().Get()))
        return set.Done();
    set.PutInt("wwon", tr.GetWarsWon()).PutInt("wfail", tr.GetWarsFailed());
    AnalyticsContext& context = Context();
    if (AWContext* war = context.awContext.Get()) {
        set.Put("war_id", war->warId)
            .Put("opp_al_id", war->opAllianceId)
            .Put("opp_al_name", war->opDisplayName)
            .PutInt("opp_al_lvl", war->opAllianceLevel)
            .PutInt("opp_al_xp", war->opAllianceXP)
            .PutInt("opp_al_bp", war->opAllianceBattlePoints)
            .PutInt("opp_wwon", war->opWarsWon)
            .PutInt("opp_wfail", war->opWarsFailed)
            .Put("draw_flag", war->drawFlag ? BoolToString(*war->drawFlag) : ferrox::EmptyString())
            .Put("win_id", war->winnerId)
            .Put("utc_start", FormatDateTime(war->warStart))
            .Put("utc_end", FormatDateTime(war->warFinish));
    }
    auto* awMission = dynamic_cast<AWMissionContext*>(context.currentMission.Get());
    AWStructureContext* structure =
        awMission ? awMission->awStructureContext.Get() : context.awStructureContext.Get();
    if (structure) {
        set.Put("bldn_id", structure->structureId)
            .Put("bldn_type", structure->structureType)
            .PutInt("bldn_n", structure->structureNum)
            .Put("bldn_lvl", ListToString(structure->structureLevels.Get(), 0))
            .PutInt("bldn_health_cap", structure->structureHealthCap)
            .PutInt("bldn_health", structure->structureHealth)
            .PutInt("bldn_capacity", structure->structureCapacityCap)
            .PutInt("bldn_inhab", structure->structureSoldiersCount)
            .Put("card_id", Text("card"))
            .Put("card_type", Text("common"));
    }
    if (awMission) {
        set.PutBool("alerted", awMission->playerAlertFlag)
            .PutBool("opp_alerted", awMission->targetAlertFlag)
            .PutInt("aw_health", awMission->playerHP)
            .PutInt("opp_health", awMission->targetHP);
    }
    set.PutInt("wars_ttl", context.awTotalCount);
    return set.Done();
}

ParameterSetRef AnalyticsData::GetIAP() {
    AnalyticsContext& context = Context();
    SetBuilder set;
    set.Put("iap_origin", NameOf(context.iapOrigin));
    IAPContext* purchase = context.iapContext.Get();
    if (!purchase)
        return set.Done();
    set.Put("transaction_id", purchase->transactionId)
        .Put("fail_code", purchase->failCode)
        .Put("iap_pack", Tracker().GetIAPPackName())
        .Put("iap_type", purchase->iapType ? NameOf(*purchase->iapType) : ferrox::StringRef());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetAD() {
    AnalyticsContext& context = Context();
    SetBuilder set;
    ADContext* ad = context.adContext.Get();
    set.Put("ad_type", ad ? ad->adType : ferrox::StringRef())
        .Put("campaign_id", ad ? ad->campaignId : ferrox::StringRef());
    return set.Done();
}

ParameterSetRef AnalyticsData::GetITEMS() {
    return ParameterSet::New();
}

ParameterSetRef AnalyticsData::GetECO(ItemInfoRecord* info) {
    SetBuilder set;
    if (!info)
        return set.Done();
    set.Put("source", info->source)
        .Put("source_type", info->sourceType)
        .Put("item", info->itemName)
        .Put("item_category", info->itemCategory);
    if (info->currencyAmount > 0)
        set.Put("cur", NameOfCurrency(info->itemCurrency)).PutInt("amt", info->currencyAmount);
    set.Put("item_region", Text("0"));
    return set.Done();
}

ParameterSetRef AnalyticsData::GetItmsForSourceData(ItemInfoRecord* info) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    SetBuilder set;
    if (Equals(info->source.Get(), u"EVOLUTION") || Equals(info->source.Get(), u"FUSION")) {
        set.Put("itm1_name", info->itemName);
        if (info->itemLevelAfterCraft > 0)
            set.PutInt("itm1_tl", info->itemLevelAfterCraft);
    }
    return set.Done();
}

ParameterSetRef AnalyticsData::GetItmsForSinkData(ItemInfoRecord* info) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    SetBuilder set;
    if (!IsNullOrEmpty(info->source.Get())) {
        set.Put("itm1_name", info->source);
        if (info->sourceLevel > 0)
            set.PutInt("itm1_tl", info->sourceLevel);
    }
    if (!IsNullOrEmpty(info->itemName.Get())) {
        set.Put("itm2_name", info->itemName);
        if (info->itemLevelBeforeCraft > 0)
            set.PutInt("itm2_tl", info->itemLevelBeforeCraft);
    }
    return set.Done();
}

ParameterSetRef AnalyticsData::GetStdData() {
    ParameterSetRef set = Merge({GetPLST(), GetNAV()});
    set->set_Item(Text("ab_group"), Context().variantId);
    return set;
}

ParameterSetRef AnalyticsData::GetCommonData() {
    return Merge({GetCPLST(), GetPVP(), GetSOC(), GetAW()});
}

ParameterSetRef AnalyticsData::GetIAPData() {
    return Merge({GetIAP(), GetCPLST(), GetPVP(), GetSOC(), GetAW()});
}

ParameterSetRef AnalyticsData::GetECOData(ItemInfoRecord* info) {
    return Merge({GetECO(info), GetCPLST(), GetPVP(), GetSOC(), GetAW(), GetITEMS()});
}

ParameterSetRef AnalyticsData::GetPROGData() {
    return Merge({GetCPLST(), GetPVP(), GetSOC(), GetAW()});
}

ferrox::StringRef AnalyticsData::GetIAPScreenName() {
    return NameOf(Context().iapOrigin);
}

ferrox::StringRef AnalyticsData::GetIAPPack() {
    return Tracker().GetIAPPackName();
}

std::int32_t AnalyticsData::GetIAPPrice() {
    IAPContext* purchase = Context().iapContext.Get();
    return purchase ? purchase->priceCents : 0;
}

ferrox::StringRef AnalyticsData::GetPayers() {
    return Text(Tracker().GetMonetizationCounter() < 1 ? "NONPAYERS" : "PAYERS");
}

ferrox::StringRef AnalyticsData::GetCurrentMissionType() {
    MissionContext* mission = Context().currentMission.Get();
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
    if (!mission)
        return ferrox::EmptyString();
    auto* pvp = dynamic_cast<PvPMissionContext*>(mission);
    if (!pvp)
        return Text("MISSION_STARTED");
    return Text(static_cast<std::int32_t>(pvp->pvpType) == 0 ? "DUEL" : "TARNWICK");
}

ferrox::StringRef AnalyticsData::GetMissionFailReason() {
    MissionContext* mission = Context().currentMission.Get();
    return mission ? NameOf(mission->result) : ferrox::EmptyString();
}

void RegisterAnalyticsDataClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AnalyticsData>(image, "Vorn.Tarnwick.Services.Analytics");
}

} // namespace Vorn::Tarnwick::Services::Analytics
