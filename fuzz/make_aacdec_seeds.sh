#!/usr/bin/env bash
# Writes the seed corpus of aacdec_fuzz into fuzz/corpus/aacdec: short streams of ffmpeg's AAC
# encoder (ADTS; one rewrapped as ADIF) over the rates, channel counts and tools the decoder knows.
# Each seed starts with the fuzz target's selector byte (0xff: the first call sees everything).
# Run: fuzz/make_aacdec_seeds.sh   (needs ffmpeg and /usr/bin/python3)
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus/aacdec"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
seed() { # name rate channels source options...
  local name=$1 rate=$2 channels=$3 source=$4
  shift 4
  ffmpeg -v error -y -f lavfi -t 0.15 -i "$source" -af "aresample=$rate" -ac "$channels" -c:a aac "$@" -f adts "$tmp/$name.aac"
  { printf '\xff'; cat "$tmp/$name.aac"; } > "$out/$name"
}
seed tone_8k 8000 1 "sine=f=300" -b:a 16k
seed chirp_16k 16000 1 "aevalsrc=0.5*sin(2*PI*(100+8000*t)*t)" -b:a 32k
seed bursts_22k 22050 1 "aevalsrc=if(lt(mod(t\,0.05)\,0.003)\,0.8\,0.05)*sin(2*PI*2000*t)" -b:a 64k -aac_tns 1
seed stereo_ms_44k 44100 2 "aevalsrc=0.4*sin(2*PI*440*t)|0.3*sin(2*PI*660*t)" -b:a 128k -aac_is 0
seed stereo_is_48k 48000 2 "aevalsrc=0.4*sin(2*PI*440*t)+0.1*sin(2*PI*9000*t)|0.35*sin(2*PI*440*t)" -b:a 48k -aac_is 1
seed pns_32k 32000 2 "anoisesrc=a=0.3:seed=3" -b:a 32k -aac_pns 1
seed tone_96k 96000 1 "sine=f=3000" -b:a 128k
# The mono 16 kHz stream once more behind an ADIF header with one program configuration element.
/usr/bin/python3 - "$tmp/chirp_16k.aac" "$out/adif_16k" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
blocks, pos = [], 0
while pos + 7 <= len(data):
    length = (data[pos + 3] & 3) << 11 | data[pos + 4] << 3 | data[pos + 5] >> 5
    blocks.append(data[pos + 7:pos + length])
    pos += length
rate = (data[2] >> 2) & 0xf
bits = ''
def put(v, n):
    global bits
    bits += format(v, '0%db' % n)
put(0x41444946, 32); put(0, 1); put(0, 2); put(1, 1); put(0, 23); put(0, 4)
put(0, 4); put(1, 2); put(rate, 4); put(1, 4); put(0, 4); put(0, 4); put(0, 2); put(0, 3); put(0, 4); put(0, 3)
put(0, 1); put(0, 4)
bits += '0' * (-len(bits) % 8)
put(0, 8)
header = int(bits, 2).to_bytes(len(bits) // 8, 'big')
open(sys.argv[2], 'wb').write(b'\xff' + header + b''.join(blocks))
PY
ls -la "$out"
