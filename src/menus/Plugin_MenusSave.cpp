// Whole XML and JSON documents of the menus, and the persistent-menus file beside the plug-in.
#include "menus/Plugin_Menus.h"

#include "core/Plugin_Locations.h"
#include "core/Qor_Debug.h"
#include "files/QorXMLFiles.h"
#include "files/Qor_Stream.h"
#include "files/Qor_FileKeepUnread.h"
#include "files/StringListFiles.h"
#include "text/StringList.h"


#include <unordered_set>
#include <vector>

namespace {

const ucstring kIndent4 = L"    ";
const ucstring kIndent8 = L"        ";

bool knownFormat(std::int32_t format) { return format == PluginMenuSaveFormatXML || format == PluginMenuSaveFormatJSON; }

void writeLines(const ucstringlist& lines, QorStream* stream) {
    for (const ucstring& line : lines) stream->writeLine(line, StringLineEndingTypeCRLF, StringCharSetUTF8);
}

}  // namespace

void PluginMenus::save(PluginMenuIterator menu, ucstringlist* output, std::int32_t format, bool includeRoot,
                       bool moreItems, const ucstring& indent, PluginMenuWrittenValues values) const {
    if (output == nullptr) {
        MV_DEBUG(std::string("PluginMenus::save: Output is NULL."));
        return;
    }
    if (format == PluginMenuSaveFormatXML) {
        if (!includeRoot) {
            generateXML(menu, output, indent, false, values);
            return;
        }
        output->push_back(L"<MirVel>");
        generateXML(menu, output, indent + kIndent4, false, values);
        output->push_back(L"</MirVel>");
    } else if (format == PluginMenuSaveFormatJSON) {
        if (!includeRoot) {
            generateJSON(menu, output, moreItems, indent, false);
            return;
        }
        output->push_back(L"{\"MirVel\" :");
        output->push_back(indent + kIndent4 + L"[");
        generateJSON(menu, output, moreItems, indent + kIndent8, false);
        output->push_back(L"    ]");
        output->push_back(L"}");
    }
}

void PluginMenus::save(PluginMenuIterator menu, QorStream* stream, std::int32_t format, bool includeRoot,
                       bool moreItems, const ucstring& indent) const {
    if (stream == nullptr) {
        MV_DEBUG(std::string("PluginMenus::save: Stream is NULL."));
        return;
    }
    ucstringlist lines;
    save(menu, &lines, format, includeRoot, moreItems, indent);
    writeLines(lines, stream);
}

namespace {

// The document's lines: the opening lines, the chosen menus, the closing lines. Answers how many
// menus were chosen.
std::size_t documentLines(const PluginMenus& menus, std::int32_t format, bool saveAll, ucstringlist* lines,
                          PluginMenuWrittenValues values = PluginMenuWrittenValues::Effective) {
    if (!knownFormat(format)) return 0;
    const bool xml = format == PluginMenuSaveFormatXML;
    std::vector<PluginMenuIterator> chosen;
    const PluginMenuTree& tree = menus.menuItems();
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu)
        if (saveAll || menu->persistent()) chosen.emplace_back(menu.node);
    if (xml) {
        lines->push_back(L"<MirVel>");
    } else {
        lines->push_back(L"{\"MirVel\" : ");
        lines->push_back(L"    [");
    }
    for (std::size_t at = 0; at < chosen.size(); ++at)
        menus.save(chosen[at], lines, format, false, at + 1 < chosen.size(), xml ? kIndent4 : kIndent8, values);
    if (xml) {
        lines->push_back(L"</MirVel>");
    } else {
        lines->push_back(L"    ]");
        lines->push_back(L"}");
    }
    return chosen.size();
}

}  // namespace

void PluginMenus::save(QorStream* stream, std::int32_t format, bool saveAll) const {
    if (stream == nullptr) {
        MV_DEBUG(std::string("Could not save out menu; stream is NULL."));
        return;
    }
    ucstringlist lines;
    documentLines(*this, format, saveAll, &lines);
    writeLines(lines, stream);
}

void PluginMenus::save(const QorFileRef& fileRef, std::int32_t format, bool saveAll) const {
    ucstringlist lines;
    if (documentLines(*this, format, saveAll, &lines) == 0) return;
    const ucstring failure = stringlistSaveToFile(lines, fileRef, StringLineEndingTypeCRLF, StringCharSetUTF8, false);
    if (!failure.empty()) MV_DEBUG(failure);
}

// ---- The persistent-menus file ----------------------------------------------------------------------

void PluginMenus::setPersistentMenusFolder(const QorFileRef& folder) {
    persistentFolder_ = folder;
    persistentFolderSet_ = true;
}

bool PluginMenus::persistentMenusFile(QorFileRef* outFile) const {
    if (persistentFolderSet_) {
        *outFile = persistentFolder_;
    } else {
        if (!pluginLocation(outFile)) return false;
        outFile->removeLastItem();
    }
    outFile->addItem(PluginPersistentMenusFileName);
    return true;
}

namespace {

// The file is replaced whole: the new document is written beside it and renamed over it, so that a
// failed write keeps every persistent menu of the old file. Each node's own values are written, so
// that what a show copied down is inherited again after the next load. A document that the next
// start could not read back whole is not written.
ucstring replacePersistentFile(const PluginMenus& menus, QorFileRef& file, std::size_t mostBytes) {
    ucstringlist lines;
    if (documentLines(menus, PluginMenuSaveFormatXML, false, &lines, PluginMenuWrittenValues::Own) > 0) {
        const ucstring unreadable = PluginMenus::storeDocumentReadBackFailure(lines, mostBytes);
        if (!unreadable.empty()) return unreadable;
        return stringlistSaveToFile(lines, file, StringLineEndingTypeCRLF, StringCharSetUTF8, false);
    }
    if (file.fileExists(nullptr) && !file.removeFile(nullptr)) return file.errorString();
    return ucstring();
}

}  // namespace

ucstring PluginMenus::keepUnreadPersistentFile(QorFileRef& file) {
    ucstring kept;
    const ucstring failure = qorFileKeepUnreadBeforeRewrite(file, &unkeptPersistentFile_, &kept);
    if (!kept.empty()) MV_DEBUG(L"Persistent menus: the file as it was is kept as " + kept);
    return failure;
}

ucstring PluginMenus::savePersistentMenus() {
    if (persistentMenusHeld()) return ucstring();
    QorFileRef file;
    if (!persistentMenusFile(&file)) return ucstring();
    ucstring failure = keepUnreadPersistentFile(file);
    if (failure.empty()) failure = replacePersistentFile(*this, file, persistentMostBytes_);
    if (!failure.empty()) MV_DEBUG(failure);
    return failure;
}

namespace {

// The line number at the end of a reader's message ("... (Line: 12)"), 0 when it names none.
std::size_t lineNamedBy(const ucstring& message) {
    const std::size_t open = message.rfind(L'(');
    if (open == ucstring::npos || message.back() != L')') return 0;
    const std::size_t colon = message.find(L": ", open);
    if (colon == ucstring::npos) return 0;
    std::size_t number = 0;
    for (std::size_t at = colon + 2; at + 1 < message.size(); ++at) {
        if (message[at] < L'0' || message[at] > L'9') return 0;
        number = number * 10 + static_cast<std::size_t>(message[at] - L'0');
    }
    return number;
}

// The file's text from the given line (counted from 1) to its end.
ucstring textFromLine(const QorFileRef& file, std::size_t first) {
    ucstringlist lines;
    if (first == 0 || !stringlistLoadFromFile(&lines, file).empty() || first > lines.size()) return ucstring();
    ucstringlist rest(lines.begin() + static_cast<std::ptrdiff_t>(first - 1), lines.end());
    return stringlistJoinWithString(rest, L"\r");
}

// A file that did not read cleanly is copied aside, never over an earlier copy, before a rewrite can
// drop what was not read; the reader's errors and the text not read go to the debug log, held until
// the log is switched on when the file is read at load. Answers false when no copy could be kept.
bool keepUnreadPersistentMenus(const QorFileRef& file, const ucstringlist& messages) {
    bool clean = true;
    std::size_t stoppedAt = 0;  // the last line an error names
    for (const ucstring& line : messages) {
        if (line.rfind(L"ERROR", 0) != 0) continue;
        clean = false;
        if (const std::size_t named = lineNamedBy(line)) stoppedAt = named;
        debugOutputWhenOn(__FILE__, __LINE__, L"Persistent menus: " + line);
    }
    if (clean) return true;
    const ucstring path = file.pathAsString(QorFileRefPathStyleWindows);
    ucstring error;
    const ucstring kept = qorFileKeepUnreadCopy(path, &error);
    if (kept.empty()) {
        debugOutputWhenOn(__FILE__, __LINE__,
                          L"Could not keep the persistent-menus file aside; it is not rewritten until a copy is kept: " +
                              error);
    } else {
        debugOutputWhenOn(__FILE__, __LINE__, L"Persistent menus: the file as it was is kept as " + kept);
    }
    const ucstring lost = textFromLine(file, stoppedAt);
    if (!lost.empty())
        debugOutputWhenOn(__FILE__, __LINE__, L"Persistent menus: not loaded from line " + std::to_wstring(stoppedAt) +
                                                  L" on:\r" + lost);
    return !kept.empty();
}

}  // namespace

void PluginMenus::loadPersistentMenus() {
    QorFileRef file;
    if (!persistentMenusFile(&file) || !file.fileExists(nullptr)) return;
    std::unordered_set<const PluginMenuTree::tree_node*> before;
    for (PluginMenuTree::sibling_iterator menu(menuItems_.begin()); menu.node != menuItems_.feet; ++menu)
        before.insert(menu.node);
    ucstringlist messages;
    QorXML xml;
    ucstring unreadable;
    if (qorXMLOpenFile(xml, file, &unreadable, persistentMostBytes_))
        parseXML(&xml, &messages, PluginMenuXMLSource::Store);

    // Each menu read went to the front, so the new menus stand at the front in the reverse of the
    // file's order: turn that block round.
    std::vector<PluginMenuTree::sibling_iterator> read;
    for (PluginMenuTree::sibling_iterator menu(menuItems_.begin());
         menu.node != menuItems_.feet && before.count(menu.node) == 0; ++menu)
        read.push_back(menu);
    for (std::size_t at = 1; at < read.size(); ++at) {
        menuItems_.move_before(read[at - 1], read[at]);
        menuMoved(PluginMenuIterator(read[at].node));
    }

    // A file that could not be read at all is copied aside before its next rewrite, which waits
    // until a copy can be kept; the next start reads it again.
    if (!unreadable.empty())
        debugOutputWhenOn(__FILE__, __LINE__,
                          L"Persistent menus: none loaded; the file could not be read: " + unreadable);
    if (!unreadable.empty() || !keepUnreadPersistentMenus(file, messages))
        unkeptPersistentFile_ = file.pathAsString(QorFileRefPathStyleWindows);
}
