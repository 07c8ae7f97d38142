/*
 * Reads a Jet file one table and one row at a time through libmdb. The constructor opens the file
 * and its catalog and refuses a file that is not a whole number of pages. openTable looks a table
 * up in that catalog and loads its columns. nextRow fetches the next row into libmdb's page buffer
 * and turns each column into a JetValue through Impl::read, which checks offsets against the page
 * first. Impl counts the rows read so nextRow can detect a table that ends early.
 */
#include "database/jet_file.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <mdbtools.h>

namespace {
RuntimeError formatNonReconnu(const QString& path) {
    return {3343, "Format de base de données '" + path + "' non reconnu."};
}
RuntimeError fichierEndommage(const QString& path) {
    return ErreurJetEndommage(path);
}

// Byte sizes of the fixed-width types, 0 for the others.
int fixedSize(int type) {
    switch (type) {
    case JetType::Byte:
        return 1;
    case JetType::Integer:
        return 2;
    case JetType::Long:
    case JetType::Single:
        return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::Date:
        return 8;
    default:
        return 0;
    }
}

// Assembles from the last byte down, so the first byte is the lowest: for Integer the bytes FE FF
// give 0xFFFE, bit 15 is set, the high bits are filled and the result is -2.
int64_t readLittleEndian(const unsigned char* p, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    // Sign extension of the narrower integers.
    if (size < 8 && (v >> (size * 8 - 1)) & 1)
        v |= ~uint64_t(0) << (size * 8);
    return int64_t(v);
}
} // namespace

RuntimeError ErreurJetEndommage(const QString& path) {
    return {3049, "Impossible d'ouvrir la base de données '" + path +
                      "'. Le fichier est peut-être endommagé."};
}

struct JetFile::Impl {
    QString path;
    MdbHandle* mdb = nullptr;
    MdbTableDef* table = nullptr;
    std::vector<JetColumn> columns;
    unsigned rowsRead = 0;

    // Frees the table and resets its columns and row count together, so a missing or failed
    // openTable leaves nothing stale.
    void closeTable() {
        if (table)
            mdb_free_tabledef(table);
        table = nullptr;
        columns.clear();
        rowsRead = 0;
    }

    JetValue read(MdbColumn* col) {
        JetValue v;
        const int type = col->col_type;
        if (type == MDB_BOOL) {
            // A boolean lives in the null mask: the bit set means True (-1).
            v.null = false;
            // Only cur_value_len is looked at: zero gives -1, any other length 0; the page is not
            // read.
            v.integer = col->cur_value_len ? 0 : -1;
            return v;
        }
        const int start = col->cur_value_start;
        const int len = col->cur_value_len;
        if (len <= 0 || start < 0)
            return v; // NULL (or an empty text, which reads the same)
        const int pageSize = int(mdb->fmt->pg_size);
        // An offset and length running past the page mean a damaged file, so nothing is read
        // beyond pg_buf.
        if (start + len > pageSize)
            throw fichierEndommage(path);
        const unsigned char* data = mdb->pg_buf + start;
        v.null = false;
        const int size = fixedSize(type);
        if (size) {
            // A fixed type stored on fewer bytes than its size cannot be read.
            if (len < size)
                throw fichierEndommage(path);
            switch (type) {
            case JetType::Single:
                v.real = mdb_get_single(mdb->pg_buf, start);
                break;
            case JetType::Double:
            case JetType::Date:
                v.real = mdb_get_double(mdb->pg_buf, start);
                break;
            default:
                // Byte, Integer, Long and Currency land here; Currency stays an integer count of
                // ten-thousandths.
                v.integer = readLittleEndian(data, size);
                break;
            }
            return v;
        }
        if (type == MDB_MEMO) {
            if (len < MDB_MEMO_OVERHEAD)
                return v;
            // The memo header gives the stored length; the text may take up to
            // three bytes of UTF-8 per stored byte.
            const uint32_t stored = uint32_t(mdb_get_int32(mdb->pg_buf, start)) & 0x00ffffffu;
            // Only the low 24 bits of the header word count. A stored length of 1000 asks
            // 3×1000+64 = 3064 bytes, raised to MDB_BIND_SIZE when smaller, so the converted text
            // has room.
            const size_t needed = 3 * size_t(std::max<uint32_t>(stored, uint32_t(len))) + 64;
            mdb_set_bind_size(mdb, std::max<size_t>(needed, MDB_BIND_SIZE));
        }
        char* text = mdb_col_to_string(mdb, mdb->pg_buf, start, type, len);
        // A null return leaves text empty while null is already false, so the value reads as an
        // empty text.
        if (text) {
            v.text = QString::fromUtf8(text);
            g_free(text);
        }
        return v;
    }
};

JetFile::JetFile(const QString& path) : d(std::make_unique<Impl>()) {
    // path is set first so every exception below can name it.
    d->path = path;
    const QFileInfo info(path);
    if (!info.isFile())
        throw RuntimeError::fichierIntrouvable();
    d->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!d->mdb)
        throw formatNonReconnu(path);
    // A file cut short of its last page cannot be read whole.
    const qint64 pageSize = qint64(d->mdb->fmt->pg_size);
    // Page size 4096 and a 10000-byte file leave 1808 bytes over and give the damaged-file error;
    // a page size of 0 or an unreadable catalog give the unknown-format one. The handle is closed
    // here because the destructor does not run when the constructor throws.
    if (pageSize <= 0 || info.size() % pageSize != 0 || !mdb_read_catalog(d->mdb, MDB_TABLE)) {
        mdb_close(d->mdb);
        d->mdb = nullptr;
        throw pageSize > 0 && info.size() % pageSize != 0 ? fichierEndommage(path)
                                                          : formatNonReconnu(path);
    }
}

JetFile::~JetFile() {
    d->closeTable();
    if (d->mdb)
        mdb_close(d->mdb);
}

bool JetFile::openTable(const QString& name) {
    // Closing first means an unknown name leaves no table open, and nextRow then returns false.
    d->closeTable();
    const QByteArray wanted = name.toUtf8();
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        // The first table entry matching ASCII case-blind is taken; other object types are
        // skipped.
        if (entry->object_type != MDB_TABLE ||
            g_ascii_strcasecmp(entry->object_name, wanted.constData()) != 0)
            continue;
        d->table = mdb_read_table(entry);
        if (!d->table || !mdb_read_columns(d->table))
            throw fichierEndommage(d->path);
        for (unsigned c = 0; c < d->table->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(d->table->columns, c));
            d->columns.push_back({QString::fromUtf8(col->name), col->col_type});
        }
        mdb_rewind_table(d->table);
        return true;
    }
    return false;
}

int JetFile::rowCount() const {
    return d->table ? int(d->table->num_rows) : 0;
}

const std::vector<JetColumn>& JetFile::columns() const {
    return d->columns;
}

bool JetFile::nextRow(std::vector<JetValue>& values) {
    if (!d->table)
        return false;
    if (!mdb_fetch_row(d->table)) {
        // libmdb running out of rows before the definition's count means the table was cut short.
        if (d->rowsRead < d->table->num_rows)
            throw fichierEndommage(d->path);
        return false;
    }
    ++d->rowsRead;
    // Resizing to the column count lets one vector be reused for every row.
    values.resize(d->table->num_cols);
    for (unsigned c = 0; c < d->table->num_cols; ++c)
        values[c] = d->read(static_cast<MdbColumn*>(g_ptr_array_index(d->table->columns, c)));
    return true;
}
