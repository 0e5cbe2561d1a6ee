// The validity predicates the back stack keeps with the alliance screens' entries. Those over a
// given alliance hold while its digest names an alliance whose summary has arrived; those of the
// player's own standing read the player's alliance digest when they are asked.
#pragma once

#include "Foundation/DI/Container.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceValidity {

// The digest names an alliance and its summary is valid (false for none or another object).
bool IsValidAlliance(System::Object* digest);
// The container's player digest names an alliance.
bool PlayerHasAlliance(DI::Container* container);

// AllianceValidityPredicate, AllianceMemberListValidityPredicate (one shared instance each).
void RegisterAlliancePredicate(const ferrox::Ref<DI::Container>& container);
// AllianceNonMemberValidityPredicate, CreateAllianceValidityPredicate and
// SearchAllianceValidityPredicate (no alliance); AllianceDonateValidityPredicate,
// AllianceEditNameValidityPredicate and AllianceEditSummaryValidityPredicate (an alliance); a
// new instance per resolve.
void RegisterMembershipPredicates(const ferrox::Ref<DI::Container>& container);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceValidity
