// The order of the message list: each column's key, the busy rule, equal
// keys, numbers past 16 bits, and the stored default order.
#include "classify/LignesMess.h"
#include "classify/TriMess.h"

#include <QTest>

namespace {

// The date does not go into a cell: the list reads it through the SetDateMess hook by row index.
struct Cellules {
    QString etat, id, cpte, de, objet, taille, pj;
    qint64 date = 0; // seconds since the epoch of the record
};

// Rows numbered 1 … n in the given order, the list unsorted, sorted on a
// column with the window's comparison.
class Liste
{
public:
    // Row i gets No i+1, so No records the input order; both hooks capture this, so a Liste must
    // stay where it was built.
    explicit Liste(const QList<Cellules> &cellules)
    {
        for (int i = 0; i < cellules.size(); ++i) {
            const Cellules &c = cellules.at(i);
            const int r = l.AddRow();
            l.SetCell(r, ColNo, QString::number(i + 1));
            l.SetCell(r, ColEtat, c.etat);
            l.SetCell(r, ColID, c.id);
            l.SetCell(r, ColCpte, c.cpte);
            l.SetCell(r, ColDe, c.de);
            l.SetCell(r, ColObjet, c.objet);
            l.SetCell(r, ColTaille, c.taille);
            l.SetCell(r, ColPJ, c.pj);
            dates.append(c.date);
        }
        l.SetDateMess([this](qsizetype i) {
            // Indices outside the stored dates give an invalid QDateTime.
            return i >= 0 && i < dates.size() ? QDateTime::fromSecsSinceEpoch(dates.at(i)) : QDateTime();
        });
        l.SetCompareRows([this](const TriMess::ClesTri &cles, int a, int b, int col) {
            // The comparison reads libre and the column's direction at each call, so changing
            // libre later changes the next sort.
            return TriMess::CompareRows(cles, a, b, l.ColumnSortDirection(col), libre);
        });
    }

    // The "No" cells in display order after sorting on `col`.
    QList<int> Trier(int col, int dir)
    {
        l.SetSortedColumn(col);
        l.SetColumnSortDirection(col, dir);
        l.Sort();
        QList<int> r;
        for (int i = 0; i < l.ListCount(); ++i)
            r << l.Cell(i, ColNo).toInt();
        return r;
    }

    LignesMess l;
    QList<qint64> dates;
    // Whether the interface is free; false makes every sort fall back to ascending No.
    bool libre = true;
};

} // namespace

Q_DECLARE_METATYPE(Cellules)

class TstTriMess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colonnes_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QList<Cellules>>("lignes");
        QTest::addColumn<QList<int>>("croissant");
        QTest::addColumn<QList<int>>("decroissant");

        // Builds rows that differ only in their state; in the dot row ascending gives the connu
        // rows 2, 4, then inco 3, 6, then spam 1, 5.
        auto etats = [](std::initializer_list<const char *> e) {
            QList<Cellules> r;
            for (const char *x : e) {
                Cellules c;
                c.etat = QString::fromLatin1(x);
                r.append(c);
            }
            return r;
        };
        // Green, grey, red; each group in No order, both reversed when descending.
        QTest::newRow("dot") << int(ColPoint) << etats({"spam", "connu", "inco", "connu", "spam", "inco"})
                             << QList<int>{2, 4, 3, 6, 1, 5} << QList<int>{5, 1, 6, 3, 4, 2};

        // 40000 and 32768 do not fit a signed 16-bit value; ascending 9, 100, 32768, 40000 gives
        // rows 2, 4, 3, 1.
        QList<Cellules> id(4);
        id[0].id = QStringLiteral("40000");
        id[1].id = QStringLiteral("9");
        id[2].id = QStringLiteral("32768");
        id[3].id = QStringLiteral("100");
        QTest::newRow("ID as numbers, past 16 bits") << int(ColID) << id << QList<int>{2, 4, 3, 1}
                                                     << QList<int>{1, 3, 4, 2};

        // Sizes read as 1000, 999, 150000, 9000, 1000 and 2147483648 once the '>' and the spaces
        // are dropped; the two 1000s tie and come out 1, 5 ascending and 5, 1 descending.
        QList<Cellules> taille(6);
        taille[0].taille = QStringLiteral("1 000");
        taille[1].taille = QStringLiteral("999");
        taille[2].taille = QStringLiteral("150 000");
        taille[3].taille = QStringLiteral(">9 000");
        taille[4].taille = QStringLiteral(">1 000");   // equal to row 1: No decides
        // This value exceeds the largest 32-bit int and still sorts last.
        taille[5].taille = QStringLiteral("2 147 483 648");
        QTest::newRow("size, groups and '>'") << int(ColTaille) << taille << QList<int>{2, 1, 5, 4, 3, 6}
                                              << QList<int>{6, 3, 4, 5, 1, 2};

        // The key is the number after the sign, an empty cell counting as 0, so ascending is
        // empty, 1, 2: rows 2, 3, 1.
        QList<Cellules> pj(3);
        pj[0].pj = QStringLiteral("Ԏ 2");
        pj[1].pj = QString();
        pj[2].pj = QStringLiteral("Ԏ 1");
        QTest::newRow("attachments, empty is 0") << int(ColPJ) << pj << QList<int>{2, 3, 1} << QList<int>{1, 3, 2};

        // Dates reach the sort through the hook set in Liste; 1000, 2000, 3000 seconds give rows
        // 2, 1, 3.
        QList<Cellules> date(3);
        date[0].date = 2000;
        date[1].date = 1000;
        date[2].date = 3000;
        QTest::newRow("date of the record") << int(ColDate) << date << QList<int>{2, 1, 3} << QList<int>{3, 1, 2};

        // Bonjour and BONJOUR tie, so No orders them 1, 3 ascending and 3, 1 descending.
        QList<Cellules> objet(4);
        objet[0].objet = QStringLiteral("Bonjour");
        objet[1].objet = QStringLiteral("abricot");
        objet[2].objet = QStringLiteral("BONJOUR"); // equal key, letter case ignored
        objet[3].objet = QStringLiteral("zèbre");
        QTest::newRow("subject, letter case ignored") << int(ColObjet) << objet << QList<int>{2, 1, 3, 4}
                                                      << QList<int>{4, 3, 1, 2};

        QList<Cellules> de(3);
        de[0].de = QStringLiteral("zoe@a.test");
        de[1].de = QStringLiteral("Anna@b.test");
        de[2].de = QStringLiteral("bob@c.test");
        QTest::newRow("sender") << int(ColDe) << de << QList<int>{2, 3, 1} << QList<int>{1, 3, 2};

        // Perso and perso tie the same way; Bureau comes first ascending.
        QList<Cellules> cpte(3);
        cpte[0].cpte = QStringLiteral("Perso");
        cpte[1].cpte = QStringLiteral("perso");
        cpte[2].cpte = QStringLiteral("Bureau");
        QTest::newRow("account") << int(ColCpte) << cpte << QList<int>{3, 1, 2} << QList<int>{2, 1, 3};

        // With empty cells the No column alone decides.
        QTest::newRow("No") << int(ColNo) << QList<Cellules>(3) << QList<int>{1, 2, 3} << QList<int>{3, 2, 1};
    }

    void colonnes()
    {
        QFETCH(int, colonne);
        QFETCH(QList<Cellules>, lignes);
        QFETCH(QList<int>, croissant);
        QFETCH(QList<int>, decroissant);
        Liste liste(lignes);
        // Both directions are checked on one list, so the second sort starts from the first one's
        // order.
        QCOMPARE(liste.Trier(colonne, 1), croissant);
        QCOMPARE(liste.Trier(colonne, -1), decroissant);
        // Sorting again on the same settings changes nothing.
        QCOMPARE(liste.Trier(colonne, -1), decroissant);
    }

    void occupeGardeLOrdreDesNumeros()
    {
        // While the interface is not free any column, either way, gives
        // ascending No: the deletion run reads the rows by position.
        QList<Cellules> c(5);
        for (int i = 0; i < 5; ++i)
            c[i].taille = QString::number((i * 7919) % 5);
        Liste liste(c);
        liste.Trier(ColTaille, -1);
        liste.libre = false;
        for (int col = 0; col < NbColMess; ++col) {
            QCOMPARE(liste.Trier(col, 1), (QList<int>{1, 2, 3, 4, 5}));
            QCOMPARE(liste.Trier(col, -1), (QList<int>{1, 2, 3, 4, 5}));
        }
    }

    void egalitesEtOrdreStrict()
    {
        // A row is never before itself, two rows are never each before the
        // other, and equal keys fall back on No.
        QList<Cellules> c(3);
        c[0].objet = c[1].objet = QStringLiteral("même");
        c[2].objet = QStringLiteral("autre");
        LignesMess l;
        for (int i = 0; i < 3; ++i) {
            const int r = l.AddRow();
            l.SetCell(r, ColNo, QString::number(i + 1));
            l.SetCell(r, ColObjet, c.at(i).objet);
        }
        // CompareCles compares keys only, so the two même rows give 0, while CompareRows breaks
        // that tie on No.
        const TriMess::ClesTri cles(l.Rows(), ColObjet);
        for (bool libre : {true, false}) {
            for (int dir : {1, -1}) {
                for (int a = 0; a < 3; ++a) {
                    QCOMPARE(TriMess::CompareRows(cles, a, a, dir, libre), 0);
                    // The values must be exact opposites, not just of opposite sign, as 1 and -1.
                    for (int b = 0; b < 3; ++b)
                        QCOMPARE(TriMess::CompareRows(cles, a, b, dir, libre),
                                 -TriMess::CompareRows(cles, b, a, dir, libre));
                }
            }
        }
        QCOMPARE(cles.CompareCles(0, 1), 0);
        // Row 0 has No 1 and row 1 has No 2, so on the tie row 0 comes first: -1.
        QCOMPARE(TriMess::CompareRows(cles, 0, 1, 1, true), -1);
        QCOMPARE(TriMess::CompareRows(cles, 1, 0, 1, true), 1);
    }

    void nombres_data()
    {
        QTest::addColumn<QString>("cellule");
        QTest::addColumn<qint64>("nombre");
        QTest::addColumn<qint64>("taille");
        QTest::newRow("empty") << QString() << qint64(0) << qint64(0);
        QTest::newRow("no number") << QStringLiteral("abc") << qint64(0) << qint64(0);
        QTest::newRow("past 16 bits") << QStringLiteral("70000") << qint64(70000) << qint64(70000);
        // Nombre reads only the leading digits and stops at the space, giving 1; Taille skips the
        // group spaces and reads 1234567.
        QTest::newRow("groups") << QStringLiteral("1 234 567") << qint64(1) << qint64(1234567);
        // A leading '>' gives Nombre 0 but is skipped by Taille.
        QTest::newRow("cut, groups") << QStringLiteral(">12 345") << qint64(0) << qint64(12345);
        // A non-breaking space stops Nombre like a plain space; Taille skips it as a group
        // separator.
        QTest::newRow("non-breaking space") << QStringLiteral("12\u00A0345") << qint64(12) << qint64(12345);
        // A 23-digit number gives 999999999999999999 from both, a cap rather than a wrapped value.
        QTest::newRow("past 64 bits does not wrap")
            << QStringLiteral("99999999999999999999999") << qint64(999999999999999999LL) << qint64(999999999999999999LL);
    }

    void nombres()
    {
        QFETCH(QString, cellule);
        QFETCH(qint64, nombre);
        QFETCH(qint64, taille);
        QCOMPARE(TriMess::Nombre(cellule), nombre);
        QCOMPARE(TriMess::Taille(cellule), taille);
        QVERIFY(TriMess::Nombre(cellule) >= 0);
    }

    void triParDefaut_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("colAttendue");
        QTest::addColumn<int>("dirAttendue");
        QTest::newRow("date descending") << 6 << -1 << 6 << -1;
        QTest::newRow("dot ascending") << 0 << 1 << 0 << 1;
        QTest::newRow("spare column") << 12 << 1 << 12 << 1;
        // Column 13 or -1, or direction 0 or 2, gives column 1 ascending; a bad direction alone
        // also replaces the valid column 5.
        QTest::newRow("column 13") << 13 << -1 << 1 << 1;
        QTest::newRow("negative column") << -1 << 1 << 1 << 1;
        QTest::newRow("direction 0") << 5 << 0 << 1 << 1;
        QTest::newRow("direction 2") << 5 << 2 << 1 << 1;
    }

    void triParDefaut()
    {
        QFETCH(int, col);
        QFETCH(int, dir);
        QFETCH(int, colAttendue);
        QFETCH(int, dirAttendue);
        // TriParDefaut takes qint16 values, so the data's ints are narrowed before the call.
        const auto [c, d] = TriMess::TriParDefaut(qint16(col), qint16(dir));
        QCOMPARE(int(c), colAttendue);
        QCOMPARE(int(d), dirAttendue);
    }
};


QTEST_GUILESS_MAIN(TstTriMess)
#include "tst_trimess.moc"
