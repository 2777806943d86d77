/*
 * Checks AppState in two steps: a fresh instance becomes the one AppSt() returns and starts with
 * false flags, zero numbers, empty strings and arrays already sized, and SetSavedDefaults then
 * puts in the stored default values. The second test seeds the current date and the
 * saved-parameter list first, because the defaults copy that date and reset those parameters to
 * three empty strings.
 */
#include "core/AppState.h"
#include "core/Validateurs.h"

#include <QTest>

class TstAppState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void constructionGivesZeroValues()
    {
        AppState s;
        QCOMPARE(AppSt(), &s);
        QVERIFY(!s.AffHelpTag && !s.MotsGras && !s.WMvisible && !s.initProg && !s.DrapOkQuit);
        QCOMPARE(s.HistMaxTaille, 0);
        QVERIFY(s.MailAppPath.isEmpty());
        // The arrays have their sizes before anything writes them.
        QCOMPARE(s.WinMessC, QList<qint16>({0, 0, 0, 0}));
        QCOMPARE(s.MemParamSauv.size(), 3);
        QVERIFY(s.MemParamSauv.join(QString()).isEmpty());
    }

    void savedDefaults()
    {
        AppState s;
        s.DateDuJour = QDateTime(QDate(2026, 12, 12), QTime(8, 30, 15));
        s.MemParamSauv = QStringList({"True", "1,2,3,4", "5,6,7,8"});
        s.SetSavedDefaults();
        QVERIFY(s.AffHelpTag);
        QVERIFY(s.MotsGras);
        QVERIFY(!s.PasQuitQdClose);
        QVERIFY(s.AutoActivWin);
        QVERIFY(!s.AutoHideWin);
        QVERIFY(s.QueSiNouvMess);
        QVERIFY(!s.AutoCheckUpdt);
        QVERIFY(s.AppPassW.isEmpty());
        QVERIFY(!s.UtilTroussAcces);
        QVERIFY(s.WMvisible);
        QCOMPARE(s.MailAppPath, ReglesApp::MailAppParDefaut());
        QCOMPARE(s.HistMaxTaille, 200);
        QCOMPARE(s.HistEncIndex, qint16(0));
        // DateDerLaunch takes the DateDuJour set just before.
        QCOMPARE(s.DateDerLaunch, s.DateDuJour);
        QCOMPARE(s.WLogL, qint16(-1));
        QCOMPARE(s.WLogT, qint16(-1));
        QCOMPARE(s.WLogW, qint16(0));
        QCOMPARE(s.WLogH, qint16(0));
        QCOMPARE(s.WCpteMessL, qint16(-1));
        QCOMPARE(s.WCpteMessH, qint16(-1));
        QCOMPARE(s.WinMessC, QList<qint16>({-1, -1, 500, 540}));
        QCOMPARE(s.MemParamSauv, QStringList(3));
    }
};

QTEST_GUILESS_MAIN(TstAppState)
#include "tst_appstate.moc"
