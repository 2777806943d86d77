/*
 * Remembers and switches the help tags of each window kind. The first call of a kind copies every
 * control's tag into that kind's memory, which lasts for the whole run. Later calls either restore
 * or blank all tags, or update one remembered tag and show it. Errors are reported through the
 * plain message box.
 */
#include "ui/common/AideBulles.h"

#include "platform/UiServices.h"

#include <QHash>

namespace {

const QString &enTete()
{
    static const QString t = QStringLiteral("Error ! Please contact the authors, AffMasqHelpTag :");
    return t;
}

// Returns the first control with that key, or -1.
int indexControle(const ControlesBulles &controles, const QString &cle)
{
    for (int i = 0; i < controles.Nombre(); ++i)
        if (controles.Cle(i) == cle)
            return i;
    return -1;
}

// Keys and tags are appended together in control order, so the same index refers to the same
// control in both lists.
void enregistrer(MemoireBulles &memoire, ControlesBulles &controles, bool afficher)
{
    for (int i = 0; i < controles.Nombre(); ++i) {
        memoire.Cles.append(controles.Cle(i));
        memoire.Bulles.append(controles.Bulle(i));
        if (!afficher)
            controles.SetBulle(i, QString());
    }
}

} // namespace

MemoireBulles &MemoireGenre(const QString &genre)
{
    static QHash<QString, MemoireBulles> memoires;
    // A kind asked for the first time gets an empty memory entry.
    return memoires[genre];
}

QString CleControle(const QString &nom, int index)
{
    return index >= 0 ? nom + QString::number(index) : nom;
}

void AffMasqHelpTag(MemoireBulles &memoire, ControlesBulles &controles, const QString &nom,
                    const QString &bulle, bool afficher)
{
    // An empty tag list marks a kind that has not been recorded yet, so a kind whose window has no
    // controls records again at its next call.
    if (memoire.Bulles.isEmpty()) {
        enregistrer(memoire, controles, afficher);
        // A kind without any control that can carry a tag has nothing to
        // remember and nothing to change.
        if (nom.isEmpty() || memoire.Bulles.isEmpty())
            return;
    }

    if (nom.isEmpty()) {
        for (int i = 0; i < controles.Nombre(); ++i) {
            const qsizetype k = memoire.Cles.indexOf(controles.Cle(i));
            // A control whose key was never remembered keeps its tag as it is.
            if (k >= 0)
                controles.SetBulle(i, afficher ? memoire.Bulles.at(k) : QString());
        }
        return;
    }

    // With duplicate keys, only the first remembered entry is updated.
    const qsizetype k = memoire.Cles.indexOf(nom);
    if (k < 0) {
        platform::Ui().PlainMessage(enTete() + QLatin1Char('\n') + nom + QStringLiteral("\niNbre = -1"));
        return;
    }
    // The memory is updated even when this window has no control with that key.
    memoire.Bulles[k] = bulle;
    const int i = indexControle(controles, nom);
    if (i < 0)
        return;
    if (afficher) {
        controles.SetBulle(i, bulle);
    } else {
        // With the option off, the new tag is only stored, and the control is checked to be blank.
        const QString actuelle = controles.Bulle(i);
        if (!actuelle.isEmpty())
            platform::Ui().PlainMessage(enTete() + QLatin1Char('\n') + nom
                                        + QStringLiteral("' helptag should be empty '' :\n'") + actuelle
                                        + QLatin1Char('\''));
    }
}

QString TexteBulleAffiche(const QString &bulle)
{
    QString t = bulle;
    // CR LF is replaced first: "a\r\nb" becomes "a\nb", not "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
