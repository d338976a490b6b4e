#pragma once
// The database's tables, made and moved forward at start in numbered steps. Each step runs in
// its own transaction together with its row in schema_version, under an advisory lock, so two
// instances starting at once apply each step once and a step that fails leaves nothing behind.
#include <string>

namespace services {

class PgConnection;

/// The newest step this server knows.
int LatestSchemaVersion();

/// Applies the steps the database lacks; answers the version it is at afterwards. Throws
/// std::runtime_error when the database is at a version newer than this server knows (a newer
/// server made it), DbError when a step fails.
int MigrateSchema(PgConnection& conn);

}  // namespace services
