; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: the portable folder installed for the player alone
; into %LOCALAPPDATA%\Тавелира, a Start-menu entry that starts the game there,
; and an entry in "Apps & features". The player's rez.txt lies in that folder
; and is never removed: the uninstaller takes away only the files it put there.
;
; makensis -DVERSION=1.0 -DSTAGE=<folder> -DFILES=<files.nsh> -DUNFILES=<unfiles.nsh> -DOUTFILE=<setup.exe> installer.nsi
; A 64-bit installer for the 64-bit game, in Unicode.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define GAME "${U+0422}${U+0430}${U+0432}${U+0435}${U+043B}${U+0438}${U+0440}${U+0430}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavelira"

Name "${GAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\${GAME}"
ShowInstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${GAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${GAME} ${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut's working folder is the one SetOutPath set last: the game's
  ; own folder, where it finds its media and keeps rez.txt.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${GAME}.lnk" "$INSTDIR\tavelira.exe" "" "$INSTDIR\tavelira.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${GAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavelira.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${GAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${GAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Stays when rez.txt, or anything else of the player's, is in it.
  RMDir "$INSTDIR"
SectionEnd
