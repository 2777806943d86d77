#include "util/Orthographe.h"

#include "core/AppState.h"
#include "platform/SpellChecker.h"
#include "platform/UiServices.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QDir>
#include <QLocale>

#include <memory>

namespace Orthographe {

namespace {

struct Etat {
    std::unique_ptr<platform::SpellChecker> verificateur;
    bool essaye = false;
    bool aucunDit = false;
    QStringList dossiers = platform::SpellChecker::systemFolders();
};

Etat &etat()
{
    static Etat e;
    return e;
}

// The file of the user's words in the current preferences folder; empty
// while there is none.
QString fichierMotsPerso()
{
    const AppState *app = AppSt();
    if (!app || app->DossierPref.isEmpty())
        return QString();
    return QDir(app->DossierPref).filePath(NomFichMotsPerso.toString());
}

} // namespace

QStringList Langues()
{
    QStringList out;
    const QString locale = QLocale().name();
    out << locale << locale.section(QLatin1Char('_'), 0, 0) << QStringLiteral("fr_FR") << QStringLiteral("fr");
    out.removeDuplicates();
    return out;
}

platform::SpellChecker *Verificateur()
{
    Etat &e = etat();
    if (!e.essaye) {
        e.essaye = true;
        // A dictionary in an encoding that cannot be read is said and passed
        // over for the next language's.
        e.verificateur = platform::SpellChecker::openFirst(Langues(), e.dossiers, fichierMotsPerso());
        if (!e.verificateur && !e.aucunDit) {
            e.aucunDit = true;
            qWarning().noquote() << QStringLiteral("No usable spelling dictionary for %1 in %2: spelling is not "
                                                   "checked.")
                                        .arg(Langues().join(QStringLiteral(", ")),
                                             e.dossiers.join(QStringLiteral(", ")));
        }
    }
    return e.verificateur.get();
}

bool EstCharge()
{
    return etat().verificateur != nullptr;
}

bool AjouterMot(const QString &mot)
{
    platform::SpellChecker *v = Verificateur();
    if (!v)
        return false;
    // The preferences folder may have moved since the checker was loaded.
    const QString fichier = fichierMotsPerso();
    if (!fichier.isEmpty() && fichier != v->personalList() && !v->personalListUnreadable())
        v->setPersonalList(fichier);
    if (v->addToPersonal(mot))
        return true;
    // Not a word at all: nothing to tell.
    if (!v->personalWords().contains(mot.trimmed()))
        return false;
    platform::Ui().PlainMessage(
        Fncts::FracJoindre(Localisation::Txt_DicoPersoNonEnregistre(), {mot.trimmed(), QDir::toNativeSeparators(v->personalList())}));
    return false;
}

void SetDossiersDictionnaires(const QStringList &dossiers)
{
    etat().dossiers = dossiers;
}

void Oublier()
{
    Etat &e = etat();
    e.verificateur.reset();
    e.essaye = false;
}

} // namespace Orthographe
