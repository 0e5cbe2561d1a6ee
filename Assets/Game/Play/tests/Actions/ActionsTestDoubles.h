// The doubles of the action tests: the player alliance digest's push bookkeeping, recording
// what the kick reply asks of it.
#pragma once

#include "Game/Play/AllianceDigestReplies.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

class RecordingAllianceDigest final : public System::Object,
                                      public Services::IPlayerAllianceDigestPushes {
    FERROX_CLASS(RecordingAllianceDigest, System::Object)
public:
    RecordingAllianceDigest() = default;
    bool handled = false; // what WasPushHandled answers
    std::vector<std::string> calls;
    bool WasPushHandled(Services::PushRevisions revisions) override;
    void HandlePlayerLeft(
        ferrox::Ref<Model::Alliances::State::AllianceOperationEntry> historyEntry) override;
    void AddPushRevisions(Services::PushRevisions revisions) override;
};

void RegisterActionsTestDoubles(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play::Tests
