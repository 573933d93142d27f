#!/usr/bin/env python3
"""The publisher's side of Ditmora's signed updates, on the system's libsodium.

  update-signing.py keygen SECRET_KEY_FILE
      Makes a new Ed25519 key pair. Writes the secret key to SECRET_KEY_FILE
      (readable by you alone; keep it off the web server) and prints the public
      key as the 64 hex digits that the build setting DITMORA_UPDATE_PUBLIC_KEY
      takes.

  update-signing.py sign SECRET_KEY_FILE SETUP_PROGRAM
      Writes SETUP_PROGRAM.sig, the 64-byte detached signature to upload next to
      the setup program. Ditmora starts a downloaded setup program only when this
      signature matches it and the public key of its build.
"""
import ctypes
import ctypes.util
import os
import sys

PUBLIC_KEY_BYTES = 32
SECRET_KEY_BYTES = 64
SIGNATURE_BYTES = 64


def sodium():
    name = ctypes.util.find_library("sodium") or "libsodium.so.23"
    lib = ctypes.CDLL(name)
    if lib.sodium_init() < 0:
        sys.exit("libsodium could not be initialised")
    return lib


def keygen(secret_path):
    lib = sodium()
    public = ctypes.create_string_buffer(PUBLIC_KEY_BYTES)
    secret = ctypes.create_string_buffer(SECRET_KEY_BYTES)
    lib.crypto_sign_keypair(public, secret)
    fd = os.open(secret_path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(secret.raw)
    print(public.raw.hex())


def sign(secret_path, program_path):
    lib = sodium()
    with open(secret_path, "rb") as f:
        secret = f.read()
    if len(secret) != SECRET_KEY_BYTES:
        sys.exit(f"{secret_path} is not a secret key made by keygen")
    with open(program_path, "rb") as f:
        message = f.read()
    signature = ctypes.create_string_buffer(SIGNATURE_BYTES)
    lib.crypto_sign_detached(signature, None, message, ctypes.c_ulonglong(len(message)), secret)
    with open(program_path + ".sig", "wb") as f:
        f.write(signature.raw)


def main(argv):
    if len(argv) == 3 and argv[1] == "keygen":
        keygen(argv[2])
    elif len(argv) == 4 and argv[1] == "sign":
        sign(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
