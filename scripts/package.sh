#!/usr/bin/env bash
# Builds the Debian package build/pacote/sicomgen_<version>_amd64.deb from the
# release preset, then checks it: its dependencies were computed, it holds
# the programs, the manual, the completion and the desktop entry, and the
# programs extracted into a scratch root (dpkg -x) show their version and
# build and open the demonstration installation.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh pacote
./scripts/build.sh release

saida="$PWD/build/pacote"
rm -rf "$saida"
mkdir -p "$saida"
cpack --config build/release/CPackConfig.cmake -B "$saida" >"$saida/cpack.log" 2>&1 || {
  cat "$saida/cpack.log" >&2
  exit 1
}
versao=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/release/CPackConfig.cmake)
deb="$saida/sicomgen_${versao}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package.sh: $deb não foi gerado" >&2; ls "$saida" >&2; exit 1; }

falha() { echo "package.sh: $*" >&2; exit 1; }

# dpkg-shlibdeps found the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libfbclient2 libqt6core6 libqt6widgets6 libzip4 firebird3.0-server-core; do
  [[ $depends == *"$lib"* ]] || falha "Depends sem $lib: $depends"
done

conteudo=$(dpkg-deb -c "$deb")
for f in ./usr/bin/sicomgen ./usr/bin/sicomgen-gui ./usr/share/man/man1/sicomgen.1.gz ./usr/share/man/man1/sicomgen-gui.1.gz \
  ./usr/share/bash-completion/completions/sicomgen ./usr/share/applications/sicomgen-gui.desktop \
  ./usr/share/icons/hicolor/scalable/apps/sicomgen.svg; do
  grep -q " $f\$" <<<"$conteudo" || falha "$f falta no pacote"
done

raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
dpkg -x "$deb" "$raiz/pacote"
bin="$raiz/pacote/usr/bin"

[ "$("$bin/sicomgen" --version)" = "sicomgen $versao" ] || falha "sicomgen --version não diz $versao"
"$bin/sicomgen" demo --dir "$raiz/demo" >"$raiz/demo.log" 2>&1 || { cat "$raiz/demo.log" >&2; falha "sicomgen demo falhou"; }
"$bin/sicomgen" info --config "$raiz/demo" >"$raiz/info.log" 2>&1 || { cat "$raiz/info.log" >&2; falha "sicomgen info falhou"; }
grep -q 'conexão: OK' "$raiz/info.log" || falha "a base da demonstração não abre"

desktop-file-validate "$raiz/pacote/usr/share/applications/sicomgen-gui.desktop"
avisos=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$raiz/pacote/usr/share/man/man1/sicomgen.1.gz" 2>&1 >/dev/null || true)
[ -z "$avisos" ] || falha "o manual tem avisos do groff: $avisos"
bash -n "$raiz/pacote/usr/share/bash-completion/completions/sicomgen"

echo "Pacote: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
