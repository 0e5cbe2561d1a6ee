/*
 * Registers the application enumerations in a script image and gives them their constant names.
 * Each takes two steps in a fixed order: RegisterEnum enters the type, then SetEnumConstants fills
 * the class that ClassOf returns for it. The name and value pairs are written out by hand from the
 * header, so a constant changed there has to be changed here too.
 */
#include "engine-api/Application/ApplicationTypes.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterApplicationTypes(ferrox::Image& image) {
    using ferrox::ClassOf;
    using ferrox::corlib::SetEnumConstants;
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<LogType>(image, ns);
    // These numbers are not the levels that Debug::Internal_Log takes: LogType 0 is an error and 3
    // a plain message, while level 0 is a plain message and 2 an error.
    SetEnumConstants(ClassOf<LogType>(),
                     {{"Error", 0}, {"Assert", 1}, {"Warning", 2}, {"Log", 3}, {"Exception", 4}});
    ferrox::RegisterEnum<NetworkReachability>(image, ns);
    SetEnumConstants(ClassOf<NetworkReachability>(), {{"NotReachable", 0},
                                                      {"ReachableViaCarrierDataNetwork", 1},
                                                      {"ReachableViaLocalAreaNetwork", 2}});
    ferrox::RegisterEnum<UserAuthorization>(image, ns);
    SetEnumConstants(ClassOf<UserAuthorization>(), {{"WebCam", 1}, {"Microphone", 2}});
    // Marks the type as a set of bits that can be combined: WebCam 1 and Microphone 2 together
    // give 3, which has no name of its own.
    ferrox::corlib::SetEnumFlags(ClassOf<UserAuthorization>());
    ferrox::RegisterEnum<RuntimePlatform>(image, ns);
    // The values have gaps at 6, 14, 16 and 17, so they can't be used as positions in this list.
    // BB10Player and BlackBerryPlayer share 22.
    SetEnumConstants(ClassOf<RuntimePlatform>(), {{"OSXEditor", 0},
                                                  {"OSXPlayer", 1},
                                                  {"WindowsPlayer", 2},
                                                  {"OSXWebPlayer", 3},
                                                  {"OSXDashboardPlayer", 4},
                                                  {"WindowsWebPlayer", 5},
                                                  {"WindowsEditor", 7},
                                                  {"IPhonePlayer", 8},
                                                  {"PS3", 9},
                                                  {"XBOX360", 10},
                                                  {"Android", 11},
                                                  {"NaCl", 12},
                                                  {"LinuxPlayer", 13},
                                                  {"FlashPlayer", 15},
                                                  {"MetroPlayerX86", 18},
                                                  {"MetroPlayerX64", 19},
                                                  {"MetroPlayerARM", 20},
                                                  {"WP8Player", 21},
                                                  {"BB10Player", 22},
                                                  {"BlackBerryPlayer", 22},
                                                  {"TizenPlayer", 23},
                                                  {"PSP2", 24},
                                                  {"PS4", 25},
                                                  {"PSMPlayer", 26},
                                                  {"XboxOne", 27},
                                                  {"SamsungTVPlayer", 28}});
    ferrox::RegisterEnum<SystemLanguage>(image, ns);
    // There are 42 names for 41 values, because Hugarian and Hungarian both stand for 18. The
    // header numbers its languages by position, so one inserted in the middle would shift all
    // later values away from this list; the header's assertion that Unknown is 40 would then stop
    // the build.
    SetEnumConstants(
        ClassOf<SystemLanguage>(),
        {{"Afrikaans", 0},   {"Arabic", 1},      {"Basque", 2},     {"Belarusian", 3},
         {"Bulgarian", 4},   {"Catalan", 5},     {"Chinese", 6},    {"Czech", 7},
         {"Danish", 8},      {"Dutch", 9},       {"English", 10},   {"Estonian", 11},
         {"Faroese", 12},    {"Finnish", 13},    {"French", 14},    {"German", 15},
         {"Greek", 16},      {"Hebrew", 17},     {"Hugarian", 18},  {"Icelandic", 19},
         {"Indonesian", 20}, {"Italian", 21},    {"Japanese", 22},  {"Korean", 23},
         {"Latvian", 24},    {"Lithuanian", 25}, {"Norwegian", 26}, {"Polish", 27},
         {"Portuguese", 28}, {"Romanian", 29},   {"Russian", 30},   {"SerboCroatian", 31},
         {"Slovak", 32},     {"Slovenian", 33},  {"Spanish", 34},   {"Swedish", 35},
         {"Thai", 36},       {"Turkish", 37},    {"Ukrainian", 38}, {"Vietnamese", 39},
         {"Unknown", 40},    {"Hungarian", 18}});
}

} // namespace OndraEngine
