#include "shell/main_window.h"

#include "common/gx_lib.h"
#include "common/messages.h"
#include "common/runtime_error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kStatusPanelWidth = 80;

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
    : QMainWindow(parent), m_store(store), m_messages(messages) {
    buildControls();
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::buildControls() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);

    // The button bar.
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, central);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    cmdOuvrir = button("Ouvrir", "cmdOuvrir");
    cmdEnregistrer = button("Enregistrer", "cmdEnregistrer");
    cmdImporter = button("Importer", "cmdImporter");
    cmdGoogleEarth = button("Goog. Earth", "cmdGoogleEarth");
    cmdConvAlt = button("Conv. Alt", "cmdConvAlt");
    cmdOptions = button("Options", "cmdOptions");
    cmdRecevoir = button("Recevoir", "cmdRecevoir");
    chkRecevoirWayPoints = new QCheckBox("WayPoints", central);
    chkRecevoirWayPoints->setObjectName("chkRecevoirWayPoints");
    bar->addWidget(chkRecevoirWayPoints);
    lblPort = new QLabel("Port :", central);
    lblPort->setObjectName("lblPort");
    bar->addWidget(lblPort);
    bar->addStretch(1);
    lblBDD = new QLabel("Base de données", central);
    lblBDD->setObjectName("lblBDD");
    bar->addWidget(lblBDD);
    cboBDD = new QComboBox(central);
    cboBDD->setObjectName("cboBDD");
    cboBDD->setMinimumWidth(100);
    bar->addWidget(cboBDD);
    cmdQuitter = button("Quitter", "cmdQuitter");
    column->addLayout(bar);

    // The main list, then the lower part: frames and lists on the left, the
    // track view on the right.
    GxGrid1 = new QWidget(central);
    GxGrid1->setObjectName("GxGrid1");
    column->addWidget(GxGrid1, 1);

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto frame = [&](const QString& title, const char* name) {
        auto* box = new QGroupBox(title, central);
        box->setObjectName(QLatin1String(name));
        left->addWidget(box, 1);
        return box;
    };
    fraCommentaire = frame("Commentaire", "fraCommentaire");
    fraDetails = frame("Détails", "fraDetails");
    auto* lists = new QHBoxLayout;
    GxGridGPS = new QListWidget(central);
    GxGridGPS->setObjectName("GxGridGPS");
    GxGridWP = new QListWidget(central);
    GxGridWP->setObjectName("GxGridWP");
    GxGridWP->hide();
    lists->addWidget(GxGridGPS);
    lists->addWidget(GxGridWP);
    left->addLayout(lists, 1);
    auto* leftHolder = new QWidget(central);
    leftHolder->setLayout(left);
    leftHolder->setFixedWidth(3195 / kTwipsPerPixel);
    lower->addWidget(leftHolder);
    GxTrajet1 = new QWidget(central);
    GxTrajet1->setObjectName("GxTrajet1");
    lower->addWidget(GxTrajet1, 1);
    column->addLayout(lower, 1);
    setCentralWidget(central);

    // Five status-bar panels of 80 pixels.
    for (int i = 1; i <= 5; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        panel->setFixedWidth(kStatusPanelWidth);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(panel);
        StatusBarPanels.push_back(panel);
    }

    connect(cmdQuitter, &QPushButton::clicked, this, [this] { close(); });
}

void frmMain::Form_Load() {
    int line = 0;
    try {
        line = 40;
        setWindowTitle(QStringLiteral("Strivon 300 V") + QStringLiteral(STRIVON_VERSION));
        line = 50;
        m_reglages = ChargerReglages(m_store);
        applyWindowPosition();
        for (int i = 1, n = NombreChamps(m_reglages.strBDD); i <= n; ++i)
            cboBDD->addItem(Champ(m_reglages.strBDD, i));
        line = 60;
        cboBDD->setCurrentText(m_reglages.BDDSel);
        line = 110;
        if (m_reglages.WindowState == 2) {
            m_reglages.WindowState = -1; // laid out at the first resize
            setWindowState(Qt::WindowMaximized);
        } else {
            RedimFenetre();
        }
    } catch (const RuntimeError& e) {
        m_messages.critical(
            MessageErreurA("ERR-001.105 ", e, " dans la fonction Form_Load de la Feuille frmMain (ligne ",
                           line));
    }
}

void frmMain::RedimFenetre() {
    if (isMaximized()) {
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowState(Qt::WindowNoState);
        if (m_reglages.DimLogiciel != 4)
            resize(presetSize(m_reglages.DimLogiciel) - (frameGeometry().size() - size()));
    }
    m_reglages.WindowState = isMaximized() ? 2 : 0;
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
    if (!cboBDD->currentText().isEmpty())
        m_reglages.BDDSel = cboBDD->currentText();
    m_reglages.strBDD.clear();
    for (int i = 0; i < cboBDD->count(); ++i)
        m_reglages.strBDD += cboBDD->itemText(i) + ';';
    SauverReglages(m_store, m_reglages);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}
