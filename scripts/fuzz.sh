#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds.
# Usage: bash scripts/fuzz.sh [--build-only | --run-only] [seconds] [target ...]
#        (default: 60 s, all targets; --build-only builds without running, --run-only runs what was built)
# Results: build-fuzz/<target>.log, crashes in build-fuzz/artifacts/<target>/ (KALAMO_FUZZ_OUT names
# another folder).
set -euo pipefail
cd "$(dirname "$0")/.."

# The targets: name | sources besides fuzz/<name>.cpp | extra pkg-config packages | largest input
#              | headers that need moc (optional).
# To add one, write fuzz/<name>.cpp, add a line here and, if it needs seeds, a seed_<name> function below.
targets=(
  "fuzz_profile      | varnel/profile_core.cpp varnel/safefile.cpp   |        | 4096"
  "fuzz_updatescript | platform/updatescript.cpp varnel/safefile.cpp |        | 8192"
  "fuzz_skins        | platform/skins.cpp varnel/safefile.cpp        | libzip | 65536"
  "fuzz_doccodec     | core/doccodec.cpp                             |        | 8192"
  "fuzz_tagattrs     | editing/tagattrs.cpp varnel/vocab.cpp         |        | 4096"
  "fuzz_scanner      | core/highlight/scanner.cpp core/highlight/keywords.cpp | | 8192"
  "fuzz_lists        | editing/abbrev.cpp editing/insertlist.cpp core/doccodec.cpp varnel/safefile.cpp | | 8192"
  "fuzz_docx         | editing/table/docximport.cpp                  | libzip | 65536"
  "fuzz_recoveryfile | core/recoveryfile.cpp core/doccodec.cpp varnel/safefile.cpp | | 16384"
  "fuzz_ftplisting   | tools/ftp/ftplisting.cpp                      |        | 8192"
  "fuzz_componentlist | dialogs/download/downloadlogic.cpp dialogs/host/hostfields.cpp core/messages.cpp editing/characters.cpp varnel/vocab.cpp varnel/safefile.cpp | Qt6Network Qt6Widgets | 8192 | dialogs/host/hostfields.h"
  "fuzz_ziparchive   | dialogs/download/ziparchive.cpp varnel/safefile.cpp | libzip | 65536"
  "fuzz_signature    | dialogs/download/archivesignature.cpp         | libsodium | 4096"
  "fuzz_links        | tools/links/linklogic.cpp editing/tagattrs.cpp varnel/vocab.cpp varnel/files.cpp | | 16384"
  "fuzz_snippets     | editing/scripts/snippets.cpp platform/programdir.cpp varnel/safefile.cpp | | 8192"
  "fuzz_request      | platform/singleinstance.cpp platform/fingerprint.cpp varnel/safefile.cpp | Qt6Network | 4096 | platform/singleinstance.h"
  "fuzz_legacycfg    | core/legacycfg.cpp platform/programdir.cpp varnel/profile_core.cpp varnel/safefile.cpp | | 4096"
  "fuzz_tablefile    | editing/table/tablefile.cpp editing/table/tablemarkup.cpp editing/table/tablemodel.cpp editing/characters.cpp varnel/vocab.cpp core/doccodec.cpp core/docfile.cpp varnel/safefile.cpp | Qt6Gui | 16384 | editing/table/tablemodel.h"
)

seed_fuzz_profile() {
  printf '[a]\r\nk = v\r\nl0=x\r\nl1=\r\nl2=z\r\n' > "$1/seed.ini"
}

seed_fuzz_updatescript() {
  printf '@Echo OFF\r\nREM update\r\n:delbin_prog_exe_\r\ndel "$P\\bin\\prog.exe" /q\r\nif Exist "$P\\bin\\prog.exe" goto delbin_prog_exe_\r\nren "$P\\bin\\prog.exe_" "prog.exe"\r\n"$P/Data/restart.bat"\r\n@Echo ON\r\n' > "$1/generated.bat"
  printf 'del "Data\\old.txt" /q\r\ndel "$P/link/victim.txt" /q\r\ndel "..\\outside\\victim.txt" /q\r\nren "$P/filelink" "x.txt"\r\nif exist "$P/Data/keep.txt" goto a\r\n:a\r\n' > "$1/hostile.bat"
  printf ':a\r\nif Exist "Data/keep.txt" goto b\r\n:b\r\nif Exist "Data/keep.txt" goto A\r\n\r\n\r\n' > "$1/loop.bat"
}

seed_fuzz_doccodec() {
  printf '<meta charset="windows-1250">\r\n\xe1rv\xedzt\xfbr\xf5\r\n' > "$1/w1250.html"
  printf '\xef\xbb\xbf<p>\xc5\x91</p>\n' > "$1/bom.html"
  printf '\xff\xfe<\0p\0>\0\x51\x01\r\0\n\0=\xd8\x00\xde' > "$1/utf16le.html"
  printf '\xfe\xff\0<\0p\xd8\x3d' > "$1/utf16be-broken.html"
  printf '\0\0\xfe\xff\0\0\0a\0\x01\xf6\x00' > "$1/utf32be.html"
  printf '\xff\xfe\0\0a\0\0\0' > "$1/utf32le.html"
}

seed_fuzz_tagattrs() {
  printf '\x05<a href="x.html" onmouseover="status=\x27hi\x27" Target=_top>' > "$1/a.txt"
  printf '\x03<img src=\x27p.gif\x27 alt="a>b" width=10 noshade>' > "$1/img.txt"
  printf '\x01<font size=3 color="#FFAA00" face="Arial, x">' > "$1/font.txt"
}

seed_fuzz_scanner() {
  printf '\x00\x01<html><!-- c --><script>var a = "x<"; /* c */</script>\n<style>p { color: red }</style>\n<?php echo "$a"; ?>\n&amp;&#x41;\n' > "$1/html.txt"
  printf '\x03\x00<?php\n/* a */ $x = <<<EOT\nhere\nEOT;\n// c\n?>' > "$1/php.txt"
  printf '\x06\x02<?xml version="1.0"?>\n<!DOCTYPE a [ <!ENTITY x "y"> ]>\n<a b="c"><![CDATA[ x ]]></a>\n' > "$1/xml.txt"
}

seed_fuzz_lists() {
  printf ';comment\r\nHEAD\r\n=<head>|\r\n=</head>\r\n\r\n\xe1rv\r\n=\xf5|\r\n=x\r\n' > "$1/abbrev.cde"
  printf '\xef\xbb\xbf<Head></head>\n;x\n\n<Hr>\r' > "$1/insert.txt"
}

seed_fuzz_docx() {
  local cell='<w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>'
  local doc='<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:tbl><w:tr>'"$cell"'<w:tc><w:p><w:r><w:t>b</w:t><w:br/><w:tab/></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>n</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl></w:body></w:document>'
  printf '\x00%s' "$doc" > "$1/document.xml"
  python3 - "$1" "$doc" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1] + "/d.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("word/document.xml", sys.argv[2])
data = open(sys.argv[1] + "/d.zip", "rb").read()
open(sys.argv[1] + "/doc.docx", "wb").write(b"\x01" + data)
PY
  rm -f "$1/d.zip"
}

seed_fuzz_tablefile() {
  { for i in $(seq 1 16); do printf ';c\r\n'; done
    printf ';:\r\nWidth="100%%" Height="" Col="2" Row="2" CellPadding="1" CellSpacing="0" Szokoz="1" BR="0" Align="Center" Border="1" BorderColor="" BgColor="#FFFFFF"\r\n'
    printf 'a<BR>b\r\n Align="Left"\r\nc\r\n\r\n\xe1rv\r\n\r\nd\r\n Width="10"\r\n'; } > "$1/t.tbl"
}

seed_fuzz_ftplisting() {
  printf -- '-rw-r--r--   1 user  group   1234 Dec 14 10:22 index.html\r\ndrwxr-xr-x   2 user  group   4096 Jan  1  2025 k\xe9pek\r\nlrwxrwxrwx 1 u g 7 Dec 1 12:00 link -> ../x\r\n12-14-26  10:22AM       <DIR>          docs\r\n12-14-26  10:23AM                 1234 a b.html\r\n' > "$1/list.txt"
}

seed_fuzz_links() {
  printf '<html><body background="bg.gif"><a href="a.html#x">a</a><A HREF=\x27http://127.0.0.1/b c\x27><img src=kep.png><a href="mailto:x@y"><a href="javascript:void(0)"><script src="/s.js"></script><link href="../c.css"></body>' > "$1/page.html"
}

seed_fuzz_snippets() {
  printf '[Ablakok]\r\n- Felugr\xc3\xb3 ablak\r\n- Bez\xc3\xa1r\xc3\xa1s\r\n>>>\r\nfunction a() {\r\n}\r\n>>>\r\nwindow.close();\r\n[D\xc3\xa1tum]\r\n- Ma\r\n>>>\r\nnew Date();\r\n' > "$1/javascript.txt"
}

seed_fuzz_request() {
  printf '\0\0\0\x02\0\0\0\x0b/tmp/a.html\0\0\0\x0a/tmp/\xe9.htm' > "$1/two.bin"
}

seed_fuzz_ziparchive() {
  python3 - "$1" <<'PY'
import sys, zipfile, stat, warnings
warnings.simplefilter("ignore")
d = sys.argv[1]
with zipfile.ZipFile(d + "/plain.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("ok/fine.txt", "j\u00f3")
    z.writestr("bin/prog_", "x")
    z.writestr("ok/", b"")
with zipfile.ZipFile(d + "/hostile.zip", "w") as z:
    z.writestr("../evil.txt", "x")
    z.writestr("/abs.txt", "x")
    z.writestr("dup.txt", "1")
    z.writestr("dup.txt/inner", "3")
    link = zipfile.ZipInfo("link")
    link.create_system = 3
    link.external_attr = (stat.S_IFLNK | 0o777) << 16
    z.writestr(link, "/etc/passwd")
PY
}

seed_fuzz_legacycfg() {
  # A record is 1408 bytes: one of zeros, one with an FTP server name at offset 896.
  head -c 1408 /dev/zero > "$1/zero.cfg"
  { head -c 896 /dev/zero; printf '\x0bftp.pelda.hu'; head -c $((1408 - 896 - 12)) /dev/zero; } > "$1/ftp.cfg"
}

seed_fuzz_skins() {
  python3 - "$1" <<'PY'
import sys, zipfile, stat, warnings
warnings.simplefilter("ignore")
d = sys.argv[1]
with zipfile.ZipFile(d + "/plain.zip", "w") as z:
    z.writestr("skin.qss", "QToolBar { background-image: url(images/bar.png); } QLabel { image: url('../x.png'); }")
    z.writestr("images/bar.png", b"\x89PNG")
    z.writestr("images/", b"")
with zipfile.ZipFile(d + "/hostile.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("../evil.txt", "x")
    z.writestr("/tmp/abs.txt", "x")
    z.writestr("a\\b.txt", "x")
    z.writestr("a/./b/../c.txt", "x")
    z.writestr("dup.txt", "1")
    z.writestr("dup.txt", "2")
    z.writestr("dup.txt/inner", "3")
    link = zipfile.ZipInfo("link")
    link.create_system = 3
    link.external_attr = (stat.S_IFLNK | 0o777) << 16
    z.writestr(link, "/etc/passwd")
PY
  for z in build/bin/Skins/*.zip; do [ -f "$z" ] && cp "$z" "$1/" ; done
  return 0
}

mode=all
case "${1:-}" in
  --build-only) mode=build; shift ;;
  --run-only) mode=run; shift ;;
esac
seconds=${1:-60}
shift || true
wanted=("$@")

[[ $mode == run ]] || bash scripts/deps.sh
command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing (apt-get install clang)"; exit 1; }
out=${KALAMO_FUZZ_OUT:-build-fuzz}
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)

summary=()
failed=0
for line in "${targets[@]}"; do
  IFS='|' read -r name sources pkgs maxlen mocs <<<"$line"
  name=$(echo $name); maxlen=$(echo $maxlen)
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $name "* ]]; then
    continue
  fi
  if [[ $mode != run ]]; then
    echo "== $name: building"
    mocced=()
    for h in $mocs; do
      "$(pkg-config --variable=libexecdir Qt6Core)/moc" "$h" -o "$out/moc_${name}_$(basename "$h" .h).cpp"
      mocced+=("$out/moc_${name}_$(basename "$h" .h).cpp")
    done
    # shellcheck disable=SC2086
    if ! clang++ "${flags[@]}" "fuzz/$name.cpp" $sources "${mocced[@]}" $(pkg-config --cflags --libs Qt6Core $pkgs) \
        -o "$out/$name"; then
      summary+=("$name: does not build")
      failed=1
      continue
    fi
  fi
  [[ $mode == build ]] && continue
  if [[ ! -x $out/$name ]]; then
    summary+=("$name: not built")
    failed=1
    continue
  fi
  corpus="$out/corpus/$name"
  artifacts="$out/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  if declare -F "seed_$name" >/dev/null; then "seed_$name" "$corpus"; fi
  echo "== $name: running for $seconds s"
  status=0
  "$out/$name" -max_total_time="$seconds" -max_len="$maxlen" -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" >"$out/$name.log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$' | tail -1)
  crashes=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  if ((status != 0)); then failed=1; fi
  summary+=("$name: ${runs:-?} executions, $crashes problem inputs, exit status $status")
  tail -n 3 "$out/$name.log"
done

echo
echo "== summary ($seconds s each)"
printf '%s\n' "${summary[@]}"
exit $failed
