; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, for the player alone: the program and its media,
; read-only, in %LOCALAPPDATA%\Programs\Тавелира (Windows' own place for a
; user's programs); the player's folder %LOCALAPPDATA%\Тавелира, where the game
; runs and keeps rez.txt, holding the media folders the game opens by relative
; path (Audio\del1.wav, Delo\d.avi, ...) as hard links to the installed files;
; a Start-menu entry that starts the installed program in the player's folder;
; an entry in "Apps & features". rez.txt, and anything else of the player's,
; is never removed: the uninstaller takes away only what the installer made.
;
; Why the shortcut's working folder and hard links. The game finds its media
; and rez.txt relative to its working folder, which the shortcut sets, so the
; game starts as itself with nothing before it: a launcher would be a second
; program to build and keep, standing between the shortcut and the game.
; Directory junctions would need only six folders, but they open the installed
; folder itself inside the player's, so what is done in there is done to the
; program's media; and Wine cannot make them, so they could not be proven.
; A hard link is a file of the player's folder in its own right: taking it
; away never touches the installed file; it takes no room, needs no rights
; (a symbolic link needs the administrator or developer mode), and shares the
; installed file's read-only mark. Where the file system has none (FAT, or
; the program installed with /D on another drive), a copy stands in. They are
; remade at every install, so an upgrade's media replace the old.
;
; makensis -DVERSION=1.0 -DSTAGE=<folder> -DFILES=<files.nsh> -DSIZE_KB=<size> -DOUTFILE=<setup.exe> installer.nsi
; FILES lists the files of the portable folder STAGE, one macro a line, each
; with its "\folder" (empty for the program's own) and name, a folder after
; its files:
;   ${ProgramFile} "\platforms" "qwindows.dll"    ${ProgramFolder} "\platforms"
;   ${MediaFile} "\Audio" "del1.wav"              ${MediaFolder} "\Audio"
; A 64-bit installer for the 64-bit game, in Unicode.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include LogicLib.nsh

!define GAME "${U+0422}${U+0430}${U+0432}${U+0435}${U+043B}${U+0438}${U+0440}${U+0430}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavelira"
!define PLAYER "$LOCALAPPDATA\${GAME}"

Name "${GAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${GAME}"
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

; The steps, each run over FILES: STEP_FILE for every file, STEP_FOLDER for
; every folder, of the program or of its media.
!macro EachFile PROGRAM_FILE PROGRAM_FOLDER MEDIA_FILE MEDIA_FOLDER
  !define ProgramFile "!insertmacro ${PROGRAM_FILE}"
  !define ProgramFolder "!insertmacro ${PROGRAM_FOLDER}"
  !define MediaFile "!insertmacro ${MEDIA_FILE}"
  !define MediaFolder "!insertmacro ${MEDIA_FOLDER}"
  !include "${FILES}"
  !undef ProgramFile
  !undef ProgramFolder
  !undef MediaFile
  !undef MediaFolder
!macroend
!macro Nothing FOLDER
!macroend
!macro NothingFor FOLDER FILE
!macroend

; An older release put the program in the player's folder: it goes from there.
!macro DeleteOldFile FOLDER FILE
  Delete "${PLAYER}${FOLDER}\${FILE}"
!macroend
!macro DeleteOldFolder FOLDER
  RMDir "${PLAYER}${FOLDER}"
!macroend

; A file of an earlier install is read-only: made writable to be replaced.
!macro PutFile FOLDER FILE
  SetOutPath "$INSTDIR${FOLDER}"
  SetFileAttributes "$INSTDIR${FOLDER}\${FILE}" NORMAL
  File "${STAGE}${FOLDER}\${FILE}"
!macroend

!macro LinkMedia FOLDER FILE
  CreateDirectory "${PLAYER}${FOLDER}"
  Delete "${PLAYER}${FOLDER}\${FILE}"
  System::Call 'kernel32::CreateHardLinkW(w "${PLAYER}${FOLDER}\${FILE}", w "$INSTDIR${FOLDER}\${FILE}", p 0) i .r0'
  ${If} $0 = 0
    CopyFiles /SILENT "$INSTDIR${FOLDER}\${FILE}" "${PLAYER}${FOLDER}"
  ${EndIf}
!macroend

!macro MarkReadOnly FOLDER FILE
  SetFileAttributes "$INSTDIR${FOLDER}\${FILE}" READONLY
!macroend

; Delete takes the read-only mark away first.
!macro DeleteFile FOLDER FILE
  Delete "$INSTDIR${FOLDER}\${FILE}"
!macroend
!macro DeleteFolder FOLDER
  RMDir "$INSTDIR${FOLDER}"
!macroend
!macro DeleteMedia FOLDER FILE
  Delete "${PLAYER}${FOLDER}\${FILE}"
!macroend
; Stays when the player put anything in it.
!macro DeleteMediaFolder FOLDER
  RMDir "${PLAYER}${FOLDER}"
!macroend

Section
  !insertmacro EachFile DeleteOldFile DeleteOldFolder NothingFor Nothing
  Delete "${PLAYER}\uninstall.exe"

  !insertmacro EachFile PutFile Nothing PutFile Nothing
  SetFileAttributes "$INSTDIR\uninstall.exe" NORMAL
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro EachFile NothingFor Nothing LinkMedia Nothing
  !insertmacro EachFile MarkReadOnly Nothing MarkReadOnly Nothing
  SetFileAttributes "$INSTDIR\uninstall.exe" READONLY

  ; The shortcut's working folder is the one SetOutPath set last.
  SetOutPath "${PLAYER}"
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
  !insertmacro EachFile NothingFor Nothing DeleteMedia DeleteMediaFolder
  ; Stays when rez.txt, or anything else of the player's, is in it.
  RMDir "${PLAYER}"
  !insertmacro EachFile DeleteFile DeleteFolder DeleteFile DeleteFolder
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${GAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
