// strivon-cli version: prints the program's version.
#include "cli/command.h"
#include "cli/output.h"

namespace {
int run(const QStringList& args) {
    if (!args.isEmpty())
        return UsageError("version");
    Out(QStringLiteral("Strivon 300 V1.0.15"));
    return 0;
}
const CommandRegistration registration({"version", "version", run});
} // namespace
