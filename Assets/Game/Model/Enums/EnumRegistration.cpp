/*
 * Registers each enumeration named in the model and effect lists with the runtime by expanding the
 * lists into one RegisterNamed call per entry, so a new list entry is registered without a change
 * here.
 */
#include "Game/Model/Enums/EnumRegistration.h"

#include "Game/Model/Effects/EffectEnums.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model {

// Turns E(Rare, 2) into {"Rare", 2}, so the recorded name is exactly the spelling used in the
// list.
#define VORN_ENUM_CONSTANT(name_, value_) {#name_, value_},

namespace {
template <class E>
void RegisterNamed(ferrox::Image& image, const char* ns, const char* name,
                   std::initializer_list<ferrox::corlib::EnumConstant> constants) {
    ferrox::RegisterEnum<E>(image, ns, name);
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<E>(), constants);
}
} // namespace

void RegisterModelEnums(ferrox::Image& image) {
// Pastes the name onto VORN_ENUM_, so Rarity takes its constants from VORN_ENUM_Rarity.
#define VORN_REGISTER_MODEL_ENUM(Name_)                                                            \
    RegisterNamed<Enums::Name_>(image, "Vorn.Tarnwick.Game.Model.Enums", #Name_,                   \
                                {VORN_ENUM_##Name_(VORN_ENUM_CONSTANT)});
    VORN_MODEL_ENUMS(VORN_REGISTER_MODEL_ENUM)
#undef VORN_REGISTER_MODEL_ENUM
#define VORN_REGISTER_EFFECT_ENUM(Name_)                                                           \
    RegisterNamed<Effects::Name_>(image, "Vorn.Tarnwick.Game.Model.Effects", #Name_,               \
                                  {VORN_ENUM_##Name_(VORN_ENUM_CONSTANT)});
    VORN_EFFECT_ENUMS(VORN_REGISTER_EFFECT_ENUM)
#undef VORN_REGISTER_EFFECT_ENUM
}

} // namespace Vorn::Tarnwick::Game::Model
