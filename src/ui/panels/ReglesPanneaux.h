#pragma once

// The rules of the details panel and of the message-count windows, without
// any widget: the identity sign, the panel's docking, the saved frames, the
// count texts, the buttons' width, the flashing alert and the list requests,
// and App.AffCpteMess / App.RefreshCpteMess over the windows they address.

#include "pop3/DockSocket.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Panneaux {

// --- details panel -----------------------------------------------------------

// What AffIDs does to the sign between the two message numbers: nothing when
// either text is empty, else "=" in green when the leading numbers of the two
// texts are equal ("007" and "7"; a text without digits reads 0), "≠" in red
// otherwise.
enum class Signe { Inchange, Egal, Different };
Signe SigneIDs(const QString &envoye, const QString &recu);

// The sign's colours, &hRRGGBB.
inline constexpr unsigned CouleurEgal = 0x00C800;
inline constexpr unsigned CouleurDifferent = 0xFF0000;

// RePosFenetr of the details panel:
// - `suivreMain`: the main window moved or changed size; the panel follows at
//   the remembered offset, from the main window's left or right edge (top or
//   bottom edge) according to the half in which it stood;
// - else `posDefaut`: the main window's left edge, 26 pixels under its bottom
//   edge; that offset is remembered;
// - else the panel stays where it is and that offset is remembered.
// The place is then pulled onto the screen (left at least 0, top at least
// 38, right and bottom edges within it), which is remembered as well.
PlaceDock RePosDetails(MemoireDock &memoire, const CadreFen &principale, const CadreFen &panneau, int largeurEcran,
                       int hauteurEcran, bool suivreMain, bool posDefaut);

// --- saved frames ---------------------------------------------------------------

// A saved frame is usable when it lies on the screen (left at least 0, top at
// least 38, right and bottom edges within it) and is at least the window's
// minimum size. Otherwise `defaut` replaces it; `remplace` tells which.
CadreFen CadreUtilisable(const CadreFen &cadre, int largeurMin, int hauteurMin, int largeurEcran, int hauteurEcran,
                         const CadreFen &defaut, bool *remplace = nullptr);

// --- count window -------------------------------------------------------------------

// The count cell of an account: " " when not counted (negative), else the
// count in plain decimal.
QString TexteCompte(int nb);

// The count window's frame when none is usable.
CadreFen CadreCpteMessDefaut(int largeurEcran);
inline constexpr int LargeurMinCpteMess = 50;
inline constexpr int HauteurMinCpteMess = 50;

// The buttons of a count window `largeur` pixels wide: below 136 with Ctrl
// held the window snaps to 136; from 136 on both buttons are 56 wide, below
// it they share the width (at least 12 at the minimum width of 50).
struct BoutonsCpteMess {
    int LargeurFenetre = 0; // the window's width after the rule
    int LargeurBoutons = 0;
};
BoutonsCpteMess DispositionBoutons(int largeur, bool ctrl);

// The flashing alert: the flash timer's mode is the state (off: idle;
// repeating: flashing; one shot: a last tick pending) and a step counter
// 0..5 shows the rectangle on steps 0 and 2 of every six ticks of 250 ms.
enum class ModeTimer { Arret, UnCoup, Repete };
struct EtatFlash {
    ModeTimer Mode = ModeTimer::Arret;
    int Pas = 0;
};
// A request of App.RefreshCpteMess in alert mode: 2 starts the flash (only
// when idle), 1 stops it (only while flashing). True when it is carried out:
// the rectangle is put over the list and the timer reset to the new mode.
bool DemandeFlash(EtatFlash &e, int ligneOuBounc);
// One tick of the flash timer.
struct TickFlash {
    bool Visible = false; // the rectangle shows after the tick
    bool Garer = false;   // back to its idle place, no longer over the list
};
TickFlash Tick(EtatFlash &e);
// A window that opens starts its flash timer once, which parks the rectangle.
inline void OuvertureFlash(EtatFlash &e)
{
    e = EtatFlash{ModeTimer::UnCoup, 0};
}

// The list requests a count window has received before its next list tick.
// Every request is carried out: a full refresh rebuilds every row from the
// account table (and forgets the row requests written before it, which the
// table already holds), then the row requests written after it rewrite their
// count cells. Of two requests for one row the later one holds.
class DemandesCpteMess
{
public:
    // `ligne` -1: every row (`nb` not used); otherwise an account's row and
    // the count it shows.
    void Demander(int ligne, int nb);
    bool Vide() const { return !m_complet && m_lignes.isEmpty(); }
    bool Complet() const { return m_complet; }

    // One row of the list: the count cell and the account's name.
    struct Ligne {
        QString Compte;
        QString Nom;
        friend bool operator==(const Ligne &, const Ligne &) = default;
    };
    // One account of the table: its name and its count (-1 not counted).
    struct Compte {
        QString Nom;
        int Nb = -1;
    };
    // The rows after the tick, from the rows shown and the account table; the
    // requests are used up. A row request for a row the list does not hold
    // changes nothing.
    QList<Ligne> Appliquer(const QList<Ligne> &lignes, const QList<Compte> &comptes);

private:
    bool m_complet = false;
    QMap<int, int> m_lignes;
};

// --- App.AffCpteMess and App.RefreshCpteMess ------------------------------------

// The count windows as the two operations see them; each kind (`globale`
// True: above all applications) is its own window.
class FenetresCpteMess
{
public:
    virtual ~FenetresCpteMess() = default;
    // The main window's "0" toggle is pushed in: a count window is open.
    virtual bool Ouverte() const = 0;
    // An ordinary close request to the window of that kind; its close rules
    // decide. True when it closed.
    virtual bool Fermer(bool globale) = 0;
    // Creates, opens and shows the window of that kind: its opening asks for a
    // full refresh, starts its flash timer once and pushes the toggle in.
    virtual void Ouvrir(bool globale) = 0;
    // A list request to the open window of that kind.
    virtual void Demander(bool globale, int ligne, int nb) = 0;
    // The flash state of the open window of that kind, and the placing of its
    // rectangle over the list once a request is carried out.
    virtual EtatFlash &Flash(bool globale) = 0;
    virtual void FlashDemande(bool globale) = 0;
    // The internal error box.
    virtual void MessageInterne(const QString &texte) = 0;
};

// Opens, closes or switches the count window. `globaleCourante` is
// App.WinCptMessGlobal, which ends equal to `fenGlobale`.
void AffCpteMess(FenetresCpteMess &f, bool &globaleCourante, bool fenGlobale, bool affFenetre, bool rafrLignes);

// A request to the open count window of the current kind: list mode
// (`ligneOuBounc` a row or -1, `nbMessCpte` its count) or alert mode
// (`ligneOuBounc` 2 start, 1 stop). An alert value other than 1 or 2 shows
// the internal error box and changes nothing.
void RefreshCpteMess(FenetresCpteMess &f, bool globaleCourante, qint16 ligneOuBounc, qint16 nbMessCpte,
                     bool modeListe);

} // namespace Panneaux
