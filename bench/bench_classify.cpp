// LIBS: sordane_classify
// Reclassification of the whole list, as after every word added to or removed
// from a word list: 10 000 rows against 5 000 block and 1 000 let-pass
// entries, recipient check on. Measured twice in the same run: the program's
// one-pass search (VerifierMessages), and the straightforward search of every
// entry in every row's text. Both must give the same states (checked before
// measuring).

#include "classify/ListeMessages.h"
#include "core/Fncts.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int NbLignes = 10000;
constexpr int NbBloquer = 5000;
constexpr int NbPasser = 1000;

QString Mot(QRandomGenerator &rng, const char *const *syllabes, int nbSyllabes)
{
    QString m;
    const int n = 2 + rng.bounded(3);
    for (int i = 0; i < n; ++i)
        m += QString::fromUtf8(syllabes[rng.bounded(nbSyllabes)]);
    return m;
}

// A list of messages as a retrieval leaves it: ordinary text, with now and
// then a block entry (30 %) or a let-pass entry (10 %) in its subject or body.
struct Donnees : SourceMessages, ComptesMess {
    struct Mess {
        FicheClassif fiche;
        QString de, objet;
        int compte;
    };
    QList<Mess> mess;
    QStringList bloquer, passer;
    QStringList emails{QStringLiteral("ann@maison.fr ann.b@maison.fr"), QStringLiteral("bob@travail.fr")};
    QString date = QStringLiteral("lundi 3 juin 2024   10:00:00");

    Donnees()
    {
        QRandomGenerator rng(4242);
        static const char *const courant[] = {"le", "de", "ra", "mi", "to", "sa", "ne", "ré", "vé", "pa",
                                              "lo", "cu", "an", "on", "in", "é", "ta", "so", "me", "ti"};
        static const char *const rares[] = {"zo", "ku", "xa", "wy", "qi", "fo", "ju", "gé", "bu", "hy", "vo", "ky"};
        QStringList vocab;
        for (int i = 0; i < 3000; ++i)
            vocab.append(Mot(rng, courant, 20));
        auto entree = [&](int nbMots) {
            QStringList p;
            for (int i = 0; i < nbMots; ++i)
                p.append(Mot(rng, rares, 12) + Mot(rng, courant, 20));
            return p.join(u' ');
        };
        for (int i = 0; i < NbBloquer; ++i)
            bloquer.append(entree(1 + rng.bounded(3)));
        for (int i = 0; i < NbPasser; ++i)
            passer.append(rng.bounded(2) ? entree(1) : QStringLiteral("@societe%1.fr").arg(i));
        auto phrase = [&](int nbMots) {
            QStringList p;
            for (int i = 0; i < nbMots; ++i)
                p.append(vocab.at(rng.bounded(int(vocab.size()))));
            return p.join(u' ');
        };
        for (int r = 0; r < NbLignes; ++r) {
            Mess m;
            m.compte = rng.bounded(2);
            m.de = phrase(2) + QStringLiteral(" <") + phrase(1) + QStringLiteral("@exemple.fr>");
            m.objet = phrase(5);
            QStringList lignes;
            for (int l = 0; l < 20; ++l)
                lignes.append(phrase(9));
            const int tirage = rng.bounded(100);
            if (tirage < 30)
                lignes[rng.bounded(20)] += u' ' + bloquer.at(rng.bounded(NbBloquer)).toUpper();
            else if (tirage < 40)
                m.objet += u' ' + passer.at(rng.bounded(NbPasser));
            m.fiche.EmailPText = lignes.join(QStringLiteral("\r\n"));
            m.fiche.EmailDestA = rng.bounded(10) ? emails.at(m.compte).section(u' ', 0, 0) : QStringLiteral("x@y.fr");
            m.fiche.EmailTaille = QStringLiteral("2 345");
            mess.append(m);
        }
    }

    bool Fiche(qsizetype i, FicheClassif &f) const override
    {
        if (i < 0 || i >= mess.size())
            return false;
        f = mess.at(i).fiche;
        return true;
    }
    QByteArray SourceMess(qsizetype, bool) const override { return {}; }
    int NbComptes() const override { return 2; }
    QString UserEmail(int c) const override { return emails.at(c); }
    int NbMessage(int c) const override
    {
        int n = 0;
        for (const Mess &m : mess)
            n += m.compte == c;
        return n;
    }
    void SetNbMessage(int, int) override {}

    // The straightforward classification of one row: its whole text built,
    // every entry searched in it one after the other.
    qint16 EtatDirect(int r) const
    {
        const Mess &m = mess.at(r);
        const QString texte = QStringLiteral("Date : ") + date + QStringLiteral("\r\nDe : ") + m.de
            + QStringLiteral("\r\nÀ : ") + m.fiche.EmailDestA + QStringLiteral("\r\nObjet : ") + m.objet
            + QStringLiteral("\r\nTaille : ") + m.fiche.EmailTaille + QStringLiteral(" octets\r\nPièces jointes : ")
            + QStringLiteral("Aucune\r\n\r\n") + m.fiche.EmailPText;
        qint16 etat = classif::EtatDirect(texte, bloquer, passer);
        bool trouve = false;
        for (const QString &a : emails.at(m.compte).split(u' ', Qt::SkipEmptyParts))
            trouve = trouve || m.fiche.EmailDestA.contains(a, Qt::CaseInsensitive);
        return trouve ? etat : qint16(EtatSpam);
    }
};

struct Banc {
    Donnees d;
    ListeMessages liste;
    Banc()
    {
        liste.SetSource(&d);
        liste.SetComptes(&d);
        liste.SetDateLongue([this](const QDateTime &) { return d.date; });
        liste.VerifDest = true;
        liste.Bloquer().Remplacer(d.bloquer);
        liste.Passer().Remplacer(d.passer);
        LignesMess &l = liste.Lignes();
        for (int r = 0; r < NbLignes; ++r) {
            l.AddRow();
            l.SetCell(r, ColNo, QString::number(r + 1));
            l.SetCell(r, ColDe, d.mess.at(r).de);
            l.SetCell(r, ColObjet, d.mess.at(r).objet);
            l.SetCell(r, ColCpteIdx, QString::number(d.mess.at(r).compte));
            l.SetEtat(r, EtatInco);
        }
        liste.NbTousMess = NbLignes;
        Fncts::DrapMenu = true;
        liste.VerifierMessages();
        // Both searches must agree before either is timed (on every tenth
        // row: the straightforward search of all would take a minute).
        int parEtat[3] = {0, 0, 0};
        for (int r = 0; r < NbLignes; r += 10) {
            const qint16 e = CodeEtat(l.Cell(r, ColEtatCalc));
            if (e != d.EtatDirect(r)) {
                std::fprintf(stderr, "row %d: one-pass %d, straightforward %d\n", r, e, d.EtatDirect(r));
                std::abort();
            }
            ++parEtat[e];
        }
        std::fprintf(stderr, "states: %d spam, %d inco, %d connu\n", parEtat[0], parEtat[1], parEtat[2]);
    }
};

Banc &LeBanc()
{
    static std::unique_ptr<Banc> b(new Banc);
    return *b;
}

// What runs after a word is added or removed: the search is rebuilt for the
// changed list, then every row is classified again.
void BM_Reclassement(benchmark::State &state)
{
    Banc &b = LeBanc();
    Dico &bl = b.liste.Bloquer();
    bool ajoute = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (!ajoute) {
            bl.Ajouter(QStringLiteral("motdebanc"), QString());
        } else {
            bl.DeselectAll();
            bl.SetSelected(bl.Count() - 1, true);
            bl.Supprimer();
        }
        ajoute = !ajoute;
        state.ResumeTiming();
        b.liste.VerifierMessages();
    }
    state.SetItemsProcessed(state.iterations() * NbLignes);
}
BENCHMARK(BM_Reclassement)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same classification with the straightforward search. Far slower: it
// runs over a sample of rows, and the figure is scaled to the whole list
// (items/s is per row; "s_10000_rows" is the estimate for 10 000 rows).
void BM_ReclassementDirect(benchmark::State &state)
{
    Banc &b = LeBanc();
    const int echantillon = int(state.range(0));
    for (auto _ : state) {
        int somme = 0;
        for (int r = 0; r < echantillon; ++r)
            somme += b.d.EtatDirect(r * (NbLignes / echantillon));
        benchmark::DoNotOptimize(somme);
    }
    state.SetItemsProcessed(state.iterations() * echantillon);
    // Seconds per iteration times the scale: the time of the whole list.
    state.counters["s_10000_rows"] = benchmark::Counter(
        double(echantillon) / NbLignes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReclassementDirect)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
