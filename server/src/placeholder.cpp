/*
 * Returns the number of entries in kMigrations as an int.
 */
#include "migrations_data.h"
int brenuMigrationCount() { return static_cast<int>(std::size(kMigrations)); }
