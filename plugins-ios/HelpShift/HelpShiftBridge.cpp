#include "HelpShift/HelpShiftBridge.h"

namespace Tarnwick::Plugins {

// Lists reach the SDK as their texts joined by ",".
void HelpShiftBridge::ShowFAQs(const Vorn::SupportPairs& configuration,
                               const Vorn::SupportMetadata& metadata) {
    std::map<std::string, std::string> flat;
    for (const auto& [key, value] : metadata) {
        if (!value.isList) {
            flat[key] = value.text;
            continue;
        }
        std::string joined;
        for (const std::string& item : value.list)
            joined += (joined.empty() ? "" : ",") + item;
        flat[key] = joined;
    }
    m_Kit.ShowFAQs(configuration, flat);
}

} // namespace Tarnwick::Plugins
