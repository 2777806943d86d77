// The program's spell checker: the user's language, else French, else none
// (said once); the user's words in the preferences folder, where it is now;
// a list that cannot be written is reported and its word kept for the run.
#include "core/AppState.h"
#include "platform/SpellChecker.h"
#include "platform/UiServices.h"
#include "util/Orthographe.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

int g_avertissements = 0;
QtMessageHandler g_precedent = nullptr;

void compter(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg && msg.contains(QStringLiteral("spelling")))
        ++g_avertissements;
    g_precedent(type, ctx, msg);
}

QString lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstOrthographe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Orthographe::SetDossiersDictionnaires(platform::SpellChecker::systemFolders());
        Orthographe::Oublier();
    }

    void cleanup()
    {
        Orthographe::Oublier();
    }

    void francaisSinonLaLangueDeLUtilisateur()
    {
        const QStringList langues = Orthographe::Langues();
        QVERIFY(langues.indexOf(QStringLiteral("fr_FR")) >= langues.indexOf(QLocale().name()));
        QCOMPARE(langues.first(), QLocale().name());
        QVERIFY(Orthographe::Verificateur());
    }

    void sansDictionnaireDitUneFois()
    {
        QTemporaryDir vide;
        Orthographe::SetDossiersDictionnaires({vide.path()});
        g_avertissements = 0;
        g_precedent = qInstallMessageHandler(compter);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!Orthographe::Verificateur());
            QVERIFY(!Orthographe::AjouterMot(QStringLiteral("Sordanix")));
            Orthographe::Oublier();
        }
        qInstallMessageHandler(g_precedent);
        QCOMPARE(g_avertissements, 1);
    }

    void motsDansLeDossierDesPreferences()
    {
        platform::UiRecorder ui;
        AppState app;
        QTemporaryDir dossier, nouveau;
        app.DossierPref = dossier.path();
        const QString nom = Orthographe::NomFichMotsPerso.toString();
        QVERIFY(Orthographe::AjouterMot(QStringLiteral("Sordanix")));
        QCOMPARE(lire(dossier.filePath(nom)), QStringLiteral("Sordanix\n"));

        // Started again: the word is right.
        Orthographe::Oublier();
        QVERIFY(Orthographe::Verificateur()->isCorrect(QStringLiteral("Sordanix")));

        // The preferences folder moved (with its files): the list follows.
        QVERIFY(QFile::copy(dossier.filePath(nom), nouveau.filePath(nom)));
        app.DossierPref = nouveau.path();
        QVERIFY(Orthographe::AjouterMot(QStringLiteral("Zorglub")));
        QCOMPARE(lire(nouveau.filePath(nom)), QStringLiteral("Sordanix\nZorglub\n"));
        QCOMPARE(lire(dossier.filePath(nom)), QStringLiteral("Sordanix\n"));

        // A folder that cannot be written: the user is told, the word is
        // right until the program ends.
        app.DossierPref = nouveau.filePath(QStringLiteral("absent"));
        QVERIFY(!Orthographe::AjouterMot(QStringLiteral("Frimousset")));
        QCOMPARE(ui.plainMessages.size(), 1);
        QVERIFY(ui.plainMessages.first().contains(QStringLiteral("« Frimousset »")));
        QVERIFY(Orthographe::Verificateur()->isCorrect(QStringLiteral("Frimousset")));
        QCOMPARE(ui.plainMessages.size(), 1);
    }
};

QTEST_MAIN(TstOrthographe)
#include "tst_orthographe.moc"
