#!/bin/sh
# Makes the ID-token vector the account tests check against, with the OpenSSL command line only:
# a throw-away 2048-bit key signs a compact JWT (RS256); the public key is written as a key set.
# The private key is deleted; only the token and the public key are kept.
#   sh make_jwt_vector.sh   (in this folder)
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
b64url() { base64 -w0 | tr '+/' '-_' | tr -d '='; }
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$tmp/key.pem" 2>/dev/null
header='{"alg":"RS256","typ":"JWT","kid":"vector-key-1"}'
# access token "jHkWEdUXMU1BwAsC4vtUsZwnNvTIxEl0z9K3vx5KF0Y" has at_hash "77QmUPtjPfzWtF2AnpK9RQ".
payload='{"iss":"https://id.example.org","sub":"user-42","aud":"client-abc","exp":2000000000,"iat":1700000000,"nonce":"n-0S6_WzA2Mj","at_hash":"77QmUPtjPfzWtF2AnpK9RQ","user_display_id":"u42","user_display_name":"Tester"}'
signing="$(printf '%s' "$header" | b64url).$(printf '%s' "$payload" | b64url)"
signature=$(printf '%s' "$signing" | openssl dgst -sha256 -sign "$tmp/key.pem" -binary | b64url)
printf '%s.%s\n' "$signing" "$signature" > id_token.txt
modulus=$(openssl rsa -in "$tmp/key.pem" -noout -modulus 2>/dev/null | sed 's/^Modulus=//' | xxd -r -p | b64url)
printf '{"keys":[{"kid":"other-key","kty":"RSA","alg":"RS256","use":"sig","e":"AQAB","n":"%s"},{"kid":"vector-key-1","kty":"RSA","alg":"RS256","use":"sig","e":"AQAB","n":"%s"}]}\n' \
  "$(openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 2>/dev/null | openssl rsa -noout -modulus 2>/dev/null | sed 's/^Modulus=//' | xxd -r -p | b64url)" \
  "$modulus" > jwks.json
# Check with OpenSSL itself before keeping it.
printf '%s' "$signing" > "$tmp/msg"
printf '%s' "$signature" | tr -- '-_' '+/' | awk '{ n = length($0) % 4; if (n) $0 = $0 substr("===", 1, 4 - n); print }' | base64 -d > "$tmp/sig"
openssl pkey -in "$tmp/key.pem" -pubout -out "$tmp/pub.pem"
openssl dgst -sha256 -verify "$tmp/pub.pem" -signature "$tmp/sig" "$tmp/msg"
