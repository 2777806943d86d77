// A quit asked by the system (SIGTERM, the session manager): it is never
// lost, whatever window is open or run is on; and a save it could not make
// is never silent.
#include "app/App.h"

#include "core/Fncts.h"
#include "core/RegleQuit.h"
#include "platform/UiServices.h"
#include "prefs/AvisNonSauves.h"
#include "ui/common/FenetreModale.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/WinMain.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// The system may end the program itself a little after 10 s: past this,
// the quit no longer waits for the interface to be free.
constexpr qint64 kAttenteMaxMs = 8000;
// How long a stopped run may wait for the server's answer to QUIT.
constexpr qint64 kAttenteQuitServeurMs = 3000;
// Past this, a program whose quit is confirmed (everything saved) leaves its
// event loop whatever window still refuses to close.
constexpr qint64 kFinForceeMs = 9500;

} // namespace

int App::CodeDeSortie(int code)
{
    if (FichiersNonSauves.isEmpty())
        return code;
    for (const QString &f : std::as_const(FichiersNonSauves))
        std::fprintf(stderr, "Sordane: not saved: %s\n", QFile::encodeName(QDir::toNativeSeparators(f)).constData());
    if (QuitSystemeDemande) {
        const QString avis = Prefs::EcrireAvisNonSauves(Prefs::LieuxAvis(*this), FichiersNonSauves,
                                                        QDateTime::currentDateTime());
        if (avis.isEmpty())
            std::fprintf(stderr, "Sordane: the notice of the files not saved could not be written either\n");
    }
    std::fflush(stderr);
    return code != 0 ? code : ReglesApp::CodeSortieNonSauves;
}

void App::DemandeQuitSysteme()
{
    const bool nouvelle = !QuitSystemeDemande;
    QuitSystemeDemande = true;
    if (!WinMain::Exists()) {
        platform::Ui().CloseAllForQuit();
        quit();
        return;
    }
    if (nouvelle) {
        m_depuisQuit.start();
        m_arretsDemandes = 0;
        m_derniereSequence = -1;
    }
    if (!m_poursuiteQuit) {
        m_poursuiteQuit = new QTimer(this);
        m_poursuiteQuit->setInterval(100);
        connect(m_poursuiteQuit, &QTimer::timeout, this, &App::PoursuivreQuitSysteme);
        m_poursuiteQuit->start();
    }
    PoursuivreQuitSysteme();
}

void App::PoursuivreQuitSysteme()
{
    if (!QuitSystemeDemande || !WinMain::Exists()) {
        // The request was withdrawn (a test), or there is nothing left.
        m_poursuiteQuit->deleteLater();
        m_poursuiteQuit = nullptr;
        return;
    }
    const qint64 ecoule = m_depuisQuit.elapsed();

    // Nothing the user would have to answer holds the quit up: the message
    // dialogs answer 0, the choosers are cancelled, the plain boxes close,
    // and the program's modal windows let go as their own buttons would.
    platform::Ui().CloseAllForQuit();
    for (int n = 0; n < 16; ++n) {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale)
            break;
        if (auto *fenetre = qobject_cast<FenetreModale *>(modale))
            fenetre->Lacher();
        else if (auto *dialogue = qobject_cast<QDialog *>(modale))
            dialogue->reject();
        else
            modale->close();
    }

    if (DrapOkQuit) {
        // Confirmed and saved: the quit timer ends the program. Should a
        // window still refuse, the quit is asked again, and at the last the
        // program leaves its event loop.
        if (ecoule >= kFinForceeMs) {
            QCoreApplication::exit(0);
        } else if (m_derniereSequence < 0 || ecoule - m_derniereSequence >= 1000) {
            m_derniereSequence = ecoule;
            Fenetres::QuitterApplication();
        }
        return;
    }

    WinMain *w = WinMain::Instance();
    // A run stops as the Stop button stops it. A server that is slow to
    // say goodbye gets a few seconds (its answer to QUIT commits a purge's
    // deletions); then a second press cuts that wait.
    if (w->Etat.BtnReleverMessOn || w->Etat.BtnSupprMessOn) {
        if (m_arretsDemandes == 0 || (m_arretsDemandes == 1 && ecoule >= kAttenteQuitServeurMs)) {
            ++m_arretsDemandes;
            w->TraitArretUrg();
        }
        if (ecoule < kAttenteMaxMs)
            return;
    }
    // A stop still sounding and pausing wakes its worker first: ended under
    // it, it would be left half-way.
    if (Fncts::ArretsEnCours > 0 && ecoule < kAttenteMaxMs)
        return;
    if (!Fncts::DrapMenu) {
        if (ecoule < kAttenteMaxMs)
            return;
        // Still held: the quit goes through all the same.
        Fncts::DrapMenu = true;
    }
    // The usual saving quit; asked again if something refused it.
    if (m_derniereSequence >= 0 && ecoule - m_derniereSequence < 1000)
        return;
    m_derniereSequence = ecoule;
    w->QuitSysteme();
}
