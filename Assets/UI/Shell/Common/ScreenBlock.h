// A block of the screen that a screen holds while it waits (a download, a request): taking it
// blocks the screen once through EnableScreenCommand, and it releases that one block once, when
// released or when it goes away, so an early return or an error cannot leave the screen
// blocked or release a block that another screen holds.
#pragma once

#include "UI/Shell/Common/InputCommands.h"

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

class ScreenBlock {
public:
    // Holds nothing.
    ScreenBlock() = default;
    // Blocks the screen once; a missing command raises ArgumentNullException "enableScreen".
    static ScreenBlock Take(ferrox::Ref<EnableScreenCommand> enableScreen);
    // The same with the container's EnableScreenCommand.
    static ScreenBlock Take(DI::Container& container);

    ScreenBlock(ScreenBlock&& other) noexcept : m_Command(std::move(other.m_Command)) {}
    // Releases the block held before taking over the other's.
    ScreenBlock& operator=(ScreenBlock&& other);
    ScreenBlock(const ScreenBlock&) = delete;
    ScreenBlock& operator=(const ScreenBlock&) = delete;
    // Releases a block still held; an error of the release has no one to go to and is dropped.
    ~ScreenBlock();

    // Releases the block if it is still held; later calls do nothing.
    void Release();
    bool IsHeld() const noexcept { return static_cast<bool>(m_Command); }

private:
    ferrox::Ref<EnableScreenCommand> m_Command;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
