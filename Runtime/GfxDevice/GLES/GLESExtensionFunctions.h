#pragma once
// Optional OpenGL ES entry points resolved by name at start-up (each null when the driver
// has none), and the OpenGL ES specific part of the capability record.

#include "GfxDevice/GLES/GLESDispatch.h"

struct GLESExtensionFunctions {
    PFNGLPUSHGROUPMARKEREXTPROC glPushGroupMarkerEXT = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC glPopGroupMarkerEXT = nullptr;
    PFNGLALPHAFUNCQCOMPROC glAlphaFuncQCOM = nullptr;
    PFNGLQUERYCOUNTEREXTPROC glQueryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC glGetQueryObjectui64v = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC glDebugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC glDebugMessageCallback = nullptr;
    PFNGLGENQUERIESEXTPROC glGenQueries = nullptr;
    PFNGLDELETEQUERIESEXTPROC glDeleteQueries = nullptr;
    PFNGLBEGINQUERYEXTPROC glBeginQuery = nullptr;
    PFNGLENDQUERYEXTPROC glEndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC glGetQueryObjectuiv = nullptr;
    PFNGLGETPROGRAMBINARYOESPROC glGetProgramBinaryOES = nullptr;
    PFNGLPROGRAMBINARYOESPROC glProgramBinaryOES = nullptr;
    PFNGLMAPBUFFERRANGEEXTPROC glMapBufferRange = nullptr;
    PFNGLUNMAPBUFFEROESPROC glUnmapBuffer = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC glFlushMappedBufferRange = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC glRenderbufferStorageMultisample = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC glFramebufferTexture2DMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC glResolveMultisampleFramebufferAPPLE = nullptr;
    // Filled by the OpenGL ES 3.0 device only.
    void* glGetUniformBlockIndex = nullptr;
    void* glUniformBlockBinding = nullptr;
    void* glGetActiveUniformsiv = nullptr;
    void* glBindBufferBase = nullptr;
};

// The table in use (null before LoadGLESExtensionFunctions).
extern GLESExtensionFunctions* gGLESExt;
// The three entry points kept in their own globals.
extern PFNGLDISCARDFRAMEBUFFEREXTPROC gGlDiscardFramebufferEXT;
extern PFNGLMAPBUFFEROESPROC gGlMapBufferOES;
extern PFNGLDRAWBUFFERSNVPROC gGlDrawBuffersNV;

// Fills the table (first name found wins) and makes it current.
void LoadGLESExtensionFunctions();

// What only the OpenGL ES Parts read of the capabilities.
struct GraphicsCapabilitiesGLES {
    bool hasAppleMultisample = false;           // APPLE resolve-style multisampling
    bool hasMultisampleRenderToTexture = false; // IMG/EXT render-to-texture multisampling
    bool fullColorMaskForMSAABlend = false;
    bool dropNearZeroAlphaTest = false;
    bool smallDynamicDataInClientMemory = false;
    bool indexDataFromClientMemory = false;
    bool finishBeforeFirstUpload = false;
    bool isMaliSecond = false;
    bool emulateDisabledColorWrites = false;
    bool respecifyWholeBuffers = false;
    bool singleMappedDynamicBuffers = false;
    bool buffersForAllVertexData = false;
    bool clearOnFirstUse = false;
    bool rebindProgramEveryUse = false;
    bool cubeLodWorkaround = false;
    bool bindRenderTargetsAtOnce = false;
    bool hasMRT = false;
    bool hasTextureRG = false;
    bool hasDepth24 = false;
    // OpenGL ES 3.0 only.
    bool hasETC2 = false;                   // ETC2 (three formats) and EAC (four formats)
    bool hasASTC = false;                   // ASTC LDR (twelve formats)
    bool mapDynamicBuffers = false;         // dynamic vertex buffers fill through mappings
    bool uniformBuffersForSkinning = false; // bone matrices in a uniform block
    bool transformFeedbackSkinning = false;
    bool isMaliEmulator = false;
    bool shaderBinariesAllowed = false;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
};
extern GraphicsCapabilitiesGLES gGraphicsCapsGLES;
// The published pointer to the GL-specific part (null before the set-up ran).
extern GraphicsCapabilitiesGLES* gGLESCaps;
