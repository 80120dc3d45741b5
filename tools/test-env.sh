# Shared set-up of the scripts that run the programs' windows: sourced, not
# run. Callers stop what these start with stop_test_env (e.g. in a trap).

# Which Windows build runs here. LevelSwap.exe is a 32-bit program; some
# kernels (certain virtual machines) cannot run 32-bit code at all, and so
# no 32-bit Wine. There its 64-bit twin, built from the same sources, runs
# under 64-bit Wine instead. Sets windows_preset and wine_loader.
choose_windows_build() {
  if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    windows_preset=win32 wine_loader=/usr/lib/wine/wine
  else
    windows_preset=win64 wine_loader=/usr/lib/wine/wine64
  fi
}

# A virtual display of our own, exported as DISPLAY. -noreset keeps it up
# between clients, so a program connecting just as another leaves is not
# refused; -displayfd lets it pick a free display.
start_private_display() {
  local display_file
  display_file=$(mktemp)
  Xvfb -noreset -nolisten tcp -screen 0 "${1:-1280x1024x24}" -displayfd 1 >"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
}

# A Wine prefix of our own under build/, with a persistent server running.
# Needs choose_windows_build first; $1 is the repository's root.
prepare_wine() {
  export WINEPREFIX="$1/build/wineprefix-$windows_preset" WINEDEBUG=-all
  export WINEARCH=$windows_preset WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix (slow the first time)..."
    "$wine_loader" wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  # A persistent server spares every Wine start its own server start-up;
  # one already running for this prefix serves as well.
  wineserver -p 2>/dev/null || true
  # There is no window manager on the virtual display: Wine then frames its
  # windows itself, and does not wait seconds for a window manager to take
  # each hidden window away.
  if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
    "$wine_loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  fi
}

stop_test_env() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
