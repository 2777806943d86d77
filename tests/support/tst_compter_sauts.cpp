// The wrapper every Qt Test runs through gives CTest its verdict from what
// the test reported: a run that reported nothing proved nothing.

#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// What a Qt Test prints last, with `skipped` rows skipped.
QString Totaux(int passed, int failed, int skipped)
{
    return QStringLiteral("Totals: %1 passed, %2 failed, %3 skipped, 0 blacklisted, 12ms").arg(passed).arg(failed).arg(
        skipped);
}

} // namespace

class TstCompterSauts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is a stand-in test, a shell script: the wrapper appends
    // "-o -,txt -o <file>,txt", so "${4%,txt}" is the file it reads the
    // totals from. `fichier` is written there, `sortie` on the standard
    // output, then the script exits with `code`.
    void verdict_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("attendu");
        const QString passe = Totaux(5, 0, 0);
        QTest::newRow("prints nothing, exits 0: failed") << QString() << QString() << 0 << 1;
        QTest::newRow("totals on the output but not in the file (another format): failed")
            << QString() << passe << 0 << 1;
        QTest::newRow("output cut before the totals: failed")
            << QStringLiteral("PASS   : Tst::a()") << QString() << 0 << 1;
        QTest::newRow("all rows passed: passed") << passe << QString() << 0 << 0;
        QTest::newRow("some rows skipped: skipped") << Totaux(3, 0, 2) << QString() << 0 << 77;
        QTest::newRow("two runs' totals in one file: failed")
            << passe + QLatin1Char('\n') + passe << QString() << 0 << 1;
        QTest::newRow("exits 0 with a failure counted: failed") << Totaux(4, 1, 0) << QString() << 0 << 1;
        QTest::newRow("fails: its own status") << Totaux(4, 1, 0) << QString() << 1 << 1;
        QTest::newRow("crashes: its own status") << QString() << QString() << 134 << 134;
        QTest::newRow("exits 77 (77 failures): failed, not skipped") << Totaux(0, 77, 0) << QString() << 77 << 1;
    }
    void verdict()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, sortie);
        QFETCH(int, code);
        QFETCH(int, attendu);
        const QString source = qEnvironmentVariable("SORDANE_SOURCE_DIR");
        const QString enveloppe = source + QStringLiteral("/tests/support/compter-sauts.sh");
        QVERIFY2(QFileInfo(enveloppe).isExecutable(), qPrintable(enveloppe));
        const QString script = QStringLiteral(
            "[ -n \"$F\" ] && printf '%s\\n' \"$F\" > \"${4%,txt}\"\n"
            "[ -n \"$S\" ] && printf '%s\\n' \"$S\"\n"
            "exit \"$C\"\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("F"), fichier);
        env.insert(QStringLiteral("S"), sortie);
        env.insert(QStringLiteral("C"), QString::number(code));
        p.setProcessEnvironment(env);
        p.start(enveloppe, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, QStringLiteral("stand-in")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QByteArray erreurs = p.readAllStandardError();
        QVERIFY2(p.exitCode() == attendu, erreurs.constData());
        // A verdict that differs from the test's own status says why.
        if (attendu != code)
            QVERIFY(erreurs.startsWith("compter-sauts: "));
    }
};

QTEST_GUILESS_MAIN(TstCompterSauts)
#include "tst_compter_sauts.moc"
