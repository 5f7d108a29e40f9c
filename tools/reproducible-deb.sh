#!/bin/bash
# Checks that the Debian package is reproducible: two fresh clones of one commit, in different folders, at
# different times and under different umasks, each run `make package`; the two .deb files must be the same
# bytes. Run by hand (each build takes minutes):
#   tools/reproducible-deb.sh [COMMIT]        (default HEAD; JOBS=N for the builds, default 2)
# Exit status 0 when they are the same, 1 when they differ (the differing members are listed, and
# diffoscope's report printed when it is installed), 2 when a build fails. KEEP=1 keeps the clones.
set -u
source=$(git rev-parse --show-toplevel) || exit 2
revision=$(git -C "$source" rev-parse --verify "${1:-HEAD}^{commit}") || exit 2
work=$(mktemp -d /tmp/zoatrix-reproducible.XXXXXX)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT

debs=()
for n in 1 2; do
  clone="$work/clone-$n-$RANDOM"
  git clone -q "$source" "$clone" && git -C "$clone" checkout -q "$revision" || exit 2
  mask=022
  [ $n = 2 ] && mask=002
  start=$(date +%s)
  if ! (cd "$clone" && umask $mask && make package JOBS="${JOBS:-2}" >"$work/build-$n.log" 2>&1); then
    echo "build $n failed:"
    tail -n 30 "$work/build-$n.log"
    exit 2
  fi
  debs+=("$(ls "$clone"/build-deb/zoatrix_*.deb)")
  echo "build $n: $(basename "${debs[-1]}") in $(($(date +%s) - start)) s (umask $mask, in $clone)"
done

size=$(stat -c %s "${debs[0]}")
if cmp -s "${debs[0]}" "${debs[1]}"; then
  echo "reproducible: both builds of $revision give the same $size bytes (sha256 $(sha256sum <"${debs[0]}" | cut -c1-64))"
  exit 0
fi
echo "NOT reproducible: the two packages of $revision differ"
for n in 1 2; do
  mkdir -p "$work/unpacked-$n/control"
  (cd "$work/unpacked-$n" && ar x "${debs[$((n - 1))]}" && dpkg-deb -R "${debs[$((n - 1))]}" tree && dpkg-deb -c "${debs[$((n - 1))]}" >listing)
done
for f in debian-binary control.tar.gz control.tar.xz control.tar.zst data.tar.gz data.tar.xz data.tar.zst listing; do
  [ -e "$work/unpacked-1/$f" ] && ! cmp -s "$work/unpacked-1/$f" "$work/unpacked-2/$f" && echo "  differs: $f"
done
diff <(ar tv "${debs[0]}") <(ar tv "${debs[1]}") | sed 's/^/  ar members: /'
diff -r "$work/unpacked-1/tree" "$work/unpacked-2/tree" | head -n 20
diff "$work/unpacked-1/listing" "$work/unpacked-2/listing" | head -n 20
if command -v diffoscope >/dev/null; then
  diffoscope "${debs[0]}" "${debs[1]}" | head -n 100
fi
exit 1
