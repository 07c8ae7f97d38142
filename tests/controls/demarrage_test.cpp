// What every executable does at start, as the test main does too: Qt's own
// texts in French and the controls' font, Tahoma.
#include "controls/demarrage.h"
#include "controls/graphics.h"
#include "support/qt_print.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// The French Qt translations are looked for in Qt's own translations folder; the test that needs
// them is skipped without it.
bool traductionPresente() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                         QStringLiteral("/qtbase_fr.qm"));
}

TEST(Demarrage, QtsOwnTextsReadFrench) {
    if (!traductionPresente())
        GTEST_SKIP() << "qtbase_fr.qm absent (paquet qt6-translations-l10n)";
    // Qt's own dialog is used, not the platform's, so its buttons and labels come from Qt's
    // translation.
    QFileDialog dialogue(nullptr, QStringLiteral("Ouvrir"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.show();
    auto* boutons = dialogue.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(boutons);
    ASSERT_TRUE(boutons->button(QDialogButtonBox::Open));
    // The & marks the mnemonic letter of the translated Open button.
    EXPECT_EQ(boutons->button(QDialogButtonBox::Open)->text(), "&Ouvrir");
    EXPECT_EQ(boutons->button(QDialogButtonBox::Cancel)->text(), "Annuler");
    QStringList etiquettes;
    for (const QLabel* l : dialogue.findChildren<QLabel*>())
        etiquettes << l->text();
    EXPECT_FALSE(etiquettes.contains("Look in:")) << etiquettes.join('|').toStdString();
    // These checks only assert that the English labels are gone, without naming the French ones.
    EXPECT_FALSE(etiquettes.contains("File &name:")) << etiquettes.join('|').toStdString();
    // The type of a folder in the file list, which Qt's translation lacks.
    EXPECT_EQ(
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
        "Dossier");

    QLineEdit champ(QStringLiteral("Lyon"));
    // createStandardContextMenu hands the menu to the caller, so it is held here and deleted at
    // the end of the test.
    const std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    QStringList actions;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            actions << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(actions.contains("Cop&ier")) << actions.join('|').toStdString();
    EXPECT_TRUE(actions.contains("Co&ller")) << actions.join('|').toStdString();
    EXPECT_FALSE(actions.contains("&Copy"));
}

TEST(Demarrage, ControlsDrawWithTahomaWhereItCanBeHad) {
    // Tahoma counts as available if the Wine font file exists or the font database already knows
    // the family.
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) &&
        !QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        GTEST_SKIP() << "no Tahoma on this machine (paquet fonts-wine)";
    const QFont police = PoliceControles();
    EXPECT_EQ(police.family(), "Tahoma");
    // QFontInfo checks the font that was actually resolved, not only the family that was asked
    // for.
    EXPECT_EQ(QFontInfo(police).family(), "Tahoma");
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Tahoma")).contains("Bold"));
    // Nothing more to register from a folder without the files: still known.
    QTemporaryDir vide;
    // EnregistrerTahoma returns true here because Tahoma is already known, even though this folder
    // holds no font to load.
    EXPECT_TRUE(EnregistrerTahoma(vide.path()));
}
} // namespace
