// Feeds arbitrary bytes as the application folder's app-info file and takes the bundle's
// information from it, as a launch does: orientation names, the indicator style, the status
// bar's flag and style, the launch storyboard's name. A value left out is an accepted answer;
// a crash, a leak or a sanitizer report is a fault.
#include "Classes/OndraPlayerControl.h"
#include "Classes/SplashScreen.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
std::filesystem::path g_Folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_Folder = std::filesystem::temp_directory_path() /
               ("tarnwick-fuzz-bundle-info-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_Folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(g_Folder / "Info.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GetBundleInfo() = BundleInfo{};
    OndraResetLaunchScreenName();
    LoadBundleInfo(g_Folder.string());
    const BundleInfo& info = GetBundleInfo();
    for (const std::string& name : info.supportedOrientations)
        if (name.empty() || name.find(',') != std::string::npos)
            __builtin_trap();
    (void)ComputeSplashFlags(info, SplashDevice{});
    return 0;
}
