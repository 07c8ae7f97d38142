#pragma once
// Transfers saved as byte text (as in the debug files), read by decode and store.
#include "common/performance.h"
#include "watch/decoders.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The byte text of the file without its final line ends; nothing (and the
// message on standard error) when the file cannot be read, is not a plain
// file or is too large to be a transfer.
std::optional<QByteArray> LireTransfert(const QString& path);

// Decodes a performance transfer with the decoder of the model ("300",
// "500" or "700").
Status DecoderTransfert(const QString& model, const QByteArray& text, PerformanceList& list,
                      DecodeEnv& env);
