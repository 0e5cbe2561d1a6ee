#pragma once
// Path helpers of the persistence library (engine current directory, absolute and normalised
// paths, regular-file test).
#include <string>

// The engine's current directory; the process's working directory until set.
const std::string& GetPersistenceCurrentDirectory();
void SetPersistenceCurrentDirectory(const std::string& directory);
// A path unchanged when it begins with "/", otherwise joined to the current directory.
std::string MakeAbsolutePath(const std::string& path);
// Lexical normalisation of an absolute path: removes "." and empty parts, resolves "..".
std::string NormalizeAbsolutePath(const std::string& path);
// True when path (normalised) equals root or lies below it.
bool IsPathUnderRoot(const std::string& path, const std::string& root);
bool IsRegularFile(const std::string& path);
std::string ToLowerASCII(const std::string& text);
