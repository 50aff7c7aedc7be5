#!/usr/bin/env bash
# install_test.sh BUILD_DIR EXAMPLE_REPORT DESKTOP_FILE_VALIDATE APPSTREAMCLI
# Installs BUILD_DIR into a temporary prefix, checks the installed files, validates the desktop
# entry, the AppStream metadata, the MIME package and the manual pages, and renders the example
# report with the installed runner.
set -uo pipefail
build=$1 example=$2 desktop_validate=$3 appstreamcli=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed" >&2; exit 1; }

share=$prefix/share
for file in bin/velmor bin/velmor-run \
            share/applications/velmor.desktop \
            share/mime/packages/velmor.xml \
            share/metainfo/org.velmor.Velmor.metainfo.xml \
            share/man/man1/velmor.1.gz share/man/man1/velmor-run.1.gz \
            share/doc/velmor/copyright share/doc/velmor/changelog.gz \
            share/icons/hicolor/scalable/apps/velmor.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-velmor-report.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-velmor-report-text.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-velmor-datamodule.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-velmor-prepared-report.svg; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/velmor-run" ] || fail "bin/velmor-run is not executable"

# Each MIME type the desktop entry claims has a definition and an icon.
mime_types=$(sed -n 's/^MimeType=//p' "$share/applications/velmor.desktop" | tr ';' ' ')
[ -n "$mime_types" ] || fail "the desktop entry names no MIME types"
for type in $mime_types; do
  grep -q "type=\"$type\"" "$share/mime/packages/velmor.xml" || fail "$type has no MIME definition"
  [ -s "$share/icons/hicolor/scalable/mimetypes/${type//\//-}.svg" ] || fail "$type has no icon"
done

# Every PNG size that was drawn is a PNG of that size.
while IFS= read -r png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size/x/ x }" || fail "$png is not a $size PNG"
done < <(find "$share/icons/hicolor" -name '*.png')

"$desktop_validate" "$share/applications/velmor.desktop" || fail "desktop-file-validate"
"$appstreamcli" validate --no-net "$share/metainfo/org.velmor.Velmor.metainfo.xml" || fail "appstreamcli validate"
update-mime-database "$share/mime" || fail "update-mime-database"
grep -q 'application/x-velmor-report-text' "$share/mime/mime.cache" 2>/dev/null \
  || grep -rq 'x-velmor-report-text' "$share/mime/application" || fail "the MIME database lacks the VTX type"
for page in velmor velmor-run; do
  warnings=$(gzip -dc "$share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# The installed programs find every library they link.
for program in velmor velmor-run; do
  ldd "$prefix/bin/$program" | grep -q 'not found' && fail "$program misses a library: $(ldd "$prefix/bin/$program" | grep 'not found')"
done

# The installed runner renders an example report.
if [ -f "$example" ]; then
  "$prefix/bin/velmor-run" --quiet --pdf "$prefix/out.pdf" "$example" || fail "velmor-run exited with $?"
  head -c 5 "$prefix/out.pdf" 2>/dev/null | grep -q '%PDF-' || fail "velmor-run wrote no PDF"
  "$prefix/bin/velmor-run" --version >/dev/null || fail "velmor-run --version"
else
  fail "no example report at $example"
fi

[ $failures -eq 0 ] || exit 1
echo "install: every check passed"
