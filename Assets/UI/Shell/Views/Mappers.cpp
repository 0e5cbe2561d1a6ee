/*
 * Maps rarities to colours and core stats to localized names, and registers both mappings as
 * callbacks in the container. Each Register call binds a OnceMapper of its own to the factory; the
 * first resolution has it make the callback, and later ones get that same callback back.
 */
#include "UI/Shell/Views/Mappers.h"

#include "Localization/Strings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers {

using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Enums::Rarity;
using CRef = ferrox::Ref<DI::Container>;

namespace {

// Expects channels from 0 to 255 and does not clamp them; 13 becomes about 0.051 and 255 becomes
// exactly 1.
constexpr OndraEngine::Color Channels(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

#define VORN_ONCEMAPPER_FIELDS(F) F(ferrox::Ref<System::Delegate>, _made, ferrox::kFieldPrivate)

// The registration's one callback, made on the first resolution.
class OnceMapper final : public System::Object {
    FERROX_CLASS(OnceMapper, System::Object)
public:
    VORN_ONCEMAPPER_FIELDS(FERROX_DECLARE_FIELD)
    OnceMapper() = default;
    // The make function runs only while nothing is stored. The field has the base delegate type so
    // that one class serves both mappers, and the cast back to D is unchecked: an instance must be
    // asked for the same D every time.
    template <class D, class F> ferrox::Ref<D> Get(F make) {
        if (!_made)
            _made = make();
        return ferrox::Ref<D>(static_cast<D*>(_made.Get()));
    }
};

FERROX_DESCRIBE(OnceMapper) {
    VORN_ONCEMAPPER_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace

OndraEngine::Color RarityColor(Rarity rarity) {
    switch (rarity) {
    case Rarity::Common:
        return Channels(255, 255, 255, 255);
    case Rarity::Uncommon:
        return Channels(13, 255, 0, 255);
    case Rarity::Rare:
        return Channels(6, 255, 255, 255);
    case Rarity::Epic:
        return Channels(220, 55, 255, 255);
    case Rarity::Legendary:
        return Channels(255, 222, 2, 255);
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to Rarity.
    ferrox::Throw<System::NotImplementedException>("Unknown rarity.");
}

// The string keys do not follow the enumerator names (Offense reads IDS_SPEED, HP reads
// IDS_POWER), so go by this table. The text is looked up on each call; only the callback is kept,
// not the names.
ferrox::StringRef CoreStatName(CoreStat stat) {
    switch (stat) {
    case CoreStat::Offense:
        return Localization::Strings::GetString("IDS_SPEED");
    case CoreStat::Defense:
        return Localization::Strings::GetString("IDS_STEALTH");
    case CoreStat::EPvE:
        return Localization::Strings::GetString("IDS_ENERGY");
    case CoreStat::EPvP:
        return Localization::Strings::GetString("IDS_STAMINA");
    case CoreStat::HP:
        return Localization::Strings::GetString("IDS_POWER");
    default:
        break;
    }
    ferrox::Throw<System::NotImplementedException>("Unknown core stat " +
                                                   ferrox::corlib::EnumName(stat));
}

namespace RarityToColorRegistration {
// The OnceMapper is made at registration but its callback is not. The lambda captures nothing: it
// gets the mapper as its bound target and ignores the container.
void Register(const CRef& c) {
    c->Register<RarityToColor>(
        DI::Factory<RarityToColor>::Bind(ferrox::New<OnceMapper>(), [](OnceMapper* once, CRef) {
            return once->Get<RarityToColor>([] { return RarityToColor::Static(&RarityColor); });
        }));
}
} // namespace RarityToColorRegistration

namespace CoreStatMapperRegistration {
void Register(const CRef& c) {
    c->Register<CoreStatMapper>(
        DI::Factory<CoreStatMapper>::Bind(ferrox::New<OnceMapper>(), [](OnceMapper* once, CRef) {
            return once->Get<CoreStatMapper>([] { return CoreStatMapper::Static(&CoreStatName); });
        }));
}
} // namespace CoreStatMapperRegistration

void RegisterMapperClasses(ferrox::Image& image) {
    ferrox::RegisterClass<OnceMapper>(image, kMappersNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mappers
