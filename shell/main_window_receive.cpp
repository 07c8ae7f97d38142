// "Recevoir", the port label, and the GPS and waypoint lists that show what
// the watch (or a track file) delivered.
#include "browser/gx_grid.h"
#include "common/date_time.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/gx_attente.h"
#include "controls/gx_check_box.h"
#include "controls/gx_label.h"
#include "shell/main_window.h"
#include "trackview/affiche_trajet.h"
#include "trackview/gx_trajet.h"
#include "watch/watch_exchange.h"

namespace {
// Text-drawing flags of the cells: single line, vertically centred, word
// ellipsis, and horizontally centred or left-aligned.
constexpr int kCentre = 0x40025;
constexpr int kGauche = 0x40024;

// The five properties both row grids share.
void proprietes(GxGrid* grid) {
    grid->setKey(0);
    grid->setFontSize(7);
    grid->setHauteurLigne(15);
    grid->setScrollBarWidth(15);
    grid->setHeaderHeight(15);
    // Columns are cleared last, so setUpLists adds every column after this call.
    grid->RazColumn();
}

// Column 1's caption tells what the GPS list holds: "Performances", "WayPoints", or empty after a
// clearing.
QString legende(GxGrid* grid) {
    return grid->NombreColonne() > 1 ? grid->Columns(1).Caption : QString();
}
} // namespace

// Must run before AddGridGPS or AddGPSWayPoints, which write the caption of Columns(1) created
// here.
void frmMain::setUpLists() {
    // GPS list: column 1 the performance's date (or a waypoint number), the
    // others hidden.
    proprietes(GxGridGPS);
    GxGridGPS->AddColumn(0).Visible = false;
    clsColumns& date = GxGridGPS->AddColumn(1);
    date.Visible = true;
    date.Alignement = kCentre;
    // Left empty until the list is filled with performances or waypoints.
    date.Caption = QString();
    date.Format = 5;
    date.SortOrder = 1;
    for (int c = 2; c <= 5; ++c)
        GxGridGPS->AddColumn(c).Visible = false;
    GxGridGPS->DrawHeader();

    proprietes(GxGridWP);
    GxGridWP->AddColumn(0).Visible = false;
    clsColumns& numero = GxGridWP->AddColumn(1);
    numero.Caption = QStringLiteral("WP carte");
    numero.Alignement = kCentre;
    numero.SortOrder = 1;
    numero.setWidth(50);
    clsColumns& nom = GxGridWP->AddColumn(2);
    nom.Caption = QStringLiteral("Nom");
    nom.Alignement = kGauche;
    nom.SortOrder = 1;
    for (int c = 3; c <= 5; ++c)
        GxGridWP->AddColumn(c).Visible = false;
    GxGridWP->DrawHeader();
}

void frmMain::afficherPort(const PortStrivon& port) {
    lblPort->setCaption(port.labelText);
    // The top byte is always 0xFF whatever labelRgb holds there: 0x00FF00 becomes 0xFF00FF00.
    lblPort->setForeColor(0xFF000000u | port.labelRgb);
}

QString frmMain::getPortStrivon() {
    // Besides returning the port name, this updates the label as a side effect.
    const PortStrivon port = ::getPortStrivon(m_reglages.PortStrivon);
    afficherPort(port);
    return port.port;
}

void frmMain::cmdRecevoir_Click() {
    ParametresReception p;
    p.wayPoints = chkRecevoirWayPoints->Value();
    p.forcage500 = m_reglages.Forcage500;
    p.portStrivon = m_reglages.PortStrivon;
    p.buttonStyle = m_reglages.ButtonStyle;
    p.debug = DebugStrivon;
    ReceptionHooks hooks;
    hooks.occupe = [this](bool busy, int exception) { Occupe(busy, exception); };
    hooks.afficherPort = [this](const PortStrivon& port) { afficherPort(port); };

    ResultatReception r = Recevoir(p, m_messages, *GxAttente1, hooks);
    // Any other outcome leaves the lists as they were.
    if (r.issue == ResultatReception::Issue::Performances) {
        // tabPerf is replaced as a whole; column 0 of the GPS list numbers its entries from 1.
        tabPerf = std::move(r.tabPerf);
        AddGridGPS(tabPerf);
    } else if (r.issue == ResultatReception::Issue::WayPoints) {
        tabWPMontre = std::move(r.tabWPMontre);
        // An empty name list leaves every name cell empty, since QStringList::value returns an
        // empty string past the end.
        AfficheWayPointsMontre({});
    }
}

void frmMain::AddGridGPS(const PerformanceList& list) {
    int line = 10;
    try {
        GxGridGPS->RazRow();
        GxGridGPS->Columns(1).Caption = QStringLiteral("Performances");
        line = 20;
        for (size_t i = 0; i < list.size(); ++i)
            GxGridGPS->AddItem({QString::number(i + 1), DateStockage(list[i].DatePerf)});
        line = 30;
        GxGridGPS->DrawHeader();
        // Called after the rows exist, so every row gets its colour in hidden column 2.
        MarqueDejaPresentes();
    } catch (const RuntimeError& e) {
        m_messages.critical(
            MessageErreurA(QStringLiteral("ERR-001.106 "), e,
                           QStringLiteral(" dans Feuille frmMain.AddGridGPS (ligne "), line));
    }
}

void frmMain::AddGPSWayPoints(const WaypointTable& table, const QStringList& names, bool toGpsList,
                              bool clear) {
    GxGrid* grid = toGpsList ? GxGridGPS : GxGridWP;
    int line = 10;
    try {
        grid->RazRow();
        if (clear) {
            // An empty caption makes legende match neither mode, so a row change on a cleared GPS
            // list shows nothing.
            grid->Columns(1).Caption = QString();
            if (grid == GxGridGPS)
                grid->DrawHeader();
            grid->RefreshGrid();
            return;
        }
        line = 20;
        if (toGpsList) {
            grid->Columns(1).Caption = QStringLiteral("WayPoints");
            grid->setColorColumn(0); // the stored marks are for performances
        } else {
            grid->Columns(1).Caption = QStringLiteral("WP carte"); // emptied by a clearing
        }
        for (int i = 1; i <= table.rows(); ++i) {
            const QString nom = names.value(i - 1);
            // Table rows count from 1 and names from 0; the padded number turns 7 into "007".
            grid->AddItem({QString::number(i),
                           QStringLiteral("%1").arg(table.value(5, i), 3, 10, QLatin1Char('0')),
                           nom, QString::number(table.value(2, i)),
                           QString::number(table.value(1, i)), QString::number(table.value(3, i))});
        }
        line = 30;
        grid->DrawHeader();
        grid->RefreshGrid();
    } catch (const RuntimeError& e) {
        m_messages.critical(
            MessageErreurA(QStringLiteral("ERR-001.126 "), e,
                           QStringLiteral(" dans Feuille frmMain.AddGPSWayPoints (ligne "), line));
    }
}

void frmMain::GxGridGPS_RowColChange(int row) {
    if (row < 1 || row > GxGridGPS->NombreLigne())
        return;
    // What the list holds decides, whatever the "WayPoints" box says now:
    // the rows of a waypoints-only transfer are waypoints, not records.
    if (legende(GxGridGPS) == QLatin1String("WayPoints")) {
        AfficheWP(tabWPMontre);
        return;
    }
    if (legende(GxGridGPS) != QLatin1String("Performances"))
        return;
    const int index = GxGridGPS->Rows(row).Texte(0).toInt();
    if (index < 1 || index > int(tabPerf.size()))
        return;
    const Performance& perf = tabPerf[size_t(index - 1)];
    // Cleared before AffichePerf, which then leaves out the main list's place in the screen-reader
    // description.
    PerfDepuisListe = false;
    AffichePerf(perf);
    if (perf.tabWP.rows() == 0 || perf.NbWayPoints < 1) {
        AddGPSWayPoints(WaypointTable(5), {}, false, true);
        montreListeWP(false);
    } else {
        AddGPSWayPoints(perf.tabWP, perf.NomsWP, false, false);
        montreListeWP(true);
    }
}

void frmMain::GxGridWP_RowColChange(int row) {
    if (row < 1)
        return;
    // Every valid row redraws all of the current performance's waypoints; the row only filters out
    // the header.
    AfficheWP(PerfCourante.tabWP);
}
