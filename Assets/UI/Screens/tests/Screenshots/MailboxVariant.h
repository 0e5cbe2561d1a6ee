// The mailbox wired to its view model over an inbox in memory, for its picture.
#pragma once

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox {
class MailboxView;
}

namespace Screenshots {

// The reports tab of an inbox holding three defence reports of one attacker (one entry with
// their sums), one of another and a notice, over the chat's test world's play rules and clock,
// with English texts: its entries copied from the prefab's row. Returns what unbinds the view
// and drops the inbox.
std::function<void()>
ShowSampleMailbox(Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::MailboxView& view);

} // namespace Screenshots
