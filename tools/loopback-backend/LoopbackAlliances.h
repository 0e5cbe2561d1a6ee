// The loopback backend's alliances: the order host's alliance steps over the alliances founded
// online, and the group store kept in step with them. A passed order's group targets (a new
// group, a member's state written, a join, a leave, a kick, a disband) are carried out on the
// host's alliances and on the store; then each touched alliance's summary, its members' ranks
// and their player attributes are written to the store, where the client's group queries read
// them; so is the summary of an alliance whose members a passed order tells of a change (a new
// name, summary or terms). Refused orders change nothing. Lives on the main thread with the host.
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

    // Seats each player a passed join puts into an alliance with `rank` (Unknown, the default:
    // the rank the rules give a joiner): a backend choice for runs that need a member who may do
    // more. A leader seated so takes the alliance over; its other leaders become officers.
    void SeatJoinersAs(Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank rank) {
        m_JoinerRank = rank;
    }

private:
    void Seat(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host, const std::string& groupId,
              const std::string& playerId);
    void Publish(Vorn::Tarnwick::Game::Orders::Host::OrderHost& host, const std::string& groupId);

    GroupStore& m_Store;
    ferrox::ObjectRef m_Serializer;
    Vorn::Tarnwick::Game::Orders::Host::AllianceHostData m_Data;
    Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank m_JoinerRank =
        Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank::Unknown;
};

} // namespace Tarnwick::LoopbackBackend
