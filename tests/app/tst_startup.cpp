#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "support/TestEnv.h"
#include "ui/about/WinInfos.h"
#include "ui/main/WinMain.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
        platform::UiRecorder ui;

        // A resource folder with a table, a sound and a picture missing:
        // start-up goes on, with no box for them.
        QTemporaryDir dir;
        QVERIFY(testsupport::CopyTree(testsupport::ResourceDir(), dir.filePath("res")));
        const QStringList manquants{"Z_ListeCodeUTF8.txt", "Bop.wav", "PtitPointVert.png"};
        for (const QString &f : manquants)
            QVERIFY(QFile::remove(dir.filePath("res/" + f)));
        Ressources::SetFolder(dir.filePath("res"));
        // A portable preferences folder, empty: a first start.
        QVERIFY(QDir(dir.path()).mkdir("SordanePrefs"));
        WinMain::SetLieuxPrefs(dir.path(), QString());

        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!WinMain::Exists());
        // A first start shows the about window: its Ok button closes it.
        QTimer apropos;
        connect(&apropos, &QTimer::timeout, this, [] {
            if (WinInfos *w = WinInfos::Visible(); w && w->isVisible())
                w->BoutonOk()->click();
        });
        apropos.start(20);
        app->StartUp();

        QCOMPARE(Fncts::DefAppEncod, QByteArray("UTF-8"));
        QCOMPARE(app->DefMailEncod, QByteArray("UTF-16"));
        QVERIFY(WinMain::Exists());
        QVERIFY(!WinMain::Instance()->isVisible());
        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!app->initProg);
        QCOMPARE(app->DateDuJour.time().msec(), 0);
        QCOMPARE(app->FenetrFront, static_cast<QObject *>(WinMain::Instance()));
        QCOMPARE(app->DossierPref, dir.filePath("SordanePrefs"));

        // The end of start-up runs from the event loop. A first start shows
        // the preferences window, which is answered with its OK.
        QTimer ok;
        int prefsVues = 0;
        connect(&ok, &QTimer::timeout, this, [&prefsVues] {
            QWidget *modale = QApplication::activeModalWidget();
            if (modale && modale->objectName() == QLatin1String("WinPrefs")) {
                ++prefsVues;
                if (auto *b = modale->findChild<QPushButton *>(QStringLiteral("PushButtonOk")))
                    b->click();
            }
        });
        ok.start(50);
        QTRY_VERIFY(WinMain::Instance()->isVisible());
        QTRY_VERIFY(app->initProg);
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(prefsVues, 1);

        // Asked for again (the dot drawn, a sound played): nothing, no box.
        QVERIFY(!Ressources::PtitPointVert());
        QVERIFY(!Ressources::Bop());
        QVERIFY2(ui.plainMessages.isEmpty(), qPrintable(ui.plainMessages.join('\n')));
        QVERIFY(ui.dialogs.size() <= 1); // the purge warning of a first start, nothing else
        for (const auto &d : std::as_const(ui.dialogs))
            for (const QString &f : manquants)
                QVERIFY2(!d.message.contains(f), qPrintable(d.message));
    }
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    TstStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
