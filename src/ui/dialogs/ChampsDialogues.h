#pragma once

// What the account dialogs' windows share: their fields bound to the input
// rules (ui/dialogs/ReglesChamps.h) and the hidden overlay label every window
// of the program carries.

#include "ui/dialogs/ReglesChamps.h"

#include <functional>

class QLineEdit;
class QTextEdit;
class QWidget;
class MembresFenetre;
class StaticText;

namespace Dialogues {

// Runs `regle` on every change of the field's text, the program's own
// changes included: a text the rule cleans is replaced, with one beep. Then
// `apres` (when given) runs with the text the field holds.
void LierRegle(QLineEdit *champ, ReglesDialogues::RegleChamp regle,
               std::function<void(const QString &)> apres = {});
void LierRegle(QTextEdit *area, ReglesDialogues::RegleChamp regle);

// Puts a value into a field under its rule: a value the rule cleans is
// corrected with one beep, as if it had been typed (a field whose length is
// capped would otherwise cut it silently).
void Remplir(QLineEdit *champ, ReglesDialogues::RegleChamp regle, const QString &valeur);

// The overlay label "LabBlockUI": element 0, invisible, red "UI" at 0,0,
// 16 x 16, last in the keyboard order (`tab`), and its element 1, an
// invisible copy; both captions are then blank and a click on either beeps.
// Nothing shows them.
void AjouterLabBlockUI(MembresFenetre &membres, QWidget *fenetre, int tab);
// The element `index` of the window's overlay label, or null.
StaticText *LabBlockUI(const MembresFenetre &membres, int index);

} // namespace Dialogues
