/*
 * Builds the main window's controls and lays them out by hand, then wires the controls' signals to
 * the window's handlers. The constructor builds and names the controls first, then runs Form_Load,
 * which reads the settings, opens the database, applies the button style and lays the window out.
 * Later layouts follow the Resize and Move events that eventFilter catches on the button bar and
 * the inner frame. Occupe switches the busy state by disabling the controls. Unload releases the
 * database check, the database and the viewer hand-off in that order, then writes the settings
 * once.
 */
#include "shell/main_window.h"

#include "browser/gx_grid.h"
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
#include "database/verification_differee.h"
#include "listing/main_list_columns.h"
#include "online/source_tuiles.h"
#include "shell/accessibilite.h"
#include "trackfiles/google_earth.h"
#include "trackview/affiche_trajet.h"
#include "trackview/gx_trajet.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Sizes given in twips are divided by 15 to get pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kStatusPanelWidth = 80;

// The button bar: buttons 25 pixels high in the middle of it; the "WayPoints"
// box above the port label, and "Base de données" above its combo, so that
// everything fits the smallest window (772 pixels).
constexpr int kButtonBarHeight = 38;
constexpr int kButtonTop = 6;
constexpr int kButtonHeight = 25;
constexpr int kButtonLeft = 4;
// 975 / 15 gives 65 pixels.
constexpr int kCommandWidth = 975 / kTwipsPerPixel; // Recevoir, Quitter, shape Normal
constexpr int kComboWidth = 110;

} // namespace

// The Google Earth hand-off opens the KML file through the desktop's URL handler.
frmMain::frmMain(SettingsStore& store, Messages& messages, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_messages(messages),
      m_remiseGE(std::make_unique<RemiseGoogleEarth>(
          messages, QString(), [](const QUrl& kml) { return QDesktopServices::openUrl(kml); })) {
    // Registers the window's Messages for the graphics code; the destructor clears it again.
    setMessagesGraphiques(&m_messages);
    InstalleAccessibilite();
    m_dialogue.OwnForm = this;
    // Form_Load runs last because it uses the controls built and named just before it.
    buildControls();
    NommeControlesAccessibles(*this);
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
    // The filter lets eventFilter lay out the inner frame on each resize.
    fraPrincipal->installEventFilter(this);
    // A stretch of 1 gives the inner frame all the height left below the button bar.
    column->addWidget(fraPrincipal, 1);
    buildInterieur();
    setCentralWidget(central);

    // Five status-bar panels of 80 pixels with their icons.
    GxStatusBar1 = new GxStatusBar(central);
    GxStatusBar1->setObjectName("GxStatusBar1");
    for (int i = 1; i <= 5; ++i)
        GxStatusBar1->AddPanel(kStatusPanelWidth, i);

    // The hidden wait panel; pressing its Stop ends the busy state.
    GxAttente1 = new GxAttente(fraPrincipal); // shown over the main list
    GxAttente1->setObjectName("GxAttente1");
    // Stop ends the busy state through Occupe(false, 0), which enables every control again.
    connect(GxAttente1, &GxAttente::Fermer, this, [this] { Occupe(false, 0); });

    buildMenus();
    // The database combo sits over the button bar.
    fraCboBDD->raise();
    connectCommandes();
    installeClavier();
}

void frmMain::buildInterieur() {
    GxGrid1 = new GxGrid(fraPrincipal);
    GxGrid1->setObjectName("GxGrid1");
    GxGrid1->setMessages(&m_messages);
    // Delete and modify buttons: a performance is deleted by the grid, and
    // modified through the qualifying dialog.
    GxGrid1->setModSup(true);
    GxGrid1->setTable(&TablePerformances);
    // The grid's modify button opens the qualifying dialog through ModifPerf.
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
    cmdSizeCom = buildSplitter("cmdSizeCom");
    cmdSizeDetail = buildSplitter("cmdSizeDetail");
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
}

GxButton* frmMain::buildSplitter(const char* name) {
    auto* b = new GxButton(QString(), fraPrincipal);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::SizeVerCursor);
    // Only button 1 starts a drag; MouseUp ends any drag.
    connect(b, &GxButton::MouseDown, this, [this](int button, int, int, int) {
        if (button == 1)
            m_glisse = true;
    });
    connect(b, &GxButton::MouseUp, this, [this](int, int, int, int) { m_glisse = false; });
    // While the bar is held, each move passes the pointer's y to splitterMove.
    connect(b, &GxButton::MouseMove, this, [this, b](int, int, int, int y) {
        if (m_glisse)
            splitterMove(b, y);
    });
    return b;
}

void frmMain::connectCommandes() {
    connect(GxTrajet1, &GxTrajet::MouseMove, this, &frmMain::GxTrajet_MouseMove);
    connect(GxTrajet1, &GxTrajet::ChangePlan, this,
            [this](int plan) { m_reglages.TrajetMap = int16_t(plan); });
    connect(GxGrid1, &GxGrid::RowColChange, this, &frmMain::GxGrid_RowColChange);
    connect(GxGrid1, &GxGrid::GridChange, this, &frmMain::GxGrid_GridChange);
    connect(GxGrid1, &GxGrid::MouseRight, this, &frmMain::GxGrid_MouseRight);
    connect(GxGrid1, &GxGrid::LigneSupprimee, this, &frmMain::GxGrid_LigneSupprimee);
    connect(GxGrid1, &GxGrid::SizeMove, this,
            [this] { RedimFenetre(m_reglages.DimLogiciel, false, true); });
    // Redraws the shown track once resizing stops, but only when a row is selected and the track
    // has points. A copy is passed because AffichePerf makes its argument PerfCourante.
    connect(GxGrid1, &GxGrid::SizeMoveStop, this, [this] {
        if (GxGrid1->RowSel() > 0 && PerfCourante.NbPoints > 0)
            AffichePerf(Performance(PerfCourante));
    });
    connect(GxGridGPS, &GxGrid::RowColChange, this, &frmMain::GxGridGPS_RowColChange);
    connect(GxGridGPS, &GxGrid::MouseRight, this, &frmMain::GxGridGPS_MouseRight);
    connect(GxGridWP, &GxGrid::RowColChange, this, &frmMain::GxGridWP_RowColChange);
    connect(GxGridWP, &GxGrid::MouseRight, this, &frmMain::GxGridWP_MouseRight);

    connect(cmdQuitter, &GxButton::Click, this, [this] { close(); });
    connect(cmdRecevoir, &GxButton::Click, this, [this] { cmdRecevoir_Click(); });
    connect(cmdOuvrir, &GxButton::Click, this, [this] { cmdOuvrir_Click(); });
    connect(cmdEnregistrer, &GxButton::Click, this, [this] { cmdEnregistrer_Click(); });
    connect(cmdGoogleEarth, &GxButton::Click, this, [this] { cmdGoogleEarth_Click(); });
    connect(cmdConvAlt, &GxButton::Click, this, [this] { cmdConvAlt_Click(); });
    connect(cmdImporter, &GxButton::Click, this, [this] { cmdImporter_Click(); });
    connect(cmdOptions, &GxButton::Click, this, [this] { cmdOptions_Click(); });
    // Changing the database reopens it, gives the grid the new handle and reloads the list. It
    // then greys the GPS rows already stored in the new base.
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
        // Every command starts at the same place; AppliqueAspect and placeButtonBar spread them
        // out.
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

    // The combo's host belongs to the central widget so that it can sit on the bar's second row.
    fraCboBDD = new QWidget(central);
    fraCboBDD->setObjectName("fraCboBDD");
    cboBDD = new GxCombo(fraCboBDD);
    cboBDD->setObjectName("cboBDD");
    // The combo's 21-pixel height is the height placeButtonBar uses.
    cboBDD->setGeometry(0, 0, kComboWidth, 21);
    fraCboBDD->resize(cboBDD->size());
    placeButtonBar();
}

void frmMain::placeButtonBar() {
    // Returns until the combo's host exists; it is the last control buildButtonBar makes.
    if (!fraCboBDD)
        return;
    const QRect options = cmdOptions->geometry();
    // Recevoir starts 8 pixels right of Options. Example: Options at x 4 and 65 wide has right()
    // 68, so Recevoir starts at 77.
    cmdRecevoir->setGeometry(options.right() + 1 + 8, kButtonTop, kCommandWidth, kButtonHeight);
    const int colonne = cmdRecevoir->geometry().right() + 1 + 8;
    chkRecevoirWayPoints->move(colonne, 2);
    lblPort->move(colonne + 2, kButtonBarHeight - 2 - lblPort->height());

    const int largeur = fraButtonBar->width();
    // Quitter keeps 4 pixels from the bar's right edge, and the combo sits 8 pixels left of
    // Quitter.
    cmdQuitter->setGeometry(largeur - 4 - kCommandWidth, kButtonTop, kCommandWidth, kButtonHeight);
    const int gaucheCombo = cmdQuitter->x() - 8 - kComboWidth;
    // Too narrow a bar (slanted tabs in the smallest window): the database
    // label and combo go to a second row, under their usual place.
    const int finColonne = colonne + std::max(chkRecevoirWayPoints->width(), lblPort->width());
    // Example: Quitter at x 700 puts the combo at 582. The bar takes two rows when the
    // WayPoints/port column ends past 574.
    const bool deuxLignes = finColonne + 8 > gaucheCombo;
    const int hauteur = deuxLignes ? 2 * kButtonBarHeight : kButtonBarHeight;
    // The height is set only when it differs, because a new height resizes the bar and brings
    // eventFilter back here.
    if (fraButtonBar->height() != hauteur)
        fraButtonBar->setFixedHeight(hauteur);
    const int haut = deuxLignes ? kButtonBarHeight : 0;
    lblBDD->move(gaucheCombo + 1, haut + 1);
    // Bar coordinates are mapped into the host's parent. The combo's bottom sits one pixel above
    // the row's bottom: at haut + 16.
    fraCboBDD->move(fraButtonBar->mapTo(fraCboBDD->parentWidget(),
                                        QPoint(gaucheCombo, haut + kButtonBarHeight - 1 - 21)));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // A right click below the rows is consumed here, before any layout.
    if (menuHorsDesLignes(watched, event))
        return true;
    if (watched == fraButtonBar &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeButtonBar();
    // The inner frame changes size with the window or with the button bar's
    // height (a second row of slanted tabs): everything that reads its size
    // follows.
    if (watched == fraPrincipal && event->type() == QEvent::Resize && !m_placement) {
        if (m_montree)
            disposeSurTaille();
        else
            placeInterieur();
    }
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
        // Only the main list takes the button shape: 2 for slanted tabs, else 0.
        if (g == GxGrid1)
            g->setButtonForm(m_reglages.ButtonForm == 2 ? 2 : 0);
        // Form_Load passes true, because the lists are not built yet at that point.
        if (!sansRafraichir)
            g->RefreshGrid();
    }

    const QList<GxButton*> six{cmdOuvrir,      cmdEnregistrer, cmdImporter,
                               cmdGoogleEarth, cmdConvAlt,     cmdOptions};
    // Normal form: 65-pixel buttons 3 pixels apart, at x 4, 72, 140 and so on. Other ButtonForm
    // values leave the six buttons where they are.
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
        int gauche = kButtonLeft;
        for (int i = 0; i < six.size(); ++i) {
            GxButton* b = six[i];
            const bool bout = i == 0 || i == six.size() - 1;
            // The first tab takes shape 2, the last shape 1, and the four between shape 3.
            b->setButtonForm(i == 0 ? 2 : i == six.size() - 1 ? 1 : 3);
            // The end tabs are 88 pixels wide (1320 / 15) and the middle tabs 114 (1710 / 15).
            b->setGeometry(gauche, kButtonTop, (bout ? 1320 : 1710) / kTwipsPerPixel,
                           kButtonHeight);
            // The next tab starts at width - height - 2. After the 88-wide first tab at x 4, it
            // starts at x 65.
            gauche += b->width() - b->height() - 30 / kTwipsPerPixel;
        }
    }
    // Recevoir and what follows it depend on where Options ended up, so they are placed again.
    placeButtonBar();
}

void frmMain::Form_Load() {
    // line records the step reached, which the error message reports.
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
            // The maximized state is stored as -1 until the first resize lays the window out.
            m_reglages.WindowState = -1; // laid out at the first resize
            setWindowState(Qt::WindowMaximized);
        } else {
            RedimFenetre();
        }
        line = 120;
        getPortStrivon();
    } catch (const RuntimeError& e) {
        // Only RuntimeError is caught; it stops the remaining steps of Form_Load.
        m_messages.critical(MessageErreurA(
            "ERR-001.105 ", e, " dans la fonction Form_Load de la Feuille frmMain (ligne ", line));
    }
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
    // The exception only matters when busy is true, since all the controls were just enabled
    // otherwise.
    if (exception == 1)
        cmdConvAlt->setEnabled(true);
    if (exception == 2)
        cmdOptions->setEnabled(true);
}

Reglages frmMain::reglagesEnCours() {
    saveWindowPosition();
    Reglages r = m_reglages;
    // Any state other than 0 or 2, such as the -1 left by Form_Load, is saved as 0.
    if (r.WindowState != 0 && r.WindowState != 2)
        r.WindowState = 0;
    // An empty combo keeps the last selected database name.
    if (!cboBDD->Text().isEmpty())
        r.BDDSel = cboBDD->Text();
    r.strBDD = cboBDD->CboToString();
    r.RequeteOrder = GxGrid1->RequeteOrder();
    return r;
}

void frmMain::EnregistreReglages() {
    SauverReglages(m_store, reglagesEnCours());
}

void frmMain::Unload() {
    // Unload runs only once, whether it is reached from close() or called directly.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_reglages = reglagesEnCours();
    // The grid drops its handle before the database is released.
    GxGrid1->setDb({});
    // The check is ended before m_db is reset, because it works on that base.
    m_verification.reset(); // stops a check or a day's copy under way (nothing left of it)
    m_db.reset();
    m_remiseGE.reset(); // the viewer's temp.kml goes with the program
    // Saved last, with the values read before the controls were released.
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
        // Without a reading, the panels keep their last text.
        if (!l)
            return;
        line = 20;
        GxStatusBar1->setPanelText(2, l->latitude);
        GxStatusBar1->setPanelText(3, l->longitude);
        // A missing altitude or distance leaves panel 4 or 5 unchanged.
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
