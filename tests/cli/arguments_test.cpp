// Every command reads its arguments the same way: an unknown option, an
// option without its value or one word too many is a wrong call (exit 2,
// the problem in French, then the command's usage); options may come in any
// order.
#include "support/run_cli.h"

#include <gtest/gtest.h>

namespace {
TEST(CliArguments, WrongCallsSayWhatIsWrongTheSameWayForEveryCommand) {
    struct Cas {
        QStringList args;
        QString probleme;
    };
    const Cas cas[] = {
        {{"list", "--bogus"}, "argument inattendu : --bogus"},
        {{"list", "--db"}, "il manque la valeur de --db"},
        {{"stats", "--by", "year", "--db"}, "il manque la valeur de --db"},
        {{"read", "--format", "gpx", "a.gpx", "b.gpx"}, "argument inattendu : b.gpx"},
        {{"convert", "--from", "gpx", "--to", "kml", "a", "b", "c"}, "argument inattendu : c"},
        {{"render", "--perf", "1", "a.png", "b.png"}, "argument inattendu : b.png"},
        {{"receive", "--port"}, "il manque la valeur de --port"},
        {{"backup", "--verbose"}, "argument inattendu : --verbose"},
    };
    for (const Cas& c : cas) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errText().startsWith("strivon-cli: " + c.probleme + "\nUsage :\n  strivon-cli " +
                                           c.args.first()))
            << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}
} // namespace
