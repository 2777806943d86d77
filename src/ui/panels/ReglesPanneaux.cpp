/*
 * Rules for the details panel and the count windows, computed without any widget. Pure functions
 * give the identity sign, the docking, usable frames, count texts and button widths. EtatFlash and
 * DemandesCpteMess hold the flash state and the pending list requests. AffCpteMess and
 * RefreshCpteMess act only through the virtual calls of FenetresCpteMess, so they work on any
 * implementation of it.
 */
#include "ui/panels/ReglesPanneaux.h"

#include "prefs/PrefsModel.h"

#include <algorithm>

namespace Panneaux {

Signe SigneIDs(const QString &envoye, const QString &recu)
{
    if (envoye.isEmpty() || recu.isEmpty())
        return Signe::Inchange;
    return Prefs::ValNombre(envoye) == Prefs::ValNombre(recu) ? Signe::Egal : Signe::Different;
}

PlaceDock RePosDetails(MemoireDock &memoire, const CadreFen &principale, const CadreFen &panneau, int largeurEcran,
                       int hauteurEcran, bool suivreMain, bool posDefaut)
{
    // When following the main window or keeping the current place, the panel's own frame goes to
    // the calculation unchanged.
    if (suivreMain || !posDefaut)
        return RePosCalcul(memoire, principale, panneau, largeurEcran, hauteurEcran, suivreMain, false);
    // The default place, under the main window's left edge: the same rule as
    // a panel standing there, except that it is always applied.
    const CadreFen place{principale.Left, principale.Top + principale.Height + 26, panneau.Width, panneau.Height};
    PlaceDock p = RePosCalcul(memoire, principale, place, largeurEcran, hauteurEcran, false, false);
    // Set whatever RePosCalcul returned, so the default place is always carried out.
    p.Appliquer = true;
    return p;
}

CadreFen CadreUtilisable(const CadreFen &cadre, int largeurMin, int hauteurMin, int largeurEcran, int hauteurEcran,
                         const CadreFen &defaut, bool *remplace)
{
    // Summed in 64 bits, so a huge Left plus Width cannot overflow before it is compared with the
    // screen.
    const qint64 droite = qint64(cadre.Left) + cadre.Width;
    const qint64 bas = qint64(cadre.Top) + cadre.Height;
    // Example: on a 1920-wide screen, a frame at left 1800 and 210 wide ends at 2010 and is
    // replaced by `defaut`.
    const bool mauvais = cadre.Left < 0 || cadre.Top < 38 || cadre.Width < largeurMin || cadre.Height < hauteurMin
                         || largeurEcran < droite || hauteurEcran < bas;
    if (remplace)
        *remplace = mauvais;
    return mauvais ? defaut : cadre;
}

QString TexteCompte(int nb)
{
    return nb < 0 ? QStringLiteral(" ") : QString::number(nb);
}

CadreFen CadreCpteMessDefaut(int largeurEcran)
{
    // On a 1920-wide screen this gives left 1700, so the 210-wide window ends 10 pixels from the
    // right edge.
    return CadreFen{largeurEcran - 220, 50, 210, 160};
}

BoutonsCpteMess DispositionBoutons(int largeur, bool ctrl)
{
    constexpr int Large = 136;
    constexpr int LeftRel = 11;
    BoutonsCpteMess b;
    // Only Ctrl widens the window. Example: at 100 wide without Ctrl the window stays 100 and each
    // button is min(56, 50 - 13) = 37.
    b.LargeurFenetre = largeur < Large && ctrl ? Large : largeur;
    if (b.LargeurFenetre >= Large)
        b.LargeurBoutons = 56;
    else
        b.LargeurBoutons = std::min(56, b.LargeurFenetre / 2 - LeftRel - 2);
    return b;
}

bool DemandeFlash(EtatFlash &e, int ligneOuBounc)
{
    // Any other value, or a request that does not match the mode (a start while flashing, a stop
    // while idle or in one-shot), returns false and changes nothing.
    const bool demarrer = ligneOuBounc == 2 && e.Mode == ModeTimer::Arret;
    const bool arreter = ligneOuBounc == 1 && e.Mode == ModeTimer::Repete;
    if (!demarrer && !arreter)
        return false;
    // A stop leaves one more tick pending, which parks the rectangle.
    e.Mode = demarrer ? ModeTimer::Repete : ModeTimer::UnCoup;
    return true;
}

TickFlash Tick(EtatFlash &e)
{
    TickFlash t;
    if (e.Mode == ModeTimer::Repete) {
        // Visibility is taken from the step before it advances, so the six ticks read shown,
        // hidden, shown, hidden, hidden, hidden.
        t.Visible = e.Pas == 0 || e.Pas == 2;
        e.Pas = (e.Pas + 1) % 6;
        return t;
    }
    // The last tick: a one-shot timer is off once it has fired.
    e = EtatFlash{};
    t.Garer = true;
    return t;
}

void DemandesCpteMess::Demander(int ligne, int nb)
{
    if (ligne == -1) {
        // A full refresh drops the row requests written before it.
        m_complet = true;
        m_lignes.clear();
        return;
    }
    // QMap::insert overwrites, so the later count for a row wins.
    m_lignes.insert(ligne, nb);
}

QList<DemandesCpteMess::Ligne> DemandesCpteMess::Appliquer(const QList<Ligne> &lignes, const QList<Compte> &comptes)
{
    QList<Ligne> r;
    if (m_complet) {
        r.reserve(comptes.size());
        for (const Compte &c : comptes)
            r.append(Ligne{TexteCompte(c.Nb), c.Nom});
    } else {
        // Without a full refresh the rows shown are kept, names included.
        r = lignes;
    }
    for (auto it = m_lignes.cbegin(); it != m_lignes.cend(); ++it)
        if (it.key() >= 0 && it.key() < r.size())
            r[it.key()].Compte = TexteCompte(it.value());
    m_complet = false;
    m_lignes.clear();
    return r;
}

void AffCpteMess(FenetresCpteMess &f, bool &globaleCourante, bool fenGlobale, bool affFenetre, bool rafrLignes)
{
    // Switching kind closes the old one first; the kind is switched whatever Fermer returned.
    if (f.Ouverte() && fenGlobale != globaleCourante)
        f.Fermer(globaleCourante);
    globaleCourante = fenGlobale;
    bool ouverte = false;
    // Ouverte is asked again here, so after a switch that closed the window, the new kind opens
    // when `affFenetre` holds.
    if (f.Ouverte() && !affFenetre) {
        f.Fermer(fenGlobale);
    } else if (!f.Ouverte() && affFenetre) {
        f.Ouvrir(fenGlobale);
        ouverte = true;
    }
    // A window opened just now has already asked for a full refresh, so only a window that was
    // already open gets the -1 request.
    if (rafrLignes && affFenetre && !ouverte && f.Ouverte())
        RefreshCpteMess(f, globaleCourante, -1, -1, true);
}

void RefreshCpteMess(FenetresCpteMess &f, bool globaleCourante, qint16 ligneOuBounc, qint16 nbMessCpte,
                     bool modeListe)
{
    if (modeListe) {
        f.Demander(globaleCourante, ligneOuBounc, nbMessCpte);
        return;
    }
    if (ligneOuBounc != 1 && ligneOuBounc != 2) {
        f.MessageInterne(QStringLiteral("Error ! Please contact the authors, RefreshCpteMess\nWrong LigneOuBounc = ")
                         + QString::number(ligneOuBounc));
        return;
    }
    // The rectangle is placed and the timer restarted only when the mode actually changed.
    if (DemandeFlash(f.Flash(globaleCourante), ligneOuBounc))
        f.FlashDemande(globaleCourante);
}

} // namespace Panneaux
