/*
 * Builds an opponent alliance and its players apart from the host, then adds them to the host's
 * world and sets the war slots of the alliance that will meet them. Open works in stages: Refusal
 * checks the input, the rules objects are made and filled, and the host is changed last, so a
 * failure while building leaves the host as it was. Outcome stands apart from this: it reads a run
 * that has finished and puts into words what the war sync in it did.
 */
#include "LoopbackWar.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <set>

namespace Tarnwick::LoopbackBackend {

using Vorn::Tarnwick::Game::Model::Reference::Game::GameRef;
using Vorn::Tarnwick::Game::Model::Rules::PlayRules;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;
namespace Alliances = Vorn::Tarnwick::Game::Model::Alliances;
namespace Warfare = Vorn::Tarnwick::Game::Model::Warfare;

namespace {

ferrox::StringRef WarString(const std::string& text) {
    return ferrox::NewString(text);
}

// The opponent's checks, before anything is made: "" when it may be opened.
std::string Refusal(Host::OrderHost& host, Vorn::ClientKit::Reference::Reference& reference,
                    const std::string& allianceId, const std::string& opponentId,
                    const std::vector<LoopbackWar::Soldier>& soldiers) {
    // Open ends by calling SetWarTimeslots through this alliance's rules, so a missing alliance,
    // missing rules or a missing state has to be caught before anything is built.
    Host::ScriptedAlliance* own = host.Alliance(allianceId);
    if (!own || !own->rules || !own->rules->GetState())
        return "no alliance " + allianceId + " on the game server";
    if (opponentId.empty() || opponentId == allianceId || host.Alliance(opponentId))
        return "the opponent alliance \"" + opponentId + "\" is empty or taken";
    if (soldiers.empty())
        return "the opponent " + opponentId + " needs a soldier";
    // The two sets catch repeats inside the list, while host.Player catches ids the host already
    // holds. With the soldiers (a, Rook) and (b, Rook), the second is refused because inserting
    // "Rook" again reports false.
    std::set<std::string> ids, nicknames;
    for (const LoopbackWar::Soldier& soldier : soldiers)
        if (soldier.playerId.empty() || soldier.nickname.empty() || host.Player(soldier.playerId) ||
            !ids.insert(soldier.playerId).second || !nicknames.insert(soldier.nickname).second)
            return "the soldier " + soldier.playerId + " (" + soldier.nickname +
                   ") is empty or taken";
    // Open fetches this record again without testing it and relies on this check.
    if (!reference.Get<GameRef>(WarString("default")))
        return "the catalogue has no game record \"default\"";
    return {};
}

} // namespace

bool LoopbackWar::Open(Host::OrderHost& host, Vorn::ClientKit::Reference::Reference& reference,
                       const std::string& allianceId, const std::string& opponentId,
                       const std::vector<Soldier>& soldiers, std::string& error,
                       const Placement& place) {
    // An empty text means no objection, so the error is also cleared here when an earlier call
    // left one behind.
    error = Refusal(host, reference, allianceId, opponentId, soldiers);
    if (!error.empty())
        return false;
    ferrox::Ref<GameRef> game = reference.Get<GameRef>(WarString("default"));
    // The cast yields null both for an unset clock and for an object that is no ITimeProvider;
    // either way a new PlayTimeOffline takes its place. clockObject holds the reference while the
    // bare pointer taken from it is handed to the players' and the alliance's rules.
    ferrox::ObjectRef clockObject = m_Clock;
    if (!dynamic_cast<Vorn::ClientKit::Common::ITimeProvider*>(clockObject.Get()))
        clockObject = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
    auto* clock = dynamic_cast<Vorn::ClientKit::Common::ITimeProvider*>(clockObject.Get());

    // The soldiers' players, with the game's new-player state: loadable on the host, never its
    // requester.
    std::vector<ferrox::Ref<PlayRules>> players;
    // The players come before the alliance because its creation takes the leader's rules. The list
    // keeps the order of the soldiers, so players[i] belongs to soldiers[i] in the loops below.
    for (const Soldier& soldier : soldiers) {
        ferrox::Ref<PlayRules> rules =
            PlayRules::New({}, &reference, clock, System::Action<>::Static([] {}));
        rules->AssignGame(game, {});
        rules->AssignDefaultPlayState()->nickname = WarString(soldier.nickname);
        players.push_back(rules);
    }

    // The opponent alliance, led by its first soldier, as the alliance-creation order makes one.
    namespace Terms = Alliances::Terms;
    ferrox::Ref<Alliances::Rules::AllianceRules> opponent =
        Alliances::Rules::AllianceRules::New(nullptr, &reference);
    opponent->SetTimeProvider(clock);
    // Under the catalogue's last banner, apart from the alliances founded under the first ones
    // (none when the catalogue has no banners: the registry raises for a class without records).
    ferrox::StringRef banner = WarString("");
    try {
        auto banners =
            reference
                .GetAll<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AllianceBannerRef>();
        // An empty list or an empty last entry leaves the banner as the empty text, as does the
        // exception caught below; a missing banner does not stop the war.
        if (banners && banners->Count() > 0 && (*banners)[banners->Count() - 1])
            banner = (*banners)[banners->Count() - 1]->icon;
    } catch (const ferrox::ScriptException&) {
    }
    opponent->CreateAllianceState(WarString(opponentId), banner, Terms::RecruitmentStatus::Closed,
                                  Terms::RecruitmentPolicy::Applications, WarString(""),
                                  WarString(soldiers.front().playerId), players.front().Get());
    // The soldiers need structures to stand in, so an alliance without any is given up here,
    // before the posting loop.
    if (!opponent->GetStructures() || opponent->GetStructures()->Count() == 0) {
        error = "the catalogue's bastion has no structure for " + opponentId;
        return false;
    }
    // Each soldier gets a roster entry filled from the player's rules and then a place in the
    // bastion. The first becomes the leader, matching the id given to CreateAllianceState above;
    // the others are plain members.
    for (std::size_t i = 0; i < soldiers.size(); ++i) {
        const Soldier& soldier = soldiers[i];
        ferrox::Ref<Alliances::State::AllyState> ally = opponent->CreateAllyState(
            WarString(soldier.playerId), WarString(soldier.nickname),
            i == 0 ? Terms::AllyRank::Leader : Terms::AllyRank::Member, players[i].Get());
        ally->playerLevel = players[i]->GetPlayerLevel();
        ally->battleRank = players[i]->GetPlayerBattleRank();
        ally->teamLeaderRefId = players[i]->GetTeamLeaderRefId();
        ally->teamLeaderTrainingLevel = players[i]->GetTeamLeaderTrainingLevel();
        opponent->GetState()->roster->Add(ally);
        // A soldier who already stands in a structure is left there, so nobody is posted twice.
        if (!opponent->GetStructureWithSoldier(WarString(soldier.playerId)))
            opponent->AddSoldierToFreeStructureSlot(WarString(soldier.playerId),
                                                    WarString(soldier.nickname), players[i].Get());
        // Reading the soldier back shows whether the posting worked: with no free slot there is
        // nothing to find, and the whole opponent is dropped before the host has seen it.
        ferrox::Ref<Warfare::SoldierState> posted =
            opponent->GetSoldier(WarString(soldier.playerId));
        if (!posted) {
            error = "the bastion of " + opponentId + " has no free place for " + soldier.playerId;
            return false;
        }
        // A side without a keycard starts its structures without health.
        posted->hasKeycard = true;
    }
    // This comes after the loop so that effects cached while the roster and the postings were
    // still changing are not used later.
    opponent->InvalidateEffectsCache();

    // A placement takes over the adding of the alliance. When it succeeds, the host must know the
    // alliance under opponentId, because the lines below look it up there and use the result
    // without a test.
    if (place) {
        if (!place(opponent, soldiers.front().nickname, error))
            return false;
    } else {
        host.AddAlliance(opponentId, opponent);
    }
    // Nothing is refused from here on: the host's world changes.
    for (std::size_t i = 0; i < soldiers.size(); ++i)
        host.AddPlayer(soldiers[i].playerId, players[i]);
    host.Alliance(opponentId)->groupSize = static_cast<std::int32_t>(soldiers.size());
    host.Alliance(opponentId)->ownerNickname = WarString(soldiers.front().nickname);
    // The host gets the opponent's state object itself, taken from the rules built above, as the
    // answer for allianceId.
    host.ScriptOpponent(
        allianceId, {WarString(opponentId), ferrox::ObjectRef(opponent->GetState().Get()), false});
    // The slot list is empty: the choice of Debug_Mode sets the grid, not a list of chosen slots.
    host.Alliance(allianceId)
        ->rules->SetWarTimeslots(
            Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New(),
            Warfare::TimeGrid::Debug_Mode);
    // An alliance opened again against another opponent is listed again, since entries are not
    // compared.
    m_Alliances.push_back(allianceId);
    // The rules were given the clock as a bare pointer, so its object is kept here for as long as
    // this LoopbackWar lives. A later UseClock replaces m_Clock without releasing the clocks of
    // wars already opened.
    m_Clocks.push_back(clockObject);
    return true;
}

std::string LoopbackWar::Outcome(const Host::HostRun& run) {
    using Vorn::Tarnwick::Game::Model::Orders::Warfare::SyncWarfareOrderResponse;
    // The cast gives null for a run without a response and for the response of another order; both
    // end in the empty text, as does a sync that did not pass validation.
    auto* sync = dynamic_cast<SyncWarfareOrderResponse*>(run.response.Get());
    if (!sync || !sync->validationPassed)
        return {};
    std::string outcome;
    if (sync->newWarStarted && sync->warState && sync->warState->opponentId)
        outcome = "launched against " + ferrox::ToUtf8(sync->warState->opponentId.Get());
    if (sync->reward) {
        // A sync that launches a war may close the one before, rewarding it.
        const ferrox::StringRef& opponent = sync->reward->opponentDisplayName;
        // With both parts present the text reads "launched against Ravens and rewarded for the war
        // against Owls"; a reward without a display name ends in "an opponent" instead.
        outcome += (outcome.empty() ? "" : " and ") + std::string("rewarded for the war against ") +
                   (opponent ? ferrox::ToUtf8(opponent.Get()) : std::string("an opponent"));
    }
    return outcome;
}

} // namespace Tarnwick::LoopbackBackend
