#pragma once

#include "platform/OutgoingMail.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

namespace platform {

// A mail message as a POP3 server handed it out, often only its headers and
// first lines (the answer to TOP), parsed once into plain byte arrays.
//
// Nothing is decoded here: header values come raw and folded, bodies still in
// their transfer encoding, attachment names as they stand in the part headers.
// The program decodes them itself, with its own charset rules.
//
// Whatever the input (a multipart cut off before its closing boundary, base64
// cut mid-quantum, no blank line after the headers, NUL bytes, megabyte-long
// lines) the object is built; missing pieces are empty. The time it takes
// grows with the input's length, never with its square; parts and bodies
// come from the first 2 MiB of the input.
//
// Cheap to copy (implicitly shared, immutable).
class MimeMessage
{
public:
    struct Header
    {
        QByteArray name;  // as written, without the colon
        QByteArray value; // raw: folding kept, no leading blanks, no final line end
    };

    struct Attachment
    {
        QByteArray name;        // the file name parameter as received; may be empty
        QByteArray contentType; // "type/subtype" in lower case
    };

    MimeMessage();
    explicit MimeMessage(const QByteArray &raw);
    MimeMessage(const MimeMessage &other);
    MimeMessage &operator=(const MimeMessage &other);
    ~MimeMessage();

    bool isNull() const; // built by the default constructor

    // The bytes as received.
    QByteArray rawSource() const;
    // The message as this object writes it out: every header line of the
    // message and of its parts reads "Name: value" (one blank after the
    // colon), everything else as received.
    QByteArray source() const;

    // Top-level headers in their order. header() gives the first one of that
    // name (letter case ignored), or an empty array.
    QList<Header> headers() const;
    QByteArray header(const QByteArray &name) const;

    QByteArray fromAddress() const; // raw From value
    QByteArray subject() const;     // raw Subject value
    QByteArray to() const;          // raw To value
    QByteArray cc() const;          // raw Cc value

    // The first text/plain and text/html parts that are not attachments, in
    // their transfer encoding. A message without a Content-Type header is a
    // plain-text one.
    QByteArray bodyPlainText() const;
    QByteArray bodyHtml() const;

    // Attachments in message order.
    QList<Attachment> attachments() const;

    // The message to send for `mail`, ready for DATA before dot-stuffing:
    // From, To, Cc (never Bcc), Subject (encoded words where it is not
    // ASCII), Date, Message-ID, MIME-Version 1.0, X-Mailer `mailer`, and one
    // text/plain part in UTF-8, quoted-printable; CR LF line ends throughout.
    static QByteArray composePlainText(const OutgoingMail &mail, const QString &mailer);

    // The same reading with every answer through the full MIME parser, even
    // a plain single-part one the constructor reads without it: the tests
    // hold both readings to the same result.
    static MimeMessage parsedInFull(const QByteArray &raw);

private:
    MimeMessage(const QByteArray &raw, bool shortcut);

    struct Data;
    QSharedDataPointer<Data> d;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::MimeMessage)
