// The escapes of menu names and values in XML attribute values, written by the XML writer and undone
// by the reader only in documents the store wrote itself (the persistent-menus file, snapshots).
//
// XML 1.0 cannot hold U+0000-U+0008, U+000B, U+000C, U+000E-U+001F, surrogates, U+FFFE and U+FFFF,
// not even as character references, yet quick text and JSON accept them in names and values. The
// writer therefore writes each of them as U+FDD0, the code point in upper-case hexadecimal without
// leading zeros and ";" (U+0001 as U+FDD0 "1;"); U+FDD0 itself, a noncharacter that no one types, is
// written the same way, so that every text reads back unchanged. A submenu or inserted-menu name "-"
// is written as U+FDD0 "2D;", so that the reader does not take it for a separator's name, and white
// space at either end of a name (quick-text tags can leave it there) is escaped, so that the reader's
// trimming keeps it. The reader undoes exactly these escapes, written exactly so; any other U+FDD0
// (without the digits and ";", with other digits, or of another character) stays as it stands.
#pragma once

#include "text/StringFunctions.h"

#include <string_view>

// The text escaped for an attribute value: "&", "<" and "'" as entities; CR, LF and tab as character
// references (raw, an attribute value would read them as blanks); the rest as above.
ucstring menuXMLEscape(const ucstring& text);

// A name (already escaped with encodeSlash) escaped for its attribute; `dashIsName` when the element
// is one whose name "-" the reader refuses or takes for a separator.
ucstring menuXMLEscapeName(const ucstring& encodedName, bool dashIsName);

// Undoes the escapes of an attribute value as the XML reader gave it.
ucstring menuXMLUnescape(ucstring&& text);

// Undoes the escapes of a name as the XML reader gave it, trimmed; `dashIsName` as for the writer.
ucstring menuXMLUnescapeName(ucstring&& trimmedName, bool dashIsName);

// Whether UTF-8 text holds U+FDD0, so that it may need menuXMLUnescape.
bool menuXMLHasEscape(std::string_view utf8);
