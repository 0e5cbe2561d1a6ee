#pragma once
// The run-time form of a shader: sub-shaders (chosen by level of detail and render path),
// their passes, tags and render queues, and the shader's default property values.

#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Glazework/ShaderTags.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Glazework {

// "BACKGROUND" 1000, "GEOMETRY" 2000, "ALPHATEST" 2450, "TRANSPARENT" 3000, "OVERLAY" 4000,
// case-insensitive, with an optional integer offset ("Transparent+1" is 3001).
bool ParseQueueName(const char* text, int& outQueue);

// The process-wide maximum LOD (INT_MAX until set).
int GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int lod);

// Whether the device draws fixed-function passes (every device here does).
bool DeviceHasFixedFunction();
void SetDeviceHasFixedFunction(bool on);

enum RenderPathFlag : uint32_t {
    kRenderPathVertexLit = 1,
    kRenderPathVertexLitLightmaps = 2,
    kRenderPathForward = 4,
    kRenderPathDeferred = 8,
};

class SubShader {
public:
    SubShader() = default;
    // A fallback copy: the same passes (one more reference each), tags, LOD, channels,
    // may-cast-shadows and shadow pass indices; the rest starts cleared.
    SubShader(const SubShader& other);
    SubShader& operator=(const SubShader&) = delete;
    ~SubShader();

    // Takes one reference of the pass; it goes in front of the passes already there.
    void AddPass(Pass* pass);
    // Appends a pass, taking over the caller's reference (the builder's order).
    void AppendPass(Pass* pass);
    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int i) const { return m_Passes[size_t(i)]; }
    int GetCountedPassCount() const { return m_CountedPasses; }

    void ComputeRenderPathFlags();
    bool IsSupported(const PropertySheet& defaults, const char* shaderName);
    // The first counted pass whose "LIGHTMODE" tag reads the light mode's name, or -1.
    int FindPassByLightMode(int lightMode) const;
    void CollectPassesByName(const std::string& name, std::vector<Pass*>& out) const;
    uint32_t ComputeChannels(const PropertySheet& sheet);
    void ReleaseDeviceResources();

    TagMap tags;
    int lod = 0;
    uint32_t channels = 0;
    std::vector<int> propertyReferences;
    uint32_t renderPathFlags = 0;
    bool hasForwardAdd = false;
    bool forwardAddShadows = false;
    bool onlyShadowPassesLeft = false;
    bool mayCastShadows = true;
    int shadowCasterPass = -1;
    int shadowCollectorPass = -1;
    int ownQueue = -1;

private:
    std::vector<Pass*> m_Passes;
    int m_CountedPasses = 0;
};

class RuntimeShader {
public:
    RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;
    ~RuntimeShader();

    // Takes ownership.
    void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    int GetSubShaderCount() const { return int(m_SubShaders.size()); }
    SubShader& GetSubShader(int i) const { return *m_SubShaders[size_t(i)]; }
    SubShader& GetActiveSubShader() const { return *m_SubShaders[size_t(m_ActiveSubShader)]; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    // Index of the sub-shader for render path 0-3 (vertex lit, with lightmaps, forward,
    // deferred), or -1.
    int GetRenderPathSubShader(int path) const { return m_RenderPathSubShaders[path & 3]; }

    // Destroys, from the last to the first, every sub-shader the device cannot run.
    void PruneUnsupportedSubShaders(const char* shaderName);
    void SelectActiveSubShader();
    int GetTag(int keyID, bool activeOnly) const;
    int GetSubShaderQueue(int index) const;
    const char* FindDependency(const std::string& name) const;
    PropertySheet* CloneDefaultProperties() const;
    void PrepareDeviceStates(uint32_t key, const PropertySheet& sheet);
    void ReleaseDeviceResources();

    int queue = 2000;
    int maximumLOD = -1; // -1: the global maximum LOD
    bool ignoreProjector = false;
    std::vector<int> statePropertyIDs;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    PropertySheet& GetDefaultProperties() { return *m_Defaults; }
    const PropertySheet& GetDefaultProperties() const { return *m_Defaults; }

private:
    std::vector<SubShader*> m_SubShaders;
    int m_RenderPathSubShaders[4] = {-1, -1, -1, -1};
    int m_ActiveSubShader = 0;
    PropertySheet* m_Defaults;
};

} // namespace Glazework
