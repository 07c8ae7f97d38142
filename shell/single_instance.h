#pragma once
// One running copy of the program per user: a lock file in the data folder.
#include <QLockFile>
#include <memory>

class SingleInstance {
public:
    // The lock file defaults to <data folder>/strivon.lock.
    explicit SingleInstance(const QString& lockPath = {});
    // True when this process is the only running copy (the lock is then held
    // until the object is destroyed). A lock left by a copy that crashed is
    // taken over.
    bool acquire();

    static QString refusalText() { return QStringLiteral("Logiciel déjà lancé"); }

private:
    std::unique_ptr<QLockFile> m_lock;
};
