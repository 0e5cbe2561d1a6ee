#pragma once
// Render-object lists: each visible renderer expands into one entry per material slot with
// the material, shader, sub-shader, queue, sub-mesh and sort keys the render loops use;
// queues up to 2500 go to the opaque list, above to the transparent list. Replacement-shader
// rendering draws visible nodes or a list with the sub-shader of a replacement shader whose
// tag value matches each object's own shader. Main thread only.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/Matrix4x4.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

struct ChannelAssigns;
struct VisibleNode;

constexpr int kQueueTransparentAbove = 2500;

// What the lists ask of materials and shaders (a service slot; the camera module installs
// the implementation over `Ondra::Material` and `Shader`, Camera/ShaderServices.h). Materials and
// shaders are instance IDs. Null: no material resolves and no default material exists, so nothing
// is listed or drawn.
class RenderObjectServices {
public:
    virtual ~RenderObjectServices() = default;
    // The material, or the default material when it does not resolve (0: none).
    virtual int ResolveMaterialOrDefault(int materialID) = 0;
    virtual int GetMaterialShader(int materialID) = 0;
    // The material's custom render queue (-1: none).
    virtual int GetCustomRenderQueue(int materialID) = 0;
    virtual int GetShaderQueue(int shaderID) = 0;
    virtual int GetSubShaderQueue(int shaderID, int subShaderIndex) = 0;
    virtual int GetShaderTagID(const std::string& name) = 0;
    // The value ID of the shader's tag; false when the shader lacks it.
    virtual bool GetShaderTag(int shaderID, int tagID, int& valueID) = 0;
    // The sub-shader whose tag has the value; -1 when none.
    virtual int GetSubShaderWithTagValue(int shaderID, int tagID, int valueID) = 0;
    virtual int GetPassCount(int shaderID, int subShaderIndex) = 0;
    // Applies the pass with the material's properties; the channels to draw with, or null
    // when the pass does not apply.
    virtual const ChannelAssigns* SetPassWithShader(int materialID, int shaderID,
                                                    int subShaderIndex, int pass) = 0;
};
class NullRenderObjectServices : public RenderObjectServices {
public:
    int ResolveMaterialOrDefault(int) override { return 0; }
    int GetMaterialShader(int) override { return 0; }
    int GetCustomRenderQueue(int) override { return -1; }
    int GetShaderQueue(int) override { return 2000; }
    int GetSubShaderQueue(int, int) override { return 2000; }
    int GetShaderTagID(const std::string&) override { return 0; }
    bool GetShaderTag(int, int, int&) override { return false; }
    int GetSubShaderWithTagValue(int, int, int) override { return -1; }
    int GetPassCount(int, int) override { return 0; }
    const ChannelAssigns* SetPassWithShader(int, int, int, int) override { return nullptr; }
};
ServiceSlot<RenderObjectServices>& RenderObjectServicesSlot();

struct RenderObjectEntry {
    int material = 0;
    std::int16_t queue = 0;
    std::int16_t subMeshIndex = 0;
    std::int16_t subShaderIndex = -1;
    std::uint16_t materialSlot = 0;
    std::uint16_t lightmapIndex = 255;
    std::uint16_t distanceSortingOrder = 0;
    std::int32_t staticBatchKey = 0;
    float distance = 0.0f;
    float viewDepth = 0.0f;
    const VisibleNode* visibleNode = nullptr;
    int shader = 0;
    std::int32_t sortingKey = 0;
};

struct RenderObjectBuildInput {
    Matrix4x4f worldToCamera;
    Vector3f cameraPosition{0, 0, 0};
    bool orthographicSort = false;
    int replacementShader = 0;
    int replacementTagID = 0;
    bool replacementHasTag = false;
};

void BuildRenderObjectLists(const RenderObjectBuildInput& input,
                            const std::vector<VisibleNode>& nodes,
                            DynamicArray<RenderObjectEntry>& opaque,
                            DynamicArray<RenderObjectEntry>& transparent);

struct ReplacementEntry {
    float distance = 0.0f;
    std::int32_t subShaderIndex = 0;
    int material = 0;
    const VisibleNode* visibleNode = nullptr;
    int replacementShader = 0;
    std::int32_t materialSlot = 0;
    std::int32_t sortingKey = 0;
};
// Sorting layer (low 16 bits), then sorting order (high 16 bits), then sub-shader, then
// nearest first.
bool ReplacementEntryLess(const ReplacementEntry& a, const ReplacementEntry& b);

// Draws with the replacement shader; an empty tag uses its first sub-shader for everything.
void RenderVisibleNodesWithReplacement(const std::vector<VisibleNode>& nodes,
                                       const Matrix4x4f& worldToCamera, int replacementShader,
                                       const std::string& tag);
void RenderObjectListWithReplacement(const DynamicArray<RenderObjectEntry>& list,
                                     const Matrix4x4f& worldToCamera, int replacementShader,
                                     const std::string& tag);
// The ordered replacement entries (what the two calls above draw), for inspection.
void CollectReplacementEntries(const std::vector<VisibleNode>& nodes,
                               const Matrix4x4f& worldToCamera, int replacementShader, int tagID,
                               bool hasTag, std::vector<ReplacementEntry>& out);
