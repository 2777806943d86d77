#!/usr/bin/python3
"""A real SMTP server on loopback for the tests (aiosmtpd, Debian's python3-aiosmtpd).

Started by SmtpFixture; it listens on 127.0.0.1 on a port the system picks and
prints "READY <port>" on stdout once it accepts connections. It runs until it
is killed or its standard input closes.

Each accepted message is written to the output folder as NNNN.eml (the bytes
as received after DATA, dot-unstuffed, CR LF line ends) and NNNN.json (the
envelope, the session's TLS, its version and login, and what Python's own mail parser
reads in the message: decoded subject, addresses and body). The JSON file is
renamed into place last, so its presence means the message is complete.
"""

import argparse
import logging
import asyncio
import json
import os
import ssl
import sys
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.outdir = args.outdir
        self.mode = args.mode
        self.refuse = {a.lower() for a in args.refuse}
        self.slow = {a.lower() for a in args.slow}
        self.slow_seconds = args.slow_seconds
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        if address.lower() in self.slow:
            await asyncio.sleep(self.slow_seconds)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.outdir, "%04d" % self.count)
        raw = envelope.original_content
        if raw is None:
            raw = envelope.content
        if isinstance(raw, str):
            raw = raw.encode("utf-8", "surrogateescape")
        with open(base + ".eml.tmp", "wb") as f:
            f.write(raw)
        os.replace(base + ".eml.tmp", base + ".eml")

        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "tls": self.mode == "tls" or session.ssl is not None,
            "auth": session.auth_data if isinstance(session.auth_data, str) else None,
        }
        # The TLS version the session agreed on ("TLSv1.2", "TLSv1.3"), or null.
        tls_object = server.transport.get_extra_info("ssl_object") if server.transport else None
        info["tls_version"] = tls_object.version() if tls_object is not None else None
        try:
            msg = BytesParser(policy=policy.default).parsebytes(raw)
            info["subject"] = str(msg.get("subject", ""))
            info["from"] = str(msg.get("from", ""))
            info["to"] = str(msg.get("to", ""))
            info["cc"] = str(msg.get("cc", ""))
            info["bcc_header"] = "bcc" in msg
            info["content_type"] = msg.get_content_type()
            info["charset"] = msg.get_content_charset()
            info["body"] = msg.get_content() if msg.get_content_maintype() == "text" else None
            info["defects"] = [type(d).__name__ for d in msg.defects]
        except Exception as e:  # the test reports it
            info["parse_error"] = repr(e)
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 2.0.0 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=["plain", "starttls", "tls"], default="plain")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--outdir", required=True)
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--auth", choices=["none", "plain", "login", "both"], default="none")
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--slow", action="append", default=[])
    p.add_argument("--slow-seconds", type=float, default=3.0)
    args = p.parse_args()
    # aiosmtpd warns about its own deprecated attributes on every login.
    logging.getLogger("mail.log").setLevel(logging.ERROR)

    context = None
    if args.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (
            isinstance(auth_data, LoginPassword)
            and auth_data.login == args.user.encode("utf-8")
            and auth_data.password == args.password.encode("utf-8")
        )
        # handled=False: aiosmtpd then answers a refusal with 535 itself.
        return AuthResult(success=ok, handled=False, auth_data=mechanism if ok else None)

    exclude = []
    if args.auth == "plain":
        exclude = ["LOGIN"]
    elif args.auth == "login":
        exclude = ["PLAIN"]

    handler = Handler(args)

    def factory():
        kwargs = dict(
            hostname="localhost",
            ident="Sordane test SMTP",
            tls_context=context if args.mode == "starttls" else None,
            # Over STARTTLS the login is offered only once TLS is up, as real
            # servers do; elsewhere the login is offered at once.
            auth_require_tls=(args.mode == "starttls"),
            auth_exclude_mechanism=exclude,
            timeout=60,
        )
        if args.auth != "none":
            kwargs["authenticator"] = authenticator
            kwargs["auth_required"] = True
        return SMTP(handler, **kwargs)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(
        loop.create_server(factory, host="127.0.0.1", port=0,
                           ssl=context if args.mode == "tls" else None))
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)

    # Ends when the fixture closes our standard input (or kills us).
    def stdin_closed():
        if not sys.stdin.buffer.read1(4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), stdin_closed)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
