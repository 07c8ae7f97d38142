// The main window by keyboard: the Tab order in reading order, the top
// bar's mnemonics (Alt+letter, no two alike), the desktop's usual shortcuts
// and the tooltips of the buttons that show no text.
#include "browser/gx_grid.h"
#include "common/messages.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "shell/frm_options.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>

namespace {
// A shortcut of the window that presses a button: nothing while the button
// is disabled (the busy state).
void raccourci(QWidget* fenetre, const QKeySequence& touches, GxButton* bouton) {
    auto* s = new QShortcut(touches, fenetre);
    QObject::connect(s, &QShortcut::activated, bouton, [bouton] { bouton->appuieClavier(); });
}
} // namespace

void frmMain::installeClavier() {
    // The mnemonics of the top bar: the first letter where it is free.
    const std::pair<GxButton*, QChar> lettres[] = {
        {cmdOuvrir, u'O'},      {cmdEnregistrer, u'E'}, {cmdImporter, u'I'},
        {cmdGoogleEarth, u'G'}, {cmdConvAlt, u'C'},     {cmdOptions, u'p'},
        {cmdRecevoir, u'R'},    {cmdQuitter, u'Q'},
    };
    for (const auto& [bouton, lettre] : lettres)
        bouton->setMnemonique(lettre);

    raccourci(this, QKeySequence::Open, cmdOuvrir);
    raccourci(this, QKeySequence::Save, cmdEnregistrer);
    raccourci(this, QKeySequence(Qt::CTRL | Qt::Key_Q), cmdQuitter);
    // « Importer un dossier… », beside "Importer" (I); nothing while busy.
    auto* dossier = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), this);
    connect(dossier, &QShortcut::activated, this, [this] { mnuImporterDossier_Click(); });
    mnuImporterDossier->setShortcut(dossier->key());
    auto* aide = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(aide, &QShortcut::activated, this,
            [this] { m_messages.show(Messages::Icon::Information, TexteAPropos(),
                                     QStringLiteral("A propos")); });

    // The splitter bars are worked by the pointer only.
    for (GxButton* barre : {cmdSizeCom, cmdSizeDetail}) {
        barre->setFocusPolicy(Qt::NoFocus);
        barre->setToolTip(QStringLiteral("Glisser pour redimensionner"));
    }
    // The frames' texts are read by Tab too (read-only, the caret moves).
    for (GxFrame* cadre : {fraCommentaire, fraDetails}) {
        cadre->zoneTexte()->setFocusPolicy(Qt::StrongFocus);
        cadre->zoneTexte()->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                    Qt::TextSelectableByKeyboard);
    }
    GxTrajet1->setFocusPolicy(Qt::StrongFocus);

    // Reading order: the top bar left to right, the main list (with its "−",
    // pencil and "Total" buttons), the track view, the frames, the lists.
    const QList<QWidget*> ordre{cmdOuvrir,   cmdEnregistrer, cmdImporter, cmdGoogleEarth,
                                cmdConvAlt,  cmdOptions,     cmdRecevoir, chkRecevoirWayPoints,
                                cboBDD,      cmdQuitter,     GxGrid1,
                                GxGrid1->cmdSuppression(),   GxGrid1->cmdModification(),
                                GxGrid1->BoutonTotal(),      GxTrajet1,
                                fraCommentaire->zoneTexte(), fraDetails->zoneTexte(),
                                GxGridGPS,   GxGridWP};
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}
