; The Windows installer of Torvex2, for makensis (Debian package nsis). packaging/windows/CMakeLists.txt
; runs it with
;   -DVERSION=1.0.0 -DSTAGE=<folder holding the release files> -DICON=<.ico> -DOUTFILE=<setup.exe>
; and -DWINDOW when the build has the window, torvex2.exe.
;
; Silent use: setup.exe /S [/D=FOLDER] installs; uninstall.exe /S removes the programs and keeps the
; user's settings, uninstall.exe /S /REMOVESETTINGS removes them too.

Unicode true
; 64-bit programs only: Debian's nsis has the amd64 stubs, and the programs are 64-bit too.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvex2"
!define PROG_ID "Torvex2.IpsPatch"
!define CLASSES "Software\Classes"

Name "Torvex2"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Torvex2"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Torvex2 ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Torvex2"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Torvex2 ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "Torvex2 developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT License, the Torvex2 developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The uninstaller speaks the language the installer was run in.
!define MUI_LANGDLL_REGISTRY_ROOT HKLM
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Installer Language"
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef WINDOW
  !define MUI_FINISHPAGE_RUN "$INSTDIR\torvex2.exe"
!endif
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Thai"

LangString ProgramsSection ${LANG_ENGLISH} "Torvex2"
LangString ProgramsSection ${LANG_THAI} "ทอร์เว็กซ์ 2"
LangString SettingsSection ${LANG_ENGLISH} "Remove my settings (recent files, language, backup option)"
LangString SettingsSection ${LANG_THAI} "ลบการตั้งค่าของฉัน (แฟ้มที่ใช้ล่าสุด ภาษา ตัวเลือกการสำรองแฟ้ม)"
LangString PatchFileType ${LANG_ENGLISH} "IPS patch"
LangString PatchFileType ${LANG_THAI} "แพตช์ IPS"
LangString OpenWithTorvex2 ${LANG_ENGLISH} "Open with Torvex2"
LangString OpenWithTorvex2 ${LANG_THAI} "เปิดด้วยทอร์เว็กซ์ 2"

Function .onInit
  SetRegView 64
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Section "$(ProgramsSection)" ProgramsSection
  SectionIn RO
  SetOutPath "$INSTDIR"
!ifdef WINDOW
  File "${STAGE}\torvex2.exe"
!endif
  File "${STAGE}\torvex2-cli.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

!ifdef WINDOW
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\Torvex2.lnk" "$INSTDIR\torvex2.exe"

  ; Torvex2 is offered for every .ips file, and becomes its default only where no other program is:
  ; a patch tool someone already chose keeps its files.
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}" "" "$(PatchFileType)"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\DefaultIcon" "" "$INSTDIR\torvex2.exe,0"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\shell\open" "" "$(OpenWithTorvex2)"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\shell\open\command" "" '"$INSTDIR\torvex2.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.ips\OpenWithProgids" "${PROG_ID}" ""
  ReadRegStr $0 HKCR ".ips" ""
  ${If} $0 == ""
    WriteRegStr HKLM "${CLASSES}\.ips" "" "${PROG_ID}"
  ${EndIf}
  WriteRegStr HKLM "${CLASSES}\Applications\torvex2.exe" "FriendlyAppName" "Torvex2"
  WriteRegStr HKLM "${CLASSES}\Applications\torvex2.exe\SupportedTypes" ".ips" ""
  WriteRegStr HKLM "${CLASSES}\Applications\torvex2.exe\shell\open\command" "" '"$INSTDIR\torvex2.exe" "%1"'
  ; SHCNE_ASSOCCHANGED, so Explorer shows the new association without a restart.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\torvex2.exe,0"
!endif
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Torvex2"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Torvex2 developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.$(ProgramsSection)" un.ProgramsSection
  SectionIn RO
!ifdef WINDOW
  Delete "$INSTDIR\torvex2.exe"
!endif
  Delete "$INSTDIR\torvex2-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"

!ifdef WINDOW
  SetShellVarContext all
  Delete "$SMPROGRAMS\Torvex2.lnk"

  ReadRegStr $0 HKLM "${CLASSES}\.ips" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKLM "${CLASSES}\.ips" ""
  ${EndIf}
  DeleteRegValue HKLM "${CLASSES}\.ips\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.ips\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.ips"
  DeleteRegKey HKLM "${CLASSES}\${PROG_ID}"
  DeleteRegKey HKLM "${CLASSES}\Applications\torvex2.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!endif
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; Off unless the user ticks it or passes /REMOVESETTINGS: the settings belong to the user, and a
; reinstall finds them again. Only the settings of the user running the uninstaller are reachable.
Section /o "un.$(SettingsSection)" un.SettingsSection
  SetShellVarContext current
  Delete "$APPDATA\Torvex2\torvex2.ini"
  RMDir "$APPDATA\Torvex2"
  Delete "$INSTDIR\torvex2.ini"
SectionEnd

; Last, so that the uninstaller's going shows it has done its work. Not recursive: whatever else
; the user put into the folder stays, and so does the folder.
Section "-un.Folder"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

; After the sections, whose numbers it needs.
Function un.onInit
  SetRegView 64
  !insertmacro MUI_UNGETLANGUAGE
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${un.SettingsSection}
  ${EndIf}
FunctionEnd
