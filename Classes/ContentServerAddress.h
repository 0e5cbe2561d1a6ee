// The content server an application folder's app-info file may name
// ("TarnwickContentServer"), for a build that talks to a server of its own (a backend on this
// machine for the tests). Only scheme, host and port: https on any host, plain http only on
// the loopback, so a file can never send the game's transfers in the clear across a network.
#pragma once

#include <optional>
#include <string>

namespace Tarnwick {

inline constexpr const char* kContentServerKey = "TarnwickContentServer";

struct ContentServerAddress {
    std::string address; // "scheme://host[:port]", no trailing slash
    bool plainHttp = false;
};

// The address, or nothing with `error` saying why the value is not one.
std::optional<ContentServerAddress> ParseContentServerAddress(const std::string& value,
                                                              std::string& error);

} // namespace Tarnwick
