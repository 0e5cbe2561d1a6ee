// The ad, offer, attribution and support-desk bridges' native halves, installed into their script
// sides' slots at boot.
#pragma once

void InstallAdBridges();
void UninstallAdBridges();
