#!/usr/bin/env bash
# Readies the wine prefix for windows on the display xvfb-run gave, then runs a command:
#   with_wine.sh xvfb-run on_display.sh COMMAND [ARGUMENT...]
# (or sourced, without a command, by a script that goes on to drive its windows).
#
# The fonts as a user would set wine up for Thai: wine's own fonts, but its Tahoma, which has no
# Thai letters, goes to Loma from fonts-thai-tlwg, as Windows' own Tahoma has them. Every other
# font stays wine's own, MS Sans Serif of the English captions among them. Wine draws the title
# bars itself, as there is no window manager. The prefix's desktop process began without a
# display, so the wine server is started anew, on this one.
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in /usr/share/wine/fonts/*; do
    case $(basename "$font") in
    tahoma*) ;;
    *) cp "$font" "$fonts/" ;;
    esac
done
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /t REG_SZ /d Loma /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
wineserver -p 600 </dev/null >/dev/null 2>&1
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    "$@"
fi
