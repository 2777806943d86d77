/*
 * Maps an input on the message list and its context to a Decision. DeTouche turns a Qt key into an
 * Entree, and Router picks the gesture. Clicks, the dot button and the two sets of state buttons
 * are decided in Router itself, while every other input falls to toucheListe. The small builders
 * each fill only the fields their gesture needs and leave the rest at their defaults, so decisions
 * compare equal field by field.
 */
#include "ui/main/RouteurMess.h"

#include "core/Validateurs.h"

#include <Qt>

namespace RouteurMess {

namespace {

// The two negative scopes; a value of 0 or more names one row.
constexpr int Toutes = -1;   // LignesToutes
constexpr int Choisies = -2; // LignesChoisies

Decision geste(Geste g)
{
    Decision d;
    d.geste = g;
    return d;
}

Decision bip()
{
    return geste(Geste::Bip);
}

Decision commande(const char *cmd, int portee)
{
    Decision d;
    d.geste = Geste::Commande;
    d.commande = QString::fromLatin1(cmd);
    d.portee = portee;
    return d;
}

Decision montrer(int ligne, bool source, bool alternatif)
{
    Decision d;
    d.geste = Geste::Montrer;
    d.ligne = ligne;
    d.source = source;
    d.alternatif = alternatif;
    return d;
}

// The command of a state key or of a state button; null for other inputs.
const char *commandeDe(Entree e)
{
    // The up/down arrows, AutreTouche and the mouse give null. toucheListe filters those keys out
    // before it calls here, so the commands it builds never get null.
    switch (e) {
    case Entree::Espace:
    case Entree::BoutonEsp:
        return "inco";
    case Entree::FlecheGauche:
    case Entree::BoutonFg:
    case Entree::TtPasser:
        return "connu";
    case Entree::FlecheDroite:
    case Entree::Retour:
    case Entree::Supprimer:
    case Entree::BoutonFd:
    case Entree::TtBloquer:
        return "spam";
    case Entree::ToucheV:
    case Entree::BoutonV:
    case Entree::VerifListe:
        return "vrif";
    case Entree::ToucheB:
    case Entree::BoutonB:
    case Entree::BloquerInc:
        return "insp";
    default:
        return nullptr;
    }
}

// `WinMain.SiLignesSel` with the first selected row (-1 when none).
bool auMoinsUne(const Contexte &c)
{
    // Only the first selected row is checked: {3} among 5 messages is true, {7} among 5 is false,
    // and an empty selection is false.
    const int premiere = c.choisies.isEmpty() ? -1 : c.choisies.first();
    return premiere >= 0 && premiere < c.nbTousMess;
}

bool uneSeule(const Contexte &c)
{
    return c.choisies.size() == 1;
}

Decision toucheListe(Entree e, const Contexte &c)
{
    if (!c.libre)
        return bip();
    if (e == Entree::AutreTouche || c.ctrl || c.nbTousMess < 1)
        return geste(Geste::Rien);
    if (e == Entree::FlecheHaut || e == Entree::FlecheBas) {
        const qint16 pas = e == Entree::FlecheHaut ? -1 : 1;
        // SelLignListe gets the selection, the step and the last index; with 10 messages that last
        // index is 9.
        const qint16 ligne = ReglesApp::SelLignListe(c.choisies, pas, qint16(c.nbTousMess - 1));
        return montrer(ligne, c.alt, c.ctrl);
    }
    // Here e is one of the state keys. Shift applies its command to every row; without Shift it
    // applies to the selected rows.
    return commande(commandeDe(e), c.shift ? Toutes : Choisies);
}

} // namespace

Entree DeTouche(int cleQt, const QString &texte)
{
    switch (cleQt) {
    case Qt::Key_Space:
        return Entree::Espace;
    case Qt::Key_Left:
        return Entree::FlecheGauche;
    case Qt::Key_Right:
        return Entree::FlecheDroite;
    case Qt::Key_Up:
        return Entree::FlecheHaut;
    case Qt::Key_Down:
        return Entree::FlecheBas;
    case Qt::Key_Backspace:
        return Entree::Retour;
    case Qt::Key_Delete:
        return Entree::Supprimer;
    case Qt::Key_V:
        return Entree::ToucheV;
    case Qt::Key_B:
        return Entree::ToucheB;
    default:
        break;
    }
    // A keyboard whose layout gives the letter on another key.
    if (texte.compare(u"v", Qt::CaseInsensitive) == 0)
        return Entree::ToucheV;
    if (texte.compare(u"b", Qt::CaseInsensitive) == 0)
        return Entree::ToucheB;
    return Entree::AutreTouche;
}

Decision Router(Entree entree, const Contexte &c)
{
    switch (entree) {
    case Entree::Clic:
        if (!c.libre)
            return bip();
        // A contextual click is treated like Ctrl: both ask for the other form of the clicked row.
        return montrer(c.ligne, c.alt, c.ctrl || c.contextuel);

    case Entree::DoubleClic:
        if (!c.libre || !uneSeule(c))
            return bip();
        // The scope is the selected row's own index, not the Choisies marker.
        return commande("inco", c.choisies.first());

    case Entree::BoutonFd:
    case Entree::BoutonFg:
    case Entree::BoutonV:
    case Entree::BoutonB:
        // Enabled only while the interface is free and the list holds a
        // message; a press that comes all the same changes nothing.
        if (!c.libre)
            return bip();
        // With Shift the selection does not matter, only that at least one message is listed.
        if (c.shift)
            return c.nbTousMess > 0 ? commande(commandeDe(entree), Toutes) : bip();
        return auMoinsUne(c) ? commande(commandeDe(entree), Choisies) : bip();

    case Entree::BoutonEsp:
        // The dot button answers every refusal with PointEtBip rather than a plain beep, so the
        // dot is repainted first.
        if (!c.libre)
            return geste(Geste::PointEtBip);
        if (c.shift)
            return c.nbTousMess > 0 ? commande("inco", Toutes) : geste(Geste::PointEtBip);
        return uneSeule(c) ? commande("inco", c.choisies.first()) : geste(Geste::PointEtBip);

    case Entree::TtBloquer:
    case Entree::TtPasser:
    case Entree::VerifListe:
    case Entree::BloquerInc:
        if (!c.libre)
            return bip();
        // These buttons ignore Shift and the selection and always act on all rows.
        return commande(commandeDe(entree), Toutes);

    default:
        // The list keys, handled by toucheListe.
        return toucheListe(entree, c);
    }
}

} // namespace RouteurMess
