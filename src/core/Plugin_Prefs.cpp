// Preferences: the file, its reload rule, the take-over of an older version's file and passwords.
#include "core/Plugin_Prefs.h"

#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_PrefsChanges.h"
#include "core/Plugin_PrefsCrypto.h"
#include "core/Plugin_PrefsFolder.h"
#include "core/Qor_Debug.h"
#include "files/Qor_FileKeepUnread.h"
#include "files/Qor_FileRefEx.h"
#include "files/Qor_FileRefServices.h"
#include "files/StringListFiles.h"
#include "io/FileSystem.h"
#include "io/IoException.h"
#include "io/KnownFolders.h"
#include "text/StringList.h"

namespace {

// needToLoad makes no look while fewer than this many seconds have passed since lastCheckTime_. A
// load sets that value to the loaded content's modification time, not to the clock. For example,
// content modified at second 1000 means calls before second 1060 answer no without touching the
// disk.
constexpr uint32_t kReloadPauseSeconds = 60;
// This name is tried before the older name below. Only a file found under this name is remembered
// for quickLook, and a save always writes under this name.
const wchar_t* const kPrefsFileName = L"Mir Vel Prefs";
const wchar_t* const kOldPrefsFileName = L"Mir_Vel Prefs";
// Opened by withFileLock in the preference folder itself, beside the preference file.
const wchar_t* const kPrefsLockFileName = L"Mir Vel Prefs.lock";
// The order must match the `on` array in storeDebugSettings, which is indexed in step with it.
const wchar_t* const kDebugKeys[] = {L"DebugMode", L"ExtraDebugInfo", L"UseSystemLog"};

// Only year, month and day are set. It gives loadTime_ its starting value and needToLoad its
// floor.
QorDateTime dateTimeAt(uint16_t year, uint16_t month, uint16_t day) {
    QorDateTime value;
    QorDateTimeComponents parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    value.encodeDateTime(parts);
    return value;
}

// The file's stamp as it is now; no path when it is not a file or cannot be examined.
PrefsFileStamp prefsFileStamp(const ucstring& windowsPath) {
    try {
        const io::FileInfo info(windowsPath);
        if (!info.Exists()) return PrefsFileStamp();
        // All five fields take part in operator==. A difference in any one of them, such as
        // another file index after a file was renamed over it, gives a stamp unequal to
        // readStamp_.
        return PrefsFileStamp{windowsPath, info.LastWriteFileTimeUtc(), info.Length(), info.FileIndex(),
                              info.ChangeFileTimeUtc()};
    } catch (const io::IOException&) {
        // The empty path counts as no known reading in readBeforeReplacing, so the next save reads
        // the file again.
        return PrefsFileStamp();
    }
}

// Keeps a flag true for its own lifetime.
class TrueWhileHeld {
public:
    // withFileLock declares this after the lock. It is therefore destroyed first, and the flag is
    // cleared before the lock is released, also when `work` throws.
    explicit TrueWhileHeld(bool& flag) : flag_(flag) { flag_ = true; }
    ~TrueWhileHeld() { flag_ = false; }
    TrueWhileHeld(const TrueWhileHeld&) = delete;
    TrueWhileHeld& operator=(const TrueWhileHeld&) = delete;

private:
    bool& flag_;
};

// The entry of that name in the local set, else the system set.
QorVariable* entryLocalFirst(QorVariableArray& local, QorVariableArray& system, const ucstring& name) {
    // The local set is searched first, so a local entry hides a system entry of the same name.
    // Callers change the returned entry in place, so the change lands in whichever set held it.
    QorVariableArray::iterator found;
    if (local.mutableVariableWithName(name, found)) return &*found;
    if (system.mutableVariableWithName(name, found)) return &*found;
    return nullptr;
}

}  // namespace

bool isPasswordPreferenceName(const ucstring& name) {
    // The normalised form is searched for the upper-case word, so a name such as "dbPassword"
    // matches.
    return stringNormalize(name).find(L"PASSWORD") != ucstring::npos;
}

ucstring preferenceNameError(const ucstring& name) { return variableTextLineNameError(name, L"preference"); }

// The start value is one day earlier than needToLoad's floor of 2000-01-02. So the first look that
// runs answers yes even when it finds no file.
PluginPrefs::PluginPrefs() : loadTime_(dateTimeAt(2000, 1, 1)) { MV_DEBUG_SCOPE(scope, "PluginPrefs Constructor"); }

PluginPrefs::~PluginPrefs() = default;

bool PluginPrefs::prefExists(const ucstring& name) const {
    QorVariableArray::const_iterator found;
    // Only the system set is searched; local entries are not consulted here or in booleanPref and
    // pref.
    return systemPrefs_.variableWithName(name, found);
}

bool PluginPrefs::booleanPref(const ucstring& name, bool defaultValue) const {
    QorVariableArray::const_iterator found;
    if (!systemPrefs_.variableWithName(name, found)) return defaultValue;
    return found->variableAsBoolean();
}

QorVariable PluginPrefs::pref(const ucstring& name, const QorVariable& defaultValue) const {
    QorVariableArray::const_iterator found;
    QorVariable copy;
    // A missing entry yields defaultValue instead. The result is built through copyFromVariable
    // into a fresh variable.
    copy.copyFromVariable(systemPrefs_.variableWithName(name, found) ? *found : defaultValue);
    return copy;
}

void PluginPrefs::setStringPref(const ucstring& name, const ucstring& newValue) {
    // A refused name is dropped silently, and it is not noted as set either.
    if (!preferenceNameError(name).empty()) return;
    // Noted before the store, so the next save writes this value whatever the file holds by then.
    noteSet(name);
    QorVariableArray::iterator found;
    if (systemPrefs_.mutableVariableWithName(name, found)) {
        // The existing entry is reused, keeping its place in the set. Its former value is cleared
        // before the new one is stored.
        found->clear(false);
        found->setStringValue(newValue);
    } else {
        systemPrefs_.addStringVariable(name, newValue, true);
    }
}

void PluginPrefs::setListPref(const ucstring& name, const ucstring& newValue) {
    if (!preferenceNameError(name).empty()) return;
    noteSet(name);
    QorVariableArray::iterator found;
    if (systemPrefs_.mutableVariableWithName(name, found)) {
        found->clear(false);
        ucstringlist lines;
        // The text is split into lines first. It is then stored as a list, replacing the entry's
        // former value.
        stringlistAppendLines(lines, newValue);
        found->setListValue(lines);
    } else {
        systemPrefs_.addListVariable(name, newValue, true);
        // The added entry is taken as the last one in the set, so that the one-line check below
        // applies to it as well.
        found = std::prev(systemPrefs_.end());
    }
    // The file cannot tell a list of one line from a text: kept as the text it reads back as.
    if (found->listValue().size() == 1) found->setStringValue(ucstring(found->listValue().front()));
}

void PluginPrefs::setBooleanPref(const ucstring& name, bool newValue) {
    if (!preferenceNameError(name).empty()) return;
    noteSet(name);
    QorVariableArray::iterator found;
    if (systemPrefs_.mutableVariableWithName(name, found)) {
        found->clear(false);
        // Booleans are stored as the integers 1 and 0. booleanPref reads them back through
        // variableAsBoolean.
        found->setIntegerValue(newValue ? 1 : 0);
    } else {
        systemPrefs_.addIntegerVariable(name, newValue ? 1 : 0, true);
    }
}

void PluginPrefs::noteSet(const ucstring& name) {
    // Both sets hold normalised names, so names differing only in letter case count as one.
    const ucstring normalised = stringNormalize(name);
    // A held change that is set again is no longer held. The next save writes this object's value
    // for it instead of the file's.
    heldNames_.erase(normalised);
    setNames_.insert(normalised);
}

void PluginPrefs::noteAllSet() {
    // Held names move to the set names, so their values in memory are written rather than the
    // file's.
    setNames_.insert(heldNames_.begin(), heldNames_.end());
    heldNames_.clear();
    // Every entry of the system set is noted as well. After a take-over, all entries read from the
    // older file are written over anything the file holds.
    for (const QorVariable& entry : systemPrefs_) noteSet(entry.name());
}

bool PluginPrefs::findPrefsFile(QorFileRef* path) const {
    if (path == nullptr) return false;
    // The older name is tried only when no file of the current name exists. The path is extended
    // only on success.
    for (const wchar_t* name : {kPrefsFileName, kOldPrefsFileName}) {
        const ucstring fileName(name);
        if (path->fileExists(&fileName)) {
            path->addItem(fileName);
            return true;
        }
    }
    return false;
}

bool PluginPrefs::generateSystemPath(bool create) {
    if (!systemPath_.empty()) {
        // The cached reference is parsed again when it no longer matches the cached text.
        if (systemPathRef_.pathAsString(QorFileRefPathStyleInternal) != systemPath_) systemPathRef_.parsePath(systemPath_);
        // The cache is trusted only while the folder still exists. Otherwise both values are
        // cleared and rebuilt from the system folder.
        if (systemPathRef_.dirExists(nullptr)) return true;
        systemPath_.clear();
        systemPathRef_.clear();
    }
    QorFileRef ref;
    // With `create`, enterPreferenceFolder may make the folders on the way.
    if (!ref.setToSystemFolder(QorFileRefSystemFolderPreferences) || !enterPreferenceFolder(&ref, create, true))
        return false;
    systemPathRef_ = ref;
    // The reference is kept even when the folder is missing. systemPath_ stays empty, though, so
    // the next call rebuilds it.
    if (!systemPathRef_.dirExists(nullptr)) return false;
    systemPath_ = systemPathRef_.pathAsString(QorFileRefPathStyleInternal);
    return true;
}

bool PluginPrefs::getSystemPrefsPath(QorFileRef* path, bool includeVersionDirectory) {
    if (path == nullptr || !generateSystemPath(true)) return false;
    *path = systemPathRef_;
    // Dropping the last item leaves the product folder that holds the version folders;
    // takeOverOlderVersion lists it.
    if (!includeVersionDirectory) path->removeLastItem();
    return true;
}

// Every call looks at the file once a minute has passed since its modification. The full look walks
// the folder's path, then the file's, then reads its time, each through the file layer. The quick
// look answers the same with one status read of the file the full look found, links followed as the
// full look follows them: when it is still a file, the folder holds it and it is the first choice of
// name, so the full look would answer the same; its time is converted to local time only when it
// changed. No folder notification stands in for that read: it does not report a write made through a
// symbolic link to the file or through another hard link of it. Taken only while the file layer
// writes no debug lines, so that a debug log reads the same either way.
bool PluginPrefs::quickLook(QorDateTime* modified) {
    // This gives false when the last full look found no file, found only the older name, or looked
    // in another folder, or when file-layer debugging is on. In those cases needToLoad takes the
    // full look.
    if (quickFile_.empty() || quickFolder_ != systemPath_ || !foundSystemPrefsLastTime_ || qorFileRefDebugOn())
        return false;
    const io::FileInfo file(quickFile_);
    if (!file.Exists()) return false;
    const int64_t raw = file.LastWriteFileTimeUtc();
    // A raw value of 0 forces a conversion. rememberFullLook resets the value to 0, so the first
    // quick look after a full look always converts.
    if (raw != quickRawTime_ || raw == 0) {
        quickModified_.setDateTime(file.LastWriteTime());
        quickRawTime_ = raw;
    }
    *modified = quickModified_;
    return true;
}

void PluginPrefs::rememberFullLook(const QorFileRef* file, const QorDateTime& modified) {
    // An older-name file leaves no quick look. A file of the current name appearing beside it
    // would change what findPrefsFile picks.
    if (file == nullptr || file->getLastItem(QorFileRefPathStyleInternal) != kPrefsFileName) {
        quickFolder_.clear();
        quickFile_.clear();
        return;
    }
    quickFolder_ = systemPath_;
    quickFile_ = file->pathAsString(QorFileRefPathStyleWindows);
    quickModified_ = modified;
    // The full look's time did not come from a raw value, so the next quick look converts again.
    quickRawTime_ = 0;
}

bool PluginPrefs::needToLoad(bool createPaths, QorDateTime* mostRecentFileTime) {
    const QorDateTime now;
    if (now.seconds() < lastCheckTime_ + kReloadPauseSeconds) {
        MV_DEBUG("PluginPrefs::needToLoad: no (< 60)");
        // A forced load that arrives here still goes on. It then records the current time as its
        // load time and check time.
        if (mostRecentFileTime != nullptr) *mostRecentFileTime = now;
        return false;
    }
    // The floor from which the latest time is chosen. With no file found, it stays here, one day
    // after loadTime_'s start value.
    static const QorDateTime kLongAgo = dateTimeAt(2000, 1, 2);
    QorDateTime mostRecent = kLongAgo;
    QorDateTime quick;
    if (quickLook(&quick)) {
        if (quick.dateTime() > mostRecent.dateTime()) mostRecent = quick;
    } else if (generateSystemPath(createPaths)) {
        QorFileRef file(systemPathRef_);
        if (findPrefsFile(&file)) {
            const QorDateTime modified = file.modificationDate(nullptr);
            if (modified.dateTime() > mostRecent.dateTime()) mostRecent = modified;
            foundSystemPrefsLastTime_ = true;
            rememberFullLook(&file, modified);
        } else {
            rememberFullLook(nullptr, now);
            // The file was found at the last look and is now gone. Using the current time makes
            // the answer yes, and the entries from the file are dropped while held ones are kept.
            if (foundSystemPrefsLastTime_) {
                mostRecent = now;
                foundSystemPrefsLastTime_ = false;
                forgetFileContent();
            }
        }
    } else {
        // Without a folder, no quick look is remembered either.
        rememberFullLook(nullptr, now);
    }
    // Whole seconds are compared. A file written at 10:00:05.7 after content loaded at 10:00:05
    // does not count as later.
    const bool answer = loadTime_.seconds() < mostRecent.seconds();
    if (!answer) MV_DEBUG("PluginPrefs::needToLoad: no (unchanged)");
    if (mostRecentFileTime != nullptr) *mostRecentFileTime = mostRecent;
    return answer;
}

void PluginPrefs::forgetFileContent() {
    // loaded_ must be empty before adoptFileContent runs, so that the system set keeps only the
    // held entries.
    loaded_.clear();
    readStamp_ = PrefsFileStamp();
    adoptFileContent();
    endLoadError();
}

void PluginPrefs::endLoadError() {
    notLoaded_ = false;
    loadError_.clear();
}

void PluginPrefs::adoptFileContent() {
    QorVariableArray adopted(loaded_);
    // The held names take their entries from the current system set over the file's. This is built
    // in a copy because systemPrefs_ is read here before it is replaced.
    copyPrefEntries(systemPrefs_, heldNames_, &adopted);
    systemPrefs_ = std::move(adopted);
}

PrefsFileRead PluginPrefs::readPrefsFile(const QorFileRef& file, const char* parseErrorLabel, ucstring* outError,
                                        bool emptyIsGone) {
    const ucstring path = file.pathAsString(QorFileRefPathStyleWindows);
    // Taken before the reading, so that a change made while it runs shows as another stamp.
    const PrefsFileStamp stamp = prefsFileStamp(path);
    // On failure, neither the sets nor loaded_ change.
    ucstringlist lines;
    const ucstring readError = stringlistLoadFromFile(&lines, file);
    if (!readError.empty()) {
        MV_DEBUG(L"PluginPrefs: Could not read Prefs: " + readError);
        // With no reading known, the next save reads the file again before replacing it.
        readStamp_ = PrefsFileStamp();
        if (outError != nullptr) *outError = readError;
        return PrefsFileRead::Failed;
    }
    // Reached on any successful read, an empty one included, so the read error ends here.
    endLoadError();
    // A file that now reads whole, or holds no lines, is no longer one to keep beside itself.
    unreadFile_.clear();
    if (lines.empty() && !emptyIsGone) {
        // Memory stays as it was, and so does what it differs from; the next save reads the file again.
        readStamp_ = PrefsFileStamp();
        return PrefsFileRead::Empty;
    }
    // This is the stamp taken before the reading, so a write during the reading leaves it unequal
    // to the file.
    readStamp_ = stamp;
    loaded_.clear();
    const ucstring parseError = loaded_.parseVariables(lines, true, false, true);
    adoptFileContent();
    // What was parsed before the error is still adopted. The path is remembered so that
    // keepUnreadFile copies the file before the next save replaces it.
    if (!parseError.empty()) {
        MV_DEBUG(ucstringFromUTF8CStr(parseErrorLabel) + parseError);
        unreadFile_ = path;
    }
    return PrefsFileRead::Read;
}

ucstring PluginPrefs::keepUnreadFile(QorFileRef& file) {
    ucstring kept;
    // A non-empty failure stops mergeAndWrite before anything is written. `kept` receives where
    // the copy went.
    const ucstring failure = qorFileKeepUnreadBeforeRewrite(file, &unreadFile_, &kept);
    if (!kept.empty()) MV_DEBUG(L"The Prefs file did not read whole; it is kept as it was in " + kept);
    return failure;
}

void PluginPrefs::applyDebugSettings() {
    // An entry missing from both sets counts as off, so each call sets all three switches and a
    // removed key turns its switch off.
    auto setting = [this](const wchar_t* key) {
        const QorVariable* entry = entryLocalFirst(localPrefs_, systemPrefs_, key);
        return entry != nullptr && entry->variableAsBoolean();
    };
    setPluginDebugMode(setting(L"DebugMode"));
    setExtraDebugInfo(setting(L"ExtraDebugInfo"));
    setUseSystemLog(setting(L"UseSystemLog"));
}

void PluginPrefs::storeDebugSettings() {
    // Any debug mode other than off counts as on.
    const bool on[] = {debugMode() != DebugModeOff, extraDebugInfo(), useSystemLog()};
    for (size_t i = 0; i < std::size(kDebugKeys); ++i) {
        const ucstring key(kDebugKeys[i]);
        QorVariable* entry = entryLocalFirst(localPrefs_, systemPrefs_, key);
        // A setting changed since the sets last held it was set anew.
        if ((entry != nullptr && entry->variableAsBoolean()) != on[i]) noteSet(key);
        // A switch that is off is removed from both sets, so the file loses it. One that is on is
        // stored as "On" in whichever set held it, else in the system set.
        if (!on[i]) {
            localPrefs_.removeVariable(key);
            systemPrefs_.removeVariable(key);
        } else if (entry != nullptr) {
            entry->clear(false);
            entry->setStringValue(L"On");
        } else {
            systemPrefs_.addStringVariable(key, L"On", true);
        }
    }
}

bool PluginPrefs::load(bool forceLoad) {
    QorDateTime mostRecent;
    // When no load is due and none is forced, the answer is success with nothing read.
    if (!needToLoad(forceLoad, &mostRecent) && !forceLoad) return true;
    notLoaded_ = false;
    loadError_.clear();
    // No folder is made here, so a missing folder means no load.
    if (!generateSystemPath(false)) return false;
    QorFileRef file(systemPathRef_);
    // With no file, loadTime_ stays as it was and the answer is false.
    if (!findPrefsFile(&file)) return false;
    // Nothing changes, the load time included, so that the next call looks again.
    const PrefsFileRead read = readPrefsFile(file, "PluginPrefs::load: Error Parsing Prefs: ", &loadError_);
    // The flag lets PluginPrefsEx::load bypass its remembered no-file state and stop before a
    // take-over.
    if (read == PrefsFileRead::Failed) {
        notLoaded_ = true;
        return false;
    }
    // Only a real reading forgets the names set before it. After an empty file the sets were kept,
    // and so are those names.
    if (read == PrefsFileRead::Read) setNames_.clear();
    applyDebugSettings();
    // The content's time, not the clock's, is recorded. Content modified at 10:00:00 and loaded at
    // 10:05 allows the next look at once; loaded at 10:00:30, it allows the next look from
    // 10:01:00.
    loadTime_ = mostRecent;
    lastCheckTime_ = mostRecent.seconds();
    return true;
}

std::set<ucstring> PluginPrefs::ownChanges() const {
    // These are the entries whose values differ from the file as last read or written, together
    // with the names set since then.
    std::set<ucstring> changes = changedPrefNames(loaded_, systemPrefs_);
    changes.insert(setNames_.begin(), setNames_.end());
    return changes;
}

bool PluginPrefs::readBeforeReplacing(ucstring* outReason) {
    QorFileRef current(systemPathRef_);
    const bool there = findPrefsFile(&current);
    const PrefsFileStamp stamp =
        there ? prefsFileStamp(current.pathAsString(QorFileRefPathStyleWindows)) : PrefsFileStamp();
    if (!there) endLoadError();
    // Nothing needs merging when the file is there and its stamp matches a known reading, or when
    // it is gone and nothing was loaded from it.
    if (there ? !readStamp_.path.empty() && stamp == readStamp_ : loaded_.empty()) return true;
    // Both are taken before the reading below replaces the system set.
    const std::set<ucstring> changes = ownChanges();
    const QorVariableArray changed(systemPrefs_);
    if (!there) {
        forgetFileContent();
    } else {
        // A file without lines is merged into as a gone one is.
        ucstring error;
        // emptyIsGone makes a file without lines read as an empty set, so the changes are carried
        // over nothing.
        if (readPrefsFile(current, "PluginPrefs::save: Error Parsing Prefs: ", &error, true) == PrefsFileRead::Failed) {
            *outReason = L"The preference file could not be read, so it was not replaced. " + error;
            return false;
        }
    }
    // The changes go back over what the file now holds. The debug switches then follow the merged
    // sets.
    copyPrefEntries(changed, changes, &systemPrefs_);
    applyDebugSettings();
    return true;
}

QorVariableArray PluginPrefs::setToWrite() const {
    QorVariableArray written(systemPrefs_);
    // For held names, the file's own entries (or their absence) go into the copy that is written.
    copyPrefEntries(loaded_, heldNames_, &written);
    return written;
}

bool PluginPrefs::failSave(const std::set<ucstring>& changes, const ucstring& reason) {
    // The changes become held until they are set again, so no later reading replaces them.
    heldNames_.insert(changes.begin(), changes.end());
    setNames_.clear();
    saveError_ = reason;
    MV_DEBUG(L"Could not Save Prefs: " + reason);
    return false;
}

ucstring PluginPrefs::mergeAndWrite(std::set<ucstring>* outChanges) {
    ucstring reason;
    if (!readBeforeReplacing(&reason)) return reason;
    *outChanges = ownChanges();
    // Sealing comes before setToWrite, so sealed values are the ones written.
    protectPasswords();

    const QorVariableArray written = setToWrite();
    ucstringlist lines;
    written.copyVariablesToList(&lines, true, false);
    QorFileRef file(systemPathRef_);
    // The file is always written under the current name, even when the older name was read.
    file.addItem(kPrefsFileName);
    reason = keepUnreadFile(file);
    if (!reason.empty()) return reason;
    // When every line is blank, the file is deleted rather than written. A file that is already
    // absent is no failure.
    if (stringlistIsBlank(lines)) {
        if (file.fileExists(nullptr) && !file.removeFile(nullptr))
            reason = L"The preference file could not be deleted.";
    } else {
        const ucstring error = stringlistSaveToFile(lines, file, StringLineEndingTypeCRLF, StringCharSetUTF8, true,
                                                    QorFileReplaceNewFile::Private);
        if (!error.empty()) reason = L"The preference file could not be written. " + error;
    }
    // These are taken even when the write failed, so the next look compares against whatever time
    // the file answers with now.
    loadTime_ = file.modificationDate(nullptr);
    lastCheckTime_ = loadTime_.seconds();
    if (!reason.empty()) return reason;
    // After success, memory and the new stamp describe the file as written. A save with no changes
    // in between then skips reading it.
    loaded_ = written;
    readStamp_ = prefsFileStamp(file.pathAsString(QorFileRefPathStyleWindows));
    setNames_.clear();
    return ucstring();
}

bool PluginPrefs::save() {
    MV_DEBUG_SCOPE(scope, "PluginPrefs::save");
    saveError_.clear();
    if (!generateSystemPath(true)) {
        // Every own change is held, because nothing could be written.
        if (scope) scope->output(__LINE__, std::string("Could not Save Prefs: Neither the System nor Local Prefs Paths are valid."));
        return failSave(ownChanges(), L"The preference folder could not be found or made.");
    }
    // This runs before ownChanges, so that switches changed through the debug state count as
    // changes.
    storeDebugSettings();
    std::set<ucstring> changes = ownChanges();
    ucstring reason;
    // The lambda writes `reason` and `changes` by reference. mergeAndWrite replaces `changes` with
    // the set computed after the merge.
    const ucstring lockFailure = withFileLock([&] { reason = mergeAndWrite(&changes); }, kPrefsFileLockWaitMsec);
    if (!lockFailure.empty())
        reason = L"The preference file's lock could not be had, so the file was not replaced. " + lockFailure;
    if (!reason.empty()) return failSave(changes, reason);
    return true;
}

ucstring PluginPrefs::withFileLock(const std::function<void()>& work, uint32_t waitMsec) {
    // This makes the lock reentrant within one object. takeOverUnderLock calls save, which comes
    // back here while the lock is held.
    if (fileLockHeld_) {
        work();
        return ucstring();
    }
    try {
        // The lock lasts for the try block's scope.
        const io::FileLock lock(systemPathRef_.childWindowsPath(kPrefsLockFileName), waitMsec);
        const TrueWhileHeld held(fileLockHeld_);
        work();
    } catch (const io::IOException& failure) {
        return failure.Message();
    }
    return ucstring();
}

PluginPrefsEx::PluginPrefsEx() { MV_DEBUG_SCOPE(scope, "PluginPrefsEx Constructor"); }

PluginPrefsEx::~PluginPrefsEx() = default;

bool PluginPrefsEx::loadAtStartup() {
    // The shorter wait applies only to this one load; the usual wait is restored afterwards.
    takeOverLockWaitMsec_ = kPrefsStartupLockWaitMsec;
    const bool loaded = load(false);
    takeOverLockWaitMsec_ = kPrefsFileLockWaitMsec;
    return loaded;
}

bool PluginPrefsEx::load(bool forceLoad) {
    // An unreadable file bypasses the remembered state, so it is tried again at each call.
    if (!forceLoad && !fileNotLoaded() && nothingToLoadStill()) return false;
    const bool loaded = loadOrTakeOver(forceLoad);
    // Only a failed load that was not forced is remembered as nothing to load.
    if (!loaded && !forceLoad) rememberNothingToLoad();
    return loaded;
}

bool PluginPrefsEx::loadOrTakeOver(bool forceLoad) {
    // When no look is due the answer is false. load then remembers that state.
    if (!needToLoad(forceLoad, nullptr) && !forceLoad) return false;
    if (PluginPrefs::load(forceLoad)) return true;
    // A file there that could not be read is not one to take the place of.
    if (fileNotLoaded()) return false;
    return takeOverOlderVersion();
}

namespace {

// Whether a look would write debug lines (so it must run, for the log to read the same).
bool looksAreLogged() { return debugMode() != DebugModeOff || qorFileRefDebugOn(); }

ucstring preferencesSystemFolder() {
    try {
        return io::Environment::GetFolderPath(io::Environment::SpecialFolder::LocalApplicationData);
    } catch (const io::IOException&) {
        // An empty folder is answered on failure; nothingToLoadStill compares it with the one
        // remembered.
        return ucstring();
    }
}

}  // namespace

bool PluginPrefsEx::nothingToLoadStill() {
    // Every value remembered beside the watch must still match. Any logged look must also really
    // run.
    if (!nothingWatch_.trusted()) return false;
    if (foundSystemPrefsLastTime() != nothingFoundLastTime_ || !importedVersion_.empty() ||
        systemPath() != nothingSystemPath_ || loadTime().dateTime() != nothingLoadTime_.dateTime() ||
        lastCheckTime() != nothingCheckTime_ || looksAreLogged())
        return false;
    // Without a preference folder every look starts again from the system folder.
    if (nothingSystemPath_.empty() && preferencesSystemFolder() != nothingSystemFolder_) return false;
    // Last of all, the watched folders must show no change.
    return nothingWatch_.unchanged();
}

void PluginPrefsEx::rememberNothingToLoad() {
    ucstring folder;
    bool withSubfolders = false;
    // A file found at the last look but gone from a folder still there empties the preferences at
    // the next look; without a folder that look changes nothing.
    if ((foundSystemPrefsLastTime() && !systemPath().empty()) || !importedVersion_.empty() || looksAreLogged()) {
        // No state is recorded for these cases, so the next call takes the full load.
        nothingWatch_.close();
        return;
    }
    if (!systemPath().empty()) {
        // The product folder: a file in its version folder, or an older version folder, would end it.
        QorFileRef product(systemPathRef());
        // The version folder's parent is watched, so that a file in any version folder below it
        // counts as a change.
        product.removeLastItem();
        folder = product.pathAsString(QorFileRefPathStyleWindows);
        withSubfolders = true;
    } else if (!folderOnTheWay(&folder)) {
        nothingWatch_.close();
        return;
    }
    nothingWatch_.cover(folder, withSubfolders);
    nothingSystemPath_ = systemPath();
    // The system folder is remembered only when no preference folder exists. nothingToLoadStill
    // checks it only then.
    nothingSystemFolder_ = systemPath().empty() ? preferencesSystemFolder() : ucstring();
    nothingLoadTime_ = loadTime();
    nothingCheckTime_ = lastCheckTime();
    nothingFoundLastTime_ = foundSystemPrefsLastTime();
}

bool PluginPrefsEx::folderOnTheWay(ucstring* outWindowsFolder) {
    QorFileRef ref;
    if (!ref.setToSystemFolder(QorFileRefSystemFolderPreferences)) return false;
    if (ref.dirExists(nullptr)) {
        // Nothing is made; the reference goes as far into the preference folders as they exist.
        enterPreferenceFolder(&ref, false, true);
        // A "Mir Vel" made beside it would be taken instead.
        if (ref.getLastItem(QorFileRefPathStyleInternal) == L"Mir_Vel") return false;
    }
    // The search climbs to the deepest existing folder. An empty path list means none exists, so
    // nothing can be watched.
    while (!ref.dirExists(nullptr)) {
        if (ref.pathList().empty()) return false;
        ref.removeLastItem();
    }
    *outWindowsFolder = ref.pathAsString(QorFileRefPathStyleWindows);
    return true;
}

bool PluginPrefsEx::takeOverOlderVersion() {
    // Cleared first, so a failed take-over leaves no version named.
    importedVersion_.clear();
    QorFileRefEx productFolder;
    if (!getSystemPrefsPath(&productFolder, false)) return false;
    std::vector<ucstring> names;
    if (!productFolder.listItems(&names, QorFileRefPathStyleInternal)) return false;
    ucstring best;
    float bestValue = 0.0f;
    for (const ucstring& name : names) {
        // Only numeric names that are folders count.
        if (!stringIsNumeric(name, true, true, false) || !productFolder.dirExists(&name)) continue;
        const float value = static_cast<float>(stringToDouble(name));
        // Versions from 0 to 2, both excluded, are eligible. Of "1.2", "1.5" and "2.0", "1.5" is
        // picked and "2.0" is skipped.
        if (value > 0.0f && value < 2.0f && value > bestValue) {
            best = name;
            bestValue = value;
        }
    }
    if (best.empty()) return false;
    QorFileRef older(productFolder);
    older.addItem(best);
    // The chosen older folder must itself hold a preference file under either name.
    if (!findPrefsFile(&older)) return false;
    // Another host may write this version's file meanwhile: the choice is made again under the lock.
    bool answer = false;
    const ucstring lockFailure =
        withFileLock([&] { answer = takeOverUnderLock(older, best); }, takeOverLockWaitMsec_);
    // With the lock held, the answer from under it stands.
    if (lockFailure.empty()) return answer;
    // Left for a later call, as a file that could not be read is.
    mutableLoadError() = L"The preference file's lock could not be had. " + lockFailure;
    MV_DEBUG(L"PluginPrefsEx::load: Taking over the Prefs of version " + best + L" is left for a later call: " +
             loadError());
    // With the flag set, the next call bypasses the remembered no-file state and tries again.
    setFileNotLoaded();
    return false;
}

bool PluginPrefsEx::takeOverUnderLock(const QorFileRef& older, const ucstring& version) {
    QorFileRef current(systemPathRef());
    // A file of this version appeared meanwhile, so it is read by a forced load instead of being
    // taken over.
    if (findPrefsFile(&current)) return PluginPrefs::load(true);
    // The older version's entries take the place of every one in memory but the held changes, which
    // stay over them; all are written.
    if (readPrefsFile(older, "PluginPrefsEx::load: Error Parsing Prefs: ", &mutableLoadError()) ==
        PrefsFileRead::Failed) {
        // Nothing was read, so later calls try again.
        setFileNotLoaded();
        return false;
    }
    // Every entry read from the older file is written. The held changes stay over them.
    noteAllSet();
    // A named version also keeps rememberNothingToLoad from recording state.
    importedVersion_ = version;
    // True is answered whatever the save returns. A failed save holds its changes as failSave
    // does.
    save();
    return true;
}

bool PluginPrefsEx::save() {
    MV_DEBUG_SCOPE(scope, "PluginPrefsEx::save");
    return PluginPrefs::save();
}

ucstring PluginPrefsEx::setPasswordPref(const ucstring& name, const ucstring& newValue) {
    ucstring error = preferenceNameError(name);
    if (!error.empty()) return error;
    // Sealing needs the folder reference, so the folder is made if it is missing.
    if (!generateSystemPath(true)) return L"The preference folder could not be made.";
    ucstring sealed;
    error = sealPassword(systemPathRef(), name, ucstringToUTF8String(newValue), &sealed);
    if (!error.empty()) return error;
    // The name is noted only after the value was sealed, so a sealing failure leaves memory
    // unchanged.
    noteSet(name);
    if (QorVariable* entry = entryLocalFirst(mutableLocalPrefs(), mutableSystemPrefs(), name)) {
        entry->clear(false);
        entry->setStringValue(sealed);
    } else {
        mutableSystemPrefs().addStringVariable(name, sealed, true);
    }
    return ucstring();
}

ucstring PluginPrefsEx::passwordPref(const ucstring& name, const ucstring& defaultValue) {
    const QorVariable* entry = entryLocalFirst(mutableLocalPrefs(), mutableSystemPrefs(), name);
    if (entry == nullptr) return defaultValue;
    const ucstring stored = entry->variableAsString(StringLineEndingTypeCR);
    // A value not in the sealed form is taken as the older scrambled form and decoded without the
    // folder.
    if (!isSealedPassword(stored)) return ucstringFromString(decryptPassword(ucstringToString(stored)));
    std::string plain;
    const ucstring error = generateSystemPath(false) ? openPassword(systemPathRef(), name, stored, &plain)
                                                     : ucstring(L"The preference folder is missing.");
    // On failure the reason is logged and the caller gets the default.
    if (!error.empty()) {
        MV_DEBUG(L"PluginPrefsEx::passwordPref: " + error);
        return defaultValue;
    }
    return ucstringFromUTF8String(plain);
}

void PluginPrefsEx::protectPasswords() {
    for (QorVariableArray* set : {&mutableLocalPrefs(), &mutableSystemPrefs()}) {
        for (QorVariable& entry : *set) {
            // The upper-cased name each entry keeps is the name's normalised form.
            if (entry.type() != QorVariableTypeString || entry.nameUppercase().find(L"PASSWORD") == ucstring::npos)
                continue;
            const ucstring stored = entry.stringValue();
            // Empty values and values already sealed are left alone.
            if (stored.empty() || isSealedPassword(stored)) continue;
            ucstring sealed;
            const ucstring error =
                sealPassword(systemPathRef(), entry.name(), ucstringToUTF8String(ucstringFromString(decryptPassword(ucstringToString(stored)))), &sealed);
            // When sealing fails, the entry keeps its older form and is written that way.
            if (error.empty()) entry.setStringValue(sealed);
        }
    }
}

PluginPrefs* pluginPrefsFromConfigVar(const QorVariable& configVar) {
    // Only the variable's type is checked before the pointer is cast.
    if (configVar.type() != QorVariableTypePointer) return nullptr;
    return static_cast<PluginPrefs*>(configVar.pointerValue());
}
