// Decoding parity with Python's email package (policy.default): on a corpus
// of messages, the sender, the subject and the body text (transfer decoding
// and charset conversion) decoded by the program's functions agree with what
// /usr/bin/python3 makes of them. Also the byte-level decoders on their own.
#include "support/TestEnv.h"
#include "textcodec/Encodages.h"
#include "textcodec/Entetes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace textcodec;

namespace {

// The encoding list is built once, on first use, and shared by every test function. The rank that
// ChercheEncod returns indexes this same list.
const QList<TextEncod> &Liste()
{
    static const QList<TextEncod> liste = EncodingList();
    return liste;
}

// The corpus and the Python script are looked up under the source tree rather than the build
// directory.
QString Dossier()
{
    return testsupport::SourceDir() + QStringLiteral("/tests/textcodec");
}

// A message cut into its header lines and body, as far as this test needs.
struct Partie {
    QList<QPair<QByteArray, QByteArray>> entetes; // name, raw value (folding kept)
    QByteArray corps;

    // Header names match case-insensitively, and the first header with that name wins. A missing
    // header gives an empty array, which callers pass on to the decoders as it is.
    QByteArray Valeur(const QByteArray &nom) const
    {
        for (const auto &[n, v] : entetes) {
            if (n.compare(nom, Qt::CaseInsensitive) == 0)
                return v;
        }
        return QByteArray();
    }
    // Takes only the media type before the first ';', unfolded, trimmed and lowercased:
    // "Text/Plain; charset=utf-8" gives "text/plain". With no Content-Type the result is empty, so
    // the part counts as neither text nor multipart.
    QByteArray Type() const
    {
        return DeplieEntete(Valeur("Content-Type")).split(';').first().trimmed().toLower();
    }
    // Only the parameter name in the header is lowercased, so nom must be given in lowercase. For
    // `; boundary="xyz"` and nom "boundary" the result is xyz. Quotes go only when the value both
    // starts and ends with one, and the size check keeps a lone '"' as it is.
    QByteArray Parametre(const QByteArray &nom) const
    {
        const QList<QByteArray> morceaux = DeplieEntete(Valeur("Content-Type")).split(';');
        for (const QByteArray &m : morceaux.mid(1)) {
            const qsizetype egal = m.indexOf('=');
            if (egal > 0 && m.left(egal).trimmed().toLower() == nom) {
                QByteArray v = m.mid(egal + 1).trimmed();
                if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2)
                    v = v.mid(1, v.size() - 2);
                return v;
            }
        }
        return QByteArray();
    }
};

// Expects CRLF line ends. The head keeps its last CRLF so that every header line ends in one. With
// no blank line the whole input is head and the body is empty.
Partie Coupe(const QByteArray &brut)
{
    Partie p;
    qsizetype fin = brut.indexOf("\r\n\r\n");
    const QByteArray tete = fin < 0 ? brut : brut.left(fin + 2);
    p.corps = fin < 0 ? QByteArray() : brut.mid(fin + 4);
    qsizetype i = 0;
    while (i < tete.size()) {
        qsizetype f = tete.indexOf("\r\n", i);
        if (f < 0)
            f = tete.size();
        const QByteArray ligne = tete.mid(i, f - i);
        // A line starting with a blank continues the previous header. It is added back with its
        // CRLF so that the value keeps its folding for DeplieEntete. A continuation line before
        // any header is dropped.
        if ((ligne.startsWith(' ') || ligne.startsWith('\t')) && !p.entetes.isEmpty()) {
            p.entetes.last().second += "\r\n" + ligne;
        } else {
            // A line with no colon, or one starting with a colon, is skipped. Leading blanks of
            // the value are removed and trailing ones are kept.
            const qsizetype deux = ligne.indexOf(':');
            if (deux > 0) {
                QByteArray v = ligne.mid(deux + 1);
                while (v.startsWith(' ') || v.startsWith('\t'))
                    v.remove(0, 1);
                p.entetes.append({ligne.left(deux), v});
            }
        }
        // Steps over the CRLF. On the last line f equals tete.size(), so i goes past the end and
        // the loop stops.
        i = f + 2;
    }
    return p;
}

// The parts between the boundary lines of a multipart body.
QList<Partie> SousParties(const Partie &p)
{
    const QByteArray delim = "--" + p.Parametre("boundary");
    QList<Partie> res;
    // A CRLF is put in front of the body so that a delimiter on the very first line is found by
    // the same "\r\n--boundary" search as the later ones.
    const QByteArray corps = "\r\n" + p.corps;
    qsizetype pos = corps.indexOf("\r\n" + delim);
    while (pos >= 0) {
        // debut points just past the delimiter, and a "--" there marks the closing delimiter.
        // Otherwise the part starts on the next line and ends at the CRLF before the next
        // delimiter; that CRLF belongs to the delimiter. A part with no delimiter after it ends
        // the loop and is not kept.
        const qsizetype debut = pos + 2 + delim.size();
        if (corps.mid(debut, 2) == "--")
            break;
        const qsizetype debutPartie = corps.indexOf("\r\n", debut) + 2;
        const qsizetype suivant = corps.indexOf("\r\n" + delim, debutPartie);
        if (suivant < 0)
            break;
        res.append(Coupe(corps.mid(debutPartie, suivant - debutPartie)));
        pos = suivant;
    }
    return res;
}

// The first plain-text part, else the first HTML part, attachments aside.
void ChercheCorps(const Partie &p, const Partie **plain, const Partie **html)
{
    // An attachment part, and anything nested under it, is skipped. The search is depth-first in
    // message order, so the first match of each type wins; both out-pointers must start as null.
    if (DeplieEntete(p.Valeur("Content-Disposition")).trimmed().toLower().startsWith("attachment"))
        return;
    const QByteArray type = p.Type();
    if (type == "text/plain" && !*plain)
        *plain = &p;
    else if (type == "text/html" && !*html)
        *html = &p;
    else if (type.startsWith("multipart/")) {
        // The plain and html pointers can point into these sub-parts after this call returns, so
        // the lists are kept in a static. The list gains one entry per multipart visited during
        // the run.
        static QList<QList<Partie>> garde; // keeps the sub-parts alive for the pointers
        garde.append(SousParties(p));
        for (const Partie &s : garde.last())
            ChercheCorps(s, plain, html);
    }
}

// Line ends are compared as LF only, so CRLF in the program's text and LF in Python's output count
// as equal.
QString Normalise(QString t)
{
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Python renders an address header anew and drops the quotes a display name
// does not need; the program shows the header as written.
QString SansGuillemets(QString t)
{
    // simplified() also collapses the blanks that removing the quotes can leave, so "\"A B\" <x>"
    // and "A B <x>" compare equal.
    return t.remove(u'"').simplified();
}

} // namespace

class TstParite : public QObject
{
    Q_OBJECT

private slots:
    void quotedPrintable_data();
    void quotedPrintable();
    void base64_data();
    void base64();
    void motsCodes_data();
    void motsCodes();
    void pariteAvecPython();
};

// Rows cover hex codes in either case, soft breaks after CRLF or a lone LF, and trailing blanks
// dropped. They also check that an "=" starting no valid code stays literal, and that decoding is
// one pass: "=3D41" gives "=41", not "A".
void TstParite::quotedPrintable_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("codes in both cases") << QByteArray("caf=E9 caf=c3=a9") << QByteArray("caf\xe9 caf\xc3\xa9");
    QTest::newRow("soft line break") << QByteArray("long=\r\nline\r\nnext") << QByteArray("longline\r\nnext");
    QTest::newRow("soft break, LF only") << QByteArray("a=\nb\n") << QByteArray("ab\n");
    QTest::newRow("blanks added at a line end go") << QByteArray("abc  \t\r\ndef=  \r\nghi")
                                                   << QByteArray("abc\r\ndefghi");
    QTest::newRow("= that starts no code stays") << QByteArray("x = 1 =G0 =4") << QByteArray("x = 1 =G0 =4");
    QTest::newRow("=3D is one equal sign, decoded once") << QByteArray("=3D41") << QByteArray("=41");
}

void TstParite::quotedPrintable()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, octets);
    QCOMPARE(DecodeQuotedPrintable(code), octets);
}

// Rows expect line breaks and stray characters to be skipped, missing padding to be accepted, and
// empty input to give empty output.
void TstParite::base64_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("lines") << QByteArray("Y2Fm\r\nw6k=\r\n") << QByteArray("caf\xc3\xa9");
    QTest::newRow("missing padding") << QByteArray("YWI") << QByteArray("ab");
    QTest::newRow("stray characters") << QByteArray("Y W*Jj") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TstParite::base64()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, octets);
    QCOMPARE(DecodeBase64(code), octets);
}

void TstParite::motsCodes_data()
{
    QTest::addColumn<QByteArray>("brut");
    QTest::addColumn<QString>("texte");
    QTest::newRow("Q word, _ is a blank") << QByteArray("=?iso-8859-1?Q?caf=E9_cr=E8me?=") << QStringLiteral("café crème");
    QTest::newRow("B word") << QByteArray("=?UTF-8?B?w6l0w6k=?=") << QStringLiteral("été");
    // Each word is converted with its own charset, so the same code can stand for different
    // characters in one header.
    QTest::newRow("each word in its own charset")
        << QByteArray("=?iso-8859-15?Q?=A4?= =?koi8-r?B?wQ==?= =?windows-1252?Q?=80?=") << QStringLiteral("€а€");
    // Blanks between two adjacent encoded words are dropped, while plain text between words, with
    // its blanks, is kept.
    QTest::newRow("blank between words goes, text between stays")
        << QByteArray("Re: =?utf-8?q?a?=  =?utf-8?q?b?= et =?utf-8?q?c?=") << QStringLiteral("Re: ab et c");
    QTest::newRow("folded") << QByteArray("=?utf-8?q?d=C3=A9?=\r\n =?utf-8?q?lai?=\r\n\tfin") << QStringLiteral("délai\tfin");
    // The expected text has one é from the last two Q words, so bytes of adjacent words in the
    // same charset must be joined before conversion.
    QTest::newRow("character split across two words")
        << QByteArray("=?utf-8?B?w6k=?= =?utf-8?B?w6k=?= =?utf-8?Q?=C3?= =?utf-8?Q?=A9?=") << QStringLiteral("ééé");
    QTest::newRow("language after the charset") << QByteArray("=?utf-8*fr?Q?oui?=") << QStringLiteral("oui");
    // An unknown charset is expected to fall back to ISO Latin 1.
    QTest::newRow("unknown charset: ISO Latin 1") << QByteArray("=?x-nowhere?Q?caf=E9?=") << QStringLiteral("café");
    QTest::newRow("not an encoded word") << QByteArray("=?abc =?utf-8?X?y?= 1+1=?") << QStringLiteral("=?abc =?utf-8?X?y?= 1+1=?");
    QTest::newRow("raw UTF-8 header") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Café");
    QTest::newRow("raw Latin 1 header") << QByteArray("Caf\xe9") << QStringLiteral("Café");
    QTest::newRow("Q word holding = codes of ?") << QByteArray("=?utf-8?Q?pourquoi=3F?=") << QStringLiteral("pourquoi?");
}

void TstParite::motsCodes()
{
    QFETCH(QByteArray, brut);
    QFETCH(QString, texte);
    QCOMPARE(DecodeMotsCodes(Liste(), brut), texte);
}

// One python3 run receives every corpus file and must print a JSON array with one object per file,
// holding file, from, subject and body. The test fails if Python exits non-zero or takes over 60
// seconds.
void TstParite::pariteAvecPython()
{
    const QDir corpus(Dossier() + QStringLiteral("/corpus"));
    const QStringList fichiers = corpus.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    // At least ten messages are required, so an empty or misplaced corpus cannot pass with nothing
    // compared.
    QVERIFY(fichiers.size() >= 10);
    QStringList args{Dossier() + QStringLiteral("/parite_email.py")};
    for (const QString &f : fichiers)
        args.append(corpus.filePath(f));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    QVERIFY2(python.waitForFinished(60000), "python3 did not finish");
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonArray attendus = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Checked before the loop because the loop walks Python's array, so a dropped file would
    // otherwise go unnoticed.
    QCOMPARE(attendus.size(), fichiers.size());

    for (const QJsonValue &v : attendus) {
        const QJsonObject a = v.toObject();
        const QString nom = a.value("file").toString();
        QFile f(corpus.filePath(nom));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray brut = f.readAll();
        // CRLF first becomes LF, then every LF becomes CRLF. Files stored with either line end
        // thus all reach Coupe with CRLF, which its splitting needs.
        brut.replace("\r\n", "\n").replace("\n", "\r\n"); // as it comes from a server

        const Partie message = Coupe(brut);
        const QString de = DecodeMotsCodes(Liste(), message.Valeur("From"));
        const QString objet = DecodeMotsCodes(Liste(), message.Valeur("Subject"));

        const Partie *plain = nullptr, *html = nullptr;
        ChercheCorps(message, &plain, &html);
        // The plain part is preferred; the HTML part is used only when there is no plain part.
        const Partie *corps = plain ? plain : html;
        QVERIFY2(corps, qPrintable(nom));
        // Any other transfer encoding, or none, leaves the body bytes unchanged.
        const QByteArray cte = DeplieEntete(corps->Valeur("Content-Transfer-Encoding")).trimmed().toLower();
        const QByteArray octets = cte == "quoted-printable" ? DecodeQuotedPrintable(corps->corps)
                                  : cte == "base64"         ? DecodeBase64(corps->corps)
                                                            : corps->corps;
        // The charset as the message intake finds it: from the message source.
        const qint16 rang = ChercheEncod(Liste(), corps == html, QString::fromLatin1(brut), QString());
        // DecodeOctets turns the transfer-decoded bytes into text with the encoding found at that
        // rank.
        const QString texte = DecodeOctets(Liste()[rang], octets);

        // Only the sender is compared without quotes. The subject must match exactly, and the body
        // must match apart from line ends.
        QCOMPARE(SansGuillemets(de), SansGuillemets(a.value("from").toString()));
        QCOMPARE(objet, a.value("subject").toString());
        QCOMPARE(Normalise(texte), Normalise(a.value("body").toString()));
    }
}

QTEST_GUILESS_MAIN(TstParite)
#include "tst_parite.moc"
