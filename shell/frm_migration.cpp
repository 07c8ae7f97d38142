/*
 * Builds the borderless tool window that carries one GxAttente wait panel, and the
 * MigrationProgress adapter that forwards every Progress call to that panel. The window is made
 * and shown lazily, by the first call that needs the panel. max() and stopAsked() never create it,
 * and answer 0 or false while it does not exist. The button style is stored, so a window made
 * later still gets the style that was set earlier.
 */
#include "shell/frm_migration.h"

#include "controls/compositeur.h"
#include "controls/gx_attente.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr int kTwipsPerPixel = 15;
} // namespace

frmMigration::frmMigration(int buttonStyle)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_attente(new GxAttente(this)) {
    setObjectName("frmMigration");
    setWindowTitle(QStringLiteral("Strivon 300"));
    // 6720 / 15 = 448 by 2250 / 15 = 150 pixels.
    resize(6720 / kTwipsPerPixel, 2250 / kTwipsPerPixel);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The window is centred only when a primary screen exists and PlaceParCompositeur() returns
    // false.
    if (screen && !PlaceParCompositeur())
        move(screen->availableGeometry().center() - rect().center());
    // Made after the resize, so the panel covers the whole client area.
    m_attente->setGeometry(rect());
    m_attente->setSupport(this);
    m_attente->setButtonStyle(buttonStyle);
}

MigrationProgress::~MigrationProgress() = default;

GxAttente& MigrationProgress::panel() {
    // The first call that needs the panel creates and shows the window with the stored style;
    // later calls reuse it.
    if (!m_form) {
        m_form = std::make_unique<frmMigration>(m_buttonStyle);
        m_form->show();
    }
    return m_form->attente();
}

void MigrationProgress::setTexteAttente(const QString& text) { panel().setTexteAttente(text); }
void MigrationProgress::setTexteInfos(const QString& text) { panel().setTexteInfos(text); }
void MigrationProgress::setMax(int32_t value) { panel().setMax(value); }
int32_t MigrationProgress::max() const { return m_form ? m_form->attente().max() : 0; }
void MigrationProgress::setButtonStyle(int style) {
    m_buttonStyle = style;
    if (m_form)
        m_form->attente().setButtonStyle(style);
}
void MigrationProgress::MAJProgressBar(int32_t value) { panel().MAJProgressBar(value); }
bool MigrationProgress::stopAsked() const { return m_form && m_form->attente().stopAsked(); }
void MigrationProgress::setStopAsked(bool asked) { panel().setStopAsked(asked); }
