#pragma once
// A Progress for tests: records every call and can press Stop at a chosen
// progress step.
#include "common/progress.h"

#include <QStringList>

#include <vector>

class ProgressRecorder : public Progress {
public:
    void setTexteAttente(const QString& text) override;
    void setTexteInfos(const QString& text) override;
    void setMax(int32_t value) override;
    int32_t max() const override { return m_max; }
    void setButtonStyle(int style) override { m_buttonStyle = style; }
    void MAJProgressBar(int32_t value) override;
    bool stopAsked() const override { return m_stopAsked; }
    void setStopAsked(bool asked) override { m_stopAsked = asked; }

    // Presses Stop during the n-th progress update (counting updates other than
    // 0 and -1 from 1), as a user would while the operation runs.
    void pressStopAtStep(int n) { m_stopAtStep = n; }

    bool open() const { return m_open; }
    int buttonStyle() const { return m_buttonStyle; }
    // Every MAJProgressBar argument in call order.
    const std::vector<int32_t>& values() const { return m_values; }
    int openings() const { return m_openings; }
    int closings() const { return m_closings; }
    int steps() const { return m_steps; }
    const QStringList& titles() const { return m_titles; }
    const QStringList& infos() const { return m_infos; }
    QString lastInfo() const { return m_infos.isEmpty() ? QString() : m_infos.back(); }

private:
    int32_t m_max = 0;
    int m_buttonStyle = 1;
    bool m_stopAsked = false;
    bool m_open = false;
    int m_openings = 0;
    int m_closings = 0;
    int m_steps = 0;
    int m_stopAtStep = 0;
    std::vector<int32_t> m_values;
    QStringList m_titles;
    QStringList m_infos;
};
