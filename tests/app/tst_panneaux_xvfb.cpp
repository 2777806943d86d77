// The details panel on a real (virtual) display, in the real program: shown
// at start-up when the preferences say so, docked 26 pixels under the main
// window's left edge, following it when it moves and when it grows, keeping
// the offset it is dragged to. Screenshots of the display are saved beside
// the tests (screenshots/).
#include "app/App.h"
#include "core/FileTypes.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/UiServices.h"
#include "prefs/PrefsModel.h"
#include "support/TestEnv.h"
#include "ui/about/WinInfos.h"
#include "ui/history/WinLog.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/WinMain.h"
#include "ui/panels/WinCpteMess.h"
#include "ui/panels/WinDetails.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class TstPanneauxXvfb : public QObject
{
    Q_OBJECT

    WinMain *win() const { return WinMain::Instance(); }

    // Where the panel stands docked at its default place.
    QPoint placeDefaut() const
    {
        const QRect m = win()->geometry();
        return QPoint(m.x(), m.y() + m.height() + 26);
    }

    void photo(const QString &nom)
    {
        const QString dossier = testsupport::BuildDir() + QStringLiteral("/tests/screenshots");
        QVERIFY(QDir().mkpath(dossier));
        QTest::qWait(300); // the last moves drawn
        const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(!p.isNull());
        QVERIFY(p.save(dossier + QLatin1Char('/') + nom, "PNG"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QString prefs = m_dossier.filePath(QStringLiteral("SordanePrefs"));
        QVERIFY(QDir().mkpath(prefs));
        Prefs::PrefsModel m;
        m.DateLaunch = QStringLiteral("2024-03-05 14:07:09");
        m.FenetreWinMain = Prefs::Cadre{120, 60, 700, 500};
        m.AffDetails = true;
        m.AffCpteMess = true;
        m.Comptes << Prefs::CompteDefaut(QStringLiteral("Maison")) << Prefs::CompteDefaut(QStringLiteral("Travail"));
        QFile f(QDir(prefs).filePath(QStringLiteral("Sordane Prefs.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // No frame of the panel yet: it docks at its default place.
        QList<QByteArray> lignes = m.Ecrire().split('\n');
        lignes.removeIf([](const QByteArray &l) { return l.startsWith("Fenetre Details :@:"); });
        QCOMPARE(lignes.size(), m.Ecrire().split('\n').size() - 1);
        f.write(lignes.join('\n'));
        f.close();
        Fncts::DrapMenu = false;
        WinMain::SetLieuxPrefs(m_dossier.path(), QString());
        TheApp()->StartUp();
        QTRY_VERIFY_WITH_TIMEOUT(TheApp()->initProg && Fncts::DrapMenu, 10000);
    }

    void dockeEtSuit()
    {
        QVERIFY(win()->isVisible());
        QTRY_VERIFY(WinDetails::Exists() && WinDetails::Instance()->isVisible());
        WinDetails *d = WinDetails::Instance();
        QVERIFY(win()->BevButtDetails()->Value());
        QVERIFY(WinCpteMess::Ouverte(false));
        QTRY_COMPARE_WITH_TIMEOUT(d->geometry().topLeft(), placeDefaut(), 5000);
        photo(QStringLiteral("details_docked.png"));

        // The main window moves: the panel follows.
        const QRect m = win()->geometry();
        win()->setGeometry(m.x() + 200, m.y() + 40, m.width(), m.height());
        QTRY_COMPARE_WITH_TIMEOUT(win()->geometry().topLeft(), m.topLeft() + QPoint(200, 40), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(d->geometry().topLeft(), placeDefaut(), 5000);
        photo(QStringLiteral("details_follows.png"));

        // It grows 50 pixels: the panel stays 26 pixels under it.
        const QRect m2 = win()->geometry();
        win()->setGeometry(m2.x(), m2.y(), m2.width() + 100, m2.height() + 50);
        QTRY_COMPARE_WITH_TIMEOUT(win()->geometry().size(), m2.size() + QSize(100, 50), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(d->geometry().topLeft(), placeDefaut(), 5000);

        // Dragged beside the main window, the panel keeps that offset.
        win()->setGeometry(50, 200, 700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(win()->geometry(), QRect(50, 200, 700, 500), 5000);
        const QPoint beside(50 + 700 + 10, 300);
        d->setGeometry(QRect(beside, d->size()));
        QTRY_COMPARE_WITH_TIMEOUT(d->geometry().topLeft(), beside, 5000);
        QTest::qWait(200);
        win()->setGeometry(20, 220, 700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(d->geometry().topLeft(), beside + QPoint(-30, 20), 5000);
        photo(QStringLiteral("details_beside.png"));
    }

    // The about window and the history window as they show.
    void autresFenetres()
    {
        TheApp()->HistMessSupp = QStringLiteral("Taille : 2 Ko\r\nDe : Ann <ann@ici.test>\r\nObjet : Essai\r\n\r\n")
                                 + QString(89, QLatin1Char('*')) + QStringLiteral("\r\n");
        MenuBar1::WinLogMenu()->trigger();
        QVERIFY(WinLog::Ouverte());
        QTRY_VERIFY(WinLog::Ouverte()->isVisible());
        photo(QStringLiteral("history.png"));
        bool vu = false;
        QTimer::singleShot(300, this, [&] {
            WinInfos *w = WinInfos::Visible();
            if (!w)
                return;
            vu = true;
            photo(QStringLiteral("about.png"));
            w->BoutonOk()->click();
        });
        MenuBar1::AppleAPropos()->trigger();
        QVERIFY(vu);
    }

private:
    QTemporaryDir m_dossier;
};

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    Ressources::SetFolder(testsupport::ResourceDir());
    TstPanneauxXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panneaux_xvfb.moc"
