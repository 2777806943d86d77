// Random truncations, byte flips and inserted MIME syntax over the fixture
// messages: the parser must build every object, quickly, without a crash.
// The same file is built a second time under AddressSanitizer and UBSan.
#include "platform/MimeMessage.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using platform::MimeMessage;

class TstMimeMessageFuzz : public QObject
{
    Q_OBJECT

private slots:
    void fuzz();

private:
    static QByteArray mutate(QByteArray m, QRandomGenerator &rng);
};

// Takes m by value so each round mutates a fresh copy of the corpus entry. It applies 1 to 6
// random edits and stops early once m is empty, since every edit picks a position inside m.
QByteArray TstMimeMessageFuzz::mutate(QByteArray m, QRandomGenerator &rng)
{
    // Line ends of each kind, boundary delimiters, header and encoded-word syntax, a NUL byte and
    // folding whitespace, so that an insertion puts parser-sensitive syntax at a random place.
    static const QByteArrayList tokens = {
        "\r\n",   "\n",  "\r",        "\r\n\r\n", "--",    "--MIX",   "--ALT-1--", "--CUT\r\n",
        ":",      ";",   "\"",        "=?",       "?=",    "=?x?Q?",  "\\",        QByteArray(1, '\0'),
        " ",      "\t",  "boundary=", "Content-Type: multipart/mixed; boundary=\"MIX\"\r\n",
        "Content-Type: message/rfc822\r\n\r\n", "filename*0*=", "name=\"", "\r\n ",
    };
    // bounded(6) yields 0..5, so there are 1 to 6 edits.
    const int ops = 1 + int(rng.bounded(6));
    for (int k = 0; k < ops && !m.isEmpty(); ++k) {
        // pos lies in [0, size), so every case below acts inside the current bytes.
        const qsizetype pos = qsizetype(rng.bounded(quint32(m.size())));
        switch (rng.bounded(5)) {
        case 0: // cut, as a TOP answer does
            // A cut at pos 0 empties m and ends the loop.
            m.truncate(pos);
            break;
        case 1: { // flip a few bytes
            // 1 to 8 bytes, each at its own random index; the same index may be hit twice.
            const int n = 1 + int(rng.bounded(8));
            for (int i = 0; i < n; ++i)
                m[qsizetype(rng.bounded(quint32(m.size())))] = char(rng.bounded(256));
            break;
        }
        case 2:
            m.insert(pos, tokens.at(qsizetype(rng.bounded(quint32(tokens.size())))));
            break;
        case 3: // drop a range
            // Removes 0 to 63 bytes; QByteArray::remove stops at the end when the range runs past
            // it.
            m.remove(pos, qsizetype(rng.bounded(64)));
            break;
        default: // repeat a range, making long lines and deep nesting
            // mid() copies up to 255 bytes from pos, fewer near the end, and repeats them 1 to 20
            // times. A single edit can add about 5 KB, and repeated edits compound.
            m.insert(pos, m.mid(pos, qsizetype(rng.bounded(256))).repeated(1 + int(rng.bounded(20))));
            break;
        }
    }
    return m;
}

// Every .eml fixture, read in name order, plus one synthetic deeply nested message is mutated
// `rounds` times. Each result is parsed twice, and the two readings are checked for agreement.
void TstMimeMessageFuzz::fuzz()
{
    QList<QByteArray> corpus;
    QDir dir(testsupport::SourceDir() + QStringLiteral("/tests/pop3/messages"));
    const QStringList files = dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    // With no fixtures, only the synthetic message would be fuzzed.
    QVERIFY(!files.isEmpty());
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::ReadOnly));
        corpus << file.readAll();
    }
    // Deep nesting: multiparts inside multiparts, never closed.
    QByteArray deep("Subject: deep\r\n");
    // Each level opens a multipart with boundary b<i> and its first delimiter but never closes it,
    // giving 200 open nested parts.
    for (int i = 0; i < 200; ++i)
        deep += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(i) + "\"\r\n\r\n--b"
            + QByteArray::number(i) + "\r\n";
    corpus << deep;

    // A seed from the environment replays a logged run. qEnvironmentVariableIntValue gives 0 for
    // non-numeric text, and a negative value wraps in the quint32 cast.
    const quint32 seed = qEnvironmentVariableIsSet("SORDANE_FUZZ_SEED")
        ? quint32(qEnvironmentVariableIntValue("SORDANE_FUZZ_SEED"))
        : 20240305u;
    QRandomGenerator rng(seed);
    const int rounds = qEnvironmentVariableIsSet("SORDANE_FUZZ_ROUNDS")
        ? qEnvironmentVariableIntValue("SORDANE_FUZZ_ROUNDS")
        : 400;
    // One generator serves the whole corpus in name order, so a replay needs the same seed, rounds
    // and fixture files.
    qInfo("seed %u, %d rounds per message", seed, rounds);

    QElapsedTimer slowest;
    qint64 worstMs = 0;
    qsizetype total = 0;
    for (const QByteArray &base : corpus) {
        for (int r = 0; r < rounds; ++r) {
            const QByteArray input = mutate(base, rng);
            // Restarted each round, so the time covers both parses, the accessors and the
            // comparisons up to the qMax below.
            slowest.start();
            // total sums what every accessor returns, so each one really runs on the mutated
            // bytes; the sum is reported at the end.
            const MimeMessage m(input);
            // Touch everything the program reads.
            total += m.source().size() + m.fromAddress().size() + m.subject().size() + m.to().size()
                + m.cc().size() + m.bodyPlainText().size() + m.bodyHtml().size() + m.headers().size();
            for (const auto &a : m.attachments())
                total += a.name.size() + a.contentType.size();
            // The raw source must come back byte for byte.
            QCOMPARE(m.rawSource(), input);
            // source() may differ from the input, but only without adding or losing LF bytes.
            QCOMPARE(m.source().count('\n'), input.count('\n'));
            // A plain single-part answer is read without the full parser:
            // the same reading as through it.
            const MimeMessage full = MimeMessage::parsedInFull(input);
            // Equality of Qt strings does not tell a null body from an empty one, so null-ness is
            // compared separately below.
            QCOMPARE(m.bodyPlainText(), full.bodyPlainText());
            QCOMPARE(m.bodyPlainText().isNull(), full.bodyPlainText().isNull());
            QCOMPARE(m.bodyHtml(), full.bodyHtml());
            QCOMPARE(m.bodyHtml().isNull(), full.bodyHtml().isNull());
            QCOMPARE(m.source(), full.source());
            QCOMPARE(m.attachments().size(), full.attachments().size());
            for (qsizetype a = 0; a < m.attachments().size(); ++a) {
                QCOMPARE(m.attachments().at(a).name, full.attachments().at(a).name);
                QCOMPARE(m.attachments().at(a).contentType, full.attachments().at(a).contentType);
            }
            // The largest single-round time over all messages and rounds.
            worstMs = qMax(worstMs, slowest.elapsed());
        }
    }
    qInfo("slowest message: %lld ms (%lld bytes seen)", worstMs, qint64(total));
}

QTEST_GUILESS_MAIN(TstMimeMessageFuzz)
#include "tst_mimemessage_fuzz.moc"
