#pragma once
// The errors of the database engine as the program reports them: the
// engine's own number, and a French description for the common results
// (read-only, full, busy or locked, input/output error, cannot open, damaged,
// not a database); other results keep the engine's text.
#include "common/runtime_error.h"

struct sqlite3;

// The error of a failed engine call on db (nullptr when there is no
// connection) that returned code.
RuntimeError ErreurMoteur(sqlite3* db, int code);
