#pragma once
// The wait-panel protocol through which every long operation reports.
//
// MAJProgressBar(0) opens the panel and clears StopAsked, MAJProgressBar(-1)
// closes it, any other value draws the bar for value mod (Max + 1). Every call
// lets the window system process pending events once, so a press on Stop is
// seen by the next StopAsked().
#include <QString>

#include <cstdint>

class Progress {
public:
    virtual ~Progress() = default;

    virtual void setTexteAttente(const QString& text) = 0;
    virtual void setTexteInfos(const QString& text) = 0;
    virtual void setMax(int32_t value) = 0;
    virtual int32_t max() const = 0;
    virtual void setButtonStyle(int style) = 0;
    virtual void MAJProgressBar(int32_t value) = 0;
    virtual bool stopAsked() const = 0;
    virtual void setStopAsked(bool asked) = 0;
};

// A Progress that shows nothing and never asks to stop.
class NullProgress : public Progress {
public:
    void setTexteAttente(const QString&) override {}
    void setTexteInfos(const QString&) override {}
    void setMax(int32_t value) override { m_max = value; }
    int32_t max() const override { return m_max; }
    void setButtonStyle(int) override {}
    void MAJProgressBar(int32_t value) override {
        if (value == 0)
            m_stop = false;
    }
    bool stopAsked() const override { return m_stop; }
    void setStopAsked(bool asked) override { m_stop = asked; }

private:
    int32_t m_max = 0;
    bool m_stop = false;
};
