// Platform stand-in: network reachability from the kernel's routing state (rtnetlink). The
// network is reachable when an IPv4 default route leaves through a link that is up and has
// carrier (loopback does not count); the path is cellular when that link's name matches the
// cellular pattern (a shell pattern, "wwan*" unless set). The flags are the platform's
// reachability flags.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Tarnwick::Platform {

inline constexpr uint32_t kReachabilityReachable = 1u << 1;
inline constexpr uint32_t kReachabilityConnectionRequired = 1u << 2;
inline constexpr uint32_t kReachabilityIsWWAN = 1u << 18;

struct NetworkLink {
    std::string name;
    bool up = false; // administratively up with carrier
    bool loopback = false;
};

struct NetworkState {
    std::map<int, NetworkLink> links;   // by interface index
    std::vector<int> defaultRouteLinks; // output links of the IPv4 default routes
};

// The reachability flags of a network state.
uint32_t FlagsFromNetworkState(const NetworkState& state, const std::string& cellularPattern);
// Reads the links and IPv4 routes of the process's network namespace; false when the kernel
// does not answer.
bool ReadNetworkState(NetworkState& state);

// The cellular link pattern (a setting; default "wwan*").
void SetCellularLinkPattern(const std::string& pattern);
std::string CellularLinkPattern();

// Watches link and IPv4 route changes on a thread of its own and reports the flags after each
// change (on that thread). The state at the start is the caller's to read (ReadNetworkState).
class ReachabilityWatcher {
public:
    using Changed = std::function<void(uint32_t flags)>;
    ReachabilityWatcher() = default;
    ~ReachabilityWatcher() { Stop(); }
    ReachabilityWatcher(const ReachabilityWatcher&) = delete;
    ReachabilityWatcher& operator=(const ReachabilityWatcher&) = delete;

    // False when the kernel's routing socket cannot be opened (nothing is ever reported).
    bool Start(Changed changed);
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    void Run();
    Changed m_Changed;
    int m_Socket = -1;
    int m_Wake = -1;
    std::thread m_Thread;
};

} // namespace Tarnwick::Platform
