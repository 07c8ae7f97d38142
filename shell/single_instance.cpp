/*
 * Holds a QLockFile at the given path, else at the data folder's strivon.lock; acquire tries it
 * once.
 */
#include "shell/single_instance.h"

#include "common/data_folder.h"

SingleInstance::SingleInstance(const QString& lockPath)
    : m_lock(std::make_unique<QLockFile>(lockPath.isEmpty() ? CheminDonnees("strivon.lock")
                                                            : lockPath)) {}

bool SingleInstance::acquire() { return m_lock->tryLock(0); }
