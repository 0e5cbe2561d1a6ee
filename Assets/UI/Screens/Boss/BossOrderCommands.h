// How the boss lobby and the boss digests reach the backend: an order wrapped into an order
// command by the container's order-command factory, with the caller's reply and failure
// handlers. A command the player waits for holds a screen block that is released exactly once:
// by the reply, by the failure, when the command goes away unanswered, or when its owner goes
// away first (BossBlocks::ReleaseAll).
#pragma once

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "UI/Shell/Common/ScreenBlock.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

using BossOrderReply = ClientKit::Orders::OrderResponseHandler;
using BossOrderFail = ClientKit::Orders::OrderFailHandler;

// One screen block, shared by a command's two handlers.
class BossBlock final : public System::Object {
    FERROX_CLASS(BossBlock, System::Object)
public:
    BossBlock() = default;
    // Null command: a block that holds nothing.
    static ferrox::Ref<BossBlock> Take(ferrox::Ref<Common::EnableScreenCommand> enableScreen);
    void Release() { m_Block.Release(); }
    bool IsHeld() const noexcept { return m_Block.IsHeld(); }

private:
    Common::ScreenBlock m_Block;
};

// The blocks an owner took; the owner's end releases those still held.
class BossBlocks {
public:
    ferrox::Ref<BossBlock> Take(const ferrox::Ref<Common::EnableScreenCommand>& enableScreen);
    void ReleaseAll();

private:
    // Weak: a command that goes away unanswered takes its block with it.
    std::vector<ferrox::WeakRef<BossBlock>> m_Blocks;
};

// Offline every order is answered by a bare acknowledgment (a passed plain order response) and
// nothing else answers it: true for such an answer.
bool IsOfflineAnswer(System::Object* response);

// The command carrying `order`, not queued: the reply and the failure release `block` (may be
// null) before they run the handlers (either may be null). Raises InvalidOperationException
// when the factory source or its order-command factory is missing.
ferrox::Ref<System::Object> MakeBossOrderCommand(System::Object* netCmdFactory,
                                                 ferrox::Ref<ClientKit::Orders::Order> order,
                                                 ferrox::Ref<BossOrderReply> onResponse,
                                                 ferrox::Ref<BossOrderFail> onFail,
                                                 ferrox::Ref<BossBlock> block);

void RegisterBossOrderCommandClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
