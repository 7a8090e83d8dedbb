// The words of the menu formats for modifier keys, text styles and marks, read and written.
#pragma once

#include "text/StringFunctions.h"

#include <cstdint>

// 0 for exactly NONE; else the sum of SHIFT 1, CTRL 2, OPT or ALT 4 and CMD 8 found anywhere in the
// text (trimmed, ASCII upper-cased): "shift+ctrl", "ShiftCtrl" and "CTRL SHIFT" all give 3.
std::int16_t menuModifiersFromTokens(const ucstring& text);
// 0 for exactly NONE; else BOLD 1, ITALIC 2 and UNDERLINE 4 found anywhere in the text.
std::int16_t menuStyleFromTokens(const ucstring& text);
// CHECK 1, BULLET 2, DIAMOND 3 (the whole text); anything else 0.
std::int16_t menuMarkFromToken(const ucstring& text);

// "shift", "ctrl", "opt", "cmd" for the bits set, in that order, joined with "+".
ucstring menuModifiersToTokens(std::int16_t modifiers);
// "bold", "italic", "underline" for the bits set, joined with "+".
ucstring menuStyleToTokens(std::int16_t style);
// "check", "bullet" or "diamond"; empty for any other mark.
ucstring menuMarkToToken(std::int16_t mark);
