#!/usr/bin/env python3
"""An independent check of an Austrian register's signed records, written from the
technical annex of the Austrian register security regulation (RKSV, suite R1), not from
the program: chain, signatures, receipt numbers, amounts and turnover counter.

Input: JSON files {"kassenId", "key" (AES-256, Base64), "certificate" (DER, Base64),
"records": [compact JWS, ...]}, or "--dep" followed by a DEP export in the regulation's
export format and the register's FinanzOnline registration file (Windows-1252). For each
input one line: "ok <count>" when every check holds,
else its first failure. Exit code 0 when every file passed, else 1.
"""
import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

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


def certificate_of(text):
    cert = x509.load_der_x509_certificate(base64.b64decode(text))
    public = cert.public_key()
    if not isinstance(public, ec.EllipticCurvePublicKey) or public.curve.name != "secp256r1":
        fail("the certificate is not P-256")
    try:
        public.verify(cert.signature, cert.tbs_certificate_bytes, ec.ECDSA(hashes.SHA256()))
    except Exception:
        fail("the certificate does not verify itself")
    return cert


def check_chain(kassen_id, key_text, groups):
    """groups: [(certificate in Base64 DER, [compact JWS, ...]), ...] in the order of writing."""
    key = base64.b64decode(key_text)
    if len(key) != 32:
        fail("the AES key is not 32 bytes")
    previous = kassen_id
    turnover = 0
    number = 0
    for certificate, records in groups:
        cert = certificate_of(certificate)
        public = cert.public_key()
        serial = format(cert.serial_number, "x")
        for jws in records:
            number += 1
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
    return "ok %d" % number


def check(path):
    data = json.load(open(path, encoding="utf-8"))
    return check_chain(data["kassenId"], data["key"], [(data["certificate"], data["records"])])


def openssl_verifies(certificate, issuer):
    """The certificate verifies against its issuer with the openssl command."""
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in (("cert.pem", certificate), ("issuer.pem", issuer)):
            path = os.path.join(folder, name)
            with open(path, "w") as out:
                out.write("-----BEGIN CERTIFICATE-----\n")
                out.write("\n".join(text[i:i + 64] for i in range(0, len(text), 64)))
                out.write("\n-----END CERTIFICATE-----\n")
            paths.append(path)
        run = subprocess.run(["openssl", "verify", "-CAfile", paths[1], paths[0]],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return run.returncode == 0


def check_dep(export_path, registration_path):
    """The DEP export of a register with its FinanzOnline registration file."""
    raw = open(export_path, "rb").read()
    if not raw.endswith(b"\r\n") or raw.count(b"\n") != raw.count(b"\r\n"):
        fail("export lines do not end with CR LF")
    data = json.loads(raw.decode("utf-8"))
    lines = open(registration_path, "rb").read().decode("cp1252").split("\r\n")
    if len(lines) != 12 or lines[-1] != "":
        fail("registration file has not eleven lines ending with CR LF")
    values = {}
    for line in lines[3:6] + lines[8:11]:
        if len(line) < 55 or line[53:55] != ": " or not re.match(r"^-[^.]*\.*$", line[:53]):
            fail("registration line of the wrong form: " + line)
        values[line[1:53].rstrip(".")] = line[55:]
    kassen_id = values["Kassenidentifikationsnummer"]
    key_text = values["Benutzerschl\u00fcssel AES-256"]
    check_value = base64.b64encode(hashlib.sha256(key_text.encode("ascii")).digest()[:3]).decode().rstrip("=")
    if values["Checksumme"] != check_value:
        fail("the key's check value")
    groups = []
    for group in data["Belege-Gruppe"]:
        issuers = group["Zertifizierungsstellen"]
        if len(issuers) != 1:
            fail("a group without exactly one issuer")
        if not openssl_verifies(group["Signaturzertifikat"], issuers[0]):
            fail("openssl does not verify the certificate")
        groups.append((group["Signaturzertifikat"], group["Belege-kompakt"]))
    if len(groups) == 1 and values["Seriennummer des Singaturzertifikates"] != str(
            x509.load_der_x509_certificate(base64.b64decode(groups[0][0])).serial_number):
        fail("the registration's certificate serial")
    return check_chain(kassen_id, key_text, groups)


def main():
    passed = True
    arguments = sys.argv[1:]
    jobs = []
    while arguments:
        if arguments[0] == "--dep":
            jobs.append(lambda paths=arguments[1:3]: check_dep(*paths))
            arguments = arguments[3:]
        else:
            jobs.append(lambda path=arguments[0]: check(path))
            arguments = arguments[1:]
    for job in jobs:
        try:
            print(job())
        except Failure as failure:
            print(failure)
            passed = False
        except Exception as error:  # a record that does not even decode
            print("malformed: %s" % error)
            passed = False
    sys.exit(0 if passed else 1)


if __name__ == "__main__":
    main()
