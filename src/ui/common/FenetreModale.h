#pragma once

// The base of the program's modal windows: the modal-window protocol around
// the UI-free flag Fncts::DrapMenu and the modal close guard.
//
// 1. Taking the interface, in the window's open event after the control
//    nudge: DrapMovableModal True; DrapMenuTemp takes DrapMenu; DrapMenu
//    False (PrendreInterface). The default Event_Open does just that.
// 2. Letting go, as the last step of a finishing button that decides to close:
//    DrapMovableModal False, then Close() (Lacher).
// 3. The close guard: while DrapMovableModal is True every close is refused
//    with a beep, whatever asks for it (the window manager, Escape, an
//    application quit); otherwise the window's own closing work, then DrapMenu
//    gets back DrapMenuTemp, then the pop-up menus are emptied, then the
//    window closes.
//
// Escape clicks the cancel button when the window has one, else it is a close
// from outside; Return clicks the default button. Holds nest: a window or a
// dialog opened from a modal window saves False and gives it back, so the
// holds unwind in the reverse order of their taking.

#include "ui/common/MembresFenetre.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;

class FenetreModale : public QDialog
{
    Q_OBJECT
public:
    // `tailleDessin`: the content size the controls' bounds are given for.
    explicit FenetreModale(QSize tailleDessin, QWidget *parent = nullptr);
    ~FenetreModale() override;

    bool DrapMovableModal = false;
    bool DrapMenuTemp = false;

    // Opens the window (nudge, Event_Open) and shows it modal to the whole
    // program; returns once it has closed.
    int ShowModal();
    // The same, modal to `parent` only (a sheet of that window).
    int ShowModalWithin(QWidget *parent);

    // The window's own Close: raises the close guard. True when it closed.
    bool Close();
    // Step 1 of the protocol.
    void PrendreInterface();
    // Step 2 of the protocol (FermeFentr).
    void Lacher();

    // The button Escape clicks; none by default.
    void SetBoutonAnnuler(QAbstractButton *bouton) { m_annuler = bouton; }
    // Whether the window has a close box (none by default, as for every
    // modal window of the program but the reply window).
    void SetCaseFermeture(bool avec);
    bool CaseFermeture() const { return m_caseFermeture; }

    MembresFenetre &Membres() { return *m_membres; }

protected:
    // The window's open event, run by ShowModal after the nudge. By default it
    // takes the interface; a window that has set-up of its own overrides it
    // and calls PrendreInterface where it needs to.
    virtual void Event_Open();
    // The window's own closing work inside an accepted close, before DrapMenu
    // is given back.
    virtual void TravailFermeture() {}

    void closeEvent(QCloseEvent *e) override;

public:
    void reject() override;
    void accept() override;
    void done(int r) override;

private:
    int montrer();

    MembresFenetre *m_membres = nullptr;
    QPointer<QAbstractButton> m_annuler;
    bool m_caseFermeture = false;
};
