# Shared by scripts/play and scripts/test: makes sure the Debian packages the build needs are installed.
# SNIP_JOBS (default: every core) caps the parallel jobs of the build, the tests and the tidy check.
# Installs with apt-get when root, with sudo when it is available; otherwise prints the exact command and stops.
# Nothing else is downloaded.

# The GL backend and the platforms need GLFW, EGL and GLES headers, and Mesa's drivers (libgl1-mesa-dri holds
# the software renderer, so offscreen rendering and the golden-image tests work on machines without a GPU;
# libegl-mesa0 is Mesa's EGL). fonts-quicksand is where content/fonts/ came from. clang-format and clang-tidy
# are the format and tidy checks of scripts/test. libopenal-dev is OpenAL Soft, the window's sound.
SNIP_PACKAGES=(cmake ninja-build g++ pkg-config libglm-dev nlohmann-json3-dev libstb-dev libgtest-dev
               libgmock-dev libbenchmark-dev libglfw3-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
               libopenal-dev clang-format clang-tidy)

snip_missing_packages() {
  local missing=()
  for package in "${SNIP_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]}"
}

snip_install_deps() {
  local missing
  missing=$(snip_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing the packages the build needs: $missing"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  else
    echo "These packages are missing and this user cannot install them. Run, as root:" >&2
    echo "  apt-get install -y $missing" >&2
    exit 1
  fi
}

# How many build and test jobs run at once (the machine's cores unless SNIP_JOBS says otherwise).
SNIP_JOBS=${SNIP_JOBS:-$(nproc)}

# The one configuration of the release build folder. scripts/play, scripts/test, scripts/screenshots and
# scripts/remake_goldens all build there with exactly these options, so whichever runs second finds the first's
# objects and builds only what changed (any other option set would make CMake rebuild nearly everything).
SNIP_RELEASE_DIR="$SNIP_ROOT/build-release"
SNIP_RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DSNIP_WERROR=ON)

# Configures the given directory with the given CMake options (CMake's own chatter is kept to warnings), then
# builds the targets named after `--` (everything when none), showing ninja's progress: a line per step.
#   snip_build DIR [CMAKE OPTIONS...] [-- TARGET...]
snip_build() {
  local dir=$1
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  [ "${1:-}" = "--" ] && shift
  targets=("$@")
  if [ ! -f "$dir/build.ninja" ]; then
    echo "Configuring ${dir#"$SNIP_ROOT"/} (${options[*]}); the first build takes a few minutes"
  fi
  cmake -S "$SNIP_ROOT" -B "$dir" -G Ninja --log-level=WARNING "${options[@]}"
  local what="everything"
  [ ${#targets[@]} -gt 0 ] && what="${targets[*]}"
  echo "Building $what in ${dir#"$SNIP_ROOT"/}"
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" --parallel "$SNIP_JOBS" --target "${targets[@]}"
  else
    cmake --build "$dir" --parallel "$SNIP_JOBS"
  fi
}

# The release build (the shared configuration above), of the given targets or of everything.
snip_build_release() {
  snip_build "$SNIP_RELEASE_DIR" "${SNIP_RELEASE_OPTIONS[@]}" -- "$@"
}
