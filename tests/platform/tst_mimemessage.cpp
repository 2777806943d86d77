/*
 * Tests MimeMessage, which reads a raw message into header fields, plain and HTML bodies and a
 * list of attachments, using fixture files and inline byte strings. The expectations show that
 * values are kept as received: folded headers, encoded words, transfer-encoded bodies and
 * attachment names are not decoded. rawSource returns the input byte for byte, while source
 * returns a copy whose header lines are normalised. Single-part messages take a shortcut that is
 * compared with parsedInFull, so both readings must agree. Further rows cover malformed, huge,
 * deeply nested and truncated input, as well as null and copied objects.
 */
#include "platform/MimeMessage.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTest>

using platform::MimeMessage;

namespace {

// Reads a file from tests/pop3/messages under the source tree; qFatal aborts the whole run when
// the file cannot be opened, so a missing fixture never turns into a comparison with empty data.
QByteArray fixture(const QString &name)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/tests/pop3/messages/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(f.fileName()));
    return f.readAll();
}

// Turns each LF into CRLF so that expected bodies can be written with \n; input must not already
// hold CRLF, because "\r\n" would become "\r\r\n".
QByteArray crlf(QByteArray s)
{
    return s.replace("\n", "\r\n");
}

// Joins attachment names with '|' so that a whole list compares as one byte array; no attachments
// gives an empty array, which equals the QByteArray() rows.
QByteArray names(const MimeMessage &m)
{
    QByteArrayList l;
    for (const auto &a : m.attachments())
        l << a.name;
    return l.join('|');
}

} // namespace

class TstMimeMessage : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void sourceNormalisesEveryHeaderLine_data();
    void sourceNormalisesEveryHeaderLine();
    void oddInput_data();
    void oddInput();
    void singlePartAsTheParserReadsIt_data();
    void singlePartAsTheParserReadsIt();
    void attachmentTypes();
    void nullAndCopies();
};

// Each row names a fixture and gives the expected From, Subject, To and Cc values, the plain and
// HTML bodies and the joined attachment names.
void TstMimeMessage::fields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("cc");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("attachments");

    // Folded headers keep their CRLF and leading blank inside the value, and the expected body
    // keeps a line that starts with two dots.
    QTest::newRow("plain, folded headers, no blank after colon")
        << "plain.eml" << QByteArray("Alice Martin <alice@example.org>")
        << QByteArray("Hello\r\n there, folded") << QByteArray("bob@example.net")
        << QByteArray("carol@example.net,\r\n dave@example.net")
        << crlf("Hi Bob,\n\nThis is a plain message.\n..A line that starts with a dot.\nBye.\n")
        << QByteArray() << QByteArray();
    QTest::newRow("quoted-printable and encoded words stay raw")
        << "qp.eml" << QByteArray("=?iso-8859-1?Q?Jos=E9?= Martin <jose@example.org>")
        << QByteArray("=?utf-8?Q?caf=C3=A9_cr=C3=A8me?=") << QByteArray("bob@example.net") << QByteArray()
        << crlf("Caf=E9 cr=E8me, d=E9j=E0 vu. A very long line that is wrapped with a soft =\nline break here.\n")
        << QByteArray() << QByteArray();
    QTest::newRow("base64 body stays encoded")
        << "base64.eml" << QByteArray("news@example.com") << QByteArray("=?UTF-8?B?QmFzZTY0IHN1YmplY3Q=?=")
        << QByteArray("bob@example.net") << QByteArray()
        << crlf("SGVsbG8gd29ybGQsIHRoaXMgaXMgYmFzZTY0Lg0KU2Vjb25kIGxpbmUu\n") << QByteArray() << QByteArray();
    // Each alternative part's body comes back still quoted-printable and without the line end that
    // precedes the next boundary line.
    QTest::newRow("multipart/alternative")
        << "alternative.eml" << QByteArray("Shop <shop@example.com>") << QByteArray("Offer")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray("Plain =C3=A9t=C3=A9")
        << QByteArray("<html><body><p>HTML =C3=A9t=C3=A9</p></body></html>") << QByteArray();
    QTest::newRow("HTML only")
        << "htmlonly.eml" << QByteArray("promo@example.com") << QByteArray("Only HTML")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray()
        << crlf("<html><body>Only <b>HTML</b></body></html>\n") << QByteArray();
    // Names stay encoded as received, and the inline image without a name is not listed at all.
    QTest::newRow("attachments: names as received, nameless inline image left out")
        << "attachments.eml" << QByteArray("carol@example.net") << QByteArray("Files")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray("See the files.") << QByteArray()
        << QByteArray("a.pdf|b.txt|=?iso-8859-1?Q?r=E9sum=E9.txt?=");
    // The cut-off HTML part is returned as far as the data goes, even though its closing boundary
    // never arrives.
    QTest::newRow("multipart cut off before its closing boundary")
        << "cut_multipart.eml" << QByteArray("list@example.org") << QByteArray("Cut off")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray("First lines of the plain part.")
        << QByteArray("<html><body><p>Cut in the mid") << QByteArray();
    QTest::newRow("base64 cut mid-quantum")
        << "cut_base64.eml" << QByteArray("sender@example.org") << QByteArray("Cut base64")
        << QByteArray("bob@example.net") << QByteArray() << crlf("SGVsbG8gd29y\nbGQgY3V0IG1p") << QByteArray()
        << QByteArray();
    // Without a blank line there is no body, so both body fields are empty while the headers are
    // still read.
    QTest::newRow("headers only, no blank line, no final line end")
        << "noblank.eml" << QByteArray("short@example.org") << QByteArray("Headers only, no blank line")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    // The bodies come from the nested multipart, while the attached message is listed only by its
    // name.
    QTest::newRow("nested multipart and an attached message")
        << "nested.eml" << QByteArray("fwd@example.org") << QByteArray("Fwd: nested")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray("inner plain")
        << QByteArray("<p>inner html</p>") << QByteArray("old.eml");
    // RFC 2231 continuation pieces are joined into one name, keeping the charset prefix and the
    // percent escapes.
    QTest::newRow("RFC 2231 name pieces joined, still encoded")
        << "rfc2231.eml" << QByteArray("intl@example.org") << QByteArray("Long name")
        << QByteArray("bob@example.net") << QByteArray() << QByteArray("body") << QByteArray()
        << QByteArray("utf-8''long%20name.bin");
}

// Reads every field of a fixture and compares it with the row, then compares source with the
// input.
void TstMimeMessage::fields()
{
    QFETCH(QString, file);
    const QByteArray raw = fixture(file);
    const MimeMessage m(raw);
    QVERIFY(!m.isNull());
    QCOMPARE(m.rawSource(), raw);
    QTEST(m.fromAddress(), "from");
    QTEST(m.subject(), "subject");
    QTEST(m.to(), "to");
    QTEST(m.cc(), "cc");
    QTEST(m.bodyPlainText(), "plain");
    QTEST(m.bodyHtml(), "html");
    QTEST(names(m), "attachments");
    // The source keeps the size of what was received but for the blanks
    // that header lines gain or lose.
    QVERIFY(qAbs(m.source().size() - raw.size()) < 16);
    QCOMPARE(m.source().count('\n'), raw.count('\n'));
}

// Each present string is bounded by CRLF so that it matches a whole line; each absent string is a
// spelling that normalising must have removed.
void TstMimeMessage::sourceNormalisesEveryHeaderLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArrayList>("present");
    QTest::addColumn<QByteArrayList>("absent");

    QTest::newRow("top-level header without blank")
        << "plain.eml" << QByteArrayList{"\r\nTo: bob@example.net\r\n", "\r\nCc: carol@example.net,\r\n dave@"}
        << QByteArrayList{"To:bob"};
    // A tab after the colon, and no blank at all, both end as a single space, and the preamble
    // line is kept unchanged.
    QTest::newRow("part headers without blank or with a tab")
        << "alternative.eml"
        << QByteArrayList{"\r\nContent-Type: text/plain; charset=utf-8\r\n",
                          "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nPlain",
                          "\r\nContent-Type: text/html; charset=\"utf-8\"\r\n",
                          "\r\nThis is a multi-part message in MIME format.\r\n"}
        << QByteArrayList{"Content-Type:text", "Content-Type:\t"};
    // Header lines inside an attached message are normalised too.
    QTest::newRow("headers of an attached message")
        << "nested.eml" << QByteArrayList{"\r\nSubject: Old message\r\n\r\nold body"}
        << QByteArrayList{"Subject:Old"};
}

void TstMimeMessage::sourceNormalisesEveryHeaderLine()
{
    QFETCH(QString, file);
    QFETCH(QByteArrayList, present);
    QFETCH(QByteArrayList, absent);
    const QByteArray src = MimeMessage(fixture(file)).source();
    for (const QByteArray &p : present)
        QVERIFY2(src.contains(p), p.constData());
    for (const QByteArray &a : absent)
        QVERIFY2(!src.contains(a), a.constData());
}

void TstMimeMessage::oddInput_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("plain");

    // The length is given explicitly because the literal contains NULs, which would otherwise end
    // the byte array at the first one.
    QByteArray nul("From: a\0b@example.org\r\nSubject: x\0y\r\n\r\nbody\0more\r\n", 50);
    QTest::newRow("NUL bytes kept") << nul << QByteArray("x\0y", 3) << QByteArray("a\0b@example.org", 15)
                                    << QByteArray("body\0more\r\n", 11);

    // A 1 MiB header line must not stop the headers after it from being read.
    const QByteArray longValue(1024 * 1024, 'x');
    QTest::newRow("1 MB header line")
        << QByteArray("From: f@example.org\r\nX-Long: " + longValue + "\r\nSubject: after\r\n\r\nb\r\n")
        << QByteArray("after") << QByteArray("f@example.org") << QByteArray("b\r\n");
    QTest::newRow("1 MB subject") << QByteArray("Subject: " + longValue + "\r\n\r\nb\r\n") << longValue
                                  << QByteArray() << QByteArray("b\r\n");
    // Bare LF line ends are accepted, and the body keeps its LF.
    QTest::newRow("bare LF line ends") << QByteArray("From: lf@example.org\nSubject: lf\n\nbody\n")
                                       << QByteArray("lf") << QByteArray("lf@example.org")
                                       << QByteArray("body\n");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no headers at all") << QByteArray("just some text\r\nand more\r\n") << QByteArray()
                                       << QByteArray() << QByteArray();
    // Empty values give empty fields, a line without a colon is skipped, and a body without a
    // final line end is kept.
    QTest::newRow("empty values and junk lines")
        << QByteArray("From:\r\nnot a header\r\nSubject:   \r\n\r\nb") << QByteArray() << QByteArray()
        << QByteArray("b");
    // The parser reads a copy with its encoded-word openings changed; what
    // the object hands out is still what was received.
    QTest::newRow("\"=?\" in a boundary and a body")
        << QByteArray("Subject: =?utf-8?Q?s?=\r\nContent-Type: multipart/mixed; boundary=\"=?b\"\r\n\r\n"
                      "--=?b\r\nContent-Type: text/plain\r\n\r\na =?utf-8?Q?x?= b\r\n--=?b--\r\n")
        << QByteArray("=?utf-8?Q?s?=") << QByteArray() << QByteArray("a =?utf-8?Q?x?= b");
    {
        // Nested far deeper than any message is: built without exhausting
        // the parser's stack.
        QByteArray deep("From: d@example.org\r\nSubject: deep\r\n");
        // Each round opens a multipart whose only part begins with the next Content-Type, adding
        // one level, for 20000 levels; the row expects an empty plain body, so the check is that
        // reading completes and the headers still come out.
        for (int i = 0; i < 20000; ++i)
            deep += "Content-Type: multipart/mixed; boundary=\"b" + QByteArray::number(i) + "\"\r\n\r\n--b"
                + QByteArray::number(i) + "\r\n";
        // The innermost part, reached only after all 20000 levels.
        deep += "Content-Type: text/plain\r\n\r\nfond\r\n";
        QTest::newRow("20000 nested multiparts") << deep << QByteArray("deep") << QByteArray("d@example.org")
                                                 << QByteArray();
    }
    {
        // Parts and bodies come from the first 2 MiB: the body is cut at a
        // line end there; the headers are read whole.
        QByteArray ligne(99, 'a');
        ligne += '\n';
        // Lines of 100 bytes: 2 MiB is 2 097 152 bytes, and the last whole line ends at 20 971 ×
        // 100 = 2 097 100, whether or not the 17 header bytes count toward the limit.
        const QByteArray corps = ligne.repeated(30000); // 3 000 000 bytes
        QTest::newRow("3 MB body: its first 2 MiB") << QByteArray("Subject: long\r\n\r\n" + corps) << QByteArray("long")
                                                    << QByteArray() << corps.left(2097100);
    }
    // The declared boundary never appears, so there is no part and the plain body is empty.
    QTest::newRow("multipart without any boundary line")
        << QByteArray("Subject: s\r\nContent-Type: multipart/mixed; boundary=Q\r\n\r\npreamble only\r\n")
        << QByteArray("s") << QByteArray() << QByteArray();
}

// rawSource must stay byte-identical to the input, however odd that input is.
void TstMimeMessage::oddInput()
{
    QFETCH(QByteArray, raw);
    const MimeMessage m(raw);
    QTEST(m.subject(), "subject");
    QTEST(m.fromAddress(), "from");
    QTEST(m.bodyPlainText(), "plain");
    QCOMPARE(m.rawSource(), raw);
}

// Plain single-part answers are read without the full MIME parser: on
// answers at the edge of that shortcut, the reading is the parser's.
void TstMimeMessage::singlePartAsTheParserReadsIt_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("attachmentNames");

    // The Content-Type line that most rows share.
    const QByteArray ct("Content-Type: text/plain; charset=utf-8\r\n");
    QTest::newRow("final line end") << QByteArray(ct + "\r\nbody\r\n") << QByteArray("body\r\n") << QByteArray()
                                    << QByteArray();
    QTest::newRow("no final line end") << QByteArray(ct + "\r\nbody") << QByteArray("body") << QByteArray()
                                       << QByteArray();
    // The first blank line ends the headers; the two CRLFs after it are the body.
    QTest::newRow("body of blank lines") << QByteArray(ct + "\r\n\r\n\r\n") << QByteArray("\r\n\r\n")
                                         << QByteArray() << QByteArray();
    // The expected body is null here, and the test compares nullness with the parser as well.
    QTest::newRow("nothing after the blank line")
        << QByteArray(ct + "\r\n") << QByteArray() << QByteArray() << QByteArray();
    // Without a blank line there is no body, even though the type is text/plain.
    QTest::newRow("no blank line") << QByteArray("Subject: s\r\n" + ct) << QByteArray() << QByteArray()
                                   << QByteArray();
    // The type is matched regardless of case, with surrounding blanks trimmed, and without any
    // parameter.
    QTest::newRow("LF line ends, upper case, blanks, no parameter")
        << QByteArray("Subject: s\nContent-Type:   TEXT/HTML  \nMIME-Version: 1.0\n\n<p>x</p>\n")
        << QByteArray() << QByteArray("<p>x</p>\n") << QByteArray();
    QTest::newRow("no blank after the colon, then a semicolon")
        << QByteArray("Content-Type:text/html;charset=us-ascii\r\n\r\n<b>") << QByteArray() << QByteArray("<b>")
        << QByteArray();
    // A single part has no boundary, so boundary-like lines and lines starting with "From " stay
    // in the body verbatim.
    QTest::newRow("boundary and mbox lines in the body")
        << QByteArray("From x@y Mon Jan  1 00:00:00 2024\r\n" + ct
                      + "\r\n--b\r\nContent-Type: text/html\r\n\r\nFrom here\r\n--b--\r\n")
        << QByteArray("--b\r\nContent-Type: text/html\r\n\r\nFrom here\r\n--b--\r\n") << QByteArray()
        << QByteArray();
    QTest::newRow("encoded-word openings in the body")
        << QByteArray("Subject: =?utf-8?Q?a?=\r\n" + ct + "\r\nx =?utf-8?Q?y?= z\r\n") << QByteArray("x =?utf-8?Q?y?= z\r\n")
        << QByteArray() << QByteArray();
    QTest::newRow("folded Content-Type") << QByteArray("Content-Type: text/plain;\r\n charset=utf-8\r\n\r\nb\r\n")
                                         << QByteArray("b\r\n") << QByteArray() << QByteArray();
    QTest::newRow("folded other headers") << QByteArray("To: a@b,\r\n c@d\r\n" + ct + "Subject: s\r\n\tt\r\n\r\nb\r\n")
                                          << QByteArray("b\r\n") << QByteArray() << QByteArray();
    // When Content-Type appears twice, the last one decides.
    QTest::newRow("two Content-Type lines: the last one")
        << QByteArray("Content-Type: text/html\r\n" + ct + "\r\nb\r\n") << QByteArray("b\r\n") << QByteArray()
        << QByteArray();
    // The type must match as a whole token: text/plainer is neither plain nor HTML, nor is it
    // listed as an attachment.
    QTest::newRow("a type that only starts like text/plain")
        << QByteArray("Content-Type: text/plainer\r\n\r\nb\r\n") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("comment after the type") << QByteArray("Content-Type: text/plain (x)\r\n\r\nb\r\n")
                                            << QByteArray("b\r\n") << QByteArray() << QByteArray();
    // A blank before the colon still yields a recognised Content-Type, here HTML.
    QTest::newRow("blank before the colon") << QByteArray("Content-Type : text/html\r\n\r\nb\r\n") << QByteArray()
                                            << QByteArray("b\r\n") << QByteArray();
    // An attachment disposition takes the text out of the body and into the attachments.
    QTest::newRow("text part as an attachment")
        << QByteArray(ct + "Content-Disposition: attachment; filename=\"a.txt\"\r\n\r\nb\r\n") << QByteArray()
        << QByteArray() << QByteArray("a.txt");
    QTest::newRow("inline disposition") << QByteArray(ct + "Content-Disposition: inline\r\n\r\nb\r\n")
                                        << QByteArray("b\r\n") << QByteArray() << QByteArray();
    // A stray line, an 8-bit byte or a lone CR in the headers must not stop the headers from being
    // read.
    QTest::newRow("stray line of one letter in the headers")
        << QByteArray(ct + "a\r\nSubject: s\r\n\r\nb\r\n") << QByteArray("b\r\n") << QByteArray() << QByteArray();
    QTest::newRow("8-bit byte in the type line") << QByteArray("Content-Type: text/plain; name=\"\xe9.txt\"\r\n\r\nb\r\n")
                                                 << QByteArray("b\r\n") << QByteArray() << QByteArray();
    QTest::newRow("lone CR in a header") << QByteArray("Subject: a\rb\r\n" + ct + "\r\nb\r\n") << QByteArray("b\r\n")
                                         << QByteArray() << QByteArray();
    // A name parameter alone does not make the part an attachment.
    QTest::newRow("Content-Type with a name parameter")
        << QByteArray("Content-Type: text/plain; name=\"n.txt\"\r\n\r\nb\r\n") << QByteArray("b\r\n") << QByteArray()
        << QByteArray();
}

// m may take the single-part shortcut while full always goes through the parser; besides the
// expected values, every result must match between them, nullness included, since QByteArray
// equality treats null and empty as equal.
void TstMimeMessage::singlePartAsTheParserReadsIt()
{
    QFETCH(QByteArray, raw);
    const MimeMessage m(raw);
    const MimeMessage full = MimeMessage::parsedInFull(raw);
    QTEST(m.bodyPlainText(), "plain");
    QTEST(m.bodyHtml(), "html");
    QTEST(names(m), "attachmentNames");
    QCOMPARE(m.bodyPlainText(), full.bodyPlainText());
    QCOMPARE(m.bodyPlainText().isNull(), full.bodyPlainText().isNull());
    QCOMPARE(m.bodyHtml(), full.bodyHtml());
    QCOMPARE(m.bodyHtml().isNull(), full.bodyHtml().isNull());
    QCOMPARE(names(m), names(full));
    QCOMPARE(m.source(), full.source());
}

// Checks each attachment's content type and header lookup: MESSAGE-ID is found whatever its case,
// and attachments.eml is expected to give an empty result.
void TstMimeMessage::attachmentTypes()
{
    const MimeMessage m(fixture(QStringLiteral("attachments.eml")));
    const auto atts = m.attachments();
    QCOMPARE(atts.size(), 3);
    QCOMPARE(atts.at(0).contentType, QByteArray("application/pdf"));
    QCOMPARE(atts.at(1).contentType, QByteArray("text/plain"));
    QCOMPARE(m.header("message-id"), QByteArray());
    QCOMPARE(MimeMessage(fixture(QStringLiteral("plain.eml"))).header("MESSAGE-ID"),
             QByteArray("<plain-1@example.org>"));
}

// A default-constructed message is null with an empty source; assigning it to a copy makes only
// the copy null and leaves m as it was.
void TstMimeMessage::nullAndCopies()
{
    MimeMessage empty;
    QVERIFY(empty.isNull());
    QVERIFY(empty.source().isEmpty());
    const MimeMessage m(fixture(QStringLiteral("plain.eml")));
    MimeMessage copy = m;
    QCOMPARE(copy.subject(), m.subject());
    copy = empty;
    QVERIFY(copy.isNull());
    QVERIFY(!m.isNull());
}

QTEST_GUILESS_MAIN(TstMimeMessage)
#include "tst_mimemessage.moc"
