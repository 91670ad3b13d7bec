#!/usr/bin/env bash
# wine_test.sh WINDOWS_BIN X11_MAP_WATCH -- run under with_xvfb.sh.
#
# Runs the 64-bit Windows build of quorbit under Wine once per Windows version setting and
# checks each row of the decision: which stand-in installer started, with which command line
# and show command, which windows were shown, what the message box said, and the exit code.
# WINDOWS_BIN holds quorbit.exe, the stand-ins SOLVANT.exe and MERIDAX.exe and the probes.
# One private Wine prefix under a temporary folder serves every case; every Wine run is bounded
# in time. Exits 77 (skipped) when Wine is not installed.
set -uo pipefail
bin=$1 watch=$2

first_executable() {
  for c in "$@"; do [ -n "$c" ] && [ -x "$c" ] && { echo "$c"; return 0; }; done
  return 1
}
wine=$(first_executable /usr/lib/wine/wine64 "$(command -v wine64)" "$(command -v wine)") ||
  { echo "SKIP: Wine is not installed (packages wine, wine64)"; exit 77; }
wineserver=$(first_executable /usr/lib/wine/wineserver64 "$(command -v wineserver64)" \
  "$(command -v wineserver)") || { echo "FAIL: Wine has no wineserver"; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
t0=$(now_ms)
watcher=""
cleanup() {
  timeout 30 "$wineserver" -k 2>/dev/null
  timeout 30 "$wineserver" -w 2>/dev/null
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  rm -rf "$tmp"
}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorbit-wine.XXXXXX")
trap cleanup EXIT
trap 'exit 143' TERM INT HUP  # the cleanup runs on a signal too
# Wine quiet, without the Mono and Gecko installer dialogs and menu entries, and writing nothing
# outside the temporary folder.
mkdir "$tmp/home"
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=-all HOME=$tmp/home \
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine takes its ANSI code page from the locale: a Korean one of our own gives code page 949,
# the code page the launcher's text is written in.
mkdir "$tmp/locale"
localedef -i ko_KR -f UTF-8 "$tmp/locale/ko_KR.UTF-8" 2>/dev/null ||
  { echo "FAIL: cannot make the ko_KR.UTF-8 locale (package locales)"; exit 1; }
# run_wine SECONDS PROGRAM [ARGS...]
run_wine() {
  local limit=$1
  shift
  timeout "$limit" env LOCPATH="$tmp/locale" LC_ALL=ko_KR.UTF-8 "$wine" "$@"
}

run_wine 180 wineboot --init >/dev/null 2>&1 || { echo "FAIL: wineboot could not make the prefix"; exit 1; }
# One Wine session for all cases: a server that stays keeps Wine's own processes (the desktop,
# the services) from ending and starting again between two cases, which can take seconds. It
# stays 30 s after its last client, not for ever: a run killed before its cleanup leaves no
# Wine behind for long.
"$wineserver" -p30
# No window manager runs on the virtual display: unmanaged windows spare Wine a 2 s wait for
# one at the end of every process that showed a window.
run_wine 60 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
t_prefix=$(now_ms)

# The folder the launcher is started from, with the stand-in installers in BIN, and a folder
# without BIN.
mkdir -p "$tmp/setup/BIN" "$tmp/elsewhere"
cp "$bin/quorbit.exe" "$tmp/setup/"
cp "$bin/SOLVANT.exe" "$bin/MERIDAX.exe" "$tmp/setup/BIN/"

"$watch" "$tmp/maps.log" &
watcher=$!
for ((i = 0; i < 100; i++)); do [ -e "$tmp/maps.log" ] && break; sleep 0.05; done
[ -e "$tmp/maps.log" ] || { echo "FAIL: the window watcher did not start"; exit 1; }
# mark: writes the next mark "mark-N" to the watcher's log and waits until it is there; the
# windows shown since the previous mark are then all in the log before it.
marks=0
mark() {
  marks=$((marks + 1))
  "$watch" --mark "mark-$marks"
  for ((i = 0; i < 200; i++)); do grep -qx "mark-$marks" "$tmp/maps.log" && return 0; sleep 0.01; done
  echo "FAIL: the window watcher does not answer"
  exit 1
}
mark

expected_box="caption=quorbit
text=지원되지 않는 OS 입니다.
buttons=1
owner=DORRIN
owner_visible=0
acp=949"

failures=0 cases=0
# check_case WINE_VERSION FOLDER ROW EXPECTED
#   FOLDER: setup (holds BIN) or elsewhere; ROW: "platform major" the version setting must give;
#   EXPECTED: SOLVANT, MERIDAX, message or nothing.
# A launcher that waits for a box nobody closes is ended after 20 s, a failure that keeps the
# whole run within the test's time-out.
check_case() {
  local version=$1 folder=$2 row=$3 expected=$4
  local problems=() probe="" rc=0 reported started
  cases=$((cases + 1))
  run_wine 60 reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >/dev/null 2>&1
  rm -f "$tmp/version.txt"
  run_wine 60 "$bin/version_probe.exe" "$tmp/version.txt" 2>/dev/null
  reported=$(cut -d' ' -f1,2 "$tmp/version.txt" 2>/dev/null)
  [ "$reported" = "$row" ] || problems+=("Wine's $version reports platform and major '$reported', expected '$row'")

  rm -f "$tmp"/*/*.started "$tmp/box.txt"
  if [ "$expected" = message ]; then
    run_wine 30 "$bin/msgbox_probe.exe" quorbit "$tmp/box.txt" 15000 2>/dev/null &
    probe=$!
  fi
  local start
  start=$(now_ms)
  (cd "$tmp/$folder" && run_wine 20 "$tmp/setup/quorbit.exe" 2>/dev/null) || rc=$?
  local ms=$(($(now_ms) - start))
  if [ -n "$probe" ]; then
    wait "$probe" || problems+=("no message box appeared")
  fi
  mark
  local shown
  shown=$(sed -n "/^mark-$((marks - 1))\$/,\$p" "$tmp/maps.log" | grep -v '^mark-' | paste -sd '|')

  [ "$rc" -eq 0 ] || problems+=("exit code $rc, expected 0 (124: ended after 20 s)")
  started=$(cd "$tmp" && ls */*.started 2>/dev/null | paste -sd ' ')
  case $expected in
    SOLVANT | MERIDAX)
      [ "$started" = "$folder/$expected.started" ] || problems+=("started: '$started', expected $expected")
      [ "$(cat "$tmp/$folder/$expected.started" 2>/dev/null)" = "./BIN/$expected.exe"$'\n'5 ] ||
        problems+=("$expected got '$(paste -sd '|' "$tmp/$folder/$expected.started" 2>/dev/null)', expected command line ./BIN/$expected.exe and show command 5")
      [ -z "$shown" ] || problems+=("windows shown: '$shown', expected none") ;;
    message)
      [ -z "$started" ] || problems+=("started: '$started', expected nothing")
      [ "$(cat "$tmp/box.txt" 2>/dev/null)" = "$expected_box" ] ||
        problems+=("the message box showed '$(paste -sd '|' "$tmp/box.txt" 2>/dev/null)'")
      [ "$shown" = quorbit ] || problems+=("windows shown: '$shown', expected the box 'quorbit' only") ;;
    nothing)
      [ -z "$started" ] || problems+=("started: '$started', expected nothing")
      [ -z "$shown" ] || problems+=("windows shown: '$shown', expected none") ;;
  esac

  local what="platform ${row% *}, major ${row#* }, from $folder: $expected"
  if [ ${#problems[@]} -eq 0 ]; then
    printf 'ok    %-6s %-50s %5d ms\n' "$version" "$what" "$ms"
  else
    failures=$((failures + 1))
    printf 'FAIL  %-6s %s\n' "$version" "$what"
    printf '        %s\n' "${problems[@]}"
  fi
}

# Wine reports Windows 10 as 6.2 to a program without a compatibility manifest, as Windows 10
# does; major 10 is a row of the decision's own test.
#          version folder    row   expected
check_case win10   setup     "2 6" SOLVANT
check_case win7    setup     "2 6" SOLVANT
check_case vista   setup     "2 6" SOLVANT
check_case winxp   setup     "2 5" SOLVANT
check_case win2k   setup     "2 5" SOLVANT
check_case winme   setup     "1 4" MERIDAX
check_case win98   setup     "1 4" MERIDAX
check_case win95   setup     "1 4" MERIDAX
check_case nt40    setup     "2 4" message
check_case nt351   setup     "2 3" message
check_case win31   setup     "0 3" message
check_case win10   elsewhere "2 6" nothing
check_case win98   elsewhere "1 4" nothing

t_end=$(now_ms)
echo "Wine $("$wine" --version 2>/dev/null): $cases cases, $failures failed;" \
  "prefix $((t_prefix - t0)) ms, cases $((t_end - t_prefix)) ms, in all $((t_end - t0)) ms" \
  "(before the prefix is removed)"
[ "$failures" -eq 0 ]
