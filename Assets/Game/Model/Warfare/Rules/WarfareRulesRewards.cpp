// A member's personal reward for the last judged war: given once, to members who attacked
// during that war, from the war's result and the member's war points.
#include "Game/Model/Warfare/Rules/WarfareRules.h"

#include "Foundation/Plexa/Math.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

using Plexa::Math;

// Pays the requester when the war they last took part in is the one in the alliance's previous
// result and isn't the one last paid. TryGetReward compares the time slots, records the war as
// rewarded, has GetWarReward build the reward and grants it. GetWarReward only reads state, and
// takes the funds share from CalcRewardCF.
ferrox::Ref<AllianceWarReward> WarfareRules::TryGetReward() {
    ferrox::Ref<PreviousWarResult> result = Own().GetPreviousWarResult();
    if (!result)
        return nullptr;
    PlayRulesT& requester = Requester();
    ferrox::Ref<TimeSlotState> participated = requester.GetLastParticipatedWar();
    if (!participated)
        return nullptr;
    ferrox::Ref<TimeSlotState> rewarded = requester.GetLastRewardedWar();
    if (rewarded && CompareWarSlots(participated.Get(), rewarded.Get()))
        return nullptr;
    if (!CompareWarSlots(participated.Get(), result->timeSlot.Get()))
        return nullptr;
    requester.SetLastRewardedWar(participated);
    ferrox::Ref<AllianceWarReward> reward = GetWarReward(participated.Get());
    requester.GrantAWReward(reward);
    return reward;
}

ferrox::Ref<AllianceWarReward> WarfareRules::GetWarReward(TimeSlotState* timeSlot) {
    ferrox::Ref<PreviousWarResult> result = Own().GetPreviousWarResult();
    if (!result || !CompareWarSlots(result->timeSlot.Get(), timeSlot))
        return nullptr;
    PlayRulesT& requester = Requester();
    // The alert flag is set by SetPlayerAlerted on a member's first attack; without it there is no
    // reward.
    if (!requester.GetAlerted())
        return nullptr;
    auto& cfg = Cfg();
    const bool v = result->victory;
    const std::int32_t P = requester.GetPlayState()->warPoints;
    ferrox::Ref<AllianceWarReward> reward = ferrox::New<AllianceWarReward>();
    reward->opponentDisplayName = result->opponentDisplayName;
    reward->warStartDateTime = timeSlot->starting;
    reward->victory = v;
    reward->xp = v ? cfg.aw_ally_war_win_XP : cfg.aw_ally_war_loss_XP;
    const std::int32_t baseClassXP = v ? cfg.aw_ally_war_win_classXP : cfg.aw_ally_war_loss_classXP;
    reward->classXP = Own().GetEffectiveClassXPIncome(static_cast<float>(baseClassXP), true);
    // Only the share from war points is rounded down: a base of 100 and 47 points at 0.1 give 100
    // + 4 = 104.
    reward->sc = (v ? cfg.aw_ally_war_win_SC : cfg.aw_ally_war_loss_SC) +
                 Math::FloorToInt(cfg.aw_ally_SC_per_war_point * static_cast<float>(P));
    reward->cf = CalcRewardCF(P, v);
    reward->alliancePoints = result->bpReward;
    reward->allianceXP = result->rewardAXP;
    Log("[WarfareRules] GetWarReward(): sc:%d, cf:%d, bp:%d, warPoints:%d", reward->sc, reward->cf,
        reward->alliancePoints, P);
    Log("[WarfareRules] GetWarReward(): classXP:%d (%d)", reward->classXP, baseClassXP);
    return reward;
}

// Rounds over the whole war's points, so it can differ from the sum of AddWarPoints' roundings:
// three hits of 4 points at 0.1 give 0 each there, but 12 points give 1 here. The flat win or loss
// amount is added before both income effects, so they apply to it too.
std::int32_t WarfareRules::CalcRewardCF(std::int32_t warPoints, bool win) {
    auto& cfg = Cfg();
    const std::int32_t base =
        Math::RoundToInt(cfg.aw_ally_CF_per_war_point * static_cast<float>(warPoints)) +
        (win ? cfg.aw_ally_cf_win : cfg.aw_ally_cf_loss);
    const std::int32_t player = Requester().GetEffectiveAWFundsIncome(base, true);
    // The alliance's effect works on the amount that the member's effect has already changed.
    return Own().GetEffectiveAllianceFundsIncome(static_cast<float>(player), true);
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
