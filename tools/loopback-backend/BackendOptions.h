// The loopback backend's command line: the sample tool's folder it serves, the data folder copy
// it writes for the online player, and where it says its ports.
#pragma once

#include <string>

namespace Tarnwick::LoopbackBackend {

struct BackendOptions {
    std::string sampleFolder; // the sample tool's folder (served/, resources/, the player's data)
    std::string outFolder;    // the data folder copy for the online player (made here)
    std::string portsFile;    // "edge PORT" and "http PORT" once ready; empty: standard output
    bool settled = false;     // new players start with a faction and the tutorial done
    bool trainingAgents = false; // settled new players also own agents to train, evolve, heal
    bool woundedLeader = false;  // a settled new player's team leader starts wounded
    // A settled new player holds a granted, unclaimed reward of the last alliance-war season,
    // and his first alliance-board page comes with his alliance's season-changed push.
    bool seasonReward = false;
    // The rank a player who joins an alliance is seated with: "Member", "Officer" or "Leader"
    // (he takes the alliance over); empty: the rules' own.
    std::string joinerRank;
    // The clock control: a file whose request (a UTC time in whole seconds since 1970) the
    // backend takes when it appears, setting its game server's clock to read that time (see
    // BackendClock); empty: the game server keeps the machine's time.
    std::string clockFile;
    // The game server's clock is the frame clock (BackendClock): a fixed start moved on by the
    // headless player's frames, not the machine's.
    bool frameClock = false;
};

enum class BackendOptionsResult { kRun, kHelp, kError };

const char* BackendUsage();

// Reads argv; on kError `error` says what is wrong. The copy may not be the sample folder, lie
// inside it, already exist, or have other characters than letters, digits and / . _ - + in its
// absolute path (it goes into the web server's configuration).
BackendOptionsResult ParseBackendOptions(int argc, const char* const* argv, BackendOptions& options,
                                         std::string& error);

} // namespace Tarnwick::LoopbackBackend
