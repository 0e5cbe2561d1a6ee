#include "Sprites/SpritesModule.h"

#include "Core/Modules/EngineModule.h"
#include "Sprites/Sprite.h"
#include "Textures/TexturesModule.h"

const EngineModule& SpritesModule() {
    static const EngineModuleAccessor needs[] = {&TexturesModule};
    static const EngineModule module{
        .name = "sprites", .needs = needs, .registerClasses = &Sprite::RegisterClass};
    return module;
}
