#!/usr/bin/env python3
"""An independent check of an Austrian register's signed records, written from the
technical annex of the Austrian register security regulation (RKSV, suite R1), not from
the program: chain, signatures, receipt numbers, amounts and turnover counter.

Input: JSON files {"kassenId", "key" (AES-256, Base64), "certificate" (DER, Base64),
"records": [compact JWS, ...]}. For each file one line: "ok <count>" when every check holds,
else its first failure. Exit code 0 when every file passed, else 1.
"""
import base64
import hashlib
import json
import re
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec, utils
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

FAILED = "Sicherheitseinrichtung ausgefallen"
AMOUNT = re.compile(r"^-?[0-9]+,[0-9]{2}$")
STAMP = re.compile(r"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$")


def b64url(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def cents(text):
    if not AMOUNT.match(text):
        fail("amount not in the form 0,00: " + text)
    negative = text.startswith("-")
    whole, frac = text.lstrip("-").split(",")
    value = int(whole) * 100 + int(frac)
    return -value if negative else value


def check(path):
    data = json.load(open(path, encoding="utf-8"))
    kassen_id = data["kassenId"]
    key = base64.b64decode(data["key"])
    if len(key) != 32:
        fail("the AES key is not 32 bytes")
    cert = x509.load_der_x509_certificate(base64.b64decode(data["certificate"]))
    public = cert.public_key()
    if not isinstance(public, ec.EllipticCurvePublicKey) or public.curve.name != "secp256r1":
        fail("the certificate is not P-256")
    try:
        public.verify(cert.signature, cert.tbs_certificate_bytes, ec.ECDSA(hashes.SHA256()))
    except Exception:
        fail("the certificate does not verify itself")
    serial = format(cert.serial_number, "x")

    previous = kassen_id
    turnover = 0
    for number, jws in enumerate(data["records"], start=1):
        parts = jws.split(".")
        if len(parts) != 3:
            fail("record %d is no compact JWS" % number)
        if b64url(parts[0]) != b'{"alg":"ES256"}':
            fail("record %d: header is not exactly ES256" % number)
        payload = b64url(parts[1]).decode("utf-8")
        fields = payload.split("_")
        if fields[0] != "" or len(fields) != 13 or not fields[1].startswith("R1-"):
            fail("record %d: data string of the wrong form" % number)
        fields = fields[1:]
        if fields[1] != kassen_id:
            fail("record %d: register ID" % number)
        if fields[2] != str(number):
            fail("record %d: receipt number %s" % (number, fields[2]))
        if not STAMP.match(fields[3]):
            fail("record %d: time stamp" % number)
        amounts = [cents(text) for text in fields[4:9]]
        turnover += sum(amounts)
        chain = base64.b64encode(hashlib.sha256(previous.encode("utf-8")).digest()[:8]).decode()
        if fields[11] != chain:
            fail("record %d: chain value" % number)
        if fields[10] != serial:
            fail("record %d: certificate serial" % number)
        if fields[9] == base64.b64encode(b"STO").decode():
            if sum(amounts) == 0:
                fail("record %d: a cancellation without amounts" % number)
        else:
            iv = hashlib.sha256((kassen_id + fields[2]).encode("utf-8")).digest()[:16]
            decryptor = Cipher(algorithms.AES(key), modes.CTR(iv)).decryptor()
            plain = decryptor.update(base64.b64decode(fields[9]))
            if int.from_bytes(plain, "big", signed=True) != turnover:
                fail("record %d: turnover counter %d, expected %d"
                     % (number, int.from_bytes(plain, "big", signed=True), turnover))
        signature = b64url(parts[2])
        if signature != FAILED.encode():
            if len(signature) != 64:
                fail("record %d: signature length" % number)
            der = utils.encode_dss_signature(int.from_bytes(signature[:32], "big"),
                                             int.from_bytes(signature[32:], "big"))
            try:
                public.verify(der, (parts[0] + "." + parts[1]).encode(), ec.ECDSA(hashes.SHA256()))
            except Exception:
                fail("record %d: signature does not verify" % number)
        previous = jws
    return "ok %d" % len(data["records"])


def main():
    passed = True
    for path in sys.argv[1:]:
        try:
            print(check(path))
        except Failure as failure:
            print(failure)
            passed = False
        except Exception as error:  # a record that does not even decode
            print("malformed: %s" % error)
            passed = False
    sys.exit(0 if passed else 1)


if __name__ == "__main__":
    main()
