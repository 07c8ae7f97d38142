/*
 * Wraps a source device as a sequential, read-only one. readData pulls each next 64 KiB block
 * through the subclass's transformer until output is available or the source ends.
 */
#include "trackfiles/relais_blocs.h"

#include <algorithm>
#include <cstring>

RelaisParBlocs::RelaisParBlocs(QIODevice& source)
    : m_source(source), m_bloc(kBlocLecture, Qt::Uninitialized) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 RelaisParBlocs::readData(char* data, qint64 maxSize) {
    // The loop repeats because a block may yield no output.
    while (m_pos == m_sortie.size() && !m_fini)
        remplir();
    const qint64 n = std::min<qint64>(maxSize, m_sortie.size() - m_pos);
    std::memcpy(data, m_sortie.constData() + m_pos, size_t(n));
    m_pos += qsizetype(n);
    return n;
}

void RelaisParBlocs::remplir() {
    m_sortie.clear();
    m_pos = 0;
    const qint64 lu = m_source.read(m_bloc.data(), m_bloc.size());
    // Zero bytes read, or an error, ends the stream, and readData then returns 0.
    if (lu <= 0) {
        m_fini = true;
        return;
    }
    transformer(QByteArrayView(m_bloc.constData(), qsizetype(lu)));
}
