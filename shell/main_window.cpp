#include "shell/main_window.h"

#include "browser/gx_grid.h"
#include "browser/main_list_columns.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/graphics.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "database/reference_tables.h"
#include "online/source_tuiles.h"
#include "trackfiles/google_earth.h"
#include "trackview/affiche_trajet.h"
#include "trackview/gx_trajet.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kStatusPanelWidth = 80;

// The button bar: buttons 25 pixels high in the middle of it; the "WayPoints"
// box above the port label, and "Base de données" above its combo, so that
// everything fits the smallest window (772 pixels).
constexpr int kButtonBarHeight = 38;
constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 25;
constexpr int kButtonLeft = 4;
constexpr int kCommandWidth = 975 / kTwipsPerPixel; // Recevoir, Quitter, shape Normal
constexpr int kComboWidth = 110;
// The left column of the inner frame (3195 twips) and the splitter bars (120 twips).
constexpr int kLeftColumnWidth = 3195 / kTwipsPerPixel;
constexpr int kSplitterHeight = 120 / kTwipsPerPixel;

// Outer sizes of the window presets ("DimLogiciel" 1, 2, 3 and 5; 4 is maximized).
QSize presetSize(int preset) {
    switch (preset) {
    case 2:
        return {1024, 768};
    case 3:
        return {1280, 992};
    case 5:
        return {1280, 720};
    default:
        return {772, 576};
    }
}
} // namespace

frmMain::frmMain(SettingsStore& store, Messages& messages, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_messages(messages),
      m_remiseGE(std::make_unique<RemiseGoogleEarth>(messages)) {
    setMessagesGraphiques(&m_messages);
    m_dialogue.OwnForm = this;
    buildControls();
    Form_Load();
}

frmMain::~frmMain() {
    setMessagesGraphiques(nullptr);
}

void frmMain::buildControls() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    // The status bar docks itself under the layout's bottom margin.
    column->setContentsMargins(2, 2, 2, 2 + GxStatusBar::kHauteur);
    column->setSpacing(0);
    buildButtonBar(central);
    column->addWidget(fraButtonBar);

    // The inner frame: the main list at the top, then the left column
    // (comment, details, the GPS and waypoint lists) and the track view.
    // Its controls are placed by placeInterieur, not by a layout.
    fraPrincipal = new QWidget(central);
    fraPrincipal->setObjectName("fraPrincipal");
    fraPrincipal->installEventFilter(this);
    column->addWidget(fraPrincipal, 1);

    GxGrid1 = new GxGrid(fraPrincipal);
    GxGrid1->setObjectName("GxGrid1");
    GxGrid1->setMessages(&m_messages);
    // Delete and modify buttons: a performance is deleted by the grid, and
    // modified through the qualifying dialog.
    GxGrid1->setModSup(true);
    GxGrid1->setTable(&TablePerformances);
    GxGrid1->setAppelExterne([this] { ModifPerf(); });
    fraCommentaire = new GxFrame(QStringLiteral("Commentaire"), fraPrincipal);
    fraCommentaire->setObjectName("fraCommentaire");
    fraDetails = new GxFrame(QStringLiteral("Détails"), fraPrincipal);
    fraDetails->setObjectName("fraDetails");
    for (GxFrame* f : {fraCommentaire, fraDetails}) {
        f->setBackColor(RGB(255, 255, 255));
        f->setFillColor(RGB(0, 60, 115));
        f->setForeColor(RGB(0, 60, 115));
        f->setIsTexte(true);
        f->setTextLocked(true);
    }
    auto splitter = [&](const char* name) {
        auto* b = new GxButton(QString(), fraPrincipal);
        b->setObjectName(QLatin1String(name));
        b->setCursor(Qt::SizeVerCursor);
        connect(b, &GxButton::MouseDown, this, [this](int button, int, int, int) {
            if (button == 1)
                m_glisse = true;
        });
        connect(b, &GxButton::MouseUp, this, [this](int, int, int, int) { m_glisse = false; });
        connect(b, &GxButton::MouseMove, this, [this, b](int, int, int, int y) {
            if (m_glisse)
                splitterMove(b, y);
        });
        return b;
    };
    cmdSizeCom = splitter("cmdSizeCom");
    cmdSizeDetail = splitter("cmdSizeDetail");
    GxGridGPS = new GxGrid(fraPrincipal);
    GxGridGPS->setObjectName("GxGridGPS");
    GxGridGPS->setMessages(&m_messages);
    GxGridWP = new GxGrid(fraPrincipal);
    GxGridWP->setObjectName("GxGridWP");
    GxGridWP->setMessages(&m_messages);
    GxGridWP->hide();
    GxTrajet1 = new GxTrajet(fraPrincipal);
    GxTrajet1->setObjectName("GxTrajet1");
    GxTrajet1->setMessages(&m_messages);
    GxTrajet1->setDialogue(&m_dialogue);
    connect(GxTrajet1, &GxTrajet::MouseMove, this, &frmMain::GxTrajet_MouseMove);
    connect(GxTrajet1, &GxTrajet::ChangePlan, this,
            [this](int plan) { m_reglages.TrajetMap = int16_t(plan); });
    setCentralWidget(central);

    connect(GxGrid1, &GxGrid::RowColChange, this, &frmMain::GxGrid_RowColChange);
    connect(GxGrid1, &GxGrid::GridChange, this, &frmMain::GxGrid_GridChange);
    connect(GxGrid1, &GxGrid::MouseRight, this, &frmMain::GxGrid_MouseRight);
    connect(GxGrid1, &GxGrid::SizeMove, this,
            [this] { RedimFenetre(m_reglages.DimLogiciel, false, true); });
    connect(GxGrid1, &GxGrid::SizeMoveStop, this, [this] {
        if (GxGrid1->RowSel() > 0 && PerfCourante.NbPoints > 0)
            AffichePerf(Performance(PerfCourante));
    });
    connect(GxGridGPS, &GxGrid::RowColChange, this, &frmMain::GxGridGPS_RowColChange);
    connect(GxGridGPS, &GxGrid::MouseRight, this, &frmMain::GxGridGPS_MouseRight);
    connect(GxGridWP, &GxGrid::RowColChange, this, &frmMain::GxGridWP_RowColChange);
    connect(GxGridWP, &GxGrid::MouseRight, this, &frmMain::GxGridWP_MouseRight);

    // Five status-bar panels of 80 pixels with their icons.
    GxStatusBar1 = new GxStatusBar(central);
    GxStatusBar1->setObjectName("GxStatusBar1");
    for (int i = 1; i <= 5; ++i)
        GxStatusBar1->AddPanel(kStatusPanelWidth, i);

    // The hidden wait panel; pressing its Stop ends the busy state.
    GxAttente1 = new GxAttente(fraPrincipal); // shown over the main list
    GxAttente1->setObjectName("GxAttente1");
    connect(GxAttente1, &GxAttente::Fermer, this, [this] { Occupe(false, 0); });

    buildMenus();

    // The database combo sits over the button bar and unfolds over the list.
    fraCboBDD->raise();
    connect(cmdQuitter, &GxButton::Click, this, [this] { close(); });
    connect(cmdRecevoir, &GxButton::Click, this, [this] { cmdRecevoir_Click(); });
    connect(cmdOuvrir, &GxButton::Click, this, [this] { cmdOuvrir_Click(); });
    connect(cmdEnregistrer, &GxButton::Click, this, [this] { cmdEnregistrer_Click(); });
    connect(cmdGoogleEarth, &GxButton::Click, this, [this] { cmdGoogleEarth_Click(); });
    connect(cmdConvAlt, &GxButton::Click, this, [this] { cmdConvAlt_Click(); });
    connect(cmdImporter, &GxButton::Click, this, [this] { cmdImporter_Click(); });
    connect(cmdOptions, &GxButton::Click, this, [this] { cmdOptions_Click(); });
    connect(cboBDD, &GxCombo::Change, this, [this] {
        OuvreBase(cboBDD->Text());
        GxGrid1->setDb(m_db);
        ChargeListe();
        MarqueDejaPresentes();
    });
}

void frmMain::buildButtonBar(QWidget* central) {
    fraButtonBar = new QWidget(central);
    fraButtonBar->setObjectName("fraButtonBar");
    fraButtonBar->setFixedHeight(kButtonBarHeight);
    fraButtonBar->installEventFilter(this);
    auto button = [&](const QString& caption, const char* name) {
        auto* b = new GxButton(caption, fraButtonBar);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(kButtonLeft, kButtonTop, kCommandWidth, kButtonHeight);
        return b;
    };
    cmdOuvrir = button("Ouvrir", "cmdOuvrir");
    cmdEnregistrer = button("Enregistrer", "cmdEnregistrer");
    cmdImporter = button("Importer", "cmdImporter");
    cmdGoogleEarth = button("Goog. Earth", "cmdGoogleEarth");
    cmdConvAlt = button("Conv. Alt", "cmdConvAlt");
    cmdOptions = button("Options", "cmdOptions");
    cmdRecevoir = button("Recevoir", "cmdRecevoir");
    cmdQuitter = button("Quitter", "cmdQuitter");
    chkRecevoirWayPoints = new GxCheckBox("WayPoints", fraButtonBar);
    chkRecevoirWayPoints->setObjectName("chkRecevoirWayPoints");
    lblPort = new GxLabel("Port :", fraButtonBar);
    lblPort->setObjectName("lblPort");
    lblBDD = new GxLabel("Base de données", fraButtonBar);
    lblBDD->setObjectName("lblBDD");

    fraCboBDD = new QWidget(central);
    fraCboBDD->setObjectName("fraCboBDD");
    cboBDD = new GxCombo(fraCboBDD);
    cboBDD->setObjectName("cboBDD");
    cboBDD->setGeometry(0, 0, kComboWidth, 21);
    fraCboBDD->resize(cboBDD->size());
    connect(cboBDD, &GxCombo::ComboOpen, this, [this](bool open) {
        fraCboBDD->resize(fraCboBDD->width(), cboBDD->height());
        if (open)
            fraCboBDD->raise();
    });
    placeButtonBar();
}

void frmMain::placeButtonBar() {
    if (!fraCboBDD)
        return;
    const QRect options = cmdOptions->geometry();
    cmdRecevoir->setGeometry(options.right() + 1 + 8, kButtonTop, kCommandWidth, kButtonHeight);
    const int colonne = cmdRecevoir->geometry().right() + 1 + 8;
    chkRecevoirWayPoints->move(colonne, 2);
    lblPort->move(colonne + 2, kButtonBarHeight - 2 - lblPort->height());

    const int largeur = fraButtonBar->width();
    cmdQuitter->setGeometry(largeur - 4 - kCommandWidth, kButtonTop, kCommandWidth, kButtonHeight);
    const int gaucheCombo = cmdQuitter->x() - 8 - kComboWidth;
    // Too narrow a bar (slanted tabs in the smallest window): the database
    // label and combo go to a second row, under their usual place.
    const int finColonne = colonne + std::max(chkRecevoirWayPoints->width(), lblPort->width());
    const bool deuxLignes = finColonne + 8 > gaucheCombo;
    const int hauteur = deuxLignes ? 2 * kButtonBarHeight : kButtonBarHeight;
    if (fraButtonBar->height() != hauteur)
        fraButtonBar->setFixedHeight(hauteur);
    const int haut = deuxLignes ? kButtonBarHeight : 0;
    lblBDD->move(gaucheCombo + 1, haut + 1);
    fraCboBDD->move(fraButtonBar->mapTo(fraCboBDD->parentWidget(),
                                        QPoint(gaucheCombo, haut + kButtonBarHeight - 1 - 21)));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fraButtonBar &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeButtonBar();
    if (watched == fraPrincipal && event->type() == QEvent::Resize && !m_placement)
        placeInterieur();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::AppliqueAspect(bool sansRafraichir) {
    const int style = m_reglages.ButtonStyle;
    for (GxButton* b : {cmdOuvrir, cmdEnregistrer, cmdImporter, cmdGoogleEarth, cmdConvAlt,
                        cmdOptions, cmdRecevoir, cmdQuitter, cmdSizeCom, cmdSizeDetail})
        b->setButtonTheme(style);
    chkRecevoirWayPoints->setButtonStyle(style);
    cboBDD->setButtonStyle(style);
    GxTrajet1->setButtonStyle(style);
    for (GxGrid* g : {GxGrid1, GxGridGPS, GxGridWP}) {
        g->setButtonStyle(style);
        if (g == GxGrid1)
            g->setButtonForm(m_reglages.ButtonForm == 2 ? 2 : 0);
        if (!sansRafraichir)
            g->RefreshGrid();
    }

    const QList<GxButton*> six{cmdOuvrir,      cmdEnregistrer, cmdImporter,
                               cmdGoogleEarth, cmdConvAlt,     cmdOptions};
    if (m_reglages.ButtonForm == 1) {
        int gauche = kButtonLeft;
        for (GxButton* b : six) {
            b->setButtonForm(0);
            b->setGeometry(gauche, kButtonTop, 975 / kTwipsPerPixel, kButtonHeight);
            gauche += b->width() + 45 / kTwipsPerPixel;
        }
    } else if (m_reglages.ButtonForm == 2) {
        // Slanted tabs: each one starts where the previous one's slant begins,
        // 30 twips further left, so that neighbours interlock.
        // Each tab starts where the previous one's slant begins, 30 twips
        // further left, so that neighbours interlock.
        int gauche = kButtonLeft;
        for (int i = 0; i < six.size(); ++i) {
            GxButton* b = six[i];
            const bool bout = i == 0 || i == six.size() - 1;
            b->setButtonForm(i == 0 ? 2 : i == six.size() - 1 ? 1 : 3);
            b->setGeometry(gauche, kButtonTop, (bout ? 1320 : 1710) / kTwipsPerPixel,
                           kButtonHeight);
            gauche += b->width() - b->height() - 30 / kTwipsPerPixel;
        }
    }
    placeButtonBar();
}

void frmMain::Form_Load() {
    int line = 0;
    try {
        line = 40;
        setWindowTitle(QStringLiteral("Strivon 300 V") + QStringLiteral(STRIVON_VERSION));
        line = 50;
        m_reglages = ChargerReglages(m_store);
        installeSourceCarte();
        m_ordreDepart = m_reglages.RequeteOrder;
        applyWindowPosition();
        cboBDD->StringToCbo(m_reglages.strBDD);
        line = 60;
        cboBDD->setText(m_reglages.BDDSel);
        OuvreBase(m_reglages.BDDSel);
        line = 70;
        AppliqueAspect(true);
        line = 90;
        GxAttente1->setSupport(GxGrid1);
        line = 100;
        setUpLists();
        line = 110;
        if (m_reglages.WindowState == 2) {
            m_reglages.WindowState = -1; // laid out at the first resize
            setWindowState(Qt::WindowMaximized);
        } else {
            RedimFenetre();
        }
        line = 120;
        getPortStrivon();
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurA(
            "ERR-001.105 ", e, " dans la fonction Form_Load de la Feuille frmMain (ligne ", line));
    }
}

int frmMain::presetEcran(int preset) {
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return preset;
    const QSize taille = ecran->size();
    auto auMoins = [&](int w, int h) { return taille.width() >= w && taille.height() >= h; };
    int retenu = preset;
    if (preset == 2 && !auMoins(1024, 768))
        retenu = 1;
    else if (preset == 3 && !auMoins(1280, 1024))
        retenu = auMoins(1024, 768) ? 2 : 1;
    else if (preset == 5 && !auMoins(1280, 720))
        retenu = 1;
    if (retenu != preset)
        m_messages.show(Messages::Icon::Information,
                        QStringLiteral("Dimension du logiciel supérieur à la taille de l'écran, "
                                       "forçage de la taille inférieure"));
    return retenu;
}

void frmMain::RedimFenetre() {
    RedimFenetre(m_reglages.DimLogiciel, false, false);
}

void frmMain::RedimFenetre(int preset, bool centre, bool partial) {
    int line = 0;
    try {
        if (!partial) {
            line = 10;
            if (isMaximized()) {
                setWindowState(Qt::WindowMaximized);
            } else {
                preset = presetEcran(preset);
                setWindowState(Qt::WindowNoState);
                if (preset != 4)
                    resize(presetSize(preset) - (frameGeometry().size() - size()));
            }
            line = 20;
            m_reglages.WindowState = isMaximized() ? 2 : 0;
            // The main list takes the upper half of the client area, in whole
            // rows of 20 pixels, plus 10.
            // The inner frame's top, as the window's layout places it (the
            // layout has not run yet while the window is hidden): under the
            // button bar, whose height follows its width.
            fraButtonBar->resize(width() - 4, fraButtonBar->height());
            placeButtonBar();
            const int haut =
                centralWidget()->layout()->contentsMargins().top() + fraButtonBar->height();
            m_hauteurListe = std::max(0, (height() / 2 - haut) / 20 * 20) + 10;
        } else {
            m_hauteurListe = GxGrid1->height();
        }
        line = 30;
        placeInterieur();
        if (!partial) {
            line = 40;
            const int remembered = GxGrid1->RowSel();
            GxGrid1->RazColumn();
            GxGrid1->setMessages(&m_messages);
            GxGrid1->setDb(m_db);
            GxGrid1->setRequeteOrder(m_ordreDepart);
            GxGrid1->setBtnTotal(true);
            GxGrid1->setNomKey(QStringLiteral("K_PRIMAIRE"));
            GxGrid1->setKey(0);
            GxGrid1->setValKey(0);
            GxGrid1->setSizable(true);
            GxGrid1->setGridHeightMax((fraDetails->y() - 30) / 20 * 20 - 10);
            GxGrid1->setColorColumn(ColonneCouleurListe);
            line = 50;
            AjouteColonnesListePrincipale(GxGrid1->donnees(), m_reglages, GxGrid1->width());
            if (centre && !isMaximized()) {
                if (const QScreen* ecran = screen()) {
                    const QRect dispo = ecran->availableGeometry();
                    move(dispo.center() -
                         QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
                }
                videVue();
            }
            line = 60;
            ChargeListe();
            // A row number beyond the reloaded list is not selected again.
            if (remembered > 0 && remembered <= GxGrid1->NombreLigne())
                GxGrid1->setRowSel(remembered);
        } else {
            videVue();
        }
    } catch (const RuntimeError& e) {
        m_messages.critical(
            MessageErreurA("ERR-001.119 ", e, " dans Feuille frmMain.RedimFenetre (ligne ", line));
    }
}

void frmMain::placeInterieur() {
    if (!fraPrincipal || m_placement)
        return;
    m_placement = true;
    const int largeur = fraPrincipal->width();
    const int hauteur = fraPrincipal->height();
    const int gauche = kLeftColumnWidth;
    const int barre = kSplitterHeight;
    int h = m_hauteurListe > 0 ? m_hauteurListe : std::max(60, hauteur / 2 / 20 * 20 + 10);
    h = std::min(h, std::max(0, hauteur - 3 * 40));
    GxGrid1->setGeometry(0, 0, largeur, h);
    GxTrajet1->setGeometry(gauche + 2, h, std::max(0, largeur - gauche - 2),
                           std::max(0, hauteur - h));
    // Keep the details' and the lists' heights; the comment takes the rest,
    // but never less than its smallest height.
    const int bas = hauteur - h;
    int hGPS = m_hauteurGPS;
    int hDet = m_hauteurDetails;
    const int minimum = 400 / kTwipsPerPixel;
    const int reste = bas - 2 * barre - 4;
    if (hGPS + hDet + minimum > reste) {
        const int place = std::max(0, reste - minimum);
        hGPS = std::max(0, std::min(hGPS, place / 2));
        hDet = std::max(0, place - hGPS);
    }
    const int topGPS = hauteur - hGPS;
    const int largeurGPS = GxGridWP->isVisible() ? gauche / 2 : gauche;
    GxGridGPS->setGeometry(0, topGPS, largeurGPS, hGPS);
    GxGridWP->setGeometry(largeurGPS, topGPS, gauche - largeurGPS, hGPS);
    cmdSizeDetail->setGeometry(0, topGPS - barre, gauche, barre);
    const int topDet = topGPS - hDet - barre - 2;
    fraDetails->setGeometry(0, topDet, gauche, hDet);
    cmdSizeCom->setGeometry(0, topDet - barre, gauche, barre);
    fraCommentaire->setGeometry(0, h, gauche, std::max(0, topDet - h - barre - 2));
    // The lists' single visible column fills their new width.
    GxGridGPS->RefreshGrid();
    if (GxGridWP->isVisible())
        GxGridWP->RefreshGrid();
    m_placement = false;
}

void frmMain::splitterMove(GxButton* bar, int yBouton) {
    const int y = bar->y() + yBouton; // in the inner frame
    const int minimum = 400 / kTwipsPerPixel;
    const int bas = fraPrincipal->height();
    if (bar == cmdSizeCom) {
        if (y < fraCommentaire->y() + minimum)
            return;
        if (fraCommentaire->height() < minimum) {
            fraCommentaire->resize(fraCommentaire->width(), minimum);
            return;
        }
        if (y > bas - minimum || y > cmdSizeDetail->y() - minimum)
            return;
        fraCommentaire->resize(fraCommentaire->width(), y - fraCommentaire->y());
        cmdSizeCom->move(0, fraCommentaire->geometry().bottom() + 1);
        fraDetails->setGeometry(0, cmdSizeCom->geometry().bottom() + 1, fraDetails->width(),
                                cmdSizeDetail->y() - cmdSizeCom->y() - cmdSizeCom->height());
        m_hauteurDetails = fraDetails->height();
    } else {
        if (y < fraDetails->y() + minimum)
            return;
        if (fraDetails->height() < minimum) {
            fraDetails->resize(fraDetails->width(), minimum);
            return;
        }
        if (y > bas - 600 / kTwipsPerPixel)
            return;
        // The GPS list grows or shrinks by whole rows.
        const int pas = GxGridGPS->HauteurLigne() > 0 ? GxGridGPS->HauteurLigne() : 15;
        const int ecart = y + bar->height() - GxGridGPS->y();
        if (ecart % pas != 0)
            return;
        fraDetails->resize(fraDetails->width(), y - fraDetails->y());
        bar->move(0, y);
        const int top = y + bar->height();
        GxGridGPS->setGeometry(GxGridGPS->x(), top, GxGridGPS->width(), bas - top);
        GxGridGPS->RefreshGrid();
        GxGridWP->setGeometry(GxGridWP->x(), top, GxGridWP->width(), bas - top);
        GxGridWP->RefreshGrid();
        m_hauteurDetails = fraDetails->height();
        m_hauteurGPS = GxGridGPS->height();
    }
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isMaximized() && m_reglages.WindowState != 2) {
        RedimFenetre();
    } else if (m_reglages.WindowState == 2 && !isMaximized() && !isMinimized()) {
        m_reglages.WindowState = -1;
        RedimFenetre();
    }
}

void frmMain::applyWindowPosition() {
    move(int(m_reglages.WindowsLeft / kTwipsPerPixel), int(m_reglages.WindowsTop / kTwipsPerPixel));
}

void frmMain::saveWindowPosition() {
    if (isMaximized() || isMinimized())
        return; // keep the position of the normal window
    m_reglages.WindowsTop = float(pos().y() * kTwipsPerPixel);
    m_reglages.WindowsLeft = float(pos().x() * kTwipsPerPixel);
}

void frmMain::Occupe(bool busy, int exception) {
    const bool enabled = !busy;
    for (QWidget* w : {static_cast<QWidget*>(GxGrid1), static_cast<QWidget*>(cmdOuvrir),
                       static_cast<QWidget*>(cmdEnregistrer), static_cast<QWidget*>(cmdImporter),
                       static_cast<QWidget*>(cmdGoogleEarth), static_cast<QWidget*>(cmdConvAlt),
                       static_cast<QWidget*>(cmdOptions), static_cast<QWidget*>(cmdRecevoir),
                       static_cast<QWidget*>(GxGridGPS), static_cast<QWidget*>(GxGridWP),
                       static_cast<QWidget*>(GxTrajet1), static_cast<QWidget*>(cboBDD)})
        w->setEnabled(enabled);
    if (exception == 1)
        cmdConvAlt->setEnabled(true);
    if (exception == 2)
        cmdOptions->setEnabled(true);
}

void frmMain::Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    saveWindowPosition();
    if (m_reglages.WindowState != 0 && m_reglages.WindowState != 2)
        m_reglages.WindowState = 0;
    if (!cboBDD->Text().isEmpty())
        m_reglages.BDDSel = cboBDD->Text();
    m_reglages.strBDD = cboBDD->CboToString();
    m_reglages.RequeteOrder = GxGrid1->RequeteOrder();
    GxGrid1->setDb({});
    m_db.reset();
    m_remiseGE.reset(); // the viewer's temp.kml goes with the program
    SauverReglages(m_store, m_reglages);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

void frmMain::GxTrajet_MouseMove(float X, float Y) {
    Q_UNUSED(Y)
    int line = 10;
    try {
        const std::optional<LecturesPointeur> l =
            LecturePointeur(PerfCourante, X, m_reglages.UniteNautique);
        if (!l)
            return;
        line = 20;
        GxStatusBar1->setPanelText(2, l->latitude);
        GxStatusBar1->setPanelText(3, l->longitude);
        if (l->altitude)
            GxStatusBar1->setPanelText(4, *l->altitude);
        if (l->distance)
            GxStatusBar1->setPanelText(5, *l->distance);
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.113 "), e,
            QStringLiteral(") dans la fonction GxTrajet_MouseMove de la Feuille frmMain (ligne "),
            line));
    }
}
