// Whole XML and JSON documents of the menus, and the persistent-menus file beside the plug-in.
#include "menus/Plugin_Menus.h"

#include "core/Plugin_Locations.h"
#include "core/Qor_Debug.h"
#include "files/QorXMLFiles.h"
#include "files/Qor_Stream.h"
#include "files/Qor_FileKeepUnread.h"
#include "menus/Plugin_MenuTreeCopy.h"
#include "files/StringListFiles.h"
#include "text/StringList.h"


#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Constant-initialized: the store reads the persistent menus while the library's statics are made.
constexpr const wchar_t* kIndent4 = L"    ";
constexpr const wchar_t* kIndent8 = L"        ";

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

// The chosen menus, every one (saveAll) or the persistent ones, in store order.
std::vector<PluginMenuIterator> chosenMenus(const PluginMenus& menus, bool saveAll) {
    std::vector<PluginMenuIterator> chosen;
    const PluginMenuTree& tree = menus.menuItems();
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu)
        if (saveAll || menu->persistent()) chosen.emplace_back(menu.node);
    return chosen;
}

// The document's lines: the opening lines, the chosen menus, the closing lines.
void documentLinesOf(const PluginMenus& menus, std::int32_t format, const std::vector<PluginMenuIterator>& chosen,
                     ucstringlist* lines, PluginMenuWrittenValues values) {
    const bool xml = format == PluginMenuSaveFormatXML;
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
}

// The whole document; answers how many menus were chosen.
std::size_t documentLines(const PluginMenus& menus, std::int32_t format, bool saveAll, ucstringlist* lines,
                          PluginMenuWrittenValues values = PluginMenuWrittenValues::Effective) {
    if (!knownFormat(format)) return 0;
    const std::vector<PluginMenuIterator> chosen = chosenMenus(menus, saveAll);
    documentLinesOf(menus, format, chosen, lines, values);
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

// A digest of a document's lines, to tell whether the file holds what a rewrite would write.
std::uint64_t documentDigest(const ucstringlist& lines) {
    std::uint64_t digest = 14695981039346656037ull;
    auto mix = [&digest](std::uint64_t unit) {
        digest ^= unit;
        digest *= 1099511628211ull;
    };
    for (const ucstring& line : lines) {
        for (const wchar_t c : line) mix(static_cast<std::uint32_t>(c));
        mix(0x110000);  // no code point: the line's end
    }
    return digest;
}

// The persistent-menus document: each node's own values, so that what a show copied down is
// inherited again after the next load.
ucstringlist persistentDocument(const PluginMenus& menus, const std::vector<PluginMenuIterator>& chosen) {
    ucstringlist lines;
    documentLinesOf(menus, PluginMenuSaveFormatXML, chosen, &lines, PluginMenuWrittenValues::Own);
    return lines;
}

// The file is replaced whole: the new document is written beside it and renamed over it, so that a
// failed write keeps every persistent menu of the old file. A document that the next start could
// not read back whole is not written. Without a persistent menu the file is removed. After a
// failure the file is as it was.
ucstring replacePersistentFile(const ucstringlist& lines, std::size_t menuCount, QorFileRef& file,
                               std::size_t mostBytes) {
    if (menuCount > 0) {
        const ucstring unreadable = PluginMenus::storeDocumentReadBackFailure(lines, mostBytes);
        if (!unreadable.empty()) return unreadable;
        return stringlistSaveToFile(lines, file, StringLineEndingTypeCRLF, StringCharSetUTF8, false);
    }
    if (file.fileExists(nullptr) && !file.removeFile(nullptr)) return file.errorString();
    return ucstring();
}

// Whether the file holds the document (no file for a document without menus).
bool fileHolds(QorFileRef& file, const ucstringlist& lines, std::size_t menuCount) {
    if (!file.fileExists(nullptr)) return menuCount == 0;
    ucstringlist held;
    return stringlistLoadFromFile(&held, file).empty() && held == lines;
}

}  // namespace

ucstring PluginMenus::keepUnreadPersistentFile(QorFileRef& file) {
    ucstring kept;
    const ucstring failure = qorFileKeepUnreadBeforeRewrite(file, &unkeptPersistentFile_, &kept);
    if (!kept.empty()) MV_DEBUG(L"Persistent menus: the file as it was is kept as " + kept);
    if (unkeptPersistentFile_.empty()) {
        persistentFileUnloaded_ = false;
        sessionMenuNames_.clear();
    }
    return failure;
}

ucstring PluginMenus::savePersistentMenus() {
    if (persistentMenusHeld()) return ucstring();
    QorFileRef file;
    if (!persistentMenusFile(&file)) return ucstring();
    readUnloadedPersistentFile(file);
    ucstring failure = keepUnreadPersistentFile(file);
    if (failure.empty()) {
        const std::vector<PluginMenuIterator> chosen = chosenMenus(*this, false);
        const ucstringlist lines = persistentDocument(*this, chosen);
        failure = replacePersistentFile(lines, chosen.size(), file, persistentMostBytes_);
        if (failure.empty()) persistentOnDisk_ = documentDigest(lines);
    }
    if (!failure.empty()) MV_DEBUG(failure);
    return failure;
}

ucstring PluginMenus::savePersistentMenusWhenChanged() {
    if (persistentMenusHeld()) return ucstring();
    QorFileRef file;
    if (!persistentMenusFile(&file)) return ucstring();
    readUnloadedPersistentFile(file);
    const std::vector<PluginMenuIterator> chosen = chosenMenus(*this, false);
    if (persistentFileUnloaded_) {
        // Never rewritten from a store that could not read it: the next start reads it as it is,
        // which lacks only what this session defined as persistent.
        if (chosen.empty()) return ucstring();
        const ucstring failure = L"The file could not be read, so the menus were not written into it.";
        MV_DEBUG(failure);
        return failure;
    }
    const ucstringlist lines = persistentDocument(*this, chosen);
    const std::uint64_t digest = documentDigest(lines);
    if (persistentOnDisk_ ? *persistentOnDisk_ == digest : fileHolds(file, lines, chosen.size())) {
        persistentOnDisk_ = digest;
        return ucstring();
    }
    return savePersistentMenus();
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

// The file's lines, read once when first asked for (none when it cannot be read).
class FileLines {
public:
    explicit FileLines(const QorFileRef& file) : file_(file) {}
    // The text from the given line (counted from 1) to the end, or of that line alone.
    ucstring from(std::size_t first, bool toTheEnd) {
        if (first == 0) return ucstring();
        if (!loaded_) {
            loaded_ = true;
            if (!stringlistLoadFromFile(&lines_, file_).empty()) lines_.clear();
        }
        if (first > lines_.size()) return ucstring();
        const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(first - 1);
        if (!toTheEnd) return stringTrim(*begin);
        return stringlistJoinWithString(ucstringlist(begin, lines_.end()), L"\r");
    }

private:
    const QorFileRef& file_;
    ucstringlist lines_;
    bool loaded_ = false;
};

void logPersistent(const ucstring& line) { debugOutputWhenOn(__FILE__, __LINE__, L"Persistent menus: " + line); }

// Tells in the debug log the reader's errors and the elements it passed over; answers whether the
// file did not read whole, with the text not read from where the reading stopped in *lost.
bool logWhatWasNotLoaded(FileLines& text, const PluginMenus::PersistentFileRead& read, ucstring* lost) {
    std::vector<std::size_t> passedOver(read.passedOver.begin(), read.passedOver.end());
    std::size_t stoppedAt = 0;  // the last line an error names
    bool errors = false;
    for (const ucstring& line : read.messages) {
        if (line.rfind(L"ERROR", 0) == 0) {
            errors = true;
            if (const std::size_t named = lineNamedBy(line)) stoppedAt = named;
            logPersistent(line);
        } else if (line.rfind(L"Unknown Tag", 0) == 0) {
            passedOver.push_back(lineNamedBy(line));
        }
    }
    std::sort(passedOver.begin(), passedOver.end());
    passedOver.erase(std::unique(passedOver.begin(), passedOver.end()), passedOver.end());
    for (const std::size_t line : passedOver)
        logPersistent(L"not loaded, line " + std::to_wstring(line) + L": " + text.from(line, false));
    if (!errors) stoppedAt = static_cast<std::size_t>(read.stoppedAt);
    if (ucstring rest = text.from(stoppedAt, true); !rest.empty())
        *lost = L"not loaded from line " + std::to_wstring(stoppedAt) + L" on:\r" + rest;
    return errors || !passedOver.empty() || read.stoppedAt > 0;
}

// A file that did not read whole is copied aside, never over an earlier copy, before a rewrite can
// drop what was not read, and the debug log tells what was not loaded (held until the log is
// switched on when the file is read at load). Answers false when no copy could be kept.
bool keepUnreadPersistentMenus(const QorFileRef& file, const PluginMenus::PersistentFileRead& read) {
    FileLines text(file);
    ucstring lost;
    if (!logWhatWasNotLoaded(text, read, &lost)) return true;
    ucstring error;
    const ucstring kept = qorFileKeepUnreadCopy(file.pathAsString(QorFileRefPathStyleWindows), &error);
    if (kept.empty()) {
        debugOutputWhenOn(__FILE__, __LINE__,
                          L"Could not keep the persistent-menus file aside; it is not rewritten until a copy is kept: " +
                              error);
    } else {
        logPersistent(L"the file as it was is kept as " + kept);
    }
    if (!lost.empty()) logPersistent(lost);
    return !kept.empty();
}

// The line of the first element after the reader stopped, or of a failure there; 0 when the
// document ended with its root.
std::int32_t lineAfterTheStop(QorXML& xml) {
    while (xml.readNext())
        if (xml.type() == QorXMLNodeTypeElement) return std::max<std::int32_t>(xml.lineNumber(), 1);
    return xml.errorString().empty() ? 0 : std::max<std::int32_t>(xml.lineNumber(), 1);
}

}  // namespace

bool PluginMenus::readPersistentFile(const QorFileRef& file, PersistentFileRead* read) {
    std::unordered_set<const PluginMenuTree::tree_node*> before;
    for (PluginMenuTree::sibling_iterator menu(menuItems_.begin()); menu.node != menuItems_.feet; ++menu)
        before.insert(menu.node);
    QorXML xml;
    if (!qorXMLOpenFile(xml, file, &read->unreadable, persistentMostBytes_)) return false;
    struct PassedOver {
        PluginMenus& menus;
        ~PassedOver() { menus.passedOverLines_ = nullptr; }
    } passedOver{*this};
    passedOverLines_ = &read->passedOver;
    parseXML(&xml, &read->messages, PluginMenuXMLSource::Store);
    read->stoppedAt = lineAfterTheStop(xml);

    // Each menu read went to the front, so the new menus stand at the front in the reverse of the
    // file's order: turn that block round.
    std::vector<PluginMenuTree::sibling_iterator> menus;
    for (PluginMenuTree::sibling_iterator menu(menuItems_.begin());
         menu.node != menuItems_.feet && before.count(menu.node) == 0; ++menu)
        menus.push_back(menu);
    for (std::size_t at = 1; at < menus.size(); ++at) {
        menuItems_.move_before(menus[at - 1], menus[at]);
        menuMoved(PluginMenuIterator(menus[at].node));
    }
    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) read->menus.emplace_back(menu->node);
    return true;
}

namespace {

std::vector<PluginMenuIterator> persistentOnly(const std::vector<PluginMenuIterator>& menus) {
    std::vector<PluginMenuIterator> chosen;
    for (const PluginMenuIterator& menu : menus)
        if (menu->persistent()) chosen.push_back(menu);
    return chosen;
}

}  // namespace

void PluginMenus::loadPersistentMenus() {
    QorFileRef file;
    if (!persistentMenusFile(&file)) return;
    if (!file.fileExists(nullptr)) {
        persistentOnDisk_ = documentDigest(persistentDocument(*this, {}));
        return;
    }
    PersistentFileRead read;
    if (!readPersistentFile(file, &read)) {
        // Nothing loaded: the file is read again before its next rewrite.
        logPersistent(L"none loaded; the file could not be read: " + read.unreadable);
        unkeptPersistentFile_ = file.pathAsString(QorFileRefPathStyleWindows);
        persistentFileUnloaded_ = true;
        sessionMenuNames_.clear();
        persistentOnDisk_.reset();
        return;
    }
    persistentOnDisk_ = documentDigest(persistentDocument(*this, persistentOnly(read.menus)));
    if (!keepUnreadPersistentMenus(file, read)) unkeptPersistentFile_ = file.pathAsString(QorFileRefPathStyleWindows);
}

void PluginMenus::readUnloadedPersistentFile(QorFileRef& file) {
    if (!persistentFileUnloaded_) return;
    if (!file.fileExists(nullptr)) {  // gone: there is nothing to keep
        persistentFileUnloaded_ = false;
        sessionMenuNames_.clear();
        unkeptPersistentFile_.clear();
        persistentOnDisk_ = documentDigest(persistentDocument(*this, {}));
        return;
    }
    PluginMenus scratch;
    scratch.setPersistentMenusMostBytes(persistentMostBytes_);
    PersistentFileRead read;
    if (!scratch.readPersistentFile(file, &read)) {
        // Still unreadable: it is copied aside before a rewrite, as a file that did not read whole.
        logPersistent(L"the file still could not be read: " + read.unreadable);
        return;
    }
    // The file's menus go behind the session's, where the load would have put them, except those of
    // a name whose menu this session replaced or deleted. One of a name the session holds otherwise is
    // left out too: the file is kept aside before the rewrite drops it. The joining menus are all chosen
    // before any is added, so that one name index answers every look-up (the reader leaves no two menus
    // of one name in the file's).
    persistentOnDisk_ = documentDigest(persistentDocument(scratch, persistentOnly(read.menus)));
    bool leftOut = false;
    std::vector<PluginMenuIterator> joining;
    for (const PluginMenuIterator& menu : read.menus) {
        if (sessionMenuNames_.count(menu->userName()) != 0) continue;
        bool inStore = false;
        findMenu(menu->userName(), &inStore);
        if (!inStore) {
            joining.push_back(menu);
        } else if (menu->persistent()) {
            logPersistent(L"not joined, a menu of that name stands in the session: " + menu->userName());
            leftOut = true;
        }
    }
    PluginMenuTree& tree = mutableMenuItems();
    for (const PluginMenuIterator& menu : joining) appendMenuCopy(tree, menu);
    persistentFileUnloaded_ = false;
    sessionMenuNames_.clear();
    unkeptPersistentFile_.clear();
    if (!keepUnreadPersistentMenus(file, read) || leftOut)
        unkeptPersistentFile_ = file.pathAsString(QorFileRefPathStyleWindows);
}
