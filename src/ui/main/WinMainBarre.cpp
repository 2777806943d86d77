// The main window's bottom bar and what goes with it: the toggles of the
// other windows, the reply buttons, the named sounds, the state dot and the
// values the details panel shows.
#include "ui/main/WinMain.h"

#include "core/AppState.h"
#include "core/Ressources.h"
#include "platform/Sound.h"
#include "platform/UiServices.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/SonsNommes.h"
#include "ui/main/VuesListes.h"
#include "ui/pop3/WinSocket.h"
#include "util/Fncts.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <memory>

// --- the toggles ----------------------------------------------------------------------

void WinMain::BevButtDetails_Action()
{
    // Hidden, not closed: the panel keeps its contents and its place.
    const bool montrer = !m_BevButtDetails->Value();
    m_BevButtDetails->SetValue(montrer);
    if (montrer)
        FenApp().WinDetails_Show();
    else
        FenApp().WinDetails_Hide();
}

void WinMain::BevButtConnect_Action()
{
    // Without a connected session only the button changes: the session
    // window is shown at the next connection when the button is then in.
    const bool montrer = !m_BevButtConnect->Value();
    m_BevButtConnect->SetValue(montrer);
    if (!Etat.Connecte)
        return;
    WinSocket *s = WinSocket::Instance();
    if (montrer) {
        s->RePosFenetr(true, false);
        s->show();
    } else {
        s->hide();
    }
}

void WinMain::BevButtAffCpteMess_Action()
{
    // The count window sets the button's value when it opens and closes.
    const AppState *app = AppSt();
    FenApp().AffCpteMess(app && app->WinCptMessGlobal, !m_BevButtAffCpteMess->Value(), false);
}

void WinMain::BevButtAffLog_Action()
{
    // The history window sets the button's value; a close it refuses leaves
    // the window and the button as they are.
    if (m_BevButtAffLog->Value())
        FenApp().WinLog_Close();
    else
        FenApp().WinLog_Show();
}

// --- the reply buttons ----------------------------------------------------------------

void WinMain::RepEnvEmail(bool enApp)
{
    FenApp().RepEnvEmail(enApp, Fncts::KbAsyncAltKey());
}

void WinMain::BevButtRepOutApp_Action()
{
    RepEnvEmail(false);
}

void WinMain::BevButtRepInApp_Action()
{
    if (Fncts::KbAsyncShCutKey() && Fncts::KbAsyncAltKey()) {
        // The list's column widths as built, whatever the preferences gave.
        m_ListBoxMessages->SetColumnWidths(DefLargeColListMessages);
        return;
    }
    RepEnvEmail(true);
}

// --- the named sounds -----------------------------------------------------------------

QCoro::Task<> WinMain::JouerSon(const QString &nom, bool wait)
{
    const AppState *app = AppSt();
    const QString fichier = SonsNommes::FichierUtilisateur(app ? app->DossierPref : QString(), nom, SonExt);
    if (!fichier.isEmpty()) {
        // An entry that is no sound this platform plays (a folder, a FIFO, a
        // file too large or of another format) gives the built-in sound.
        if (std::unique_ptr<platform::Sound> son = platform::Sound::Load(fichier)) {
            son->setVolume(std::clamp<int>(VolSon, 0, 100) / 100.0);
            co_await Fncts::PlayT(son.get(), wait);
            co_return;
        }
    }
    platform::Sound *integre = nullptr;
    switch (SonsNommes::Integre(nom)) {
    case 0: integre = Ressources::Bop(); break;
    case 1: integre = Ressources::Msg(); break;
    case 2: integre = Ressources::RadioBeep_t(); break;
    case 3: integre = Ressources::TuutTuut(); break;
    case 4: integre = Ressources::Whit(); break;
    case 5: integre = Ressources::Zoum(); break;
    case 6: integre = Ressources::Mail_Sent_t(); break;
    default:
        platform::Ui().PlainMessage(SonsNommes::TexteNomInconnu(nom));
        co_return;
    }
    co_await Fncts::PlayT(integre, wait);
}

// --- the state dot ---------------------------------------------------------------------

void WinMain::CanvPtitRond_Paint(QPainter &g)
{
    // What the screen now shows of the dot (a picture taken of it by grab
    // changes nothing there).
    QBackingStore *fenetre = m_CanvPtitRond->backingStore();
    if (g.paintEngine() && fenetre && g.paintEngine()->paintDevice() == fenetre->paintDevice()) {
        const bool entier = QRegion(m_CanvPtitRond->rect()).subtracted(m_regionPoint).isEmpty();
        m_pointPeint = entier ? clePoint() : std::numeric_limits<int>::min();
    }
    if (m_TabPanelMessFiltr->Value() != 0)
        return;
    const QIcon *image = nullptr;
    switch (m_liste.PtitRond) {
    case EtatSpam: image = Ressources::PtitPointRouge(); break;
    case EtatInco: image = Ressources::PtitPointGris(); break;
    case EtatConnu: image = Ressources::PtitPointVert(); break;
    default:
        signalerPoint(QStringLiteral("Error ! Please contact the authors.\nCoulPtitRond Which Color? PtitRond = ")
                      + QString::number(m_liste.PtitRond));
        return;
    }
    // A missing picture was reported when the window loaded the pictures,
    // outside any painting: nothing is drawn.
    if (image)
        image->paint(&g, QRect(0, 0, 10, 10));
}

void WinMain::signalerPoint(const QString &texte)
{
    // Never from inside a paint: a box there would repaint the dot and pop
    // up again. Each problem is told once, after the painting.
    if (m_pointSignale.contains(texte))
        return;
    m_pointSignale.append(texte);
    QTimer::singleShot(0, this, [texte] { platform::Ui().PlainMessage(texte); });
}

void WinMain::TimerPtitRond_Action()
{
    rafraichirPoint();
}

int WinMain::clePoint() const
{
    // Nothing is drawn off the "Messages" page.
    return m_TabPanelMessFiltr->Value() != 0 ? -1 : m_liste.PtitRond;
}

void WinMain::rafraichirPoint()
{
    // The dot lies over other controls: painting it paints them too. A
    // refresh that would draw the picture already there is left out (one
    // per message during a retrieval, mostly the same colour).
    if (clePoint() != m_pointPeint)
        m_CanvPtitRond->update();
}

bool WinMain::eventFilter(QObject *o, QEvent *e)
{
    // The part of the dot a painting covers, for CanvPtitRond_Paint.
    if (o == m_CanvPtitRond && e->type() == QEvent::Paint)
        m_regionPoint = static_cast<QPaintEvent *>(e)->region();
    return QMainWindow::eventFilter(o, e);
}
