#pragma once
// The built-in skin "GameSkin/GameSkin.guiskin": a script behaviour of the engine image's
// OndraEngine.GUISkin holding the default font, the skin's twenty styles and its editing
// settings, with the script asset "GUISkin" it is bound to.

#include "DataFolderWriter.h"

namespace data_folder_writer {

inline constexpr int32_t kBuiltinSkinID = 11000;
inline constexpr int32_t kBuiltinSkinScriptID = 12001;

// The script asset "GUISkin" (class OndraEngine.GUISkin of "OndraEngine.dll") at 12001.
void AddBuiltinSkinScript(const DataFolderSpec::CreateObject& create);

// The skin behaviour at 11000, written in the form the engine's script-field reader takes for
// OndraEngine.GUISkin. Its bytes are made when the file is written: the skin is left out when
// the default font (10102) or the script asset is not in the file, so the engine falls back to
// its default styles.
BuiltinObject BuiltinSkinObject();

} // namespace data_folder_writer
