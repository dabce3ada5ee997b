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
; The player meets a Russian wizard of Modern UI 2: the welcome, the licence
; (COPYING), the folder (the per-user one above by default), the progress and
; the finish, which offers to start the game; the uninstaller asks in Russian
; and says that rez.txt stays. /S runs either silently. The texts that name
; the game are the wizard's own, written out so the name is declined.
;
; makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DSTAGE=<folder> -DFILES=<files.nsh> -DSIZE_KB=<size> \
;   -DICON=<tavelira.ico> -DOUTFILE=<setup.exe> installer.nsi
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
!include MUI2.nsh

!define GAME "Тавелира"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavelira"
!define PLAYER "$LOCALAPPDATA\${GAME}"

Name "${GAME}"
Caption "Установка Тавелиры ${VERSION}"
UninstallCaption "Удаление Тавелиры ${VERSION}"
BrandingText "Тавелира ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${GAME}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${GAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Установка Тавелиры ${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Прервать установку Тавелиры?"
!define MUI_UNABORTWARNING
!define MUI_UNABORTWARNING_TEXT "Прервать удаление Тавелиры?"

!define MUI_WELCOMEPAGE_TITLE "Вас приветствует мастер установки Тавелиры"
!define MUI_WELCOMEPAGE_TEXT "Тавелира — пошаговая игра для одного: вы правите королевством, \
  год за годом торгуете его золотом, землёй, зерном, крестьянами и солдатами, \
  читаете отчёт о годе и встречаете удары судьбы.$\r$\n$\r$\n\
  Игра ставится для вас одного и прав администратора не просит.$\r$\n$\r$\n\
  Нажмите «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_TEXT "Лицензия"
!define MUI_PAGE_HEADER_SUBTEXT "Тавелира — свободная программа, под GNU GPL версии 3 или более поздней."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Играть можно, ничего не принимая; условия лицензии действуют, \
  когда вы передаёте программу другим или меняете её."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\COPYING.txt"

!define MUI_PAGE_HEADER_TEXT "Папка установки"
!define MUI_PAGE_HEADER_SUBTEXT "Выберите папку, в которую будет установлена Тавелира."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Тавелира будет установлена в эту папку. Таблица рекордов rez.txt \
  хранится не здесь, а в вашей папке «${PLAYER}», и остаётся там при удалении игры."
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Установка"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, Тавелира устанавливается..."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Установка завершена"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Тавелира установлена."
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "Тавелира установлена"
!define MUI_FINISHPAGE_TEXT "Игра в меню «Пуск»: «Тавелира».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть мастер."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Запустить Тавелиру"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Удаление Тавелиры"
!define MUI_PAGE_HEADER_SUBTEXT "Тавелира будет удалена из вашего компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Удалить Тавелиру? Таблица рекордов rez.txt в вашей папке \
  «${PLAYER}» останется на месте. Нажмите «Удалить», чтобы продолжить."
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_TEXT "Удаление"
!define MUI_PAGE_HEADER_SUBTEXT "Подождите, Тавелира удаляется..."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Удаление завершено"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Тавелира удалена; таблица рекордов rez.txt осталась в вашей папке."
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

; As the Start-menu entry starts it: the installed program in the player's folder.
Function StartGame
  SetOutPath "${PLAYER}"
  Exec '"$INSTDIR\tavelira.exe"'
FunctionEnd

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
