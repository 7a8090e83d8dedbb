// QorFileRef: the one way the system names a file or folder. A path is a root word and components:
//   "Volumes", volume name, folders..., item     (a drive, named as the volume list names it)
//   "Network", server, share, rest...            (a UNC path)
//   "~", components below the home folder        (".." kept until rendered)
//   nothing at all                               (the root: "/" internally, C:\ in the Windows form)
// No component holds a separator: '/', '\' and '%' inside a name are stored as "%2F", "%5C", "%25".
//
// Every path the system reads is parsed by parsePath, every path it writes is rendered by pathAsString.
// Failures leave their message in errorString; nothing here throws.
#pragma once

#include "text/StringFunctions.h"
#include "text/StringList.h"

#include <cstdint>
#include <list>
#include <vector>

enum QorFileRefPathStyle : std::int32_t {
    QorFileRefPathStyleInternal = 0,
    QorFileRefPathStyleMacOSX = 1,
    QorFileRefPathStyleWindows = 2,
    QorFileRefPathStyleFileMaker = 3,
};

enum QorFileRefDialogType : std::int32_t {
    QorFileRefDialogTypeGetFile = 0,
    QorFileRefDialogTypeSaveFile = 1,
};

class QorDateTime;

enum QorFileRefSystemFolder : std::int32_t {
    QorFileRefSystemFolderSystem = 0,
    QorFileRefSystemFolderDesktop = 1,
    QorFileRefSystemFolderSystemDesktop = 2,
    QorFileRefSystemFolderRecycleBin = 3,
    QorFileRefSystemFolderStartup = 4,
    QorFileRefSystemFolderPreferences = 5,
    QorFileRefSystemFolderLocalAppData = 6,
    QorFileRefSystemFolderTemporary = 7,
    QorFileRefSystemFolderApplications = 8,
    QorFileRefSystemFolderDocuments = 9,
    QorFileRefSystemFolderChewable = 10,
};

class QorFileRef {
public:
    QorFileRef();
    explicit QorFileRef(const ucstring& newPath);
    QorFileRef(const QorFileRef& copy);
    QorFileRef& operator=(const QorFileRef& copy);

    virtual void setDefined(bool newValue);
    virtual bool defined() const;
    virtual ucstringlist& mutablePathList();
    virtual const ucstringlist& pathList() const;
    virtual ucstring& mutableErrorString();
    virtual const ucstring& errorString() const;
    virtual ucstring& mutableProtocol();
    virtual const ucstring& protocol() const;
    virtual ~QorFileRef();

    void clear();
    // Components only: the error text and the protocol stay empty.
    void assign(const QorFileRef& copy);
    bool set(const ucstring& newPath);

    bool parsePath(const ucstring& newPath);
    ucstring pathAsString(QorFileRefPathStyle pathStyle, bool includeLastItem = true) const;
    ucstring getLastItem(QorFileRefPathStyle pathStyle) const;

    void addItem(const ucstring& newItem);
    void removeLastItem();

    // The host's prefix before a Windows path ("/C:\dir\a.txt"): normalised as the Windows path it
    // holds, its backslashes separators (/C/dir/a.txt).
    static bool isHostPrefixedWindowsPath(const ucstring& path);
    static void normalizePathDelimiters(ucstring* ioPath);
    static void encodeSlashes(ucstring* ioWorking);
    static void decodeSlashes(ucstring* ioWorking, QorFileRefPathStyle pathStyle);
    static void addEndingPathDelimiter(ucstring* ioPath, QorFileRefPathStyle pathStyle);
    static ucstring extractFileName(const ucstring& filePath);
    static ucstring extractFileExtension(const ucstring& fileName);
    static void stripSpecialFileNameChars(ucstring* ioFileName);

    // Lines "name=letter"; the first is a copy of C:'s line (or empty). Answers the drive count, 0 on failure.
    static std::uint16_t volumeNames(std::vector<ucstring>* outResult);
    static ucstring rootVolumeName();
    bool setToSystemFolder(QorFileRefSystemFolder which);
    static void getUserPath(std::vector<ucstring>* outResult);

    // On the disk: the referenced item, or its child of a non-empty name (Qor_FileRefDisk.cpp).
    bool isValid(bool* outIsDir, bool* outIsFile, bool skipNetCheck);
    bool fileExists(const ucstring* addFileName);
    bool dirExists(const ucstring* addDirName);
    // Creates the file exclusively: a file that appears between the look and the create counts as
    // one that was there. `madeFile` gets the identity of the file this call made (io::FileInfo::
    // FileIndex), 0 when it made none.
    bool createFile(const ucstring* addFileName, bool ignoreAlreadyExists, std::uint64_t* madeFile = nullptr);
    bool createDir(const ucstring* addDirName);
    bool removeFile(const ucstring* addFileName);
    bool removeDir(const ucstring* addDirName);
    QorDateTime creationDate(const ucstring* addItem);
    QorDateTime modificationDate(const ucstring* addItem);
    bool selectDirName(const ucstring* newDirName);
    ucstring findUniqueFileName(const ucstring& newFileName, std::uint16_t numDigits);
    // The platform's choosers, modal on the calling thread (Qor_FileRefChoosers.cpp).
    bool showFileDialog(QorFileRefDialogType dialogType, std::list<QorFileRef>* selection, const QorFileRef* startDir,
                        const ucstring* prompt, const std::vector<ucstring>* inFileTypes, std::int16_t* ioChosenType,
                        bool dontShowTypes, bool allowMultiple);
    bool selectFileNameDialog(QorFileRefDialogType dialogType, const std::vector<ucstring>* fileTypes,
                              std::int16_t* ioChosenType, bool dontShowTypes, const ucstring* prompt);
    bool selectDirNameDialog(const ucstring* prompt);
    // The Windows form of the child of that name (escaped, then decoded for Windows).
    ucstring childWindowsPath(const ucstring& name) const;

private:
    bool parseNormalized(const ucstring& path, wchar_t driveLetter);
    bool parseVolumePath(ucstring rest, wchar_t driveLetter, const std::vector<ucstring>& volumes);
    ucstring renderInternal(bool includeLastItem) const;
    ucstring renderWindows(const std::vector<ucstring>& volumes, bool includeLastItem) const;
    ucstring renderHost(const std::vector<ucstring>& volumes, bool includeLastItem) const;
    ucstringlist expandedComponents() const;

    bool defined_ = false;
    ucstringlist pathList_;
    ucstring errorString_;
    ucstring protocol_;
};
