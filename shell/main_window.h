#pragma once
// The main window: the application. It holds the settings in memory, the
// lists of received performances, every control, and the busy state.
#include "common/performance.h"
#include "common/settings.h"
#include "database/database.h"
#include "shell/common_dialog.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class GxAttente;
class GxButton;
class GxCheckBox;
class GxCombo;
class GxFrame;
class GxGrid;
class GxLabel;
class GxStatusBar;
class GxTrajet;
class QAction;
class QMenu;
struct PortStrivon;
class QWidget;
class Messages;
class RemiseGoogleEarth;
class SourceTuilesHttp;
class QTimer;
class VerificationDifferee;

class frmImport;
class frmOptions;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // The window reads its settings from store at creation (start-up) and
    // writes them back when it is unloaded.
    frmMain(SettingsStore& store, Messages& messages, QWidget* parent = nullptr);
    ~frmMain() override;

    // Disables (busy true) or enables the commands, lists, track view and
    // database combo; exception 1 keeps "Conv. Alt" and 2 keeps "Options"
    // enabled. "Quitter" and "WayPoints" are never touched.
    void Occupe(bool busy, int exception);

    const Reglages& reglages() const { return m_reglages; }
    Reglages& reglages() { return m_reglages; }

    // Settings read by the track view and the lists.
    int TrajetPlan() const { return m_reglages.TrajetMap; }
    bool IconeStart() const { return m_reglages.IconeStart; }
    bool IconeAltMax() const { return m_reglages.IconeAltMax; }
    bool IconeAltMin() const { return m_reglages.IconeAltMin; }
    bool TrajetEchelle() const { return m_reglages.TrajetEchelle; }
    int FixAltitude() const { return m_reglages.FixAltitude; }

    // Debug mode ("Mode debug" of the options): never saved, off at every start.
    bool DebugStrivon = false;

    // The performances of the last transfer or track-file import, and the
    // waypoints of the last waypoints-only transfer.
    PerformanceList tabPerf;
    WaypointTable tabWPMontre{5};

    // The performance shown, and whether it came from the main list (else
    // from the GPS list).
    Performance PerfCourante;
    bool PerfDepuisListe = false;
    QString ClePerfListe; // the main list's key of the performance shown from it

    // The open performance database (none when it could not be opened).
    const DatabasePtr& Db() const { return m_db; }
    // Opens the database of that name (creating it, or copying a legacy
    // file, as needed) and keeps it as the open database. Its pages are
    // checked afterwards, in a thread, then the day's copy is made; a base
    // that proves damaged is closed and reported (main_window_database.cpp).
    void OuvreBase(const QString& name);
    // Waits for that check and the day's copy, and acts on them (for tests
    // and for what must follow the day's copy).
    void AttendVerificationBase();

    // "Recevoir": the exchange with the watch; what came is shown in the GPS list.
    void cmdRecevoir_Click();
    // Looks for the watch's port and shows it in "lblPort"; returns the port.
    QString getPortStrivon();
    void afficherPort(const PortStrivon& port);

    // "Ouvrir": reads a track file into the GPS list, as a transfer would.
    void cmdOuvrir_Click();
    // "Enregistrer": writes the shown performance to a track file.
    void cmdEnregistrer_Click();
    // "Goog. Earth": hands the shown performance to the KML viewer.
    void cmdGoogleEarth_Click();
    // "Conv. Alt": corrects the altitudes of the stored performance shown,
    // shows what changes and stores on Yes (keeping the replaced track).
    void cmdConvAlt_Click();
    // "Rétablir les altitudes d'origine": puts back the track a correction of
    // the stored performance shown replaced; false when there is none.
    bool RetablirAltitudesOrigine();
    // A correction of the stored performance shown kept the track it replaced.
    bool AltitudesOrigineGardees() const;
    // Gives the track view the map sources of the settings (purging the
    // cached tiles of a source whose template changed); a source that is not
    // a usable http(s) address is turned off with a warning.
    void installeSourceCarte();

    // The GPS list shows the performances of the list (one dated row each).
    void AddGridGPS(const PerformanceList& list);
    // Shows a waypoint table in the GPS list (toGpsList) or in the waypoint
    // list; with clear, only empties it.
    void AddGPSWayPoints(const WaypointTable& table, const QStringList& names, bool toGpsList,
                         bool clear);

    // Unloads the window: releases what it holds and saves the settings.
    // Runs once, from "Quitter" or from closing the window.
    void Unload();
    // Writes the settings as they are now (the window's place and state,
    // the database list and the list's order included).
    void EnregistreReglages();

    // Controls, named as the program names them.
    QWidget* fraButtonBar = nullptr;
    GxButton* cmdOuvrir = nullptr;
    GxButton* cmdEnregistrer = nullptr;
    GxButton* cmdImporter = nullptr;
    GxButton* cmdGoogleEarth = nullptr;
    GxButton* cmdConvAlt = nullptr;
    GxButton* cmdOptions = nullptr;
    GxButton* cmdRecevoir = nullptr;
    GxButton* cmdQuitter = nullptr;
    GxCheckBox* chkRecevoirWayPoints = nullptr;
    GxLabel* lblPort = nullptr;
    GxLabel* lblBDD = nullptr;
    QWidget* fraCboBDD = nullptr; // hosts the database combo (its list opens in a pop-up)
    GxCombo* cboBDD = nullptr;
    QWidget* fraPrincipal = nullptr; // holds the lists, frames and track view
    GxGrid* GxGrid1 = nullptr;       // the main performance list
    GxTrajet* GxTrajet1 = nullptr;   // the track view
    GxFrame* fraCommentaire = nullptr;
    GxFrame* fraDetails = nullptr;
    GxButton* cmdSizeCom = nullptr;    // splitter between "Commentaire" and "Détails"
    GxButton* cmdSizeDetail = nullptr; // splitter between "Détails" and the GPS list
    GxGrid* GxGridGPS = nullptr;       // column 0 (hidden): record or waypoint index
    GxGrid* GxGridWP = nullptr;
    GxStatusBar* GxStatusBar1 = nullptr; // panels 1 to 5
    GxAttente* GxAttente1 = nullptr;     // the wait panel, centred on the main list

    // Gives the button theme "ButtonStyle" and the shapes of "ButtonForm" to
    // the window's controls (1 Normal: cut-corner buttons side by side; 2
    // Triangle: slanted tabs that interlock).
    void AppliqueAspect(bool sansRafraichir);

    // Lays the window out with the "DimLogiciel" preset (or maximized),
    // records the window state, and rebuilds and reloads the main list.
    void RedimFenetre();
    // The layout: full (preset, optionally centred on the screen, main list
    // rebuilt and reloaded) or partial (controls placed around the main
    // list's current size).
    void RedimFenetre(int preset, bool centre, bool partial);

    // Reloads the main list with the main statement; a positive key selects
    // that performance's row again when it is still listed.
    void ChargeListe(int keyToSelect = 0);
    // Rebuilds the main list's columns from the grid options and reloads it.
    void ChangeOptGrille();
    // Shows a performance on the track view and in the two frames, and makes
    // it PerfCourante.
    void AffichePerf(const Performance& perf);
    // Shows a waypoint table alone on the track view.
    void AfficheWP(const WaypointTable& table);
    // The waypoints of a waypoints-only transfer (or file), tabWPMontre, in
    // the GPS list and on the track view.
    void AfficheWayPointsMontre(const QStringList& noms);
    // The main list's selection: the row's performance is shown.
    void GxGrid_RowColChange(int row);

    // "Importer": the qualifying dialog on the GPS list's chosen
    // performance, stored and selected in the main list.
    void cmdImporter_Click();
    // « Importer un dossier… »: every track file of a chosen folder and its
    // sub-folders stored in the open database (import_dossier.h), the
    // qualifying dialog asked once; the summary in a message.
    void mnuImporterDossier_Click();
    // "Options": the options dialog; what changed is applied to the window.
    void cmdOptions_Click();
    // "Modifier": the qualifying dialog on the main list's selected row.
    void ModifPerf();
    // Greys the GPS list's rows whose performance is already stored in the
    // open database (same start date-time).
    void MarqueDejaPresentes();
    // The colour (BGR long) of an already stored row of the GPS list.
    static constexpr int kCouleurDejaPresente = 0x909090;
    // How the two dialogs are shown (modal by default; tests script them).
    std::function<void(frmImport&)> MontreDialogueImport;
    std::function<void(frmOptions&)> MontreDialogueOptions;

    // Selects the row of the outing of that key in the main list, which shows
    // it (nothing when it is not listed): what the Records, Bilan and map
    // dialogs do with the outing chosen there.
    void AfficheSortieListe(qint64 cle);

    // The GPS list's selected record indexes in tabPerf (empty when the list
    // shows waypoints).
    QList<int> LignesGPSChoisies() const;

    // Pop-up menus of the lists.
    QMenu* mnuPopup = nullptr; // performances
    QMenu* mnuWPGPS = nullptr; // waypoints of the GPS list
    QMenu* mnuWP = nullptr;    // waypoints of the shown performance
    QAction* mnuEnregistrer = nullptr;
    QAction* mnuImporter = nullptr;
    QAction* mnuImporterDossier = nullptr; // « Importer un dossier… »
    QAction* mnuModifier = nullptr;
    QAction* mnuSep1 = nullptr;
    QAction* mnuSep3 = nullptr;
    QAction* mnuExporterGrille = nullptr;
    QList<QAction*> mnuAssembler; // TXT, KML, GPX, CSV
    QAction* mnuSepFiltre = nullptr;
    QAction* mnuFiltrer = nullptr;
    QAction* mnuRetablirAlt = nullptr; // "Rétablir les altitudes d'origine"
    QAction* mnuBilan = nullptr;       // "Bilan de la liste…"
    QAction* mnuRecords = nullptr;     // "Records…"
    QAction* mnuCarteListe = nullptr;  // "Carte de la liste…"

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void buildControls();
    void buildButtonBar(QWidget* central);
    // The controls of the inner frame, and one splitter bar.
    void buildInterieur();
    GxButton* buildSplitter(const char* name);
    // The controls' events to the window's handlers.
    void connectCommandes();
    // Places the controls of the button bar that follow the six command
    // buttons, and those kept at its right end.
    void placeButtonBar();
    void applyWindowPosition();
    void saveWindowPosition();
    // The settings to write: those in memory with the window's own values.
    Reglages reglagesEnCours();
    void setUpLists();
    void GxGridGPS_RowColChange(int row);
    void GxGridWP_RowColChange(int row);
    void GxGrid_GridChange();
    void GxGrid_MouseRight(int col, int row);
    void GxGrid_LigneSupprimee(const QString& cle);
    void GxGridGPS_MouseRight(int col, int row);
    void GxGridWP_MouseRight(int col, int row);
    void buildMenus();
    // A right click below the rows of the main or GPS list (an empty list
    // too) offers « Importer un dossier… »; true when it was one.
    bool menuHorsDesLignes(QObject* watched, QEvent* event);
    // Tab order, mnemonics, shortcuts and tooltips (main_window_clavier.cpp).
    void installeClavier();
    void mnuFiltrer_Click();
    // "Bilan de la liste…": the Bilan dialog over the rows the list shows; an
    // outing clicked in its calendar is selected in the list.
    void mnuBilan_Click();
    // "Records…": the records of the rows the list shows; a record's double
    // click selects its outing's row.
    void mnuRecords_Click();
    // "Carte de la liste…": every track of the rows the list shows on one
    // map; a track's click selects its outing's row.
    void mnuCarteListe_Click();
    void exporte(int format, bool grille, bool assembler);
    // The default file name of an export, from the main list's selected row.
    QString nomPreformate();
    void enregistreWPGPS(bool tous);
    void supprimeWP(bool tous);
    void renommeWP();
    // Steps of the layout. appliquePreset: the preset checked against the
    // screen, then the window maximized again (false when it does not stay
    // so) or given the preset's outer size.
    bool appliquePreset(int preset);
    void appliqueTaillePreset();
    // Makes the window's own layouts place the button bar and the inner frame now.
    void activeDisposition();
    int hauteurListeInitiale() const;
    // The main list's settings and columns (steps 1 to 4 of building it).
    void construitListe();
    // What of the main list follows its size: GridHeightMax and the width
    // of the place columns.
    void tailleListe();
    // The layout on the window's real size, without reloading the list: at
    // the first show and at every resize.
    void disposeSurTaille();
    // Places the controls of the inner frame around the main list's height.
    void placeInterieur();
    // The GPS list's column fills its width; both lists redrawn.
    void ajusteListesGPS();
    void centreSurEcran();
    // Moves the window so that the whole of it is on its screen.
    void gardeSurEcran();
    void splitterMove(GxButton* bar, int y);
    // Empties the track view.
    void videVue();
    void montreListeWP(bool visible);
    int presetEcran(int preset);
    // The pointer over the profile: point rounded(X) of the shown
    // performance in the status bar's panels 2 to 5.
    void GxTrajet_MouseMove(float X, float Y);

    SettingsStore& m_store;
    Messages& m_messages;
    Reglages m_reglages;
    bool m_unloaded = false;
    DatabasePtr m_db;
    // The check of m_db's pages and its day's copy; declared after m_db so
    // that it ends first.
    std::unique_ptr<VerificationDifferee> m_verification;
    QString m_nomVerifie;        // the name of the base it checks
    bool m_etatVerifieVu = false; // its verdict already acted on
    QTimer* m_suiviVerification = nullptr;
    void suitVerification();
    clsCommonDialog m_dialogue;                    // the window's file dialogs
    std::unique_ptr<RemiseGoogleEarth> m_remiseGE; // removes temp.kml when it goes
    std::unique_ptr<SourceTuilesHttp> m_sourceCarte;
    bool m_altitudeEnCours = false; // "Conv. Alt" running: a second click does nothing
    QString m_ordreDepart;          // the sort order read at start-up
    int m_hauteurListe = 0;         // H of the layout
    int m_hauteurDetails = 105;
    int m_hauteurGPS = 90;
    bool m_glisse = false; // a splitter bar is held down
    bool m_placement = false;
    bool m_montree = false;       // shown once: the sizes are the real ones
    bool m_enDisposition = false; // a layout runs: its own resizes wait
    int m_presetApplique = 0;     // the preset of the last full layout (after the screen check)
    int m_colPopup = 0;
    int m_rowPopup = 0;
};
