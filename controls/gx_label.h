#pragma once
// One-line label that sizes itself to its text.
#include "controls/gx_surface.h"

#include <QRgb>
#include <QString>

class GxLabel : public GxSurface {
    Q_OBJECT

public:
    explicit GxLabel(QWidget* parent = nullptr);
    GxLabel(const QString& caption, QWidget* parent);

    QString Caption() const { return m_caption; }
    // Sizes the control to the caption's width × height and repaints.
    void setCaption(const QString& caption);
    QRgb ForeColor() const { return m_fore; }
    void setForeColor(QRgb colour);
    QRgb BackColor() const { return m_back; }
    // A white background is replaced by the parent's background colour
    // whenever the control is resized.
    void setBackColor(QRgb colour);

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_caption;
    QRgb m_fore;
    QRgb m_back;
};
