/*
 * Builds one form-encoded description of the device, graphics driver and application, and posts it
 * to a configured statistics host. SendHardwareStatistics drives the path: it checks its
 * conditions, collects the facts, turns them into form text with a salted MD5 digest, derives the
 * URL and opens the connection. The host and salt are shared state, read when the report is sent,
 * so they have to be set before that call. The helpers between work only on their arguments. The
 * pointer that comes back is opaque and is closed through ReleaseHardwareReportRequest.
 */
#include "Classes/HardwareReport.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/DeviceFacts.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/Ondra/WWWConnection.h"

#include "Core/Files/ApplicationState.h"
#include "Core/Files/CommandLine.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Player/BuildSettings.h"
#include "Player/Player.h"
#include "Player/PlayerSettings.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

HardwareReportSettings g_Settings;
// A salt of any other length counts as no configuration, and nothing is sent.
constexpr size_t kSaltLength = 28;

// The report's answer is never read.
class IgnoredReports final : public WebRequestReports {
public:
    void OnResponse(int, int, const char*) override {}
    void OnStatusError(int, const char*) override {}
    void OnData(size_t, int) override {}
    void OnFailure(const char*) override {}
    void OnFinished() override {}
    void OnUploadProgress(int64_t, int64_t) override {}
};
// Has static lifetime because the connection is given its address and can still be open after
// SendHardwareStatistics returns.
IgnoredReports g_Ignored;

} // namespace

void SetHardwareReportSettings(const HardwareReportSettings& settings) {
    g_Settings = settings;
}

// Returns a reference to the live settings, so a later SetHardwareReportSettings shows through it.
const HardwareReportSettings& GetHardwareReportSettings() {
    return g_Settings;
}

// Form encoding byte by byte: "A/B c" becomes "A%2fB+c". A literal plus is escaped too, since a
// bare one stands for a space.
std::string UrlEscapeForStatistics(const std::string& text) {
    static const char kEscaped[] = "@&;:<>=?\"'/\\!#%+";
    std::string out;
    // The unsigned type matters: a byte of a multi-byte character must compare above 126 and print
    // as exactly two hex digits, which with the percent sign and terminator fill the four-byte
    // buffer.
    for (unsigned char c : text) {
        if (c == ' ') {
            out.push_back('+');
        } else if (c < 32 || c > 126 || std::strchr(kEscaped, c) != nullptr) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string ShortenedVersionText(const std::string& version, const std::string& driver) {
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    return version.substr(0, at - 1) + version.substr(at + driver.size());
}

unsigned HardwareReportFlags(bool depthTextures, bool shadowComparison) {
    // Four bits are set in every report, giving 0x400008c0; with both capabilities present the
    // result is 0x430008c0.
    unsigned flags = (1u << 6) | (1u << 7) | (1u << 11) | (1u << 30);
    if (depthTextures)
        flags |= 1u << 24;
    if (shadowComparison)
        flags |= 1u << 25;
    return flags;
}

std::string HardwareReportDigest(const std::string& salt, const HardwareReportFacts& f) {
    // The digest covers the raw values, not the escaped ones in the form, joined without
    // separators. Changing the order or the shortening changes the hash.
    const std::string text = salt + f.uuid + f.os + f.cpu + f.gfxName + f.gfxVendor +
                             ShortenedVersionText(f.gfxVersion, f.gfxDriver);
    uint8_t digest[16];
    if (!ComputeMD5(text.data(), text.size(), digest))
        return std::string();
    char hex[33];
    // Each pass writes two digits and a terminator that the next pass overwrites; the last one
    // lands in hex[32].
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

std::string BuildHardwareReportForm(const std::string& salt, const HardwareReportFacts& f) {
    char screen[64];
    std::snprintf(screen, sizeof screen, "%u x %u", f.screenWidth, f.screenHeight);
    const std::pair<const char*, std::string> fields[] = {
        {"os", UrlEscapeForStatistics(f.os)},
        {"cpu", UrlEscapeForStatistics(f.cpu)},
        {"gfxname", UrlEscapeForStatistics(f.gfxName)},
        {"gfxvendor", UrlEscapeForStatistics(f.gfxVendor)},
        {"gfxversion", UrlEscapeForStatistics(ShortenedVersionText(f.gfxVersion, f.gfxDriver))},
        {"gfxdriver", UrlEscapeForStatistics(f.gfxDriver)},
        {"cpucount", std::to_string(f.cpuCount)},
        {"ram", std::to_string(f.ramMB)},
        {"vram", std::to_string(f.vramMB)},
        {"screen", UrlEscapeForStatistics(screen)},
        {"platform", std::to_string(f.platform)},
        {"flags", std::to_string(HardwareReportFlags(f.depthTextures, f.shadowComparison))},
        {"hash", HardwareReportDigest(salt, f)},
        {"appId", UrlEscapeForStatistics(f.appId)},
        {"uuid", f.uuid},
        {"model", f.model},
        {"ondra", f.engineVersion},
        {"build", f.build},
    };
    std::string form;
    for (const auto& [key, value] : fields) {
        if (!form.empty())
            form += "&";
        form += key;
        form += "=";
        form += value;
    }
    return form;
}

HardwareReportFacts CollectHardwareReportFacts() {
    HardwareReportFacts f;
    f.os = GetOperatingSystemText();
    f.cpu = GetArchitectureName();
    f.gfxName = gGraphicsCaps.rendererString;
    f.gfxVendor = gGraphicsCaps.vendorString;
    f.gfxVersion = gGraphicsCaps.versionString;
    f.gfxDriver = gGraphicsCaps.driverVersionString;
    f.cpuCount = GetProcessorCount();
    f.ramMB = GetSystemMemoryMB();
    f.vramMB = gGraphicsCaps.videoMemoryMB;
    // Without a display manager the screen size keeps the defaults of HardwareReportFacts.
    if (DisplayManager* displays = ApplicationControllerSlot().Get().Displays()) {
        f.screenWidth = static_cast<unsigned>(displays->RenderingWidth());
        f.screenHeight = static_cast<unsigned>(displays->RenderingHeight());
    }
    f.platform = kRuntimePlatform;
    f.depthTextures = gGraphicsCaps.hasDepthTextures;
    f.shadowComparison = gGraphicsCaps.hasNativeShadowMaps;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    f.appId = settings != nullptr ? settings->iPhoneBundleIdentifier : std::string();
    f.uuid = GetDeviceUniqueIdentifier();
    f.model = GetDeviceModel();
    f.engineVersion = kPlayerEngineVersion;
    const BuildSettings* build = GetBuildSettingsPtr();
    f.build = build != nullptr ? build->m_Version : "0.0.0";
    return f;
}

std::string HardwareReportURL(const std::string& host) {
    const size_t colon = host.rfind(':');
    const bool bracketed = !host.empty() && host[0] == '[';
    std::string name = host;
    // Strips a port for the loopback test only; the URL keeps the full host. In "[::1]" the last
    // colon lies before the closing bracket, so it belongs to the name and nothing is cut.
    if (colon != std::string::npos && (!bracketed || host.find(']') < colon))
        name = host.substr(0, colon);
    const bool loopback = name == "127.0.0.1" || name == "localhost" || name == "[::1]";
    return std::string(loopback ? "http://" : "https://") + host + "/HWStats.cgi";
}

void* SendHardwareStatistics() {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!IsInteractiveRun() || settings == nullptr || !settings->enableHWStatistics ||
        GetBoolPreference("StatsDone", false))
        return nullptr;
    if (g_Settings.host.empty() || g_Settings.salt.size() != kSaltLength)
        return nullptr; // no statistics service configured
    // Marked before the request is opened, so a report that fails is not tried again while the
    // preference stands.
    SetBoolPreference("StatsDone", true);
    const std::string form = BuildHardwareReportForm(g_Settings.salt, CollectHardwareReportFacts());
    const std::string url = HardwareReportURL(g_Settings.host);
    return WWWConnection::OpenPost(&g_Ignored,
                                   {{"Content-Type", "application/x-www-form-urlencoded"}},
                                   url.c_str(), form.data(), static_cast<int32_t>(form.size()));
}

// The cast is valid only for a pointer that SendHardwareStatistics returned.
void ReleaseHardwareReportRequest(void* request) {
    WWWConnection::Close(static_cast<WWWConnection*>(request));
}
