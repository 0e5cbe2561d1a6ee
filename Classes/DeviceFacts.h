// Facts about the device for the engine and scripts: model and generation, screen density,
// system, processors and memory, language, folders, identifiers, the initial render size and
// MD5. Most are read from the device profile once and kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum iPhoneGeneration : int {
    kGenerationUnknown = 0,
    kiPhone = 1,
    kiPhone3G = 2,
    kiPhone3GS = 3,
    kiPodTouch1Gen = 4,
    kiPodTouch2Gen = 5,
    kiPodTouch3Gen = 6,
    kiPad1Gen = 7,
    kiPhone4 = 8,
    kiPodTouch4Gen = 9,
    kiPad2Gen = 10,
    kiPhone4S = 11,
    kiPad3Gen = 12,
    kiPhone5 = 13,
    kiPodTouch5Gen = 14,
    kiPadMini1Gen = 15,
    kiPad4Gen = 16,
    kiPhone5C = 17,
    kiPhone5S = 18,
    kiPad5Gen = 19,
    kiPadMini2Gen = 20,
    kiPhone6 = 21,
    kiPhone6Plus = 22,
    kiPadMini3Gen = 23,
    kiPadAir2 = 24,
    kiPhoneUnknown = 10001,
    kiPadUnknown = 10002,
    kiPodTouchUnknown = 10003,
};

// The generation of a hardware model identifier ("iPhone7,2").
int GenerationForModel(const std::string& model);
// Dots per inch of a generation; -1 when unknown.
float DensityForGeneration(int generation);

const char* GetDeviceModel();
int GetDeviceGeneration();
float GetDeviceDPI();
const char* GetDeviceName();
const char* GetSystemName();
const char* GetSystemVersion();
std::string GetOperatingSystemText();
const char* GetArchitectureName();
int GetProcessorCount();
int GetSystemMemoryMB();
const char* GetVendorIdentifier();
// The vendor identifier (never derived from a network address).
const char* GetDeviceUniqueIdentifier();
// All zeros while the profile does not allow advertising tracking.
const char* GetAdvertisingIdentifier();
// The first render target's size for a target-resolution setting on a generation's screen.
void GetInitialRenderSize(int targetResolution, int generation, int screenWidth, int screenHeight,
                          int& width, int& height);
// Writes the 16-byte MD5 digest; false when it could not be computed.
bool ComputeMD5(const void* bytes, size_t length, uint8_t out[16]);
// Asks the system to open the URL. Only http, https, mailto and the application's own scheme
// (the device profile's setting) are opened, and only URLs without control characters: a
// script cannot make the system start another handler. False, with a warning, otherwise.
bool OpenURL(const char* url);
// The URL's scheme in lower case; empty when it has none.
std::string URLScheme(const std::string& url);
// Forgets the kept facts (the profile changed; tests).
void ResetDeviceFacts();
