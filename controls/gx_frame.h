#pragma once
// Titled frame with an octagonal outline, optionally holding a multi-line text
// area (the "Commentaire" and "Détails" frames). The text area shows its
// vertical scroll bar only when the text has at least as many lines as fit.
#include "controls/gx_surface.h"

#include <QRgb>
#include <QString>

class QPlainTextEdit;

class GxFrame : public GxSurface {
    Q_OBJECT

public:
    explicit GxFrame(QWidget* parent = nullptr);
    GxFrame(const QString& caption, QWidget* parent);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QRgb BackColor() const { return m_back; }
    void setBackColor(QRgb colour);
    QRgb ForeColor() const { return m_fore; }
    void setForeColor(QRgb colour);
    // The outline colour.
    QRgb FillColor() const { return m_fill; }
    void setFillColor(QRgb colour);
    bool IsTexte() const { return m_isTexte; }
    void setIsTexte(bool on);
    // Longest text the user can type (0: no limit).
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool TextLocked() const { return m_locked; }
    void setTextLocked(bool locked);
    // The text area's content, lines separated by CR LF.
    QString Text() const;
    void setText(const QString& text);

    QPlainTextEdit* zoneTexte() const { return m_texte; }
    bool barreVisible() const { return m_barreVisible; }

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeZone();
    void majBarre();
    void couleursZone();

    QString m_caption;
    QRgb m_back;
    QRgb m_fore;
    QRgb m_fill;
    bool m_isTexte = false;
    int m_maxLength = 0;
    bool m_locked = false;
    bool m_barreVisible = false;
    QPlainTextEdit* m_texte;
};
