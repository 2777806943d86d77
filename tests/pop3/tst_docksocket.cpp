// Where the session window docks beside the main window.
#include "pop3/DockSocket.h"

#include <QTest>

// Registering the two structures lets QTest hold them as columns in placement_data.
Q_DECLARE_METATYPE(MemoireDock)
Q_DECLARE_METATYPE(CadreFen)

class TstDockSocket : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
};

void TstDockSocket::placement_data()
{
    // memoire is the stored dock state before the call, and apres is the state expected after it.
    // Both CadreFen columns are frames given as x, y, width and height: first the main window,
    // then the session window as it stands.
    QTest::addColumn<MemoireDock>("memoire");
    QTest::addColumn<CadreFen>("principale");
    QTest::addColumn<CadreFen>("socket");
    QTest::addColumn<bool>("suivre");
    QTest::addColumn<bool>("posDefaut");
    // x, y and appliquer are the place the session window is expected to get, and whether that
    // place must be applied.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("appliquer");
    QTest::addColumn<MemoireDock>("apres");

    const CadreFen main{100, 100, 800, 660};
    // Trace: 100 + 800 - 64 = 836 lines up the right edges, and 100 + 660 + 26 = 786. The memory
    // then keeps the offset from the main window's corner (836 - 100 = 736, 786 - 100 = 686) and
    // the 800 by 660 size.
    QTest::newRow("first start: right edges aligned, 26 below")
        << MemoireDock{} << main << CadreFen{0, 0, 64, 64} << false << true << 836 << 786 << true
        << MemoireDock{736, 686, 800, 660};
    // The default y is 400 + 660 + 26 = 1086, which puts the bottom below 1080. It becomes 1080 -
    // 64 = 1016, and 1016 - 400 = 616 is stored.
    QTest::newRow("default place below the screen is pulled up")
        << MemoireDock{} << CadreFen{100, 400, 800, 660} << CadreFen{0, 0, 64, 64} << false << true << 836 << 1016
        << true << MemoireDock{736, 616, 800, 660};
    QTest::newRow("saved place partly off the screen comes back")
        << MemoireDock{} << main << CadreFen{-20, 10, 64, 64} << false << false << 0 << 38 << true
        << MemoireDock{-100, -62, 800, 660};
    // 1900 + 64 passes 1920, so x becomes 1920 - 64 = 1856; y stays at 500.
    QTest::newRow("right edge beyond the screen")
        << MemoireDock{} << main << CadreFen{1900, 500, 64, 64} << false << false << 1856 << 500 << true
        << MemoireDock{1756, 400, 800, 660};
    QTest::newRow("dropped where the user dragged it: stays, remembered")
        << MemoireDock{} << main << CadreFen{300, 300, 64, 64} << false << false << 300 << 300 << false
        << MemoireDock{200, 200, 800, 660};
    QTest::newRow("main window moved: follows by the same amount")
        << MemoireDock{200, 200, 800, 660} << CadreFen{150, 120, 800, 660} << CadreFen{300, 300, 64, 64} << true
        << false << 350 << 320 << true << MemoireDock{200, 200, 800, 660};
    // The stored offset 736 in a width of 800 leaves 64 to the right edge. With a width of 1000
    // the same 64 gives 100 + 1000 - 64 = 1036. The memory is not rewritten while following.
    QTest::newRow("docked right, main widened: keeps its distance from the right edge")
        << MemoireDock{736, 686, 800, 660} << CadreFen{100, 100, 1000, 660} << CadreFen{836, 786, 64, 64} << true
        << false << 1036 << 786 << true << MemoireDock{736, 686, 800, 660};
    // Offset 100 keeps x at 200. The height grows too, and y keeps the 26 below the bottom: 100 +
    // 860 + 26 = 986.
    QTest::newRow("docked left, main widened: keeps its distance from the left edge")
        << MemoireDock{100, 686, 800, 660} << CadreFen{100, 100, 1000, 860} << CadreFen{200, 786, 64, 64} << true
        << false << 200 << 986 << true << MemoireDock{100, 686, 800, 660};
    // Half of 799 is 399.5, so offset 400 lies in the right half. It keeps 799 - 400 = 399 from
    // the right edge, giving 100 + 999 - 399 = 700.
    QTest::newRow("odd width: half a pixel counts (right half)")
        << MemoireDock{400, 0, 799, 660} << CadreFen{100, 100, 999, 660} << CadreFen{500, 200, 64, 64} << true
        << false << 700 << 100 << true << MemoireDock{400, 0, 799, 660};
    // Half of 801 is 400.5, so 400 lies in the left half, and x stays at 100 + 400 = 500.
    QTest::newRow("odd width: half a pixel counts (left half)")
        << MemoireDock{400, 0, 801, 660} << CadreFen{100, 100, 1001, 660} << CadreFen{500, 200, 64, 64} << true
        << false << 500 << 100 << true << MemoireDock{400, 0, 801, 660};
    QTest::newRow("alt-drag puts it back at the default place")
        << MemoireDock{200, 200, 800, 660} << main << CadreFen{300, 300, 64, 64} << false << true << 836 << 786
        << true << MemoireDock{736, 686, 800, 660};
}

void TstDockSocket::placement()
{
    QFETCH(MemoireDock, memoire);
    QFETCH(CadreFen, principale);
    QFETCH(CadreFen, socket);
    QFETCH(bool, suivre);
    QFETCH(bool, posDefaut);
    QFETCH(MemoireDock, apres);

    // The screen is 1920 by 1080, as the clamped rows show (1920 - 64 = 1856). memoire is passed
    // in so the call can rewrite it, and the four comparisons check what it left there.
    const PlaceDock p = RePosCalcul(memoire, principale, socket, 1920, 1080, suivre, posDefaut);
    QTEST(int(p.X), "x");
    QTEST(int(p.Y), "y");
    QTEST(p.Appliquer, "appliquer");
    QCOMPARE(memoire.DecL, apres.DecL);
    QCOMPARE(memoire.DecT, apres.DecT);
    QCOMPARE(memoire.MemW, apres.MemW);
    QCOMPARE(memoire.MemH, apres.MemH);
}

QTEST_GUILESS_MAIN(TstDockSocket)
#include "tst_docksocket.moc"
