/*
 * Computes enabling and check marks as pure functions of an EtatInterface or EtatWinMenu snapshot.
 * The results are lists of name and state pairs that the windows look up by name, Actif reading
 * one entry. Nothing is stored between calls, so every change of an input needs a new call.
 */
#include "core/ReglesMenus.h"

namespace ReglesApp {

bool Actif(const QList<EtatActif> &etats, const QString &nom)
{
    // The first matching entry wins, so a duplicated name takes its first state; an unlisted name
    // reads as disabled.
    for (const EtatActif &e : etats)
        if (e.Nom == nom)
            return e.Actif;
    return false;
}

QList<EtatActif> Event_EnableMenuItems(const EtatInterface &e)
{
    // run is true while either a retrieval or a purge is on, and FichierStop is enabled exactly
    // then.
    const bool run = e.BtnReleverMessOn || e.BtnSupprMessOn;
    const bool libre = e.DrapMenu;
    // Closing needs a window to close: the main window when it is shown, or
    // the history window. During a run only a close that merely hides the
    // main window can go through.
    const bool fermer = (libre || (e.PasQuitQdClose && run)) && (e.MainVisible || e.BevButtAffLog);
    return {
        {QStringLiteral("Fich_Relever"), libre},
        {QStringLiteral("Fich_Purger"), libre && e.NbSpam > 0},
        {QStringLiteral("FichierStop"), run},
        {QStringLiteral("FichierFermer"), fermer},
        {QStringLiteral("AppleAPropos"), libre},
        {QStringLiteral("AppleVMaJ"), libre},
        {QStringLiteral("ApplePrefs"), libre},
        {QStringLiteral("WinProgMenu"), libre || run},
        {QStringLiteral("WinLogMenu"), libre || run},
        {QStringLiteral("AideAide"), libre},
    };
}

EtatBoutons EnableMenuBoutons(const EtatInterface &e)
{
    const bool libre = e.DrapMenu;
    // The message-list tools need rows to act on: with NbTousMess 0 they stay disabled even when
    // the interface is free.
    const bool lignes = libre && e.NbTousMess > 0;
    EtatBoutons b;
    b.Controles = {
        // The two run buttons stay enabled during their own run: they stop it.
        {QStringLiteral("BevButtRelever"), libre || e.BtnReleverMessOn},
        {QStringLiteral("BevButtPurger"), (libre && e.NbSpam > 0) || e.BtnSupprMessOn},
        {QStringLiteral("BevButtTouchEsp"), lignes},
        {QStringLiteral("BevButtTouchV"), lignes},
        {QStringLiteral("BevButtTouchB"), lignes},
        {QStringLiteral("BevButtTouchFg"), lignes},
        {QStringLiteral("BevButtTouchFd"), lignes},
        {QStringLiteral("BevButtRepOutApp"), lignes},
        {QStringLiteral("BevButtRepInApp"), libre},
        {QStringLiteral("BevButtVerifListe"), lignes},
        {QStringLiteral("BevButtBloquerInc"), lignes},
        {QStringLiteral("BevButtTtBloquer"), lignes},
        {QStringLiteral("BevButtTtPasser"), lignes},
        {QStringLiteral("BevButtSelLapp"), libre},
        {QStringLiteral("TxtAreaSource"), libre},
        {QStringLiteral("EditFieldNbLignCharg"), libre},
        {QStringLiteral("CheckBoxVerifDest"), libre},
        {QStringLiteral("EditFieldBloquer"), libre},
        {QStringLiteral("EditFieldPasser"), libre},
        {QStringLiteral("BevButtBloquerMoins"), libre},
        {QStringLiteral("BevButtBloquerPlus"), libre},
        {QStringLiteral("BevButtPasserMoins"), libre},
        {QStringLiteral("BevButtPasserPlus"), libre},
        {QStringLiteral("CheckBoxLappApPurge"), libre},
        {QStringLiteral("CheckBoxRelApPurge"), libre},
        {QStringLiteral("CheckBoxAutoRel"), libre},
        {QStringLiteral("EdFieldAutoRelDelai"), libre},
        {QStringLiteral("CheckBoxAutoPurg"), libre && e.CheckBoxAutoRel},
    };
    // With the toggle down, the Retrieve button follows DrapMenu alone, unlike BevButtRelever,
    // which also stays enabled during its own run.
    if (e.BevButtAffCpteMess)
        b.PushButtRel = libre;
    return b;
}

std::optional<MarquesWinMenu> CheckWinMenu(const EtatWinMenu &e)
{
    // nullopt means leave the marks as they are, unlike an all-false MarquesWinMenu, which clears
    // both.
    if (!e.initProg)
        return std::nullopt;
    MarquesWinMenu m;
    // The history window takes the mark only when it is the one remembered as front; with Front
    // Principale but the main window hidden, both marks come back false.
    if (e.BevButtAffLog && e.Front == FenetreFront::Journal)
        m.WinLogMenu = true;
    else if (e.Front == FenetreFront::Principale && e.MainVisible)
        m.WinProgMenu = true;
    return m;
}

} // namespace ReglesApp
