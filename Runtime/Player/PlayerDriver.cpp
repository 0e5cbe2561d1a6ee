/*
 * Runs one rendered frame per tick and reads the quit flag afterwards, so a quit requested during
 * the frame is carried out in the same tick.
 */
#include "Player/PlayerDriver.h"

#include "Input/InputManager.h"
#include "Player/Player.h"
#include "Player/PlayerLoop.h"

PlayerStepResult PlayerLoopStep() {
    if (GetPlayerPause() != kPlayerRunning)
        return kPlayerStepPaused;
    const bool ran = PlayerLoop(false, true, nullptr);
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr && input->m_ShouldQuit) {
        PlayerCleanup(true, true);
        RunStaticCleanup();
        return kPlayerStepQuit;
    }
    return ran ? kPlayerStepRan : kPlayerStepSkipped;
}
