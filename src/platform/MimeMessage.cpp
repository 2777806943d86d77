// GLib's headers use the word "signals", which Qt defines as a macro: GMime
// comes first, and only in this file.
#include <gmime/gmime.h>

#include "platform/MimeMessage.h"
#include "platform/ResidentConverters.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform {

struct MimeMessage::Data : public QSharedData
{
    bool null = true;
    QByteArray raw;
    QByteArray source;
    QList<MimeMessage::Header> headers;
    QByteArray plain;
    QByteArray html;
    QList<MimeMessage::Attachment> attachments;
};

namespace {

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One line of `raw` starting at `pos`: [pos, contentEnd) is the text,
// [contentEnd, next) the line end (CR LF, LF, or nothing at the very end).
struct Line
{
    qsizetype pos = 0;
    qsizetype contentEnd = 0;
    qsizetype next = 0;
};

Line lineAt(const QByteArray &raw, qsizetype pos)
{
    Line l;
    l.pos = pos;
    qsizetype nl = raw.indexOf('\n', pos);
    if (nl < 0) {
        l.contentEnd = l.next = raw.size();
        return l;
    }
    l.next = nl + 1;
    l.contentEnd = (nl > pos && raw.at(nl - 1) == '\r') ? nl - 1 : nl;
    return l;
}

// The length of the header name of a line "Name: value", or -1 when the line
// is not a header line. `colon` receives the colon's position.
qsizetype headerName(const char *p, qsizetype len, qsizetype *colon)
{
    qsizetype i = 0;
    while (i < len) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == ':')
            break;
        if (c <= 32 || c >= 127) {
            // Blanks may stand between the name and its colon, nothing else.
            qsizetype j = i;
            while (j < len && isBlank(p[j]))
                ++j;
            if (j < len && p[j] == ':' && j > 0 && i > 0) {
                *colon = j;
                return i;
            }
            return -1;
        }
        ++i;
    }
    if (i == 0 || i >= len)
        return -1;
    *colon = i;
    return i;
}

bool isEmptyLine(const Line &l)
{
    return l.contentEnd == l.pos;
}

// Reads the header block starting at `pos`. Folded lines stay in the value
// with their line ends; lines that are neither headers nor continuations are
// skipped (as the MIME parser does). Returns the position of the body: after
// the blank line, or the end of the data when there is none.
qsizetype scanHeaders(const QByteArray &raw, qsizetype pos, QList<MimeMessage::Header> *out)
{
    qsizetype valueStart = -1; // of the header being read
    qsizetype valueEnd = -1;
    QByteArray name;
    auto flush = [&] {
        if (valueStart < 0)
            return;
        qsizetype s = valueStart;
        while (s < valueEnd && isBlank(raw.at(s)))
            ++s;
        out->append({name, raw.mid(s, valueEnd - s)});
        valueStart = -1;
    };
    while (pos < raw.size()) {
        const Line l = lineAt(raw, pos);
        if (isEmptyLine(l) && l.next > l.pos) {
            flush();
            return l.next;
        }
        const char *p = raw.constData() + l.pos;
        const qsizetype len = l.contentEnd - l.pos;
        qsizetype colon = 0;
        if (len > 0 && isBlank(p[0])) {
            if (valueStart >= 0)
                valueEnd = l.contentEnd; // folded: the line break stays in the value
        } else if (qsizetype n = headerName(p, len, &colon); n > 0) {
            flush();
            name = QByteArray(p, n);
            valueStart = l.pos + colon + 1;
            valueEnd = l.contentEnd;
        } else {
            flush();
        }
        pos = l.next;
    }
    flush();
    return raw.size();
}

// The headers the parser needs to find the parts and their bodies.
bool isStructuralHeader(const char *p, qsizetype n)
{
    return (n >= 8 && qstrnicmp(p, "content-", 8) == 0) || (n == 12 && qstrnicmp(p, "mime-version", 12) == 0);
}

// What the MIME parser is given: the message with the same length and the
// same line positions in its parts, but nothing the parser would spend more
// than linear time on.
//  - Every "=?" becomes "=_": the parser decodes encoded words as it reads
//    headers, and looks for the end of each one to the end of the value, so
//    a value full of openings cost it the square of its length. The program
//    decodes header values itself, from the bytes as received.
//  - In the top-level block, every run of lines the parser has no use for
//    (headers other than Content-* and MIME-Version, their continuation
//    lines, stray lines) becomes headers "X:" of blanks, each at most
//    kLigneX bytes long: the program reads those headers itself, and a
//    flood of them, or an endless address list, costs the parser nothing
//    then. The lines are kept short because the parser gathers a header in
//    a buffer it grows a few kilobytes at a time: where realloc copies (as
//    under AddressSanitizer), a header of a megabyte would cost the square
//    of its length.
//  - Past the first kMaxContainers "Content-Type:" lines that open a
//    multipart or a message, the type becomes "x…": the parser reads
//    containers by recursion, and thousands of them nested would exhaust its
//    stack (the program takes no part from deeper than a few levels anyway).
// Bodies are taken back from the received bytes at the same places.
constexpr int kMaxContainers = 128;
constexpr qsizetype kLigneX = 4000;

// The parser reads at most the first 2 MiB of an answer (to the end of a
// line): the parts and bodies of a longer one come from that much of it,
// so that taking in any answer costs a bounded time. Headers are read from
// the whole answer.
constexpr qsizetype kMaxLuParLeParseur = 2 * 1024 * 1024;

qsizetype partLuParLeParseur(const QByteArray &copy)
{
    if (copy.size() <= kMaxLuParLeParseur)
        return copy.size();
    const qsizetype nl = copy.lastIndexOf('\n', kMaxLuParLeParseur - 1);
    return nl > 0 ? nl + 1 : kMaxLuParLeParseur;
}

QByteArray copyForParser(const QByteArray &raw, qsizetype bodyStart)
{
    QByteArray c = raw;
    char *p = c.data();
    const qsizetype n = c.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const void *eq = std::memchr(p + i, '=', size_t(n - 1 - i));
        if (!eq)
            break;
        i = static_cast<const char *>(eq) - p;
        if (p[i + 1] == '?')
            p[i + 1] = '_';
    }
    int containers = 0;
    // Line by line: a type line starts a line. (The folded value skipped
    // below holds no other line start but continuation lines, which start
    // with a blank.)
    for (qsizetype i = 0; i + 13 < n; ++i) {
        if (i > 0 && p[i - 1] != '\n') {
            const void *nl = std::memchr(p + i, '\n', size_t(n - i));
            if (!nl)
                break;
            i = static_cast<const char *>(nl) - p; // the loop steps past it
            continue;
        }
        if ((p[i] != 'C' && p[i] != 'c') || qstrnicmp(p + i, "content-type", 12) != 0)
            continue;
        qsizetype k = i + 12;
        while (k < n && isBlank(p[k]))
            ++k;
        if (k >= n || p[k] != ':')
            continue;
        ++k;
        // Blanks, and line ends that fold the value onto the next line.
        while (k < n && (isBlank(p[k]) || ((p[k] == '\r' || p[k] == '\n') && k + 1 < n && (isBlank(p[k + 1]) || (p[k] == '\r' && p[k + 1] == '\n' && k + 2 < n && isBlank(p[k + 2]))))))
            ++k;
        const bool container = (n - k >= 10 && qstrnicmp(p + k, "multipart/", 10) == 0)
            || (n - k >= 8 && qstrnicmp(p + k, "message/", 8) == 0);
        if (container && ++containers > kMaxContainers)
            p[k] = 'x';
        i = k;
    }
    qsizetype runStart = -1, runEnd = -1; // [runStart, runEnd): lines to blank
    bool keeping = false;                 // the current header is a structural one
    auto closeRun = [&] {
        if (runStart >= 0 && runEnd - runStart >= 2) {
            std::fill(p + runStart, p + runEnd, ' ');
            // A last piece too short for "X:" stays blank: it continues the
            // header before it.
            for (qsizetype debut = runStart; debut + 1 < runEnd; debut += kLigneX) {
                p[debut] = 'X';
                p[debut + 1] = ':';
                if (debut + kLigneX < runEnd)
                    p[debut + kLigneX - 1] = '\n';
            }
        }
        runStart = -1;
    };
    qsizetype pos = 0;
    while (pos < bodyStart && pos < n) {
        const Line l = lineAt(c, pos);
        if (isEmptyLine(l))
            break;
        const char *q = p + l.pos;
        const qsizetype len = l.contentEnd - l.pos;
        qsizetype colon = 0;
        if (len > 0 && isBlank(q[0])) {
            // a continuation line goes with its header
        } else if (const qsizetype nameLen = headerName(q, len, &colon); nameLen > 0) {
            keeping = isStructuralHeader(q, nameLen);
        } else {
            keeping = false;
        }
        if (keeping) {
            closeRun();
        } else {
            if (runStart < 0)
                runStart = l.pos;
            runEnd = l.contentEnd;
        }
        pos = l.next;
    }
    closeRun();
    return c;
}

QByteArray unfold(QByteArray v)
{
    v.replace("\r\n", "");
    v.replace('\n', "");
    return v;
}

// The value of a parameter of a structured header value as it stands: the
// quotes around it go, nothing is decoded. RFC 2231 pieces (name*0, name*1…
// or name*) are joined in their order, still encoded.
QByteArray rawParameter(const QByteArray &headerValue, const QByteArray &param)
{
    const QByteArray v = unfold(headerValue);
    QByteArray plainValue;
    bool havePlain = false;
    QMap<int, QByteArray> pieces;
    QByteArray extended; // name*=

    qsizetype i = v.indexOf(';');
    while (i >= 0 && i < v.size()) {
        ++i; // past ';'
        while (i < v.size() && isBlank(v.at(i)))
            ++i;
        const qsizetype eq = v.indexOf('=', i);
        if (eq < 0)
            break;
        const QByteArray key = v.mid(i, eq - i).trimmed().toLower();
        qsizetype j = eq + 1;
        while (j < v.size() && isBlank(v.at(j)))
            ++j;
        QByteArray value;
        if (j < v.size() && v.at(j) == '"') {
            ++j;
            while (j < v.size() && v.at(j) != '"') {
                if (v.at(j) == '\\' && j + 1 < v.size())
                    ++j;
                value += v.at(j);
                ++j;
            }
            i = v.indexOf(';', j);
        } else {
            const qsizetype end = v.indexOf(';', j);
            value = v.mid(j, end < 0 ? -1 : end - j).trimmed();
            i = end;
        }
        if (key == param) {
            if (!havePlain) {
                plainValue = value;
                havePlain = true;
            }
        } else if (key == param + '*') {
            extended = value;
        } else if (key.startsWith(param + '*')) {
            QByteArray num = key.mid(param.size() + 1);
            if (num.endsWith('*'))
                num.chop(1);
            bool ok = false;
            const int n = num.toInt(&ok);
            if (ok && n >= 0 && n < 1000 && !pieces.contains(n))
                pieces.insert(n, value);
        }
    }
    if (havePlain)
        return plainValue;
    if (!extended.isEmpty())
        return extended;
    QByteArray joined;
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it)
        joined += it.value();
    return joined;
}

// A header of a part as received: read from the received bytes at the place
// the parser found it (the parser's own copy has its "=?" changed).
QByteArray rawHeaderOf(GMimeObject *obj, const char *name, const QByteArray &raw)
{
    GMimeHeaderList *list = g_mime_object_get_header_list(obj);
    if (!list)
        return {};
    GMimeHeader *h = g_mime_header_list_get_header(list, name);
    if (!h)
        return {};
    const gint64 offset = g_mime_header_get_offset(h);
    if (offset >= 0 && offset < raw.size()) {
        const Line l = lineAt(raw, qsizetype(offset));
        qsizetype colon = 0;
        const qsizetype n = headerName(raw.constData() + l.pos, l.contentEnd - l.pos, &colon);
        if (n > 0 && qstrnicmp(raw.constData() + l.pos, name, qMax<qsizetype>(n, qstrlen(name))) == 0) {
            qsizetype end = l.contentEnd;
            for (qsizetype next = l.next; next < raw.size() && isBlank(raw.at(next));) {
                const Line c = lineAt(raw, next);
                end = c.contentEnd;
                next = c.next;
            }
            return raw.mid(l.pos + colon + 1, end - l.pos - colon - 1).trimmed();
        }
    }
    const char *value = g_mime_header_get_raw_value(h);
    return value ? QByteArray(value).trimmed() : QByteArray();
}

QByteArray mimeTypeOf(GMimeObject *obj)
{
    GMimeContentType *ct = g_mime_object_get_content_type(obj);
    if (!ct)
        return QByteArrayLiteral("text/plain");
    char *t = g_mime_content_type_get_mime_type(ct);
    QByteArray r = t ? QByteArray(t).toLower() : QByteArrayLiteral("text/plain");
    g_free(t);
    return r;
}

bool isAttachmentDisposition(GMimeObject *obj)
{
    GMimeContentDisposition *cd = g_mime_object_get_content_disposition(obj);
    if (!cd)
        return false;
    const char *disp = g_mime_content_disposition_get_disposition(cd);
    return disp && g_ascii_strcasecmp(disp, "attachment") == 0;
}

QByteArray attachmentName(GMimeObject *obj, const QByteArray &raw)
{
    QByteArray name = rawParameter(rawHeaderOf(obj, "Content-Disposition", raw), "filename");
    if (name.isEmpty())
        name = rawParameter(rawHeaderOf(obj, "Content-Type", raw), "name");
    return name;
}

// A part's body in its transfer encoding, as received: the parser read it
// from its own copy, whose bytes stand at the same places as the received
// ones.
QByteArray contentBytes(GMimePart *part, const QByteArray &raw, const QByteArray &copy)
{
    GMimeDataWrapper *w = g_mime_part_get_content(part);
    if (!w)
        return {};
    GMimeStream *st = g_mime_data_wrapper_get_stream(w);
    if (!st)
        return {};
    QByteArray out;
    const gint64 len = g_mime_stream_length(st);
    if (len > 0)
        out.reserve(len);
    g_mime_stream_reset(st);
    const gint64 start = g_mime_stream_tell(st);
    char buf[65536];
    for (;;) {
        const gssize n = g_mime_stream_read(st, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    if (start >= 0 && start + out.size() <= copy.size()
        && std::memcmp(copy.constData() + start, out.constData(), size_t(out.size())) == 0)
        return raw.mid(qsizetype(start), out.size());
    return out;
}

struct Walker
{
    const QByteArray &raw;  // the bytes as received
    const QByteArray &copy; // what the parser read
    QByteArray plain;
    QByteArray html;
    QList<MimeMessage::Attachment> attachments;
    QSet<QByteArray> boundaries;
    bool havePlain = false;
    bool haveHtml = false;

    // Collects the boundaries of an attached message without taking its parts.
    void collectBoundaries(GMimeObject *obj, int depth)
    {
        if (!obj || depth > 64)
            return;
        if (GMIME_IS_MULTIPART(obj)) {
            GMimeMultipart *mp = GMIME_MULTIPART(obj);
            if (const char *b = g_mime_multipart_get_boundary(mp))
                boundaries.insert(QByteArray(b));
            const int n = g_mime_multipart_get_count(mp);
            for (int i = 0; i < n; ++i)
                collectBoundaries(g_mime_multipart_get_part(mp, i), depth + 1);
        } else if (GMIME_IS_MESSAGE_PART(obj)) {
            GMimeMessage *inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(obj));
            if (inner)
                collectBoundaries(g_mime_message_get_mime_part(inner), depth + 1);
        }
    }

    void walk(GMimeObject *obj, int depth)
    {
        if (!obj || depth > 64)
            return;
        if (GMIME_IS_MULTIPART(obj)) {
            GMimeMultipart *mp = GMIME_MULTIPART(obj);
            if (const char *b = g_mime_multipart_get_boundary(mp))
                boundaries.insert(QByteArray(b));
            const int n = g_mime_multipart_get_count(mp);
            for (int i = 0; i < n; ++i)
                walk(g_mime_multipart_get_part(mp, i), depth + 1);
            return;
        }
        const QByteArray type = mimeTypeOf(obj);
        const bool attached = isAttachmentDisposition(obj);
        if (GMIME_IS_PART(obj) && !attached) {
            if (type == "text/plain" && !havePlain) {
                plain = contentBytes(GMIME_PART(obj), raw, copy);
                havePlain = true;
                return;
            }
            if (type == "text/html" && !haveHtml) {
                html = contentBytes(GMIME_PART(obj), raw, copy);
                haveHtml = true;
                return;
            }
        }
        if (GMIME_IS_MESSAGE_PART(obj))
            collectBoundaries(obj, depth + 1);
        const QByteArray name = attachmentName(obj, raw);
        if (attached || !name.isEmpty())
            attachments.append({name, type});
    }
};

// The type of a Content-Type value when it is plainly "text/plain" or
// "text/html" (letter case ignored), blanks around, parameters after a
// semicolon: 1 plain, 2 HTML, 0 anything else.
int plainTextType(const char *v, qsizetype len)
{
    qsizetype i = 0;
    while (i < len && isBlank(v[i]))
        ++i;
    if (len - i < 5 || qstrnicmp(v + i, "text/", 5) != 0)
        return 0;
    i += 5;
    int type = 0;
    if (len - i >= 5 && qstrnicmp(v + i, "plain", 5) == 0) {
        type = 1;
        i += 5;
    } else if (len - i >= 4 && qstrnicmp(v + i, "html", 4) == 0) {
        type = 2;
        i += 4;
    } else {
        return 0;
    }
    while (i < len && isBlank(v[i]))
        ++i;
    return i == len || v[i] == ';' ? type : 0;
}

// An answer with a single text part the parser would read plainly: in the
// parser's copy, every line of the top-level block is a one-line header of
// printable ASCII, one of them the only Content-Type, "text/plain" or
// "text/html", none a Content-Disposition; a body follows the blank line.
// Its one part is then the whole body the parser reads, and the parser
// (costly to set up and to tear down) is not needed. False, with nothing
// set, for any other answer.
bool readSingleTextPart(const QByteArray &raw, const QByteArray &copy, qsizetype bodyStart, Walker &walker)
{
    const qsizetype end = partLuParLeParseur(copy);
    if (bodyStart <= 0 || bodyStart >= end)
        return false;
    const char *p = copy.constData();
    int type = 0;
    int contentTypes = 0;
    qsizetype pos = 0;
    for (;;) {
        const Line l = lineAt(copy, pos);
        if (l.next > bodyStart)
            return false;
        if (isEmptyLine(l)) {
            if (l.next != bodyStart)
                return false;
            break;
        }
        const char *q = p + l.pos;
        const qsizetype len = l.contentEnd - l.pos;
        for (qsizetype i = 0; i < len; ++i) {
            const uchar c = uchar(q[i]);
            if ((c < 32 && c != '\t') || c >= 127)
                return false;
        }
        qsizetype colon = 0;
        const qsizetype n = headerName(q, len, &colon);
        if (n <= 0 || colon != n)
            return false;
        if (n == 12 && qstrnicmp(q, "content-type", 12) == 0) {
            ++contentTypes;
            type = plainTextType(q + colon + 1, len - colon - 1);
        } else if (n == 19 && qstrnicmp(q, "content-disposition", 19) == 0) {
            return false;
        }
        pos = l.next;
    }
    if (contentTypes != 1 || type == 0)
        return false;
    if (type == 1) {
        walker.plain = raw.mid(bodyStart, end - bodyStart);
        walker.havePlain = true;
    } else {
        walker.html = raw.mid(bodyStart, end - bodyStart);
        walker.haveHtml = true;
    }
    return true;
}

// The parts as the MIME parser finds them in its copy.
void readParts(const QByteArray &copy, Walker &walker)
{
    GMimeStream *stream = g_mime_stream_mem_new_with_buffer(copy.constData(), size_t(partLuParLeParseur(copy)));
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeObject *top = g_mime_parser_construct_part(parser, nullptr);
    if (top) {
        walker.walk(top, 0);
        g_object_unref(top);
    }
    g_object_unref(parser);
    g_object_unref(stream);
}

bool isBoundaryLine(const char *p, qsizetype len, const QSet<QByteArray> &boundaries, bool *closing)
{
    if (len < 3 || p[0] != '-' || p[1] != '-')
        return false;
    while (len > 2 && isBlank(p[len - 1]))
        --len;
    QByteArray b(p + 2, len - 2);
    if (boundaries.contains(b)) {
        *closing = false;
        return true;
    }
    if (b.endsWith("--")) {
        b.chop(2);
        if (boundaries.contains(b)) {
            *closing = true;
            return true;
        }
    }
    return false;
}

// The source as this object writes it: header lines of the message and of
// every part read "Name: value"; all other bytes, line ends included, stay.
QByteArray writeSource(const QByteArray &raw, const QByteArray &copy, const QSet<QByteArray> &boundaries)
{
    QByteArray out;
    out.reserve(raw.size() + 64);
    bool inHeaders = true;
    bool nestedMessage = false; // the header block says message/rfc822: another block follows
    qsizetype pos = 0;
    while (pos < raw.size()) {
        const Line l = lineAt(raw, pos);
        const char *p = raw.constData() + l.pos;
        const qsizetype len = l.contentEnd - l.pos;
        if (inHeaders) {
            qsizetype colon = 0;
            qsizetype n = 0;
            if (isEmptyLine(l)) {
                inHeaders = nestedMessage;
                nestedMessage = false;
                out.append(p, l.next - l.pos);
            } else if (len > 0 && !isBlank(p[0]) && (n = headerName(p, len, &colon)) > 0) {
                qsizetype v = colon + 1;
                while (v < len && isBlank(p[v]))
                    ++v;
                out.append(p, n);
                out.append(": ");
                out.append(p + v, l.next - l.pos - v);
                if (n == 12 && qstrnicmp(p, "content-type", 12) == 0) {
                    const QByteArray value = QByteArray(p + v, len - v).trimmed().toLower();
                    nestedMessage = value.startsWith("message/rfc822");
                }
            } else {
                out.append(p, l.next - l.pos);
            }
        } else if (boundaries.isEmpty()) {
            // No boundary line can start another header block: the rest
            // stays as received.
            out.append(p, raw.size() - l.pos);
            break;
        } else {
            bool closing = false;
            // The boundaries are the parser's, as its copy writes them.
            if (isBoundaryLine(copy.constData() + l.pos, len, boundaries, &closing))
                inHeaders = !closing;
            out.append(p, l.next - l.pos);
        }
        pos = l.next;
    }
    return out;
}

} // namespace

MimeMessage::MimeMessage() : d(new Data)
{
}

MimeMessage::MimeMessage(const QByteArray &raw) : MimeMessage(raw, true)
{
}

MimeMessage MimeMessage::parsedInFull(const QByteArray &raw)
{
    return MimeMessage(raw, false);
}

MimeMessage::MimeMessage(const QByteArray &raw, bool shortcut) : d(new Data)
{
    d->null = false;
    d->raw = raw;

    // Top-level headers straight from the bytes, so that a NUL inside a value
    // does not cut it short.
    const qsizetype bodyStart = scanHeaders(raw, 0, &d->headers);

    initGMime();
    KeepConvertersLoaded(raw);
    const QByteArray copy = copyForParser(raw, bodyStart);
    Walker walker{raw, copy};
    if (!shortcut || !readSingleTextPart(raw, copy, bodyStart, walker))
        readParts(copy, walker);

    d->plain = walker.plain;
    d->html = walker.html;
    d->attachments = walker.attachments;
    d->source = writeSource(raw, copy, walker.boundaries);
}

QByteArray MimeMessage::composePlainText(const OutgoingMail &mail, const QString &mailer)
{
    initGMime();
    GMimeMessage *message = g_mime_message_new(TRUE);
    GMimeObject *object = GMIME_OBJECT(message);

    // A line break in a header value would start a header of its own.
    auto oneLine = [](QString s) {
        for (QChar &c : s) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
                c = QLatin1Char(' ');
        }
        return s;
    };
    auto addMailbox = [message, &oneLine](GMimeAddressType type, const QString &entry) {
        MailAddress a = splitMailAddress(oneLine(entry));
        // A display name that is not plain ASCII goes out as UTF-8 encoded words.
        InternetAddress *ia = internet_address_mailbox_new(a.name.isEmpty() ? nullptr : a.name.toUtf8().constData(),
                                                           a.address.toUtf8().constData());
        internet_address_set_charset(ia, "UTF-8");
        internet_address_list_add(g_mime_message_get_addresses(message, type), ia);
        g_object_unref(ia);
    };
    addMailbox(GMIME_ADDRESS_TYPE_FROM, mail.from);
    for (const QString &e : mail.to)
        addMailbox(GMIME_ADDRESS_TYPE_TO, e);
    for (const QString &e : mail.cc)
        addMailbox(GMIME_ADDRESS_TYPE_CC, e);
    // The Bcc entries travel in the envelope alone: a header would show them
    // to every recipient.

    g_mime_message_set_subject(message, oneLine(mail.subject).toUtf8().constData(), "UTF-8");

    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(message, now);
    g_date_time_unref(now);

    const QString fromAddress = splitMailAddress(mail.from).address;
    QString domain = fromAddress.section(QLatin1Char('@'), -1);
    static const QRegularExpression plainDomain(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (!fromAddress.contains(QLatin1Char('@')) || !plainDomain.match(domain).hasMatch())
        domain = QStringLiteral("localhost.localdomain");
    char *id = g_mime_utils_generate_message_id(domain.toLatin1().constData());
    g_mime_message_set_message_id(message, id);
    g_free(id);

    // One text/plain part in UTF-8, quoted-printable, LF line ends inside
    // (the writer below turns them into CR LF).
    QString body = mail.body;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray utf8 = body.toUtf8();
    GMimeTextPart *part = g_mime_text_part_new_with_subtype("plain");
    GMimeStream *content = g_mime_stream_mem_new_with_buffer(utf8.constData(), size_t(utf8.size()));
    GMimeDataWrapper *wrapper = g_mime_data_wrapper_new_with_stream(content, GMIME_CONTENT_ENCODING_DEFAULT);
    g_mime_part_set_content(GMIME_PART(part), wrapper);
    g_object_unref(wrapper);
    g_object_unref(content);
    g_mime_text_part_set_charset(part, "UTF-8");
    g_mime_part_set_content_encoding(GMIME_PART(part), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    g_mime_message_set_mime_part(message, GMIME_OBJECT(part));
    g_object_unref(part);

    g_mime_object_set_header(object, "MIME-Version", "1.0", nullptr);
    g_mime_object_append_header(object, "X-Mailer", oneLine(mailer).toUtf8().constData(), "UTF-8");

    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    char *text = g_mime_object_to_string(object, options);
    QByteArray out(text);
    g_free(text);
    g_mime_format_options_free(options);
    g_object_unref(message);
    return out;
}

MimeMessage::MimeMessage(const MimeMessage &other) = default;
MimeMessage &MimeMessage::operator=(const MimeMessage &other) = default;
MimeMessage::~MimeMessage() = default;

bool MimeMessage::isNull() const
{
    return d->null;
}

QByteArray MimeMessage::rawSource() const
{
    return d->raw;
}

QByteArray MimeMessage::source() const
{
    return d->source;
}

QList<MimeMessage::Header> MimeMessage::headers() const
{
    return d->headers;
}

QByteArray MimeMessage::header(const QByteArray &name) const
{
    for (const Header &h : d->headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return h.value;
    }
    return {};
}

QByteArray MimeMessage::fromAddress() const
{
    return header("From");
}

QByteArray MimeMessage::subject() const
{
    return header("Subject");
}

QByteArray MimeMessage::to() const
{
    return header("To");
}

QByteArray MimeMessage::cc() const
{
    return header("Cc");
}

QByteArray MimeMessage::bodyPlainText() const
{
    return d->plain;
}

QByteArray MimeMessage::bodyHtml() const
{
    return d->html;
}

QList<MimeMessage::Attachment> MimeMessage::attachments() const
{
    return d->attachments;
}

} // namespace platform
