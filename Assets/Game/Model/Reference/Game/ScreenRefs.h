// Vorn.Tarnwick.Game.Model.Reference.Game: landing-page banners and help texts.
#pragma once

#include "Game/Model/Reference/ReferenceClasses.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Game {

using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::Tarnwick::Game::Model::Enums::HelpTextLink;
using ::Vorn::Tarnwick::Game::Model::Enums::LPBannerType;

// titleId and subtitleId hold string ids, not display text; the getters of BannerRef turn them
// into text. The getters and setters use these two names directly, so renaming either row means
// changing them as well.
#define VORN_BANNERREF_FIELDS(F)                                                                   \
    F(RString, titleId, "")                                                                        \
    F(RString, subtitleId, "")                                                                     \
    F(RString, backgroundImage, "")                                                                \
    F(RString, foregroundImage, "")                                                                \
    F(LPBannerType, bannerType, LPBannerType::QLab)                                                \
    F(RString, contentId, "")

class BannerRef : public EntityRef {
    FERROX_CLASS(BannerRef, EntityRef)
public:
    VORN_BANNERREF_FIELDS(VORN_ENTITY_DECLARE)
    BannerRef() = default;
    // Separate from the C++ constructor: the defaulted one runs only the base constructor and
    // member initialisers and does not call this method.
    void Ctor();
    // Looks the text up on every call and stores nothing, so a changed titleId shows in the next
    // read.
    RString get_title() { return ResolveString(titleId); }
    // Stores its argument as the id, not as finished text: after set_title("x"), get_title returns
    // ResolveString("x"). The parameter is taken by value and moved, which saves a second copy.
    void set_title(RString value) { titleId = std::move(value); }
    RString get_subtitle() { return ResolveString(subtitleId); }
    void set_subtitle(RString value) { subtitleId = std::move(value); }
};

#define VORN_HELPSECTIONREF_FIELDS(F) F(std::int32_t, sortOrder, 0)

class HelpSectionRef : public EntityRef {
    FERROX_CLASS(HelpSectionRef, EntityRef)
public:
    VORN_HELPSECTIONREF_FIELDS(VORN_ENTITY_DECLARE)
    HelpSectionRef() = default;
    void Ctor();
};

// The section is held twice, as the id sectionId and as the reference section, which starts as
// kAbsent. The sortOrder here is the text's own and is independent of the one in HelpSectionRef.
#define VORN_HELPTEXTREF_FIELDS(F)                                                                 \
    F(RString, sectionId, "")                                                                      \
    F(ferrox::Ref<HelpSectionRef>, section, kAbsent)                                               \
    F(std::int32_t, sortOrder, 0)                                                                  \
    F(HelpTextLink, link, kAbsent)

class HelpTextRef : public EntityRef {
    VORN_ENTITY_BODY(HelpTextRef, EntityRef, VORN_HELPTEXTREF_FIELDS)
};

} // namespace Vorn::Tarnwick::Game::Model::Reference::Game
