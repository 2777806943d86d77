#pragma once

// The input rules of the account dialogs' fields, without any widget.
//
// A rule runs on every change of its field's text, the program's own
// changes included: it gives the text the field must hold. When that differs
// from what the field holds, the field beeps once and takes it (the rule then
// runs again on it and finds nothing to change).

#include <QString>

namespace ReglesDialogues {

enum class RegleChamp {
    TexteCourt, // server, SMTP user name and password: 60 characters, no line end, NUL or TAB
    Port,       // SMTP port: 0 to 65535, anything else 25 (the account fields' port rule)
    SSLType,    // TLS kind: 1, 3, 4 or 5, anything else 1
    SMTPMode,   // 0 STARTTLS or 1 TLS from the first byte, anything else 1
    Signature,  // 300 characters, line ends kept, no NUL or TAB
    NomCpte,    // account name: 40 characters, no line end, NUL or TAB; blanks kept
};

// The text the field must hold for `texte`.
QString Nettoyer(RegleChamp regle, const QString &texte);

// One run of a rule on a field's text: what the field then holds and whether
// it beeped.
struct Correction {
    QString Texte;
    bool Bip = false;
};
Correction Corriger(RegleChamp regle, const QString &texte);

// The value of a number field (port, TLS kind, mode) as the dialog writes it
// back: the field's text has already been normalised by its rule.
qint64 ValeurChamp(const QString &texte);

// The signature as the dialog writes it back: the area's lines joined with
// the line end the working copy's signature used (CR LF, CR or LF; CR LF when
// it had none), so that a signature the user did not touch comes back equal.
QString SignatureRendue(const QString &lignesArea, const QString &signatureOrigine);

} // namespace ReglesDialogues
