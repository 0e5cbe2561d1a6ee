/*
 * Makes the shell's asset and mapper delegate types known to the run time in two steps. Each type
 * is first described through the shared delegate macro, and RegisterAssetFactoryClasses then adds
 * it to an image under its script namespace. No factory is implemented or bound here.
 */
#include "UI/Shell/Common/AssetFactories.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace Asset {
// A delegate declared in the header needs a line here and another in RegisterAssetFactoryClasses;
// the two lists name the same types.
VORN_DESCRIBE_SHELL_DELEGATE(TextAssetFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IconAssetFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IconServiceAssetFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TextureBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IconBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentIconBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(CharactersIconBindingWithShiftingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentBackgroundBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MissionsIconBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IconArrayBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(CharactersArrayIconBindingFactory)
VORN_DESCRIBE_SHELL_DELEGATE(IconSetterFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SetIconToTexture)
} // namespace Asset

namespace Mappers {
VORN_DESCRIBE_SHELL_DELEGATE(CoreStatMapper)
VORN_DESCRIBE_SHELL_DELEGATE(RarityToColor)
} // namespace Mappers

void RegisterAssetFactoryClasses(ferrox::Image& image) {
    using namespace Asset;
    // Script code finds a class by namespace and name, so the icon and texture factories go under
    // kAssetNamespace and the two mappers at the end under kMappersNamespace. ReadableValueMapper
    // is absent because it is a template that makes its closed class for each type pair in
    // FerroxMakeClass.
    ferrox::RegisterClass<TextAssetFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<IconAssetFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<IconServiceAssetFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<TextureBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<IconBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<AgentIconBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<CharactersIconBindingWithShiftingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<AgentBackgroundBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<MissionsIconBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<IconArrayBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<CharactersArrayIconBindingFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<IconSetterFactory>(image, kAssetNamespace);
    ferrox::RegisterClass<SetIconToTexture>(image, kAssetNamespace);
    ferrox::RegisterClass<Mappers::CoreStatMapper>(image, Mappers::kMappersNamespace);
    ferrox::RegisterClass<Mappers::RarityToColor>(image, Mappers::kMappersNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
