/*
 * Registers the analytics interfaces with a script image: the context classes go in first, then
 * the two interfaces under one shared namespace name. Both interfaces have an empty description,
 * so they add no members to it.
 */
#include "Services/Analytics/AnalyticsInterfaces.h"

#include "Services/Analytics/AnalyticsContext.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services::Analytics {

FERROX_DESCRIBE(IAnalyticsSender) {}
FERROX_DESCRIBE(IAnalyticsTracker) {}

void RegisterAnalyticsInterfaces(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics";
    RegisterAnalyticsContextClasses(image);
    ferrox::RegisterInterface<IAnalyticsSender>(image, ns);
    ferrox::RegisterInterface<IAnalyticsTracker>(image, ns);
}

} // namespace Vorn::Tarnwick::Services::Analytics
