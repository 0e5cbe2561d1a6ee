#include "Classes/GameScriptImage.h"

#include "Services/Registry/GameClasses.h"

// The game's composition: every class of the game image, the registration classes last, so
// the process-wide container (made when the first scene's level start asks for its
// injections) runs the game's registrations after its neighbours'.
void RegisterGameScriptClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Registry::RegisterGameClasses(image);
}
