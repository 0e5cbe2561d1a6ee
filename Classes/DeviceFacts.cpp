/*
 * Answers questions about the device and its system, mostly from the device profile and partly
 * from the operating system, and also holds the URL opening check and an MD5 helper. Most facts
 * are read on first request and kept in g_Facts, so later calls return the same text and pointer
 * until ResetDeviceFacts. Facts build on each other: the model gives the generation, which gives
 * the screen density, and the unique identifier is taken from the vendor identifier. The cache has
 * no lock.
 */
#include "Classes/DeviceFacts.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Device/DeviceProfile.h"

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

namespace {

using Tarnwick::Platform::GetDeviceProfile;

// An empty optional means the fact has not been read yet, which keeps an empty text from the
// profile distinct from no reading.
struct KeptFacts {
    std::optional<std::string> model, deviceName, systemName, systemVersion, vendor, unique,
        architecture;
    // Rewritten on each request and kept here only so that the returned pointer has storage behind
    // it.
    std::string advertising;
    // 0 marks a generation not worked out yet.
    int generation = 0;
    // -1 marks memory not measured yet, because 0 is the kept answer when measuring fails.
    int memoryMB = -1;
};
KeptFacts g_Facts;

// On a match, number is what atoi reads after the prefix, 0 if no digits follow; on a mismatch it
// is left alone. "iPad2,5" with the prefix "iPad2," gives 5.
bool StartsWith(const std::string& text, const char* prefix, int& number) {
    const std::string p = prefix;
    if (text.compare(0, p.size(), p) != 0)
        return false;
    number = std::atoi(text.c_str() + p.size());
    return true;
}

// A random version-4 UUID, upper case.
std::string MakeUUID() {
    std::random_device device;
    std::mt19937_64 random((uint64_t(device()) << 32) ^ device());
    uint8_t bytes[16];
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    // The top four bits of byte 6 carry the version, 4, and the top two bits of byte 8 the
    // variant, so the third group starts with 4 and the fourth with 8, 9, A or B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace

// Exact models and numbered families are tested before the bare "iPhone", "iPad" and "iPod"
// prefixes, which would otherwise swallow them. A new model has to be added above those three.
int GenerationForModel(const std::string& model) {
    int n = 0;
    if (model == "iPhone2,1")
        return kiPhone3GS;
    if (StartsWith(model, "iPhone3,", n))
        return kiPhone4;
    if (StartsWith(model, "iPhone4,", n))
        return kiPhone4S;
    // The number after the comma splits the family: "iPhone5,2" gives kiPhone5 and "iPhone5,3"
    // gives kiPhone5C.
    if (StartsWith(model, "iPhone5,", n))
        return n < 3 ? kiPhone5 : kiPhone5C;
    if (StartsWith(model, "iPhone6,", n))
        return kiPhone5S;
    if (StartsWith(model, "iPhone7,2", n))
        return kiPhone6;
    if (StartsWith(model, "iPhone7,1", n))
        return kiPhone6Plus;
    if (model == "iPod1,1")
        return kiPodTouch1Gen;
    if (model == "iPod2,1")
        return kiPodTouch2Gen;
    if (model == "iPod3,1")
        return kiPodTouch3Gen;
    if (model == "iPod4,1")
        return kiPodTouch4Gen;
    if (StartsWith(model, "iPod5,", n))
        return kiPodTouch5Gen;
    if (model == "iPad1,1")
        return kiPad1Gen;
    if (StartsWith(model, "iPad2,", n))
        return n < 5 ? kiPad2Gen : kiPadMini1Gen;
    if (StartsWith(model, "iPad3,", n))
        return n < 4 ? kiPad3Gen : kiPad4Gen;
    // Three ranges share this prefix: 1 to 3 give kiPad5Gen, 4 to 6 kiPadMini2Gen, and 7 upwards
    // kiPadMini3Gen.
    if (StartsWith(model, "iPad4,", n))
        return n >= 7 ? kiPadMini3Gen : (n < 4 ? kiPad5Gen : kiPadMini2Gen);
    // A lower number, as in "iPad5,1", falls through to the "iPad" test below and gives
    // kiPadUnknown.
    if (StartsWith(model, "iPad5,", n) && n >= 3)
        return kiPadAir2;
    if (StartsWith(model, "iPhone", n))
        return kiPhoneUnknown;
    if (StartsWith(model, "iPad", n))
        return kiPadUnknown;
    if (StartsWith(model, "iPod", n))
        return kiPodTouchUnknown;
    return kGenerationUnknown;
}

float DensityForGeneration(int generation) {
    switch (generation) {
    case kiPhone:
    case kiPhone3G:
    case kiPhone3GS:
    case kiPodTouch1Gen:
    case kiPodTouch2Gen:
    case kiPodTouch3Gen:
    case kiPadMini1Gen:
        return 163.0f;
    case kiPad1Gen:
    case kiPad2Gen:
        return 132.0f;
    case kiPhone4:
    case kiPodTouch4Gen:
    case kiPhone4S:
    case kiPhone5:
    case kiPodTouch5Gen:
    case kiPhone5C:
    case kiPhone5S:
    case kiPadMini2Gen:
    case kiPhone6:
    case kiPadMini3Gen:
    case kiPhoneUnknown:
    case kiPodTouchUnknown:
        return 326.0f;
    case kiPad3Gen:
    case kiPad4Gen:
    case kiPad5Gen:
    case kiPadAir2:
    case kiPadUnknown:
        return 264.0f;
    case kiPhone6Plus:
        return 401.0f;
    // A generation not listed above has no known density; callers must treat -1 as unknown and not
    // calculate with it.
    default:
        return -1.0f;
    }
}

// The pointer leads into g_Facts, as with the other text getters here, so it must not be used
// after ResetDeviceFacts.
const char* GetDeviceModel() {
    if (!g_Facts.model)
        g_Facts.model = GetDeviceProfile().model;
    return g_Facts.model->c_str();
}

int GetDeviceGeneration() {
    if (g_Facts.generation == 0)
        g_Facts.generation = GenerationForModel(GetDeviceModel());
    return g_Facts.generation;
}

float GetDeviceDPI() {
    return DensityForGeneration(GetDeviceGeneration());
}

const char* GetDeviceName() {
    if (!g_Facts.deviceName)
        g_Facts.deviceName = GetDeviceProfile().deviceName;
    return g_Facts.deviceName->c_str();
}

const char* GetSystemName() {
    if (!g_Facts.systemName)
        g_Facts.systemName = GetDeviceProfile().systemName;
    return g_Facts.systemName->c_str();
}

const char* GetSystemVersion() {
    if (!g_Facts.systemVersion)
        g_Facts.systemVersion = GetDeviceProfile().systemVersion;
    return g_Facts.systemVersion->c_str();
}

std::string GetOperatingSystemText() {
    return std::string(GetSystemName()) + " " + GetSystemVersion();
}

const char* GetArchitectureName() {
    if (!g_Facts.architecture) {
        utsname name{};
        g_Facts.architecture = ::uname(&name) == 0 ? std::string(name.machine) : "UNKNOWN";
    }
    return g_Facts.architecture->c_str();
}

// Counts the processors online at the moment of the call and is not cached; a failed query counts
// as 1, so callers can divide by the result.
int GetProcessorCount() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int GetSystemMemoryMB() {
    if (g_Facts.memoryMB < 0) {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGE_SIZE);
        // The product is formed in 64 bits, since it can exceed 32: 524288 pages of 4096 bytes are
        // 2147483648 bytes, which gives 2048.
        g_Facts.memoryMB = pages > 0 && pageSize > 0
                               ? static_cast<int>(uint64_t(pages) * uint64_t(pageSize) / 1048576u)
                               : 0;
    }
    return g_Facts.memoryMB;
}

const char* GetVendorIdentifier() {
    if (!g_Facts.vendor) {
        const std::string& profile = GetDeviceProfile().vendorIdentifier;
        // A generated identifier is stored at once, so all callers see the same one and not a new
        // UUID per call.
        g_Facts.vendor = profile.empty() ? MakeUUID() : profile;
    }
    return g_Facts.vendor->c_str();
}

const char* GetDeviceUniqueIdentifier() {
    // Never from a network interface's hardware address: always the vendor identifier.
    if (!g_Facts.unique)
        g_Facts.unique = GetVendorIdentifier();
    return g_Facts.unique->c_str();
}

const char* GetAdvertisingIdentifier() {
    // Read from the profile on every call, unlike the cached facts, so that switching tracking off
    // takes effect at once. The next call may overwrite the returned text, so copy it to keep it.
    const Tarnwick::Platform::DeviceProfile& profile = GetDeviceProfile();
    if (!profile.advertisingTrackingEnabled || profile.advertisingIdentifier.empty())
        g_Facts.advertising = "00000000-0000-0000-0000-000000000000";
    else
        g_Facts.advertising = profile.advertisingIdentifier;
    return g_Facts.advertising.c_str();
}

// Targets 5 to 7 set a fixed size and ignore the screen and the generation; 3 and 4 scale the
// screen by a factor that depends on the generation, and other values keep its full size.
void GetInitialRenderSize(int targetResolution, int generation, int screenWidth, int screenHeight,
                          int& width, int& height) {
    double scale = 1.0;
    switch (targetResolution) {
    case 3:
        scale = generation == kiPhone4 ? 0.6 : generation == kiPad1Gen ? 0.5 : 0.75;
        break;
    case 4:
        scale = generation == kiPhone4 ? 0.8 : generation == kiPad1Gen ? 0.75 : 1.0;
        break;
    case 5:
        width = 320;
        height = 480;
        return;
    case 6:
        width = 640;
        height = 960;
        return;
    case 7:
        width = 768;
        height = 1024;
        return;
    default:
        break;
    }
    // The cast drops fractions: a 750 by 1334 screen at 0.75 becomes 562 by 1000.
    width = static_cast<int>(screenWidth * scale);
    height = static_cast<int>(screenHeight * scale);
}

// The out bytes count only when the result is true, which needs both a successful digest and the
// full 16 bytes.
bool ComputeMD5(const void* bytes, size_t length, uint8_t out[16]) {
    unsigned int size = 0;
    return EVP_Digest(bytes, length, out, &size, EVP_md5(), nullptr) == 1 && size == 16;
}

void ResetDeviceFacts() {
    g_Facts = KeptFacts();
}

std::string URLScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return std::string();
        scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return scheme;
}

bool OpenURL(const char* url) {
    const std::string text = url != nullptr ? url : "";
    const std::string scheme = URLScheme(text);
    std::string own = Tarnwick::Platform::GetDeviceProfile().applicationURLScheme;
    // URLScheme returns lower case, so the application's own scheme has to be lowered too before
    // the two are compared.
    for (char& c : own)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // The test for an empty own scheme is needed because a text without a scheme yields an empty
    // one as well, and the two would match. A null url becomes an empty text and is refused here.
    bool allowed = scheme == "http" || scheme == "https" || scheme == "mailto" ||
                   (!own.empty() && scheme == own);
    // A control character anywhere in the text refuses the URL, even when its scheme is allowed.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            allowed = false;
    if (!allowed) {
        ONDRA_WARNING_FORMAT("OpenURL: the URL was not opened (scheme \"%s\" not allowed)",
                             scheme.c_str());
        return false;
    }
    // True says only that the URL was handed to the host, not that anything opened it.
    Tarnwick::Platform::HostOpenURL(text);
    return true;
}
