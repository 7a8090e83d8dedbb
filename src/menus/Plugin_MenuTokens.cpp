/*
 * Converts between the words of the menu formats and the values for modifier keys, text styles and
 * marks. The readers normalize the text with stringNormalize and search for each word anywhere in
 * it, so words may come in any order and with any separators between them. The writers go the
 * other way, emitting a lower-case word for each set bit in a fixed order, joined with "+".
 */
#include "menus/Plugin_MenuTokens.h"

#include "menus/Plugin_MenuItem.h"

namespace {

// A plain substring search, so a word counts wherever it appears in the text, even inside a longer
// word.
bool contains(const ucstring& text, const wchar_t* word) { return text.find(word) != ucstring::npos; }

void appendWord(ucstring& out, const wchar_t* word) {
    // "+" goes only between words: one set bit gives "shift" alone, and no set bits give an empty
    // text.
    if (!out.empty()) out += L'+';
    out += word;
}

}  // namespace

std::int16_t menuModifiersFromTokens(const ucstring& text) {
    const ucstring tokens = stringNormalize(text);
    // Only the whole text "NONE" returns here; an empty or unknown text also ends with 0, since no
    // word is found in it.
    if (tokens == L"NONE") return 0;
    std::int16_t result = 0;
    if (contains(tokens, L"SHIFT")) result |= PluginMenuModifierShift;
    if (contains(tokens, L"CTRL")) result |= PluginMenuModifierCtrl;
    // OPT and ALT set the same bit, so "alt" read in is written back as "opt".
    if (contains(tokens, L"OPT") || contains(tokens, L"ALT")) result |= PluginMenuModifierOpt;
    if (contains(tokens, L"CMD")) result |= PluginMenuModifierCmd;
    return result;
}

std::int16_t menuStyleFromTokens(const ucstring& text) {
    const ucstring tokens = stringNormalize(text);
    if (tokens == L"NONE") return 0;
    std::int16_t result = 0;
    if (contains(tokens, L"BOLD")) result |= PluginMenuStyleBold;
    if (contains(tokens, L"ITALIC")) result |= PluginMenuStyleItalic;
    if (contains(tokens, L"UNDERLINE")) result |= PluginMenuStyleUnderline;
    return result;
}

std::int16_t menuMarkFromToken(const ucstring& text) {
    const ucstring token = stringNormalize(text);
    if (token == L"CHECK") return PluginMenuMarkCheck;
    if (token == L"BULLET") return PluginMenuMarkBullet;
    if (token == L"DIAMOND") return PluginMenuMarkDiamond;
    return PluginMenuMarkNone;
}

ucstring menuModifiersToTokens(std::int16_t modifiers) {
    ucstring out;
    if (modifiers & PluginMenuModifierShift) appendWord(out, L"shift");
    if (modifiers & PluginMenuModifierCtrl) appendWord(out, L"ctrl");
    if (modifiers & PluginMenuModifierOpt) appendWord(out, L"opt");
    if (modifiers & PluginMenuModifierCmd) appendWord(out, L"cmd");
    return out;
}

ucstring menuStyleToTokens(std::int16_t style) {
    ucstring out;
    if (style & PluginMenuStyleBold) appendWord(out, L"bold");
    if (style & PluginMenuStyleItalic) appendWord(out, L"italic");
    if (style & PluginMenuStyleUnderline) appendWord(out, L"underline");
    return out;
}

ucstring menuMarkToToken(std::int16_t mark) {
    switch (mark) {
        case PluginMenuMarkCheck: return L"check";
        case PluginMenuMarkBullet: return L"bullet";
        case PluginMenuMarkDiamond: return L"diamond";
        // Mark none and any unknown mark both give the empty text, which menuMarkFromToken reads
        // back as PluginMenuMarkNone.
        default: return ucstring();
    }
}
