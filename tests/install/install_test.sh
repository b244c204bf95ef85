#!/usr/bin/env bash
# Installs the build tree BUILD into a temporary DESTDIR and checks the installed layout.
set -euo pipefail
build=$1
fixture=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
for f in bin/tessaline bin/tessaline-export bin/pascal-setup \
         share/tessaline/LanguageDefinitions/Pascal.xml \
         share/tessaline/Translations/english.lng share/tessaline/Translations/german.lng \
         share/tessaline/Translations/spanish.lng share/tessaline/Translations/french.lng \
         share/tessaline/Translations/polish.lng \
         share/tessaline/examples/pascal/gcd.xml share/tessaline/examples/c/gcd.xml \
         share/tessaline/examples/java/gcd.xml share/tessaline/examples/python/gcd.xml \
         share/man/de/man1/tessaline.1.gz share/man/es/man1/tessaline.1.gz \
         share/man/fr/man1/tessaline.1.gz share/man/pl/man1/pascal-setup.1.gz \
         share/man/de/man1/tessaline-export.1.gz \
         share/applications/org.tessaline.Tessaline.desktop \
         share/icons/hicolor/scalable/apps/org.tessaline.Tessaline.svg \
         share/icons/hicolor/48x48/apps/org.tessaline.Tessaline.png \
         share/icons/hicolor/256x256/apps/org.tessaline.Tessaline.png \
         share/mime/packages/org.tessaline.Tessaline.xml \
         share/metainfo/org.tessaline.Tessaline.metainfo.xml \
         share/man/man1/tessaline.1.gz share/man/man1/tessaline-export.1.gz share/man/man1/pascal-setup.1.gz; do
  [ -e "$usr/$f" ] || fail "not installed: $f"
done

# From a folder without definitions the installed exporter finds its own.
mkdir "$root/elsewhere"
cd "$root/elsewhere"
env -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR "$usr/bin/tessaline-export" "$fixture" -o out.pas 2>err.txt \
  || fail "installed tessaline-export failed: $(cat err.txt)"
grep -qi '^program ' out.pas || fail "no Pascal program written: $(head -3 out.pas)"
[ ! -s err.txt ] || fail "stray messages on standard error: $(cat err.txt)"

# --help and --version answer on standard output without a display.
for program in tessaline tessaline-export pascal-setup; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --help >help.txt 2>err.txt \
    || fail "$program --help exits non-zero: $(cat err.txt)"
  grep -q "usage: $program" help.txt || fail "$program --help prints no usage"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --version >version.txt \
    || fail "$program --version exits non-zero"
  grep -q "^$program [0-9]" version.txt || fail "$program --version prints: $(cat version.txt)"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/org.tessaline.Tessaline.desktop" \
    || fail "desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr/share/metainfo/org.tessaline.Tessaline.metainfo.xml" >/dev/null \
    || fail "metainfo does not validate"
fi
# The MIME package claims Tessaline projects and leaves other XML files alone.
# xdg-mime reads the MIME database through mimetype(1); without it, it only asks file(1).
if command -v update-mime-database >/dev/null && command -v xdg-mime >/dev/null &&
   command -v mimetype >/dev/null; then
  export XDG_DATA_DIRS="$usr/share:${XDG_DATA_DIRS:-/usr/share}" XDG_DATA_HOME="$root/home"
  update-mime-database "$usr/share/mime" 2>mime.txt || fail "MIME package: $(cat mime.txt)"
  [ ! -s mime.txt ] || fail "MIME package: $(cat mime.txt)"
  printf '<?xml version="1.0"?>\n<project><other/></project>\n' > plain.xml
  type=$(xdg-mime query filetype "$fixture")
  [ "$type" = application/x-tessaline+xml ] || fail "project file detected as '$type'"
  type=$(xdg-mime query filetype plain.xml)
  [ "$type" != application/x-tessaline+xml ] || fail "a plain XML file was claimed"
fi
echo "installed layout OK"
