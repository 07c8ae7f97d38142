/*
 * A SQLite file layer, registered once under its own name, that sits on the default layer and
 * buffers writes. SQLite allocates each open file as one block: a Fichier header, then the lower
 * layer's file right behind it. A write that continues the buffered run is copied into the 64 kB
 * buffer. Reads, writes elsewhere, size queries, truncation, sync, close and file controls first
 * write the buffer out and then forward the call. Locks, sector size and device characteristics
 * are forwarded without writing the buffer. VideEcrituresGroupees reaches the buffer through a
 * file-control code of the layer's own.
 */
#include "database/ecritures_groupees.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace {
// Registration name, also used by dessous to find the lower layer again.
constexpr char kNom[] = "strivon-ecritures-groupees";
// SQLite's own layer writes at most 128 kB less one byte in one call.
constexpr int kTailleTampon = 64 * 1024;
// Our own file control: write the buffer now. SQLite's own opcodes are small
// numbers; a layer may take others.
constexpr int kFcntlVide = 0x53545256;

// One open file: SQLite's header, then the real file of the layer below,
// whose size that layer gives (szOsFile), right after this structure.
struct Fichier {
    // Must stay the first member: fichier casts SQLite's sqlite3_file pointer straight to Fichier.
    sqlite3_file base;
    // Points just past this structure, inside the szOsFile bytes SQLite allocated for the file.
    sqlite3_file* reel;
    char* tampon;          // kTailleTampon bytes
    sqlite3_int64 debut;   // where the buffer's first byte goes in the file
    int rempli;            // bytes in the buffer
};

// pAppData holds the default layer, stored when the layer was registered.
sqlite3_vfs* dessous() {
    return static_cast<sqlite3_vfs*>(sqlite3_vfs_find(kNom)->pAppData);
}

// rempli is reset whether or not xWrite succeeds; the caller gets xWrite's code.
int vide(Fichier* f) {
    if (f->rempli == 0)
        return SQLITE_OK;
    const int rc = f->reel->pMethods->xWrite(f->reel, f->tampon, f->rempli, f->debut);
    f->rempli = 0;
    return rc;
}

Fichier* fichier(sqlite3_file* p) {
    return reinterpret_cast<Fichier*>(p);
}

// The lower file is closed and the buffer freed even when the last write fails. A write failure is
// returned in preference to a close failure.
int fermer(sqlite3_file* p) {
    Fichier* f = fichier(p);
    const int rcVide = vide(f);
    const int rc = f->reel->pMethods->xClose(f->reel);
    sqlite3_free(f->tampon);
    f->tampon = nullptr;
    return rcVide != SQLITE_OK ? rcVide : rc;
}

// Writing the buffer out first lets a read see pages that were only buffered.
int lire(sqlite3_file* p, void* donnees, int n, sqlite3_int64 position) {
    Fichier* f = fichier(p);
    const int rc = vide(f);
    if (rc != SQLITE_OK)
        return rc;
    return f->reel->pMethods->xRead(f->reel, donnees, n, position);
}

int ecrire(sqlite3_file* p, const void* donnees, int n, sqlite3_int64 position) {
    Fichier* f = fichier(p);
    // "suit" means the write starts exactly where the run ends. With debut 8192 and rempli 4096, a
    // 4096-byte write at 12288 continues the run and rempli becomes 8192. The run is written out
    // first when the write does not follow it or would overflow it: with 4096-byte pages, the
    // seventeenth page triggers the write.
    const bool suit = f->rempli > 0 && position == f->debut + f->rempli;
    if (!suit || f->rempli + n > kTailleTampon) {
        const int rc = vide(f);
        if (rc != SQLITE_OK)
            return rc;
    }
    // Here rempli + n is over the limit, so the buffer was already written out; the large write
    // goes straight down.
    if (n > kTailleTampon)
        return f->reel->pMethods->xWrite(f->reel, donnees, n, position);
    // A new run starts where this write goes.
    if (f->rempli == 0)
        f->debut = position;
    std::memcpy(f->tampon + f->rempli, donnees, size_t(n));
    f->rempli += n;
    return SQLITE_OK;
}

int tronquer(sqlite3_file* p, sqlite3_int64 taille) {
    Fichier* f = fichier(p);
    const int rc = vide(f);
    return rc != SQLITE_OK ? rc : f->reel->pMethods->xTruncate(f->reel, taille);
}

int synchroniser(sqlite3_file* p, int drapeaux) {
    Fichier* f = fichier(p);
    const int rc = vide(f);
    return rc != SQLITE_OK ? rc : f->reel->pMethods->xSync(f->reel, drapeaux);
}

// The size is asked after the buffer is written out, so it counts the buffered bytes.
int taille(sqlite3_file* p, sqlite3_int64* resultat) {
    Fichier* f = fichier(p);
    const int rc = vide(f);
    return rc != SQLITE_OK ? rc : f->reel->pMethods->xFileSize(f->reel, resultat);
}

// Lock changes go straight down; the buffer stays as it is.
int verrouiller(sqlite3_file* p, int niveau) {
    return fichier(p)->reel->pMethods->xLock(fichier(p)->reel, niveau);
}

int deverrouiller(sqlite3_file* p, int niveau) {
    return fichier(p)->reel->pMethods->xUnlock(fichier(p)->reel, niveau);
}

int reserve(sqlite3_file* p, int* resultat) {
    return fichier(p)->reel->pMethods->xCheckReservedLock(fichier(p)->reel, resultat);
}

// The layer's own code only writes the buffer out and is not passed down. Any other code writes
// the buffer out first, then is forwarded.
int controle(sqlite3_file* p, int operation, void* argument) {
    Fichier* f = fichier(p);
    if (operation == kFcntlVide)
        return vide(f);
    const int rc = vide(f);
    return rc != SQLITE_OK ? rc : f->reel->pMethods->xFileControl(f->reel, operation, argument);
}

int secteur(sqlite3_file* p) {
    return fichier(p)->reel->pMethods->xSectorSize(fichier(p)->reel);
}

int caracteristiques(sqlite3_file* p) {
    return fichier(p)->reel->pMethods->xDeviceCharacteristics(fichier(p)->reel);
}

// Version 1: no shared memory (the copy is written without a WAL) and no
// memory mapping (every read goes through lire, after the buffer).
const sqlite3_io_methods kMethodes = {
    1, fermer, lire, ecrire, tronquer, synchroniser, taille, verrouiller, deverrouiller, reserve,
    controle, secteur, caracteristiques,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// pMethods is cleared first so that, when the open fails, SQLite does not call fermer on a
// half-built file.
int ouvrir(sqlite3_vfs*, sqlite3_filename nom, sqlite3_file* p, int drapeaux, int* sortie) {
    Fichier* f = fichier(p);
    f->base.pMethods = nullptr;
    f->reel = reinterpret_cast<sqlite3_file*>(f + 1);
    f->tampon = static_cast<char*>(sqlite3_malloc(kTailleTampon));
    f->debut = 0;
    f->rempli = 0;
    if (!f->tampon)
        return SQLITE_NOMEM;
    // On failure the buffer is freed here, since fermer will not run.
    const int rc = dessous()->xOpen(dessous(), nom, f->reel, drapeaux, sortie);
    if (rc != SQLITE_OK) {
        sqlite3_free(f->tampon);
        f->tampon = nullptr;
        return rc;
    }
    f->base.pMethods = &kMethodes;
    return SQLITE_OK;
}

// The rest is the layer below's, unchanged.
int supprimer(sqlite3_vfs*, const char* nom, int sync) {
    return dessous()->xDelete(dessous(), nom, sync);
}
int acces(sqlite3_vfs*, const char* nom, int drapeaux, int* resultat) {
    return dessous()->xAccess(dessous(), nom, drapeaux, resultat);
}
int nomComplet(sqlite3_vfs*, const char* nom, int n, char* sortie) {
    return dessous()->xFullPathname(dessous(), nom, n, sortie);
}
void* ouvrirBibliotheque(sqlite3_vfs*, const char* nom) {
    return dessous()->xDlOpen(dessous(), nom);
}
void erreurBibliotheque(sqlite3_vfs*, int n, char* sortie) {
    dessous()->xDlError(dessous(), n, sortie);
}
void (*symbole(sqlite3_vfs*, void* bibliotheque, const char* nom))(void) {
    return dessous()->xDlSym(dessous(), bibliotheque, nom);
}
void fermerBibliotheque(sqlite3_vfs*, void* bibliotheque) {
    dessous()->xDlClose(dessous(), bibliotheque);
}
int hasard(sqlite3_vfs*, int n, char* sortie) {
    return dessous()->xRandomness(dessous(), n, sortie);
}
int dormir(sqlite3_vfs*, int microsecondes) {
    return dessous()->xSleep(dessous(), microsecondes);
}
int heure(sqlite3_vfs*, double* resultat) {
    return dessous()->xCurrentTime(dessous(), resultat);
}
int derniereErreur(sqlite3_vfs*, int n, char* sortie) {
    // The default layer may not provide xGetLastError; 0 is returned then.
    return dessous()->xGetLastError ? dessous()->xGetLastError(dessous(), n, sortie) : 0;
}
} // namespace

// call_once makes registration happen once, even with threads. The static vfs outlives every
// connection that uses it. szOsFile adds the default layer's size so its file fits behind Fichier.
// The final 0 keeps the default layer as the default.
const char* NomVfsEcrituresGroupees() {
    static std::once_flag fait;
    std::call_once(fait, [] {
        // The default layer at the time of the first call becomes the layer below.
        sqlite3_vfs* parent = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs{};
        vfs.iVersion = 1;
        vfs.szOsFile = int(sizeof(Fichier)) + parent->szOsFile;
        vfs.mxPathname = parent->mxPathname;
        vfs.zName = kNom;
        vfs.pAppData = parent;
        vfs.xOpen = ouvrir;
        vfs.xDelete = supprimer;
        vfs.xAccess = acces;
        vfs.xFullPathname = nomComplet;
        vfs.xDlOpen = ouvrirBibliotheque;
        vfs.xDlError = erreurBibliotheque;
        vfs.xDlSym = symbole;
        vfs.xDlClose = fermerBibliotheque;
        vfs.xRandomness = hasard;
        vfs.xSleep = dormir;
        vfs.xCurrentTime = heure;
        vfs.xGetLastError = derniereErreur;
        sqlite3_vfs_register(&vfs, 0);
    });
    return kNom;
}

// Targets the connection's "main" file and returns the buffer write's result code.
int VideEcrituresGroupees(sqlite3* db) {
    return sqlite3_file_control(db, "main", kFcntlVide, nullptr);
}
