#include "SampleArt.h"

#include <string>

namespace sample_content {

// The missions' picture registry: the secret operations' cards ask it for each mission's icon in
// the "specop" crop. The generated missions show the location's backdrop, whole.
std::string MissionRegistryText() {
    struct Entry {
        const char* id;
        const char* type;
    };
    constexpr Entry kEntries[] = {{"opulent_hotel", "specop"}};
    std::string out = "{\"images\":[";
    bool first = true;
    for (const Entry& entry : kEntries) {
        out += first ? "\n" : ",\n";
        first = false;
        out += std::string("{\"id\":\"") + entry.id + "\",\"type\":\"" + entry.type +
               "\",\"filename\":\"" + entry.id +
               "\",\"left\":0,\"top\":0,\"width\":100,\"height\":100,\"uncroppedAspect\":1.78}";
    }
    return out + "]}\n";
}

} // namespace sample_content
