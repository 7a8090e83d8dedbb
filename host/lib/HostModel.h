// The host model: everything the host stand-in knows about itself, in one process-wide object that
// fmhost and tests set up and read. The host objects of libFMWrapper.so consult it (calculations,
// file SQL, registration, sessions, the call structure's start-script and environment calls).
//
// Choices made here (the plug-in interface leaves them to the host):
// - Identity: API version 57, application kind 0; the default version text follows the API version
//   ("Pro 16.0.1" for 57, "Pro 15.0.1" for 56, "Pro 14.0.1" for 55, "Pro 13.0v1" for 54 and so on).
// - Sessions: the current session is 1 until set; every open database has a file id (1, 2, ... in
//   opening order). An environment filled by the host carries the current session and the file id of
//   the current database; an environment the plug-in merely constructed carries 0 for both.
// - Databases: names match without regard to ASCII case and with or without ".fmp12" or ".fp7".
//   The first database opened is in front. Each database is an SQLite database (in memory unless a
//   file is given). Its path, answered by Get ( FilePath ), defaults to "file:/C:/Databases/NAME.fmp12".
// - The current database (Get ( FileName ), file SQL without a file name, file ids) is the database
//   whose script body runs, else the front database.
// - Starting a script: the database must be open (else host error 100) and hold the script (else 104);
//   a forced answer (setStartScriptAnswer) replaces these checks. Every attempt is recorded.
// - Registration: a function or step id already registered for the same plug-in id answers 1210;
//   an empty name, a missing callback or a maximum below the minimum (other than -1) answers 960;
//   unregistering an id that is not registered answers 0. A refusal set with refuseRegistration
//   answers its error for that id. Registration and unregistration are safe inside a callback: the
//   host never calls a callback while it holds the model.
// - Native encoding of the byte forms (encoding 0): Windows-1252, the ANSI code page of the host's
//   platform; setNativeEncoding names another ICU converter.
// - Fonts: a small table of PostScript names with ids from 1 (FM_Data_GetPostscriptFontID answers 0
//   for a name it does not hold).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HostApi.h"
#include "fmx/FMXInterface.h"

struct sqlite3;

namespace host {

class HostModel;
bool withSqlite(const std::string& database, const std::function<void(sqlite3*)>& work);

struct HostIdentity {
    int16_t apiVersion = 57;
    uint8_t appKind = 0;
    std::string versionText;  // empty: the default text for the API version
};

// The version text a host of this API version reports.
MVHOST_API std::string defaultVersionText(int16_t apiVersion);

// What the view-state functions answer: Get ( StatusAreaState ), Get ( LayoutViewState ),
// Get ( RecordNumber ), Get ( WindowZoomLevel ), Get ( TextRulerVisible ).
struct ViewState {
    int32_t statusAreaState = 1;
    int32_t layoutViewState = 0;
    int64_t recordNumber = 1;
    int32_t windowZoomLevel = 100;
    int32_t textRulerVisible = 0;
};

struct DatabaseInfo {
    std::string name;
    std::vector<std::string> scripts;
    std::string path;  // host form, as Get ( FilePath ) answers it
    uint64_t fileId = 0;
};

// One call of the call structure's start-script function, names as the plug-in passed them.
struct StartedScript {
    std::string database;
    std::string script;
    uint8_t control = 0;
    bool hasParameter = false;
    std::string parameter;  // text form of the parameter
    uint64_t session = 0;
    fmx::errcode answer = 0;
};

// One calculation the plug-in evaluated through its expression environment.
struct Evaluation {
    std::string expression;
    fmx::errcode error = 0;
    std::string result;  // text form of the result
    uint64_t session = 0;
};

enum class RegistrationKind { Function, ScriptStep };

struct Registration {
    RegistrationKind kind = RegistrationKind::Function;
    std::string pluginId;   // four characters
    int16_t id = 0;
    std::string name;
    std::string prototype;  // function prototype, or the step's definition text
    std::string description;
    int16_t minArgs = 0;
    int16_t maxArgs = 0;    // -1: no limit
    uint32_t flags = 0;
    fmx::ExtPluginType callback = nullptr;
    bool extended = false;  // registered through one of the newer functions
};

// The twelve newer host functions, each of which the host can withhold to play an older host.
enum class NewerFunction : int {
    BinaryDataConstructor4, BinaryDataAddBegin, BinaryDataAddAppend, BinaryDataAddFinish,
    DataGetPostscriptFontID, DataGetPostscriptFontInfo, ExprEnvRegisterExternalFunctionEx, ExprEnvSessionID,
    ExprEnvFileID, TextGetBytesEx, ExprEnvRegisterScriptStep, ExprEnvUnRegisterScriptStep
};
constexpr int kNewerFunctionCount = 12;
MVHOST_API const char* newerFunctionName(NewerFunction function);
MVHOST_API std::optional<NewerFunction> newerFunctionByName(const std::string& name);

class MVHOST_API HostModel {
public:
    static HostModel& instance();

    // Back to a freshly started host: default identity, no databases, session 1, empty records, no
    // registrations, no variables, nothing withheld or forced.
    void reset();

    HostIdentity identity() const;
    void setIdentity(const HostIdentity& identity);
    std::string versionText() const;  // the identity's text, or the default for its API version

    // Databases.
    bool openDatabase(const std::string& name, const std::vector<std::string>& scripts, std::string* error = nullptr,
                      const std::string& path = "", const std::string& sqliteFile = "");
    bool closeDatabase(const std::string& name);
    bool setFront(const std::string& name);
    bool addScript(const std::string& database, const std::string& script);
    std::vector<DatabaseInfo> databases() const;  // in opening order
    std::optional<DatabaseInfo> database(const std::string& name) const;
    std::optional<DatabaseInfo> frontDatabase() const;
    std::optional<DatabaseInfo> currentDatabase() const;
    // The database whose script body runs (empty: none, the front database is current).
    void setRunningDatabase(const std::string& name);
    std::string runningDatabase() const;
    // Runs SQL straight on a database (to seed it); answers an empty text or SQLite's message.
    std::string runSql(const std::string& database, const std::string& sql);

    ViewState viewState() const;
    void setViewState(const ViewState& state);

    uint64_t currentSession() const;
    void setCurrentSession(uint64_t session);

    // What the call structure's current-environment call answers; 0 fills the environment.
    fmx::errcode environmentAnswer() const;
    void setEnvironmentAnswer(fmx::errcode answer);

    // Start-script calls. A forced answer other than 0 is given to every start, and nothing starts.
    fmx::errcode startScript(const std::u16string& database, const std::u16string& script, uint8_t control,
                             const fmx::Data* parameter);
    void setStartScriptAnswer(fmx::errcode answer);
    std::vector<StartedScript> startedScripts() const;
    std::vector<StartedScript> takeStartedScripts();

    void recordEvaluation(const Evaluation& evaluation);
    std::vector<Evaluation> evaluations() const;
    void clearEvaluations();

    // $variables of calculations; an unknown variable is empty.
    void setVariable(const std::string& name, const fmx::Data& value);
    bool variable(const std::string& name, fmx::Data& value) const;

    // Registrations (the host side of the expression environment's registration calls).
    fmx::errcode registerEntry(const Registration& entry);
    fmx::errcode unregisterEntry(RegistrationKind kind, const std::string& pluginId, int16_t id);
    std::vector<Registration> registrations() const;  // in registration order
    std::optional<Registration> findFunction(const std::string& name) const;
    // What a call of the function needs, without copying its texts (the name is matched in any case).
    struct FunctionCall {
        fmx::ExtPluginType callback = nullptr;
        int16_t id = 0;
        int16_t minArgs = 0;
        int16_t maxArgs = 0;
    };
    std::optional<FunctionCall> findFunctionCall(std::string_view name) const;
    // The file id of the current database, 0 when none is open.
    uint64_t currentFileId() const;
    std::optional<Registration> findStep(const std::string& name) const;
    void refuseRegistration(RegistrationKind kind, int16_t id, fmx::errcode answer);

    // Newer functions withheld from lookups by name in libFMWrapper.so.
    void setWithheld(NewerFunction function, bool withheld);
    void setAllWithheld(bool withheld);
    bool isWithheld(NewerFunction function) const;

    std::string nativeEncoding() const;
    void setNativeEncoding(const std::string& icuConverterName);

    // Fonts by PostScript name; ids count from 1.
    uint16_t fontId(const std::string& postscriptName) const;
    std::optional<std::string> fontName(uint16_t fontId) const;
    uint16_t addFont(const std::string& postscriptName);

    struct State;

private:
    friend bool withSqlite(const std::string& database, const std::function<void(sqlite3*)>& work);
    HostModel();
    ~HostModel();
    std::unique_ptr<State> state_;
};

// Case-insensitive (ASCII) comparison of names, and a database name without ".fmp12" or ".fp7".
MVHOST_API bool sameName(std::string_view a, std::string_view b);
MVHOST_API std::string withoutDatabaseExtension(const std::string& name);

}  // namespace host
