#!/bin/sh
# Makes the RSA signature vectors with the OpenSSL command line (not our code):
#   rsa_message.txt      the signed message
#   rsa_signature.bin    RSASSA-PKCS1-v1_5 SHA-256 signature of it
#   rsa_public_jwk.json  the public key as a JWK (n, e base64url)
# Run from this folder:  sh make_rsa_vectors.sh
# The private key lives only in a temporary folder and is thrown away.
set -eu
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$tmp/key.pem"
printf 'header.payload signed for the verification test\n' > rsa_message.txt
openssl dgst -sha256 -sign "$tmp/key.pem" -out rsa_signature.bin rsa_message.txt
openssl pkey -in "$tmp/key.pem" -pubout -out "$tmp/pub.pem"
# Check with OpenSSL itself before keeping anything.
openssl dgst -sha256 -verify "$tmp/pub.pem" -signature rsa_signature.bin rsa_message.txt
b64url() { xxd -r -p | base64 -w0 | tr '+/' '-_' | tr -d '='; }
n="$(openssl rsa -pubin -in "$tmp/pub.pem" -noout -modulus | sed 's/^Modulus=//' | b64url)"
e_dec="$(openssl rsa -pubin -in "$tmp/pub.pem" -noout -text | sed -n 's/^Exponent: \([0-9]*\).*/\1/p')"
e="$(printf '%06x' "$e_dec" | b64url)"
printf '{"kty":"RSA","alg":"RS256","n":"%s","e":"%s"}\n' "$n" "$e" > rsa_public_jwk.json
