#!/usr/bin/env bash
# install_test.sh MODE BUILD_DIR PROBE
#   tree:    cmake --install into a scratch prefix; checks the files, the
#            desktop entry and the metainfo, and where the installed program
#            keeps its settings for an unprivileged user.
#   package: cpack -G DEB, the package's Depends, and its files after dpkg -x.
set -euo pipefail
mode=$1
build=$2
probe=${3:-}
scratch=$(mktemp -d /tmp/varnel-install-XXXXXX)
chmod 0755 "$scratch"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP  # a timeout's signal still runs the cleanup
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# check_files ROOT: the installed layout under ROOT (a prefix such as /usr).
check_files() {
  local root=$1
  for p in varnel quorbit; do
    if [ -x "$root/bin/$p" ] && [ -f "$root/bin/$p" ]; then ok "bin/$p"; else fail "bin/$p missing"; fi
  done
  local desktop=$root/share/applications/varnel.desktop
  if [ -f "$desktop" ]; then
    for key in 'Name' 'Name\[ko\]' 'Comment' 'Comment\[ko\]'; do
      grep -q "^$key=." "$desktop" && ok "desktop $key" || fail "desktop entry has no $key"
    done
    grep -qx 'Exec=varnel' "$desktop" || fail "desktop Exec is not varnel"
    grep -qx 'Icon=varnel' "$desktop" || fail "desktop Icon is not varnel"
    if command -v desktop-file-validate >/dev/null; then
      if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
        ok "desktop-file-validate"
      else
        fail "desktop-file-validate: $out"
      fi
    else
      echo "note: desktop-file-validate not installed; entry not validated"
    fi
  else
    fail "share/applications/varnel.desktop missing"
  fi
  for size in 16 32 48 64 128 256; do
    local icon=$root/share/icons/hicolor/${size}x${size}/apps/varnel.png
    if [ -f "$icon" ]; then
      # PNG signature, then width and height from IHDR.
      local sig w h
      sig=$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')
      w=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
      h=$(od -An -tu1 -j20 -N4 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
      if [ "$sig" = 89504e470d0a1a0a ] && [ "$w" = "$size" ] && [ "$h" = "$size" ]; then
        ok "icon ${size}x${size}"
      else
        fail "icon ${size}x${size} is not a ${size}x${size} PNG (sig $sig, ${w}x${h})"
      fi
    else
      fail "icon ${size}x${size} missing"
    fi
  done
  local svg=$root/share/icons/hicolor/scalable/apps/varnel.svg
  grep -q '<svg' "$svg" 2>/dev/null && ok "scalable icon" || fail "scalable icon missing"
  local meta=$root/share/metainfo/io.github.dorrinhalvey.varnel.metainfo.xml
  if [ -f "$meta" ]; then
    grep -q '<launchable type="desktop-id">varnel.desktop</launchable>' "$meta" ||
      fail "metainfo does not launch varnel.desktop"
    if command -v appstreamcli >/dev/null; then
      if out=$(appstreamcli validate --no-net --pedantic "$meta" 2>&1); then
        ok "appstreamcli validate"
      else
        fail "appstreamcli validate: $out"
      fi
    else
      echo "note: appstreamcli not installed; metainfo not validated"
    fi
  else
    fail "metainfo missing"
  fi
}

# nobody_command ENV... -- PROGRAM...: sets `nobody` to the command that runs
# PROGRAM as uid/gid 65534 with a clean environment. setpriv and env exec in
# turn, so a background start of "${nobody[@]}" has the program's own pid in $!.
nobody_command() {
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups
    env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "${envs[@]}" "$@")
}
# as_nobody ENV... -- PROGRAM...: runs it so, in the foreground.
as_nobody() {
  nobody_command "$@"
  "${nobody[@]}"
}

# expected_name PROGRAM: the settings file name of a program: the last three
# characters of its path dropped, "ini" appended.
expected_name() {
  local base
  base=$(basename "$1")
  echo "${base:0:${#base}-3}ini"
}

user_folders() {  # user_folders DIR: a HOME and runtime folder of the user
  mkdir -p "$1/home" "$1/runtime"
  chown 65534:65534 "$1/home" "$1/runtime"
  chmod 0700 "$1/runtime"
}

tree() {
  local prefix=$scratch/usr
  cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install"; return; }
  check_files "$prefix"
  if [ "$(id -u)" != 0 ]; then
    echo "note: not root; the unprivileged runs are skipped"
    return
  fi
  chown -R root:root "$prefix"
  chmod -R go-w "$prefix"

  # The installed path probe, run as the user, beside varnel in root's bin/.
  cp "$probe" "$prefix/bin/varnel-path"
  local user=$scratch/user
  user_folders "$user"
  local got want
  got=$(as_nobody HOME="$user/home" XDG_CONFIG_HOME="$user/home/cfg" -- "$prefix/bin/varnel-path")
  want=$user/home/cfg/varnel/$(expected_name "$prefix/bin/varnel-path")
  [ "$got" = "$want" ] && ok "installed: per-user path under XDG_CONFIG_HOME" ||
    fail "installed: the probe chose '$got', not '$want'"
  got=$(as_nobody HOME="$user/home" -- "$prefix/bin/varnel-path")
  want=$user/home/.config/varnel/$(expected_name "$prefix/bin/varnel-path")
  [ "$got" = "$want" ] && ok "installed: per-user path under HOME/.config" ||
    fail "installed: without XDG_CONFIG_HOME the probe chose '$got', not '$want'"
  # XDG_CONFIG_HOME must be absolute to count.
  got=$(as_nobody HOME="$user/home" XDG_CONFIG_HOME=relative -- "$prefix/bin/varnel-path")
  [ "$got" = "$want" ] && ok "installed: relative XDG_CONFIG_HOME ignored" ||
    fail "installed: with a relative XDG_CONFIG_HOME the probe chose '$got', not '$want'"

  # A copy in a folder the user may write keeps its file beside itself.
  local portable=$scratch/portable
  mkdir -p "$portable"
  cp "$probe" "$portable/varnel-path"
  chown -R 65534:65534 "$portable"
  got=$(as_nobody HOME="$user/home" XDG_CONFIG_HOME="$user/home/cfg2" -- "$portable/varnel-path")
  want=$portable/$(expected_name "$portable/varnel-path")
  [ "$got" = "$want" ] && ok "writable folder: settings beside the program" ||
    fail "writable folder: the probe chose '$got', not '$want'"
  [ ! -e "$user/home/cfg2" ] || fail "writable folder: a per-user folder was made anyway"

  # The installed varnel itself, as the user: its dialog is built on the
  # per-user path, whose folder it makes (0700) before the window shows. It
  # has no option to end and saves only when its window closes, so it is
  # stopped with SIGTERM once that folder is there.
  local cfg=$user/home/cfg3
  # Started directly, not through a function: a function in the background is
  # a subshell, and $! would be that subshell rather than the program.
  nobody_command HOME="$user/home" XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$user/runtime" \
    -- "$prefix/bin/varnel"
  "${nobody[@]}" >"$scratch/varnel.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local waited=0
  while [ ! -d "$cfg/varnel" ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if [ -d "$cfg/varnel" ]; then
    local st
    st=$(stat -c '%a %u' "$cfg/varnel")
    [ "$st" = "700 65534" ] && ok "installed varnel made its per-user folder" ||
      fail "per-user folder has mode/owner '$st', not '700 65534'"
  else
    fail "installed varnel made no per-user folder: $(cat "$scratch/varnel.log")"
  fi
  kill -0 "$pid" 2>/dev/null && ok "installed varnel still running" ||
    fail "installed varnel ended early: $(cat "$scratch/varnel.log")"
  kill -TERM "$pid" 2>/dev/null || true
  local ended=0
  while kill -0 "$pid" 2>/dev/null && [ $ended -lt 100 ]; do
    sleep 0.1
    ended=$((ended + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "installed varnel did not end within 10 s of SIGTERM"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  [ -z "$(ls -A "$prefix/bin" | grep -v -x -e varnel -e quorbit -e varnel-path)" ] ||
    fail "something was written beside the installed program: $(ls -A "$prefix/bin")"
}

package() {
  local out=$scratch/pkg
  mkdir -p "$out"
  (cd "$build" && cpack -G DEB -B "$out" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack -G DEB"; return; }
  local deb
  deb=$(ls "$out"/*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || { fail "no .deb made"; return; }
  ok "package $(basename "$deb")"
  local info depends
  info=$(dpkg-deb -I "$deb")
  depends=$(printf '%s\n' "$info" | sed -n 's/^ Depends: //p')
  echo "Depends: $depends"
  for dep in 'libqt6widgets6' 'libqt6gui6' 'libqt6core6' 'libcups2' 'libc6' 'libstdc++6' \
             'fonts-unfonts-core | fonts-nanum' 'fonts-liberation2'; do
    case ", $depends," in
      *", $dep"[\ ,]*) ok "Depends $dep" ;;
      *) fail "Depends lacks '$dep'" ;;
    esac
  done
  printf '%s\n' "$info" | grep -q '^ Package: varnel$' || fail "package name is not varnel"
  printf '%s\n' "$info" | grep -q '^ Architecture: ' || fail "no Architecture"
  local root=$scratch/root
  dpkg -x "$deb" "$root"
  check_files "$root/usr"
  # Nothing outside /usr, no build paths.
  local stray
  stray=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
  [ -z "$stray" ] || fail "package holds files outside /usr: $stray"
}

"$mode"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
