#include "ui/common/GardeFermeture.h"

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
    if (genre == GenreGarde::Modale)
        return e.DrapMovableModal ? refuserBip() : accepter();

    if (e.Origine == OrigineFermeture::Exterieure && !e.CaseFermeture)
        return refuserBip();

    switch (genre) {
    case GenreGarde::Modale:
        break;
    case GenreGarde::Journal:
    case GenreGarde::CompteMess:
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
        DecisionFermeture d = armerQuit();
        if (e.Origine != OrigineFermeture::QuitApp)
            d.ErreurInterne = erreurAppQuitting(genre == GenreGarde::Details ? "WinDetails.Close" : "WinSocket.Close");
        return d;
    }
    case GenreGarde::Principale: {
        if (e.DrapOkQuit) {
            DecisionFermeture d = accepter();
            if (e.Origine != OrigineFermeture::QuitApp)
                d.ErreurInterne = QStringLiteral("Error ! Please contact the authors.\nThe application should be quitting!");
            return d;
        }
        if (e.Origine == OrigineFermeture::QuitApp)
            return armerQuit();
        if (e.PasQuitQdClose && !e.DrapTimerFVM) {
            DecisionFermeture d;
            d.Masquer = true;
            return d;
        }
        if (!e.DrapMenu)
            return refuserBip();
        DecisionFermeture d;
        d.SequenceQuit = true;
        return d;
    }
    }
    return refuserBip();
}
