#include "common/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// The messages name the store as the registry key it stands for: the
// machine-wide hive's handle and "Software\" + the program's name.
const QString kHive = QStringLiteral("-2147483646");
const QString kKeyPath = QStringLiteral("Software\\strivon");
} // namespace

IniSettingsStore::IniSettingsStore(Messages& messages, QString filePath)
    : m_messages(messages), m_filePath(filePath.isEmpty() ? defaultFilePath() : filePath) {}

QString IniSettingsStore::defaultFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base + "/strivon/strivon.conf");
}

QVariant IniSettingsStore::read(const QString& name) {
    QSettings settings(m_filePath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QString();
    if (!settings.contains(name))
        return {}; // absent: the caller's default holds
    const QVariant raw = settings.value(name);
    // A value edited by hand with commas and no quotes comes back as a list.
    const QString text = raw.typeId() == QMetaType::QStringList
                             ? raw.toStringList().join(QStringLiteral(", "))
                             : raw.toString();
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return text;
}

bool IniSettingsStore::write(const QString& name, const QVariant& value) {
    // The "key" is the folder and file of the store.
    const QFileInfo file(m_filePath);
    const bool keyReady = QDir().mkpath(file.absolutePath()) &&
                          QFileInfo(file.absolutePath()).isWritable() &&
                          (!file.exists() || file.isWritable());
    if (!keyReady)
        m_messages.critical("Erreur de mise à jour de la base de registre (" + kHive + '\\' +
                                kKeyPath + ')',
                            QStringLiteral("RegCreateNewKey"));

    QString text;
    if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else
        text = value.toString();

    bool ok = keyReady;
    if (ok) {
        QSettings settings(m_filePath, QSettings::IniFormat);
        settings.setValue(name, text);
        settings.sync();
        ok = settings.status() == QSettings::NoError;
    }
    if (!ok)
        m_messages.critical("Erreur de mise à jour de la base de registre (" + kHive + '\\' +
                                kKeyPath + '\\' + name + ')',
                            QStringLiteral("RaDur.J_RegSubSetKeyValue"));
    return ok;
}
