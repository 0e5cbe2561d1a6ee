#pragma once
// The globe screen's prefabs: the 3D globe ("Globe3D": the model's joints over a lit sphere on
// the globe's ray layer with its sphere collider, a region per sample location, the spots' root,
// the path between two places, the sun and the camera's marks), a location's spot on it
// ("GlobeSpotEvent": its unlocked, current and locked markers over the surface), and the 2D
// overlay ("Globe2D" with the help button, its empty "GlobeBackground", a spot's name panel
// "GlobeSpotInfoEvent" and its edge tag "GlobeSpotInfoTag").
#include "SampleViewPrefab.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

// The sample's lit shader of the globe ("Tarnwick/Globe/Lit": "_BaseColor" lit by the globe's
// "_LightDir" and "_LightCol", washed towards the spots' flashing "_Color") in the built-in
// resource file.
inline constexpr int32_t kGlobeShaderLocalID = 9150;
// Its variant for the sphere ("Tarnwick/Globe/Lit Map"): the earth's map ("_MainTex", longitude
// along its width, latitude up its height) times "_BaseColor", lit and washed the same way.
inline constexpr int32_t kGlobeMapShaderLocalID = 9155;
// Adds both shaders.
void AddBuiltinGlobeShader(data_folder_writer::DataFolderSpec& spec);

// The region ids the globe carries: one per sample location ("region_<n>" for "location_<n>").
const std::vector<std::string>& SampleGlobeRegionIds();
// Every class's stored field list, the views' and the kit's.
LayoutClassFields SampleGlobeClassFields();
bool SampleGlobePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error);
bool AddGlobePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources, std::string& error);

} // namespace sample_content
