#pragma once
// Check box with its caption: the box on the left and the caption on its right
// (ChkAlignement 0), or the caption first and the box 3 pixels after it (1).
#include "controls/gx_surface.h"

#include <QRgb>
#include <QString>

class GxCheckBox : public GxSurface {
    Q_OBJECT
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(int ChkAlignement READ ChkAlignement WRITE setChkAlignement)

public:
    explicit GxCheckBox(QWidget* parent = nullptr);
    GxCheckBox(const QString& caption, QWidget* parent);

    // Reading the caption also sizes the control to (caption width + 17) ×
    // (caption height + 2), so it follows the font.
    QString Caption();
    void setCaption(const QString& caption);
    // The caption alone, without sizing the control.
    QString CaptionTexte() const { return m_caption; }
    bool Value() const { return m_value; }
    void setValue(bool on);
    int ChkAlignement() const { return m_alignement; }
    void setChkAlignement(int alignement);
    QRgb BackColor() const { return m_back; }
    void setBackColor(QRgb colour);
    QRgb ForeColor() const { return m_fore; }
    void setForeColor(QRgb colour);
    int ButtonStyle() const { return m_style; }
    // 1 adds a bevel inside the box.
    void setButtonStyle(int style);

signals:
    // Raised by a click, after Value has changed.
    void Click();

protected:
    void Dessine() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space and Enter tick or untick, as a click.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void bascule();
    QString m_caption;
    bool m_value = false;
    int m_alignement = 0;
    QRgb m_back;
    QRgb m_fore;
    int m_style = 0;
    bool m_appui = false;
};
