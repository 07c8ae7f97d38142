/*
 * Records every Progress call and tracks the panel as MAJProgressBar's value opens, closes or
 * steps it.
 */
#include "common/progress_recorder.h"

void ProgressRecorder::setTexteAttente(const QString& text) { m_titles.push_back(text); }

void ProgressRecorder::setTexteInfos(const QString& text) { m_infos.push_back(text); }

void ProgressRecorder::setMax(int32_t value) { m_max = value; }

void ProgressRecorder::MAJProgressBar(int32_t value) {
    m_values.push_back(value);
    if (value == 0) {
        m_open = true;
        m_stopAsked = false;
        ++m_openings;
    } else if (value == -1) {
        m_open = false;
        ++m_closings;
    } else {
        ++m_steps;
        // The default m_stopAtStep of 0 never matches, since counted steps start at 1.
        if (m_steps == m_stopAtStep) {
            m_stopAsked = true;
            m_open = false;
        }
    }
}
