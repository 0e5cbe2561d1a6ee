#pragma once
// The sample's generated pictures: the textures the records and the screens name by asset name
// (the factions' big pictures, the alliance war plate's, the bank's offers, a gear without an
// icon of its own), drawn from their names by a seeded generator (gradients, rings, bars and
// letters of a built-in bitmap font; no outside file). Each is a texture resource under its
// asset name, and the content map declares each name out of any pack (an empty group), so the
// content texture loader finds it with nothing to download and takes it from the resources.
#include "DataFolderWriter.h"
#include "SampleArtNames.h"
#include "SampleLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

struct ArtPicture {
    std::string name; // the asset name the game asks for, and the resource path
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels; // RGBA32, bottom row first
};

// The agents' icon ids (their records' "icon"s, each also its portrait's name) and the
// characters' icon registry that names the portraits (a text resource, declared out of any pack).
inline constexpr const char* kAgentIcons[] = {"agent_mara", "agent_ilya", "agent_noor"};
// The portraits of the characters that are not agents: the one a duel's report shows for an
// opponent's agent without an icon of its own, the objectives' contact, the boss's crew.
inline constexpr const char* kCharacterIcons[] = {"agent_pic_dorin_vaskel", "sorvane"};
inline constexpr const char* kVillainIcons[] = {"boss_guard", "boss_courier", "boss_leader"};
inline constexpr const char* kCharacterRegistry = "Characters/crops";

// The backgrounds' icon registry (what the boss screens and the boss fight show behind their
// target, the "dossier" crop) and the boss's lair, the background the sample boss's record names.
inline constexpr const char* kBackgroundRegistry = "Characters/crops_backgrounds";
inline constexpr const char* kBossLairPicture = "boss_lair";
std::string BackgroundRegistryText();

// The missions' icon registry (the secret operations' cards show each mission's icon from it).
inline constexpr const char* kMissionRegistry = "Missions/crops";
std::string MissionRegistryText();

// The factions' crests (their records' "icon") as the carousel asks for them: a registry of one
// "full" crop of each, declared out of any pack.
inline constexpr const char* kFactionRegistry = "Factions/crops";
std::string FactionRegistryText();

// A mystery box's row shows the portraits its contents name; a box of gear names none, and its
// row shows the crate the row's prefab carries in their place.
ArtPicture MysteryBoxPicture();

// A character's portrait (SampleArtPortraits.cpp): a bust over a ground of its own, every part
// of its look chosen by its icon id, so that the agents one screen shows read as different
// people. A villain wears a mask over red eyes.
struct PortraitLook {
    int32_t ground;     // the backdrop's colour (of 12 hues)
    int32_t backdrop;   // what stands behind: a spotlight, blinds, a skyline, a map's grid, stripes
    int32_t skin;       // of 6 tones
    int32_t hairColour; // black, brown, auburn, blond, grey, red
    int32_t hairStyle;  // short, long, bun, shaved, quiff, bob
    int32_t coat;       // the coat's colour (of 10)
    int32_t coatStyle;  // a trench coat, a turtleneck, a suit and tie, a leather jacket
    int32_t accessory;  // none, glasses, dark glasses, a hat, a beret, a moustache, an earring
};
enum class PortraitKind { Agent, Villain };
PortraitLook PortraitLookOf(const std::string& icon);
ArtPicture PortraitPicture(const std::string& icon, PortraitKind kind = PortraitKind::Agent);

// The items' pictures (SampleArtItems.cpp): the bundle's field radio and the laboratory's
// invisible ink and dead-drop spike, each under its record's icon, which the characters'
// registry names beside the portraits (the item tiles ask it for theirs), whole in every crop;
// 5 to 4 across, as the tiles' picture spot (150 x 120) is.
inline constexpr const char* kFieldRadioIcon = "item_field_radio";
inline constexpr const char* kInvisibleInkIcon = "item_invisible_ink";
inline constexpr const char* kDeadDropIcon = "item_dead_drop";
inline constexpr const char* kItemIcons[] = {kFieldRadioIcon, kInvisibleInkIcon, kDeadDropIcon};
ArtPicture FieldRadioPicture();
ArtPicture InvisibleInkPicture();
ArtPicture DeadDropSpikePicture();

// What an item's picture shows: chosen by a word of its English name ("Night scope", "Lock
// pick 2"), or by its gear class when its name has none the sample draws.
enum class ItemPictureKind {
    Pistol,
    Rifle,
    Knife,
    Car,
    Suit,
    CipherWheel,
    ListeningBug,
    Scope,
    KitBag,
    Camera,
    LockPick,
    Jammer,
    Goggles,
    Keypad,
    SmokePen,
    Grapple,
    Detector,
    Phone,
    Dart,
    Radio,
    GasMask,
    Watch,
};
ItemPictureKind ItemPictureKindOf(const std::string& englishName, const std::string& gearClass);
// The kind in words ("lock pick"), for messages.
const char* ItemPictureKindName(ItemPictureKind kind);
// The kind the sample drew a gear's icon as; false for an icon it draws no gear under.
bool GearIconKind(const std::string& icon, ItemPictureKind& kind);

// A bank pack's picture (SampleArtBank.cpp): a pile of gold that grows with `size` (1 to 3).
ArtPicture GoldPilePicture(const std::string& name, int32_t size);

// The region map's city (under the map's areas), the globe's earth (seas and continents in
// longitude from -180 at the left to 180 and latitude from 90 at the top to -90, as the globe's
// map shader reads it), the boss's lair.
ArtPicture RegionMapPicture();
ArtPicture GlobeMapPicture();
ArtPicture BossLairPicture();

// Shows `picture` on the texture widget of the root's child `child` (a UITexture among its
// components): the child gets a material of the widget shader over the picture, the widget
// refers to it and draws it untinted. False with an error when there is no such widget.
bool ShowPictureOnChild(LayoutNode& root, const std::string& child, const ArtPicture& picture,
                        std::string& error);

// The registry's JSON: each character's portrait in every crop the screens ask for (the whole
// bust or its head and shoulders).
std::string CharacterRegistryText();

// The facilities' buildings, one per facility record (under its icon, and under kFacilityFolder
// and its icon), drawn
// for its kind: an office that earns, a vault, a training hall.
void AddFacilityPictures(std::vector<ArtPicture>& out);

// The alliances' banners (SampleArtBanners.cpp), one a banner icon, each under its icon and
// under kAllianceBannerFolder: a shield or a pennant of two shades with a gold emblem.
void AddAllianceBannerPictures(std::vector<ArtPicture>& out);

// The mission steps' card scenes (SampleArtStatusCards.cpp), one a name of kStatusUpdateScenes,
// as tall as the step card's picture spot is (about 19 to 20): a watcher under a street lamp, a
// safe's dial, a camera over a document.
void AddStatusUpdatePictures(std::vector<ArtPicture>& out);

// Every generated picture, in a fixed order; the same bytes on every run.
const std::vector<ArtPicture>& SampleArtPictures();

// The content map's declarations of the pictures: one empty group a name.
std::string SampleArtDeclarations();

// Appends the pictures as texture resources (class 28, RGBA32, no mip maps).
void AddSampleArtResources(std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& out);

} // namespace sample_content
