// The native halves of the device bridges (build information, alerts, device and system
// facts, reachability, background downloads, the open-descriptor probe), installed into the script
// side's kit slots by the application module.
#pragma once

void InstallDeviceBridges();
void UninstallDeviceBridges();
