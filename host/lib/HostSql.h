// File SQL over the SQLite database of a host database. Parameters bind by their type: numbers as
// integers or reals, booleans as integers, dates, times and timestamps as ISO texts
// ("YYYY-MM-DD", "HH:MM:SS", "YYYY-MM-DD HH:MM:SS"), containers by their text form, empty values as
// NULL. Columns come back as numbers (integers kept whole), texts, containers (a BLOB becomes a
// "FILE" stream) or empty texts (NULL). Only the first statement of the text runs.
// Errors: no such database 100; a statement SQLite cannot prepare 8310, one that fails while running
// 8309, each with SQLite's message as the first value of the first row.
#pragma once

#include "fmx/FMXInterface.h"

namespace host {

fmx::errcode executeFileSql(const fmx::Text& statement, const fmx::Text& fileName, const fmx::DataVect& parameters,
                            fmx::RowVect& result);

}  // namespace host
