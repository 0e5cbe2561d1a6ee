// Short names for the field types of the player-state records, so that each record's field list
// stays one entry per line (a macro argument cannot hold a bare comma).
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"

namespace System::Collections::Generic {
template <class T> class List;
}

namespace Vorn::Tarnwick::Game::Model::State::Types {

namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityList;
using ::Vorn::ClientKit::Reference::EnumIntMap;
using ::Vorn::ClientKit::Reference::RList;
using ::Vorn::ClientKit::Reference::RMap;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;
using ::Vorn::Tarnwick::Game::Model::Enums::Resource;

using IntList = RList<std::int32_t>;
using BoolList = RList<bool>;
using StringList = RList<RString>;
using StatMap = EnumIntMap<CoreStat>;
using ResourceMap = EnumIntMap<Resource>;
using StringFloatMap = RMap<RString, float>;
// The two plain platform collections of the state.
using PlainStringList = ferrox::Ref<System::Collections::Generic::List<RString>>;
using PlainStringMap = ::Vorn::ClientKit::Reference::RHashMap<RString, RString>;

} // namespace Vorn::Tarnwick::Game::Model::State::Types
