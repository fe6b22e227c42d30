#!/usr/bin/env python3
"""Reads one received mail with Python's email parser and prints what the tests check as JSON:
the headers, the text and HTML parts, and the attachments with their bytes (a ZIP attachment
also with its entries, read with zipfile)."""
import base64
import email
import email.policy
import io
import json
import sys
import zipfile


def main():
    with open(sys.argv[1], 'rb') as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    out = {
        'headers': {k: str(v) for k, v in msg.items()},
        'content_type': msg.get_content_type(),
        'plain': None,
        'html': None,
        'attachments': [],
    }
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == 'attachment':
            data = part.get_payload(decode=True)
            entry = {'name': part.get_filename(), 'data': base64.b64encode(data).decode('ascii')}
            if entry['name'].endswith('.zip'):
                with zipfile.ZipFile(io.BytesIO(data)) as z:
                    entry['zip'] = {i.filename: base64.b64encode(z.read(i)).decode('ascii')
                                    for i in z.infolist()}
                    entry['zip_methods'] = [i.compress_type for i in z.infolist()]
            out['attachments'].append(entry)
        elif part.get_content_type() == 'text/plain':
            out['plain'] = part.get_content()
        elif part.get_content_type() == 'text/html':
            out['html'] = part.get_content()
    json.dump(out, sys.stdout)


if __name__ == '__main__':
    main()
