/*
 * Draws a frame with an octagonal outline and its caption set into the top edge. The frame can
 * hold a plain-text box for typing (IsTexte). The text box is placed inside the outline and
 * coloured from BackColor. Typed text is cut back to MaxLength. Text passes in and out with "\r\n"
 * line ends but is stored with "\n". The vertical scroll bar shows only once the lines fill the
 * box; setText, resizing and each key release in the box check this again.
 */
#include "controls/gx_frame.h"

#include "controls/graphics.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>

// All three colours start black until they are set.
GxFrame::GxFrame(QWidget* parent)
    : GxSurface(parent), m_back(RGB(0, 0, 0)), m_fore(RGB(0, 0, 0)), m_fill(RGB(0, 0, 0)),
      m_texte(new QPlainTextEdit(this)) {
    setFont(PoliceControles(this));
    m_texte->setFrameShape(QFrame::NoFrame);
    m_texte->setFont(font());
    m_texte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_texte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter catches the text box's key releases, so the scroll bar is checked again after
    // typing.
    m_texte->installEventFilter(this);
    // Tab leaves the text for the next control, as in a dialog's text box
    // (a comment has no use for tab characters).
    m_texte->setTabChangesFocus(true);
    m_texte->hide();
    connect(m_texte, &QPlainTextEdit::textChanged, this, [this] {
        // characterCount counts the closing paragraph separator, hence the - 1; a MaxLength of 0
        // means no limit.
        if (m_maxLength <= 0 || m_texte->document()->characterCount() - 1 <= m_maxLength)
            return;
        // Typing past MaxLength: the text is cut back to it.
        const QSignalBlocker bloque(m_texte);
        QTextCursor c = m_texte->textCursor();
        const int pos = c.position();
        m_texte->setPlainText(m_texte->toPlainText().left(m_maxLength));
        c = m_texte->textCursor();
        // The cursor keeps its place, capped at the limit; with MaxLength 10, a paste that reaches
        // 14 characters with the cursor at 14 leaves 10 characters and the cursor at 10.
        c.setPosition(std::min(pos, m_maxLength));
        m_texte->setTextCursor(c);
    });
    couleursZone();
}

GxFrame::GxFrame(const QString& caption, QWidget* parent) : GxFrame(parent) {
    m_caption = caption;
    // The caption also names the text box for accessibility.
    m_texte->setAccessibleName(caption);
}

void GxFrame::setCaption(const QString& caption) {
    m_caption = caption;
    m_texte->setAccessibleName(caption); // the text is read by the frame's title
    Redessine();
}

void GxFrame::setBackColor(QRgb colour) {
    m_back = colour;
    couleursZone();
    Redessine();
}

void GxFrame::setForeColor(QRgb colour) {
    m_fore = colour;
    Redessine();
}

void GxFrame::setFillColor(QRgb colour) {
    m_fill = colour;
    Redessine();
}

void GxFrame::setIsTexte(bool on) {
    m_isTexte = on;
    m_texte->setVisible(on);
    // placeZone places the text box only while IsTexte is on, but always checks the scroll bar
    // again.
    placeZone();
}

void GxFrame::setMaxLength(int length) {
    // A negative length becomes 0, which means no limit; text already longer than the new limit is
    // not cut.
    m_maxLength = std::max(0, length);
}

void GxFrame::setTextLocked(bool locked) {
    m_locked = locked;
    m_texte->setReadOnly(locked);
}

QString GxFrame::Text() const {
    // Lines are stored with "\n" and returned with "\r\n"; setText turns them back, so a round
    // trip leaves the text unchanged.
    return m_texte->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void GxFrame::setText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    {
        // With textChanged blocked, MaxLength is not applied to text set here.
        const QSignalBlocker bloque(m_texte);
        m_texte->setPlainText(t);
    }
    majBarre();
}

void GxFrame::couleursZone() {
    QPalette pal = m_texte->palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(m_back));
    pal.setColor(QPalette::Window, QColor::fromRgb(m_back));
    m_texte->setPalette(pal);
}

void GxFrame::placeZone() {
    if (m_isTexte)
        m_texte->setGeometry(2, 12, std::max(0, width() - 4), std::max(0, height() - 14));
    majBarre();
}

void GxFrame::majBarre() {
    const QString t = m_texte->toPlainText();
    const int lignes = int(t.count(QLatin1Char('\n'))) + 1;
    const int hauteurA = std::max(1, TailleTexte(m_texte->font(), QStringLiteral("A")).height());
    // For example, a box 60 high with "A" 13 high holds 60 / 13, about 4.6, which rounds to 5
    // lines, so five or more lines show the bar.
    const int visibles = Arrondi(double(m_texte->height()) / hauteurA);
    m_barreVisible = lignes >= visibles;
    m_texte->setVerticalScrollBarPolicy(m_barreVisible ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    if (m_barreVisible)
        m_texte->viewport()->update();
}

bool GxFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_texte && event->type() == QEvent::KeyRelease)
        majBarre();
    // The event is still passed on, so the text box gets its key releases.
    return GxSurface::eventFilter(watched, event);
}

void GxFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeZone();
    couleursZone();
    Redessine();
}

void GxFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_texte->setFont(font());
        Redessine();
    }
}

void GxFrame::Dessine() {
    const int W = width(), H = height();
    FillBox(m_surface, 0, 0, W, H, m_back);
    // The outline starts 7 pixels down, so the caption straddles its top edge.
    DrawOctagone(m_surface, 0, 7, W, H - 7, m_fill);
    const QSize t = TailleTexte(font(), m_caption);
    if (m_caption.isEmpty())
        return;
    // A patch of background 2 pixels wider than the caption hides the outline behind it, and the
    // text starts at x 8, inside that patch.
    FillBox(m_surface, 6, 0, t.width() + 2, t.height(), m_back);
    DrawLabel(m_surface, font(), m_caption, 8, 0, t.width(), t.height(), TexteFlags::GaucheComplet,
              m_fore);
}
