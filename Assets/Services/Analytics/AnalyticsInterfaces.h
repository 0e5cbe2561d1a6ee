// Registration of the analytics interfaces and context records in a script image.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services::Analytics {

// The context records and enumerations, IAnalyticsSender and IAnalyticsTracker.
void RegisterAnalyticsInterfaces(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics
