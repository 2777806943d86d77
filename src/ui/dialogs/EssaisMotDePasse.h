#pragma once

// The start-up password prompt's three tries, without any widget.
//
// The typed text is compared with the stored start-up password ignoring
// letter case. The right password marks the stored one as passed (a TAB in
// front of it, the stored letter case kept). A wrong one before the third
// try asks for the next try with the message that gives its number. The
// third wrong one erases every account's incoming and outgoing password and
// leaves the start-up password as the mark alone. The caller of the prompt
// reads the outcome from the mark (core/ReglesDemarrage.h).

#include "core/FicheCpte.h"

#include <QList>
#include <QPoint>
#include <QString>

namespace ReglesDialogues {

enum class IssueEssai {
    Bon,     // passed: AppPassW is TAB + the stored password
    Reessai, // wrong, another try follows: show Message
    Efface,  // third wrong: AppPassW is TAB alone, the account passwords are empty
};

struct ResultatEssai {
    IssueEssai Issue = IssueEssai::Reessai;
    QString Message; // Reessai: the warning with the number of the next try
};

class EssaisMotDePasse
{
public:
    // The number of the current try: 1 to 3.
    qint16 EssNo() const { return m_essNo; }

    // One press of OK with `saisi` typed. Changes `AppPassW` and `comptes`
    // as the outcome says.
    ResultatEssai Essayer(const QString &saisi, QString &AppPassW, QList<FicheCpte> &comptes);

private:
    qint16 m_essNo = 1;
};

// The prompt's place: 30 pixels below the top of the main window, centred
// over it and kept within the width of the main screen (left edge first).
QPoint PlacementInvite(int mainLeft, int mainTop, int mainWidth, int largeurInvite, int largeurEcran);

} // namespace ReglesDialogues
