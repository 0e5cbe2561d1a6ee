// The native halves of the analytics bridges (the maker's analytics client with its record
// stream, geolocation, the second analytics service), installed in their script-side slots at
// boot. Records are kept under the persistent data folder and sent to the collector named by
// the environment variable TARNWICK_ANALYTICS_COLLECTOR (none: they stay stored).
#pragma once

void InstallAnalyticsBridges();
void UninstallAnalyticsBridges();
