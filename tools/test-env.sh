# Shared set-up of the scripts that run the programs' windows: sourced, not
# run. Callers stop what these start with stop_test_env (e.g. in a trap).

# The 32-bit Wine that runs the shipped build/win32/LevelSwap.exe. $1 is the
# repository's root. Sets wine_loader (runs one of its programs: wine_loader
# PROGRAM ARGS), wine_tool (runs Wine's own tools, such as wineboot and reg)
# and wine_way (says which), choosing the first of:
# 1. 32-bit Wine itself, where the kernel runs 32-bit code;
# 2. 32-bit Wine with its 32-bit half under qemu, where it cannot (the qemu
#    that tools/install-deps.sh fetched into build/wine32-qemu).
# Fails where neither can be set up.
choose_wine() {
  local qemu_dir=$1/build/wine32-qemu
  unset wine_dll_path wine_loader
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    wine_loader=/usr/lib/wine/wine wine_tool=/usr/lib/wine/wine
    wine_way="32-bit Wine"
  elif bash "$1/tools/wine32-qemu/wine32-qemu.sh" loader "$qemu_dir"; then
    wine_loader=$qemu_dir/wine32 wine_tool=$qemu_dir/lib/wine/wine64
    wine_way="32-bit Wine, its 32-bit half under qemu (this kernel cannot run 32-bit code)"
    # The 64-bit side finds the 32-bit DLLs for the prefix's syswow64 here.
    wine_dll_path=/usr/lib/i386-linux-gnu/wine
  else
    return 1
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
# Needs choose_wine first; $1 is the repository's root.
prepare_wine() {
  export WINEPREFIX="$1/build/wineprefix-win32" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # The 32-bit program runs in a 64-bit prefix when its Wine goes through
  # qemu; a prefix made for the other way, or without its 32-bit half, is
  # made again.
  if [ -n "${wine_dll_path:-}" ]; then
    export WINEDLLPATH=$wine_dll_path WINEARCH=win64
  else
    export WINEARCH=win32
  fi
  if ! grep -qx "#arch=$WINEARCH" "$WINEPREFIX/system.reg" 2>/dev/null ||
    { [ $WINEARCH = win64 ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; }; then
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix (slow the first time)..."
    "$wine_tool" wineboot -i >/dev/null 2>&1
    # A crash must not start the debugger: under qemu it hangs instead of
    # ending the process. An empty Debugger value makes a crash just end it.
    local aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' view
    for view in 32 64; do
      "$wine_tool" reg add "$aedebug" /v Debugger /t REG_SZ /d "" /f /reg:$view >/dev/null 2>&1 || true
    done
    wineserver -w
  fi
  # A persistent server spares every Wine start its own server start-up;
  # one already running for this prefix serves as well.
  wineserver -p 2>/dev/null || true
  # There is no window manager on the virtual display: Wine then frames its
  # windows itself, and does not wait seconds for a window manager to take
  # each hidden window away.
  if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg"; then
    "$wine_tool" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  fi
}

# For the tests under window managers: a second virtual display, on which
# those tests start the window manager they need (exported as
# LEVELSWAP_WM_DISPLAY), and, where prepare_wine has run, two copies of the
# Wine prefix that let the window manager manage Wine's windows, each with a
# server of its own: one as Wine sets it up (exported as
# LEVELSWAP_WM_WINEPREFIX), and one where Wine lets the window manager give
# LevelSwap.exe's windows the keyboard directly instead of through
# WM_TAKE_FOCUS, the one-line fix the README gives for IceWM (UseTakeFocus=N
# for LevelSwap.exe alone, exported as LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS).
prepare_window_manager_tests() {
  local display=$DISPLAY
  xvfb_main_pid=$xvfb_pid
  start_private_display 1024x768x24
  wm_xvfb_pid=$xvfb_pid xvfb_pid=$xvfb_main_pid
  export LEVELSWAP_WM_DISPLAY=$DISPLAY DISPLAY=$display
  [ -n "${WINEPREFIX:-}" ] || return 0
  local wm_prefix=$WINEPREFIX-wm
  if copy_wine_prefix "$WINEPREFIX" "$wm_prefix"; then
    # Without the setting, Wine's X11 driver leaves its windows to the
    # window manager.
    grep -v '^"Managed"=' "$WINEPREFIX/user.reg" >"$wm_prefix/user.reg"
  fi
  local no_take_focus_prefix=$wm_prefix-no-take-focus
  local app_key='Software\Wine\AppDefaults\LevelSwap.exe\X11 Driver'
  # A copy without the setting in LevelSwap.exe's own key (made when it was
  # every program's) is made again.
  grep -qF "[${app_key//\\/\\\\}]" "$no_take_focus_prefix/user.reg" 2>/dev/null ||
    rm -f "$no_take_focus_prefix/user.reg"
  if copy_wine_prefix "$wm_prefix" "$no_take_focus_prefix"; then
    WINEPREFIX=$no_take_focus_prefix "$wine_tool" reg add "HKCU\\$app_key" \
      /v UseTakeFocus /d N /f >/dev/null 2>&1
    WINEPREFIX=$no_take_focus_prefix wineserver -w
  fi
  WINEPREFIX=$wm_prefix wineserver -p 2>/dev/null || true
  WINEPREFIX=$no_take_focus_prefix wineserver -p 2>/dev/null || true
  export LEVELSWAP_WM_WINEPREFIX=$wm_prefix
  export LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS=$no_take_focus_prefix
}

# Copies the Wine prefix $1 to $2 unless $2 is a copy at least as new;
# true when it copied.
copy_wine_prefix() {
  [ -f "$2/user.reg" ] && [ ! "$1/system.reg" -nt "$2/system.reg" ] && return 1
  WINEPREFIX=$2 wineserver -k 2>/dev/null || true
  rm -rf "$2"
  cp -a "$1" "$2"
}

stop_test_env() {
  [ -n "${LEVELSWAP_WM_WINEPREFIX:-}" ] && WINEPREFIX=$LEVELSWAP_WM_WINEPREFIX wineserver -k 2>/dev/null
  [ -n "${LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS:-}" ] &&
    WINEPREFIX=$LEVELSWAP_WM_WINEPREFIX_NO_TAKE_FOCUS wineserver -k 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "${wm_xvfb_pid:-}" ] && kill "$wm_xvfb_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
