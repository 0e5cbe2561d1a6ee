#pragma once
// The frame driver's step, as the application layer runs it on each display-link tick: one
// player-loop pass while the player is not paused, then the quit check. A quit runs the
// clean-up and answers kPlayerStepQuit instead of ending the process; the application layer
// then exits with status 0.

enum PlayerStepResult : int {
    kPlayerStepRan = 0,
    kPlayerStepPaused = 1,
    kPlayerStepSkipped = 2, // the device was lost
    kPlayerStepQuit = 3,
};

PlayerStepResult PlayerLoopStep();
