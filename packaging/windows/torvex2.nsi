; The Windows installer of Torvex2, for makensis (Debian package nsis). packaging/windows/CMakeLists.txt
; runs it with
;   -DVERSION=1.0.0 -DSTAGE=<folder holding the release files> -DICON=<.ico> -DOUTFILE=<setup.exe>
;   -DFORMATS=<formats.nsh, the patch files' types, which the build writes from the formats' rows>
; and -DWINDOW -DPATCH_ICON_ID=<resource number> when the build has the window, torvex2.exe, which
; carries the patch files' icon under that number.
;
; Silent use: setup.exe /S [/ADDTOPATH] [/D=FOLDER] installs, with /ADDTOPATH putting the folder on
; the user's PATH; uninstall.exe /S removes the programs and keeps the user's settings,
; uninstall.exe /S /REMOVESETTINGS removes them too.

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
!include StrFunc.nsh
!include WinMessages.nsh
!include WinVer.nsh

${StrStr}
${UnStrRep}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvex2"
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
!define MUI_COMPONENTSPAGE_SMALLDESC

; The finish page offers no "Run Torvex2": started from here, the window would run with the
; installer's administrator rights, and files it saved would belong to the administrator.
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

; The uninstaller's components page in our own words: the tool's Thai calls uninstalling
; "cancelling the installation", a word beside the Cancel button that runs past its own button,
; and its list caption, having no space to wrap at, is cut.
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_SUBTEXT "$(UnComponentsSubtitle)"
!define MUI_COMPONENTSPAGE_TEXT_TOP "$(UnComponentsTop)"
!define MUI_COMPONENTSPAGE_TEXT_COMPLIST "$(UnComponentsList)"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Thai"
!include "${FORMATS}"

LangString ProgramsSection ${LANG_ENGLISH} "Torvex2"
LangString ProgramsSection ${LANG_THAI} "ทอร์เว็กซ์ 2"
LangString ProgramsDescription ${LANG_ENGLISH} "The window, torvex2.exe, and the command line, torvex2-cli.exe"
LangString ProgramsDescription ${LANG_THAI} "หน้าต่าง torvex2.exe และบรรทัดคำสั่ง torvex2-cli.exe"
LangString PathSection ${LANG_ENGLISH} "Add torvex2-cli to my PATH"
LangString PathSection ${LANG_THAI} "เพิ่ม torvex2-cli ลงใน PATH ของฉัน"
LangString PathDescription ${LANG_ENGLISH} "New command prompts find torvex2-cli without its folder"
LangString PathDescription ${LANG_THAI} "พรอมต์คำสั่งที่เปิดใหม่จะพบ torvex2-cli โดยไม่ต้องระบุโฟลเดอร์"
LangString PathTooLong ${LANG_ENGLISH} "Your PATH is too long for the installer to change it safely; torvex2-cli was not added to it."
LangString PathTooLong ${LANG_THAI} "PATH ของคุณยาวเกินกว่าที่ตัวติดตั้งจะแก้ไขได้อย่างปลอดภัย จึงไม่ได้เพิ่ม torvex2-cli ลงไป"
LangString SettingsSection ${LANG_ENGLISH} "Remove my settings"
LangString SettingsSection ${LANG_THAI} "ลบการตั้งค่าของฉัน"
LangString SettingsDescription ${LANG_ENGLISH} "Recent files, language and backup option"
LangString SettingsDescription ${LANG_THAI} "แฟ้มที่ใช้ล่าสุด ภาษา และตัวเลือกการสำรองแฟ้ม"
LangString NeedsWindows10 ${LANG_ENGLISH} "Torvex2 needs 64-bit Windows 10, version 1607 or later, or Windows 11."
LangString NeedsWindows10 ${LANG_THAI} "ทอร์เว็กซ์ 2 ต้องใช้ Windows 10 แบบ 64 บิต รุ่น 1607 ขึ้นไป หรือ Windows 11"
LangString OpenWithTorvex2 ${LANG_ENGLISH} "Open with Torvex2"
LangString OpenWithTorvex2 ${LANG_THAI} "เปิดด้วยทอร์เว็กซ์ 2"
LangString UninstallButton ${LANG_ENGLISH} "&Uninstall"
LangString UninstallButton ${LANG_THAI} "&ถอนการติดตั้ง"
LangString UnComponentsSubtitle ${LANG_ENGLISH} "Choose what of Torvex2 you want to uninstall."
LangString UnComponentsSubtitle ${LANG_THAI} "เลือกสิ่งที่ต้องการถอนการติดตั้งของทอร์เว็กซ์ 2"
LangString UnComponentsTop ${LANG_ENGLISH} "The programs are always removed; tick $\"Remove my settings$\" to remove your settings too. Click Uninstall to start."
LangString UnComponentsTop ${LANG_THAI} "โปรแกรมจะถูกถอนออกเสมอ เลือก $\"ลบการตั้งค่าของฉัน$\" หากต้องการลบการตั้งค่าของคุณด้วย กด ถอนการติดตั้ง เพื่อเริ่ม"
LangString UnComponentsList ${LANG_ENGLISH} "Select what to uninstall:"
LangString UnComponentsList ${LANG_THAI} "เลือกสิ่งที่จะ ถอนการติดตั้ง:"
UninstallButtonText "$(UninstallButton)"

; The PATH of the user who runs the installer, as it stands in the registry; the folder is added
; once, at the end. A PATH longer than the installer's strings is not touched: written back, it
; would come out cut short.
Function AddToPath
  ReadRegStr $0 HKCU "Environment" "Path"
  StrLen $1 ";$0;$INSTDIR;"
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  ${StrStr} $1 ";$0;" ";$INSTDIR;"
  ${If} $1 != ""
    Return
  ${EndIf}
  ${If} $0 == ""
    WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR"
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd


; Adds the size of FILE in bytes to VAR, nothing when there is no such file.
!macro AddSizeOf VAR FILE
  ClearErrors
  FileOpen $8 "${FILE}" r
  ${IfNot} ${Errors}
    FileSeek $8 0 END $9
    FileClose $8
    IntOp ${VAR} ${VAR} + $9
  ${EndIf}
!macroend

; VAR bytes as whole kilobytes, rounded up: a file of a few bytes still takes room.
!macro InKilobytes VAR
  IntOp ${VAR} ${VAR} + 1023
  IntOp ${VAR} ${VAR} / 1024
!macroend

; The file type PROG_ID for .EXT files, shown with the patch files' icon, opened with Torvex2, and
; Torvex2 among their programs; the type's default only where none is set.
!macro Associate EXT PROG_ID TYPE_NAME
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}" "" "${TYPE_NAME}"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\DefaultIcon" "" "$INSTDIR\torvex2.exe,-${PATCH_ICON_ID}"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\shell\open" "" "$(OpenWithTorvex2)"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\shell\open\command" "" '"$INSTDIR\torvex2.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.${EXT}\OpenWithProgids" "${PROG_ID}" ""
  ReadRegStr $0 HKCR ".${EXT}" ""
  ${If} $0 == ""
    WriteRegStr HKLM "${CLASSES}\.${EXT}" "" "${PROG_ID}"
  ${EndIf}
  WriteRegStr HKLM "${CLASSES}\Applications\torvex2.exe\SupportedTypes" ".${EXT}" ""
!macroend

; Takes away what Associate wrote, and the default only where it is still Torvex2's.
!macro Dissociate EXT PROG_ID
  ReadRegStr $0 HKLM "${CLASSES}\.${EXT}" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKLM "${CLASSES}\.${EXT}" ""
  ${EndIf}
  DeleteRegValue HKLM "${CLASSES}\.${EXT}\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.${EXT}"
  DeleteRegKey HKLM "${CLASSES}\${PROG_ID}"
!macroend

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

  ; Torvex2 is offered for a patch of every format it reads, and becomes a type's default only where
  ; no other program is: a patch tool someone already chose keeps its files.
  !insertmacro AssociateEveryFormat
  WriteRegStr HKLM "${CLASSES}\Applications\torvex2.exe" "FriendlyAppName" "Torvex2"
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
  ; What the uninstaller takes away: the files of this section and the uninstaller itself, not
  ; whatever else the folder holds.
  StrCpy $1 0
  !insertmacro AddSizeOf $1 "$INSTDIR\uninstall.exe"
  !insertmacro InKilobytes $1
  SectionGetSize ${ProgramsSection} $0
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!ifdef WINDOW
; The window's first start speaks the language chosen for the installer; a language the user
; chose in the window before stays.
Section "-FirstLanguage"
  SetShellVarContext current
  ReadINIStr $0 "$APPDATA\Torvex2\torvex2.ini" "Options" "language"
  ${If} $0 == ""
    CreateDirectory "$APPDATA\Torvex2"
    StrCpy $0 "English"
    ${If} $LANGUAGE == ${LANG_THAI}
      StrCpy $0 "Thai"
    ${EndIf}
    WriteINIStr "$APPDATA\Torvex2\torvex2.ini" "Options" "language" $0
  ${EndIf}
SectionEnd
!endif

Section /o "$(PathSection)" PathSection
  Call AddToPath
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

  !insertmacro DissociateEveryFormat
  DeleteRegKey HKLM "${CLASSES}\Applications\torvex2.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!endif
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The folder leaves the user's PATH, wherever it stood in it; the rest of the PATH stays.
  ReadRegStr $0 HKCU "Environment" "Path"
  StrLen $1 ";$0;"
  ${If} $0 != ""
  ${AndIf} $1 < ${NSIS_MAX_STRLEN}
    ${UnStrRep} $1 ";$0;" ";$INSTDIR;" ";"
    StrCpy $1 $1 -1 1
    ${If} $1 != $0
      ${If} $1 == ""
        DeleteRegValue HKCU "Environment" "Path"
      ${Else}
        WriteRegExpandStr HKCU "Environment" "Path" $1
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}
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

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${ProgramsSection} "$(ProgramsDescription)"
  !insertmacro MUI_DESCRIPTION_TEXT ${PathSection} "$(PathDescription)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END
!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${un.SettingsSection} "$(SettingsDescription)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

; After the sections, whose numbers they need.
Function .onInit
  SetRegView 64
  !insertmacro MUI_LANGDLL_DISPLAY
  ; The programs call what Windows 10 has only from version 1607 (build 14393) on.
  ${IfNot} ${AtLeastBuild} 14393
    MessageBox MB_OK|MB_ICONSTOP "$(NeedsWindows10)" /SD IDOK
    Abort
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ADDTOPATH" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${PathSection}
  ${EndIf}
FunctionEnd

; The sizes its components page shows: what the installer found it installed, and the settings
; files as they are now.
Function un.ShowSizes
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "EstimatedSize"
  SectionSetSize ${un.ProgramsSection} $0
  StrCpy $0 0
  !insertmacro AddSizeOf $0 "$APPDATA\Torvex2\torvex2.ini"
  !insertmacro AddSizeOf $0 "$INSTDIR\torvex2.ini"
  !insertmacro InKilobytes $0
  SectionSetSize ${un.SettingsSection} $0
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MUI_UNGETLANGUAGE
  Call un.ShowSizes
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${un.SettingsSection}
  ${EndIf}
FunctionEnd
