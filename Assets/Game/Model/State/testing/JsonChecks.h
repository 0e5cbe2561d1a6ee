#pragma once
// A check the state tests share: whether Python's strict `json` module accepts a text, so a
// wire form is tested against a reader independent of the codec.

#include <string>

bool PythonAcceptsJson(const std::string& text);
