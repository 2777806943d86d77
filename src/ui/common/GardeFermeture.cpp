/*
 * This is a decision table with no widget involved: it turns an EtatGarde into a
 * DecisionFermeture, built mostly from three one-flag helpers. Modal windows depend on
 * DrapMovableModal alone. Every other family first refuses an outside close when it has no close
 * box, then follows its own rules. The main window defers to ReglesApp::Event_CancelClose and maps
 * its issue onto the decision's flags.
 */
#include "ui/common/GardeFermeture.h"

#include "core/RegleQuit.h"

namespace {

DecisionFermeture accepter()
{
    DecisionFermeture d;
    d.Accepter = true;
    return d;
}

DecisionFermeture refuserBip()
{
    DecisionFermeture d;
    d.Bip = true;
    return d;
}

DecisionFermeture armerQuit()
{
    DecisionFermeture d;
    d.ArmerQuit = true;
    return d;
}

QString erreurAppQuitting(const char *routine)
{
    return QStringLiteral("Error ! Please contact the authors.\n") + QLatin1String(routine)
           + QStringLiteral(" : appQuitting should be True !");
}

} // namespace

DecisionFermeture DecisionGarde(GenreGarde genre, const EtatGarde &e)
{
    // This test comes before the close-box test, so a modal window accepts any close once let go.
    // Example: Escape without a cancel button, DrapMovableModal True → beep; after Lacher →
    // accepted.
    if (genre == GenreGarde::Modale)
        return e.DrapMovableModal ? refuserBip() : accepter();

    // Example: the details panel closed with Alt+F4 gives Exterieure with no close box, so a beep
    // and no error box.
    if (e.Origine == OrigineFermeture::Exterieure && !e.CaseFermeture)
        return refuserBip();

    switch (genre) {
    case GenreGarde::Modale:
        break;
    case GenreGarde::Journal:
    case GenreGarde::CompteMess:
        // A confirmed quit closes the window. An unconfirmed quit arms the timer and refuses,
        // since Accepter stays false. Otherwise the window closes only when the interface is free
        // or a run is on.
        if (e.DrapOkQuit)
            return accepter();
        if (e.Origine == OrigineFermeture::QuitApp)
            return armerQuit();
        return (e.DrapMenu || e.RunEnCours) ? accepter() : refuserBip();
    case GenreGarde::Details:
    case GenreGarde::Socket: {
        if (genre == GenreGarde::Socket && e.ResetSocket)
            return accepter();
        if (e.DrapOkQuit)
            return accepter();
        // These windows close only on a confirmed quit, or on a session renewal for Socket. Any
        // other request arms the timer, and one not coming from the quit also carries the error
        // text shown first.
        DecisionFermeture d = armerQuit();
        if (e.Origine != OrigineFermeture::QuitApp)
            d.ErreurInterne = erreurAppQuitting(genre == GenreGarde::Details ? "WinDetails.Close" : "WinSocket.Close");
        return d;
    }
    case GenreGarde::Principale: {
        // The main window's close is the quit sequence's decision.
        ReglesApp::EtatQuit q;
        // Only the quit is told apart; the program's own Close and an outside close both count as
        // Fenetre.
        q.Origine = e.Origine == OrigineFermeture::QuitApp ? ReglesApp::OrigineQuit::QuitApp
                                                           : ReglesApp::OrigineQuit::Fenetre;
        q.DrapOkQuit = e.DrapOkQuit;
        q.PasQuitQdClose = e.PasQuitQdClose;
        q.DrapTimerFVM = e.DrapTimerFVM;
        q.DrapMenu = e.DrapMenu;
        const ReglesApp::DecisionQuit r = ReglesApp::Event_CancelClose(q);
        DecisionFermeture d;
        d.ErreurInterne = r.ErreurInterne;
        switch (r.Issue) {
        case ReglesApp::IssueQuit::Accepter: d.Accepter = true; break;
        case ReglesApp::IssueQuit::ArmerQuit: d.ArmerQuit = true; break;
        case ReglesApp::IssueQuit::Masquer: d.Masquer = true; break;
        case ReglesApp::IssueQuit::Occupe: d.Bip = true; break;
        case ReglesApp::IssueQuit::PremierPas: d.SequenceQuit = true; break;
        }
        return d;
    }
    }
    // Reached only for a genre outside the enum's values.
    return refuserBip();
}
