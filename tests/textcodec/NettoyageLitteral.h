/*
 * Reference cleaner for HTML-like text, built only from whole-text search and replace. Pos finds a
 * marker ignoring ASCII case, ToutRemplacer swaps every occurrence, EntreTetT finds the text
 * between an opening and a closing marker, RemplTaT repeats that removal until nothing new turns
 * up, and NettoieHtml applies a fixed list of rules in order. Positions are 1-based, with 0
 * meaning not found.
 */
#pragma once

// The cleaning done the slow, literal way: every step a whole-text
// replacement, every range found again from the start after each round. The
// program's one-pass cleaning must give exactly the same text.

#include <QString>

namespace litteral {

// Only 'A' to 'Z' are folded, by adding 32; accented capitals and all other characters compare
// unchanged.
inline QChar Plie(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
}

// 1-based position of `m` at or after `depuis` (1-based), ASCII case ignored; 0 when none.
inline qsizetype Pos(const QString &t, const QString &m, qsizetype depuis)
{
    // The scan starts at index depuis - 1 and stops when m no longer fits; a depuis below 1 ends
    // the loop at once. Example: Pos("aBc", "bc", 1) fails at index 0, matches at index 1 and
    // returns 2.
    for (qsizetype i = depuis - 1; i >= 0 && i + m.size() <= t.size(); ++i) {
        qsizetype k = 0;
        while (k < m.size() && Plie(t[i + k]) == Plie(m[k]))
            ++k;
        if (k == m.size())
            return i + 1;
    }
    return 0;
}

inline bool Egal(const QString &a, const QString &b)
{
    // Equal sizes plus a match at position 1 mean the whole strings agree ignoring ASCII case. Two
    // empty strings count as equal.
    return a.size() == b.size() && Pos(a, b, 1) == 1;
}

inline QString ToutRemplacer(const QString &t, const QString &m, const QString &par)
{
    QString res;
    qsizetype debut = 1;
    qsizetype p = Pos(t, m, 1);
    while (p > 0) {
        // Searching resumes right after each match, so inserted text is never searched again and
        // matches never overlap.
        res += t.mid(debut - 1, p - debut) + par;
        debut = p + m.size();
        p = Pos(t, m, debut);
    }
    return res + t.mid(debut - 1);
}

inline QString EntreTetT(const QString &t, const QString &debut, const QString &fin, bool uneLigne, qsizetype depart,
                         bool debutDeLigne)
{
    // When debutDeLigne is set, an opening marker counts only at the very start of t or right
    // after CR or LF. The result is the text between the markers, or empty when no pair is found.
    const qsizetype n = t.size(), m = debut.size();
    auto cherche = [&](qsizetype de) {
        qsizetype p = Pos(t, debut, de);
        while (debutDeLigne && p > 1 && t[p - 2] != u'\r' && t[p - 2] != u'\n')
            p = Pos(t, debut, p + 1);
        return p;
    };
    qsizetype p = cherche(depart);
    while (p > 0) {
        const qsizetype h = p + m;
        // n + 1 means no line limit. With uneLigne, L becomes the first CR or LF after the opening
        // marker, and the closing marker must come before it; an empty fin takes the content up to
        // it. Example: t "a<b x>c", debut "<b", fin ">": p 2, h 4, E 6, giving " x".
        qsizetype L = n + 1;
        if (uneLigne) {
            for (qsizetype i = h; i <= n; ++i) {
                if (t[i - 1] == u'\r' || t[i - 1] == u'\n') {
                    L = i;
                    break;
                }
            }
        }
        const qsizetype E = fin.isEmpty() ? L : Pos(t, fin, h);
        if (E >= 1 && E <= L)
            return t.mid(h - 1, E - h);
        if (L + 1 > n)
            return QString();
        // The next try starts after L. Without uneLigne, L lies past the end, so the function has
        // already returned before this line.
        p = cherche(L + 1);
    }
    return QString();
}

inline QString RemplTaT(const QString &texte, const QString &o, const QString &f, bool uneLigne, const QString &par)
{
    QString t = texte;
    // Each round removes every copy of the exact opening+content+closing found first, then
    // searches again from the start. It stops once the content found matches the previous one,
    // which includes both being empty. Example: "<p a>x<p b>" with "<p" and ">" gives "x<p b>",
    // then "x".
    QString c = EntreTetT(t, o, f, uneLigne, 1, false);
    while (true) {
        t = ToutRemplacer(t, o + c + f, par);
        const QString c2 = EntreTetT(t, o, f, uneLigne, 1, false);
        if (Egal(c2, c))
            return t;
        c = c2;
    }
}

inline QString NettoieHtml(QString t, bool uneLigne, bool leger)
{
    const QString fl = QStringLiteral("\r\n"), rien;
    // A separator of 30 U+2014 dashes plus CRLF, put in place of BLOCKQUOTE tags.
    const QString regle = QString(30, QChar(0x2014)) + fl;
    auto r = [&](const char *m, const QString &par) { t = ToutRemplacer(t, QString::fromLatin1(m), par); };
    auto g = [&](const char *o, const char *f, const QString &par) {
        t = RemplTaT(t, QString::fromLatin1(o), QString::fromLatin1(f), uneLigne, par);
    };
    // Each rule runs over the whole text in this order. Because matching ignores ASCII case, "<B>"
    // also removes "<b>", and the light path ends after turning "<BR>" or "<br>" into a line
    // break.
    r("</br>", rien);
    r("<br/>", fl);
    r("<br />", fl);
    r("<B>", rien); r("</B>", rien);
    r("<u>", rien); r("</u>", rien);
    r("<i>", rien); r("</i>", rien);
    r("<s>", rien); r("</s>", rien);
    if (leger) {
        r("<BR>", fl);
        return t;
    }
    r("<strong>", rien); r("</strong>", rien);
    r("<l>", rien); r("</l>", rien);
    r("<em>", rien); r("</em>", rien);
    r("<center>", rien); r("</center>", fl);
    g("<head>", "</head>", rien);
    g("<style", "</style>", rien);
    g("<meta", "</meta>", rien);
    g("<title", ">", rien); r("</title>", fl);
    g("<body", ">", rien); r("</body>", rien);
    g("<tbody", ">", rien); r("</tbody>", rien);
    g("<!DOC", ">", rien);
    g("<!--", ">", rien);
    g("<html", ">", rien); r("</html>", fl);
    g("<img", ">", rien); r("</img>", rien);
    g("<font", ">", rien); r("</font>", rien);
    g("{font", "}", rien); r("{/font}", rien);
    g("<span", ">", rien); r("</span>", rien);
    g("<div", ">", fl); r("</div>", fl);
    g("<BR", ">", fl);
    g("<p", ">", fl + fl); r("</p>", fl + fl);
    g("<o:p", ">", fl + fl); r("</o:p>", fl + fl);
    g("<table", ">", rien); r("</table>", rien);
    g("<tr", ">", rien); r("</tr>", fl);
    g("<td", ">", rien); r("</td>", rien);
    g("<BLOCKQUOTE", ">", regle); r("</BLOCKQUOTE>", regle);
    g("<form", ">", rien); r("</form>", rien);
    g("<input", ">", rien); r("</input>", rien);
    g("<select", ">", rien); r("</select>", rien);
    g("<option", ">", rien); r("</option>", rien);
    return t;
}

} // namespace litteral
