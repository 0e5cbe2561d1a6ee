/*
 * Checks a configured server address and either returns it unchanged or explains the refusal in
 * error. The scheme is cut off first, then an optional port, and what is left must be a host name
 * or [::1]; a path, a user name or a trailing slash fails there because of its characters.
 */
#include "Classes/ContentServerAddress.h"

#include <cctype>

namespace Tarnwick {

namespace {

bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' ||
        host.back() == '.' || host.back() == '-')
        return false;
    // The cast matters: isalnum is undefined for negative char values, which bytes above 127 can
    // be.
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return false;
    return host.find("..") == std::string::npos;
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

} // namespace

std::optional<ContentServerAddress> ParseContentServerAddress(const std::string& value,
                                                              std::string& error) {
    ContentServerAddress result;
    std::string rest;
    if (value.rfind("https://", 0) == 0) {
        rest = value.substr(8);
    } else if (value.rfind("http://", 0) == 0) {
        rest = value.substr(7);
        result.plainHttp = true;
    } else {
        error = "not an http or https address: \"" + value + "\"";
        return std::nullopt;
    }
    std::string host = rest, port;
    // "[::1]:8080", "host:8080"
    const std::size_t colon = rest.rfind(':');
    // A ']' after the last colon means the colon belongs to the bracketed address: "[::1]" has no
    // port, "[::1]:8080" splits into "[::1]" and "8080".
    if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        // Length and digits are tested before stoi runs, so it can neither throw nor overflow;
        // "99999" passes both and fails the range.
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) < 1 ||
            std::stoi(port) > 65535) {
            error = "not a port from 1 to 65535: \"" + port + "\"";
            return std::nullopt;
        }
    }
    if (!(host == "[::1]" || IsHostName(host))) {
        error = "not a host name (scheme, host and port only): \"" + host + "\"";
        return std::nullopt;
    }
    if (result.plainHttp && !IsLoopback(host)) {
        error =
            "plain http is only for the loopback (127.0.0.1, localhost, [::1]): \"" + host + "\"";
        return std::nullopt;
    }
    result.address = value;
    return result;
}

} // namespace Tarnwick
