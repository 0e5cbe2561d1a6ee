// The two mapping callbacks every screen shares: the colour that marks an item's rarity and the
// localized name of a core stat. Each registration registers its callback without a name or a
// scope; every resolution returns the same callback, made on first use. A rarity or core stat
// outside the tables raises NotImplementedException.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers {

// The colour of a rarity: 8-bit channels divided by 255.
OndraEngine::Color RarityColor(Tarnwick::Game::Model::Enums::Rarity rarity);
// The localized name of a core stat.
ferrox::StringRef CoreStatName(Tarnwick::Game::Model::Enums::CoreStat stat);

namespace RarityToColorRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
}
namespace CoreStatMapperRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
}

void RegisterMapperClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers
