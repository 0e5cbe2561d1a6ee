#pragma once
// The audio module's calls for clips made from web requests, the streaming-format query and the
// manager's awake. Nothing in the player calls them yet; they are here for the code that will
// (a web request's audio clip). Main thread only.
#include "Core/BaseObject/ObjectTypes.h"

#include <string>

class AudioClip;
class WWW;

// A new clip streaming from the request as it downloads (InitStreamFromURL, not queue-fed);
// null, the clip destroyed, when the request's type cannot be played that way (logged).
AudioClip* CreateAudioClipFromWWW(WWW& request, bool threeD, int streamMode, bool compressed,
                                  int soundType);
// A new clip from a finished request's bytes as Ogg Vorbis, named after the last path
// component of its URL; null, the clip destroyed, when the bytes do not make a sound.
AudioClip* CreateAudioClipFromWWWData(WWW& request);
// Whether a file extension names a type the kit can stream (known and not Ogg Vorbis).
bool IsFormatSupportedForStreaming(const std::string& extension);
// The audio manager's awake (its settings applied); nothing without a manager.
void AwakeAudioManager(AwakeFromLoadMode mode);
