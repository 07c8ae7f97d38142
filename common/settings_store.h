#pragma once
// The settings store: named text values in
// $XDG_CONFIG_HOME/strivon/strivon.conf (INI format). Every value is written
// as text; a boolean as "True" or "False".
#include "common/messages.h"

#include <QString>
#include <QVariant>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The text "True" reads as true, "False" as false, anything else as the
    // text itself; an absent value reads as an invalid QVariant (an empty
    // text for the callers that take it as text).
    virtual QVariant read(const QString& name) = 0;
    // Writes a value (a boolean as "True"/"False", anything else as its text);
    // true on success. A failure is shown through Messages.
    virtual bool write(const QString& name, const QVariant& value) = 0;
};

class IniSettingsStore : public SettingsStore {
public:
    // The default file is $XDG_CONFIG_HOME/strivon/strivon.conf.
    explicit IniSettingsStore(Messages& messages, QString filePath = {});

    QVariant read(const QString& name) override;
    bool write(const QString& name, const QVariant& value) override;

    const QString& filePath() const { return m_filePath; }
    static QString defaultFilePath();

private:
    Messages& m_messages;
    QString m_filePath;
};
