#pragma once

// Answers the windows a first start of the real program shows one after the
// other: the about window (its Ok) and, unless the test drives it itself, the
// preferences window (its OK). Polls every 20 ms while it lives; what it saw
// is counted for the test to check.

#include "ui/about/WinInfos.h"
#include "ui/prefs/WinPrefs.h"

#include <QObject>
#include <QPushButton>
#include <QTimer>

class FenetresPremierDemarrage : public QObject
{
public:
    explicit FenetresPremierDemarrage(bool repondrePrefs = true)
    {
        connect(&m_guet, &QTimer::timeout, this, [this, repondrePrefs] {
            if (WinInfos *w = WinInfos::Visible(); w && w->isVisible()) {
                ++aPropos;
                w->BoutonOk()->click();
            } else if (WinPrefs *p = WinPrefs::Courante(); repondrePrefs && p && p->isVisible()) {
                ++prefs;
                p->PushButtonOk()->click();
            }
        });
        m_guet.start(20);
    }

    int aPropos = 0;
    int prefs = 0;

private:
    QTimer m_guet;
};
