/*
 * Turns the kernel's link and route tables into reachability flags, once on request and again
 * after each change. A read opens a short-lived netlink socket, dumps links and then IPv4 routes
 * into a NetworkState, and a pure function reduces that state to flags. The watcher keeps a
 * second, subscribed socket whose messages serve only as a signal: its thread discards them and
 * does a full read. An eventfd ends that thread, and the cellular pattern sits behind a mutex
 * because the thread reads it too.
 */
#include "Network/ReachabilityWatcher.h"

#include <fnmatch.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Tarnwick::Platform {

namespace {

std::mutex g_PatternMutex;
std::string g_CellularPattern = "wwan*";

// With `groups` 0 the socket only carries answers to its own requests; a group mask also
// subscribes it to the kernel's change messages. The caller owns the descriptor and closes it; -1
// means nothing was left open.
int OpenRouteSocket(uint32_t groups) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReadLink(const nlmsghdr* header, NetworkState& state) {
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    NetworkLink link;
    link.up = (info->ifi_flags & IFF_UP) != 0 && (info->ifi_flags & IFF_RUNNING) != 0;
    link.loopback = (info->ifi_flags & IFF_LOOPBACK) != 0;
    int length = static_cast<int>(IFLA_PAYLOAD(header));
    // RTA_NEXT lowers `length` as it advances, which is what ends the loop. The name is cut at its
    // terminator or at the payload's end, whichever comes first.
    for (const rtattr* a = IFLA_RTA(info); RTA_OK(a, length); a = RTA_NEXT(a, length))
        if (a->rta_type == IFLA_IFNAME)
            link.name.assign(static_cast<const char*>(RTA_DATA(a)),
                             strnlen(static_cast<const char*>(RTA_DATA(a)), RTA_PAYLOAD(a)));
    state.links[info->ifi_index] = link;
}

void ReadRoute(const nlmsghdr* header, NetworkState& state) {
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(header));
    if (route->rtm_family != AF_INET || route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST)
        return;
    // The header field holds only 8 bits, so the RTA_TABLE attribute, when present, replaces it
    // with the full table number.
    uint32_t table = route->rtm_table;
    int outputLink = 0;
    int length = static_cast<int>(RTM_PAYLOAD(header));
    for (const rtattr* a = RTM_RTA(route); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
        if (a->rta_type == RTA_TABLE && RTA_PAYLOAD(a) >= sizeof(uint32_t))
            std::memcpy(&table, RTA_DATA(a), sizeof table);
        else if (a->rta_type == RTA_OIF && RTA_PAYLOAD(a) >= sizeof(int))
            std::memcpy(&outputLink, RTA_DATA(a), sizeof outputLink);
    }
    if (table == RT_TABLE_MAIN && outputLink > 0)
        state.defaultRouteLinks.push_back(outputLink);
}

// Sends one dump request and reads its answer into the state.
bool Dump(int fd, uint16_t type, NetworkState& state) {
    struct {
        nlmsghdr header;
        rtgenmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = type;
    request.body.rtgen_family = type == RTM_GETROUTE ? AF_INET : AF_UNSPEC;
    if (::send(fd, &request, request.header.nlmsg_len, 0) < 0)
        return false;
    // Aligned because the bytes are read in place as nlmsghdr. An answer can span several
    // datagrams, so reading goes on until NLMSG_DONE; what was stored before an error stays in the
    // state.
    alignas(nlmsghdr) char buffer[32768];
    for (;;) {
        const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
        if (received <= 0)
            return false;
        auto length = static_cast<unsigned int>(received);
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, length);
             h = NLMSG_NEXT(h, length)) {
            if (h->nlmsg_type == NLMSG_DONE)
                return true;
            if (h->nlmsg_type == NLMSG_ERROR)
                return false;
            if (h->nlmsg_type == RTM_NEWLINK)
                ReadLink(h, state);
            else if (h->nlmsg_type == RTM_NEWROUTE)
                ReadRoute(h, state);
        }
    }
}

} // namespace

// One usable non-cellular route is enough to clear the cellular flag. With "wwan*", a route
// through wwan0 alone gives 2 | 262144 = 262146, while routes through wwan0 and eth0 give 2.
uint32_t FlagsFromNetworkState(const NetworkState& state, const std::string& cellularPattern) {
    bool reachable = false, cellularOnly = true;
    for (int index : state.defaultRouteLinks) {
        auto it = state.links.find(index);
        if (it == state.links.end() || !it->second.up || it->second.loopback)
            continue;
        reachable = true;
        if (fnmatch(cellularPattern.c_str(), it->second.name.c_str(), 0) != 0)
            cellularOnly = false;
    }
    // `cellularOnly` is still true when no route was usable, so this return must come before it is
    // consulted.
    if (!reachable)
        return 0;
    return kReachabilityReachable | (cellularOnly ? kReachabilityIsWWAN : 0u);
}

bool ReadNetworkState(NetworkState& state) {
    state = NetworkState();
    const int fd = OpenRouteSocket(0);
    if (fd < 0)
        return false;
    // Both dumps share the socket, so the first is read to its end before the second is sent. If
    // the links fail, the routes are not asked for.
    const bool read = Dump(fd, RTM_GETLINK, state) && Dump(fd, RTM_GETROUTE, state);
    ::close(fd);
    return read;
}

// A new pattern triggers no report; the watcher picks it up at its next one.
void SetCellularLinkPattern(const std::string& pattern) {
    std::lock_guard<std::mutex> lock(g_PatternMutex);
    g_CellularPattern = pattern;
}

std::string CellularLinkPattern() {
    std::lock_guard<std::mutex> lock(g_PatternMutex);
    return g_CellularPattern;
}

bool ReachabilityWatcher::Start(Changed changed) {
    Stop();
    // Subscribed before the thread exists, so changes arriving in between queue on the socket and
    // are seen by the first poll.
    m_Socket = OpenRouteSocket(RTMGRP_LINK | RTMGRP_IPV4_ROUTE);
    if (m_Socket < 0)
        return false;
    m_Wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_Wake < 0) {
        ::close(m_Socket);
        m_Socket = -1;
        return false;
    }
    // Set before the thread starts, which lets Run use it without a lock.
    m_Changed = std::move(changed);
    m_Thread = std::thread([this] { Run(); });
    return true;
}

// Wakes the thread, joins it and only then closes the descriptors, since Run polls them until it
// returns. Must be called from another thread than the watcher's, because a thread cannot join
// itself. Repeated calls, or one without a Start, find -1 and do nothing.
void ReachabilityWatcher::Stop() {
    if (m_Thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_Wake, &one, sizeof one);
        m_Thread.join();
    }
    if (m_Socket >= 0)
        ::close(m_Socket);
    if (m_Wake >= 0)
        ::close(m_Wake);
    m_Socket = m_Wake = -1;
}

void ReachabilityWatcher::Run() {
    auto report = [this] {
        // A failed read reports nothing, so the listener keeps the last flags it was given.
        NetworkState state;
        if (ReadNetworkState(state) && m_Changed)
            m_Changed(FlagsFromNetworkState(state, CellularLinkPattern()));
    };
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        pollfd fds[2] = {{m_Socket, POLLIN, 0}, {m_Wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Tested before the route socket, so a stop wins over changes still queued.
        if (fds[1].revents != 0)
            return;
        // Drain what arrived (a change often comes as several messages), then read once.
        while (::recv(m_Socket, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
        report();
    }
}

} // namespace Tarnwick::Platform
