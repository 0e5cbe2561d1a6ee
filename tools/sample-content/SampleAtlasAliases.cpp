// Sprite names the views write by their own convention (a currency's icon by its code), each
// shown as one of the atlas's drawn pictures.
#include "SampleAtlas.h"

namespace sample_content {

const std::vector<AtlasAlias>& SampleAtlasAliases() {
    static const std::vector<AtlasAlias> aliases = {
        // The season rewards' currency lines: gold, money and the alliance's funds (the
        // alliance's flag).
        {"ui_icon_currency_HC", "IconGold"},
        {"ui_icon_currency_SC", "IconMoney"},
        {"ui_icon_currency_AF", "NavAlliance"},
    };
    return aliases;
}

} // namespace sample_content
