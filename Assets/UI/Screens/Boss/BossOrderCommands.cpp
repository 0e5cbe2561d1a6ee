/*
 * Builds the order commands of the boss screens and ties a screen block to each one's outcome. A
 * caller takes a block, usually through its BossBlocks, and passes it to MakeBossOrderCommand,
 * whose two handlers share it and release it before running the caller's own. The handlers own the
 * block while the list keeps only weak references, so ReleaseAll can end the blocks still alive
 * without prolonging any of them.
 */
#include "UI/Screens/Boss/BossOrderCommands.h"

#include "ClientKit/Timer/FactoryFactory.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using ClientKit::Orders::OrderCGSCommandFactory;
using ClientKit::Orders::OrderResponse;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

FERROX_DESCRIBE(BossBlock) {}

ferrox::Ref<BossBlock> BossBlock::Take(ferrox::Ref<Common::EnableScreenCommand> enableScreen) {
    auto block = ferrox::New<BossBlock>();
    if (enableScreen)
        block->m_Block = Common::ScreenBlock::Take(std::move(enableScreen));
    return block;
}

ferrox::Ref<BossBlock>
BossBlocks::Take(const ferrox::Ref<Common::EnableScreenCommand>& enableScreen) {
    // Blocks released or gone with their commands need not be kept.
    std::erase_if(m_Blocks, [](const ferrox::WeakRef<BossBlock>& weak) {
        // Lock gives a strong reference for the length of the test, so the block cannot vanish
        // between the null check and IsHeld.
        auto b = weak.Lock();
        return !b || !b->IsHeld();
    });
    auto block = BossBlock::Take(enableScreen);
    // The returned reference is the only strong one made here. A caller that drops it instead of
    // passing it to a command loses the block at once.
    m_Blocks.emplace_back(block);
    return block;
}

void BossBlocks::ReleaseAll() {
    // The list is moved out before anything is released, so a Release that leads back into Take
    // changes m_Blocks and not the vector being walked. The clear that follows gives the
    // moved-from vector a definite empty state.
    auto blocks = std::move(m_Blocks);
    m_Blocks.clear();
    for (auto& weak : blocks)
        if (auto block = weak.Lock())
            block->Release();
}

bool IsOfflineAnswer(System::Object* response) {
    auto* plain = dynamic_cast<OrderResponse*>(response);
    // The exact class is compared because the cast above also accepts derived responses. A derived
    // response that passed validation carries a real answer and yields false here.
    return plain && plain->validationPassed &&
           plain->GetClass() == ferrox::ClassOf<OrderResponse>();
}

ferrox::Ref<System::Object> MakeBossOrderCommand(System::Object* netCmdFactory,
                                                 ferrox::Ref<ClientKit::Orders::Order> order,
                                                 ferrox::Ref<BossOrderReply> onResponse,
                                                 ferrox::Ref<BossOrderFail> onFail,
                                                 ferrox::Ref<BossBlock> block) {
    // A null netCmdFactory also ends in the exception below, since dynamic_cast of a null pointer
    // gives null.
    auto* source = dynamic_cast<ClientKit::Common::IFactoryFactory*>(netCmdFactory);
    if (!source)
        ferrox::corlib::ThrowInvalidOperation("The boss orders have no factory factory.");
    auto factory = source->Create<OrderCGSCommandFactory>();
    if (!factory)
        ferrox::corlib::ThrowInvalidOperation("No factory is registered for the order command.");
    // The capture order fixes the indices used inside: 0 is the block, 1 the caller's handler. The
    // block goes first so that the handler runs with the screen already released and may take a
    // new block of its own.
    auto reply = BossOrderReply::Bind(
        Capture(block, onResponse), [](Closure* call, ferrox::Ref<OrderResponse> response) {
            if (auto* held = call->Get<BossBlock>(0))
                held->Release();
            ferrox::Ref<BossOrderReply> handler(call->Get<BossOrderReply>(1));
            if (handler)
                handler->Invoke(response);
        });
    auto failed = BossOrderFail::Bind(Capture(block, onFail), [](Closure* call) {
        if (auto* held = call->Get<BossBlock>(0))
            held->Release();
        ferrox::Ref<BossOrderFail> handler(call->Get<BossOrderFail>(1));
        if (handler)
            handler->Invoke();
    });
    auto command = factory->Invoke(std::move(order), reply, failed);
    return ferrox::Ref<System::Object>(command.Get());
}

void RegisterBossOrderCommandClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossBlock>(image, "Vorn.Tarnwick.UIIoC.Game.Boss");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
