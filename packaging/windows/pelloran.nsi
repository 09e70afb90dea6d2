; SPDX-FileCopyrightText: 2026 Pelloran developers
; SPDX-License-Identifier: GPL-3.0-or-later
; The per-user setup program for Windows, made by scripts/package-windows:
;   makensis -DVERSION=V -DFILE_VERSION=1.0.0.0 -DSTAGE=DIR -DICON=ICO -DOUTFILE=SETUP.exe \
;       pelloran.nsi
; STAGE holds pelloran.exe, LICENSE.txt and LICENSE-Scintilla.txt. No administrator is asked
; for: everything goes under the user's own folders and HKCU. The uninstaller takes away what
; the setup wrote and nothing else: the .txt type itself and its default program stay as they
; were. The Start-menu shortcut and the last page start the program in the user's Downloads
; folder, where a pasted list's files are written, never beside pelloran.exe.

!macro REQUIRE NAME
    !ifndef ${NAME}
        !error "pass ${NAME} with -D${NAME}=..."
    !endif
!macroend
!insertmacro REQUIRE VERSION
!insertmacro REQUIRE FILE_VERSION
!insertmacro REQUIRE STAGE
!insertmacro REQUIRE ICON
!insertmacro REQUIRE OUTFILE

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP_NAME "Pelloran"
!define APP_EXE "pelloran.exe"
!define PUBLISHER "Pelloran developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelloran"
!define CLASSES "Software\Classes"
; "Open with" finds the program under its file name; the type name is what .txt points at.
!define APP_KEY "${CLASSES}\Applications\${APP_EXE}"
!define PROG_ID "Pelloran.LinkList"
!define UNINSTALLER "Uninstall.exe"
; Set when the setup made %LOCALAPPDATA%\Programs itself, so that the uninstaller takes it away
; again if nothing else has moved in.
!define MADE_PROGRAMS_FOLDER "MadeProgramsFolder"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
; An upgrade goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP_NAME} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}, GPL-3.0-or-later"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; "Run Pelloran" on the last page starts it where the Start-menu shortcut does.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunFromFinishPage

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the user's own is neither.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString TYPE_NAME ${LANG_SIMPCHINESE} "下载链接列表"
LangString TYPE_NAME ${LANG_ENGLISH} "Download link list"

; Tells Explorer that the "Open with" choices changed.
!macro NOTIFY_ASSOCIATIONS
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; Where the program starts from its shortcut, and so where a pasted list's files go: the user's
; Downloads folder (FOLDERID_Downloads, which has no NSIS constant), or Documents where the call
; fails or the folder is missing. Leaves the path in $R0.
!define FOLDERID_DOWNLOADS "{374DE290-123F-4565-9164-39C4925E467B}"
Function WorkingFolder
    Push $0
    Push $1
    StrCpy $R0 ""
    ; Kept 0 where the call cannot be made at all, so that nothing else is freed.
    StrCpy $1 0
    System::Call 'shell32::SHGetKnownFolderPath(g "${FOLDERID_DOWNLOADS}", i 0, p 0, *p .r1) i .r0'
    ; The path is the shell's to free, whether the call succeeded or not.
    StrCmp $0 0 0 free_path
        ; Read up to its end, and no further than $R0 holds.
        System::Call 'kernel32::lstrcpynW(w .R0, p r1, i ${NSIS_MAX_STRLEN})'
    free_path:
    System::Call 'ole32::CoTaskMemFree(p r1)'
    StrCmp $R0 "" documents
    IfFileExists "$R0\*.*" done
    documents:
        StrCpy $R0 "$DOCUMENTS"
    done:
    Pop $1
    Pop $0
FunctionEnd

; Exec starts a program in the output path.
Function RunFromFinishPage
    Call WorkingFolder
    SetOutPath "$R0"
    Exec '"$INSTDIR\${APP_EXE}"'
    SetOutPath "$INSTDIR"
FunctionEnd

Section "Install"
    StrCpy $1 0
    IfFileExists "$LOCALAPPDATA\Programs\*.*" 0 +2
        StrCpy $1 1
    SetOutPath "$INSTDIR"
    ; Made just now, for the program's own folder.
    StrCmp $1 1 programs_folder_done
    IfFileExists "$LOCALAPPDATA\Programs\*.*" 0 programs_folder_done
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${MADE_PROGRAMS_FOLDER}" 1
    programs_folder_done:
    File "${STAGE}/${APP_EXE}"
    File "${STAGE}/LICENSE.txt"
    File "${STAGE}/LICENSE-Scintilla.txt"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; A shortcut's working folder is the output path when it is made; an upgrade makes it anew.
    Call WorkingFolder
    SetOutPath "$R0"
    CreateShortCut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0
    SetOutPath "$INSTDIR"

    ; "Open with" for .txt: the program by its file name, and a type of its own that .txt lists
    ; among its other types; the default program of .txt is left alone.
    WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${APP_NAME}"
    WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".txt" ""
    WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\${APP_EXE}" "%1"'
    WriteRegStr HKCU "${CLASSES}\${PROG_ID}" "" "$(TYPE_NAME)"
    WriteRegStr HKCU "${CLASSES}\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\${APP_EXE}",0'
    WriteRegStr HKCU "${CLASSES}\${PROG_ID}\shell\open\command" "" '"$INSTDIR\${APP_EXE}" "%1"'
    WriteRegNone HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROG_ID}"

    ; Apps & Features.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${APP_EXE}",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    !insertmacro NOTIFY_ASSOCIATIONS
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"

    DeleteRegKey HKCU "${APP_KEY}"
    DeleteRegKey HKCU "${CLASSES}\${PROG_ID}"
    DeleteRegValue HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROG_ID}"
    !insertmacro NOTIFY_ASSOCIATIONS

    Delete "$INSTDIR\${APP_EXE}"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\LICENSE-Scintilla.txt"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only when empty: what the user put there stays.
    RMDir "$INSTDIR"
    ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "${MADE_PROGRAMS_FOLDER}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    StrCmp $0 1 0 +2
        RMDir "$LOCALAPPDATA\Programs"
SectionEnd
