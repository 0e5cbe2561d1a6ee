/*
 * Defines the service slots through which the player reaches other engine modules, and builds a
 * text naming modules that are absent. Each slot is paired with a null implementation, so player
 * code can call through it without first asking whether a module is installed.
 */
#include "Player/PlayerSeams.h"

#include "GfxDevice/GfxDeviceAccess.h"

ONDRA_DEFINE_SERVICE_SLOT(PlayerRenderModuleSlot, PlayerRenderModule, NullPlayerRenderModule)
ONDRA_DEFINE_SERVICE_SLOT(PlayerShaderModuleSlot, PlayerShaderModule, NullPlayerShaderModule)
ONDRA_DEFINE_SERVICE_SLOT(PlayerScreenModuleSlot, PlayerScreenModule, NullPlayerScreenModule)
ONDRA_DEFINE_SERVICE_SLOT(PlayerGUIModuleSlot, PlayerGUIModule, NullPlayerGUIModule)
ONDRA_DEFINE_SERVICE_SLOT(PlayerParticleModuleSlot, PlayerParticleModule, NullPlayerParticleModule)
ONDRA_DEFINE_SERVICE_SLOT(PlayerAudioModuleSlot, PlayerAudioModule, NullPlayerAudioModule)
ONDRA_DEFINE_SERVICE_SLOT(PlayerPlatformSlot, PlayerPlatform, NullPlayerPlatform)
ONDRA_DEFINE_SERVICE_SLOT(PlayerProceduralModuleSlot, PlayerProceduralModule,
                          NullPlayerProceduralModule)

std::string DescribeAbsentPlayerModules() {
    std::string names;
    auto add = [&names](bool installed, const char* name) {
        if (installed)
            return;
        // The separator goes in front of each name but the first: with just renderers and audio
        // absent the result is "renderers, audio".
        if (!names.empty())
            names += ", ";
        names += name;
    };
    // The graphics device has no slot in this group, so its presence is asked of the device
    // library instead.
    add(IsGfxDevice(), "graphics device");
    add(PlayerRenderModuleSlot().IsInstalled(), "renderers");
    add(PlayerShaderModuleSlot().IsInstalled(), "shaders");
    add(PlayerScreenModuleSlot().IsInstalled(), "textures and screen");
    add(PlayerGUIModuleSlot().IsInstalled(), "GUI");
    add(PlayerParticleModuleSlot().IsInstalled(), "particles");
    add(PlayerAudioModuleSlot().IsInstalled(), "audio");
    add(PlayerPlatformSlot().IsInstalled(), "application layer");
    return names;
}
