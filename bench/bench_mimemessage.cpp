// LIBS: sordane_platform
// Parsing the answer to a TOP of 20 lines into the MIME message object, and
// the POP3 client's reading of such answers from a loopback server.
#include "platform/MimeMessage.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>

namespace {

// Turns each LF into CRLF in the copy it receives. The input must hold bare LF only, since an
// existing CRLF would become CR CR LF.
QByteArray crlf(QByteArray s)
{
    return s.replace("\n", "\r\n");
}

// Three messages with the same headers: quoted-printable plain text, multipart/alternative, and
// multipart/mixed with a base64 attachment.
QList<QByteArray> corpus()
{
    QByteArray headers = crlf("Return-Path: <news@example.com>\n"
                              "Received: from mx.example.com (mx.example.com [192.0.2.1])\n"
                              "\tby pop.example.net with ESMTPS id 4F3A2B1C0D\n"
                              "\tfor <bob@example.net>; Mon, 4 Mar 2024 10:15:00 +0100\n"
                              "From: =?utf-8?Q?Soci=C3=A9t=C3=A9?= <news@example.com>\n"
                              "To: bob@example.net\n"
                              "Subject: =?utf-8?B?TGV0dHJlIGQnaW5mb3JtYXRpb24=?=\n"
                              "Date: Mon, 4 Mar 2024 10:15:00 +0100\n"
                              "Message-ID: <abc.123@example.com>\n"
                              "MIME-Version: 1.0\n");
    QByteArray lines;
    // These lines already end in CRLF, so they skip crlf. Each one also ends with "=", a soft
    // break that joins it to the next.
    for (int i = 0; i < 20; ++i)
        lines += "Line " + QByteArray::number(i) + " of a quoted-printable body with caf=C3=A9 and more text=\r\n";

    QList<QByteArray> c;
    c << headers + crlf("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n")
            + lines;
    // Each alternative gets the first half of the lines.
    c << headers
            + crlf("Content-Type: multipart/alternative; boundary=\"b1\"\n\n--b1\nContent-Type: text/plain; "
                   "charset=utf-8\n\n")
            + lines.left(lines.size() / 2)
            + crlf("--b1\nContent-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n")
            + lines.left(lines.size() / 2);
    c << headers
            + crlf("Content-Type: multipart/mixed; boundary=\"m\"\n\n--m\nContent-Type: text/plain\n\nSee the file.\n"
                   "--m\nContent-Type: application/pdf; name=\"a.pdf\"\nContent-Disposition: attachment; "
                   "filename=\"a.pdf\"\nContent-Transfer-Encoding: base64\n\n")
            + QByteArray(20 * 78, 'A');
    return c;
}

void BM_MimeMessageTop20(benchmark::State &state)
{
    const QList<QByteArray> c = corpus();
    qsizetype i = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // The three messages are used in turn (i % 3). bytes adds up their real sizes, because
        // they differ.
        const QByteArray &raw = c.at(i++ % c.size());
        platform::MimeMessage m(raw);
        // Summing the sizes makes the parse and both body extractions count as used, so they are
        // not dropped.
        benchmark::DoNotOptimize(m.source().size() + m.bodyPlainText().size() + m.bodyHtml().size());
        bytes += raw.size();
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MimeMessageTop20);

void BM_MimeMessageLongHeaderLine(benchmark::State &state)
{
    // A single header line of 1 048 576 bytes, to time the parser on a very long line.
    const QByteArray raw = "Subject: s\r\nX-Long: " + QByteArray(1024 * 1024, 'x') + "\r\n\r\nbody\r\n";
    for (auto _ : state) {
        platform::MimeMessage m(raw);
        benchmark::DoNotOptimize(m.source().size());
    }
    state.SetBytesProcessed(state.iterations() * raw.size());
}
BENCHMARK(BM_MimeMessageLongHeaderLine);

} // namespace

BENCHMARK_MAIN();
