// The loopback backend's alliances: the order host's alliance steps over the alliances founded
// online, and the group store kept in step with them. A passed order's group targets (a new
// group, a member's state written, a join, a leave, a kick, a disband) are carried out on the
// host's alliances and on the store; then each touched alliance's summary, its members' ranks
// and their player attributes are written to the store, where the client's group queries read
// them. Refused orders change nothing. Lives on the main thread with the host.
#pragma once

#include "GroupStore.h"

#include "AllianceProcessors.h"
#include "OrderHost.h"

#include <string>

namespace Tarnwick::LoopbackBackend {

// The group type of the game's alliances.
inline constexpr const char* kAllianceGroupType = "Alliance";

class LoopbackAlliances {
public:
    // `serializer`: the game's serializer, which writes the summary's structured values as the
    // client reads them back.
    LoopbackAlliances(GroupStore& store, ferrox::ObjectRef serializer);

    // The alliance steps on the host (`this` must outlive it).
    void Install(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host);
    // Carries out the targets of a run the host passed; "" in `error`, else what did not apply.
    void Apply(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
               const Vorn::Tarnwick::Game::Orders::Host::HostRun& run, std::string& error);

    // Takes an alliance made outside any order (its rules over its state, the owner first on
    // its roster) into the host and the store; false with the reason.
    bool Adopt(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host,
               ferrox::Ref<Vorn::Tarnwick::Game::Orders::Host::AllianceRules> rules,
               const std::string& ownerNickname, std::string& error);

private:
    void Publish(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host, const std::string& groupId);

    GroupStore& m_Store;
    ferrox::ObjectRef m_Serializer;
    Vorn::Tarnwick::Game::Orders::Host::AllianceHostData m_Data;
};

} // namespace Tarnwick::LoopbackBackend
