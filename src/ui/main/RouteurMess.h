#pragma once

// What the clicks, keys and buttons of the message list do, without any
// widget: an input, the modifier keys held, whether the interface is free
// and how many messages are listed and selected give a state command with
// its rows, a message to show, a beep, or nothing. The main window asks the
// router and carries out its answer.
//
//   input                          command   rows
//   space                          "inco"    Shift: all; else the selected
//   left arrow                     "connu"   idem
//   right arrow, Backspace, Delete "spam"    idem
//   "V", "B" (either case)         "vrif", "insp"  idem
//   up / down arrow                shows the row above / below (App.SelLignListe)
//   double click                   "inco"    the one selected row
//   "→" "←" "V" "B" buttons        "spam" "connu" "vrif" "insp": Shift all, else the selected
//   " " over the dot               "inco"    Shift all, else the one selected row
//   the four buttons of "Filtres"  "spam" "connu" "vrif" "insp" on all rows
//
// List keys and clicks act only while the interface is free (else a beep);
// a list key with Ctrl held, or on an empty list, is left to the list.

#include <QList>
#include <QString>

namespace RouteurMess {

enum class Entree {
    // keys in the list
    Espace,
    FlecheGauche,
    FlecheDroite,
    Retour,   // Backspace
    Supprimer, // Delete
    ToucheV,
    ToucheB,
    FlecheHaut,
    FlecheBas,
    AutreTouche,
    // the mouse in the list
    Clic,
    DoubleClic,
    // the buttons under the message text and over the dot
    BoutonFd, // "→"
    BoutonFg, // "←"
    BoutonV,
    BoutonB,
    BoutonEsp, // " " over the state dot
    // the buttons of the "Filtres" page
    TtBloquer,
    TtPasser,
    VerifListe,
    BloquerInc,
};

// The input a key of the list is (Qt key code and its text).
Entree DeTouche(int cleQt, const QString &texte);

struct Contexte {
    bool libre = true;      // DrapMenu
    int nbTousMess = 0;     // NbTousMess
    QList<int> choisies;    // the selected rows among 0 … NbTousMess - 1, ascending
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool contextuel = false; // a click of the contextual (right) button
    int ligne = -1;          // the clicked row
};

enum class Geste {
    Rien,       // nothing: the control's own handling goes on
    Bip,        // one beep, nothing changes
    Commande,   // WinMain.RevertMessages(portee, commande)
    Montrer,    // WinMain.ClicMessage(ligne, source, alternatif)
    PointEtBip, // the dot repainted, then one beep
};

struct Decision {
    Geste geste = Geste::Rien;
    QString commande;        // "spam", "inco", "connu", "insp" or "vrif"
    int portee = 0;          // a row, LignesToutes (-1) or LignesChoisies (-2)
    int ligne = -1;          // the row to show
    bool source = false;     // show the message's source (Alt)
    bool alternatif = false; // the other form (Ctrl, or a contextual click)

    bool operator==(const Decision &) const = default;
};

Decision Router(Entree entree, const Contexte &contexte);

} // namespace RouteurMess
