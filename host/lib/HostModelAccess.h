// What the host objects need of the host model beyond its public API.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

namespace host {

// One bit per newer function (by NewerFunction order) that lookups by name must not find. Read by
// the symbol resolvers, which may run before any constructor of the library.
extern std::atomic<uint32_t> gWithheldNewerFunctions;

// Runs `work` on a database's SQLite connection while the model is held; false when no database of
// that name is open (an empty name means the current database).
bool withSqlite(const std::string& database, const std::function<void(sqlite3*)>& work);

}  // namespace host
