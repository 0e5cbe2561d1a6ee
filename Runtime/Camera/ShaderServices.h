#pragma once
// The camera code's material and shader services (render-object lists, renderer draw
// set-up, GUI textures and blits) answered by the shader system's
// `Ondra::Material` and `Shader`. The camera module installs them at start-up; the
// render-target half of the blit services stays the stand-in's (render textures are not
// built).

class Shader;

// Installs the services into their slots where nothing else is installed.
void InstallCameraShaderServices();
// Resets the slots that still hold them.
void UninstallCameraShaderServices();

// A shader by name the way scripts find one: the script mapper's answer, else the loaded
// shaders; null when none of that name exists.
Shader* FindCameraShader(const char* name);
