#pragma once
// Confinement of file names that come from serialized files (external references) to the
// folders the persistent manager may open. The normalisation here is purely lexical on POSIX
// paths: unlike the engine's NormalizePath it leaves backslashes and drive-like prefixes
// alone, so the checked name is exactly the name that is opened.
#include <string>

// The engine's current directory (Core/Files/FileUtilities.h), or the process's working
// directory while none is set.
std::string GetEffectiveCurrentDirectory();
// A path unchanged when it begins with "/", otherwise joined to the effective current directory.
std::string MakeConfinedAbsolutePath(const std::string& path);
// Lexical normalisation of an absolute path: removes "." and empty parts, resolves "..".
std::string NormalizeAbsolutePath(const std::string& path);
// True when path (normalised) equals root or lies below it.
bool IsPathUnderRoot(const std::string& path, const std::string& root);
