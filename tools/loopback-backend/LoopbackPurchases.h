// The backend's side of a store purchase: the validation command ("IAPValidate") a client sends
// once the store has taken the payment. A receipt for a product of the catalogue, under a
// transaction the backend has not granted yet, is accepted and the product granted to the
// player on the order host (as the client grants it on the acceptance); anything else is
// refused with "NOT_VALID", and nothing is granted.
#pragma once

#include "EdgePeer.h"
#include "OrderHost.h"

#include "ClientKit/Reference/Reference.h"
#include "ferrox/runtime/Object.h"

#include <optional>
#include <set>
#include <string>

namespace Tarnwick::LoopbackBackend {

class LoopbackPurchases {
public:
    // `reference`: the server's catalogue.
    explicit LoopbackPurchases(ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference);

    struct Receipt {
        std::string productId, transactionId, ticket;
    };
    struct Validation {
        bool accepted = false;
        std::string reason; // why a validation was refused
    };
    // Grants the paid product to `playerId` (a player of `host`) once per transaction.
    Validation Grant(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                     const std::string& playerId, const Receipt& receipt);

    // Whether `payload` is the validation command.
    static bool IsValidation(const std::string& payload);
    // Reads the validation command out of `payload` with `serializer` (the game's) and grants
    // it. Its reply text when accepted; a refusal is queued on `peer` as the request's failure
    // answer, and nothing is returned, so that the peer answers with it.
    std::optional<std::string> Validate(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
                                        Vorn::VornonTests::EdgePeer& peer,
                                        System::Object* serializer, const std::string& playerId,
                                        const std::string& payload, Validation& validation);

private:
    // Whether the catalogue sells `productId` (whoever it shows the pack to).
    bool Sells(const std::string& productId);

    ferrox::Ref<Vorn::ClientKit::Reference::Reference> m_Reference;
    std::set<std::string> m_Granted; // the transactions granted so far
};

} // namespace Tarnwick::LoopbackBackend
