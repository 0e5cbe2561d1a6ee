#pragma once
// The sample catalogue's bosses a new player can fight: a personal boss without requirements,
// two stages of small targets (a hit or two clears each), a click reward of money and a
// reward box for the damage dealt.

#include <string>

namespace sample_content {

inline constexpr const char* kSampleBossId = "boss_sample";

// Appends the boss tables in front of the document's closing tag `documentEnd`.
void AddSampleBosses(std::string& xml, const char* documentEnd);

} // namespace sample_content
