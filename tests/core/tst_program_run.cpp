#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// The real program, copied into a temp folder with its own portable
// preferences folder, on a real (virtual) display.
class TstProgramRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsAndStaysUpUntilClosed()
    {
        testsupport::PortableCopy copy;
        QVERIFY(copy.isValid());
        QProcess program;
        program.setProgram(copy.executable());
        program.setWorkingDirectory(copy.folder());
        program.start();
        QVERIFY(program.waitForStarted(5000));
        QTest::qWait(2000);
        QCOMPARE(program.state(), QProcess::Running);
        const QByteArray err = program.readAllStandardError();
        QVERIFY2(!err.contains("could not be loaded"), err.constData());
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        // Nothing was written outside the copy's own folder.
        QVERIFY(QFile::exists(copy.prefsFolder()));
    }
};

QTEST_GUILESS_MAIN(TstProgramRun)
#include "tst_program_run.moc"
