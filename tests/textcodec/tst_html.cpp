/*
 * Checks the textcodec HTML helpers EntreTetT, NettoieHtml and RemplTaT in two ways: on
 * hand-written cases, and against the litteral:: functions of the same names from
 * NettoyageLitteral.h. The fixed cases pin down header extraction and tag cleaning. The randomised
 * slots build texts from tag pieces with seeded generators and stop at the first text where the
 * two versions differ, printing it with its line ends made visible. detail::RemplTaTRapidePossible
 * must accept every marker pair the random runs use and refuse others; on those refused pairs,
 * RemplTaT must still match the literal result.
 */
#include "NettoyageLitteral.h"
#include "textcodec/Html.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace textcodec;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Random texts made of tag pieces, so that ranges nest, overlap, lose their
// closing, sit across lines and join into new markers once a range goes.
QString TexteAuHasard(QRandomGenerator &rng, int maxMorceaux)
{
    // Static, so the piece list is built only once; the texts drawn from it depend only on the
    // generator's seed.
    static const QStringList morceaux = {
        "<", ">", "/", "p", "P", "font", "fo", "nt", "<font", "<FONT", "<fo", "<p", "<P", " ", "x", "y", "=",
        "\r\n", "\n", "\r", "<head>", "</head>", "<HEAD>", "</he", "ad>", "<he", "<!--", "-->", "<!-", "-", "{font",
        "{", "}", "{fo", "span", "<span", "<tr", "<td", "<BR", "<br>", "<br/>", "</br>", "o:p", "<o:p", "<style",
        "</style>", "</sty", "le>", "<div", "</div>", "<img", "<meta", "</meta>", "</me", "ta>", "<BLOCKQUOTE",
        "</blockquote>", "<title", "</title>", "<b>", "</B>", "<html", "</p>", "<table", "<tbody", "<!DOC",
        "<form", "<input", "<select", "<option", "é", "a b", "<strong>", "<center>", "</center>"};
    QString t;
    // bounded excludes its upper limit, so a text has 0 to maxMorceaux pieces inclusive, and the
    // empty text is tried too.
    const int n = int(rng.bounded(maxMorceaux + 1));
    for (int i = 0; i < n; ++i)
        t += morceaux[int(rng.bounded(int(morceaux.size())))];
    return t;
}

// Random texts made of the markers and their fragments, which often join
// into new markers when a range between them goes.
QString FragmentsAuHasard(QRandomGenerator &rng, const QString &ouvre, const QString &ferme, int maxMorceaux)
{
    // Adds the opening in upper case and every split of each marker into a head and a tail. For
    // example, <p gives < and p, while > gives no split because it has a single character.
    QStringList morceaux = {ouvre, ferme, ouvre.toUpper(), "x", " ", "\r\n", "\n"};
    for (const QString &m : {ouvre, ferme}) {
        for (int k = 1; k < m.size(); ++k) {
            morceaux << m.left(k) << m.mid(k);
        }
    }
    QString t;
    const int n = int(rng.bounded(maxMorceaux + 1));
    for (int i = 0; i < n; ++i)
        t += morceaux[int(rng.bounded(int(morceaux.size())))];
    return t;
}

// Takes its argument by value so it can replace in place; each CR and LF becomes the two
// characters \r or \n, so failure messages show the line ends.
QString Visible(QString t)
{
    return t.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

} // namespace

class TstHtml : public QObject
{
    Q_OBJECT

private slots:
    void entreTetT_data();
    void entreTetT();
    void nettoieHtml_data();
    void nettoieHtml();
    void remplTaTCommeLeLitteral_data();
    void remplTaTCommeLeLitteral();
    void nettoieHtmlCommeLeLitteral_data();
    void nettoieHtmlCommeLeLitteral();
    void remplTaTAutresMarqueurs();
};

void TstHtml::entreTetT_data()
{
    // debut and fin are the markers, and an empty fin ends the range at the line end, or at the
    // text end when uneLigne is off. uneLigne keeps a match within one line, debutDeLigne requires
    // debut at a line start, and attendu is the text between the markers.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<bool>("uneLigne");
    QTest::addColumn<bool>("debutDeLigne");
    QTest::addColumn<QString>("attendu");

    // To: also appears inside X-Sent-To: and in the body, next to a folded line, an empty CC and a
    // date, so each row probes one matching rule on the same text.
    const QString src = "From: a@b\r\nX-Sent-To: other@x\r\nTo: me@here, you@there\r\n\tfolded@x\r\nCC: \r\nDate: "
                        "Mon, 5 Mar 2023 12:34:56 +0100\r\n\r\nbody To: not@this";
    QTest::newRow("To not at a line start is passed over") << src << "To: " << "" << true << true
                                                           << "me@here, you@there";
    QTest::newRow("folded header: first line only") << src << "To: " << "" << true << true << "me@here, you@there";
    QTest::newRow("header with nothing after it") << src << "CC: " << "" << true << true << "";
    QTest::newRow("absent header") << src << "Bcc: " << "" << true << true << "";
    QTest::newRow("header name in capitals") << src << "DATE: " << "" << true << true
                                             << "Mon, 5 Mar 2023 12:34:56 +0100";
    QTest::newRow("first line of the source") << "To: first@x\r\nSubject: s" << "To: " << "" << true << true
                                              << "first@x";
    // The blank is part of debut, so To:me@x has no match and gives an empty result.
    QTest::newRow("no blank after the colon: not found") << "To:me@x\r\n" << "To: " << "" << true << true << "";
    QTest::newRow("one-line off, empty end: rest of text") << "a<x>b\r\nc" << "<x>" << "" << false << false
                                                           << "b\r\nc";
    // With one-line on, the first <a has no > before its line ends, so the search moves to the
    // next <a and returns the text up to its >.
    QTest::newRow("end marker only on a later line: next start tried")
        << "<a b\r\n<a c>" << "<a" << ">" << true << false << " c";
    // With one-line off, the first <a matches the first > even on a later line, and the line end
    // is kept in the result.
    QTest::newRow("end marker on a later line, one-line off") << "<a b\r\n<a c>" << "<a" << ">" << false << false
                                                              << " b\r\n<a c";
    QTest::newRow("missing end marker") << "<a b" << "<a" << ">" << false << false << "";
    QTest::newRow("empty range") << "x<a>y" << "<a" << ">" << true << false << "";
    QTest::newRow("LF line ends") << "A: 1\nTo: z@x\nB: 2" << "To: " << "" << true << true << "z@x";
}

void TstHtml::entreTetT()
{
    QFETCH(QString, texte);
    QFETCH(QString, debut);
    QFETCH(QString, fin);
    QFETCH(bool, uneLigne);
    QFETCH(bool, debutDeLigne);
    QFETCH(QString, attendu);
    // Both versions get the same arguments and must match the hand-written expectation, not merely
    // agree with each other.
    QCOMPARE(EntreTetT(texte, debut, fin, uneLigne, 1, debutDeLigne), attendu);
    QCOMPARE(litteral::EntreTetT(texte, debut, fin, uneLigne, 1, debutDeLigne), attendu);
}

void TstHtml::nettoieHtml_data()
{
    QTest::addColumn<QString>("html");
    // leger selects the light cleaning; the rows show it keeps attributes and strong, removes b,
    // and turns exact br tags in any case into CRLF.
    QTest::addColumn<bool>("leger");
    QTest::addColumn<QString>("attendu");

    // The rule a blockquote becomes: thirty U+2014 characters, then CRLF, placed at both the
    // opening and the closing tag.
    const QString regle = QString(30, QChar(0x2014)) + CRLF;
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("two font tags, different attributes") << "<font color=red>a</font><FONT size=2>b</font>" << false
                                                         << "ab";
    QTest::newRow("identical ranges go together") << "<span x>a</span><span x>b</span>" << false << "ab";
    QTest::newRow("span cut off at the end stays") << "text<span style=\"x" << false << "text<span style=\"x";
    QTest::newRow("paragraph with attributes") << "<p class=x>Hi</p>" << false << CRLF + CRLF + "Hi" + CRLF + CRLF;
    QTest::newRow("preformatted: opening goes, closing stays") << "<pre>code</pre>" << false
                                                               << CRLF + CRLF + "code</pre>";
    QTest::newRow("head with title, style and meta") << "<HEAD><title>T</title><style>s{}</style><meta a=b></HEAD>x"
                                                     << false << "x";
    QTest::newRow("head with attributes is not removed whole")
        << "<head lang=fr><title>T</title></head>x" << false << "<head lang=fr>T" + CRLF + "</head>x";
    QTest::newRow("blockquote") << "a<blockquote type=cite>q</BLOCKQUOTE>b" << false << "a" + regle + "q" + regle + "b";
    // The comment range ends at its first >, so the rest of the comment text stays.
    QTest::newRow("comment holding >") << "<!-- a > b -->x" << false << " b -->x";
    QTest::newRow("division tags add up") << "<div>a</div><div>b</div>" << false
                                          << CRLF + "a" + CRLF + CRLF + "b" + CRLF;
    QTest::newRow("table row") << "<table><tr><td>1</td><td>2</td></tr></table>" << false << "12" + CRLF;
    QTest::newRow("line break with attributes, full") << "a<br clear=all>b<BR>c" << false << "a" + CRLF + "b" + CRLF + "c";
    QTest::newRow("light: exact line break in any case") << "a<BR>b<br>c<Br>d" << true
                                                         << "a" + CRLF + "b" + CRLF + "c" + CRLF + "d";
    QTest::newRow("light: attributes and strong stay") << "<br clear=all><strong>x</strong><b>y</b>" << true
                                                       << "<br clear=all><strong>x</strong>y";
    // Removing <b> joins < and p> into <p>, which is then replaced as a paragraph, so the result
    // depends on the order of the steps.
    QTest::newRow("tag formed by an earlier step") << "<<b>p>x" << false << CRLF + CRLF + "x";
    QTest::newRow("links and entities stay") << "<a href=\"u\">l</a> &amp;" << false << "<a href=\"u\">l</a> &amp;";
}

void TstHtml::nettoieHtml()
{
    QFETCH(QString, html);
    QFETCH(bool, leger);
    QFETCH(QString, attendu);
    // The second argument is the one-line flag, always false here; Visible makes CR and LF
    // readable when a comparison fails.
    QCOMPARE(Visible(NettoieHtml(html, false, leger)), Visible(attendu));
}

void TstHtml::remplTaTCommeLeLitteral_data()
{
    QTest::addColumn<QString>("ouvre");
    QTest::addColumn<QString>("ferme");
    QTest::addColumn<QString>("par");
    QTest::addColumn<bool>("uneLigne");
    // Nine marker pairs, each with its replacement and each tried with one-line off and on, give
    // 18 rows.
    struct Paire {
        const char *o, *f, *par;
    };
    const Paire paires[] = {{"<font", ">", ""},       {"<p", ">", "\r\n\r\n"},   {"<head>", "</head>", ""},
                            {"<style", "</style>", ""}, {"<meta", "</meta>", ""}, {"{font", "}", ""},
                            {"<!--", ">", ""},        {"<div", ">", "\r\n"},     {"<BLOCKQUOTE", ">", "\xe2\x80\x94\r\n"}};
    for (const Paire &p : paires) {
        for (bool uneLigne : {false, true}) {
            QTest::addRow("%s %s%s", p.o, p.f, uneLigne ? " one-line" : "")
                << QString::fromLatin1(p.o) << QString::fromLatin1(p.f) << QString::fromUtf8(p.par) << uneLigne;
        }
    }
}

void TstHtml::remplTaTCommeLeLitteral()
{
    QFETCH(QString, ouvre);
    QFETCH(QString, ferme);
    QFETCH(QString, par);
    QFETCH(bool, uneLigne);
    // The one-pass way must accept every pair here, so the random runs below compare that way with
    // the literal one.
    QVERIFY(detail::RemplTaTRapidePossible(ouvre, ferme, 1, par));
    // The seed mixes in the markers and the one-line flag, so each row draws different texts; the
    // sum wraps in quint32.
    QRandomGenerator rng(0x5eed + quint32(qHash(ouvre + ferme)) + (uneLigne ? 1 : 0));
    for (int essai = 0; essai < 20000; ++essai) {
        // Odd trials use general tag pieces and even trials use fragments of this row's markers.
        // The first 10000 trials use short texts and the rest use longer ones.
        const QString t = essai % 2 ? TexteAuHasard(rng, essai < 10000 ? 12 : 40)
                                    : FragmentsAuHasard(rng, ouvre, ferme, essai < 10000 ? 14 : 40);
        const QString attendu = litteral::RemplTaT(t, ouvre, ferme, uneLigne, par);
        const QString obtenu = RemplTaT(t, ouvre, ferme, uneLigne, 1, par);
        // Stops at the first mismatch and prints the input together with both results.
        if (obtenu != attendu)
            QFAIL(qPrintable(QStringLiteral("text: %1\nexpected: %2\nobtained: %3")
                                 .arg(Visible(t), Visible(attendu), Visible(obtenu))));
    }
}

void TstHtml::nettoieHtmlCommeLeLitteral_data()
{
    QTest::addColumn<bool>("uneLigne");
    QTest::addColumn<bool>("leger");
    QTest::newRow("full") << false << false;
    QTest::newRow("full, one-line") << true << false;
    QTest::newRow("light") << false << true;
}

void TstHtml::nettoieHtmlCommeLeLitteral()
{
    QFETCH(bool, uneLigne);
    QFETCH(bool, leger);
    // A fixed seed per row, so the 3000 texts are the same on every run.
    QRandomGenerator rng(0xc1ea + (uneLigne ? 1 : 0) + (leger ? 2 : 0));
    for (int essai = 0; essai < 3000; ++essai) {
        const QString t = TexteAuHasard(rng, 60);
        const QString attendu = litteral::NettoieHtml(t, uneLigne, leger);
        const QString obtenu = NettoieHtml(t, uneLigne, leger);
        if (obtenu != attendu)
            QFAIL(qPrintable(QStringLiteral("text: %1\nexpected: %2\nobtained: %3")
                                 .arg(Visible(t), Visible(attendu), Visible(obtenu))));
    }
}

void TstHtml::remplTaTAutresMarqueurs()
{
    // Markers the one-pass way cannot take (an opening that overlaps itself,
    // a replacement holding the closing) still give the literal result.
    QVERIFY(!detail::RemplTaTRapidePossible(u"aa", u">", 1, u""));
    // The replacement contains the closing marker >.
    QVERIFY(!detail::RemplTaTRapidePossible(u"<x", u">", 1, u">"));
    // The same markers with 2 instead of 1 as the third argument are also refused.
    QVERIFY(!detail::RemplTaTRapidePossible(u"<x", u">", 2, u""));
    const QString t = "aaa>b aa>c";
    // On aaa, the overlapping opening must be found where the literal version finds it.
    QCOMPARE(RemplTaT(t, u"aa", u">", false, 1, u"#"), litteral::RemplTaT(t, "aa", ">", false, "#"));
}

QTEST_GUILESS_MAIN(TstHtml)
#include "tst_html.moc"
