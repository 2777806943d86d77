// Messages built to make a decoder's time grow with the square of their size
// (floods of "=?", of encoded-word openings, of parts, of nested multiparts,
// of header lines) go through the intake and the purge's identity check at
// 100 KB and at 1 MB: ten times the size must cost about ten times the time
// (a few times more where caches no longer hold it), never a hundred. Each
// size is timed in the processor time of this thread, five times, and the
// fastest of each compared, so that the load of the machine does not decide.
// The absolute figures are bench_hostiles' (and bench_affichage's for what a
// window shows of them).

#include "BancRuns.h"

#include "message/FicheMess.h"
#include "support/MessagesHostiles.h"

#include <QTest>

#include <algorithm>
#include <ctime>
#include <utility>

using platform::MimeMessage;

namespace {

// The processor time of this thread, in milliseconds: the other programs of
// a busy machine do not count.
double MsProcesseur()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Temps {
    double intake = 0, identite = 0;
};

// One answer as the client hands it over, taken in by the intake; then the
// same answer read again and checked against it, as the purge does.
Temps Mesurer(BancRuns &b, const QByteArray &brut)
{
    Temps t;
    double debut = MsProcesseur();
    const MimeMessage m(brut);
    b.Recevoir(m);
    t.intake = MsProcesseur() - debut;

    debut = MsProcesseur();
    const bool meme = MemeMessage(m, MimeMessage(testsupport::RelectureTop(brut, 20)), 20);
    t.identite = MsProcesseur() - debut;
    if (!meme)
        t.identite = -1;
    return t;
}

} // namespace

class TstMessagesHostiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tempsLineaire_data()
    {
        QTest::addColumn<int>("rang");
        const QList<testsupport::MessageHostile> l = testsupport::MessagesHostiles(1000);
        for (int i = 0; i < l.size(); ++i)
            QTest::newRow(l.at(i).nom) << i;
    }

    void tempsLineaire()
    {
        QFETCH(int, rang);
        BancRuns b;
        b.AjouterCompte(QStringLiteral("Compte"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("u"),
                        QStringLiteral("p"));
        const QByteArray petit = testsupport::MessagesHostiles(100 * 1000).at(rang).brut;
        const QByteArray grand = testsupport::MessagesHostiles(1000 * 1000).at(rang).brut;

        // Ten times the size: at most fifty times the time, with a little
        // room for timings too small to compare. The square of the size
        // would cost a hundred times; the rest is what the processor's
        // caches charge for an input ten times larger.
#ifdef SORDANE_SANITIZE
        // Every access is checked: small timings carry more noise.
        constexpr double marge = 100;
#else
        constexpr double marge = 20;
#endif
        // Each size at least five times, one after the other, keeping the
        // fastest of each: a first run pays for loading converters and
        // tables, and a busy machine (other programs sharing the caches, the
        // memory and the cores) slows a run now and then. Under a heavy load
        // even five may all be slowed: more rounds then, up to twenty, until
        // the fastest show the ratio. A cost that grows with the square of
        // the size never does, however many rounds.
        Temps p{1e9, 1e9}, g{1e9, 1e9};
        const auto lineaire = [&p, &g, marge] {
            return g.intake <= 50 * p.intake + marge && g.identite <= 50 * p.identite + marge;
        };
        int tours = 0;
        for (; tours < 20 && (tours < 5 || !lineaire()); ++tours) {
            for (auto [brut, t] : {std::pair{&petit, &p}, std::pair{&grand, &g}}) {
                const Temps m = Mesurer(b, *brut);
                QVERIFY2(m.identite >= 0, "the message does not match itself");
                t->intake = std::min(t->intake, m.intake);
                t->identite = std::min(t->identite, m.identite);
            }
        }
        QCOMPARE(b.Lignes(), 2 * tours);

        const QByteArray detail = QStringLiteral("intake %1 ms -> %2 ms, identity %3 ms -> %4 ms")
                                      .arg(p.intake, 0, 'f', 1)
                                      .arg(g.intake, 0, 'f', 1)
                                      .arg(p.identite, 0, 'f', 1)
                                      .arg(g.identite, 0, 'f', 1)
                                      .toUtf8();
        qInfo().noquote() << detail;
#ifdef SORDANE_SANITIZE
        // GMime gathers a part's header in a buffer it grows a few kilobytes
        // at a time. glibc's realloc moves the pages of a large block and
        // stays linear (this row grows about nine times for ten times the
        // input in the normal build); the sanitizer's realloc copies the
        // whole block every time, which is the square of the header's length.
        // The ratio then measures the sanitizer's allocator, not the program.
        if (QByteArrayView(QTest::currentDataTag()) == "nom de piece jointe =?")
            return;
#endif
        QVERIFY2(g.intake <= 50 * p.intake + marge, detail.constData());
        QVERIFY2(g.identite <= 50 * p.identite + marge, detail.constData());
    }
};

QTEST_GUILESS_MAIN(TstMessagesHostiles)
#include "tst_messages_hostiles.moc"
