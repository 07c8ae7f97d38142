// The options dialog on copies: loading, validation in order with the faulty
// text selected, what "Valider" hands back and what the window then does, and
// the database-list frame acting on a live combo.
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "shell/frm_options.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Settings every test starts from: DimLogiciel 2 shows as "Moyen" and ButtonStyle 2 as "Windows
// 7".
OptionsCopies copies() {
    OptionsCopies c;
    c.reglages.DimLogiciel = 2;
    c.reglages.TrajetCol = 3;
    c.reglages.ButtonStyle = 2;
    c.reglages.FixAltitude = 0;
    c.reglages.GrilleType = true;
    return c;
}

TEST(FrmOptions, LoadsTheCopies) {
    MessagesRecorder messages;
    OptionsCopies c = copies();
    c.DebugStrivon = true;
    c.reglages.FixAltitude = 1500;
    // No live combo and no database folder: these checks cover only the settings controls.
    frmOptions f(c, nullptr, QString(), messages);
    EXPECT_EQ(f.windowTitle(), "Options");
    EXPECT_EQ(f.cboDimension->Text(), "Moyen");
    EXPECT_EQ(f.cboDimension->ItemCount(), 5);
    EXPECT_EQ(f.cboListeFormatage->ItemCount(), 5);
    EXPECT_EQ(f.cboButtonStyle->Text(), "Windows 7");
    EXPECT_EQ(f.cboButtonForm->Text(), "Normal");
    EXPECT_EQ(f.cboCouleurTrajet->ColSel(), 3);
    EXPECT_TRUE(f.chkGrilleType->Value());
    EXPECT_TRUE(f.chkDebugStrivon->Value());
    EXPECT_EQ(f.txtFixAltitude->text(), "1500");
    EXPECT_EQ(f.txtFixAltitude->maxLength(), 15);
    EXPECT_EQ(f.txtNomDBB->maxLength(), 15);
    // Three about-labels; the middle one is empty.
    ASSERT_EQ(f.lblAPropos.size(), 3);
    EXPECT_EQ(f.lblAPropos[0]->Caption(), "Logiciel de gestion de la montre Strivon 300");
    EXPECT_EQ(f.lblAPropos[1]->Caption(), "");
    EXPECT_EQ(f.lblAPropos[2]->Caption(), "V1.0.15");
    EXPECT_EQ(f.cadres.size(), 10);
    // PNG decoding is there in the test platform: the three cached maps are offered.
    EXPECT_EQ(f.cboTrajetPlan->ItemCount(), 5);
    // Maximise wins over DimLogiciel: the dimension combo shows "Maximizé" though DimLogiciel is
    // still 2.
    c.Maximise = true;
    frmOptions g(c, nullptr, QString(), messages);
    EXPECT_EQ(g.cboDimension->Text(), "Maximizé");
}

// The dialog fits an 800 x 600 screen with a title bar (30 pixels) and its
// borders; its frames stand apart, each holding its controls whole, the
// buttons below them.
TEST(FrmOptions, FitsASmallScreenWithItsTitleBar) {
    MessagesRecorder messages;
    frmOptions f(copies(), nullptr, QString(), messages);
    // 800 minus two 5-pixel side borders gives at most 790 wide; 600 minus the 30-pixel title bar
    // and a 5-pixel bottom border gives at most 565 high.
    EXPECT_LE(f.width(), 800 - 2 * 5);
    EXPECT_LE(f.height(), 600 - 30 - 5);
    QList<QWidget*> blocs;
    for (GxFrame* c : f.cadres)
        blocs << c;
    blocs << f.cmdValider << f.cmdAnnuler;
    // Each frame and both buttons must lie inside the dialog and overlap no other block; every
    // ordered pair is checked.
    for (QWidget* b : blocs) {
        EXPECT_TRUE(f.rect().contains(b->geometry())) << b->objectName().toStdString();
        for (QWidget* autre : blocs) {
            if (autre != b) {
                EXPECT_FALSE(b->geometry().intersects(autre->geometry()));
            }
        }
    }
    for (GxFrame* c : f.cadres) {
        // For a 200 × 100 frame the allowed area runs from (1, 8) to (198, 98).
        const QRect dedans = c->rect().adjusted(1, 8, -1, -1); // under the title, inside the line
        // Only direct, visible children count; hidden controls may sit anywhere.
        for (QWidget* w : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(c)) {
                EXPECT_TRUE(dedans.contains(w->geometry()))
                    << c->Caption().toStdString() << " " << w->metaObject()->className() << " "
                    << w->y() << "+" << w->height() << " in " << c->height();
            }
    }
}

// Each row gives the texts to enter, the colour index, the expected warning (empty when accepted)
// and the text expected to be selected.
TEST(FrmOptions, ValidationInOrderSelectsTheFault) {
    struct Cas {
        QString preformat, altitude;
        int couleur;
        QString message;
        QString selection; // in the text box concerned
    };
    // The altitude range is 1 to 10000 inclusive: 10000 passes while 0, -5 and 10001 are refused.
    // Text that is not a number gets its own message, and colour index 0 is refused. An opening
    // brace left unclosed at the end, as in "{Sport", is accepted.
    const Cas cas[] = {
        {"{Sport}_{Date AAAAMMJJ}", "", 1, "", ""},
        {"{Sport", "10000", 1, "", ""},
        {"x{Spor}", "", 1, "Balise de préformatage inconnue", "Spor"},
        {"{{Sport}", "", 1, "Chaine de préformatage incorrecte", "{"},
        {"Sport}", "", 1, "Chaine de préformatage incorrecte", "}"},
        {"", "", 0, "Couleur du trajet incorrecte", ""},
        {"", "0", 1, "Valeur de l'altitude incorrect", "0"},
        {"", "10001", 1, "Valeur de l'altitude incorrect", "10001"},
        {"", "-5", 1, "Valeur de l'altitude incorrect", "-5"},
        {"", "abc", 1, "Format de l'altitude incorrect", "abc"},
    };
    for (const Cas& k : cas) {
        MessagesRecorder messages;
        frmOptions f(copies(), nullptr, QString(), messages);
        f.txtPreformatage->setText(k.preformat);
        f.txtFixAltitude->setText(k.altitude);
        f.cboCouleurTrajet->setColSel(k.couleur);
        const bool ok = f.Valider();
        EXPECT_EQ(ok, k.message.isEmpty()) << k.preformat.toStdString() << k.altitude.toStdString();
        EXPECT_EQ(f.IsOK(), ok);
        if (ok) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, k.message);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        if (!k.selection.isEmpty()) {
            // Rows with an empty preformat string fail on the altitude, so that box's selection is
            // checked; otherwise the preformat box's.
            QLineEdit* t = k.preformat.isEmpty() ? f.txtFixAltitude : f.txtPreformatage;
            EXPECT_EQ(t->selectedText(), k.selection) << k.preformat.toStdString();
        }
    }
    // A brace's position is what counts, not only its text.
    MessagesRecorder messages;
    frmOptions f(copies(), nullptr, QString(), messages);
    f.txtPreformatage->setText("{Lieu}}");
    EXPECT_FALSE(f.Valider());
    EXPECT_EQ(f.txtPreformatage->selectionStart(), 6);
}

TEST(FrmOptions, FieldListInsertsAtTheCaret) {
    MessagesRecorder messages;
    frmOptions f(copies(), nullptr, QString(), messages);
    f.txtPreformatage->setText("ab");
    f.txtPreformatage->setCursorPosition(1);
    // Item 3 is "{Sous-lieu}"; it goes in at the caret, between "a" and "b".
    f.cboListeFormatage->setItem(3);
    f.ListeFormatageChange();
    EXPECT_EQ(f.txtPreformatage->text(), "a{Sous-lieu}b");
}

TEST(FrmOptions, ValiderHandsBackAndTheWindowApplies) {
    MessagesRecorder messages;
    const OptionsCopies c = copies();
    // OuvrirOptions builds the dialog, runs the callback on it and returns what Valider or Annuler
    // left in the result.
    ResultatOptions r = OuvrirOptions(c, nullptr, QString(), messages, [](frmOptions& f) {
        f.chkTrajetEchelle->setValue(true);
        f.chkDebugStrivon->setValue(true);
        f.txtFixAltitude->setText("2500");
        // The port is trimmed of surrounding spaces in the result.
        f.txtPortStrivon->setText(" /dev/pts/3 ");
        f.Valider();
    });
    ASSERT_TRUE(r.IsOK);
    // None of these changes touches the grid options.
    EXPECT_FALSE(r.ChangeOptGrille);
    EXPECT_TRUE(r.reglages.TrajetEchelle);
    EXPECT_EQ(r.reglages.FixAltitude, 2500);
    EXPECT_EQ(r.reglages.PortStrivon, "/dev/pts/3");
    EXPECT_TRUE(r.DebugStrivon);
    Reglages actuels = c.reglages;
    bool debug = false;
    // AppliqueOptions writes the result into the current settings and the debug flag, and returns
    // what the window must redo. The third argument tells it whether the window is maximised now.
    ApplicationOptions a = AppliqueOptions(actuels, debug, false, r);
    EXPECT_FALSE(a.RedimFenetre || a.Maximiser || a.Restaurer || a.AppliqueAspect);
    EXPECT_TRUE(actuels.TrajetEchelle);
    EXPECT_TRUE(debug);

    // "Annuler" changes nothing, the debug flag included.
    r = OuvrirOptions(c, nullptr, QString(), messages, [](frmOptions& f) {
        f.chkDebugStrivon->setValue(true);
        f.chkUniteNautique->setValue(true);
        f.Annuler();
    });
    // After Annuler the result is not OK, so the debug flag and UniteNautique stay as they were.
    EXPECT_FALSE(r.IsOK);
    debug = false;
    a = AppliqueOptions(actuels, debug, false, r);
    EXPECT_FALSE(debug);
    EXPECT_FALSE(actuels.UniteNautique);

    // Units: the grid options changed, full layout.
    r = OuvrirOptions(c, nullptr, QString(), messages, [](frmOptions& f) {
        f.chkUniteNautique->setValue(true);
        f.cboButtonForm->setItem(2);
        f.Valider();
    });
    // Changing units and button form together raises ChangeOptGrille, and the window then resizes
    // and reapplies its look.
    EXPECT_TRUE(r.ChangeOptGrille);
    a = AppliqueOptions(actuels, debug, false, r);
    EXPECT_TRUE(a.RedimFenetre);
    EXPECT_TRUE(a.AppliqueAspect);
    EXPECT_EQ(actuels.ButtonForm, 2);
}

// Each row gives an address and whether it passes as a tile template and as an elevation service.
// Blank text passes both. Tiles need http or https in any case, a host, no spaces, and {z}, {x}
// and {y} or else {q}. Elevation needs {locations}, or both {lat} and {lng}.
TEST(FrmOptions, SourceChecks) {
    QTemporaryDir dir;
    QFile fichier(dir.filePath("pas_un_dossier"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    struct Cas {
        QString modele;
        bool tuiles, altitude; // accepted as a tile template, as an elevation template
    };
    const Cas cas[] = {
        {"", true, true},
        {"   ", true, true},
        {"https://tile.example.org/{z}/{x}/{y}.png", true, false},
        {"HTTP://tile.example.org/{z}/{y}/{x}", true, false},
        {"http://127.0.0.1:8080/t/{q}.jpeg", true, false},
        {"https://tile.example.org/{z}/{x}.png", false, false},
        {"https://tile.example.org/{x}/{y}.png", false, false},
        {"ftp://tile.example.org/{z}/{x}/{y}.png", false, false},
        {"tile.example.org/{z}/{x}/{y}.png", false, false},
        {"file:///tmp/{z}/{x}/{y}.png", false, false},
        {"https:///{z}/{x}/{y}.png", false, false},
        {"https://tile.example.org/{z} /{x}/{y}.png", false, false},
        {"https://api.example.org/v1/srtm30m?locations={locations}", false, true},
        {"https://api.example.org/astergdem?lat={lat}&lng={lng}&user=demo", false, true},
        {"https://api.example.org/astergdem?lat={lat}", false, false},
    };
    for (const Cas& k : cas) {
        EXPECT_EQ(ErreurModeleTuiles(k.modele).isEmpty(), k.tuiles) << k.modele.toStdString();
        EXPECT_EQ(ErreurServiceAltitude(k.modele).isEmpty(), k.altitude) << k.modele.toStdString();
    }
    // The terrain folder may be empty or an existing folder; a missing path or a plain file is
    // refused.
    EXPECT_TRUE(ErreurDossierMNT("").isEmpty());
    EXPECT_TRUE(ErreurDossierMNT(dir.path()).isEmpty());
    EXPECT_FALSE(ErreurDossierMNT(dir.filePath("absent")).isEmpty());
    EXPECT_FALSE(ErreurDossierMNT(fichier.fileName()).isEmpty());
}

TEST(FrmOptions, SourcesValidatedInOrderAndHandedBack) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    OptionsCopies c = copies();
    frmOptions f(c, nullptr, QString(), messages);
    // Defaults loaded when the settings give no sources.
    EXPECT_EQ(f.txtCarteRue->text(), "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(f.txtAttributionRue->text(), "© contributeurs OpenStreetMap");
    EXPECT_EQ(f.txtServiceAltitude->text(),
              "https://api.opentopodata.org/v1/srtm30m?locations={locations}");
    EXPECT_EQ(f.txtDossierMNT->text(), "");

    // Every faulty text at once: the first in the dialog's order is reported
    // and selected, then the next once it is mended.
    f.txtCarteRelief->setText("https://relief.example.org/{x}/{y}");
    f.txtCarteSatellite->setText("www.example.org/{q}");
    f.txtServiceAltitude->setText("https://alt.example.org/?lat={lat}");
    f.txtDossierMNT->setText(dir.filePath("absent"));
    const struct {
        QLineEdit* texte;
        QString message, correction;
    } etapes[] = {
        {f.txtCarteRelief,
         "Adresse de la carte relief incorrecte : elle doit contenir {z}, {x} et {y}, ou {q}",
         "https://relief.example.org/{z}/{x}/{y}"},
        {f.txtCarteSatellite,
         "Adresse de la carte satellite incorrecte : elle doit commencer par http:// ou https://",
         ""},
        {f.txtServiceAltitude,
         "Adresse du service d'altitude incorrecte : elle doit contenir {locations}, ou {lat} et "
         "{lng}",
         "https://alt.example.org/?lat={lat}&lon={lng}"},
        {f.txtDossierMNT, "Dossier MNT incorrect : ce dossier est introuvable", dir.path() + " "},
    };
    // Each Valider shows one warning and selects the whole faulty text. The correction then lets
    // the next check be reached.
    for (const auto& e : etapes) {
        messages.clear();
        EXPECT_FALSE(f.Valider());
        EXPECT_FALSE(f.IsOK());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, e.message);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        EXPECT_EQ(e.texte->selectedText(), e.texte->text());
        // The satellite correction is blank, which passes; the folder correction has a trailing
        // space, which is trimmed in the result.
        e.texte->setText(e.correction);
    }
    // Credits are trimmed too: "© Relief" is handed back.
    f.txtAttributionRelief->setText("  © Relief  ");
    messages.clear();
    ASSERT_TRUE(f.Valider());
    EXPECT_TRUE(messages.empty());
    const ResultatOptions& r = f.Resultat();
    // Set by the relief and satellite addresses and the relief credit; the elevation service and
    // folder play no part, as the next test shows.
    EXPECT_TRUE(r.ChangeSourceCarte);
    EXPECT_EQ(r.reglages.CarteRue, c.reglages.CarteRue);
    EXPECT_EQ(r.reglages.CarteRelief, "https://relief.example.org/{z}/{x}/{y}");
    EXPECT_EQ(r.reglages.CarteSatellite, "");
    EXPECT_EQ(r.reglages.CarteAttributionRelief, "© Relief");
    EXPECT_EQ(r.reglages.ServiceAltitude, "https://alt.example.org/?lat={lat}&lon={lng}");
    EXPECT_EQ(r.reglages.DossierMNT, dir.path());
    Reglages actuels = c.reglages;
    bool debug = false;
    const ApplicationOptions a = AppliqueOptions(actuels, debug, false, r);
    EXPECT_TRUE(a.InstalleSourceCarte);
    EXPECT_FALSE(a.RedimFenetre);
    EXPECT_EQ(actuels.CarteRelief, "https://relief.example.org/{z}/{x}/{y}");
    EXPECT_EQ(actuels.DossierMNT, dir.path());
}

// Only the three tile addresses and their three credits raise the flag; text that differs only by
// surrounding spaces does not. InstalleSourceCarte follows the flag.
TEST(FrmOptions, MapSourceChangedFlag) {
    struct Cas {
        const char* quoi;
        std::function<void(frmOptions&)> change;
        bool changeCarte;
    };
    QTemporaryDir dir;
    const Cas cas[] = {
        {"nothing", [](frmOptions&) {}, false},
        {"spaces around the same text",
         [](frmOptions& f) { f.txtCarteRue->setText(" " + f.txtCarteRue->text() + " "); }, false},
        {"elevation service", [](frmOptions& f) { f.txtServiceAltitude->clear(); }, false},
        {"elevation folder", [&](frmOptions& f) { f.txtDossierMNT->setText(dir.path()); }, false},
        {"street", [](frmOptions& f) { f.txtCarteRue->clear(); }, true},
        {"relief", [](frmOptions& f) { f.txtCarteRelief->setText("http://h/{q}"); }, true},
        {"satellite", [](frmOptions& f) { f.txtCarteSatellite->setText("http://h/{q}"); }, true},
        {"street credit", [](frmOptions& f) { f.txtAttributionRue->setText("x"); }, true},
        {"relief credit", [](frmOptions& f) { f.txtAttributionRelief->clear(); }, true},
        {"satellite credit", [](frmOptions& f) { f.txtAttributionSatellite->setText("y"); }, true},
    };
    for (const Cas& k : cas) {
        MessagesRecorder messages;
        const OptionsCopies c = copies();
        const ResultatOptions r =
            OuvrirOptions(c, nullptr, QString(), messages, [&](frmOptions& f) {
                k.change(f);
                f.Valider();
            });
        ASSERT_TRUE(r.IsOK) << k.quoi;
        EXPECT_EQ(r.ChangeSourceCarte, k.changeCarte) << k.quoi;
        Reglages actuels = c.reglages;
        bool debug = false;
        EXPECT_EQ(AppliqueOptions(actuels, debug, false, r).InstalleSourceCarte, k.changeCarte)
            << k.quoi;
    }
}

TEST(FrmOptions, FolderButtonFillsTheFolder) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    frmOptions f(copies(), nullptr, QString(), messages);
    QStringList departs;
    QString reponse = dir.path();
    // The chooser is replaced: it records the folder it starts from and returns reponse, an empty
    // answer meaning cancelled.
    f.ChoixDossier = [&](const QString& depart) {
        departs << depart;
        return reponse;
    };
    f.ChoisirDossierMNT();
    // The chosen folder is shown with native separators.
    EXPECT_EQ(f.txtDossierMNT->text(), QDir::toNativeSeparators(dir.path()));
    // Cancelled: the text stays; the chooser starts from the folder shown.
    reponse.clear();
    f.ChoisirDossierMNT();
    EXPECT_EQ(f.txtDossierMNT->text(), QDir::toNativeSeparators(dir.path()));
    ASSERT_EQ(departs.size(), 2);
    // The first call starts from the home folder because the text is empty; the second starts from
    // the folder shown.
    EXPECT_EQ(departs[0], QDir::homePath());
    EXPECT_EQ(departs[1], QDir::toNativeSeparators(dir.path()));
}

// Each row gives whether the window is maximised, the dimension index chosen, the expected
// Maximiser, Restaurer and RedimFenetre, and the resulting DimLogiciel.
TEST(FrmOptions, WindowSizeRules) {
    struct Cas {
        bool maximise;
        int choisi;
        bool maximiser, restaurer, redim;
        int dim;
    };
    // DimLogiciel is 2 before each case.
    const Cas cas[] = {
        {false, 2, false, false, false, 2}, {false, 3, false, false, true, 3},
        {false, 4, true, false, false, 2},  {true, 4, false, false, false, 2},
        {true, 2, false, true, false, 2},   {true, 1, false, true, true, 1},
    };
    for (const Cas& k : cas) {
        MessagesRecorder messages;
        OptionsCopies c = copies();
        c.Maximise = k.maximise;
        const ResultatOptions r =
            OuvrirOptions(c, nullptr, QString(), messages, [&](frmOptions& f) {
                f.cboDimension->setItem(k.choisi);
                f.Valider();
            });
        Reglages actuels = c.reglages;
        bool debug = false;
        const ApplicationOptions a = AppliqueOptions(actuels, debug, k.maximise, r);
        EXPECT_EQ(a.Maximiser, k.maximiser) << k.maximise << k.choisi;
        EXPECT_EQ(a.Restaurer, k.restaurer) << k.maximise << k.choisi;
        EXPECT_EQ(a.RedimFenetre, k.redim) << k.maximise << k.choisi;
        EXPECT_EQ(actuels.DimLogiciel, k.dim) << k.maximise << k.choisi;
    }
}

// The buttons edit the combo passed in directly, so every check reads cbo itself.
TEST(FrmOptions, DatabaseListActsOnTheLiveCombo) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    GxCombo cbo;
    cbo.StringToCbo("Base;velo;");
    cbo.setText("velo");
    QSignalSpy change(&cbo, &GxCombo::Change);
    frmOptions f(copies(), &cbo, dir.path(), messages);
    auto ajoute = [&](const QString& nom) {
        messages.clear();
        f.txtNomDBB->setText(nom);
        return f.AjoutBDD();
    };
    // Names are compared without regard to case: "Velo" matches the listed "velo".
    EXPECT_FALSE(ajoute("Velo"));
    EXPECT_EQ(messages.last().text, "Cette base est déjà listée");
    EXPECT_FALSE(ajoute("BASE"));
    EXPECT_EQ(messages.last().text, "Nom de base de données interdit");
    // A semicolon would break the list's semicolon-separated form.
    EXPECT_FALSE(ajoute("a;b"));
    EXPECT_EQ(messages.last().text, "Le caractère ; est interdit à la saisie");
    messages.answerNext(true);
    // Creation is confirmed first; the name joins the combo, but no database file is written yet.
    EXPECT_TRUE(ajoute("elo"));
    EXPECT_EQ(messages.last().text, "Voulez-vous créer la base de données [elo] ?");
    EXPECT_EQ(cbo.CboToString(), "Base;velo;elo;");
    EXPECT_FALSE(QFile::exists(dir.path() + "/Strivonelo.db"));
    // The same name again in the same visit: the live list already has it.
    EXPECT_FALSE(ajoute("ELO"));
    EXPECT_EQ(messages.last().text, "Cette base est déjà listée");
    messages.answerNext(true);
    EXPECT_TRUE(ajoute("Course"));
    // With Base, velo, elo and Course listed, a fifth is refused before any question.
    EXPECT_FALSE(ajoute("Rando"));
    EXPECT_EQ(messages.last().text, "Pas plus de 4 bases de données autorisées");
    EXPECT_EQ(cbo.ItemCount(), 4);

    // Removing the open one: the combo shows Base and raises Change.
    messages.clear();
    f.txtNomDBB->setText("VELO");
    messages.answerNext(true);
    // "VELO" matches "velo" without regard to case; since it was the open base, the combo falls
    // back to Base and raises Change.
    EXPECT_TRUE(f.SuppBDD());
    EXPECT_EQ(messages.last().text,
              "Etes-vous sûr de vouloir supprimer le lien avec cette base de données ?");
    EXPECT_EQ(cbo.Text(), "Base");
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(cbo.CboToString(), "Base;elo;Course;");
    f.txtNomDBB->setText("base");
    // Base can never be removed.
    EXPECT_FALSE(f.SuppBDD());
    EXPECT_EQ(messages.last().text, "Suppression interdite");
    f.txtNomDBB->setText("velo");
    // "velo" is gone after the removal above.
    EXPECT_FALSE(f.SuppBDD());
    EXPECT_EQ(messages.last().text, "La base à supprimer n'existe pas");
    // "Annuler" keeps what the buttons did.
    f.Annuler();
    // Annuler does not undo the buttons: three names remain.
    EXPECT_EQ(cbo.ItemCount(), 3);
}
} // namespace

namespace {
TEST(FrmOptions, PictureWhenAsked) {
    // Runs only when STRIVON_SHOTS names a folder, saving a picture of the dialog there.
    const QString dossier = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossier.isEmpty())
        GTEST_SKIP();
    MessagesRecorder messages;
    frmOptions f(copies(), nullptr, QString(), messages);
    f.show();
    f.grab().save(dossier + "/frm_options.png");
}
} // namespace
