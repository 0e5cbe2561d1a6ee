#pragma once
// The names the sample's records give its generated pictures and icons, shared by the catalogue
// that names them and the art that draws them under those names.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace sample_content {

// The player classes' families, in the order a class's tag chooses them ("tag_<n>": family n
// modulo three): the catalogue's key of their names ("IDS_<name>_<rank>"), the picture their
// classes show on the class shop's plates ("<art>_<rank>", the record's "art") and the atlas
// sprite of their icon (the record's "icon"). Each family has pictures for kPlayerClassRanks.
struct PlayerClassFamily {
    const char* name;
    const char* art;
    const char* icon;
};
inline constexpr PlayerClassFamily kPlayerClassFamilies[] = {
    {"INFILTRATOR", "class_infiltrator", "IconStealth"},
    {"ANALYST", "class_analyst", "IconAP"},
    {"HANDLER", "class_handler", "IconDefence"}};
inline constexpr int32_t kPlayerClassRanks = 2;
// The picture of the family's class of that rank (from 1).
inline std::string PlayerClassArt(size_t family, int32_t rank) {
    return std::string(kPlayerClassFamilies[family % std::size(kPlayerClassFamilies)].art) + "_" +
           std::to_string(rank);
}

// The icon of a gear record without one ("<id>_icon"): the picture its rows show, drawn for its
// gear class and rarity.
inline std::string GearIcon(const std::string& gearId) {
    return gearId + "_icon";
}

// The factions' big pictures: their records' "bigIcon" (the opening's cards show them).
inline constexpr const char* kFactionPictures[] = {"love", "duty", "tech", "death"};

// The icon of a faction record without one ("<id>_crest"): its crest, which the factions
// screen's carousel and its assistance dialog show.
inline std::string FactionCrest(const std::string& factionId) {
    return factionId + "_crest";
}

// The icon of a facility record without one ("<id>_building"): the building its card, its
// details and its upgrade's notice show (the screens look for it in the facilities' folder,
// kFacilityFolder).
inline constexpr const char* kFacilityFolder = "Facilities/";
inline std::string FacilityIcon(const std::string& facilityId) {
    return facilityId + "_building";
}

// The alliances' banners: their records' "icon"s, in the order a founder pages through them
// (the first that of an alliance that has chosen none). The alliance screens look for a
// banner's picture in kAllianceBannerFolder; each is drawn from its place in this list.
inline constexpr const char* kAllianceBannerFolder = "Banners/";
inline constexpr const char* kAllianceBannerIcons[] = {
    "ui_alliance_logo_0001", "ui_alliance_logo_0002", "ui_alliance_logo_0003",
    "ui_alliance_logo_0004", "ui_alliance_logo_0005", "ui_alliance_logo_0006"};

// The scenes a mission step's card shows (SampleArtStatusCards.cpp): every status update
// record gets one as its "icon", by the number its id ends in ("su_<n>": scene n modulo three;
// "su_empty" the first), so the card that a step deals shows a picture of the step's work. The
// cards load each as a plain texture by that name.
inline constexpr const char* kStatusUpdateScenes[] = {"su_street_watch", "su_safe_crack",
                                                      "su_photo_intel"};
inline std::string StatusUpdateIcon(const std::string& statusUpdateId) {
    size_t number = 0;
    const size_t digits = statusUpdateId.find_last_not_of("0123456789") + 1;
    for (size_t i = digits; i < statusUpdateId.size(); ++i)
        number = (number * 10 + size_t(statusUpdateId[i] - '0')) % std::size(kStatusUpdateScenes);
    return kStatusUpdateScenes[number];
}

// The crate a gear box's row shows (see MysteryBoxPicture).
inline constexpr const char* kMysteryBoxPicture = "mbox_crate";

} // namespace sample_content
