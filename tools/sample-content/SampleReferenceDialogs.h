#pragma once
// The shared dialogs' additions to the sample's entity catalogue: a first and a last name for
// each generated agent (the agent picker's rows and the agent info panel show them), a name and
// a description for the sample bundle's content item (the offer panel's entry shows them), the
// first agent's gear bonus on gear a new player owns (its dossier's gear item), and
// gear a new player cannot pay in money, so that trying to buy it opens the not-enough-money
// pop-up.

#include <string>

namespace sample_content {

// The rifle of the weapons tab: 9,000 in money, more than a new player's 5,000.
inline constexpr const char* kUnaffordableGearId = "gear_rifle";
inline constexpr int kUnaffordableGearPrice = 9000;

// Adds the names to the document's agents and bundle item and the rifle's table before its end;
// throws std::runtime_error when the document lacks an agent or the item named here or its end.
void AddDialogEntities(std::string& xml);

} // namespace sample_content
