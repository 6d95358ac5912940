#!/usr/bin/env bash
# Builds the Debian package of a configured build folder and checks it as an administrator would
# meet it: its name, its file list (against expected_files.txt, in any order), the dependencies
# computed from the linked libraries, and the installed files themselves, unpacked into a
# throwaway root: velorand-cli runs from it, the desktop file, AppStream data, MIME type, man pages
# and bash completion are valid and do what they promise.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1 source=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FEHLER: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; exit 1; }
deb="$work/out/velorand-konverter_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out"; fail "kein Paket $(basename "$deb")"; exit 1; }

# The file list, directories left out: the fixed part plus every help page of the sources.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$' | sort >"$work/files.txt"
{
  cat "$here/expected_files.txt"
  for page in "$source"/resources/help/*.html "$source"/resources/help/*.css; do
    echo "usr/share/velorand-konverter/help/$(basename "$page")"
  done
} | sort | diff -u - "$work/files.txt" || fail "Dateiliste (- erwartet, + im Paket)"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libxlsxwriter; do
  [[ $depends == *"$lib"* ]] || fail "Depends ohne $lib: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
"$root/usr/bin/velorand-cli" --stat "$source/examples/lieferung/velorand_beispiel.txt" >"$work/stat.txt" ||
  fail "velorand-cli --stat aus dem Paket"
grep -q '36' "$work/stat.txt" || fail "--stat nennt die 36 Datensätze nicht: $(head -3 "$work/stat.txt")"
for page in index.html 100000.html style.css; do
  [ -f "$root/usr/share/velorand-konverter/help/$page" ] || fail "Hilfe ohne $page"
done

desktop="$root/usr/share/applications/velorand-konverter.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=velorand-konverter %F' "$desktop" || fail "Exec-Zeile"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

# The MIME type: its glob and magic reach the database, and the desktop file names that type.
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/velorand-konverter.xml" "$work/mime/packages/"
update-mime-database "$work/mime" 2>"$work/mime.log" && [ ! -s "$work/mime.log" ] ||
  { cat "$work/mime.log"; fail "update-mime-database"; }
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$work/mime/packages/velorand-konverter.xml")
grep -q "^[0-9]*:$type:\*\.cfg$" "$work/mime/globs2" || fail "Glob *.cfg für $type fehlt"
magic=$(head -c 32 "$source/examples/beispiel.cfg")
grep -aq "$magic" "$work/mime/magic" || fail "Magic \"$magic\" fehlt"
grep -qx "MimeType=$type;" "$desktop" || fail "MimeType= nennt $type nicht"

for page in velorand-cli velorand-konverter; do
  man_file="$root/usr/share/man/man1/$page.1.gz"
  [ -f "$man_file" ] || { fail "Handbuchseite $page(1) fehlt"; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

# Bash completion: bash makes "=" a word of its own, so the words are split the same way here.
complete_line() {
  COMP_LINE=$1 COMP_POINT=${#1}
  local spaced=${COMP_LINE//=/ = }
  read -ra COMP_WORDS <<<"$spaced"
  [[ $spaced == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMPREPLY=()
  _velorand_cli velorand-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  echo "${COMPREPLY[*]}"
}
source /usr/share/bash-completion/bash_completion
source "$root/usr/share/bash-completion/completions/velorand-cli"
while IFS='|' read -r line expected; do
  got=$(complete_line "$line")
  [ "$got" = "$expected" ] || fail "Vervollständigung \"$line\": \"$got\" statt \"$expected\""
done <<'CASES'
velorand-cli --format |1 2 3 4 5 6 9 10
velorand-cli --format=|1 2 3 4 5 6 9 10
velorand-cli --format=1|1 10
velorand-cli --list|--list-formats
velorand-cli --no|--no-overwrite
velorand-cli /E|/EXECUTE
CASES

[ $failures -eq 0 ] && echo "Paket $(basename "$deb") in Ordnung"
exit $((failures > 0))
