/*
 * Opening nudges the controls, runs Event_Open (which by default takes the interface) and then
 * enters exec(). Every way of ending the dialog is routed into closeEvent: accept, done, Escape
 * and the close box. There a modal guard state is built, and Fenetres::AppliquerDecision either
 * refuses with a beep or runs TravailFermeture and gives DrapMenu back. DrapMovableModal is the
 * state that decides: Lacher clears it before closing, and while it stays True every close is
 * refused.
 */
#include "ui/common/FenetreModale.h"

#include "core/Fncts.h"
#include "ui/common/FnctsFenetres.h"

#include <QAbstractButton>
#include <QCloseEvent>

FenetreModale::FenetreModale(QSize tailleDessin, QWidget *parent) : QDialog(parent)
{
    m_membres = new MembresFenetre(this, this, tailleDessin);
    resize(tailleDessin);
    // The flags are set here, before the window is ever shown, because setWindowFlags on a shown
    // window hides it.
    SetCaseFermeture(false);
}

FenetreModale::~FenetreModale() = default;

void FenetreModale::SetCaseFermeture(bool avec)
{
    m_caseFermeture = avec;
    // With CustomizeWindowHint only the hints named here appear, so without WindowCloseButtonHint
    // the title bar has no close box.
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (avec)
        f |= Qt::WindowCloseButtonHint;
    setWindowFlags(f);
}

int FenetreModale::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    return montrer();
}

int FenetreModale::ShowModalWithin(QWidget *parent)
{
    // Passing windowFlags() keeps the current flags; setParent with no flags would reset them and
    // lose the close-box choice.
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags());
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return montrer();
}

int FenetreModale::montrer()
{
    // The nudge comes before Event_Open so that set-up code in an override sees the controls at
    // their final places.
    Fncts::DecPosCtrl(this);
    Event_Open();
    return exec();
}

void FenetreModale::Event_Open()
{
    PrendreInterface();
}

void FenetreModale::PrendreInterface()
{
    DrapMovableModal = true;
    // DrapMenu must be saved before it is cleared; in the other order DrapMenuTemp would always
    // hold False.
    DrapMenuTemp = Fncts::DrapMenu;
    Fncts::DrapMenu = false;
}

void FenetreModale::Lacher()
{
    DrapMovableModal = false;
    Close();
}

bool FenetreModale::Close()
{
    return Fenetres::Close(this);
}

void FenetreModale::closeEvent(QCloseEvent *e)
{
    EtatGarde etat;
    etat.Origine = Fenetres::Origine(this);
    etat.CaseFermeture = m_caseFermeture;
    etat.DrapMovableModal = DrapMovableModal;
    const DecisionFermeture d = DecisionGarde(GenreGarde::Modale, etat);
    // The work runs only on an accepted close. TravailFermeture still sees DrapMenu False, and the
    // pop-up menus are emptied afterwards by AppliquerDecision.
    Fenetres::AppliquerDecision(this, e, d, [this] {
        TravailFermeture();
        Fncts::DrapMenu = DrapMenuTemp;
    });
    // An accepted close hides the window, which ends its ShowModal.
}

void FenetreModale::reject()
{
    // Escape: the cancel button decides; without one it is a close from
    // outside, which the guard answers.
    if (m_annuler && m_annuler->isVisible() && m_annuler->isEnabled()) {
        m_annuler->click();
        return;
    }
    close();
}

void FenetreModale::accept()
{
    Close();
}

void FenetreModale::done(int r)
{
    // Every way of ending the dialog goes through the close guard.
    setResult(r);
    Close();
}
