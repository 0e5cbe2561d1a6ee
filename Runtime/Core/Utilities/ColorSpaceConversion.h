#pragma once
// sRGB <-> linear for colour properties (callers decide whether alpha is converted). Values
// above 1 follow the plain power curve so that bright colours survive the round trip.

float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
