// The one-pass search of the word lists must give exactly what the plain
// entry-by-entry search gives, on any text and any lists.

#include "classify/RechercheMots.h"

#include <QRandomGenerator>
#include <QTest>

#include <set>
#include <utility>

using classif::AutomateMots;
using classif::EtatDirect;

namespace {

// Every occurrence of every entry by the plain search: (id, start).
std::set<std::pair<int, qsizetype>> OccurrencesDirectes(const QString &texte, const QStringList &bloquer,
                                                        const QStringList &passer)
{
    std::set<std::pair<int, qsizetype>> r;
    const QStringList tous = bloquer + passer;
    for (int id = 0; id < tous.size(); ++id) {
        const QString &e = tous.at(id);
        if (classif::EntreeVide(e))
            continue;
        for (qsizetype k = texte.indexOf(e, 0, Qt::CaseInsensitive); k >= 0;
             k = texte.indexOf(e, k + 1, Qt::CaseInsensitive))
            r.insert({id, k});
    }
    return r;
}

std::set<std::pair<int, qsizetype>> OccurrencesAutomate(const AutomateMots &a, const QString &texte)
{
    std::set<std::pair<int, qsizetype>> r;
    a.Occurrences(texte, [&](int id, qsizetype d) { r.insert({id, d}); });
    return r;
}

qint16 EtatAutomate(const AutomateMots &a, const QString &texte, int morceaux, QRandomGenerator &rng)
{
    // Fed in random pieces: the verdict must not depend on where the text is cut.
    AutomateMots::Lecteur l(a);
    qsizetype de = 0;
    for (int i = 1; i < morceaux && de < texte.size(); ++i) {
        const qsizetype lg = rng.bounded(int(texte.size() - de) + 1);
        l.Lire(QStringView(texte).mid(de, lg));
        de += lg;
    }
    l.Lire(QStringView(texte).mid(de));
    return l.Etat();
}

// Characters chosen to make case folding matter: both cases of plain and
// accented letters, letters whose fold is another letter, a Greek final
// sigma, a letter without simple fold (ß, İ), line ends, and a cased script
// outside the BMP (surrogate pairs).
const QString kAlphabet = QStringLiteral("aAbBeEéÉèÈsSxX  \r\nçÇσΣςßẞſKkİıµΜ") + QString::fromUcs4(U"\U00010400\U00010428");

QString Aleatoire(QRandomGenerator &rng, int min, int max, const QString &alphabet)
{
    QList<uint> cps = alphabet.toUcs4();
    const int n = min + rng.bounded(max - min + 1);
    QString s;
    for (int i = 0; i < n; ++i)
        s += QString::fromUcs4(reinterpret_cast<const char32_t *>(&cps[rng.bounded(int(cps.size()))]), 1);
    return s;
}

} // namespace

class TstRechercheMots : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void correspondances_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("entree");
        QTest::addColumn<bool>("trouve");
        QTest::newRow("capitals") << "Cheap VIAGRA now" << "viagra" << true;
        QTest::newRow("no word boundary") << "Greetings from Sussex" << "sex" << true;
        QTest::newRow("accent, other case") << "RÉSUMÉ ci-joint" << "résumé" << true;
        QTest::newRow("accent, lower in text") << "Votre résumé" << "RÉSUMÉ" << true;
        QTest::newRow("accents are not folded") << "Votre resume" << "résumé" << false;
        QTest::newRow("accents are not folded 2") << "Votre résumé" << "resume" << false;
        QTest::newRow("cedilla") << "GARÇON" << "garçon" << true;
        QTest::newRow("greek sigma") << "ΣΟΦΙΑ" << "σοφια" << true;
        QTest::newRow("final sigma folds too") << "ΟΔΟΣ" << "οδος" << true;
        QTest::newRow("sharp s is not ss") << "STRASSE" << "straße" << false;
        QTest::newRow("across a line end") << "make\r\nmoney" << "make money" << false;
        QTest::newRow("empty entry") << "anything" << "" << false;
        QTest::newRow("blank entry") << "a b c" << " " << false;
        QTest::newRow("tab-only entry") << "a\tb" << "\t" << false;
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"x\U00010400y") << QString::fromUcs4(U"\U00010428") << true;
    }
    void correspondances()
    {
        QFETCH(QString, texte);
        QFETCH(QString, entree);
        QFETCH(bool, trouve);
        AutomateMots a;
        a.Construire({entree}, {});
        AutomateMots::Lecteur l(a);
        l.Lire(texte);
        QCOMPARE(l.Bloque(), trouve);
        QCOMPARE(OccurrencesAutomate(a, texte).empty(), !trouve);
        QCOMPARE(EtatDirect(texte, {entree}, {}), qint16(trouve ? 0 : 1));
    }

    // Overlapping occurrences all count; the same entry in both lists gives 2.
    void occurrencesQuiSeChevauchent()
    {
        AutomateMots a;
        a.Construire({QStringLiteral("aa"), QStringLiteral("x")}, {QStringLiteral("x")});
        const auto occ = OccurrencesAutomate(a, QStringLiteral("AaAa x"));
        const std::set<std::pair<int, qsizetype>> attendu{{0, 0}, {0, 1}, {0, 2}, {1, 5}, {2, 5}};
        QCOMPARE(occ, attendu);
        AutomateMots::Lecteur l(a);
        l.Lire(u"x");
        QCOMPARE(l.Etat(), qint16(2));
    }

    // Random lists and texts: verdicts and every occurrence agree with the
    // plain search. The rows reach every way the automaton has: its table,
    // the nodes beyond the table (many entries, a huge alphabet), surrogate
    // pairs, and long texts read as two halves at once.
    void commeLaRechercheDirecte_data()
    {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<int>("nbEntrees");
        QTest::addColumn<int>("lgMax");
        QTest::addColumn<int>("lgTexte");
        QTest::addColumn<int>("nbTextes");
        QTest::addColumn<bool>("dense");
        QTest::addColumn<bool>("tousLesEtats");
        QTest::newRow("few entries") << kAlphabet << 6 << 3 << 60 << 600 << true << true;
        QTest::newRow("many entries") << kAlphabet << 200 << 5 << 60 << 600 << true << true;
        QTest::newRow("long texts") << kAlphabet << 40 << 6 << 3000 << 300 << true << false;
        QTest::newRow("more nodes than table rows") << kAlphabet << 30000 << 10 << 700 << 20 << false << false;
        QString cjk;
        for (char16_t c = 0x4E00; c < 0x4E00 + 6000; ++c)
            cjk += QChar(c);
        QTest::newRow("huge alphabet") << (cjk + QStringLiteral("aA ")) << 4000 << 8 << 1500 << 100 << false
                                       << false;
    }
    void commeLaRechercheDirecte()
    {
        QFETCH(QString, alphabet);
        QFETCH(int, nbEntrees);
        QFETCH(int, lgMax);
        QFETCH(int, lgTexte);
        QFETCH(int, nbTextes);
        QFETCH(bool, dense);
        QFETCH(bool, tousLesEtats);
        QRandomGenerator rng(20240611u + quint32(nbEntrees));
        int parEtat[3] = {0, 0, 0};
        qsizetype nbOcc = 0;
        const int tours = std::max(1, nbTextes / 30);
        for (int tour = 0; tour < tours; ++tour) {
            QStringList bloquer, passer;
            for (int i = 0; i < nbEntrees; ++i) {
                QString e = Aleatoire(rng, 0, lgMax, alphabet); // empty and blank entries included
                (rng.bounded(4) == 0 ? passer : bloquer).append(e);
            }
            if (!bloquer.isEmpty() && rng.bounded(2))
                passer.append(bloquer.first()); // one entry in both lists
            AutomateMots a;
            a.Construire(bloquer, passer);
            QCOMPARE(a.Dense(), dense);
            for (int t = 0; t < nbTextes / tours; ++t) {
                const QString texte = Aleatoire(rng, 0, lgTexte, alphabet);
                const qint16 etat = EtatDirect(texte, bloquer, passer);
                QCOMPARE(EtatAutomate(a, texte, 1 + rng.bounded(4), rng), etat);
                const auto occ = OccurrencesDirectes(texte, bloquer, passer);
                QCOMPARE(OccurrencesAutomate(a, texte), occ);
                ++parEtat[etat];
                nbOcc += qsizetype(occ.size());
            }
        }
        // The data did exercise every verdict and many occurrences.
        if (tousLesEtats)
            QVERIFY2(parEtat[0] > 0 && parEtat[1] > 0 && parEtat[2] > 0,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(parEtat[0]).arg(parEtat[1]).arg(parEtat[2])));
        QVERIFY(nbOcc > 100);
    }

    // A long text is read as two halves at once: an entry across the middle
    // is found wherever it stands.
    void entreeAuMilieu()
    {
        AutomateMots a;
        a.Construire({QStringLiteral("abcdefgh"), QStringLiteral("zz")}, {});
        for (int lg : {1200, 1201}) {
            for (int pos = lg / 2 - 12; pos <= lg / 2 + 4; ++pos) {
                const QString t = QString(pos, u'x') + QStringLiteral("ABCDEFGH") + QString(lg - pos - 8, u'x');
                AutomateMots::Lecteur l(a);
                l.Lire(t);
                QVERIFY2(l.Bloque(), qPrintable(QStringLiteral("length %1, at %2").arg(lg).arg(pos)));
            }
        }
    }

    // The state a piece ends in carries over to the next piece, also after a
    // long piece read as two halves: an entry split across the two pieces is
    // found.
    void entreeACheval()
    {
        AutomateMots a;
        a.Construire({QStringLiteral("coupée en deux")}, {});
        const QString debut = QString(2000, u'x') + QStringLiteral("COUPÉE E");
        AutomateMots::Lecteur l(a);
        l.Lire(debut);
        QVERIFY(!l.Bloque());
        l.Lire(u"N DEUX");
        QVERIFY(l.Bloque());
    }

    void plierGardeLesPositions()
    {
        const QString t = kAlphabet + QStringLiteral("ÀÉ") + QChar(0xD800); // a lone surrogate too
        const QString p = classif::Plier(t);
        QCOMPARE(p.size(), t.size());
        QVERIFY(QString::compare(p, t, Qt::CaseInsensitive) == 0);
    }
};

QTEST_GUILESS_MAIN(TstRechercheMots)
#include "tst_recherchemots.moc"
