#pragma once
// The wait panel of long operations: an octagonal panel with a title line, a
// progress bar with an information text over it, and a "Stop" button. Hidden
// until an operation opens it with MAJProgressBar(0); the operation then
// advances it and reads StopAsked to learn whether the user wants to stop.
#include "common/progress.h"
#include "controls/gx_surface.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>

class GxButton;

class GxAttente : public GxSurface, public Progress {
    Q_OBJECT

public:
    explicit GxAttente(QWidget* parent = nullptr);

    QString TexteAttente() const { return m_titre; }
    // Sets the title line and repaints the whole panel at once, with an empty
    // bar until the next progress update.
    void setTexteAttente(const QString& text) override;
    // Drawn over the bar at the next progress update; read by the screen
    // reader.
    QString TexteInfos() const { return m_infos; }
    void setTexteInfos(const QString& text) override;
    void setMax(int32_t value) override { m_max = value; }
    int32_t max() const override { return m_max; }
    // The Stop button's look.
    void setButtonStyle(int style) override;
    // 0 opens the panel (clears StopAsked, centres it on Support), -1 closes it,
    // any other value v draws the bar for v mod (Max + 1). Every call lets the
    // window system process pending events once.
    void MAJProgressBar(int32_t value) override;
    bool stopAsked() const override { return m_stopAsked; }
    void setStopAsked(bool asked) override { m_stopAsked = asked; }
    // The window part the panel centres on when opened: its own container's
    // inner area when it is the panel's parent, else that widget's outer box.
    void setSupport(QWidget* support) { m_support = support; }
    QWidget* Support() const { return m_support; }

    GxButton* boutonStop() const { return m_stop; }
    // The value of the last progress update within 0 … Max (0 when opened).
    int32_t Valeur() const { return m_valeur; }
    // Width of the bar's filled part after the last progress update.
    int largeurRemplie() const { return m_rempli; }

signals:
    // The user pressed Stop (StopAsked is already true and the panel hidden).
    void Fermer();

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centre();
    void dessineBarreVide(QImage& s);
    void dessineProgression(int32_t v);
    QRect boiteBarre() const;

    QString m_titre;
    QString m_infos;
    int32_t m_max = 0;
    bool m_stopAsked = false;
    int m_rempli = 0;
    int32_t m_valeur = 0;
    QRect m_boiteInfos; // where the last information text was drawn
    QPointer<QWidget> m_support;
    QImage m_fond; // background, outline and title: what progress draws over
    QFont m_font;
    GxButton* m_stop;
};
