#pragma once
// The chat, mail and alliance leaderboard prefabs: the chat dialog ("ChatDialog"), the mailbox
// ("MailboxView") and the mail views of the alliance mails, notifications and defence reports,
// the alliance leaderboard ("AllianceLeaderboardScreen") with its row, its league choice and its
// row, and the season rewards dialog with its line, each laid out from its view's fields.
#include "SampleViewPrefab.h"

#include <string>
#include <vector>

namespace sample_content {

// The prefabs' declarations, in resource order.
const std::vector<ViewPrefabDeclaration>& SampleChatPrefabDeclarations();
// The main bar's mini-chat strip, laid out about the bar's centre (the bar's builder puts it
// under the bar's field).
ViewPrefabDeclaration MiniChatStripDeclaration();
// The strip's list, once built, clips to its own place (see the definition).
void ClipMiniChatListToItsPlace(LayoutNode& strip);
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleChatClassFields();
bool SampleChatPrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddChatPrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
