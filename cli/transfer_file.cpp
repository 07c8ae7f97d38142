#include "cli/transfer_file.h"

#include "cli/output.h"

#include <QFile>

std::optional<QByteArray> LireTransfert(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Err("Fichier introuvable : " + path);
        return std::nullopt;
    }
    QByteArray text = file.readAll();
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

bool DecoderTransfert(const QString& model, const QByteArray& text, PerformanceList& list,
                      DecodeEnv& env) {
    return model == QLatin1String("300") ? DecodeBuf(text, list, env)
                                         : DecodeBuf500(text, list, env);
}
