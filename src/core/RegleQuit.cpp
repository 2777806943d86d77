/*
 * Turns a snapshot of the quit state into decisions. Event_CancelClose picks the close's outcome
 * and the saves to run, NoterSauvegarde keeps the running list of unsaved files, and
 * TimerQuit_Action says what the quit timer does.
 */
#include "core/RegleQuit.h"

namespace ReglesApp {

DecisionQuit Event_CancelClose(const EtatQuit &e)
{
    DecisionQuit d;
    // A confirmed quit is always accepted; a plain window close arriving at that point also
    // carries an internal-error text.
    if (e.DrapOkQuit) {
        d.Issue = IssueQuit::Accepter;
        if (e.Origine == OrigineQuit::Fenetre)
            d.ErreurInterne = QStringLiteral("Error ! Please contact the authors.\nThe application should be quitting!");
        return d;
    }
    if (e.Origine != OrigineQuit::Fenetre) {
        d.Issue = IssueQuit::ArmerQuit;
        // e.g. a system quit with DrapMenu false and initProg true gives ArmerQuit with {Dicos,
        // Hist}, while the same quit with the interface free saves nothing here.
        if (e.Origine == OrigineQuit::Systeme && !e.DrapMenu && e.initProg)
            d.Sauvegardes = {Sauvegarde::Dicos, Sauvegarde::Hist};
        return d;
    }
    if (e.PasQuitQdClose && !e.DrapTimerFVM) {
        d.Issue = IssueQuit::Masquer;
        return d;
    }
    if (!e.DrapMenu) {
        d.Issue = IssueQuit::Occupe;
        return d;
    }
    d.Issue = IssueQuit::PremierPas;
    if (e.initProg) {
        d.Sauvegardes.append(Sauvegarde::Dicos);
        if (e.BevButtAffLog)
            d.Sauvegardes.append(Sauvegarde::FermerWinLog);
        d.Sauvegardes.append(Sauvegarde::FermerCpteMess);
        d.Sauvegardes.append(Sauvegarde::Hist);
        d.Sauvegardes.append(Sauvegarde::Prefs);
    }
    return d;
}

void NoterSauvegarde(QStringList &nonSauves, const BilanSauvegarde &bilan)
{
    // Removing the tried files before re-adding the failures moves a file that failed again to the
    // end: ["a","b"] with Echoues ["a"] gives ["b","a"].
    for (const QStringList *essayes : {&bilan.Ecrits, &bilan.Echoues})
        for (const QString &f : *essayes)
            nonSauves.removeAll(f);
    for (const QString &f : bilan.Echoues)
        if (!nonSauves.contains(f))
            nonSauves.append(f);
}

ActionTimerQuit TimerQuit_Action(bool DrapOkQuit)
{
    return DrapOkQuit ? ActionTimerQuit::QuitterApp : ActionTimerQuit::FermerMainPropre;
}

} // namespace ReglesApp
