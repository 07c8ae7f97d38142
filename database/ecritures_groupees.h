#pragma once
// A file system layer for SQLite that gathers the small writes of a fresh
// copy into large ones. The online backup API writes a copy one page (4 kB)
// at a time, in order; each write is a system call, and a copy of a large
// base spent most of its time in them. Writes that follow each other are
// kept in a 64 kB buffer and written at once; anything else (a read, a
// write elsewhere, the size asked, a truncation, a sync, the close) writes
// the buffer first.
//
// Open the copy with sqlite3_open_v2(…, NomVfsEcrituresGroupees()) and call
// VideEcrituresGroupees before closing it: a write that fails at the close
// would not be told to the caller.

struct sqlite3;

// The name of the layer, registered on first use (never the default).
const char* NomVfsEcrituresGroupees();

// Writes what the main file of db still holds in its buffer; SQLITE_OK or
// the failure's SQLite code (SQLITE_FULL, SQLITE_IOERR_WRITE…).
int VideEcrituresGroupees(sqlite3* db);
