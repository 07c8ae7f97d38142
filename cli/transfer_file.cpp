/*
 * Reads a saved transfer file as bytes, reporting any read failure on standard error, and hands a
 * byte text to the decoder chosen by the watch model text.
 */
#include "cli/transfer_file.h"

#include "cli/output.h"

#include "common/runtime_error.h"
#include "trackfiles/file_text.h"

namespace {
// A transfer of the largest watch takes a few megabytes as byte text.
constexpr qint64 kTailleMaxTransfert = qint64(64) * 1024 * 1024;
} // namespace

std::optional<QByteArray> LireTransfert(const QString& path) {
    QByteArray text;
    try {
        text = LireFichier(path, kTailleMaxTransfert);
    } catch (const RuntimeError& e) {
        // Error 53 gets a fixed not-found message; other descriptions that already begin with the
        // path are written as they are, and the rest get the path appended.
        if (e.number == 53)
            Err("Fichier introuvable : " + path);
        else if (e.description.startsWith(path))
            Err(e.description);
        else
            Err(e.description + " : " + path);
        return std::nullopt;
    }
    // Both CR and LF are removed, so a file ending in "\r\n\r\n" loses all four characters.
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

Status DecoderTransfert(const QString& model, const QByteArray& text, PerformanceList& list,
                        DecodeEnv& env) {
    // Only "300" selects DecodeBuf; any other model text, including "500" and "700", goes to
    // DecodeBuf500.
    return model == QLatin1String("300") ? DecodeBuf(text, list, env)
                                         : DecodeBuf500(text, list, env);
}
