#pragma once

// Text operations on '/'-separated paths; none of them touches the file system.

#include <string>
#include <string_view>

// a and b joined with exactly one '/' between them; a when b is empty and b when a is empty.
std::string AppendPathName(std::string_view a, std::string_view b);
// path + "." + extension; the path unchanged when the extension is empty.
std::string AppendPathNameExtension(std::string_view path, std::string_view extension);
// The text after the last '.', empty when there is none or a '/' follows it.
std::string GetPathNameExtension(std::string_view path);
// The text before the last '.'; unchanged when there is none or a '/' follows it.
std::string DeletePathNameExtension(std::string_view path);
// The text after the last '/', the whole path when there is none.
std::string GetLastPathNameComponent(std::string_view path);
// The text before the last '/', empty when there is none.
std::string DeleteLastPathNameComponent(std::string_view path);

// Removes drive, UNC and device roots, turns backslashes into '/', collapses "//", drops "."
// and lets each ".." remove itself and the component before it (whatever that is: a kept ".."
// too, so "../../x" gives "x"). A ".." with nothing before it is dropped when `relative` is
// true (the result can then never leave the folder it is joined to) and when the path starts
// at '/' (nothing is above the root); otherwise it is kept. With `relative` true the result
// never starts with '/'. A trailing '/' is kept.
std::string NormalizePath(std::string_view path, bool relative);

// Joins a name that comes from outside (a downloaded or stored file name) to the folder it
// belongs in: the name is normalised as relative first, so the result always lies inside the
// folder. Empty when nothing of the name is left.
std::string AppendPathNameInsideFolder(std::string_view folder, std::string_view outsideName);
