// State synchronisation: backend patches, pending pushes and the matchmaking rating.
#include "ClientKit/Orders/StatePatch.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

// Applies backend changes to the play state and keeps the matchmaking rating. ApplyPatches walks
// the list and hands each entry to ApplyPatch, which picks the handling by the patch's runtime
// type, then raises one event for the whole batch, even when the list is null. A push patch only
// stores its entries in pendingPushes; they take effect when ProcessPushes runs. The rating lives
// in matchmakingRating, which a patch, SetMMRCached and ReEvaluateMMR all write. Without a state,
// patches are dropped and no event is raised.
void PlayRules::ApplyPatches(
    const ::Vorn::ClientKit::Reference::EntityList<::Vorn::ClientKit::Orders::StatePatch>&
        patches) {
    if (!state)
        return;
    if (patches)
        for (const auto& patch : *patches)
            ApplyPatch(patch);
    ThrowEvent();
}

// The casts are tried in order and the first match handles the patch; a type that matches none is
// ignored. ThrowEvent is left to ApplyPatches.
void PlayRules::ApplyPatch(const ferrox::Ref<::Vorn::ClientKit::Orders::StatePatch>& patch) {
    if (!state || !patch)
        return;
    PlayState& s = S();
    if (auto* resources = dynamic_cast<State::ResourcePatch*>(patch.Get())) {
        // Copied into locals so that the two callbacks own what they capture and do not depend on
        // the patch staying alive.
        const ferrox::StringRef source = resources->source;
        const ferrox::StringRef sourceType = resources->sourceType;
        ApplyResourceChanges(
            resources->resources,
            [source, sourceType]() {
                ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
                info->source = source;
                info->sourceType = sourceType;
                return info;
            },
            [source]() {
                ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
                info->itemName = source;
                info->itemCategory = Text::Code(Enums::ItemCategory::STEAL);
                return info;
            });
    } else if (auto* mmr = dynamic_cast<State::MMRPatch*>(patch.Get())) {
        // An absolute value, not a difference: it replaces the stored rating.
        s.matchmakingRating = mmr->matchmakingRating;
    } else if (auto* stats = dynamic_cast<State::CoreStatPatch*>(patch.Get())) {
        ApplyStatChanges(stats->stats);
    } else if (auto* xp = dynamic_cast<State::PlayerXpPatch*>(patch.Get())) {
        if (xp->xp > 0)
            GrantPlayerXP(xp->xp, true, []() {
                ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
                info->source = Text::Code(Enums::ItemSource::PVP);
                info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
                return info;
            });
    } else if (auto* pvp = dynamic_cast<State::PvpInfoPatch*>(patch.Get())) {
        ApplyPvpInfoPatch(ferrox::Ref<State::PvpInfoPatch>(pvp));
    } else if (auto* pushes = dynamic_cast<State::PendingPushPatch*>(patch.Get())) {
        // The incoming list replaces the stored one instead of being appended to it.
        s.pendingPushes = pushes->pushes;
    }
}

void PlayRules::ProcessPushes() {
    PlayState& s = S();
    if (s.pendingPushes) {
        // A copy: a push's handlers may change the list.
        std::vector<ferrox::Ref<State::Pushes::Abstracts::PendingPush>> pushes;
        for (const auto& push : *s.pendingPushes)
            pushes.push_back(push);
        for (const auto& push : pushes)
            ProcessPush(push);
    }
    // Set even when the list was null, so pendingPushes is an empty list, never null, after this
    // call.
    s.pendingPushes = Plexa::Collections::Generic::LinqList<
        ferrox::Ref<State::Pushes::Abstracts::PendingPush>>::New();
}

// Only an AddMoneyPush has an effect; other kinds return before the mail event.
void PlayRules::ProcessPush(const ferrox::Ref<State::Pushes::Abstracts::PendingPush>& push) {
    auto* money = dynamic_cast<State::Pushes::AddMoneyPush*>(push.Get());
    if (!money)
        return;
    // The money is credited before the mail subscribers are told about the push.
    GainResource(Resource::HC, money->amount, []() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::CHEAT);
        info->sourceType = Text::Code(Enums::ItemSourceType::CHEAT);
        return info;
    });
    Raise(m_OnNeedToNotifyWithMail, push);
}

// Returns the computed change, while the stored rating is also clamped. With k = 32, rating 300
// and opponent 100, expected is 0.75: a win gives 8, a loss -24.
std::int32_t PlayRules::ReEvaluateMMR(std::int32_t opponentRating, bool won) {
    PlayState& s = S();
    R::Game::GameRef& config = Cfg();
    const std::int32_t rating = s.matchmakingRating;
    // The comparisons are strict, so a rating equal to mmr_k2_rating already uses mmr_k2, and one
    // equal to mmr_k3_rating uses mmr_k3.
    const std::int32_t k = rating < config.mmr_k2_rating   ? config.mmr_k1
                           : rating < config.mmr_k3_rating ? config.mmr_k2
                                                           : config.mmr_k3;
    const float total = static_cast<float>(opponentRating) + static_cast<float>(rating);
    // Two ratings of 0 are an even match rather than a division by zero.
    float expected = total != 0.0f ? static_cast<float>(rating) / total : 0.5f;
    if (!std::isfinite(expected))
        expected = 0.5f;
    const float score = won ? 1.0f : 0.0f;
    // Flooring rounds towards minus infinity, so losses round up in size. With k = 32, rating 100
    // and opponent 200, a win of 21.33 becomes 21 and a loss of -10.67 becomes -11.
    const std::int32_t change = Plexa::Math::FloorToInt(static_cast<float>(k) * (score - expected));
    // Summed in 64 bits so that a rating near the 32-bit limit cannot overflow before it is
    // clamped.
    const std::int64_t next = static_cast<std::int64_t>(rating) + change;
    s.matchmakingRating = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        next, std::min<std::int64_t>(config.mmr_min, 2147483647), 2147483647));
    return change;
}

std::int32_t PlayRules::GetMMRCached() {
    return S().matchmakingRating;
}

::Vorn::ClientKit::Reference::EntityList<R::Game::BannerRef> PlayRules::GetLandingPageBanners() {
    return Cfg().landingPageBanners;
}

// Stores the value as given: the mmr_min floor is not applied and no event is raised.
void PlayRules::SetMMRCached(std::int32_t rating) {
    S().matchmakingRating = rating;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
