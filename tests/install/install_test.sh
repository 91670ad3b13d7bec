#!/usr/bin/env bash
# install_test.sh MODE BUILD_DIR PROBE SOURCE_DIR
#   tree:    cmake --install into a scratch prefix; checks the files, the
#            desktop entry and the metainfo, and where the installed program
#            keeps its settings for an unprivileged user.
#   package: the Debian package as scripts/package.sh builds it: its control
#            data, lintian, stripped programs; installed with dpkg into a
#            scratch root, run on a private display as an unprivileged user and
#            as root (the settings file lands in the per-user folder both
#            times), then purged, which must leave nothing of the package's.
# Exits 77 (skipped) where a step needs root and the test is not root.
set -euo pipefail
mode=$1
build=$2
probe=${3:-}
source_dir=${4:-}
scratch=$(mktemp -d /tmp/varnel-install-XXXXXX)
chmod 0755 "$scratch"
pids=()  # every process this script starts in the background
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP  # a timeout's signal still runs the cleanup
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# check_names DESKTOP METAINFO: menus and software centres call the program as
# its window does: the Korean name is the window title without its version,
# the English one keeps the maker's name that opens the title; the metainfo
# says the same as the desktop entry.
check_names() {
  local desktop=$1 meta=$2 title korean_name maker
  title=$(sed -n 's/.*kWindowTitle\[\] = "\(.*\)";.*/\1/p' "$source_dir/varnel/res/strings.h")
  korean_name=${title% [0-9]*}
  maker=${title%% [^A-Za-z ]*}
  local name ko meta_name meta_ko
  name=$(sed -n 's/^Name=//p' "$desktop")
  ko=$(sed -n 's/^Name\[ko\]=//p' "$desktop")
  meta_name=$(sed -n 's|^ *<name>\(.*\)</name>|\1|p' "$meta")
  meta_ko=$(sed -n 's|^ *<name xml:lang="ko">\(.*\)</name>|\1|p' "$meta")
  if [ -n "$title" ] && [ "$korean_name" != "$title" ] && [ "$ko" = "$korean_name" ]; then
    ok "desktop Name[ko] is the window title without its version: $ko"
  else
    fail "desktop Name[ko] '$ko' is not the window title '$title' without its version"
  fi
  if [ -n "$maker" ] && [[ "$name" == "$maker "* ]] && [[ "$name" != *[0-9]* ]]; then
    ok "desktop Name opens with the title's '$maker': $name"
  else
    fail "desktop Name '$name' does not open with the title's '$maker' or carries a version"
  fi
  [ "$meta_name" = "$name" ] && ok "metainfo name" || fail "metainfo name '$meta_name' is not '$name'"
  [ "$meta_ko" = "$ko" ] && ok "metainfo Korean name" || fail "metainfo Korean name '$meta_ko' is not '$ko'"
}

# check_files ROOT: the installed layout under ROOT (a prefix such as /usr).
check_files() {
  local root=$1
  for p in varnel quorbit; do
    if [ -x "$root/bin/$p" ] && [ -f "$root/bin/$p" ]; then ok "bin/$p"; else fail "bin/$p missing"; fi
  done
  # The front door reads the options and opens the private library of the part
  # they ask for: it needs neither Qt nor libcups, the command line's library
  # no Qt; the window's library has the window.
  local private lib needed
  private=$(ls -d "$root"/lib/*/varnel "$root"/lib/varnel 2>/dev/null | head -n1) || true
  for lib in cli window; do
    if [ -n "$private" ] && [ "$(stat -c %a "$private/libvarnel-$lib.so" 2>/dev/null)" = 644 ]; then
      ok "library ${private#"$root"/}/libvarnel-$lib.so"
    else
      fail "no libvarnel-$lib.so (mode 0644) in lib/<triplet>/varnel/: '$private'"
    fi
  done
  needed=$(readelf -d "$root/bin/varnel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  case "$needed" in
    *Qt*|*xcb*|*cups*|'') fail "bin/varnel needs '$needed'" ;;
    *) ok "bin/varnel needs neither Qt nor libcups: $needed" ;;
  esac
  needed=$(readelf -d "$private/libvarnel-cli.so" 2>/dev/null |
    sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  case "$needed" in
    *Qt*|*xcb*|'') fail "the command line's library needs '$needed'" ;;
    *) ok "the command line's library needs no Qt: $needed" ;;
  esac
  # The one-window guard needs a socket and a lock, not Qt's network library.
  if ldd "$private/libvarnel-window.so" 2>/dev/null | grep -q 'libQt6Network'; then
    fail "the window library links Qt Network"
  else
    ok "the window without Qt Network"
  fi
  # libcups comes with the command line's library when the printer list is
  # first read, after the window's first frame.
  if ldd "$private/libvarnel-window.so" 2>/dev/null | grep -q 'libcups'; then
    fail "the window library links libcups"
  else
    ok "the window without libcups until it reads the printers"
  fi
  nm -D --defined-only "$private/libvarnel-cli.so" 2>/dev/null | grep -q ' varnel_make_cups_spooler$' &&
    ok "the command line's library gives the window its spooler" ||
    fail "libvarnel-cli.so has no varnel_make_cups_spooler"
  for p in varnel quorbit; do
    [ -f "$root/share/man/man1/$p.1.gz" ] && ok "manual page $p.1" || fail "share/man/man1/$p.1.gz missing"
  done
  local desktop=$root/share/applications/varnel.desktop
  if [ -f "$desktop" ]; then
    for key in 'Name' 'Name\[ko\]' 'Comment' 'Comment\[ko\]'; do
      grep -q "^$key=." "$desktop" && ok "desktop $key" || fail "desktop entry has no $key"
    done
    check_names "$desktop" "$root/share/metainfo/io.github.dorrinhalvey.varnel.metainfo.xml"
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

# start_as UID LOG ENV... -- PROGRAM...: starts PROGRAM in the background as
# UID with a clean environment; its process id (setpriv and env exec it, so it
# is the program's own) goes to $started and to the list that cleanup ends.
# Started here and not through "as_nobody ... &", whose $! would be a subshell
# that leaves the program running when it is killed.
start_as() {
  local uid=$1 log=$2
  shift 2
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    env -i PATH=/usr/bin:/bin "${envs[@]}" "$@" >"$log" 2>&1 &
  started=$!
  pids+=("$started")
}

# ended PID SECONDS: waits until PID has ended, at most SECONDS; true if it has.
ended() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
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
  start_as 65534 "$scratch/varnel.log" QT_QPA_PLATFORM=offscreen HOME="$user/home" \
    XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$user/runtime" -- "$prefix/bin/varnel"
  local pid=$started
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

# start_display: a private X display with a window manager (for Alt+F4) that
# every user may reach; sets $display.
start_display() {
  mkdir -p "$scratch/wm"
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  pids+=("$!")
  local i
  for ((i = 0; i < 150; i++)); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  display=:$(tr -d '\n' <"$scratch/display")
  [ "$display" != : ] || { fail "Xvfb reported no display: $(cat "$scratch/xvfb.log")"; return 1; }
  HOME=$scratch/wm DISPLAY=$display openbox --sm-disable --startup "touch $scratch/wm/ready" \
    >"$scratch/openbox.log" 2>&1 &
  pids+=("$!")
  for ((i = 0; i < 150; i++)); do
    [ -e "$scratch/wm/ready" ] && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$scratch/openbox.log")"
  return 1
}

# run_installed WHO UID HOME_DIR EXPECTED ENV...: starts the installed varnel as
# UID on the private display, closes its window with Alt+F4 as a user would,
# and checks that it ended by itself and wrote its settings to EXPECTED.
run_installed() {
  local who=$1 uid=$2 home=$3 expected=$4
  shift 4
  local runtime=$scratch/runtime-$uid
  mkdir -p "$home" "$runtime"
  chown "$uid:$uid" "$home" "$runtime"
  chmod 0700 "$runtime"
  start_as "$uid" "$scratch/varnel-$who.log" DISPLAY="$display" HOME="$home" \
    XDG_RUNTIME_DIR="$runtime" "$@" -- "$root/usr/bin/varnel"
  local pid=$started window
  window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --pid "$pid" \
    2>/dev/null | head -n1) || true
  if [ -z "$window" ]; then
    fail "$who: no varnel window: $(cat "$scratch/varnel-$who.log")"
    return
  fi
  DISPLAY=$display xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  if ended "$pid" 15; then
    local rc=0
    wait "$pid" || rc=$?
    [ "$rc" = 0 ] && ok "$who: varnel ended on Alt+F4" || fail "$who: varnel exited with $rc"
  else
    fail "$who: varnel still runs 15 s after Alt+F4"
    return
  fi
  if grep -q '^\[LAYOUT\]' "$expected" 2>/dev/null; then
    ok "$who: settings written to $expected"
    [ "$(stat -c %u "$expected")" = "$uid" ] || fail "$who: $expected is not owned by $uid"
  else
    fail "$who: no settings file at $expected; found: $(find "$scratch" -name varini)"
  fi
}

package() {
  if [ "$(id -u)" != 0 ]; then
    echo "note: not root; dpkg cannot install into a scratch root"
    exit 77
  fi
  local out=$scratch/pkg
  "$source_dir/scripts/package.sh" "$out" "$build/package-build" >"$scratch/package.log" 2>&1 ||
    { cat "$scratch/package.log"; fail "scripts/package.sh"; return; }
  local deb
  deb=$(ls "$out"/varnel_*.deb 2>/dev/null | head -n1)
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
  # A long description: at least three lines after the synopsis.
  local long
  long=$(printf '%s\n' "$info" | sed -n '/^ Description:/,/^ [A-Z][A-Za-z-]*:/p' | grep -c '^  ')
  [ "$long" -ge 3 ] && ok "long description" || fail "the description has no long part"

  # lintian: no errors; warnings only those explained in the developer notes.
  if command -v lintian >/dev/null; then
    local tags unexplained
    tags=$(lintian --pedantic "$deb" 2>/dev/null || true)
    echo "$tags"
    unexplained=$(printf '%s\n' "$tags" | grep -E '^[EW]: ' || true)
    [ -z "$unexplained" ] && ok "lintian" || fail "lintian: $unexplained"
  else
    fail "lintian is not installed (deps/debian-test-packages.txt)"
  fi

  local x=$scratch/extracted
  dpkg -x "$deb" "$x"
  check_files "$x/usr"
  local stray
  stray=$(cd "$x" && find . -mindepth 1 -maxdepth 1 ! -name usr)
  [ -z "$stray" ] || fail "package holds files outside /usr: $stray"
  for f in copyright changelog.Debian.gz; do
    [ -s "$x/usr/share/doc/varnel/$f" ] && ok "doc $f" || fail "usr/share/doc/varnel/$f missing"
  done
  local p
  for p in bin/varnel bin/quorbit $(cd "$x/usr" && ls lib/*/varnel/*.so 2>/dev/null); do
    if readelf -S "$x/usr/$p" | grep -q -E '\.(symtab|debug_)'; then
      fail "$p is not stripped"
    else
      ok "$p stripped"
    fi
  done

  # Installed into a scratch root by dpkg itself (the system's libraries are
  # not in that root, hence --force-depends).
  root=$scratch/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log"; fail "dpkg -i"; return; }
  ok "dpkg -i into a scratch root"

  start_display || return
  mkdir -p "$scratch/users"
  chmod 0755 "$scratch/users"
  # Where the settings land: the places the installed manual page names in FILES.
  local page=$root/usr/share/man/man1/varnel.1.gz xdg_place home_place
  xdg_place=$(zcat "$page" | sed -n 's|^\.I \\%\$XDG_CONFIG_HOME/||p')
  home_place=$(zcat "$page" | sed -n 's|^\.I \\%~/||p')
  [ -n "$xdg_place" ] && [ -n "$home_place" ] ||
    { fail "varnel.1 FILES names no per-user place ('$xdg_place', '$home_place')"; return; }
  run_installed user 65534 "$scratch/users/user" "$scratch/users/user/cfg/$xdg_place" \
    XDG_CONFIG_HOME="$scratch/users/user/cfg"
  run_installed root 0 "$scratch/users/root" "$scratch/users/root/$home_place"

  # Nothing but the package's own files under the root.
  local owned unowned
  owned=$(dpkg --root="$root" -L varnel | sed "s|^|$root|" | sort)
  unowned=$(find "$root" -path "$root/var" -prune -o -print | sort | comm -23 - <(printf '%s\n' "$root" $owned | sort))
  [ -z "$unowned" ] && ok "nothing written beside the installed program" ||
    fail "files the package does not own: $unowned"

  dpkg --root="$root" --purge varnel >>"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log"; fail "dpkg --purge"; return; }
  local left
  left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -print)
  [ -z "$left" ] && ok "purge leaves nothing of the package's" || fail "left after purge: $left"
}

"$mode"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
