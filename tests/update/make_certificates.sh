#!/bin/sh
# Certificates of the loopback HTTPS server: a trusted CA with a good leaf, a
# leaf for another host name and an expired one, and a leaf of an unknown CA.
set -eu
folder=$1
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"

key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
authority() {
  openssl req -x509 $key -keyout "$1.key" -out "$1.pem" -days 3650 -subj "/CN=$2" 2>/dev/null
}
leaf() {  # name, signing CA, days, subjectAltName
  openssl req -new $key -keyout "$1.key" -out "$1.csr" -subj "/CN=$1" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$4" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial \
    -out "$1.pem" -days "$3" -extfile "$1.ext" 2>/dev/null
}

authority ca "TQ580 test CA"
authority otherca "Unknown test CA"
leaf good ca 3650 "DNS:localhost,IP:127.0.0.1"
leaf wronghost ca 3650 "DNS:wrong.example"
leaf expired ca -1 "DNS:localhost,IP:127.0.0.1"
leaf unknownca otherca 3650 "DNS:localhost,IP:127.0.0.1"
