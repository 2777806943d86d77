// The message list after the account table changed under it: rows of a
// removed or reset account leave, the others follow their account to its new
// index and name and are numbered again in the new account order, and the
// records to keep come back in that order.
#include "BancListe.h"

#include <QTest>

namespace {

// Accounts A (2 messages), B (3), C (1), listed as a retrieval lists them.
void Remplir(BancListe &b)
{
    b.comptes = {{QStringLiteral("A"), QStringLiteral("a@ici.test"), -1},
                 {QStringLiteral("B"), QStringLiteral("b@ici.test"), -1},
                 {QStringLiteral("C"), QStringLiteral("c@ici.test"), -1}};
    const QList<int> parCompte{2, 3, 1};
    int no = 0;
    for (int c = 0; c < parCompte.size(); ++c) {
        for (int id = 1; id <= parCompte.at(c); ++id) {
            BancListe::Message m;
            m.compte = c;
            m.de = QStringLiteral("de%1").arg(no);
            m.objet = QStringLiteral("%1-%2").arg(b.comptes.at(c).nom).arg(id);
            m.etat = m.calc = no % 2 ? QStringLiteral("spam") : QStringLiteral("connu");
            const int r = b.Ajouter(m);
            b.liste.Lignes().SetCell(r, ColID, QString::number(id));
            b.liste.Lignes().SetCell(r, ColCpte, b.comptes.at(c).nom);
            ++no;
        }
    }
    b.liste.CompterMessages(true);
    b.liste.NbTsMessMem = 6;
}

// Each row as "No account-index account-name subject".
QStringList Lignes(const BancListe &b)
{
    QStringList l;
    const LignesMess &lm = b.liste.Lignes();
    for (int r = 0; r < lm.ListCount(); ++r)
        l << QStringLiteral("%1 %2 %3 %4")
                 .arg(lm.Cell(r, ColNo), lm.Cell(r, ColCpteIdx), lm.Cell(r, ColCpte), lm.Cell(r, ColObjet));
    return l;
}

} // namespace

class TstRenumComptes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void changements_data()
    {
        QTest::addColumn<QList<int>>("carte");
        QTest::addColumn<QStringList>("comptes"); // the accounts after the change, with their counts
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QList<int>>("fiches");
        QTest::addColumn<bool>("deplace");

        QTest::newRow("first of three deleted")
            << QList<int>{-1, 0, 1} << QStringList{"B:3", "C:1"}
            << QStringList{"1 0 B B-1", "2 0 B B-2", "3 0 B B-3", "4 1 C C-1"} << QList<int>{2, 3, 4, 5} << true;
        QTest::newRow("last deleted")
            << QList<int>{0, 1, -1} << QStringList{"A:2", "B:3"}
            << QStringList{"1 0 A A-1", "2 0 A A-2", "3 1 B B-1", "4 1 B B-2", "5 1 B B-3"}
            << QList<int>{0, 1, 2, 3, 4} << true;
        QTest::newRow("reordered C, A, B")
            << QList<int>{1, 2, 0} << QStringList{"C:1", "A:2", "B:3"}
            << QStringList{"1 0 C C-1", "2 1 A A-1", "3 1 A A-2", "4 2 B B-1", "5 2 B B-2", "6 2 B B-3"}
            << QList<int>{5, 0, 1, 2, 3, 4} << true;
        QTest::newRow("renamed, case only and new name")
            << QList<int>{0, 1, 2} << QStringList{"a:2", "Boîte B:3", "C:1"}
            << QStringList{"1 0 a A-1", "2 0 a A-2", "3 1 Boîte B B-1", "4 1 Boîte B B-2", "5 1 Boîte B B-3",
                           "6 2 C C-1"}
            << QList<int>{0, 1, 2, 3, 4, 5} << false;
        QTest::newRow("map shorter than the accounts listed")
            << QList<int>{0} << QStringList{"A:2"} << QStringList{"1 0 A A-1", "2 0 A A-2"} << QList<int>{0, 1}
            << true;
    }
    void changements()
    {
        QFETCH(QList<int>, carte);
        QFETCH(QStringList, comptes);
        QFETCH(QStringList, lignes);
        QFETCH(QList<int>, fiches);
        QFETCH(bool, deplace);

        BancListe b;
        Remplir(b);
        b.liste.Lignes().SetSelection({0, 3});
        QStringList noms;
        b.comptes.clear();
        for (const QString &c : comptes) {
            noms << c.section(QLatin1Char(':'), 0, 0);
            b.comptes.append({noms.last(), QString(), c.section(QLatin1Char(':'), 1).toInt()});
        }
        const int vidages = b.vidages;

        QCOMPARE(b.liste.RenumeroterComptes(carte, noms), fiches);
        QCOMPARE(Lignes(b), lignes);
        QVERIFY(b.internes.isEmpty());
        QCOMPARE(b.liste.NbTousMess, int(lignes.size()));
        QCOMPARE(b.liste.NbSpam + b.liste.NbInconnu + b.liste.NbConnu, int(lignes.size()));
        // A message's state and server number stay with it.
        for (int r = 0; r < b.liste.Lignes().ListCount(); ++r) {
            const int ancien = fiches.at(r);
            QCOMPARE(b.Etat(r), ancien % 2 ? QStringLiteral("spam") : QStringLiteral("connu"));
        }
        QCOMPARE(b.liste.NbTsMessMem, int(lignes.size()));
        // Rows that moved or went take the selection and the shown message with them.
        QCOMPARE(b.liste.Lignes().SelCount(), deplace ? 0 : 2);
        QCOMPARE(b.vidages > vidages, deplace);
    }

    void serverNumbersStayInOrder()
    {
        // Within an account, rows keep their server order: the purge checks
        // that row k of an account is its server's message k.
        BancListe b;
        Remplir(b);
        b.comptes = {{QStringLiteral("C"), QString(), 1}, {QStringLiteral("B"), QString(), 3}};
        b.liste.RenumeroterComptes({-1, 1, 0}, {QStringLiteral("C"), QStringLiteral("B")});
        QStringList ids;
        for (int r = 0; r < b.liste.Lignes().ListCount(); ++r)
            ids << b.liste.Lignes().Cell(r, ColID);
        QCOMPARE(ids, (QStringList{"1", "1", "2", "3"}));
    }

    void sortedAgainWithItsSettings()
    {
        BancListe b;
        Remplir(b);
        LignesMess &l = b.liste.Lignes();
        l.SetSortedColumn(ColDe);
        l.SetColumnSortDirection(ColDe, -1);
        l.Sort();
        b.comptes = {{QStringLiteral("B"), QString(), 3}, {QStringLiteral("C"), QString(), 1}};
        b.liste.RenumeroterComptes({-1, 0, 1}, {QStringLiteral("B"), QStringLiteral("C")});
        QStringList de;
        for (int r = 0; r < l.ListCount(); ++r)
            de << l.Cell(r, ColDe);
        QCOMPARE(de, (QStringList{"de5", "de4", "de3", "de2"}));
        QCOMPARE(l.SortedColumn(), int(ColDe));
    }
};

QTEST_GUILESS_MAIN(TstRenumComptes)
#include "tst_renumcomptes.moc"
