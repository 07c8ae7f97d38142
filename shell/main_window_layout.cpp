// The window's layout: the size presets, the places of the controls around
// the main list, the settings of the main list that follow its size, the
// splitter bars, and the window kept on its screen. Everything that reads a
// control's size runs again when the window is shown and at every resize,
// when the sizes are the real ones.
#include "browser/gx_grid.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/compositeur.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "listing/main_list_columns.h"
#include "shell/main_window.h"
#include "shell/placement.h"
#include "trackview/gx_trajet.h"

#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace {
constexpr int kTwipsPerPixel = 15;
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

// Sets a flag for the time of a scope.
class Drapeau {
public:
    explicit Drapeau(bool& drapeau) : m_drapeau(drapeau), m_avant(drapeau) { m_drapeau = true; }
    ~Drapeau() { m_drapeau = m_avant; }
    Drapeau(const Drapeau&) = delete;
    Drapeau& operator=(const Drapeau&) = delete;

private:
    bool& m_drapeau;
    bool m_avant;
};
} // namespace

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

bool frmMain::appliquePreset(int preset) {
    if (isMaximized()) {
        setWindowState(Qt::WindowMaximized);
        return isMaximized();
    }
    m_presetApplique = presetEcran(preset);
    setWindowState(Qt::WindowNoState);
    appliqueTaillePreset();
    return true;
}

void frmMain::appliqueTaillePreset() {
    // The preset is the outer size, frame included (known once shown).
    if (m_presetApplique >= 1 && m_presetApplique != 4 && !isMaximized())
        resize(presetSize(m_presetApplique) - (frameGeometry().size() - size()));
}

void frmMain::activeDisposition() {
    // The window's layouts place the button bar and the inner frame when the
    // window is shown, or at the next pass of the event loop; the layout
    // reads their places now. The bar's height follows its width (a second
    // row in a narrow window), hence two passes.
    for (int passe = 0; passe < 2; ++passe) {
        for (QLayout* l : {layout(), centralWidget()->layout()}) {
            l->invalidate();
            l->activate();
        }
        placeButtonBar();
    }
}

int frmMain::hauteurListeInitiale() const {
    // The upper half of the client area, in whole rows of 20 pixels, plus 10.
    return std::max(0, (height() / 2 - fraPrincipal->y()) / 20 * 20) + 10;
}

void frmMain::RedimFenetre() {
    RedimFenetre(m_reglages.DimLogiciel, false, false);
}

void frmMain::RedimFenetre(int preset, bool centre, bool partial) {
    int line = 0;
    try {
        if (partial) {
            line = 30;
            m_hauteurListe = GxGrid1->height();
            placeInterieur();
            videVue();
            return;
        }
        const Drapeau enCours(m_enDisposition);
        line = 10;
        if (!appliquePreset(preset))
            return; // the window did not stay maximized
        line = 20;
        m_reglages.WindowState = isMaximized() ? 2 : 0;
        activeDisposition();
        m_hauteurListe = hauteurListeInitiale();
        line = 30;
        placeInterieur();
        line = 40;
        const int remembered = GxGrid1->RowSel();
        construitListe();
        if (centre && !isMaximized()) {
            centreSurEcran();
            videVue();
        }
        gardeSurEcran();
        line = 60;
        ChargeListe();
        // A row number beyond the reloaded list is not selected again.
        if (remembered > 0 && remembered <= GxGrid1->NombreLigne())
            GxGrid1->setRowSel(remembered);
    } catch (const RuntimeError& e) {
        m_messages.critical(
            MessageErreurA("ERR-001.119 ", e, " dans Feuille frmMain.RedimFenetre (ligne ", line));
    }
}

void frmMain::construitListe() {
    GxGrid1->RazColumn();
    GxGrid1->setMessages(&m_messages);
    GxGrid1->setDb(m_db);
    GxGrid1->setRequeteOrder(m_ordreDepart);
    GxGrid1->setBtnTotal(true);
    GxGrid1->setNomKey(QStringLiteral("K_PRIMAIRE"));
    GxGrid1->setKey(0);
    GxGrid1->setValKey(0);
    GxGrid1->setSizable(true);
    GxGrid1->setColorColumn(ColonneCouleurListe);
    AjouteColonnesListePrincipale(GxGrid1->donnees(), m_reglages, GxGrid1->width());
    tailleListe();
}

void frmMain::tailleListe() {
    // The list may grow until its bottom is 30 pixels above "Détails", in
    // whole rows of 20 (plus the handle's 10 pixels), measured from its top.
    const int place = fraDetails->y() - 30 - GxGrid1->y();
    GxGrid1->setGridHeightMax((place - 10) / 20 * 20 + 10);
    if (GxGrid1->NombreColonne() <= 3)
        return;
    const int lieu = LargeurColonneLieu(m_reglages, GxGrid1->width());
    for (int c = 1; c <= 3; ++c)
        GxGrid1->Columns(c).setWidth(lieu);
}

void frmMain::disposeSurTaille() {
    if (!m_montree || m_enDisposition || isMinimized())
        return;
    const Drapeau enCours(m_enDisposition);
    activeDisposition();
    m_hauteurListe = hauteurListeInitiale();
    placeInterieur();
    tailleListe();
    GxGrid1->RefreshGrid();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_montree || event->spontaneous())
        return;
    m_montree = true;
    {
        const Drapeau enCours(m_enDisposition);
        appliqueTaillePreset();
        gardeSurEcran();
    }
    disposeSurTaille();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_enDisposition)
        return;
    if (isMaximized() && m_reglages.WindowState != 2) {
        RedimFenetre();
    } else if (m_reglages.WindowState == 2 && !isMaximized() && !isMinimized()) {
        m_reglages.WindowState = -1;
        RedimFenetre();
    } else {
        disposeSurTaille();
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
    const int largeurGPS = GxGridWP->isVisibleTo(this) ? gauche / 2 : gauche;
    GxGridGPS->setGeometry(0, topGPS, largeurGPS, hGPS);
    GxGridWP->setGeometry(largeurGPS, topGPS, gauche - largeurGPS, hGPS);
    cmdSizeDetail->setGeometry(0, topGPS - barre, gauche, barre);
    const int topDet = topGPS - hDet - barre - 2;
    fraDetails->setGeometry(0, topDet, gauche, hDet);
    cmdSizeCom->setGeometry(0, topDet - barre, gauche, barre);
    fraCommentaire->setGeometry(0, h, gauche, std::max(0, topDet - h - barre - 2));
    ajusteListesGPS();
    m_placement = false;
}

void frmMain::ajusteListesGPS() {
    // The GPS list's single visible column fills its width.
    if (GxGridGPS->NombreColonne() > 1) {
        GxGridGPS->Columns(1).setWidth(0);
        GxGridGPS->Columns(1).AutoSize = true;
    }
    GxGridGPS->RefreshGrid();
    if (GxGridWP->isVisibleTo(this))
        GxGridWP->RefreshGrid();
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
void frmMain::applyWindowPosition() {
    if (PlaceParCompositeur())
        return; // the compositor places the window
    move(int(m_reglages.WindowsLeft / kTwipsPerPixel), int(m_reglages.WindowsTop / kTwipsPerPixel));
}

void frmMain::saveWindowPosition() {
    if (isMaximized() || isMinimized())
        return; // keep the position of the normal window
    if (PlaceParCompositeur())
        return; // unknown there: the position of an X11 session is kept
    m_reglages.WindowsTop = float(pos().y() * kTwipsPerPixel);
    m_reglages.WindowsLeft = float(pos().x() * kTwipsPerPixel);
}

void frmMain::centreSurEcran() {
    if (PlaceParCompositeur())
        return;
    const QScreen* ecran = EcranDe(this);
    if (!ecran)
        return;
    const QRect dispo = ecran->availableGeometry();
    const QSize cadre = frameGeometry().size();
    move(dispo.x() + (dispo.width() - cadre.width()) / 2,
         dispo.y() + (dispo.height() - cadre.height()) / 2);
}

void frmMain::gardeSurEcran() {
    if (PlaceParCompositeur())
        return;
    const QScreen* ecran = EcranDe(this);
    if (!ecran || isMaximized() || isMinimized())
        return;
    const QPoint coin = DansEcran(frameGeometry(), ecran->availableGeometry());
    if (coin != frameGeometry().topLeft())
        move(coin);
}
