/*
 * Prepares and inspects a player's season rewards and builds the push for a season change.
 * GrantLastSeasonReward and SeasonChangedNotification both pick their season through LastSeason,
 * so the reward and the push name the same one. HoldsUnclaimedFinalSeasonReward tests the two
 * things the grant sets: the flag and a non-empty reward list.
 */
#include "LoopbackSeasons.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"
#include "Game/Rules/PlayRules/PlayRules.h"

#include <bson/bson.h>

namespace Tarnwick::LoopbackBackend {

namespace {

namespace RA = Vorn::Tarnwick::Game::Model::Reference::Alliances;

// The last of the catalogue's seasons in its sorted order (the sample holds one).
ferrox::Ref<RA::SeasonRef> LastSeason(Vorn::ClientKit::Reference::Reference& reference) {
    const auto* seasons = reference.TrySortedEntities(ferrox::ClassOf<RA::SeasonRef>());
    // back() on an empty list is undefined, so emptiness is ruled out first; callers treat null as
    // no season.
    if (!seasons || seasons->empty())
        return nullptr;
    return ferrox::Ref<RA::SeasonRef>(dynamic_cast<RA::SeasonRef*>(seasons->back()));
}

} // namespace

bool GrantLastSeasonReward(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player,
                           Vorn::ClientKit::Reference::Reference& reference, std::string& error) {
    const ferrox::Ref<RA::SeasonRef> season = LastSeason(reference);
    if (!season) {
        error = "the catalogue has no alliance-war season";
        return false;
    }
    ferrox::Ref<Vorn::Tarnwick::Game::Model::Reference::Prizes::RewardRef> members;
    // The first members' reward found wins. If the first entry has no alliance reward and the
    // second and third do, the second's is taken; an entry whose members' reward is null leaves
    // the search open.
    if (season->seasonRewards)
        for (const auto& reward : *season->seasonRewards)
            if (!members && reward && reward->allianceReward)
                members = reward->allianceReward->membersReward;
    if (!members) {
        error = "the last season has no position reward for its members";
        return false;
    }
    auto granted = Vorn::Tarnwick::Game::Model::Alliances::State::SeasonRewards::New();
    granted->seasonRewardGranted = true;
    granted->seasonRewards->Add(members);
    // Stored under the season record itself, and only after both checks, so a failure leaves the
    // player untouched.
    player.GetGrantedSeasonsRewards()->set_Item(season, granted);
    return true;
}

bool HoldsUnclaimedFinalSeasonReward(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player) {
    const auto granted = player.GetGrantedSeasonsRewards();
    if (!granted)
        return false;
    const auto entries = granted->GetValuesList();
    // The flag alone is not enough: an entry marked as granted whose list is empty does not count.
    for (const auto& entry : *entries)
        if (entry && entry->seasonRewardGranted && entry->seasonRewards->Count() > 0)
            return true;
    return false;
}

Vorn::VornonTests::Bytes SeasonChangedNotification(const std::string& playerId,
                                                   const std::string& allianceId,
                                                   Vorn::ClientKit::Reference::Reference& reference,
                                                   const ferrox::ObjectRef& serializer) {
    auto* codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer*>(serializer.Get());
    const ferrox::Ref<RA::SeasonRef> season = LastSeason(reference);
    // Callers must expect an empty result, which is never a valid document, since even an empty
    // BSON document takes five bytes.
    if (!codec || !season)
        return {};
    auto push = Vorn::Tarnwick::Game::Model::Alliances::Pushes::AllianceSeasonChangedPush::New(
        ferrox::NewString(playerId));
    push->allianceId = ferrox::NewString(allianceId);
    push->prevSeason = season;
    push->timestamp = System::DateTime::UtcNow();
    push->GenerateRevision();
    const std::string text = ferrox::ToUtf8(codec->Serialize(push).Get());
    // The push travels as JSON text inside a BSON document with the single key "payload". For the
    // text {} the document is 21 bytes long: 4 for the length, 1 for the type, 8 for the key, 4
    // and 3 for the string, 1 for the end.
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "payload", text.c_str());
    // Copies the bytes out before bson_destroy, which frees the buffer that bson_get_data points
    // into.
    Vorn::VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

} // namespace Tarnwick::LoopbackBackend
