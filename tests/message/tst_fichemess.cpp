// What a retrieved message becomes: the "De" and "Objet" cells, the message
// record (bodies, recipients, date, size, attachments), the base64 flag and
// the identity check of the purge.

#include "core/Ressources.h"
#include "message/Decodage.h"
#include "message/FicheMess.h"
#include "platform/MimeMessage.h"
#include "platform/ResidentConverters.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

using platform::MimeMessage;

namespace {

// Reads a fixture from the source tree and ends the whole run with qFatal if it is missing; line
// ends are first brought to LF and then all to CRLF, so a file with mixed ends has CRLF only, with
// no doubled CR.
QByteArray Corpus(const QString &nom)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/tests/message/corpus/") + nom);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(nom));
    QByteArray b = f.readAll();
    // As a POP3 server hands it out.
    b.replace("\r\n", "\n");
    b.replace("\n", "\r\n");
    return b;
}

// The decoding context is built once, on first use; the lambda points Ressources at the test
// resources before ContexteDecodage::Defaut() reads them.
const ContexteDecodage &Ctx()
{
    static const ContexteDecodage ctx = [] {
        Ressources::SetFolder(testsupport::ResourceDir());
        return ContexteDecodage::Defaut();
    }();
    return ctx;
}

// Dates are compared in UTC, so each fixture's zone offset is already folded into these values.
QDateTime Utc(int a, int m, int j, int h, int mn, int s)
{
    return QDateTime(QDate(a, m, j), QTime(h, mn, s), Qt::UTC);
}

} // namespace

class TstFicheMess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void corpus_data();
    void corpus();
    void sujet_data();
    void sujet();
    void drapBase64_data();
    void drapBase64();
    void drapBase64CommeSaDefinition();
    void taille_data();
    void taille();
    void memeMessage_data();
    void memeMessage();
    void convertisseursBornes();
};

void TstFicheMess::corpus_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("destA");
    QTest::addColumn<QString>("destCC");
    QTest::addColumn<QString>("pj");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("plainContient");
    QTest::addColumn<QString>("htmlContient");

    // Each row gives the fixture file, the expected De and Objet cells, To, Cc, the attachment
    // list, the UTC date and text the plain and HTML bodies must contain; an empty expectation
    // means that body must be empty.
    QTest::newRow("plain") << "01_plain.eml" << "Alice Martin <alice@example.org>" << "Compte rendu de la reunion"
                           << "moi@ici.test" << "" << "" << Utc(2024, 6, 3, 8, 15, 0)
                           << "Voici le compte rendu de la reunion de lundi.\r\nProchaine reunion" << "";
    // Quoted-printable soft line breaks are joined, so the long line is matched as one piece.
    QTest::newRow("quoted-printable latin-1, soft breaks joined")
        << "02_qp_latin1.eml" << "François Léger <francois@exemple.fr>" << "Café crème au lait"
        << "José Martin <moi@ici.test>" << "" << "" << Utc(2024, 6, 4, 8, 30, 12)
        << "Le café crème est prêt. Rendez-vous à la gare à 8h.\r\nUne très longue ligne qui sera coupée par le "
           "codage quoted-printable parce qu'elle dépasse soixante-seize caractères"
        << "";
    QTest::newRow("base64 utf-8 body, B-encoded name and subject")
        << "03_base64_utf8.eml" << "Иван Петров <ivan@example.ru>" << "Привет из Москвы" << "moi@ici.test" << ""
        << "" << Utc(2024, 6, 6, 6, 59, 59) << "Привет! Это сообщение в UTF-8.\r\nВторая строка с ёлкой." << "";
    QTest::newRow("multipart/alternative")
        << "04_alternative.eml" << "\"Boutique\" <news@shop.example.com>" << "Offre spéciale €"
        << "Client <moi@ici.test>" << "" << "" << Utc(2024, 6, 6, 11, 0, 0)
        << "Bonjour, le prix est de 20 € — offre spéciale.\r\nÀ bientôt." << "offre spéciale.";
    QTest::newRow("HTML only, base64 in windows-1252")
        << "05_html_only.eml" << "Service Factures <factures@example.net>" << "Votre facture" << "moi@ici.test"
        << "" << "" << Utc(2024, 6, 7, 5, 45, 0) << "" << "Votre facture n° 1234 est disponible.";
    QTest::newRow("attachments: the 7bit body stays text beside a base64 attachment")
        << "06_attachments.eml" << "Paul <paul@bureau.example.com>" << "Documents" << "moi@ici.test" << ""
        << "rapport.pdf, résumé.txt" << Utc(2024, 6, 8, 14, 20, 0) << "Voici les deux documents.\r\nPaul" << "";
    QTest::newRow("encoded words in several charsets, folded Cc")
        << "07_encoded_words.eml" << "Привет <privet@mail.example.ru>" << "Żółwи черепаха et ✓"
        << "someone@else.test" << "autre@else.test, moi@ici.test" << "" << Utc(2024, 6, 9, 6, 0, 0)
        << "Привет из Москвы." << "";
    // A multipart cut before its closing boundary still yields its body text and its attachment's
    // name.
    QTest::newRow("cut-off multipart")
        << "08_cut_multipart.eml" << "robot@example.com" << "Rapport automatique" << "moi@ici.test" << ""
        << "donnees.bin" << Utc(2024, 6, 10, 11, 11, 11) << "Ligne 001 du message coupé en plein milieu." << "";
    QTest::newRow("folded To keeps its second line")
        << "09_folded_to.eml" << "Liste <liste@example.org>" << "Message de la liste"
        << "premier@example.org, deuxieme@example.org, moi@ici.test" << "" << "" << Utc(2024, 6, 11, 12, 0, 0)
        << "Un message envoyé à plusieurs destinataires." << "";
    // Charsets the fixed list does not name: read by the system's converter.
    QTest::newRow("Shift_JIS body and subject, Big5 sender")
        << "11_shift_jis.eml" << "中文 <tw@example.tw>" << "こんにちは" << "moi@ici.test" << "" << ""
        << Utc(2024, 6, 12, 0, 0, 0) << "日本語のメッセージです。\r\n二行目。" << "";
}

void TstFicheMess::corpus()
{
    QFETCH(QString, fichier);
    QFETCH(QString, plainContient);
    QFETCH(QString, htmlContient);
    QFETCH(QString, pj);
    // m is built from the CRLF bytes; its raw source must reach the record unchanged, as the last
    // check shows.
    const MimeMessage m(Corpus(fichier));
    QTEST(NettoieExped(Ctx(), m.fromAddress()), "de");
    QTEST(CreerSujet(Ctx(), m.subject()), "objet");

    // The base64 flag is computed from the raw bytes and passed in, and 20 is the same limit that
    // TexteTaille takes in the taille rows.
    const FicheMess f = CreerFicheMess(Ctx(), m, DrapBase64(m.rawSource()), 20);
    QTEST(f.EmailDestA, "destA");
    QTEST(f.EmailDestCC, "destCC");
    QCOMPARE(f.EmailPJ, pj);
    // NbPJ is the number of ', ' separators in the attachment list plus one, or 0 for an empty
    // list: 'rapport.pdf, résumé.txt' gives 2.
    QCOMPARE(f.NbPJ, pj.isEmpty() ? 0 : int(pj.count(QStringLiteral(", ")) + 1));
    QTEST(f.EmailDate.toUTC(), "date");
    if (plainContient.isEmpty())
        QVERIFY2(f.EmailPText.isEmpty(), qPrintable(f.EmailPText));
    else
        QVERIFY2(f.EmailPText.contains(plainContient), qPrintable(f.EmailPText));
    if (htmlContient.isEmpty()) {
        QVERIFY2(f.EmailTHtml.isEmpty(), qPrintable(f.EmailTHtml));
    } else {
        QVERIFY2(f.EmailTHtml.contains(htmlContient), qPrintable(f.EmailTHtml));
        // Tags, style sheet and entities are gone.
        QVERIFY(!f.EmailTHtml.contains(QLatin1Char('<')));
        QVERIFY(!f.EmailTHtml.contains(QStringLiteral("color:red")));
        QVERIFY(!f.EmailTHtml.contains(QStringLiteral("&euro;")));
    }
    // A size is marked '>' when the source has at least 19 line ends, matching the taille rows
    // with the limit 20.
    QCOMPARE(f.EmailTaille.startsWith(QLatin1Char('>')), m.source().count('\n') >= 19);
    QCOMPARE(f.EmailNo.rawSource(), m.rawSource());
}

void TstFicheMess::sujet_data()
{
    QTest::addColumn<QByteArray>("brut");
    QTest::addColumn<QString>("attendu");
    // An empty subject gives the placeholder, but a subject of blanks only is kept as it is.
    QTest::newRow("empty gives the placeholder") << QByteArray() << "Aucun objet";
    QTest::newRow("blanks only are kept") << QByteArray("  ") << "  ";
    QTest::newRow("plain") << QByteArray("Hello world") << "Hello world";
    QTest::newRow("question mark") << QByteArray("Are you there?") << "Are you there?";
    // Adjacent encoded words are joined without the blank between them, while a blank between
    // plain text and a word stays.
    QTest::newRow("two B words are one text") << QByteArray("=?utf-8?B?SGVs?= =?utf-8?B?bG8=?=") << "Hello";
    QTest::newRow("B word decoded whatever the body's encoding") << QByteArray("=?utf-8?B?w6l0w6k=?=") << "été";
    QTest::newRow("Q word after text, no blank added") << QByteArray("Re: =?utf-8?Q?Bonjour?=") << "Re: Bonjour";
    // In a Q word '_' is a blank and =E9 is one byte in the word's charset.
    QTest::newRow("underscore in a Q word is a blank") << QByteArray("=?iso-8859-1?Q?caf=E9_au?= lait")
                                                      << "café au lait";
    QTest::newRow("entity outside words") << QByteArray("Tom &amp; Jerry") << "Tom & Jerry";
    QTest::newRow("folded value") << QByteArray("Un long\r\n sujet") << "Un long sujet";
    QTest::newRow("character split across two words")
        << QByteArray("=?utf-8?B?w6k=?= =?utf-8?B?w6k=?=") << "éé";
    // An unknown charset falls back to Latin 1, and a word without its closing '?=' is left as
    // literal text.
    QTest::newRow("unknown charset read as Latin 1") << QByteArray("=?x-nowhere?Q?=E9t=E9?=") << "été";
    QTest::newRow("broken word stays text") << QByteArray("=?utf-8?Q?open") << "=?utf-8?Q?open";
    // Raw 8-bit bytes are read as UTF-8 when they are valid UTF-8, else as Latin 1; 0xE9 alone is
    // not valid UTF-8.
    QTest::newRow("raw UTF-8") << QByteArray("Pr\xc3\xa9sentation") << "Présentation";
    QTest::newRow("raw Latin 1") << QByteArray("Pr\xe9sentation") << "Présentation";
}

void TstFicheMess::sujet()
{
    QFETCH(QByteArray, brut);
    QTEST(CreerSujet(Ctx(), brut), "attendu");
    // The sender goes through the same decoding, without a placeholder.
    if (brut.isEmpty())
        QCOMPARE(NettoieExped(Ctx(), brut), QString());
}

void TstFicheMess::drapBase64_data()
{
    QTest::addColumn<QByteArray>("brut");
    QTest::addColumn<bool>("attendu");
    // The rows glue these lines; the flag is true only when the base64 line lies outside the HTML
    // part, which runs from its type line to the plain part's type line.
    const QByteArray b64 = "Content-Transfer-Encoding: base64\r\n";
    const QByteArray plain = "Content-Type: text/plain\r\n";
    const QByteArray html = "Content-Type: text/html\r\n";
    // A base64 line after the HTML type line, with no plain type line after it, belongs to the
    // HTML part.
    QTest::newRow("only in the HTML part, after the plain part") << plain + "x\r\n" + html + b64 << false;
    QTest::newRow("inside the plain part") << plain + b64 + html << true;
    QTest::newRow("HTML first, base64 only there") << html + b64 + plain + "y\r\n" << false;
    QTest::newRow("no plain part, base64 after the HTML line") << "a\r\n" + html + b64 << false;
    // Header names and values match without regard to letter case.
    QTest::newRow("letter case") << QByteArray("CONTENT-TYPE: TEXT/PLAIN\r\ncontent-transfer-encoding: BASE64\r\n")
                                 << true;
    // A base64 attachment after the plain part is not in an HTML part, so it sets the flag.
    QTest::newRow("attachment after the plain part") << plain + "x\r\n--b\r\n" + b64 << true;
    QTest::newRow("none") << plain + "x\r\n" << false;
}

void TstFicheMess::drapBase64()
{
    QFETCH(QByteArray, brut);
    QTEST(DrapBase64(brut), "attendu");
}

// Random pieces of the three lines, cut and glued in any case: the flag is
// the one its definition gives (the encoding line in the text with the HTML
// part cut out, from its type line to the plain part's type line).
void TstFicheMess::drapBase64CommeSaDefinition()
{
    // h and p are 1-based positions, 0 when the line is absent; p < h keeps only the text before
    // the HTML line, 0 < h < p cuts from the HTML line up to the plain line, and otherwise the
    // whole text is searched.
    auto definition = [](const QByteArray &brut) {
        const QByteArray bas = brut.toLower();
        const qsizetype h = bas.indexOf("content-type: text/html") + 1;
        const qsizetype p = bas.indexOf("content-type: text/plain") + 1;
        QByteArray src = bas;
        if (p < h)
            src = bas.left(h);
        else if (h > 0 && h < p)
            src = bas.left(h) + bas.mid(p - 1);
        return src.contains("content-transfer-encoding: base64");
    };
    // Whole lines, fragments and near misses such as 'Content-Type: text/htm', so a line often
    // forms only when pieces are glued together.
    const QByteArrayList morceaux = {"Content-Type: text/html", "content-type: TEXT/plain", "Content-Transfer-Encoding: base64",
                                     "Content-", "content-type:", "text/plain", "CONTENT-TRANSFER-ENCODING: BASE64",
                                     ": ", ":", "c", "x", "\r\n", "Content-Type: text/htm"};
    // A fixed seed gives the same 20000 inputs on every run, so a failure can be replayed.
    QRandomGenerator rng(0xb64);
    int vrais = 0;
    for (int essai = 0; essai < 20000; ++essai) {
        QByteArray brut;
        const int nb = 1 + int(rng.bounded(10));
        for (int k = 0; k < nb; ++k)
            brut += morceaux.at(qsizetype(rng.bounded(quint32(morceaux.size()))));
        const bool attendu = definition(brut);
        vrais += attendu ? 1 : 0;
        // A failing input is printed as the failure message.
        QVERIFY2(DrapBase64(brut) == attendu, brut.constData());
    }
    QVERIFY(vrais > 1000); // the pieces did make both answers
}

void TstFicheMess::taille_data()
{
    QTest::addColumn<int>("octets");
    QTest::addColumn<int>("finsLigne");
    QTest::addColumn<QString>("attendu");
    // Sizes are written with a blank between each group of three digits.
    QTest::newRow("0") << 0 << 0 << "0";
    QTest::newRow("999") << 999 << 0 << "999";
    QTest::newRow("1000") << 1000 << 0 << "1 000";
    QTest::newRow("1234567") << 1234567 << 0 << "1 234 567";
    QTest::newRow("18 line ends: whole") << 100 << 18 << "100";
    QTest::newRow("19 line ends: maybe cut") << 100 << 19 << ">100";
}

void TstFicheMess::taille()
{
    QFETCH(int, octets);
    QFETCH(int, finsLigne);
    // A run of 'a' bytes with '\n' at odd positions 1, 3, 5 and so on; 19 line ends fit in 100
    // bytes, the last at position 37.
    QByteArray s(octets, 'a');
    for (int i = 0; i < finsLigne; ++i)
        s[i * 2 + 1] = '\n';
    QTEST(TexteTaille(s, 20), "attendu");
}

void TstFicheMess::memeMessage_data()
{
    QTest::addColumn<QByteArray>("liste");
    QTest::addColumn<QByteArray>("reponse");
    QTest::addColumn<bool>("meme");
    // Each variant below changes one detail of this listed message, so the row name tells which
    // field decides.
    const QByteArray base = "From: Notif <n@x.test>\r\nSubject: Alerte\r\nMessage-ID: <1@x>\r\nDate: Mon, 3 Jun 2024 "
                            "10:00:00 +0000\r\n\r\ncorps\r\n";
    QByteArray autreId = base;
    autreId.replace("<1@x>", "<2@x>");
    QByteArray autreDate = base;
    autreDate.replace("10:00:00", "10:00:01");
    QByteArray casse = base;
    casse.replace("From: Notif", "From: NOTIF");
    QByteArray blanc = base;
    blanc.replace("<n@x.test>", "<n@x.test> ");
    QByteArray replie = base;
    // Folding the Message-ID onto a continuation line does not change it.
    replie.replace("Message-ID: <1@x>", "Message-ID:\r\n <1@x>");
    QByteArray sansId = base;
    sansId.replace("Message-ID: <1@x>\r\n", "");
    const QByteArray vide = "\r\n\r\n";
    const QByteArray sansIdNiDate = "From: n@x\r\nSubject: s\r\n\r\n";
    QByteArray corps25;
    for (int i = 1; i <= 25; ++i)
        corps25 += "ligne " + QByteArray::number(i) + "\r\n";
    // corps20 holds the first 20 lines of corps25, up to but not including 'ligne 21', while
    // corps20.left(20) keeps only 20 bytes.
    const QByteArray corps20 = corps25.left(corps25.indexOf("ligne 21"));
    QByteArray sansIdAvecDate = sansId;
    QTest::newRow("same message") << base << base << true;
    QTest::newRow("same sender and subject, other Message-ID") << base << autreId << false;
    QTest::newRow("same sender and subject, other Date") << base << autreDate << false;
    // The sender is compared without regard to letter case, but a trailing blank counts.
    QTest::newRow("sender differs only in letter case") << base << casse << true;
    QTest::newRow("sender with one more trailing blank") << base << blanc << false;
    QTest::newRow("folded the other way") << base << replie << true;
    // A Message-ID present in only one copy makes them differ.
    QTest::newRow("Message-ID gone") << base << sansId << false;
    QTest::newRow("two empty header blocks, same body") << vide + "a\r\nb\r\n" << vide + "a\r\nb\r\n" << true;
    QTest::newRow("two empty header blocks, other body") << vide + "a\r\nb\r\n" << vide + "c\r\n" << false;
    QTest::newRow("no Message-ID nor Date, other body")
        << sansIdNiDate + "un\r\n" << sansIdNiDate + "deux\r\n" << false;
    // Without a Message-ID the lines read again are the first 20 lines of
    // the body listed, exactly: a shorter body, even an empty one, is
    // another message.
    QTest::newRow("no Message-ID, the first 20 of 25 lines") << sansIdNiDate + corps25 << sansIdNiDate + corps20 << true;
    QTest::newRow("no Message-ID, fewer lines than listed") << sansIdNiDate + corps25 << sansIdNiDate + corps20.left(20)
                                                            << false;
    QTest::newRow("no Message-ID, empty body read again") << sansIdNiDate + "un\r\n" << sansIdNiDate << false;
    QTest::newRow("no Message-ID, a line more than listed") << sansIdNiDate + "un\r\n" << sansIdNiDate + "un\r\ndeux\r\n"
                                                            << false;
    // An equal Date alone does not make two messages without Message-ID one.
    QTest::newRow("no Message-ID, same Date, other body") << sansIdAvecDate << QByteArray(sansIdAvecDate).replace("corps", "autre")
                                                          << false;
    QTest::newRow("no Message-ID, same Date, other header")
        << sansIdAvecDate << QByteArray(sansIdAvecDate).replace("Subject: Alerte\r\n", "Subject: Alerte\r\nX-A: b\r\n")
        << false;
    QTest::newRow("no Message-ID, same bytes") << sansIdAvecDate << sansIdAvecDate << true;
}

void TstFicheMess::memeMessage()
{
    QFETCH(QByteArray, liste);
    QFETCH(QByteArray, reponse);
    // The listed message comes first and the one read again second; 20 is the number of body lines
    // compared when there is no Message-ID.
    QTEST(MemeMessage(MimeMessage(liste), MimeMessage(reponse), 20), "meme");
}

void TstFicheMess::convertisseursBornes()
{
    // Charsets named in the top-level headers are held open, each once, and
    // no more than 64 whatever the input.
    platform::KeepConvertersLoaded("Subject: =?koi8-r?B?8NLJ?= =?KOI8-R?Q?x?=\r\n\r\n=?iso-8859-7?Q?x?=");
    // Only a lower bound is checked here; the point is that the next call leaves the count
    // unchanged.
    const int apres = platform::KeptConverterCount();
    QVERIFY(apres >= 1);
    // KOI8-R in capitals names the same converter as koi8-r, so nothing is added.
    platform::KeepConvertersLoaded("Subject: =?KOI8-R?B?8NLJ?=\r\n");
    QCOMPARE(platform::KeptConverterCount(), apres);
    // 500 distinct charset names in one Subject line; the count must stop at 64.
    QByteArray hostile = "Subject:";
    for (int i = 0; i < 500; ++i)
        hostile += " =?x-faux-" + QByteArray::number(i) + "?Q?a?=";
    platform::KeepConvertersLoaded(hostile);
    QCOMPARE(platform::KeptConverterCount(), 64);
}

QTEST_GUILESS_MAIN(TstFicheMess)
#include "tst_fichemess.moc"
