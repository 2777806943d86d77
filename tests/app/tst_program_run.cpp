#include "EcranXcb.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The real program, copied into a temp folder with its own portable
// preferences folder, on a real (virtual) display.
class TstProgramRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Also with a table, a sound and a picture missing from its resource
    // folder: no box holds up or follows its start, stderr names each file.
    void startsShowsAndQuitsOnSigtermAfterSaving_data()
    {
        QTest::addColumn<QStringList>("manquants");
        QTest::newRow("every resource") << QStringList();
        QTest::newRow("resources missing") << QStringList{"Z_Tab_Dec_Hor.txt", "Msg.wav", "PtitPointRouge.png"};
    }
    void startsShowsAndQuitsOnSigtermAfterSaving()
    {
        QFETCH(QStringList, manquants);
        testsupport::PortableCopy copy;
        QVERIFY(copy.isValid());
        for (const QString &f : manquants)
            QVERIFY(QFile::remove(QDir(copy.resourceFolder()).filePath(f)));
        // Preferences with one account: not a first start, so nothing waits
        // for an answer.
        Prefs::PrefsModel m;
        m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        m.Comptes << Prefs::CompteDefaut(QStringLiteral("Compte 1"));
        QFile prefs(QDir(copy.prefsFolder()).filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write(m.Ecrire());
        prefs.close();

        QProcess program;
        program.setProgram(copy.executable());
        program.setWorkingDirectory(copy.folder());
        program.start();
        QVERIFY(program.waitForStarted(5000));
        const bool montree = QTest::qWaitFor([] { return testsupport::FenetreMontree("Sordane", QSize(500, 300)); }, 10000);
        QByteArray err = program.readAllStandardError();
        QVERIFY2(montree, err.constData());
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        // Nothing beside it: a box would be a second window of that title.
        qsizetype fenetres = 0;
        for (const testsupport::FenetreVue &f : testsupport::FenetresVisibles())
            fenetres += f.titre == "Sordane" ? 1 : 0;
        QVERIFY2(fenetres <= 1, "a box stands beside the main window");
        err += program.readAllStandardError();
        if (manquants.isEmpty())
            QVERIFY2(!err.contains("could not be loaded"), err.constData());
        for (const QString &f : manquants)
            QVERIFY2(err.contains("\"" + f.toUtf8() + "\" could not be loaded"), err.constData());

        // A second launch hands over to the running one and ends.
        QProcess second;
        second.setProgram(copy.executable());
        second.setWorkingDirectory(copy.folder());
        second.start();
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(program.state(), QProcess::Running);

        // SIGTERM: the quit sequence saves, then the program ends.
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QDir dossier(copy.prefsFolder());
        for (const char *nom : {"Dico Block Word.txt", "Dico LetPass Word.txt", "Historic Removed Mess.txt",
                                "Sordane Prefs.txt"})
            QVERIFY2(QFileInfo(dossier.filePath(QString::fromLatin1(nom))).isFile(), nom);
        // The preferences were written by this run: they carry its launch date.
        QFile relu(dossier.filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(relu.open(QIODevice::ReadOnly));
        QVERIFY(!relu.readAll().contains("2024-03-05"));
    }
};

QTEST_GUILESS_MAIN(TstProgramRun)
#include "tst_program_run.moc"
