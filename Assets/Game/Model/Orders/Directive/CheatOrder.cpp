// The developers' cheat order (builds with TARNWICK_CHEATS only).
#ifdef TARNWICK_CHEATS

#include "Game/Model/Orders/Directive/CheatOrder.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

VORN_ORDER_ARGS_DESCRIBE(CheatOrder, VORN_CHEATORDER_ARGS)

// A cheat-built server still refuses an order without its record (InvalidArgs).
bool CheatOrder::Validate() {
    auto result = Result<DirectiveResponse>();
    result->validationResult = states.player && args->cheat ? Terms::ValidationResult::Passed
                                                            : Terms::ValidationResult::InvalidArgs;
    return result->validationResult == Terms::ValidationResult::Passed;
}

void CheatOrder::Execute() {
    if (states.player)
        states.player->Cheat(args->cheat);
    DirectiveOrder::Execute();
}

void RegisterCheatOrderClasses(ferrox::Image& image) {
    VORN_REGISTER_ORDER_WITH_ARGS(image, "Vorn.Tarnwick.Game.Model.Orders", CheatOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders

#endif // TARNWICK_CHEATS
