/*
 * Reads war and alliance state for the alliance war screens by narrowing the objects they hold to
 * digest and rules types. WarDigestOf raises on an unusable object, while the other casts turn one
 * into null, a fallback or an invalid side. OwnSide and OpponentSide build the AllianceSide that
 * LeagueIcon takes. Nothing is cached, so a result reflects the digest at the time of the call.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Widgets/LabelMarkup.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarfareDigest;

IWarfareDigest& WarDigestOf(System::Object* digest) {
    auto* d = dynamic_cast<IWarfareDigest*>(digest);
    if (!d)
        ferrox::RaiseNullReference();
    return *d;
}

Tarnwick::Game::Model::Rules::PlayRules* PlayRulesOf(System::Object* info) {
    return dynamic_cast<Tarnwick::Game::Model::Rules::PlayRules*>(info);
}

bool IsInWar(IWarfareDigest& digest) {
    auto* info = digest.GetInfo();
    return info && info->InWar();
}

ferrox::StringRef OwnPlayerId(IWarfareDigest& digest) {
    // The Ref keeps the alliance digest alive while the raw pointer cast from it is in use.
    ferrox::Ref<System::Object> own = digest.GetPlayerAllianceDigest();
    if (auto* player = dynamic_cast<Services::IPlayerAllianceDigest*>(own.Get()))
        if (auto ally = player->GetPlayer())
            if (ally->playerId)
                return ally->playerId;
    if (auto* watched = dynamic_cast<WarfareDigest*>(&digest))
        return watched->_playerId;
    // Callers must expect null: the alliance digest gave no id and the war digest is not a
    // WarfareDigest.
    return nullptr;
}

AllianceSide OwnSide(System::Object* ownAllianceDigest) {
    AllianceSide side;
    auto* own = dynamic_cast<Services::IWarAllianceDigest*>(ownAllianceDigest);
    if (own && own->HasValidSummary())
        side.info = own->GetRules();
    // A valid summary whose rules are null still gives an invalid side, so valid implies a usable
    // info.
    side.valid = static_cast<bool>(side.info);
    return side;
}

AllianceSide OpponentSide(IWarfareDigest& digest) {
    AllianceSide side;
    ferrox::Ref<System::Object> opponent = digest.GetOpponentAllianceDigest();
    auto* opp = dynamic_cast<Services::IWarAllianceDigest*>(opponent.Get());
    auto* info = digest.GetInfo();
    // The opponent's digest only opens the gate; the rules come from the war information, so both
    // are needed.
    if (opp && opp->HasValidSummary() && info)
        side.info = info->GetOpponentAllianceInfo();
    side.valid = static_cast<bool>(side.info);
    return side;
}

ferrox::StringRef LeagueIcon(const AllianceSide& side, std::int32_t rank) {
    if (!side.valid)
        return ferrox::NewString("");
    auto league = side.info->GetLeagueByRank(rank);
    return league && league->icon ? league->icon : ferrox::NewString("");
}

ferrox::StringRef PlayerText(const ferrox::StringRef& text) {
    if (!text)
        return text;
    return ferrox::NewStringUtf16(Vorn::UI::Widgets::EscapeMarkup(text->View()));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
