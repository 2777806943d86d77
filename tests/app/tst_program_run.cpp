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
    void startsShowsAndQuitsOnSigtermAfterSaving()
    {
        testsupport::PortableCopy copy;
        QVERIFY(copy.isValid());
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
        QVERIFY2(montree, program.readAllStandardError().constData());
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        const QByteArray err = program.readAllStandardError();
        QVERIFY2(!err.contains("could not be loaded"), err.constData());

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

    // A copy of the program whose resource folder lacks a table, a sound and
    // a picture starts all the same: no box holds up its start (the main
    // window shows), and stderr names each missing file.
    void startsWithMissingResourcesWithoutABox()
    {
        testsupport::PortableCopy copy;
        QVERIFY(copy.isValid());
        const QStringList manquants{"Z_Tab_Dec_Hor.txt", "Msg.wav", "PtitPointRouge.png"};
        for (const QString &f : manquants)
            QVERIFY(QFile::remove(QDir(copy.resourceFolder()).filePath(f)));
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
        // Nothing beside it: a box would be a second window of that title.
        QTest::qWait(500);
        qsizetype fenetres = 0;
        for (const testsupport::FenetreVue &f : testsupport::FenetresVisibles())
            fenetres += f.titre == "Sordane" ? 1 : 0;
        QVERIFY2(fenetres <= 1, "a box stands beside the main window");
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        err += program.readAllStandardError();
        for (const QString &f : manquants)
            QVERIFY2(err.contains("\"" + f.toUtf8() + "\" could not be loaded"), err.constData());
    }
};

QTEST_GUILESS_MAIN(TstProgramRun)
#include "tst_program_run.moc"
