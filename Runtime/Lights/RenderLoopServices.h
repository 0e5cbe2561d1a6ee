#pragma once
// What the forward, vertex-lit and pre-pass loops ask of shaders and materials (instance IDs):
// the sub-shader of a render path, its forward-add flags, its passes' light modes and options,
// and applying a pass. A service slot whose default answers through `Shader` and
// `Ondra::Material`; tests install recorders.

#include "seams/ServiceSlot.h"

struct ChannelAssigns;

enum LoopRenderPath : int {
    kLoopPathVertexLit = 0,
    kLoopPathVertexLitLightmaps = 1,
    kLoopPathForward = 2,
    kLoopPathPrePass = 3,
};

class LightLoopShaderServices {
public:
    virtual ~LightLoopShaderServices() = default;
    virtual int GetRenderPathSubShader(int shaderID, int path);
    virtual bool HasForwardAdd(int shaderID, int subShader);
    virtual bool ForwardAddShadows(int shaderID, int subShader);
    virtual int GetPassCount(int shaderID, int subShader);
    virtual int GetPassLightMode(int shaderID, int subShader, int pass);
    virtual bool PassRequiresSoftVegetation(int shaderID, int subShader, int pass);
    virtual bool HasShadowCollectorPass(int shaderID, int subShader);
    virtual const ChannelAssigns* SetPassWithShader(int materialID, int shaderID, int subShader,
                                                    int pass);
};
ServiceSlot<LightLoopShaderServices>& LightLoopShaderServicesSlot();
