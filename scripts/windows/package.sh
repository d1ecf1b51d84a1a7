#!/usr/bin/env bash
# Packs the Windows kiosk into build-windows/tavrin-windows.zip: tavrin.exe, data/app.dll, tavrinctl.exe, the
# DLLs they load (found by walking the import tables) and the Qt plugins the kiosk needs. The zip runs from any
# folder: nothing is looked up outside it.
set -euo pipefail
source "$(dirname "$0")/env.sh"

bin="$windows_build/bin"
stage="$windows_build/package/tavrin"
rm -rf "$stage"
mkdir -p "$stage/data"
cp "$bin/tavrin.exe" "$bin/tavrinctl.exe" "$stage/"
cp "$bin/data/app.dll" "$stage/data/"

# Window system, window style, image formats the product pictures come in, TLS through Windows' own Schannel.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll
  imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll)
for p in "${plugins[@]}"; do
  mkdir -p "$stage/$(dirname "$p")"
  cp "$prefix/plugins/$p" "$stage/$p"
done

search=("$prefix/bin")
while read -r dir; do search+=("$dir"); done < <(mingw_runtime_dirs)

# Copies every DLL a program imports from the toolchain into the package's top folder, recursively; the
# system's own DLLs are not in the toolchain and stay out.
declare -A seen=()
deploy_imports() {
  local dll dir
  while read -r dll; do
    [ -n "${seen[$dll]:-}" ] && continue
    seen[$dll]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        deploy_imports "$stage/$dll"
        break
      fi
    done
  done < <($triple-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
}
while read -r program; do deploy_imports "$program"; done < <(find "$stage" -name '*.exe' -o -name '*.dll')

rm -f "$windows_build/tavrin-windows.zip"
(cd "$windows_build/package" && zip -qr ../tavrin-windows.zip tavrin)
echo "[windows] $(du -h "$windows_build/tavrin-windows.zip" | cut -f1) $windows_build/tavrin-windows.zip" \
  "($(find "$stage" -type f | wc -l) files)"
