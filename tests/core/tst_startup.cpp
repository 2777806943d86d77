/*
 * Runs the application's start-up once against a copy of the resources with one table removed. It
 * checks what StartUp sets before it returns, including the main window, which exists but stays
 * hidden. A later step run from the event loop then shows the window, sets DrapMenu and initProg,
 * and reports the missing file in a plain message box. The singleton App built in main is the one
 * TheApp() returns.
 */
#include "core/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "support/TestEnv.h"
#include "ui/main/WinMain.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

// Start-up runs once per process, so one test walks it in order.
class TstStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startUpKeepsTheWindowHiddenUntilTheEndOfStartUp()
    {
        App *app = TheApp();
        QVERIFY(app);
        QCOMPARE(AppSt(), static_cast<AppState *>(app));

        // A resource folder with one table missing: start-up goes on and says which file.
        QTemporaryDir dir;
        QVERIFY(testsupport::CopyTree(testsupport::ResourceDir(), dir.path()));
        QVERIFY(QFile::remove(dir.filePath("Z_ListeCodeUTF8.txt")));
        Ressources::SetFolder(dir.path());

        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!WinMain::Exists());
        // StartUp returns before its final step, so the checks below see the state in between.
        app->StartUp();

        QCOMPARE(Fncts::DefAppEncod, QByteArray("UTF-8"));
        QCOMPARE(app->DefMailEncod, QByteArray("UTF-16"));
        QVERIFY(WinMain::Exists());
        QVERIFY(!WinMain::Instance()->isVisible());
        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!app->initProg);
        // The day's date is kept without its milliseconds.
        QCOMPARE(app->DateDuJour.time().msec(), 0);
        QCOMPARE(app->FenetrFront, static_cast<QObject *>(WinMain::Instance()));

        // The end of start-up runs from the event loop.
        QTRY_VERIFY(WinMain::Instance()->isVisible());
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(app->initProg);

        // The report box is found by object name, first among the app's children and then among
        // the top-level widgets.
        auto *box = app->findChild<QMessageBox *>(QStringLiteral("PlainMessageBox"));
        if (!box) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PlainMessageBox"))
                    box = qobject_cast<QMessageBox *>(w);
        }
        QVERIFY2(box, "a missing resource file must be reported");
        QVERIFY(box->text().contains(QStringLiteral("Z_ListeCodeUTF8.txt")));
        // The report must name only the removed file, not Bop.wav.
        QVERIFY(!box->text().contains(QStringLiteral("Bop.wav")));
    }
};

int main(int argc, char **argv)
{
    // The file types are set up and the App is built before the slots run, so TheApp() in the slot
    // finds this object.
    FileTypes::_Initialize();
    App app(argc, argv);
    TstStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
