#!/usr/bin/env bash
# package_test.sh BUILD_DIR LINTIAN
# Builds the Debian package of BUILD_DIR with CPack into a temporary folder and checks its
# file list, that its dependencies were read from the linked libraries, and that lintian
# finds no error in it.
set -uo pipefail
build=$1 lintian=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
deb=$(find "$out" -maxdepth 1 -name 'velmor_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package was written" >&2; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/bin/velmor ./usr/bin/velmor-run ./usr/share/applications/velmor.desktop \
            ./usr/share/mime/packages/velmor.xml ./usr/share/metainfo/org.velmor.Velmor.metainfo.xml \
            ./usr/share/man/man1/velmor.1.gz ./usr/share/man/man1/velmor-run.1.gz \
            ./usr/share/doc/velmor/copyright ./usr/share/doc/velmor/changelog.gz \
            ./usr/share/icons/hicolor/scalable/apps/velmor.svg \
            ./usr/share/velmor/help/velmor.qhc ./usr/share/velmor/help/velmor.qch; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6core6' <<<"$depends" || fail "the package does not depend on Qt: '$depends'"
grep -q 'libc6' <<<"$depends" || fail "the package's dependencies were not read from its libraries: '$depends'"

# Errors are what Debian refuses a package for; warnings are shown but pass.
report=$("$lintian" --tag-display-limit 0 "$deb" 2>&1)
[ -n "$report" ] && echo "$report"
errors=$(grep '^E: ' <<<"$report")
[ -z "$errors" ] || fail "lintian finds errors: $errors"

[ $failures -eq 0 ] || exit 1
echo "package: every check passed"
