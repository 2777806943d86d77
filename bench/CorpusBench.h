/*
 * Builds a fixed benchmark corpus from one seeded generator, so every run sees the same bytes.
 * B64, Qp and MotB are the encoders that Corpus uses for bodies and header words. Corpus chooses
 * one of ten header and body layouts for each message by its index. It then makes every body line
 * end in CRLF and cuts the body after its twentieth line. MotsBloquer is separate and needs no
 * call order.
 */
#pragma once

// The 1000 messages the retrieval benchmarks share: ten kinds with varied
// names, subjects, charsets and transfer encodings, each as the answer to
// TOP n 20 hands it out; and the block list they are classified against.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace corpusbench {

// Corpus builds exactly this many messages, 100 of each of the ten kinds.
inline constexpr int NbMessages = 1000;

// Base64-encodes the whole input, then cuts the text into 76-character lines that each end in
// CRLF. For example, 100 bytes become 136 characters, giving lines of 76 and 60. Empty input gives
// an empty result.
inline QByteArray B64(const QByteArray &b)
{
    QByteArray r;
    const QByteArray e = b.toBase64();
    for (qsizetype i = 0; i < e.size(); i += 76)
        r += e.mid(i, 76) + "\r\n";
    return r;
}

// Quoted-printable: each LF becomes a hard CRLF break and resets the column. Bytes of 128 or more,
// and '=', become =XX in uppercase hex. Any other byte is copied as it is.
inline QByteArray Qp(const QByteArray &b)
{
    QByteArray r;
    int col = 0;
    for (char c : b) {
        const uchar u = uchar(c);
        QByteArray piece;
        if (c == '\n') {
            r += "\r\n";
            col = 0;
            continue;
        }
        if (u >= 128 || c == '=')
            piece = "=" + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            piece = QByteArray(1, c);
        // The check runs before a piece is added, so an escape is never split. At column 74, "=E9"
        // would reach 77, so "=\r\n" comes first.
        if (col + piece.size() > 75) {
            r += "=\r\n";
            col = 0;
        }
        r += piece;
        col += int(piece.size());
    }
    return r;
}

// Makes a single B encoded word for the whole input, with no length limit.
inline QByteArray MotB(const char *cs, const QByteArray &octets)
{
    return "=?" + QByteArray(cs) + "?B?" + octets.toBase64() + "?=";
}

// 1000 messages of ten kinds, with varied names, subjects, charsets and
// transfer encodings, each as the answer to TOP n 20 hands it out.
inline QList<QByteArray> Corpus()
{
    // A fixed seed makes the words, line counts and subjects the same on every run.
    QRandomGenerator rng(20240603);
    const QList<QByteArray> mots{"facture", "réunion", "offre", "promo", "rapport", "compte", "livraison", "urgent",
                                 "bonjour", "merci", "commande", "newsletter", "alerte", "sécurité", "voyage"};
    // Each call draws one word, evenly, from the fifteen.
    auto mot = [&] { return mots.at(rng.bounded(int(mots.size()))); };
    QList<QByteArray> r;
    for (int i = 0; i < NbMessages; ++i) {
        const int kind = i % 10;
        // The date fields come from i: day 1+i%28, hour 10+i%12, minute 10+i%50. For example, i=37
        // gives day 10, 11:47.
        QByteArray h = "Message-ID: <m" + QByteArray::number(i) + "@bench.test>\r\nDate: "
            + QByteArray("Mon, ") + QByteArray::number(1 + i % 28) + " Jun 2024 " + QByteArray::number(10 + i % 12)
            + ":" + QByteArray::number(10 + i % 50) + ":00 +0200\r\n";
        QByteArray corps;
        const QByteArray sujet = mot() + " " + mot() + " " + QByteArray::number(i);
        QByteArray lignes;
        // The bound is drawn again on every test, so a body has at least 8 and at most 37 lines.
        // Each test also moves the generator along.
        for (int l = 0; l < 8 + rng.bounded(30); ++l)
            lignes += mot() + " " + mot() + " et " + mot() + " pour la ligne " + QByteArray::number(l) + ".\n";
        switch (kind) {
        case 0:
            h += "From: Alice " + QByteArray::number(i) + " <alice" + QByteArray::number(i) + "@example.org>\r\nTo: "
                 "moi@ici.test\r\nSubject: " + sujet + "\r\nContent-Type: text/plain; charset=us-ascii\r\n";
            corps = lignes;
            break;
        case 1:
            // Percent-encoding followed by '%'→'=' gives Q-style escapes, e.g. "réunion" becomes
            // "r=C3=A9union".
            h += "From: =?iso-8859-1?Q?Fran=E7ois_L=E9ger?= <f@exemple.fr>\r\nTo: moi@ici.test\r\nSubject: "
                 "=?iso-8859-1?Q?Caf=E9_" + mot().toPercentEncoding().replace('%', '=') + "?=\r\nContent-Type: "
                 "text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n";
            // The lines are converted to Latin-1 before quoted-printable encoding, so é is one
            // byte and comes out as "=E9".
            corps = Qp(QString::fromUtf8(lignes).toLatin1());
            break;
        case 2:
            h += "From: " + MotB("UTF-8", "Иван Петров") + " <ivan@example.ru>\r\nTo: moi@ici.test\r\nSubject: "
                 + MotB("UTF-8", "Привет " + sujet) + "\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                 "Content-Transfer-Encoding: base64\r\n";
            // The body stays UTF-8 and is base64-encoded in 76-character lines.
            corps = B64(lignes);
            break;
        case 3:
            h += "From: Boutique <news@shop.example.com>\r\nTo: Client <moi@ici.test>\r\nSubject: "
                 "=?utf-8?Q?Offre_sp=C3=A9ciale_" + QByteArray::number(i) + "?=\r\nContent-Type: multipart/"
                 "alternative; boundary=\"alt\"\r\n";
            // Both alternatives are quoted-printable; the HTML part wraps the same lines.
            corps = "--alt\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
                    "quoted-printable\r\n\r\n" + Qp(lignes) + "\r\n--alt\r\nContent-Type: text/html; charset=utf-8\r\n"
                    "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                + Qp("<html><body><p>" + lignes + "</p></body></html>") + "\r\n--alt--\r\n";
            break;
        case 4:
            h += "From: Factures <f@example.net>\r\nTo: moi@ici.test\r\nSubject: " + sujet + "\r\nContent-Type: "
                 "text/html; charset=windows-1252\r\nContent-Transfer-Encoding: base64\r\n";
            corps = B64("<html><body><div>" + QString::fromUtf8(lignes).toLatin1() + "</div><br>Montant 9,90 \x80"
                        "</body></html>");
            break;
        case 5:
            h += "From: Paul <paul@bureau.example.com>\r\nTo: moi@ici.test\r\nSubject: " + sujet + "\r\nContent-Type: "
                 "multipart/mixed; boundary=\"b1\"\r\n";
            // The attachment is 2000 copies of the byte char(i). B64 ends in CRLF, so "--b1--"
            // starts its own line.
            corps = "--b1\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nVoici le document.\r\n--b1\r\n"
                    "Content-Type: application/pdf; name=\"doc" + QByteArray::number(i) + ".pdf\"\r\nContent-Disposition: "
                    "attachment; filename=\"doc" + QByteArray::number(i) + ".pdf\"\r\nContent-Transfer-Encoding: base64"
                    "\r\n\r\n" + B64(QByteArray(2000, char(i))) + "--b1--\r\n";
            break;
        case 6:
            // To names another address. The account's address sits on a folded Cc continuation
            // line. The subject mixes three charsets and folds over two lines, and the body
            // carries raw bytes with no transfer encoding.
            h += "From: " + MotB("KOI8-R", QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4")) + " <p@mail.example.ru>\r\n"
                 "To: someone@else.test\r\nCc: autre@else.test,\r\n moi@ici.test\r\nSubject: "
                 "=?ISO-8859-2?Q?=AF=F3=B3w?= " + MotB("KOI8-R", "\xc9") + "\r\n =?UTF-8?Q?_et_=E2=9C=93?=\r\n"
                 "Content-Type: text/plain; charset=KOI8-R\r\n";
            corps = "\xf0\xd2\xc9\xd7\xc5\xd4 " + lignes;
            break;
        case 7:
            h += "From: robot@example.com\r\nTo: moi@ici.test\r\nSubject: Rapport " + QByteArray::number(i) + "\r\n"
                 "Content-Type: multipart/mixed; boundary=\"cut\"\r\n";
            // No closing delimiter follows, so the part runs to the end of the text.
            corps = "--cut\r\nContent-Type: text/plain; charset=iso-8859-1\r\n\r\n" + lignes + lignes;
            break;
        case 8:
            h += "From: Liste <liste@example.org>\r\nTo: premier@example.org,\r\n moi@ici.test\r\nSubject: " + sujet
                + "\r\nContent-Type: text/plain; charset=utf-8\r\n";
            corps = lignes + lignes + lignes;
            break;
        default:
            // The subject and body hold the block list's first two phrases, in other letter case.
            h += "From: \"Cheap Meds\" <promo@cheap.example>\r\nTo: undisclosed-recipients:;\r\nSubject: Cheap VIAGRA "
                 + QByteArray::number(i) + "\r\nContent-Type: text/html; charset=us-ascii\r\n";
            corps = "<html><body><b>Make money</b> fast &amp; easy.<br>" + lignes + "</body></html>\n";
            break;
        }
        QByteArray m = h + "MIME-Version: 1.0\r\n\r\n";
        // LF is collapsed first and then expanded, so mixed line ends all become CRLF and an
        // existing CRLF never turns into CR CR LF.
        corps.replace("\r\n", "\n");
        corps.replace("\n", "\r\n");
        // TOP n 20: the headers and the first 20 lines of the body.
        qsizetype pos = 0;
        // pos stops just past the twentieth CRLF. If the body is shorter, pos reaches the end, and
        // a last line without CRLF is kept whole.
        for (int l = 0; l < 20 && pos < corps.size(); ++l) {
            const qsizetype nl = corps.indexOf("\r\n", pos);
            pos = nl < 0 ? corps.size() : nl + 2;
        }
        // Headers are always kept whole; only the body is cut.
        r << m + corps.left(pos);
    }
    return r;
}

// The block list: three spam phrases and 300 words no message holds.
inline QStringList MotsBloquer()
{
    // The list has 303 entries: the three phrases first, then bloque0 to bloque299.
    QStringList l{QStringLiteral("viagra"), QStringLiteral("make money"), QStringLiteral("casino")};
    for (int i = 0; i < 300; ++i)
        l << QStringLiteral("bloque%1").arg(i);
    return l;
}

} // namespace corpusbench
