#pragma once

// Messages made to hurt a decoder: every kind is built to about `taille`
// bytes, so that a decoder whose time grows with the square of its input
// shows it when the size grows tenfold. Shared by the tests and the
// benchmarks.

#include <QByteArray>
#include <QList>

namespace testsupport {

// The last word of each huge field of the messages below that a window
// shows cut.
inline constexpr const char *FinDuChamp = "FinDuChamp";

struct MessageHostile {
    const char *nom;
    QByteArray brut; // the answer to TOP as the client hands it over
};

namespace detail {

inline QByteArray Entetes(const QByteArray &sujet = QByteArrayLiteral("Test"))
{
    return QByteArrayLiteral("From: =?utf-8?Q?Exp=C3=A9diteur?= <exp@example.test>\r\n"
                             "To: moi@ici.test\r\n"
                             "Date: Mon, 3 Jun 2024 10:00:00 +0200\r\n"
                             "Subject: ")
        + sujet + "\r\n";
}

// `motif` repeated up to `taille` bytes.
inline QByteArray Repete(const QByteArray &motif, qsizetype taille)
{
    return motif.repeated(qMax<qsizetype>(1, taille / motif.size()));
}

// `motif` repeated up to `taille` bytes, cut into folded lines of about 70.
inline QByteArray RepetePlie(const QByteArray &motif, qsizetype taille)
{
    QByteArray r;
    r.reserve(taille + taille / 30);
    qsizetype ligne = 0;
    while (r.size() < taille) {
        r += motif;
        ligne += motif.size();
        if (ligne >= 70) {
            r += "\r\n ";
            ligne = 0;
        }
    }
    return r;
}

} // namespace detail

// What a second TOP of `lignes` lines hands out of the same message.
inline QByteArray RelectureTop(const QByteArray &brut, int lignes)
{
    qsizetype fin = brut.indexOf("\r\n\r\n");
    fin = fin < 0 ? brut.size() : fin + 4;
    for (int i = 0; i < lignes && fin < brut.size(); ++i) {
        const qsizetype nl = brut.indexOf('\n', fin);
        fin = nl < 0 ? brut.size() : nl + 1;
    }
    return brut.left(fin);
}

// Every kind, each about `taille` bytes long.
inline QList<MessageHostile> MessagesHostiles(qsizetype taille)
{
    using detail::Entetes;
    using detail::Repete;
    using detail::RepetePlie;
    QList<MessageHostile> l;

    // "=?" floods: in the subject on one line and folded, in the sender, in
    // the recipients, in a plain and an HTML body.
    l.append({"sujet =?", Entetes(Repete("=?", taille)) + "\r\nCorps\r\n"});
    l.append({"sujet =? plie", Entetes(RepetePlie("=?", taille)) + "\r\nCorps\r\n"});
    l.append({"sujet =?a?B?x", Entetes(Repete("=?a?B?x", taille)) + "\r\nCorps\r\n"});
    l.append({"sujet =?utf-8?Q?", Entetes(Repete("=?utf-8?Q?", taille)) + "\r\nCorps\r\n"});
    l.append({"sujet =?utf-8?Q? plie", Entetes(RepetePlie("=?utf-8?Q?", taille)) + "\r\nCorps\r\n"});
    l.append({"sujet mots codes", Entetes(Repete("=?utf-8?Q?=C3=A9t=C3=A9?= ", taille)) + "\r\nCorps\r\n"});
    l.append({"sujet ?= seuls", Entetes("=?utf-8?Q?x" + Repete("?", taille) + "?=") + "\r\nCorps\r\n"});
    l.append({"expediteur =?",
              "From: " + Repete("=?utf-8?Q?", taille) + " <a@b.test>\r\nTo: moi@ici.test\r\nSubject: x\r\n\r\nCorps\r\n"});
    l.append({"destinataires =?",
              "From: a@b.test\r\nTo: " + RepetePlie("=?iso-8859-1?B?", taille) + "\r\nSubject: x\r\n\r\nCorps\r\n"});
    l.append({"corps =?", Entetes() + "\r\n" + Repete("=?utf-8?Q?", taille) + "\r\n"});
    l.append({"corps = et &", Entetes() + "\r\n" + Repete("=&#=3&amp", taille) + "\r\n"});
    l.append({"corps qp =", Entetes() + "Content-Type: text/plain; charset=utf-8\r\n"
                                        "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                  + Repete("=", taille) + "\r\n"});
    l.append({"html <", Entetes() + "Content-Type: text/html; charset=utf-8\r\n\r\n" + Repete("<a <b ", taille) + "\r\n"});
    l.append({"html &#", Entetes() + "Content-Type: text/html; charset=utf-8\r\n\r\n" + Repete("&#&#x&am", taille)
                  + "\r\n"});
    l.append({"html commentaires", Entetes() + "Content-Type: text/html\r\n\r\n" + Repete("<!--<script>", taille) + "\r\n"});

    // MIME parts: many small parts, parts with encoded names, nested
    // multiparts never closed, and closed ones.
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n";
        const QByteArray part = "--B\r\nContent-Type: text/plain; name=\"a=?x?Q?y.txt\"\r\n"
                                "Content-Disposition: attachment; filename=\"=?utf-8?Q?a?=.txt\"\r\n\r\nx\r\n";
        m += Repete(part, taille);
        l.append({"parties", m});
    }
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n";
        m += "--B\r\nContent-Type: application/octet-stream;\r\n name=\"" + Repete("=?a?B?x", taille)
            + "\"\r\nContent-Disposition: attachment;\r\n filename=\"" + RepetePlie("=?utf-8?Q?", taille / 2)
            + "\"\r\n\r\nx\r\n--B--\r\n";
        l.append({"nom de piece jointe =?", m});
    }
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\n";
        int i = 0;
        while (m.size() < taille) {
            const QByteArray b = "b" + QByteArray::number(i++);
            m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n";
        }
        m += "Content-Type: text/plain\r\n\r\nfond\r\n";
        l.append({"multiparties imbriquees", m});
    }
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\n";
        int i = 0;
        while (m.size() < taille) {
            const QByteArray b = "b" + QByteArray::number(i++);
            m += "Content-Type: multipart/alternative; boundary=" + b + "\r\n\r\n--" + b
                + "\r\nContent-Type: text/plain\r\n\r\nx\r\n--" + b + "\r\n";
        }
        l.append({"multiparties imbriquees avec texte", m});
    }
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\n";
        int i = 0;
        while (m.size() < taille) {
            m += "Content-Type: message/rfc822\r\n\r\nSubject: =?a?B?x=?a?B?x=?a?B?x\r\n";
            ++i;
        }
        m += "\r\ncorps\r\n";
        l.append({"messages imbriques", m});
    }
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n";
        m += Repete("Content-Type: text/plain\r\n", taille);
        m += "\r\nx\r\n";
        l.append({"lignes Content-Type d'une partie", m});
    }
    {
        QByteArray m = Entetes() + "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n";
        m += Repete("--B\r\n", taille);
        l.append({"separateurs seuls", m});
    }

    // Header lines: a flood of short ones, of one name repeated, of
    // continuation lines, and one endless line.
    l.append({"lignes d'en-tete", Entetes() + Repete("X-A: b\r\n", taille) + "\r\nCorps\r\n"});
    l.append({"lignes Received", Entetes() + Repete("Received: from a by b; Mon, 3 Jun 2024 10:00:00 +0200\r\n", taille)
                  + "\r\nCorps\r\n"});
    l.append({"lignes de suite", Entetes() + "X-A: b" + Repete("\r\n c", taille) + "\r\n\r\nCorps\r\n"});
    l.append({"ligne sans fin", Entetes() + "X-A: " + QByteArray(taille, 'a') + "\r\n\r\nCorps\r\n"});
    l.append({"lignes Date", Repete("Date: Mon, 3 Jun 2024 10:00:00 +0200 (" + QByteArray(40, ':') + ")\r\n", taille)
                  + "Subject: x\r\n\r\nCorps\r\n"});
    l.append({"lignes vides du corps", Entetes() + "\r\n" + Repete("\r\n", taille)});
    l.append({"lignes charset=", Entetes() + "Content-Type: text/plain; " + Repete("charset=charset=", taille) + "\r\n\r\nx\r\n"});
    l.append({"source charset=", Entetes() + "\r\n" + Repete("Content-type: text/plain charset=3D\"", taille) + "\r\n"});

    // Fields that decode quickly but are shown whole: a list cell, a line
    // of the message text or of the history laid out at once. Ordinary
    // words, and one word without a break; each field ends with the word
    // `FinDuChamp`, far past what a window shows of it.
    l.append({"objet de mots", Entetes(Repete("des mots ordinaires ", taille) + FinDuChamp) + "\r\nCorps\r\n"});
    l.append({"objet d'un mot", Entetes(Repete("abcdefghij", taille) + FinDuChamp) + "\r\nCorps\r\n"});
    l.append({"expediteur de mots", "From: " + Repete("Jean Dupont ", taille) + FinDuChamp
                  + " <a@b.test>\r\nTo: moi@ici.test\r\nSubject: x\r\n\r\nCorps\r\n"});
    l.append({"destinataires de mots", "From: a@b.test\r\nTo: " + Repete("Jean Dupont <moi@ici.test>, ", taille)
                  + FinDuChamp + "@ici.test\r\nSubject: x\r\n\r\nCorps\r\n"});
    l.append({"corps d'un mot", Entetes() + "\r\n" + Repete("abcdefghij", taille) + FinDuChamp + "\r\n"});
    return l;
}

} // namespace testsupport
