// "Recevoir", the port label, and the GPS and waypoint lists that show what
// the watch (or a track file) delivered.
#include "common/date_time.h"
#include "controls/gx_attente.h"
#include "controls/gx_check_box.h"
#include "controls/gx_label.h"
#include "shell/main_window.h"
#include "trackview/affiche_trajet.h"
#include "trackview/gx_trajet.h"
#include "watch/watch_exchange.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {
// Columns of both lists: 0 the record or waypoint index (hidden); 1 the date
// or the waypoint number; 2 the name; 3 to 5 longitude, latitude and value.
constexpr int kColonnes = 6;

void configure(QTreeWidget* list, const QList<int>& visible) {
    list->setColumnCount(kColonnes);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QString(), QString(), QStringLiteral("Nom"), QString(), QString(),
                           QString()});
    for (int c = 0; c < kColonnes; ++c)
        list->setColumnHidden(c, !visible.contains(c));
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
} // namespace

void frmMain::setUpLists() {
    configure(GxGridGPS, {1});
    configure(GxGridWP, {1, 2});
    GxGridWP->headerItem()->setText(1, QStringLiteral("WP carte"));
    connect(GxGridGPS, &QTreeWidget::currentItemChanged, this, [this] { GxGridGPS_RowColChange(); });
    connect(GxGridWP, &QTreeWidget::currentItemChanged, this, [this] { GxGridWP_RowColChange(); });
}

void frmMain::afficherPort(const PortStrivon& port) {
    lblPort->setCaption(port.labelText);
    lblPort->setForeColor(0xFF000000u | port.labelRgb);
}

QString frmMain::getPortStrivon() {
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
        tabPerf = std::move(r.tabPerf);
        AddGridGPS(tabPerf);
    } else if (r.issue == ResultatReception::Issue::WayPoints) {
        tabWPMontre = std::move(r.tabWPMontre);
        AddGPSWayPoints(tabWPMontre, {}, true, false);
    }
}

void frmMain::AddGridGPS(const PerformanceList& list) {
    GxGridGPS->clear();
    GxGridGPS->headerItem()->setText(1, QStringLiteral("Performances"));
    for (size_t i = 0; i < list.size(); ++i) {
        auto* row = new QTreeWidgetItem(GxGridGPS);
        row->setText(0, QString::number(i + 1));
        row->setText(1, DateAffichage(list[i].DatePerf));
        row->setTextAlignment(1, Qt::AlignCenter);
    }
}

void frmMain::AddGPSWayPoints(const WaypointTable& table, const QStringList& names,
                              bool toGpsList, bool clear) {
    QTreeWidget* list = toGpsList ? GxGridGPS : GxGridWP;
    list->clear();
    if (clear) {
        list->headerItem()->setText(1, QString());
        return;
    }
    if (toGpsList)
        list->headerItem()->setText(1, QStringLiteral("WayPoints"));
    for (int i = 1; i <= table.rows(); ++i) {
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(i));
        row->setText(1, QStringLiteral("%1").arg(table.value(5, i), 3, 10, QLatin1Char('0')));
        row->setTextAlignment(1, Qt::AlignCenter);
        row->setText(2, names.value(i - 1));
        row->setText(3, QString::number(table.value(2, i)));
        row->setText(4, QString::number(table.value(1, i)));
        row->setText(5, QString::number(table.value(3, i)));
    }
}

void frmMain::GxGridGPS_RowColChange() {
    const QTreeWidgetItem* row = GxGridGPS->currentItem();
    // The list's caption tells what its rows are, whatever the "WayPoints"
    // box says now: the waypoints of a waypoints-only transfer are shown alone.
    if (row && GxGridGPS->headerItem()->text(1) == QLatin1String("WayPoints"))
        AfficheWayPointsTrajet(*GxTrajet1, tabWPMontre, m_reglages);
    if (!row || GxGridGPS->headerItem()->text(1) != QLatin1String("Performances"))
        return;
    const int index = row->text(0).toInt();
    if (index < 1 || index > int(tabPerf.size()))
        return;
    PerfCourante = tabPerf[size_t(index - 1)];
    PerfDepuisListe = false;
    AfficheTrajet(*GxTrajet1, PerfCourante, m_reglages);
    if (PerfCourante.tabWP.rows() == 0) {
        GxGridWP->hide();
    } else {
        AddGPSWayPoints(PerfCourante.tabWP, PerfCourante.NomsWP, false, false);
        GxGridWP->show();
    }
}

void frmMain::GxGridWP_RowColChange() {
    AfficheWayPointsTrajet(*GxTrajet1, PerfCourante.tabWP, m_reglages);
}
