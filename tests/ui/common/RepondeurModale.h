#pragma once

// Answers a program's modal window from a timer, for tests: `faire` runs on
// the modal window of the given name once it shows; after the bound, a modal
// window still up is let go (its hold dropped, then closed) and `force` says
// the test failed. Nothing waits without a bound.

#include "ui/common/FenetreModale.h"

#include <QApplication>
#include <QTimer>

#include <functional>

class RepondeurModale : public QObject
{
public:
    RepondeurModale(const QString &nom, std::function<void(FenetreModale *)> faire, int borneMs = 5000)
    {
        m_guet.setInterval(5);
        connect(&m_guet, &QTimer::timeout, this, [this, nom, faire = std::move(faire)] {
            auto *w = qobject_cast<FenetreModale *>(QApplication::activeModalWidget());
            if (!w || w->objectName() != nom || !w->isVisible())
                return;
            m_guet.stop();
            vu = true;
            faire(w);
        });
        m_guet.start();
        QTimer::singleShot(borneMs, this, [this] {
            m_guet.stop();
            if (auto *w = qobject_cast<FenetreModale *>(QApplication::activeModalWidget())) {
                force = true;
                w->DrapMovableModal = false;
                w->Close();
            }
        });
    }

    // The window showed and was answered within the bound.
    bool Repondu() const { return vu && !force; }

    bool vu = false;
    bool force = false;

private:
    QTimer m_guet;
};
