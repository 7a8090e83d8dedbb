// QorFileRefEx: the operations beyond single items: copying, moving and renaming (never over an
// existing item), deleting a folder with its contents, a file's size, and listing a folder flat or as
// a nested tree of named values. Links are never followed out of a tree: a recursive delete removes
// the link itself, a recursive listing reports the link without descending. The root of a volume or
// of a share is never deleted with its contents.
#pragma once

#include "files/Qor_FileRef.h"

#include <cstdint>
#include <vector>

class QorVariableArray;

// One entry of a flat listing, described as the listing read it (a link as itself, never followed).
struct QorFileRefEntry {
    ucstring name;        // in the path style asked for
    bool isDir = false;   // a folder, or a link to one
    bool isLink = false;  // a symbolic link
};

// Bits of attrsWanted for the nested listing.
enum : std::int32_t {
    QorFileRefListType = 2,
    QorFileRefListSize = 4,
    QorFileRefListCreationDate = 8,
    QorFileRefListModDate = 16,
};

class QorFileRefEx : public QorFileRef {
public:
    QorFileRefEx();
    explicit QorFileRefEx(const ucstring& newPath);
    ~QorFileRefEx() override;

    bool copyFile(const QorFileRef& destRef, const ucstring* addSrcFileName, const ucstring* addDestItemName);
    bool moveFile(const QorFileRef& destRef, const ucstring* addSrcFileName, const ucstring* addDestItemName);
    bool copyOrMoveFile(const QorFileRef& destRef, const ucstring* addSrcFileName, const ucstring* addDestItemName,
                        bool move);
    bool renameFile(const ucstring& newName, const ucstring* addSrcFileName);
    bool renameDir(const ucstring& newName, const ucstring* addSrcDirName);
    bool removeDirAndFiles(const ucstring* addDirName, bool keepDir);
    std::int64_t fileSize(const ucstring* addFileName);
    bool listItems(std::vector<ucstring>* outItems, QorFileRefPathStyle pathStyle);
    bool listEntries(std::vector<QorFileRefEntry>* outEntries, QorFileRefPathStyle pathStyle);
    bool listItems(QorVariableArray* outItems, bool recursive, std::int32_t attrsWanted, QorFileRefPathStyle pathStyle);

    // Rewrites file-type requests (a format name, an extension, or description|extensions|...) in
    // place into the choosers' entries; unknown requests become "X Files|.X||" or are dropped.
    static void generateFileTypeList(std::vector<ucstring>* ioTypes, bool includeUnknown);
};

// Windows form of a folder joined with an escaped name.
ucstring qorJoinWindowsPath(ucstring folder, const ucstring& name);
