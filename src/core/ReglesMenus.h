#pragma once

// What the menu items and the main window's controls allow, and which Window
// menu item carries the check mark, as functions of the program's state.
// Nothing is kept: the routines that change an input (the UI-free flag, a run
// flag, a count, a window's visibility) ask again and the windows apply the
// answer, item by item and control by control, found by name.

#include <QList>
#include <QString>

#include <optional>

namespace ReglesApp {

// What the enabling rules read.
struct EtatInterface {
    bool DrapMenu = false;           // the interface is free
    bool BtnReleverMessOn = false;   // a retrieval is on
    bool BtnSupprMessOn = false;     // a purge is on
    qint16 NbSpam = 0;               // rows showing the unwanted state
    qint16 NbTousMess = 0;           // rows of the message list
    bool PasQuitQdClose = false;     // keep running when the main window is closed
    bool MainVisible = false;        // the main window is visible
    bool BevButtAffLog = false;      // the history window's toggle is down
    bool BevButtAffCpteMess = false; // the count window's toggle is down
    bool CheckBoxAutoRel = false;    // the automatic retrieval box is ticked
};

// One item or control by name, and whether it is enabled.
struct EtatActif {
    QString Nom;
    bool Actif = false;
    friend bool operator==(const EtatActif &, const EtatActif &) = default;
};

// Whether `nom` is enabled in `etats`; false when it is not listed.
bool Actif(const QList<EtatActif> &etats, const QString &nom);

// The ten command items of the menu bar, in this order: Fich_Relever,
// Fich_Purger, FichierStop, FichierFermer, AppleAPropos, AppleVMaJ,
// ApplePrefs, WinProgMenu, WinLogMenu, AideAide. The edit items and the quit
// item are not the program's to enable.
QList<EtatActif> Event_EnableMenuItems(const EtatInterface &e);

// What EnableMenuBoutons sets after refreshing the menu items.
struct EtatBoutons {
    // The main window's controls, in the order they are set: BevButtRelever,
    // BevButtPurger, BevButtTouchEsp, BevButtTouchV, BevButtTouchB,
    // BevButtTouchFg, BevButtTouchFd, BevButtRepOutApp, BevButtRepInApp,
    // BevButtVerifListe, BevButtBloquerInc, BevButtTtBloquer, BevButtTtPasser,
    // BevButtSelLapp, TxtAreaSource, EditFieldNbLignCharg, CheckBoxVerifDest,
    // EditFieldBloquer, EditFieldPasser, BevButtBloquerMoins,
    // BevButtBloquerPlus, BevButtPasserMoins, BevButtPasserPlus,
    // CheckBoxLappApPurge, CheckBoxRelApPurge, CheckBoxAutoRel,
    // EdFieldAutoRelDelai, CheckBoxAutoPurg.
    QList<EtatActif> Controles;
    // The Retrieve button of the count window in use; none while the count
    // window's toggle is up (no count window is touched, so none is created).
    std::optional<bool> PushButtRel;
};
EtatBoutons EnableMenuBoutons(const EtatInterface &e);

// The window remembered as front (FenetrFront).
enum class FenetreFront {
    Aucune,     // none: a details panel, session or count window came last
    Principale, // the main window
    Journal,    // the history window
};

struct EtatWinMenu {
    bool initProg = false;      // start-up has finished
    FenetreFront Front = FenetreFront::Aucune;
    bool MainVisible = false;
    bool BevButtAffLog = false; // the history window's toggle is down
};

// The check marks of the Window menu's two items.
struct MarquesWinMenu {
    bool WinProgMenu = false;
    bool WinLogMenu = false;
    friend bool operator==(const MarquesWinMenu &, const MarquesWinMenu &) = default;
};

// The marks to set; none before start-up has finished (the marks are then
// left as they are). At most one item is checked.
std::optional<MarquesWinMenu> CheckWinMenu(const EtatWinMenu &e);

} // namespace ReglesApp
