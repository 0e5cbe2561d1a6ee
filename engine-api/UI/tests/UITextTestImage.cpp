// This program's script image for the shared engine fixture: no classes of its own; sprites,
// textures, shaders, fonts and the text generator booted beside the fixture's modules.
#include "EngineApiTest.h"

#include "Camera/ScriptBindings/CameraBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Sprites/ScriptBindings/SpriteBindings.h"
#include "Sprites/SpritesModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UITextGame",
        [](ferrox::Image&) {},
        nullptr,
        {&SpritesModule(), &SpriteBindingsModule(), &TextureBindingsModule(),
         &ShaderBindingsModule(), &CameraBindingsModule(), &TextModule(), &TextBindingsModule()}};
    return image;
}
