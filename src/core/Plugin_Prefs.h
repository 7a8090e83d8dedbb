// The preference object kept in the plug-in store under "PluginPrefs". Callers hold the plug-in
// configuration lock while they use it.
//
// The file "Mir Vel Prefs" (read also as "Mir_Vel Prefs") lives in the local application-data
// folder under "Qor", the product folder ("Mir Vel", else an existing "Mir_Vel") and "2.0". It holds
// the system set in the variable text format, strings quoted, UTF-8 with a byte order mark, CR LF.
// It is reloaded when due: not while less than 60 seconds of the clock have passed since the
// modification time of the content last loaded; after that when the file's modification time (in
// whole seconds) is later. Saving writes a new file beside the old one and renames it over it, so a
// failed save keeps the old file; the file is readable by the user only from the moment it exists.
// A file whose text did not read whole (unreadable text, a line the reader stops at) is kept as it
// was beside itself, as "Mir Vel Prefs.unread" (numbered when that is taken), before the next save
// replaces it.
//
// A file that could not be opened or read is not loaded: nothing changes, and the next call looks
// again. A save never replaces a file it has not read as it is now (the same file, unchanged since:
// its identity, change and write times and size): it reads it first and carries over to it every
// name set since the last reading or writing, with this object's value or its removal, and every
// other change made in memory; a file that is gone, or holds no line (no bytes, or only the byte
// order mark), counts as an empty one; a load of a file without lines leaves memory as it was.
// When the file still cannot be read the save fails with the reason. A read error is answered only
// until a reading succeeds or the file is found gone. The reading, the merge and the replacing run under
// an advisory lock on "Mir Vel Prefs.lock" beside the file, which every host process honours; a
// save that cannot have it within kPrefsFileLockWaitMsec fails with the reason. The changes a failed
// save could not write are held in memory only, until the plug-in shuts down: later saves write the
// file's own entries for them, until they are set again, and no reading (a load's, a save's or a
// take-over's) replaces them.
//
// Password preferences (names holding "PASSWORD") are stored encrypted (Plugin_PrefsCrypto.h);
// values of the older scrambled form are read and rewritten encrypted by the next save.
#pragma once

#include <functional>
#include <set>

#include "core/Plugin_PrefsWatch.h"
#include "files/Qor_FileRef.h"
#include "text/StringFunctions.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// The preference file as a reading or a save left it: a later change to it shows as another stamp.
struct PrefsFileStamp {
    ucstring path;  // Windows form; empty when unknown
    int64_t lastWrite = 0;
    int64_t length = 0;
    uint64_t fileIndex = 0;
    int64_t change = 0;
    bool operator==(const PrefsFileStamp&) const = default;
};

// What a reading of the preference file came to.
enum class PrefsFileRead { Failed, Empty, Read };

// How long a save, and a take-over at a call, waits for the preference file's lock.
inline constexpr uint32_t kPrefsFileLockWaitMsec = 10000;
// How long start-up's take-over waits for it: well within the host's start-up limit of 10 seconds
// (values/QorThread.h), whoever holds it.
inline constexpr uint32_t kPrefsStartupLockWaitMsec = 2000;

class PluginPrefs {
public:
    PluginPrefs();
    virtual ~PluginPrefs();
    PluginPrefs(const PluginPrefs&) = delete;
    PluginPrefs& operator=(const PluginPrefs&) = delete;

    virtual QorVariableArray& mutableLocalPrefs() { return localPrefs_; }
    virtual const QorVariableArray& localPrefs() const { return localPrefs_; }
    virtual QorVariableArray& mutableSystemPrefs() { return systemPrefs_; }
    virtual const QorVariableArray& systemPrefs() const { return systemPrefs_; }
    virtual ucstring& mutableSystemPath() { return systemPath_; }
    virtual const ucstring& systemPath() const { return systemPath_; }
    virtual QorFileRef& mutableSystemPathRef() { return systemPathRef_; }
    virtual const QorFileRef& systemPathRef() const { return systemPathRef_; }
    virtual QorDateTime& mutableLoadTime() { return loadTime_; }
    virtual const QorDateTime& loadTime() const { return loadTime_; }
    virtual void setLastCheckTime(uint32_t newValue) { lastCheckTime_ = newValue; }
    virtual uint32_t lastCheckTime() const { return lastCheckTime_; }
    virtual void setFoundSystemPrefsLastTime(bool newValue) { foundSystemPrefsLastTime_ = newValue; }
    virtual bool foundSystemPrefsLastTime() const { return foundSystemPrefsLastTime_; }

    // Reads the preference file when it is due (or always with forceLoad); answers success.
    virtual bool load(bool forceLoad);
    // Writes the file (or deletes it when every line is blank); true when that succeeded.
    virtual bool save();
    // Why the last save failed; empty after one that succeeded.
    const ucstring& saveError() const { return saveError_; }
    // Why the file could not be read, while that holds: empty once a reading (a load's or a save's)
    // succeeds or the file is found gone.
    const ucstring& loadError() const { return loadError_; }
    // The entry of that name was stored anew (a debug switch through the debug state): the next save
    // writes this object's value for it, whatever the file holds.
    void noteSet(const ucstring& name);

    bool prefExists(const ucstring& name) const;
    bool booleanPref(const ucstring& name, bool defaultValue) const;
    QorVariable pref(const ucstring& name, const QorVariable& defaultValue) const;
    // The setters ignore a name preferenceNameError refuses. A list of one line is kept as the String
    // the file reads it back as.
    void setStringPref(const ucstring& name, const ucstring& newValue);
    void setListPref(const ucstring& name, const ucstring& newValue);
    void setBooleanPref(const ucstring& name, bool newValue);

    // Appends "Mir Vel Prefs" (else "Mir_Vel Prefs") to the folder when that file exists.
    bool findPrefsFile(QorFileRef* path) const;
    bool generateSystemPath(bool create);
    bool getSystemPrefsPath(QorFileRef* path, bool includeVersionDirectory);
    bool needToLoad(bool createPaths, QorDateTime* mostRecentFileTime);

protected:
    // Reads the file's lines into the system set (held entries stay as they are); a parse error is
    // logged behind `parseErrorLabel`, and a file not parsed to its end is remembered for
    // keepUnreadFile. Failed when the file could not be opened or read (the reason in *outError):
    // then nothing changes but that no reading of the file is known. A file without lines is read
    // as an empty set with `emptyIsGone`; without it the sets stay as they were and no reading of the
    // file is known (Empty). Any reading ends the load error.
    PrefsFileRead readPrefsFile(const QorFileRef& file, const char* parseErrorLabel, ucstring* outError = nullptr,
                                bool emptyIsGone = false);
    // Before the file is replaced or deleted: when it is the file that did not read whole, keeps it
    // as it was beside itself (files/Qor_FileKeepUnread.h). The reason when that copy could not be
    // made, else empty.
    ucstring keepUnreadFile(QorFileRef& file);
    // Turns values of the older scrambled form into encrypted ones before they are written.
    virtual void protectPasswords() {}
    // Whether the last load found a file it could not open or read.
    bool fileNotLoaded() const { return notLoaded_; }
    void setFileNotLoaded() { notLoaded_ = true; }
    ucstring& mutableLoadError() { return loadError_; }
    // Every entry now in the system set, and every held change, was stored anew.
    void noteAllSet();
    // Runs `work` holding the preference file's lock, waiting up to `waitMsec` for it (a save within it
    // does not take it again): empty, or why the lock could not be had (or the file layer's failure
    // that ended `work`).
    ucstring withFileLock(const std::function<void()>& work, uint32_t waitMsec);

private:
    // The look at "Mir Vel Prefs" found by the last full look, without the full look's path walks: its
    // modification time when it is still a file in the same folder; false when the full look must run.
    bool quickLook(QorDateTime* modified);
    // After a full look: the file it found (null for none) and the file's modification time.
    void rememberFullLook(const QorFileRef* file, const QorDateTime& modified);
    // The file is gone: the system set keeps only the held entries.
    void forgetFileContent();
    // The file was read or found gone: no read error is answered any more.
    void endLoadError();
    // The system set becomes the file's entries with the held entries kept over them.
    void adoptFileContent();
    // The debug settings of the sets to the debug log, and the debug log's state to the sets.
    void applyDebugSettings();
    void storeDebugSettings();
    // The names a save carries over the file: those set since the last reading or writing, and those
    // whose entries differ from the file as then.
    std::set<ucstring> ownChanges() const;
    // Before a save: reads a file that is there but not as last read, carrying this object's changes
    // over to it (over nothing when the file is gone). False with the reason when it cannot be read.
    bool readBeforeReplacing(ucstring* outReason);
    // Under the file lock: the merge, then the file replaced or deleted. Empty, or why it failed.
    ucstring mergeAndWrite(std::set<ucstring>* outChanges);
    // The system set as a save writes it: held entries as the file holds them.
    QorVariableArray setToWrite() const;
    bool failSave(const std::set<ucstring>& changes, const ucstring& reason);

    QorVariableArray localPrefs_;
    QorVariableArray systemPrefs_;
    // The file (Windows path form) whose last reading stopped early; empty when it read whole.
    ucstring unreadFile_;
    // The system set as the file held it when last read or written.
    QorVariableArray loaded_;
    // The file as last read or written; no path when no reading is known.
    PrefsFileStamp readStamp_;
    // The normalised names whose changes a failed save could not write.
    std::set<ucstring> heldNames_;
    // The normalised names stored since the last reading or writing.
    std::set<ucstring> setNames_;
    bool notLoaded_ = false;
    bool fileLockHeld_ = false;
    ucstring saveError_;
    ucstring loadError_;
    ucstring systemPath_;
    QorFileRef systemPathRef_;
    QorDateTime loadTime_;
    uint32_t lastCheckTime_ = 0;
    bool foundSystemPrefsLastTime_ = false;
    // Where the last full look found "Mir Vel Prefs": the folder (as systemPath_ was) and the file's
    // own path; empty when it found none or only the older name.
    ucstring quickFolder_;
    ucstring quickFile_;
    // The file's modification time as the looks so far saw it.
    QorDateTime quickModified_;
    // The raw last-write time quickModified_ was converted from; 0 when unknown.
    int64_t quickRawTime_ = 0;
};

class PluginPrefsEx : public PluginPrefs {
public:
    PluginPrefsEx();
    ~PluginPrefsEx() override;

    virtual ucstring& mutableImportedVersion() { return importedVersion_; }
    virtual const ucstring& importedVersion() const { return importedVersion_; }

    // As the base, and when no file of this version is found, takes over the newest older version's
    // file once (saving it into this version's folder). Under the file lock, a file of this version
    // written meanwhile by another host is read instead. A take-over that cannot have the lock is
    // left for a later call, with the reason as the load error.
    bool load(bool forceLoad) override;
    // load(false) within the host's start-up limit: a take-over waits for the file lock only
    // kPrefsStartupLockWaitMsec.
    bool loadAtStartup();
    bool save() override;

    // Error text, empty when stored; the value is encrypted with the user's key.
    ucstring setPasswordPref(const ucstring& name, const ucstring& newValue);
    ucstring passwordPref(const ucstring& name, const ucstring& defaultValue);

protected:
    void protectPasswords() override;

private:
    bool loadOrTakeOver(bool forceLoad);
    bool takeOverOlderVersion();
    // Under the file lock: this version's file when one is there now (read as a load reads it), else
    // the take-over of the older version's file.
    bool takeOverUnderLock(const QorFileRef& older, const ucstring& version);
    // The state a load left when it found no file and nothing to take over: while nothing changed
    // where either could appear, and nothing in this object, a load answers the same.
    bool nothingToLoadStill();
    void rememberNothingToLoad();
    // Where the preference folder would be made: the deepest folder on its way that exists. False
    // when none can be named, or when a folder elsewhere could change the way (an older product
    // folder is on it).
    bool folderOnTheWay(ucstring* outWindowsFolder);

    ucstring importedVersion_;
    uint32_t takeOverLockWaitMsec_ = kPrefsFileLockWaitMsec;
    // The watch covers the product folder with the folders below it (the version folders), or,
    // without a preference folder, the folder on its way. What else the answer rests on is kept
    // beside it.
    PrefsChangeWatch nothingWatch_;
    ucstring nothingSystemPath_;
    ucstring nothingSystemFolder_;
    QorDateTime nothingLoadTime_;
    uint32_t nothingCheckTime_ = 0;
    bool nothingFoundLastTime_ = false;
};

// Whether the name (in any letter case) holds "PASSWORD".
bool isPasswordPreferenceName(const ucstring& name);
// Why a name cannot name a preference, empty when it can: the names that read back from the file
// (values/QorVariableNameRule.h).
ucstring preferenceNameError(const ucstring& name);

// The preference object a "PluginPrefs" store entry points to; null when it holds none.
PluginPrefs* pluginPrefsFromConfigVar(const QorVariable& configVar);
