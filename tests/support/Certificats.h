#pragma once

#include <QString>

namespace testsupport {

// The openssl program, or empty when it is not installed.
QString OpensslProgram();

// Makes a self-signed certificate that is its own authority (CN localhost,
// subjectAltName DNS:localhost and IP:127.0.0.1), with its private key
// readable by its owner only: a client that trusts it alone verifies both the
// chain and the host name. Our own request config, so the system's
// openssl.cnf changes nothing. False with `why` on failure.
bool MakeSelfSignedCertificate(const QString &certPath, const QString &keyPath, QString *why);

} // namespace testsupport
