// Listing a folder's entries: flat names, or named nested arrays with the attributes asked for.
#include "files/Qor_FileRefEx.h"

#include "files/Qor_FileRefDisk.h"
#include "files/Qor_FileRefServices.h"
#include "io/FileSystem.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

#include <memory>

namespace {

// What the recursion of the nested listing hands down.
struct QorFileRefListItemsContext {
    ucstring error;
    QorVariableArray* output = nullptr;
    QorFileRefPathStyle pathStyle = QorFileRefPathStyleInternal;
    // The entries of folderPath, read before listLevel runs; listLevel reports an error when this
    // is null.
    std::unique_ptr<std::vector<io::FileSystemInfo>> items;
    ucstring folderPath;  // Windows form of the folder being listed
    std::int32_t attrsWanted = 0;
    // Built once by the top-level call and shared by every level; addEntry copies it for each
    // entry.
    const QorVariableArray* keys = nullptr;  // the values of attrsWanted, in order, unset
    // 0 means no limit, and 1 lists only the first folder.
    std::int32_t depthLimit = 0;
    // The number of levels entered so far; listLevel raises it around its loop and lowers it
    // afterwards.
    std::int32_t depth = 0;
};

// Escapes '%' before decoding slashes, so a literal percent in a disk name survives the round
// trip. Example: "a%b" becomes "a%25b" before the slash step.
ucstring entryName(const ucstring& name, QorFileRefPathStyle style) {
    ucstring escaped = name;
    stringReplaceAllInPlace(escaped, ucstring(L"%"), ucstring(L"%25"));
    QorFileRef::decodeSlashes(&escaped, style);
    return escaped;
}

// The folder's own checks, shared by the listings; its Windows form in *outPath, written to the log
// when it is a folder.
bool checkFolder(QorFileRef& ref, const QorFileRefDebugScope& scope, ucstring* outPath, ucstring* error) {
    bool isDir = false;
    bool isFile = false;
    const ucstring item = ref.getLastItem(QorFileRefPathStyleInternal);
    // Checked in this order: an invalid path, then a file, then a missing folder. Each case has
    // its own message.
    if (!ref.isValid(&isDir, &isFile, false)) {
        *error = L"Path is Invalid: " + ref.pathAsString(QorFileRefPathStyleInternal);
    } else if (isFile) {
        *error = L"Folder is not a Folder (it's a File): " + item;
    } else if (!isDir) {
        *error = L"Folder does not exist: " + item;
    }
    *outPath = ref.pathAsString(QorFileRefPathStyleWindows);
    // outPath is set even on failure, but it is logged only for a real folder.
    if (error->empty() && scope.on()) scope.output(__LINE__, L"Examining Path: " + *outPath);
    return error->empty();
}

// The log lines of a listing after its folder: each entry's name, in listing order, written only
// while the log is on (asked once per listing).
void writeNames(const QorFileRefDebugScope& scope, const std::vector<QorFileRefEntry>& entries) {
    if (!scope.on()) return;
    for (const QorFileRefEntry& entry : entries) scope.output(__LINE__, entry.name);
}

void writeNames(const QorFileRefDebugScope& scope, const QorVariableArray& entries) {
    if (!scope.on()) return;
    for (const QorVariable& entry : entries) scope.output(__LINE__, entry.name());
}

// The last line of a listing: "Found ", the count and the form's ending.
void writeFound(const QorFileRefDebugScope& scope, std::size_t count, const wchar_t* ending) {
    if (scope.on()) scope.output(__LINE__, L"Found " + std::to_wstring(count) + ending);
}

// out is assigned only when the platform listing succeeds. Any exception it throws becomes the
// message.
bool readFolder(const ucstring& path, std::vector<io::FileSystemInfo>* out, ucstring* error) {
    try {
        *out = io::DirectoryInfo(path).GetFileSystemInfos();
        return true;
    } catch (...) {
        *error = L"Could not get Directory Info; WinError: " + qorPlatformText(std::current_exception());
        return false;
    }
}

QorFileRefEntry flatEntry(const io::FileSystemInfo& info, QorFileRefPathStyle style) {
    QorFileRefEntry entry;
    entry.name = entryName(info.Name, style);
    // A link to a folder carries both bits, so it is marked isDir and isLink.
    entry.isDir = (info.Attributes & io::FileAttributeDirectory) != 0;
    entry.isLink = (info.Attributes & io::FileAttributeReparsePoint) != 0;
    entry.size = entry.isDir ? 0 : info.Length;
    entry.modified = info.LastWriteTime;
    return entry;
}

// The flat listing both plain-entry forms share: the folder's checks, its entries in the platform's
// order, and the log lines with the form's ending of the count.
bool readEntries(QorFileRef& ref, const QorFileRefDebugScope& scope, QorFileRefPathStyle style,
                 std::vector<QorFileRefEntry>* out, ucstring* error, const wchar_t* foundEnding) {
    // Cleared first, so a failed check or read leaves out empty.
    out->clear();
    ucstring path;
    std::vector<io::FileSystemInfo> items;
    if (!checkFolder(ref, scope, &path, error) || !readFolder(path, &items, error)) return false;
    out->reserve(items.size());
    for (const io::FileSystemInfo& info : items) out->push_back(flatEntry(info, style));
    writeNames(scope, *out);
    writeFound(scope, out->size(), foundEnding);
    return true;
}

// Wraps a platform time in the value type that the nested listing stores.
QorDateTime asDate(const io::DateTime& when) {
    QorDateTime value;
    value.setDateTime(when);
    return value;
}

void listLevel(QorFileRefListItemsContext& context);

// Builds one named array for an entry: the wanted attributes in a fixed order, then, for a folder,
// an Items array filled by a recursive listLevel. On failure it sets context.error and adds
// nothing for this entry.
void addEntry(QorFileRefListItemsContext& context, const io::FileSystemInfo& info) {
    const bool folder = (info.Attributes & io::FileAttributeDirectory) != 0;
    // A copy of the keys asked for, named once per listing, then each given the entry's value.
    QorVariableArray values(*context.keys);
    // slot walks the copy in the order keys was built, so these tests must keep the same bits and
    // order as the key building in listItems.
    QorVariableArray::iterator slot = values.mutableVariableArray().begin();
    if (context.attrsWanted & QorFileRefListType) (slot++)->setStringValue(folder ? L"dir" : L"file");
    // Folders report a size of 0.
    if (context.attrsWanted & QorFileRefListSize) (slot++)->setIntegerValue(folder ? 0 : info.Length);
    if (context.attrsWanted & QorFileRefListCreationDate) (slot++)->setTimestampValue(asDate(info.CreationTime));
    if (context.attrsWanted & QorFileRefListModDate) (slot++)->setTimestampValue(asDate(info.LastWriteTime));
    // With depthLimit 1, depth is already 1 inside the top listLevel, so 1 < 1 fails and no folder
    // is entered. With depthLimit 0, every level is entered.
    const bool deeper = context.depthLimit == 0 || context.depth < context.depthLimit;
    const bool link = (info.Attributes & io::FileAttributeReparsePoint) != 0;
    if (folder && !link && deeper) {  // a link is listed, never followed
        QorFileRefListItemsContext inner;
        // Allocated with nothrow so a failure becomes a message rather than an exception; owned
        // frees it on every return.
        inner.output = new (std::nothrow) QorVariableArray;
        if (inner.output == nullptr) {
            context.error = L"Could not allocate memory for Item List.";
            return;
        }
        std::unique_ptr<QorVariableArray> owned(inner.output);
        inner.pathStyle = context.pathStyle;
        inner.attrsWanted = context.attrsWanted;
        inner.keys = context.keys;
        inner.depthLimit = context.depthLimit;
        // inner starts at the parent's current depth, and its listLevel raises it by one.
        inner.depth = context.depth;
        // The name is escaped in internal style, then decoded to Windows form by
        // qorJoinWindowsPath.
        inner.folderPath = qorJoinWindowsPath(context.folderPath, entryName(info.Name, QorFileRefPathStyleInternal));
        inner.items = std::make_unique<std::vector<io::FileSystemInfo>>();
        ucstring readError;
        // Only the generic message is passed up; the platform text in readError is not used.
        if (!readFolder(inner.folderPath, inner.items.get(), &readError)) {
            context.error = L"Could not get Directory Items.";
            return;
        }
        listLevel(inner);
        if (!inner.error.empty()) {
            context.error = inner.error;
            return;
        }
        // The child array is moved under the key Items, after the attribute values.
        values.addArrayVariable(L"Items", std::move(*inner.output), true);
    }
    QorVariable entry;
    entry.mutableName() = entryName(info.Name, context.pathStyle);
    entry.setArrayValue(std::move(values));
    context.output->addVariable(std::move(entry), true);
}

// Lists one folder level into context.output and stops at the first entry that sets an error, so
// later entries are not added.
void listLevel(QorFileRefListItemsContext& context) {
    // Guards against a level entered past the limit; addEntry's own depth test normally stops this
    // first.
    if (context.depthLimit != 0 && context.depth >= context.depthLimit) return;
    if (context.items == nullptr) {
        context.error = L"Directory Items Array is NULL";
        return;
    }
    ++context.depth;
    for (const io::FileSystemInfo& info : *context.items) {
        addEntry(context, info);
        if (!context.error.empty()) break;
    }
    --context.depth;
}

}  // namespace

// Takes the names from listEntries. On failure, outItems is still cleared and comes back empty.
bool QorFileRefEx::listItems(std::vector<ucstring>* outItems, QorFileRefPathStyle pathStyle) {
    if (outItems == nullptr) {
        mutableErrorString() = L"Ouput Item Name List is NULL.";
        return false;
    }
    std::vector<QorFileRefEntry> entries;
    const bool listed = listEntries(&entries, pathStyle);
    outItems->clear();
    outItems->reserve(entries.size());
    for (QorFileRefEntry& entry : entries) outItems->push_back(std::move(entry.name));
    return listed;
}

bool QorFileRefEx::listEntries(std::vector<QorFileRefEntry>* outEntries, QorFileRefPathStyle pathStyle) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRefEx::listItems (ucstringlist result)");
    ucstring& error = mutableErrorString();
    error.clear();
    // The count line ends in " Files.". A failure is logged here, after readEntries has returned.
    if (readEntries(*this, scope, pathStyle, outEntries, &error, L" Files.")) return true;
    scope.output(__LINE__, error);
    return false;
}

// Checks and reads the top folder here and builds the key template once, then lets listLevel fill
// outItems. On a failure during recursion, outItems is cleared so a partial tree never reaches the
// caller.
bool QorFileRefEx::listItems(QorVariableArray* outItems, bool recursive, std::int32_t attrsWanted,
                             QorFileRefPathStyle pathStyle) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRefEx::listItems (QorVariableArray result)");
    ucstring& error = mutableErrorString();
    error.clear();
    if (outItems == nullptr) {
        error = L"Output Item List is NULL.";
        return false;
    }
    outItems->clear();
    QorFileRefListItemsContext context;
    if (!checkFolder(*this, scope, &context.folderPath, &error)) return false;
    context.items = std::make_unique<std::vector<io::FileSystemInfo>>();
    if (!readFolder(context.folderPath, context.items.get(), &error)) return false;
    context.output = outItems;
    context.pathStyle = pathStyle;
    context.attrsWanted = attrsWanted;
    // keys lives in this frame and outlives every listLevel call that points at it.
    QorVariableArray keys;
    // Example: attrsWanted 2|16 gives the keys Type and ModDate, in that order, and each entry's
    // values follow the same order.
    if (attrsWanted & QorFileRefListType) keys.addStringVariable(L"Type", ucstring(), true);
    if (attrsWanted & QorFileRefListSize) keys.addIntegerVariable(L"Size", std::int64_t{0}, true);
    if (attrsWanted & QorFileRefListCreationDate) keys.addTimestampVariable(L"CreationDate", QorDateTime(), true);
    if (attrsWanted & QorFileRefListModDate) keys.addTimestampVariable(L"ModDate", QorDateTime(), true);
    context.keys = &keys;
    // Non-recursive listing uses a limit of one level; recursive listing has no limit.
    context.depthLimit = recursive ? 0 : 1;
    listLevel(context);
    writeNames(scope, *outItems);  // the first directory's entries listed before any failure
    if (!context.error.empty()) {
        error = L"Error during recursion: " + context.error;
        outItems->clear();
        scope.output(__LINE__, error);
        return false;
    }
    // The count covers the first folder's entries only, not the whole tree.
    writeFound(scope, context.items->size(), L" Files (in the first directory).");
    return true;
}

// Checks the output pointer, then runs the shared flat listing. Unlike listEntries, it writes no
// failure line to the log.
bool QorFileRefEx::listItemsFlat(std::vector<QorFileRefEntry>* outEntries, QorFileRefPathStyle pathStyle) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRefEx::listItems (QorVariableArray result)");
    ucstring& error = mutableErrorString();
    error.clear();
    if (outEntries == nullptr) {
        error = L"Output Item List is NULL.";
        return false;
    }
    return readEntries(*this, scope, pathStyle, outEntries, &error, L" Files (in the first directory).");
}
