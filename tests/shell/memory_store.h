#pragma once
// A settings store in memory for the main window's tests: values as texts,
// booleans as "True"/"False", and the order of the writes.
#include "common/settings_store.h"

#include <QMap>
#include <QStringList>

struct MemoryStore : SettingsStore {
    QMap<QString, QString> values;
    QStringList writes;

    QVariant read(const QString& name) override {
        const QString text = values.value(name);
        if (text == QLatin1String("True"))
            return true;
        if (text == QLatin1String("False"))
            return false;
        return text;
    }
    bool write(const QString& name, const QVariant& value) override {
        writes << name;
        values[name] = value.typeId() == QMetaType::Bool ? (value.toBool() ? "True" : "False")
                                                         : value.toString();
        return true;
    }
};
