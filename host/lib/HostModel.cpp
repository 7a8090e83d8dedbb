/*
 * Keeps all host state in one process-wide HostModel, whose State sits behind a pointer and a
 * single recursive mutex. That state covers the databases (each with its own SQLite connection),
 * the front and running names, sessions, recorded script starts and evaluations, variables,
 * registrations, refusals, encoding and fonts. Every locking member may call another locking
 * member on the same thread; frontDatabase calls database and addFont calls fontId. Names are
 * matched without ASCII case through sameName, and database names also ignore their extension. The
 * withheld-function mask lives outside the lock in an atomic.
 */
#include "HostModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "HostErrors.h"
#include "HostModelAccess.h"
#include "HostObjects.h"
#include "HostUtf.h"

namespace host {

// Bit i set withholds NewerFunction i. setWithheld, setAllWithheld, isWithheld and reset touch
// this mask without the model's mutex.
std::atomic<uint32_t> gWithheldNewerFunctions{0};

namespace {

// Indexed by NewerFunction's value, so this order must match the enum for newerFunctionName and
// newerFunctionByName to agree with it.
constexpr const char* kNewerFunctionNames[kNewerFunctionCount] = {
    "FM_BinaryData_Constructor4",      "FM_BinaryData_AddBegin",      "FM_BinaryData_AddAppend",
    "FM_BinaryData_AddFinish",         "FM_Data_GetPostscriptFontID", "FM_Data_GetPostscriptFontInfo",
    "FM_ExprEnv_RegisterExternalFunctionEx", "FM_ExprEnv_SessionID", "FM_ExprEnv_FileID",
    "FM_Text_GetBytesEx",              "FM_ExprEnv_RegisterScriptStep", "FM_ExprEnv_UnRegisterScriptStep"};

// Font ids are positions in this list plus one, so after a reset ArialMT is 1 and SegoeUI is 7.
const std::vector<std::string> kDefaultFonts = {"ArialMT", "Helvetica", "TimesNewRomanPSMT", "CourierNewPSMT",
                                                "Tahoma", "Verdana", "SegoeUI"};

// Only A to Z are folded; bytes outside ASCII, such as UTF-8, are left unchanged.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Variables are keyed in lower case, so "$Total" and "$total" share one entry.
std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), asciiLower);
    return s;
}

bool endsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && sameName(s.substr(s.size() - tail.size()), tail);
}

struct OpenDatabase {
    DatabaseInfo info;
    sqlite3* sql = nullptr;
    // sqlite3_close on a null handle is a no-op, so this destructor is also fine for a record
    // whose connection was never opened.
    ~OpenDatabase() { sqlite3_close(sql); }
};

}  // namespace

struct HostModel::State {
    // Recursive so that a locked member can call another locked member, as frontDatabase does with
    // database.
    mutable std::recursive_mutex mutex;
    HostIdentity identity;
    std::vector<std::unique_ptr<OpenDatabase>> databases;
    // Names are stored as given and resolved on each use through find, so a name whose database
    // has closed finds nothing.
    std::string front, running;
    // Never goes back on close, only on reset, so file ids are not reused while the model runs.
    uint64_t nextFileId = 1;
    ViewState view;
    uint64_t session = 1;
    fmx::errcode environmentAnswer = 0;
    fmx::errcode startScriptAnswer = 0;
    std::vector<StartedScript> started;
    std::vector<Evaluation> evaluations;
    std::map<std::string, fmx::Data> variables;
    std::vector<Registration> registrations;
    // Keyed by kind and id only, so a refusal applies to every plug-in id.
    std::map<std::pair<RegistrationKind, int16_t>, fmx::errcode> refusals;
    std::string nativeEncoding = "windows-1252";
    std::vector<std::string> fonts = kDefaultFonts;

    OpenDatabase* find(const std::string& name) {
        for (auto& db : databases) {
            // Compares without extension or case, so "Sales.FMP12" finds an open "sales".
            if (sameName(withoutDatabaseExtension(db->info.name), withoutDatabaseExtension(name))) return db.get();
        }
        return nullptr;
    }
    OpenDatabase* current() {
        OpenDatabase* db = running.empty() ? nullptr : find(running);
        // Uses the running database when it is set and open, otherwise the front database,
        // otherwise nothing.
        return db ? db : (front.empty() ? nullptr : find(front));
    }
};

using Lock = std::lock_guard<std::recursive_mutex>;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

std::string withoutDatabaseExtension(const std::string& name) {
    for (const char* extension : {".fmp12", ".fp7"}) {
        // Removes at most one extension and keeps the original case, so "a.fp7.fmp12" becomes
        // "a.fp7".
        if (endsWithNoCase(name, extension)) return name.substr(0, name.size() - std::string(extension).size());
    }
    return name;
}

std::string defaultVersionText(int16_t apiVersion) {
    // Versions 57 and above share the newest text, and versions below 51 all get "Pro 7.0v1".
    if (apiVersion >= 57) return "Pro 16.0.1";
    if (apiVersion == 56) return "Pro 15.0.1";
    if (apiVersion == 55) return "Pro 14.0.1";
    if (apiVersion == 54) return "Pro 13.0v1";
    if (apiVersion == 53) return "Pro 12.0v1";
    if (apiVersion == 52) return "Pro 11.0v1";
    if (apiVersion == 51) return "Pro 10.0v1";
    return "Pro 7.0v1";
}

const char* newerFunctionName(NewerFunction function) { return kNewerFunctionNames[static_cast<int>(function)]; }

std::optional<NewerFunction> newerFunctionByName(const std::string& name) {
    for (int i = 0; i < kNewerFunctionCount; ++i) {
        // An exact, case-sensitive match.
        if (name == kNewerFunctionNames[i]) return static_cast<NewerFunction>(i);
    }
    return std::nullopt;
}

HostModel& HostModel::instance() {
    // A function-local static, constructed on first use; C++ makes that initialization
    // thread-safe.
    static HostModel model;
    return model;
}

HostModel::HostModel() : state_(std::make_unique<State>()) {}
HostModel::~HostModel() = default;

void HostModel::reset() {
    {
        Lock lock(state_->mutex);
        // The databases are swapped into a local State, so their connections close when fresh is
        // destroyed at the end of the block, before the lock is released.
        State fresh;
        std::swap(state_->databases, fresh.databases);
        state_->identity = {};
        state_->front.clear();
        state_->running.clear();
        state_->nextFileId = 1;
        state_->view = {};
        state_->session = 1;
        state_->environmentAnswer = 0;
        state_->startScriptAnswer = 0;
        state_->started.clear();
        state_->evaluations.clear();
        state_->variables.clear();
        state_->registrations.clear();
        state_->refusals.clear();
        state_->nativeEncoding = "windows-1252";
        state_->fonts = kDefaultFonts;
    }
    // Cleared after the lock block ends, since the mask is atomic and needs no lock.
    gWithheldNewerFunctions = 0;
}

HostIdentity HostModel::identity() const {
    Lock lock(state_->mutex);
    return state_->identity;
}

void HostModel::setIdentity(const HostIdentity& identity) {
    Lock lock(state_->mutex);
    state_->identity = identity;
}

std::string HostModel::versionText() const {
    Lock lock(state_->mutex);
    const HostIdentity& id = state_->identity;
    return id.versionText.empty() ? defaultVersionText(id.apiVersion) : id.versionText;
}

bool HostModel::openDatabase(const std::string& name, const std::vector<std::string>& scripts, std::string* error,
                             const std::string& path, const std::string& sqliteFile) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    Lock lock(state_->mutex);
    if (name.empty()) return fail("a database needs a name");
    // The duplicate check ignores case and extension, so "Sales" blocks a later "sales.fmp12".
    if (state_->find(name)) return fail("database " + name + " is already open");
    auto db = std::make_unique<OpenDatabase>();
    // An empty file name opens a private in-memory database.
    const std::string file = sqliteFile.empty() ? ":memory:" : sqliteFile;
    if (sqlite3_open(file.c_str(), &db->sql) != SQLITE_OK) return fail("cannot open " + file + ": " + sqlite3_errmsg(db->sql));
    db->info.name = name;
    db->info.scripts = scripts;
    // The default path uses the name without its extension, so "Sales.fp7" gets
    // "file:/C:/Databases/Sales.fmp12".
    db->info.path = path.empty() ? "file:/C:/Databases/" + withoutDatabaseExtension(name) + ".fmp12" : path;
    db->info.fileId = state_->nextFileId++;
    state_->databases.push_back(std::move(db));
    // The first database opened becomes the front one; later opens do not move the front.
    if (state_->front.empty()) state_->front = name;
    return true;
}

bool HostModel::closeDatabase(const std::string& name) {
    Lock lock(state_->mutex);
    OpenDatabase* db = state_->find(name);
    if (!db) return false;
    const bool wasFront = sameName(db->info.name, state_->front);
    std::erase_if(state_->databases, [&](const auto& open) { return open.get() == db; });
    // When the front database closes, the front moves to the earliest-opened database still open.
    // The running name is left unchanged.
    if (wasFront) state_->front = state_->databases.empty() ? "" : state_->databases.front()->info.name;
    return true;
}

bool HostModel::setFront(const std::string& name) {
    Lock lock(state_->mutex);
    OpenDatabase* db = state_->find(name);
    if (!db) return false;
    state_->front = db->info.name;
    return true;
}

bool HostModel::addScript(const std::string& database, const std::string& script) {
    Lock lock(state_->mutex);
    OpenDatabase* db = state_->find(database);
    if (!db) return false;
    auto& scripts = db->info.scripts;
    // A script already present in any case is not added twice, and the call still answers true.
    if (std::none_of(scripts.begin(), scripts.end(), [&](const auto& s) { return sameName(s, script); })) {
        scripts.push_back(script);
    }
    return true;
}

std::vector<DatabaseInfo> HostModel::databases() const {
    Lock lock(state_->mutex);
    std::vector<DatabaseInfo> all;
    for (const auto& db : state_->databases) all.push_back(db->info);
    return all;
}

std::optional<DatabaseInfo> HostModel::database(const std::string& name) const {
    Lock lock(state_->mutex);
    OpenDatabase* db = state_->find(name);
    return db ? std::optional(db->info) : std::nullopt;
}

std::optional<DatabaseInfo> HostModel::frontDatabase() const {
    Lock lock(state_->mutex);
    // Calls database while holding the lock, which relies on the mutex being recursive.
    return state_->front.empty() ? std::nullopt : database(state_->front);
}

std::optional<DatabaseInfo> HostModel::currentDatabase() const {
    Lock lock(state_->mutex);
    OpenDatabase* db = state_->current();
    return db ? std::optional(db->info) : std::nullopt;
}

void HostModel::setRunningDatabase(const std::string& name) {
    Lock lock(state_->mutex);
    state_->running = name;
}

std::string HostModel::runningDatabase() const {
    Lock lock(state_->mutex);
    return state_->running;
}

std::string HostModel::runSql(const std::string& database, const std::string& sql) {
    std::string message = "no database " + database;
    withSqlite(database, [&](sqlite3* db) {
        char* error = nullptr;
        // On failure, SQLite's message is used, or "?" when none is given. sqlite3_free accepts
        // null.
        message = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK ? "" : (error ? error : "?");
        sqlite3_free(error);
    });
    return message;
}

bool withSqlite(const std::string& database, const std::function<void(sqlite3*)>& work) {
    HostModel& model = HostModel::instance();
    HostModel::State& state = *model.state_;
    Lock lock(state.mutex);
    // An empty database name means the current database.
    OpenDatabase* db = database.empty() ? state.current() : state.find(database);
    if (!db) return false;
    // work runs under the model's lock, so other threads wait for it, and calls back into the
    // model from work do not deadlock.
    work(db->sql);
    return true;
}

ViewState HostModel::viewState() const {
    Lock lock(state_->mutex);
    return state_->view;
}

void HostModel::setViewState(const ViewState& state) {
    Lock lock(state_->mutex);
    state_->view = state;
}

uint64_t HostModel::currentFileId() const {
    Lock lock(state_->mutex);
    OpenDatabase* db = state_->current();
    return db ? db->info.fileId : 0;
}

uint64_t HostModel::currentSession() const {
    Lock lock(state_->mutex);
    return state_->session;
}

void HostModel::setCurrentSession(uint64_t session) {
    Lock lock(state_->mutex);
    state_->session = session;
}

fmx::errcode HostModel::environmentAnswer() const {
    Lock lock(state_->mutex);
    return state_->environmentAnswer;
}

void HostModel::setEnvironmentAnswer(fmx::errcode answer) {
    Lock lock(state_->mutex);
    state_->environmentAnswer = answer;
}

fmx::errcode HostModel::startScript(const std::u16string& database, const std::u16string& script, uint8_t control,
                                    const fmx::Data* parameter) {
    Lock lock(state_->mutex);
    StartedScript start{utf8FromUnits(database), utf8FromUnits(script), control, parameter != nullptr, "",
                        state_->session, kNoError};
    if (parameter) start.parameter = utf8FromText(parameter->GetAsText());
    // Checks run in this order: the forced answer, then whether the database is open, then whether
    // it holds the script. Whatever the outcome, the attempt is recorded with the session current
    // at the call.
    if (state_->startScriptAnswer != 0) {
        start.answer = state_->startScriptAnswer;
    } else if (OpenDatabase* db = state_->find(start.database); !db) {
        start.answer = kFileMissing;
    } else if (std::none_of(db->info.scripts.begin(), db->info.scripts.end(),
                            [&](const auto& s) { return sameName(s, start.script); })) {
        start.answer = kScriptMissing;
    }
    state_->started.push_back(start);
    return start.answer;
}

void HostModel::setStartScriptAnswer(fmx::errcode answer) {
    Lock lock(state_->mutex);
    state_->startScriptAnswer = answer;
}

std::vector<StartedScript> HostModel::startedScripts() const {
    Lock lock(state_->mutex);
    return state_->started;
}

std::vector<StartedScript> HostModel::takeStartedScripts() {
    Lock lock(state_->mutex);
    return std::exchange(state_->started, {});
}

void HostModel::recordEvaluation(const Evaluation& evaluation) {
    Lock lock(state_->mutex);
    state_->evaluations.push_back(evaluation);
}

std::vector<Evaluation> HostModel::evaluations() const {
    Lock lock(state_->mutex);
    return state_->evaluations;
}

void HostModel::clearEvaluations() {
    Lock lock(state_->mutex);
    state_->evaluations.clear();
}

void HostModel::setVariable(const std::string& name, const fmx::Data& value) {
    Lock lock(state_->mutex);
    state_->variables[lowerAscii(name)] = value;
}

bool HostModel::variable(const std::string& name, fmx::Data& value) const {
    Lock lock(state_->mutex);
    auto found = state_->variables.find(lowerAscii(name));
    if (found == state_->variables.end()) return false;
    value = found->second;
    return true;
}

fmx::errcode HostModel::registerEntry(const Registration& entry) {
    Lock lock(state_->mutex);
    // maxArgs -1 means no limit, so min 2 with max -1 passes, while min 2 with max 1 answers
    // kParameterInvalid.
    if (entry.name.empty() || entry.callback == nullptr || entry.minArgs < 0 ||
        (entry.maxArgs != -1 && entry.maxArgs < entry.minArgs)) {
        return kParameterInvalid;
    }
    // A refusal outranks the duplicate check; a duplicate is the same kind, id and plug-in id.
    if (auto refusal = state_->refusals.find({entry.kind, entry.id}); refusal != state_->refusals.end()) {
        return refusal->second;
    }
    for (const auto& existing : state_->registrations) {
        if (existing.kind == entry.kind && existing.id == entry.id && existing.pluginId == entry.pluginId) {
            return kAlreadyRegistered;
        }
    }
    state_->registrations.push_back(entry);
    return kNoError;
}

fmx::errcode HostModel::unregisterEntry(RegistrationKind kind, const std::string& pluginId, int16_t id) {
    Lock lock(state_->mutex);
    // Removes every match and answers kNoError even when nothing matched.
    std::erase_if(state_->registrations, [&](const Registration& r) {
        return r.kind == kind && r.id == id && r.pluginId == pluginId;
    });
    return kNoError;
}

std::vector<Registration> HostModel::registrations() const {
    Lock lock(state_->mutex);
    return state_->registrations;
}

// The first registration of that kind and name (in any case), or null; the model's lock held.
static const Registration* registrationNamed(const std::vector<Registration>& registrations, RegistrationKind kind,
                                             std::string_view name) {
    // When two plug-ins register the same name, the earlier registration wins.
    for (const auto& r : registrations) {
        if (r.kind == kind && sameName(r.name, name)) return &r;
    }
    return nullptr;
}

std::optional<Registration> HostModel::findFunction(const std::string& name) const {
    Lock lock(state_->mutex);
    const Registration* found = registrationNamed(state_->registrations, RegistrationKind::Function, name);
    return found ? std::optional<Registration>(*found) : std::nullopt;
}

std::optional<HostModel::FunctionCall> HostModel::findFunctionCall(std::string_view name) const {
    Lock lock(state_->mutex);
    const Registration* found = registrationNamed(state_->registrations, RegistrationKind::Function, name);
    if (found == nullptr) return std::nullopt;
    // Copies only the callback, the id and the argument limits, none of the strings.
    return FunctionCall{found->callback, found->id, found->minArgs, found->maxArgs};
}

std::optional<Registration> HostModel::findStep(const std::string& name) const {
    Lock lock(state_->mutex);
    const Registration* found = registrationNamed(state_->registrations, RegistrationKind::ScriptStep, name);
    return found ? std::optional<Registration>(*found) : std::nullopt;
}

void HostModel::refuseRegistration(RegistrationKind kind, int16_t id, fmx::errcode answer) {
    Lock lock(state_->mutex);
    // An answer of 0 removes the refusal instead of storing it.
    if (answer == 0) {
        state_->refusals.erase({kind, id});
    } else {
        state_->refusals[{kind, id}] = answer;
    }
}

void HostModel::setWithheld(NewerFunction function, bool withheld) {
    // One bit per enum value; ExprEnvSessionID, value 7, is 0x80.
    const uint32_t bit = 1u << static_cast<int>(function);
    if (withheld) {
        gWithheldNewerFunctions |= bit;
    } else {
        gWithheldNewerFunctions &= ~bit;
    }
}

// (1 << 12) - 1 = 0xFFF sets all twelve bits.
void HostModel::setAllWithheld(bool withheld) { gWithheldNewerFunctions = withheld ? (1u << kNewerFunctionCount) - 1 : 0; }

bool HostModel::isWithheld(NewerFunction function) const {
    return (gWithheldNewerFunctions & (1u << static_cast<int>(function))) != 0;
}

std::string HostModel::nativeEncoding() const {
    Lock lock(state_->mutex);
    return state_->nativeEncoding;
}

void HostModel::setNativeEncoding(const std::string& icuConverterName) {
    Lock lock(state_->mutex);
    state_->nativeEncoding = icuConverterName;
}

uint16_t HostModel::fontId(const std::string& postscriptName) const {
    Lock lock(state_->mutex);
    for (size_t i = 0; i < state_->fonts.size(); ++i) {
        // A linear search where id is index plus one, and 0 means the name is not held.
        if (sameName(state_->fonts[i], postscriptName)) return static_cast<uint16_t>(i + 1);
    }
    return 0;
}

std::optional<std::string> HostModel::fontName(uint16_t fontId) const {
    Lock lock(state_->mutex);
    // Id 0, or an id past the end of the table, gives nothing.
    if (fontId == 0 || fontId > state_->fonts.size()) return std::nullopt;
    return state_->fonts[fontId - 1];
}

uint16_t HostModel::addFont(const std::string& postscriptName) {
    Lock lock(state_->mutex);
    // A name already held (in any case) keeps its id. Otherwise the new id is the new table size.
    if (uint16_t id = fontId(postscriptName)) return id;
    state_->fonts.push_back(postscriptName);
    return static_cast<uint16_t>(state_->fonts.size());
}

}  // namespace host
