// The engine's moving-picture textures over the application layer: the camera capture
// serves the webcam texture's capture calls and the video player the movie texture's player
// calls (the engine's `CameraCaptureServices` and `MoviePlayerServices` slots).
#pragma once

class CameraCaptureServices;
class MoviePlayerServices;

CameraCaptureServices& ApplicationCameraCaptureServices();
MoviePlayerServices& ApplicationMoviePlayerServices();
void InstallVideoTextureServices();
void UninstallVideoTextureServices();
