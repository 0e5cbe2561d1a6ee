// The hardware statistics report: once per installation, one form-encoded POST describing
// the device (system, processor, graphics device, memory, screen, model, application and engine
// versions) with an MD5 digest the receiving service checks. The host and the digest's salt
// are settings without defaults: while either is unset nothing is sent.
#pragma once

#include <string>

struct HardwareReportSettings {
    std::string host; // "stats.example.com" or "127.0.0.1:8080"; empty: no report
    std::string salt; // the 28 characters the service knows; other lengths: no report
};
void SetHardwareReportSettings(const HardwareReportSettings& settings);
const HardwareReportSettings& GetHardwareReportSettings();

struct HardwareReportFacts {
    std::string os, cpu, gfxName, gfxVendor, gfxVersion, gfxDriver;
    int cpuCount = 0, ramMB = 0, vramMB = 0;
    unsigned screenWidth = 0, screenHeight = 0;
    int platform = 8;
    bool depthTextures = false, shadowComparison = false;
    std::string appId, uuid, model, engineVersion, build;
};

std::string UrlEscapeForStatistics(const std::string& text);
// The version text without the driver text (and the character before it) when the driver
// text occurs at position 2 or later.
std::string ShortenedVersionText(const std::string& version, const std::string& driver);
unsigned HardwareReportFlags(bool depthTextures, bool shadowComparison);
std::string HardwareReportDigest(const std::string& salt, const HardwareReportFacts& facts);
// The 18 form fields in order.
std::string BuildHardwareReportForm(const std::string& salt, const HardwareReportFacts& facts);
// The facts of this device and the running engine.
HardwareReportFacts CollectHardwareReportFacts();
// The report's address on a host ("name" or "name:port"): the report carries the device's
// identifier, so it goes over https, plain http only to the loopback.
std::string HardwareReportURL(const std::string& host);

// Sends the report when the run is interactive, the player setting allows it, "StatsDone" is
// not set and both settings are there; returns the request (null when none was sent).
void* SendHardwareStatistics();
void ReleaseHardwareReportRequest(void* request);
