// Where the host application, the plug-in's own file and the front database lie on disk. Each
// clears the reference first and answers true only when the parsed reference is valid; a failure
// answers false without a message (callers word it). With the debug log on, a success logs its
// label and the path in the internal form.
#pragma once

class QorFileRef;

// The host process's executable file.
bool fmAppLocation(QorFileRef* outResult);
// The loaded module "Mir_Vel_WIN.fmx64".
bool pluginLocation(QorFileRef* outResult);
// The file of the database in front, from "Get(FilePath)" in the host's current environment.
bool frontDatabaseLocation(QorFileRef* outResult);
