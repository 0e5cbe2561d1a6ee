#pragma once
// The screens' text inputs made to work by touch: each input shows its value on the label of its
// own object, and a tap on its field gives it the focus (the box the event camera hits over the
// field, as its place gives it, and the behaviour that focuses the input on its object).
#include "SampleViewPrefab.h"

#include <string>

namespace sample_content {

// Each input under `node` (at `path`, "" for the root) shows its value on the label of its own
// object: its stored label (its first field) refers to that label.
void ShowInputsOnTheirLabels(LayoutNode& node, const std::string& path);

// Each input field of `declared` in `prefab` (built from it) takes the focus from a tap; its box
// is as large as the field's place (the declaration's, or its layout file's). False, with the
// error, when the prefab lacks an input's object or the layout file does not read.
bool MakeInputsFocusable(ViewPrefab& prefab, const ViewPrefabDeclaration& declared,
                         std::string& error);

// The button named `button` in `prefab` submits the input named `input` when clicked: its click
// list holds one saved delegate naming the input and its "Submit". False, with the error, when
// either is missing or the button already has callbacks.
bool SubmitInputOnClick(ViewPrefab& prefab, const std::string& button, const std::string& input,
                        std::string& error);

} // namespace sample_content
