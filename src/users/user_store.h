#pragma once

#include "users/users.h"

#include <optional>

namespace strovel::dao {
class Database;
}

namespace strovel {

// The [Users] row of an ID, looked up through the index PrimaryKey of a table recordset that is
// closed again before returning; nothing when there is no such row. Database errors propagate.
std::optional<UserRecord> FindUser(dao::Database& userDb, const QString& userId);

// Replaces the stored password hash of one user (one row edited and updated, no transaction).
// False when there is no such user.
bool StorePasswordHash(dao::Database& userDb, const QString& userId, const QString& hash);

} // namespace strovel
