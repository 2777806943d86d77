// LIBS: sordane_classify
// Sorting the message list: 10 000 rows, once on each of the 13 columns, with
// the main window's comparison (keys read once per sort, the list number for
// ties; the dates read from the message records through the list's source,
// as in the program). Before each measured sort the rows are put in another
// order (not timed). Target: under 50 ms per sort.

#include "classify/LignesMess.h"
#include "classify/ListeMessages.h"
#include "classify/TriMess.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int NbLignes = 10000;

struct Liste : SourceMessages {
    ListeMessages liste;
    LignesMess &lignes = liste.Lignes();
    QList<FicheClassif> fiches;

    bool Fiche(qsizetype i, FicheClassif &f) const override
    {
        if (i < 0 || i >= fiches.size())
            return false;
        f = fiches.at(i);
        return true;
    }
    QByteArray SourceMess(qsizetype, bool) const override { return QByteArray(); }

    Liste()
    {
        liste.SetSource(this);
        const QString corps = QStringLiteral("Le corps du message, ligne après ligne.\r\n").repeated(40);
        QRandomGenerator rng(1234);
        const QStringList comptes{"Perso", "Bureau", "Association", "Famille"};
        const QStringList etats{"spam", "inco", "connu"};
        const QStringList mots{"Réunion", "facture", "PROMO", "nouvelles", "Votre commande", "Bonjour", "RE: ",
                               "Invitation", "offre", "été", "Ça marche"};
        for (int i = 0; i < NbLignes; ++i) {
            const int r = lignes.AddRow();
            lignes.SetCell(r, ColNo, QString::number(i + 1));
            lignes.SetCell(r, ColID, QString::number(1 + rng.bounded(60000)));
            lignes.SetCell(r, ColCpte, comptes.at(rng.bounded(comptes.size())));
            lignes.SetCell(r, ColDe, QStringLiteral("%1 Expéditeur <e%2@exemple.test>")
                                         .arg(mots.at(rng.bounded(mots.size())))
                                         .arg(rng.bounded(5000)));
            lignes.SetCell(r, ColObjet, mots.at(rng.bounded(mots.size())) + QLatin1Char(' ')
                                            + mots.at(rng.bounded(mots.size())) + QString::number(rng.bounded(100)));
            lignes.SetCell(r, ColDate, QStringLiteral("14/06/24   10:00"));
            const qint64 taille = 500 + rng.bounded(5000000);
            QString t = QLocale::c().toString(taille).replace(u',', u' ');
            lignes.SetCell(r, ColTaille, rng.bounded(3) == 0 ? QStringLiteral(">") + t : t);
            const int pj = rng.bounded(4);
            lignes.SetCell(r, ColPJ, pj ? QStringLiteral("Ԏ ") + QString::number(pj) : QString());
            lignes.SetCell(r, ColCpteIdx, QString::number(rng.bounded(4)));
            const QString etat = etats.at(rng.bounded(3));
            lignes.SetCell(r, ColEtat, etat);
            lignes.SetCell(r, ColEtatCalc, etat);
            FicheClassif f;
            f.EmailPText = corps;
            f.EmailDestA = QStringLiteral("moi@ici.test");
            f.EmailTaille = t;
            // Record dates are local times, as the date decoding gives them.
            f.EmailDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(rng.bounded(20000000));
            fiches.append(f);
        }
        lignes.SetCompareRows([this](const TriMess::ClesTri &cles, int a, int b, int col) {
            return TriMess::CompareRows(cles, a, b, lignes.ColumnSortDirection(col), true);
        });
    }
};

Liste &liste()
{
    static Liste l;
    return l;
}

void BM_TriColonne(benchmark::State &state)
{
    const int col = int(state.range(0));
    LignesMess &l = liste().lignes;
    int sens = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Another order first: the subject column the other way round.
        const int autre = col == ColObjet ? ColDe : ColObjet;
        l.SetSortedColumn(autre);
        l.SetColumnSortDirection(autre, -sens);
        l.Sort();
        l.SetSortedColumn(col);
        l.SetColumnSortDirection(col, sens);
        sens = -sens;
        state.ResumeTiming();
        l.Sort();
    }
    state.counters["lignes"] = NbLignes;
}
BENCHMARK(BM_TriColonne)->DenseRange(0, NbColMess - 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
