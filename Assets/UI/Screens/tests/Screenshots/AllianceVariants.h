// The alliance member list wired to its view model over the real play and alliance rules, for
// its pictures.
#pragma once

#include "DialogVariants.h"

#include <cstdint>
#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {
class AllianceNonMemberView;
class CreateAllianceView;
class DonateScreenView;
class EditAllianceNameView;
class EditSummaryView;
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance {
class SearchAllianceView;
}
namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {
class MemberListView;
}

namespace Screenshots {

// The test classes the member list's variant uses, into the program's image.
void RegisterAllianceVariantClasses(ferrox::Image& image);

// Another alliance ("Night_Owls", level 3) of six members over the real rules of the sample
// catalogue: its four rank groups with their member rows made from the sample prefabs by
// `spawn`, expanded, or with the officers' and members' groups collapsed; or its contribution
// list by alliance funds (five members answered). English texts. Returns what checks the
// shown layout, unbinds the view and drops the texts.
std::function<void()>
ShowMemberList(Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::MemberListView& view,
               SpawnView spawn, bool collapsed, bool contributions = false);

// The landing page of a player without an alliance over the real rules of the sample catalogue,
// answered with twenty suggested alliances whose rows are made from the sample's row prefab by
// `spawn` (only the rows its window shows). Returns what checks the rows, unbinds the view and
// drops the texts.
std::function<void()>
ShowSuggestions(Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceNonMemberView& view,
                SpawnView spawn);

// The donation of a new player, a member of that alliance, over the real rules, `amount` chosen on
// its slider:
// the alliance's name and level, the experience and funds it gives, the day's limit. English
// texts. Returns what checks the shown values, unbinds the view and drops the texts.
std::function<void()> ShowDonation(Vorn::Tarnwick::UIIoC::Game::AllianceNew::DonateScreenView& view,
                                   std::int32_t amount);

// The editors over the real rules of the sample catalogue, each returning what checks the shown
// values, unbinds the view and drops the texts: the founding of a player without an alliance
// with a valid name and a description typed; the renaming of that alliance ("Night_Owls", level
// 3) with a new name typed; its summary editor over another member's description (markup of its
// own and two lines) and the terms "by application", level 5 and rank 2; the search with a
// range of ranks typed, open alliances only. English texts where the screens show any.
std::function<void()>
ShowFounding(Vorn::Tarnwick::UIIoC::Game::AllianceNew::CreateAllianceView& view);
std::function<void()>
ShowRenaming(Vorn::Tarnwick::UIIoC::Game::AllianceNew::EditAllianceNameView& view);
std::function<void()>
ShowSummaryEditor(Vorn::Tarnwick::UIIoC::Game::AllianceNew::EditSummaryView& view);
std::function<void()>
ShowSearch(Vorn::Tarnwick::UIIoC::Game::AllianceNew::SearchAlliance::SearchAllianceView& view);

} // namespace Screenshots
