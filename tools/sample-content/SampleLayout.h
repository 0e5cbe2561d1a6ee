#pragma once
// The scene layout prefab "Baked/UISceneLayout": the tree of named objects the UI shell's layout
// registration looks up (the 2D UI with its root, cameras, blockers, blur panel and drag
// collider; the 3D camera with its post-processing; the audio manager and its event listener),
// each carrying the components the registration takes from it. Written as a prefab resource
// of "sharedassets0.assets" from the declaration below; behaviours with stored fields get them
// from declared records checked against the classes' field lists.
#include "DataFolderWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

inline constexpr const char* kSceneLayoutPath = "Baked/UISceneLayout";

// A stored reference from a behaviour's fields to a component of the same layout: the byte
// offset of the reference's path ID in the fields, the target node's '/'-separated path under
// the root and the target's index among that node's components.
struct LayoutReference {
    size_t pathIDAt = 0;
    std::string node;
    size_t component = 0;
};

// A component: an engine component of a class ID, or a behaviour of a game script class.
struct LayoutComponent {
    int32_t nativeClassID = 0; // 0: a behaviour
    const char* className = "";
    const char* nameSpace = "";
    std::vector<uint8_t> fields = {};             // the behaviour's stored fields
    std::vector<LayoutReference> references = {}; // completed when the layout is placed
    // Settings of an engine camera.
    bool orthographic = false;
    int clearFlags = 1; // the skybox
    float depth = 0.0f;
};

struct LayoutNode {
    std::string name;
    std::vector<LayoutComponent> components;
    std::vector<LayoutNode> children;
};

// The layout's tree, root first. False with an error when a behaviour's declared fields do not
// match its class.
bool SampleSceneLayout(LayoutNode& root, std::string& error);

// The tree as a prefab resource at `path` whose objects take the path IDs from `firstPathID`:
// every game object active, with its transform under its parent's, components enabled,
// behaviours bound to script assets of the same block, references to the layout's own
// components completed. False with an error when a reference names no component.
bool LayoutResource(const std::string& path, const LayoutNode& root, const std::string& assembly,
                    int32_t firstPathID,
                    data_folder_writer::DataFolderSpec::ResourceObject& resource,
                    std::string& error);

} // namespace sample_content
