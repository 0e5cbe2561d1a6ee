// Assets.Scripts.Model.GameManifest: fixed facts about the game model that the client kit's
// machinery and the game's registrations ask for. No state; every call of polymorphicClasses
// builds a new array.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <vector>

namespace System {
class Type;
}

namespace Assets::Scripts::Model {

class GameManifest final : public System::Object {
    FERROX_CLASS(GameManifest, System::Object)
public:
    GameManifest() = default;

    // "0.0.1": the version text of the game model.
    static ferrox::StringRef currentVersion();
    // "default": the id of the record holding the game's tuning constants.
    static ferrox::StringRef getDefaultConfigurationName();
    // "##robot_": marks the player ids of computer-played opponents (anywhere in the id).
    static ferrox::StringRef robotPrefix();
    // A new array of the model classes whose JSON form names the concrete class, in the list's
    // order. Classes of the list that are not built yet are left out until they are.
    static ferrox::ArrayRef<ferrox::Ref<System::Type>> polymorphicClasses();

    // The same classes as class records, for the serializers' polymorphic bases.
    static std::vector<const ferrox::Class*> PolymorphicBaseClasses();
};

void RegisterManifestClasses(ferrox::Image& image);

} // namespace Assets::Scripts::Model
