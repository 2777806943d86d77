// The row store of the message list: what a Qt model wrapping it is told.

#include "classify/LignesMess.h"
#include "classify/TriMess.h"

#include <QSignalSpy>
#include <QTest>

class TstLignesMess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cles()
    {
        // CleEtat gives a state's key; a code without one, as 3 here, gives an empty string.
        QCOMPARE(CleEtat(EtatSpam), QStringLiteral("spam"));
        QCOMPARE(CleEtat(3), QString());
        // CodeEtat ignores letter case, and an empty key gives -1.
        QCOMPARE(CodeEtat(QStringLiteral("CONNU")), qint16(EtatConnu));
        QCOMPARE(CodeEtat(QString()), qint16(-1));
    }

    void notifications()
    {
        LignesMess l;
        QSignalSpy ajout(&l, &LignesMess::Appended);
        QSignalSpy cellules(&l, &LignesMess::CellsChanged);
        QSignalSpy selection(&l, &LignesMess::SelectionChanged);
        QSignalSpy reset(&l, &LignesMess::Reset);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(l.AddRow(), i);
        QCOMPARE(ajout.count(), 4);
        // Appended carries the first and last new row, here both 3 for the fourth row.
        QCOMPARE(ajout.at(3), (QVariantList{3, 3}));

        QVERIFY(l.SetEtat(2, EtatSpam));
        QCOMPARE(l.Cell(2, ColEtat), QStringLiteral("spam"));
        QCOMPARE(l.RowPicture(2), qint16(EtatSpam));
        // CellsChanged carries first row, last row, first column, last column; setting a state
        // also touches the dot column, so the range runs from ColPoint to ColEtat.
        QCOMPARE(cellules.takeFirst(), (QVariantList{2, 2, int(ColPoint), int(ColEtat)}));
        // An unknown state code is refused without a signal.
        QVERIFY(!l.SetEtat(2, 7));
        QCOMPARE(cellules.count(), 0);

        // Grouped: one signal covering every change.
        {
            // While the Lot lives, changes are held back; its destruction emits one CellsChanged
            // over the smallest rectangle around them all and one SelectionChanged over the
            // selected rows.
            LignesMess::Lot lot(l);
            l.SetCell(1, ColEtatCalc, "inco");
            l.SetCell(3, ColDe, "x");
            l.SetSelected(0, true);
            l.SetSelected(3, true);
            QCOMPARE(cellules.count(), 0);
        }
        QCOMPARE(cellules.takeFirst(), (QVariantList{1, 3, int(ColDe), int(ColEtatCalc)}));
        QCOMPARE(selection.takeFirst(), (QVariantList{0, 3}));
        QCOMPARE(l.FirstSelected(), 0);
        QCOMPARE(l.LastSelected(), 3);
        // With rows 0 and 3 selected, an argument of 3 gives 0, so row 3 itself is not counted.
        QCOMPARE(l.LastSelected(3), 0);

        l.DeleteAllRows();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(l.ListCount(), 0);
        QCOMPARE(l.Cell(0, ColNo), QString());
    }

    void tri()
    {
        LignesMess l;
        const QStringList numeros{"2", "10", "1"};
        const QStringList objets{"b", "a", "b"};
        for (int i = 0; i < 3; ++i) {
            const int r = l.AddRow();
            l.SetCell(r, ColNo, numeros.at(i));
            l.SetCell(r, ColObjet, objets.at(i));
        }
        l.SetSelected(1, true);
        QSignalSpy trie(&l, &LignesMess::Sorted);
        l.Sort(); // by "No", numbers as numbers
        QCOMPARE(l.Cell(0, ColNo), QStringLiteral("1"));
        QCOMPARE(l.Cell(2, ColNo), QStringLiteral("10"));
        QVERIFY(l.Selected(2)); // the flag travels with its row
        // Sorted carries, for each old row, its new position: the rows holding 2, 10 and 1 land at
        // 1, 2 and 0.
        QCOMPARE(trie.at(0).at(0).value<QList<int>>(), (QList<int>{1, 2, 0}));

        // Descending on "Objet"; equal cells keep the order of their numbers.
        l.SetSortedColumn(ColObjet);
        l.SetColumnSortDirection(ColObjet, -1);
        l.Sort();
        // Objet b, b, a descending puts the two b rows first, and between them No 2 comes before
        // No 1: the tie on No turns with the direction.
        QCOMPARE(l.Cell(0, ColNo), QStringLiteral("2"));
        QCOMPARE(l.Cell(1, ColNo), QStringLiteral("1"));
        QCOMPARE(l.Cell(2, ColNo), QStringLiteral("10"));

        // The window's own rule through the hook.
        l.SetCompareRows([&l](const TriMess::ClesTri &, int a, int b, int) {
            // The hook ignores its keys and column and orders by the length of the No text, so 10,
            // the only two-character number, goes last.
            return int(l.Cell(a, ColNo).size() - l.Cell(b, ColNo).size());
        });
        l.SetColumnSortDirection(ColObjet, 1);
        l.Sort();
        QCOMPARE(l.Cell(2, ColNo), QStringLiteral("10"));
    }

    void clicEntete_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("direction");
        // The list is sorted descending by "Objet", "De" was last ascending.
        QTest::newRow("the sorted column turns") << int(ColObjet) << 1;
        QTest::newRow("another column keeps its direction") << int(ColDe) << 1;
        QTest::newRow("the No column, never set") << int(ColNo) << 1;
    }
    void clicEntete()
    {
        QFETCH(int, colonne);
        QFETCH(int, direction);
        LignesMess l;
        l.TrierSur(ColDe, 1);
        l.TrierSur(ColObjet, -1);
        QSignalSpy trie(&l, &LignesMess::Sorted);
        l.ClicEntete(colonne);
        QCOMPARE(l.SortedColumn(), colonne);
        QCOMPARE(l.HeadingIndex(), colonne);
        // Clicking the sorted column flips its direction from -1 to 1; another column becomes the
        // sorted one with its remembered direction, or 1 when it never had one.
        QCOMPARE(l.ColumnSortDirection(colonne), direction);
        QCOMPARE(trie.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstLignesMess)
#include "tst_lignesmess.moc"
