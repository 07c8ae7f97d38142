#pragma once
// The small window that shows the copy of a legacy database: borderless,
// centred on the screen, covered by one wait panel.
#include "common/progress.h"

#include <QWidget>

#include <memory>

class GxAttente;

class frmMigration : public QWidget {
    Q_OBJECT

public:
    explicit frmMigration(int buttonStyle);
    GxAttente& attente() const { return *m_attente; }

private:
    GxAttente* m_attente;
};

// The wait panel of a database opening: the migration window is made and
// shown only when the opening reports progress (a legacy file is being
// copied), and unloaded when this object ends.
class MigrationProgress : public Progress {
public:
    explicit MigrationProgress(int buttonStyle) : m_buttonStyle(buttonStyle) {}
    ~MigrationProgress() override;

    void setTexteAttente(const QString& text) override;
    void setTexteInfos(const QString& text) override;
    void setMax(int32_t value) override;
    int32_t max() const override;
    void setButtonStyle(int style) override;
    void MAJProgressBar(int32_t value) override;
    bool stopAsked() const override;
    void setStopAsked(bool asked) override;

private:
    GxAttente& panel();

    int m_buttonStyle;
    std::unique_ptr<frmMigration> m_form;
};
