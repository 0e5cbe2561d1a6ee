#pragma once
// The catalogue's PvP additions: the generated bots get names and player ids of their own (the
// matchmaking tops a short list of real opponents up with them), a bot the tutorial's duel alone
// meets, and the finishing moves a beaten opponent is finished with.

#include <string>

namespace sample_content {

// Edits the generated document (before its end tag); throws std::runtime_error when the
// document has no bot.
void AddPvpRecords(std::string& xml);

} // namespace sample_content
