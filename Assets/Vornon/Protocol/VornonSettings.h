// Settings of the backend client library. The defaults are those the game ships with; a test
// or the application's configuration replaces them before the facade is initialised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Vornon {

struct VornonSettings {
    // Key of the stored e-mail credential (AES-128).
    std::vector<std::uint8_t> storedCredentialKey = {0x3c, 0x91, 0xe0, 0x7f, 0xa2, 0x6d,
                                                     0x58, 0xb4, 0xc0, 0xe9, 0xf7, 0x1a,
                                                     0x2d, 0x36, 0xb8, 0x5e};
    // The password every device login sends (8 lower-case ASCII letters).
    std::string devicePassword = "tarnwick";
    // The client secret every social-network request carries (14 lower-case ASCII letters).
    std::string facebookClientSecret = "tarnwicksecret";
    // Without a session key from the server the connection fails, unless this allows an
    // unprotected (clear-text, unsigned) connection.
    bool allowUnprotectedConnection = false;
    // Largest frame body and largest decompressed payload accepted, in bytes.
    std::size_t maxFrameLength = 16u << 20;
    // The operating-system text and device identifiers the client reports (device facts the
    // platform gives on a phone).
    std::string operatingSystem = "iPhone OS 6.0";
    std::string deviceUniqueIdentifier;
    std::string identifierForVendor;
    // The engine's platform code (8: the phone player; 0 and 7 are the editors).
    std::int32_t runtimePlatform = 8;
};

// The process-wide settings; set at start-up on the main thread, read anywhere after.
VornonSettings& Settings();

} // namespace Vorn::Vornon
