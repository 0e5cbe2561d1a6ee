// Sprite names the views write by their own convention (a currency's icon by its code), each
// shown as one of the atlas's drawn pictures.
#include "SampleAtlas.h"

namespace sample_content {

const std::vector<AtlasAlias>& SampleAtlasAliases() {
    static const std::vector<AtlasAlias> aliases = {
        // The bundle dialog's gain lines name their currencies' and refills' icons.
        {"ui_icon_plain_hc", "ui_icon_currency_HC"},
        {"ui_icon_plain_sc", "ui_icon_currency_SC"},
        {"ui_icon_plain_class_funds", "ui_icon_currency_CF"},
        {"ui_icon_plain_energy", "IconPvpEnergy"},
        {"ui_icon_plain_stamina", "IconEnergy"},
    };
    return aliases;
}

} // namespace sample_content
