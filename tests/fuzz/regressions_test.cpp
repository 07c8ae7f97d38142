// Replays every kept fuzz input (the seeds and the inputs that once crashed
// or broke a check) through the entry its fuzz target uses, so that the
// normal suite keeps what the fuzzers found.
#include "fuzz/fuzz_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cctype>

namespace {

struct Input {
    std::string kind; // "seeds" or "regressions"
    std::string target;
    QString path;
};

void PrintTo(const Input& input, std::ostream* os) { *os << input.path.toStdString(); }

std::vector<Input> keptInputs() {
    std::vector<Input> inputs;
    for (const char* kind : {"seeds", "regressions"})
        for (const FuzzTarget& t : FuzzTargets()) {
            const QDir folder(QStringLiteral(STRIVON_FUZZ_FOLDER "/%1/%2").arg(kind, t.name));
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
                inputs.push_back({kind, t.name, folder.filePath(name)});
        }
    return inputs;
}

class KeptFuzzInput : public ::testing::TestWithParam<Input> {};

TEST_P(KeptFuzzInput, PassesItsTargetsChecks) {
    const Input& input = GetParam();
    QFile file(input.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << input.path.toStdString();
    const QByteArray data = file.readAll();
    const FuzzTarget* target = FindFuzzTarget(input.target);
    ASSERT_NE(target, nullptr);
    try {
        target->entry(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    } catch (const FuzzFailure& f) {
        ADD_FAILURE() << input.path.toStdString() << ": " << f.what();
    }
}

std::string inputName(const ::testing::TestParamInfo<Input>& info) {
    std::string name = info.param.target + "_" + info.param.kind + "_" +
                       QFileInfo(info.param.path).fileName().toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, KeptFuzzInput, ::testing::ValuesIn(keptInputs()), inputName);

} // namespace
