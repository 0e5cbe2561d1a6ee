// What a directive order checks in its Validate before the rules run. The game server runs the
// order on whatever arguments the client sent, so every count, index, id and amount is checked
// here against the player's state; a refused order leaves its code in the result and never
// reaches the rules. The client's order executor runs the same Validate, so its prediction
// refuses the same arguments.
#pragma once

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Orders/OrderText.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <cstdint>
#include <limits>

namespace Vorn::Tarnwick::Game::Model::Orders::Checks {

using Terms::ValidationResult;

// The most items of one kind one order may buy, and the longest motto (UTF-16 units).
inline constexpr std::int32_t kMaxItemCount = 1000;
inline constexpr std::int32_t kMaxMottoLength = 256;

// Puts the code into the order's directive result and answers whether it passed.
template <class O> bool Answer(O& order, ValidationResult code) {
    order.template Result<DirectiveResponse>()->validationResult = code;
    return code == ValidationResult::Passed;
}

// A count the rules may apply: at least 1 and at most `max`.
inline bool CountInRange(std::int64_t count, std::int64_t max = kMaxItemCount) {
    return count >= 1 && count <= max;
}

// A price that fits the rules' 32-bit amounts and is not negative.
inline bool PriceFits(std::int64_t price) {
    return price >= 0 && price <= std::numeric_limits<std::int32_t>::max();
}

template <class E> bool Defined(E value) {
    return ferrox::corlib::EnumIsDefined(ferrox::ClassOf<E>(), static_cast<std::int64_t>(value));
}

// The entity of class T with the id, or none (no reference data, no id, or an id it does not
// hold).
template <class T>
ferrox::Ref<T> Lookup(ClientKit::Reference::IReference* reference, const ferrox::StringRef& id) {
    if (!reference || !id)
        return nullptr;
    return reference->Get<T>(id.Get());
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Checks
