// An order's reference entity that the rules need: a client may send an id (or an entity) the
// reference data does not hold, and the rules would dereference the absent entity. The order
// fails with a clear RuntimeException before the rules run instead.
#pragma once

#include "Foundation/Plexa/Exceptions.h"
#include "ferrox/runtime/Ref.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Orders {

template <class T>
const ferrox::Ref<T>& RequireEntity(const ferrox::Ref<T>& entity, const char* order,
                                    const char* field) {
    if (!entity)
        Plexa::Exceptions::ThrowRuntime(std::string(order) + ": " + field +
                                        " is not in the reference data");
    return entity;
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
