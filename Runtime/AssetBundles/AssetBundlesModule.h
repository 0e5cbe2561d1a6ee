#pragma once
// The asset-bundle module: registers AssetBundle (class 142) on top of the player.

struct EngineModule;
const EngineModule& AssetBundlesModule();
