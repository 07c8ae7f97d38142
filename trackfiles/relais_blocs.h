#pragma once
// A read-only sequential device that reads another one a block at a time and
// hands out what a relay makes of each block (the file recoded, the text cut
// into pieces), so that a large file is never held whole.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

class RelaisParBlocs : public QIODevice {
public:
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_fini && m_pos == m_sortie.size(); }
    qint64 bytesAvailable() const override { return m_sortie.size() - m_pos; }

protected:
    static constexpr qint64 kBlocLecture = 1 << 16;

    explicit RelaisParBlocs(QIODevice& source);

    // Appends to m_sortie what the relay makes of the next block of the
    // source (possibly nothing, until a later block completes it).
    virtual void transformer(QByteArrayView bloc) = 0;

    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

    QByteArray m_sortie; // what is handed out, from m_pos

private:
    void remplir();

    QIODevice& m_source;
    QByteArray m_bloc;
    qsizetype m_pos = 0;
    bool m_fini = false;
};
