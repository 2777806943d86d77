/*
 * Binds line fields and text areas to input rules, and builds a window's pair of overlay labels
 * through the window's member list. Each binding corrects the text in place on every change.
 * Remplir fills a field through the same correction.
 */
#include "ui/dialogs/ChampsDialogues.h"

#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/common/MembresFenetre.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace Dialogues {

using ReglesDialogues::Corriger;
using ReglesDialogues::Correction;
using ReglesDialogues::RegleChamp;

void LierRegle(QLineEdit *champ, RegleChamp regle, std::function<void(const QString &)> apres)
{
    // The field is the connection's context, so the binding goes away with the field.
    QObject::connect(champ, &QLineEdit::textChanged, champ, [champ, regle, apres](const QString &texte) {
        const Correction c = Corriger(regle, texte);
        if (c.Bip) {
            platform::Ui().Beep();
            const int curseur = champ->cursorPosition();
            // Runs this rule again, which finds nothing more to change.
            champ->setText(c.Texte);
            // The caret keeps its place, clamped to the corrected text's length. apres is skipped
            // in this run, since the inner run for the corrected text calls it with that text.
            champ->setCursorPosition(std::min<int>(curseur, int(c.Texte.size())));
            return;
        }
        if (apres)
            apres(texte);
    });
}

void LierRegle(QTextEdit *area, RegleChamp regle)
{
    QObject::connect(area, &QTextEdit::textChanged, area, [area, regle] {
        const Correction c = Corriger(regle, area->toPlainText());
        if (!c.Bip)
            return;
        platform::Ui().Beep();
        const int curseur = area->textCursor().position();
        // setPlainText fires textChanged, so the rule runs once more on the corrected text.
        area->setPlainText(c.Texte);
        QTextCursor t = area->textCursor();
        // A document always ends with a paragraph separator, so characterCount() - 1 is the last
        // position a cursor may take.
        t.setPosition(std::min<int>(curseur, int(area->document()->characterCount()) - 1));
        area->setTextCursor(t);
    });
}

void Remplir(QLineEdit *champ, RegleChamp regle, const QString &valeur)
{
    const Correction c = Corriger(regle, valeur);
    if (c.Bip)
        platform::Ui().Beep();
    // The field gets the corrected text even when nothing was cleaned, and a rule bound with
    // LierRegle then runs on it as well.
    champ->setText(c.Texte);
}

namespace {

StaticText *nouveauLabBlockUI(const QString &texte)
{
    auto *l = new StaticText(texte);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #FF0000;"));
    l->setVisible(false);
    l->MouseDown = [](int, int) {
        platform::Ui().Beep();
        return false;
    };
    return l;
}

} // namespace

void AjouterLabBlockUI(MembresFenetre &membres, QWidget *fenetre, int tab)
{
    const Bornes b{0, 0, 16, 16};
    // Locked on left and top only, both labels keep their place at 0,0 through every resize.
    // Indexes 0 and 1 are what LabBlockUI looks them up by.
    StaticText *zero = membres.Controle(nouveauLabBlockUI(QStringLiteral("UI")), fenetre, QStringLiteral("LabBlockUI"),
                                        GenreControle::Label, b, Verrou::L | Verrou::T, tab, 0);
    zero->hide();
    // Its opening: the copy that stands for it, both blank.
    StaticText *un = membres.Controle(nouveauLabBlockUI(QStringLiteral(" ")), fenetre, QStringLiteral("LabBlockUI1"),
                                      GenreControle::Label, b, Verrou::L | Verrou::T, tab, 1);
    un->hide();
    // Element 0 keeps "UI" until its copy exists, then goes blank too.
    zero->setText(QStringLiteral(" "));
}

StaticText *LabBlockUI(const MembresFenetre &membres, int index)
{
    // Any index other than 0 looks under "LabBlockUI1", so only 0 and 1 can find a label; a member
    // that is not a StaticText also gives null.
    const QString nom = index == 0 ? QStringLiteral("LabBlockUI") : QStringLiteral("LabBlockUI1");
    return qobject_cast<StaticText *>(membres.Objet(nom, index));
}

} // namespace Dialogues
