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
    std::unique_ptr<std::vector<io::FileSystemInfo>> items;
    ucstring folderPath;  // Windows form of the folder being listed
    std::int32_t attrsWanted = 0;
    const QorVariableArray* keys = nullptr;  // the values of attrsWanted, in order, unset
    std::int32_t depthLimit = 0;
    std::int32_t depth = 0;
};

ucstring entryName(const ucstring& name, QorFileRefPathStyle style) {
    ucstring escaped = name;
    stringReplaceAllInPlace(escaped, ucstring(L"%"), ucstring(L"%25"));
    QorFileRef::decodeSlashes(&escaped, style);
    return escaped;
}

// The folder's own checks, shared by both listings; its Windows form in *outPath.
bool checkFolder(QorFileRef& ref, ucstring* outPath, ucstring* error) {
    bool isDir = false;
    bool isFile = false;
    const ucstring item = ref.getLastItem(QorFileRefPathStyleInternal);
    if (!ref.isValid(&isDir, &isFile, false)) {
        *error = L"Path is Invalid: " + ref.pathAsString(QorFileRefPathStyleInternal);
    } else if (isFile) {
        *error = L"Folder is not a Folder (it's a File): " + item;
    } else if (!isDir) {
        *error = L"Folder does not exist: " + item;
    }
    *outPath = ref.pathAsString(QorFileRefPathStyleWindows);
    return error->empty();
}

bool readFolder(const ucstring& path, std::vector<io::FileSystemInfo>* out, ucstring* error) {
    try {
        *out = io::DirectoryInfo(path).GetFileSystemInfos();
        return true;
    } catch (...) {
        *error = L"Could not get Directory Info; WinError: " + qorPlatformText(std::current_exception());
        return false;
    }
}

QorDateTime asDate(const io::DateTime& when) {
    QorDateTime value;
    value.setDateTime(when);
    return value;
}

void listLevel(QorFileRefListItemsContext& context);

void addEntry(QorFileRefListItemsContext& context, const io::FileSystemInfo& info) {
    const bool folder = (info.Attributes & io::FileAttributeDirectory) != 0;
    // A copy of the keys asked for, named once per listing, then each given the entry's value.
    QorVariableArray values(*context.keys);
    QorVariableArray::iterator slot = values.mutableVariableArray().begin();
    if (context.attrsWanted & QorFileRefListType) (slot++)->setStringValue(folder ? L"dir" : L"file");
    if (context.attrsWanted & QorFileRefListSize) (slot++)->setIntegerValue(folder ? 0 : info.Length);
    if (context.attrsWanted & QorFileRefListCreationDate) (slot++)->setTimestampValue(asDate(info.CreationTime));
    if (context.attrsWanted & QorFileRefListModDate) (slot++)->setTimestampValue(asDate(info.LastWriteTime));
    const bool deeper = context.depthLimit == 0 || context.depth < context.depthLimit;
    const bool link = (info.Attributes & io::FileAttributeReparsePoint) != 0;
    if (folder && !link && deeper) {  // a link is listed, never followed
        QorFileRefListItemsContext inner;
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
        inner.depth = context.depth;
        inner.folderPath = qorJoinWindowsPath(context.folderPath, entryName(info.Name, QorFileRefPathStyleInternal));
        inner.items = std::make_unique<std::vector<io::FileSystemInfo>>();
        ucstring readError;
        if (!readFolder(inner.folderPath, inner.items.get(), &readError)) {
            context.error = L"Could not get Directory Items.";
            return;
        }
        listLevel(inner);
        if (!inner.error.empty()) {
            context.error = inner.error;
            return;
        }
        values.addArrayVariable(L"Items", std::move(*inner.output), true);
    }
    QorVariable entry;
    entry.mutableName() = entryName(info.Name, context.pathStyle);
    entry.setArrayValue(std::move(values));
    context.output->addVariable(std::move(entry), true);
}

void listLevel(QorFileRefListItemsContext& context) {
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
    outEntries->clear();
    ucstring path;
    std::vector<io::FileSystemInfo> items;
    if (checkFolder(*this, &path, &error)) {
        scope.output(__LINE__, L"Examining Path: " + path);
        if (readFolder(path, &items, &error)) {
            for (const io::FileSystemInfo& info : items) {
                QorFileRefEntry entry;
                entry.name = entryName(info.Name, pathStyle);
                entry.isDir = (info.Attributes & io::FileAttributeDirectory) != 0;
                entry.isLink = (info.Attributes & io::FileAttributeReparsePoint) != 0;
                outEntries->push_back(std::move(entry));
                scope.output(__LINE__, outEntries->back().name);
            }
            scope.output(__LINE__, L"Found " + std::to_wstring(outEntries->size()) + L" Files.");
        }
    }
    if (!error.empty()) scope.output(__LINE__, error);
    return error.empty();
}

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
    if (!checkFolder(*this, &context.folderPath, &error)) return false;
    scope.output(__LINE__, L"Examining Path: " + context.folderPath);
    context.items = std::make_unique<std::vector<io::FileSystemInfo>>();
    if (!readFolder(context.folderPath, context.items.get(), &error)) return false;
    context.output = outItems;
    context.pathStyle = pathStyle;
    context.attrsWanted = attrsWanted;
    QorVariableArray keys;
    if (attrsWanted & QorFileRefListType) keys.addStringVariable(L"Type", ucstring(), true);
    if (attrsWanted & QorFileRefListSize) keys.addIntegerVariable(L"Size", std::int64_t{0}, true);
    if (attrsWanted & QorFileRefListCreationDate) keys.addTimestampVariable(L"CreationDate", QorDateTime(), true);
    if (attrsWanted & QorFileRefListModDate) keys.addTimestampVariable(L"ModDate", QorDateTime(), true);
    context.keys = &keys;
    context.depthLimit = recursive ? 0 : 1;
    listLevel(context);
    if (!context.error.empty()) {
        error = L"Error during recursion: " + context.error;
        outItems->clear();
        scope.output(__LINE__, error);
        return false;
    }
    scope.output(__LINE__, L"Found " + std::to_wstring(context.items->size()) + L" Files (in the first directory).");
    return true;
}
