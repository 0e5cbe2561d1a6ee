/*
 * Blocks the screen when a block is taken and unblocks it when that block ends, by invoking one
 * command with false and later with true. The stored command is the whole state: while it is set,
 * the block is held.
 */
#include "UI/Shell/Common/ScreenBlock.h"

#include "Foundation/DI/Container.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

ScreenBlock ScreenBlock::Take(ferrox::Ref<EnableScreenCommand> enableScreen) {
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    // Invoked before the block exists: if this raises, nothing is held and no release follows.
    enableScreen->Invoke(false);
    ScreenBlock block;
    block.m_Command = std::move(enableScreen);
    return block;
}

ScreenBlock ScreenBlock::Take(DI::Container& container) {
    return Take(container.Resolve<EnableScreenCommand>());
}

ScreenBlock& ScreenBlock::operator=(ScreenBlock&& other) {
    // Without this check a self-move would release the block.
    if (this != &other) {
        Release();
        m_Command = std::move(other.m_Command);
    }
    return *this;
}

ScreenBlock::~ScreenBlock() {
    try {
        Release();
    } catch (...) {
    }
}

void ScreenBlock::Release() {
    // Forget the command first: a release that raises is not tried again.
    ferrox::Ref<EnableScreenCommand> command = std::move(m_Command);
    m_Command = nullptr;
    if (command)
        command->Invoke(true);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
