/*
 * Decides whether a receipt is granted and applies the purchase to the player's rules on the host.
 * Grant runs its checks from the cheapest to the catalogue scan in Sells and the player lookup,
 * and stops at the first that fails. The transactions in m_Granted live only as long as this
 * object.
 */
#include "LoopbackPurchases.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/Exception.h"

namespace Tarnwick::LoopbackBackend {

namespace {

std::string PurchaseUtf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace

LoopbackPurchases::LoopbackPurchases(ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference)
    : m_Reference(std::move(reference)) {}

bool LoopbackPurchases::Sells(const std::string& productId) {
    using Vorn::Tarnwick::Game::Model::Reference::Items::IAPRef;
    if (!m_Reference)
        return false;
    // The list is requested by IAPRef's class, which is what the static_cast relies on; a null
    // list means nothing is sold.
    if (const auto* packs = m_Reference->TrySortedEntities(ferrox::ClassOf<IAPRef>()))
        for (Vorn::ClientKit::Reference::EntityRef* entity : *packs)
            if (PurchaseUtf8(static_cast<IAPRef*>(entity)->productId) == productId)
                return true;
    return false;
}

LoopbackPurchases::Validation
LoopbackPurchases::Grant(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                         const std::string& playerId, const Receipt& receipt) {
    Validation validation;
    // Returns a copy with the reason filled in and accepted still at its default of false.
    auto refuse = [&validation](std::string reason) {
        validation.reason = std::move(reason);
        return validation;
    };
    if (receipt.ticket.empty())
        return refuse("no receipt for " + receipt.productId);
    if (receipt.transactionId.empty())
        return refuse("no transaction for " + receipt.productId);
    if (m_Granted.count(receipt.transactionId) != 0)
        return refuse("transaction " + receipt.transactionId + " was granted before");
    if (!Sells(receipt.productId))
        return refuse("no product " + receipt.productId + " in the catalogue");
    ferrox::Ref<Vorn::Tarnwick::Game::Model::Rules::PlayRules> player = host.Player(playerId);
    if (!player)
        return refuse("no such player: " + playerId);
    try {
        // Can raise after every check has passed; the exception becomes a refusal instead of
        // leaving Grant.
        player->PurchaseIAP(ferrox::NewString(receipt.productId));
    } catch (const ferrox::ScriptException& e) {
        return refuse("granting " + receipt.productId +
                      " raised: " + ferrox::ExceptionMessage(e.Get()));
    }
    // Recorded only after the purchase went through: a transaction "t1" whose purchase raised can
    // be sent again, while one that succeeded is refused the second time.
    m_Granted.insert(receipt.transactionId);
    validation.accepted = true;
    return validation;
}

} // namespace Tarnwick::LoopbackBackend
