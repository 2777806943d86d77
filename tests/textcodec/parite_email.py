"""Decodes messages the way Python's email package does (policy.default) and
prints, for each file, the sender, the subject and the body text (the first
plain-text part, else the first HTML part) as JSON.

Messages are stored with LF line ends; they are given CR LF line ends first,
as they come from a mail server.
"""
import email
import json
import os
import sys
from email import policy


def main(paths):
    out = []
    for path in paths:
        with open(path, "rb") as f:
            raw = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        msg = email.message_from_bytes(raw, policy=policy.default)
        body = msg.get_body(preferencelist=("plain", "html"))
        out.append({
            "file": os.path.basename(path),
            "from": str(msg["From"]),
            "subject": str(msg["Subject"]),
            "body": body.get_content() if body is not None else "",
        })
    json.dump(out, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1:])
