#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with.
# Idempotent and non-interactive; refreshes the package lists only when needed.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git lld
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz preset: clang and its runtime libraries (libFuzzer, the sanitizers)
  clang libclang-rt-dev
  # core
  nlohmann-json3-dev libicu-dev libhyphen-dev hyphen-de
  # the German spelling word list the word import checks against
  wngerman
  # Qt 6.4
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-websockets-dev qt6-shadertools-dev qt6-tools-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qtmultimedia
  qml6-module-qtqml qml6-module-qtwebsockets qt6-qpa-plugins libqt6svg6
  # the race server's points (Qt SQL's SQLite driver)
  libqt6sql6-sqlite
  # the race server's shared state when it runs as several instances (and the tests' own Redis)
  redis-server libhiredis-dev
  # audio
  libsndfile1-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libsoundtouch-dev libespeak-ng-dev espeak-ng espeak-ng-data
  # own-word translations: German into the native languages FreeDict has (read with zlib), and
  # dictzip to look into them
  zlib1g-dev dictzip dict-freedict-deu-eng dict-freedict-deu-tur dict-freedict-deu-kur dict-freedict-deu-ita
  dict-freedict-deu-pol dict-freedict-deu-rus dict-freedict-deu-spa
  # the same check for English's translations (Debian has no English-Romanian, -Ukrainian, -Persian,
  # -Kurmanji or -Albanian FreeDict; eng-rom is Romany)
  dict-freedict-eng-deu dict-freedict-eng-tur dict-freedict-eng-ara dict-freedict-eng-rus
  dict-freedict-eng-pol dict-freedict-eng-spa dict-freedict-eng-ita
  # the content's spelling check; the English lexicon against the CMU pronouncing dictionary
  hunspell hunspell-de-de hunspell-en-us myspell-fa pocketsphinx-en-us
  # the language package's how-to video
  ffmpeg
  # a sound server the audio tests start for themselves
  pulseaudio pulseaudio-utils
  # phoneme model
  libtorch-dev libopenblas0-pthread python3-torch python3-torchaudio python3
  # the drawing scripts of the chooser pictures, the world map and the road art (tools/pictures,
  # tools/worldmap, tools/roadart, tools/raceart)
  python3-pil
  # fonts: Latin, IPA, Persian, icons; the rounded face of the road's gate signs
  fonts-dejavu-core fonts-noto-core fonts-material-design-icons-iconfont fonts-comfortaa
  # the race's reactions and its rivals' emoji
  fonts-noto-color-emoji
  # cutting the one-glyph gap font out of a Debian font (tools/fonts/make-gap-font.sh)
  python3-fonttools
  # a display server for the tests that draw through a real graphics API (the scenes' shaders)
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# A list older than a day (or none) is refreshed before installing.
if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null | head -1)" ]; then
  $SUDO apt-get update -q
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" || {
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
}
