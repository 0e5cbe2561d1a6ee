// The screens' picture fixture: the engine booted with the game's whole script image and the
// OpenGL ES 3.0 device on a headless display of the player's size (Mesa's software rasteriser),
// the sample content written by the sample tool and read back from "sharedassets0.assets", and
// the scene layout's prefab instantiated as the player shows it: a screen prefab goes under its
// "UI2D" root and is drawn by its UI cameras. A capture renders the cameras and takes the frame
// through the engine's screen capture (the application layer's backend), as the player's
// -screenshot does, into a PNG file.
#pragma once

#include "engine-api/testing/EngineApiTest.h"

#include <filesystem>
#include <string>
#include <vector>

class GameObject;
class Transform;

namespace Screenshots {

// The player's display as the game shows it (landscape): what scripts/run's headless player
// draws into.
inline constexpr int kScreenWidth = 1334;
inline constexpr int kScreenHeight = 750;

class ScreenshotTest : public EngineApiTest {
public:
    // A new instance of the sample prefab under "UI2D", as the prefab factory makes one, left to
    // whoever adopts it (a dialog's items go under the dialog); null when it does not exist.
    static GameObject* Spawn(const std::string& path);
    // Runs `frames` frames of the player's loop (for a variant that acts once its widgets have
    // laid themselves out and made their draw calls). Like every frame before a capture they
    // skip the render step's drawing: only a capture draws.
    static void RunFrames(int frames);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // A new instance of the sample prefab at the resource path (any case), placed under "UI2D"
    // at the origin. Null, with a failure recorded, when it does not exist.
    GameObject* Show(const std::string& path);
    // Runs `frames` undrawn frames (widgets lay themselves out on their first ones), then renders
    // the cameras and captures the frame into `<work folder>/<name>.png`; returns that path.
    std::string Capture(const std::string& name, int frames = 4);
    // Makes the display, the window and the size scripts read `width` x `height` pixels (the
    // cases of another shape); the player's size again after each test.
    static bool UseScreenSize(int width, int height);
    // The work folder of the program (removed at the end unless a test failed).
    static std::filesystem::path WorkFolder() { return s_Root; }

    static inline std::filesystem::path s_Root;
    static inline std::string s_Error;
    static inline bool s_Ready = false;
    static inline GameObject* s_Layout = nullptr;
    static inline Transform* s_UI2D = nullptr;
    static inline bool s_Failed = false;
    std::vector<GameObject*> shown;
};

} // namespace Screenshots
