#!/usr/bin/python3
"""A small FTP server for the tests: one account on a temporary root, on
127.0.0.1 and a free port, optionally offering explicit TLS.

Prints "ready <port>" once it listens, and one line "transfer <command>
<path> <bytes> <completed>" for every finished or cut transfer."""
import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--hostile", action="store_true",
                    help="list names that climb out of the folder besides the real files")
    args = ap.parse_args()

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    base = FTPHandler
    if args.cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base = TLS_FTPHandler

        class EagerTLSData(TLS_DTPHandler):
            """Answers a TLS handshake on the data connection at once: clients
            that secure the data connection before sending the transfer command
            would otherwise wait for a server that reads nothing yet."""

            def readable(self):
                if self._ssl_accepting:
                    return True
                return super().readable()

            def writable(self):
                if self._ssl_accepting and self._ssl_want_write:
                    return True
                return super().writable()

    class Handler(base):
        def log_transfer(self, cmd, filename, receive, completed, elapsed, bytes):
            print("transfer %s %s %d %d" % (cmd, filename, bytes, 1 if completed else 0), flush=True)

        if args.hostile:
            def ftp_LIST(self, path):
                lines = ["-rw-r--r-- 1 u g 5 Jun  1 10:00 ../x",
                         "-rw-r--r-- 1 u g 5 Jun  1 10:00 a/b",
                         "-rw-r--r-- 1 u g 5 Jun  1 10:00 .",
                         "-rw-r--r-- 1 u g 5 Jun  1 10:00 ..\\y",
                         "-rw-r--r-- 1 u g 5 Jun  1 10:00 good.txt"]
                data = ("\r\n".join(lines) + "\r\n").encode()
                self.push_dtp_data(data, isproducer=False, cmd="LIST")
                return path

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    if args.cert:
        Handler.dtp_handler = EagerTLSData
        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = False
        Handler.tls_data_required = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("ready %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
