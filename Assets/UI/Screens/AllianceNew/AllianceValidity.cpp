/*
 * Registers the predicates that tell whether an alliance screen still applies. Those that judge a
 * digest passed to them share one instance per type, since the digest carries all they need. Those
 * about the player's own membership are bound to the container and look the player digest up at
 * each call, so their answer follows joining and leaving.
 */
#include "UI/Screens/AllianceNew/AllianceValidity.h"

#include "Game/Model/Mail/MailServices.h"
#include "UI/Shell/Navigation/ScreenSeams.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceValidity {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

template <class P> void Shared(const CRef& container) {
    // A local static in a template exists once per P, so each predicate type gets its own
    // instance, built on its first registration.
    static const ferrox::Ref<P> predicate =
        P::Static([](ObjectRef digest) { return IsValidAlliance(digest.Get()); });
    container->Register<P>([](CRef) -> ferrox::Ref<P> { return predicate; });
}

template <class P, bool WithAlliance> void Membership(const CRef& container) {
    container->Register<P>([](CRef c) {
        // One body serves both cases: for a player without an alliance, WithAlliance = false gives
        // false == false and the predicate holds.
        return P::Bind(c, [](DI::Container* c) { return PlayerHasAlliance(c) == WithAlliance; });
    });
}
} // namespace

bool IsValidAlliance(System::Object* digest) {
    // The cast gives null for a null digest or another kind of object, and both then count as not
    // valid.
    auto* alliance = dynamic_cast<Services::IAllianceDigest*>(digest);
    return alliance && alliance->HasAlliance() && alliance->HasValidSummary();
}

bool PlayerHasAlliance(DI::Container* container) {
    ObjectRef found = container->Resolve<Services::IPlayerAllianceDigest>();
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(found.Get());
    return digest && digest->get_HasAlliance();
}

void RegisterAlliancePredicate(const CRef& container) {
    Shared<Common::AllianceValidityPredicate>(container);
    Shared<Common::AllianceMemberListValidityPredicate>(container);
}

void RegisterMembershipPredicates(const CRef& container) {
    Membership<Common::AllianceNonMemberValidityPredicate, false>(container);
    Membership<Common::CreateAllianceValidityPredicate, false>(container);
    Membership<Common::SearchAllianceValidityPredicate, false>(container);
    Membership<Common::AllianceDonateValidityPredicate, true>(container);
    Membership<Common::AllianceEditNameValidityPredicate, true>(container);
    Membership<Common::AllianceEditSummaryValidityPredicate, true>(container);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceValidity
