/*
 * Describes the two in-memory test classes to the ferrox runtime, each with the interface it is
 * resolved or cast through, and registers both under the testing namespace through one function
 * that takes the image.
 */
#include "MemoryMailbox.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing {

FERROX_DESCRIBE(MemoryMailbox) {
    builder.AddInterface(ferrox::ClassOf<Ops::IMailbox>());
}

FERROX_DESCRIBE(HeldOperation) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
}

void RegisterMemoryMailbox(ferrox::Image& image) {
    ferrox::RegisterClass<MemoryMailbox>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
    ferrox::RegisterClass<HeldOperation>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing
