// What the boss-event orders check of the arguments a client sends before anything runs: the
// boss event's identity present, its scope one the terms define, the requester's own boss when
// he shares it, a boss event he takes part in when he claims its reward, a creation time that is
// not the client's invention, and a help mail to his own alliance with a progress and a time
// left that can be. A refusal leaves InvalidArgs (RequesterIsNotInAlliance for a help mail to
// another alliance) and the rules never run.
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "InfusionOrderHelpers.h"

#include <cmath>

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions {

using namespace Detail;
using Terms::ValidationResult;

namespace {

// How far a creation time may lie past the server's clock (the client's clock follows the
// server's, within a minute).
constexpr std::int64_t kCreationClockSlackMS = 60 * 1000;

bool DefinedScope(SI::InfusionScope scope) {
    return scope == SI::InfusionScope::Personal || scope == SI::InfusionScope::Alliance ||
           scope == SI::InfusionScope::Public;
}

bool Identity(const InfusionStateArgs* args) {
    return args && HasIdentity(args->infState.Get());
}

bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return a && b && a->Equals(b.Get());
}

template <class O> bool Answer(O& order, bool ok) {
    order.template Result<ValidatedResponse>()->validationResult =
        ok ? ValidationResult::Passed : ValidationResult::InvalidArgs;
    return ok;
}

} // namespace

bool CreateInfusionOrder::Validate() {
    bool ok = states.player && args && args->infusion &&
              SameText(args->playerId, states.playerId) && args->creationTimeMS >= 0;
    // A creation time later than now would keep the boss alive past its life time.
    ok = ok && args->creationTimeMS <= NowMS(*states.player) + kCreationClockSlackMS;
    return Answer(*this, ok);
}

namespace {

// Answers a request for a boss event's shared data: refused (InvalidArgs) without an identity,
// RequesterIsNotInAlliance for an alliance boss event of another alliance, InvalidArgs for
// another player's personal one.
template <class O> bool AnswerSight(O& order, const InfusionStateArgs* args) {
    auto& states = order.GetStates();
    if (!states.player || !Identity(args))
        return Answer(order, false);
    const bool seen = MaySeeBoss(*states.player, states.playerId, order.RequesterAllianceId(),
                                 args->infState.Get());
    order.template Result<ValidatedResponse>()->validationResult =
        seen ? ValidationResult::Passed
        : args->infState->scope == SI::InfusionScope::Alliance
            ? ValidationResult::RequesterIsNotInAlliance
            : ValidationResult::InvalidArgs;
    return seen;
}

} // namespace

namespace Detail {

bool MaySeeBoss(Rules::PlayRules& player, const ferrox::StringRef& playerId,
                const ferrox::StringRef& allianceId, SI::InfusionState* state) {
    if (!state)
        return false;
    if (player.GetActiveInfusion(state))
        return true; // one he takes part in, also after he left its alliance
    switch (state->scope) {
    case SI::InfusionScope::Public:
        return true;
    case SI::InfusionScope::Personal:
        return SameText(state->playerId, playerId);
    case SI::InfusionScope::Alliance:
        return SameText(state->allianceId, allianceId);
    }
    return false;
}

} // namespace Detail

bool JoinInfusionOrder::Validate() {
    // Only a shared boss event is joined; a personal one belongs to its creator.
    if (!states.player || !Identity(args.Get()) ||
        args->infState->scope == SI::InfusionScope::Personal)
        return Answer(*this, false);
    // A boss event is joined once: a second join would take a second participant place.
    if (states.player->GetActiveInfusion(args->infState.Get()))
        return Answer(*this, false);
    // ... and only at the boss's required level, as the boss screen offers it.
    if (!states.player->CanBossBeJoined(args->infState->eventRef.Get())) {
        Result<ValidatedResponse>()->validationResult =
            ValidationResult::PlayersLevelIsBelowRequired;
        return false;
    }
    // An alliance boss event only by a member of that alliance.
    return AnswerSight(*this, args.Get());
}

bool ShareInfusionOrder::Validate() {
    if (!states.player || !args || !args->infState || !args->infState->eventRef)
        return Answer(*this, false);
    // Personal is left to Execute, which refuses to make a boss personal again.
    if (!DefinedScope(args->infScope) || !DefinedScope(args->infState->scope))
        return Answer(*this, false);
    // The shared boss's id is made of the state's player and time: they must be the requester's
    // own boss, or the share would write into another boss event's counters.
    ferrox::Ref<SI::InfusionState> personal =
        states.player->GetPersonalActiveInfusionByRef(args->infState->eventRef.Get());
    if (personal && (!SameText(args->infState->playerId, states.playerId) ||
                     args->infState->shareTime != personal->shareTime))
        return Answer(*this, false);
    // Only a personal boss the requester runs is shared, once: a second share finds none.
    if (args->infScope != SI::InfusionScope::Personal &&
        (!personal || !states.player->GetInfusionLocalState(args->infState->eventRef.Get())))
        return Answer(*this, false);
    // An alliance share needs the requester's alliance.
    if (args->infScope == SI::InfusionScope::Alliance && (!_info || !_info->allianceId)) {
        Result<ValidatedResponse>()->validationResult = ValidationResult::RequesterIsNotInAlliance;
        return false;
    }
    return Answer(*this, true);
}

bool RequestInfusionLogAndLeaderboardOrder::Validate() {
    return AnswerSight(*this, args.Get());
}

bool RequestInfusionDynamicsOrder::Validate() {
    return AnswerSight(*this, args.Get());
}

bool RewardInfusionOrder::Validate() {
    // A reward is claimed only for a boss event the requester takes part in.
    if (!states.player || !Identity(args.Get()) ||
        !states.player->GetActiveInfusion(args->infState.Get()))
        return Answer(*this, false);
    // ... once: a second claim would grant nothing.
    if (states.player->GetActiveInfusion(args->infState.Get())->wasRewardCollected)
        return Answer(*this, false);
    // ... and only once the boss is beaten (the screen offers it then). A personal boss keeps
    // its counters in the player's state; a shared one's are read in Execute.
    if (args->infState->scope == SI::InfusionScope::Personal) {
        Reference::Infusions::InfusionRef* ref = args->infState->eventRef.Get();
        ferrox::Ref<InfusionDynamics> dynamics = states.player->GetPersonalInfusionDynamics(ref);
        return Answer(*this, dynamics && InfusionRules::GetStatus(dynamics.Get(), ref,
                                                                  NowMS(*states.player)) ==
                                             InfusionStatus::Beaten);
    }
    return Answer(*this, true);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions

namespace Vorn::Tarnwick::Game::Model::Orders {

using namespace Infusions::Detail;

bool SendShareInfusionMailOrder::Validate() {
    const bool ok = _info && _info->senderRules && args && args->infusionRef &&
                    std::isfinite(args->progress) && args->progress >= 0.0f &&
                    args->progress <= 1.0f && args->timeLeft >= 0;
    if (!ok) {
        Result<ValidatedResponse>()->validationResult = Terms::ValidationResult::InvalidArgs;
        return false;
    }
    // The help mail goes to the requester's own alliance only.
    const bool member =
        _info->allianceId && args->allinceId && _info->allianceId->Equals(args->allinceId.Get());
    if (!member) {
        Result<ValidatedResponse>()->validationResult =
            Terms::ValidationResult::RequesterIsNotInAlliance;
        return false;
    }
    // ... for a boss event the sender shared with it, with no more time left than its lifetime:
    // a mail for any other would call every member to a fight that is not there.
    bool shared = false;
    if (ferrox::Ref<State::PlayState> play = _info->senderRules->GetPlayState();
        play && play->activeInfusions)
        for (const auto& entry : *play->activeInfusions)
            shared = shared || (entry && entry->state &&
                                entry->state->scope == Infusions::SI::InfusionScope::Alliance &&
                                entry->state->eventRef && entry->state->eventRef->id &&
                                entry->state->eventRef->id->Equals(args->infusionRef->id.Get()) &&
                                entry->state->allianceId &&
                                entry->state->allianceId->Equals(args->allinceId.Get()));
    const bool sound = shared && args->timeLeft <= args->infusionRef->lifeTimeSec;
    Result<ValidatedResponse>()->validationResult =
        sound ? Terms::ValidationResult::Passed : Terms::ValidationResult::InvalidArgs;
    return sound;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
