/*
 * Sets up the global property sheet once and tears down the tables that the shader system interns
 * into.
 */
#include "Shaders/Glazework/ShaderGlobals.h"

#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Glazework/ShaderTags.h"

namespace Glazework {

namespace {
bool g_GlobalSheetReady = false;
} // namespace

void InitializeGlobalPropertySheet() {
    if (g_GlobalSheetReady)
        return;
    PropertySheet::Global();
    SetGlobalMaximumShaderLOD(INT_MAX);
    g_GlobalSheetReady = true;
}

void CleanupGlobals() {
    PropertySheet::ReleaseGlobal();
    // Clearing the flag lets a later InitializeGlobalPropertySheet create the sheet and reset the
    // LOD limit again.
    g_GlobalSheetReady = false;
    FastPropertyName::Cleanup();
    ShaderKeywordMap::Cleanup();
    CleanupShaderTags();
}

} // namespace Glazework
