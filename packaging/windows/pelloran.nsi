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
; Set when the setup made .txt's OpenWithProgids key, so that the uninstaller takes it away again
; once it lists no other type.
!define MADE_OPEN_WITH_KEY "MadeOpenWithProgids"
; ...and .txt's own key, where the user had none.
!define MADE_TXT_KEY "MadeTxtKey"
; The mutex pelloran.exe holds while it runs (winui/Project1.cpp): a running program keeps its
; file, which could then be neither replaced nor removed.
!define RUNNING_MUTEX "Local\Pelloran.Running"
; SYNCHRONIZE, the least a handle to the mutex may ask for; HKEY_CURRENT_USER and KEY_READ for
; the calls that NSIS's own registry commands do not make.
!define SYNCHRONIZE 0x00100000
!define HKEY_CURRENT_USER 0x80000001
!define KEY_READ 0x20019
; The exit status of a setup or an uninstall that changed nothing because the program runs.
!define EXIT_PROGRAM_RUNS 2
; ...and of a setup that could not write all of its files.
!define EXIT_NOT_WRITTEN 3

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
; The folder without the backslash the page adds; and the program may have been started while
; the first pages were shown.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FolderAsTyped
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckNotRunning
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
LangString CLOSE_TO_INSTALL ${LANG_SIMPCHINESE} "Pelloran 正在运行。请先关闭 Pelloran，再点击“重试”继续安装；点击“取消”则退出安装，不做任何改动。"
LangString CLOSE_TO_INSTALL ${LANG_ENGLISH} "Pelloran is running. Close Pelloran, then click Retry to go on with the setup, or Cancel to leave it without changing anything."
LangString CLOSE_TO_UNINSTALL ${LANG_SIMPCHINESE} "Pelloran 正在运行。请先关闭 Pelloran，再点击“重试”继续卸载；点击“取消”则退出卸载，不做任何改动。"
LangString CLOSE_TO_UNINSTALL ${LANG_ENGLISH} "Pelloran is running. Close Pelloran, then click Retry to go on with the removal, or Cancel to leave it without changing anything."
LangString NOT_WRITTEN ${LANG_SIMPCHINESE} "无法写入 Pelloran 的文件，安装未完成。请关闭 Pelloran 后再运行安装程序。"
LangString NOT_WRITTEN ${LANG_ENGLISH} "Pelloran's files could not be written: the setup is not complete. Close Pelloran and run the setup again."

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

; Until no Pelloran runs: asks to close it, with Retry and Cancel; Cancel, or any running copy
; under /S, ends the setup or the uninstall there, before anything is written, and not with the
; status of success. QUESTION is the language string to ask with.
!macro CHECK_NOT_RUNNING QUESTION
    Push $0
    check:
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .r0'
    StrCmp $0 0 done
        System::Call 'kernel32::CloseHandle(p r0)'
        IfSilent quit
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(${QUESTION})" /SD IDCANCEL IDRETRY check
    quit:
        SetErrorLevel ${EXIT_PROGRAM_RUNS}
        Quit
    done:
    Pop $0
!macroend

Function CheckNotRunning
    !insertmacro CHECK_NOT_RUNNING CLOSE_TO_INSTALL
FunctionEnd

Function un.CheckNotRunning
    !insertmacro CHECK_NOT_RUNNING CLOSE_TO_UNINSTALL
FunctionEnd

; The folder page shows an upgrade's folder, the last install's, with a backslash at its end; now
; as the user would type it (a drive's root keeps its own), and $INSTDIR follows the edit.
Function FolderAsTyped
    Push $0
    Push $1
    System::Call 'user32::GetWindowTextW(p $mui.DirectoryPage.Directory, w .r0, i ${NSIS_MAX_STRLEN})'
    StrLen $1 "$0"
    IntCmp $1 3 done done
    StrCpy $1 "$0" "" -1
    StrCmp $1 "\" 0 done
        StrCpy $0 "$0" -1
        SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$0"
    done:
    Pop $1
    Pop $0
FunctionEnd

Function .onInit
    Call CheckNotRunning
FunctionEnd

Function un.onInit
    Call un.CheckNotRunning
FunctionEnd

; Records under the program's uninstall key, as NAME, that the setup is about to make KEY (under
; HKCU), which did not exist before; an upgrade keeps what the first install recorded.
!macro RECORD_IF_NEW KEY NAME
    Push $0
    Push $1
    StrCpy $1 0
    System::Call 'advapi32::RegOpenKeyExW(p ${HKEY_CURRENT_USER}, w "${KEY}", i 0, i ${KEY_READ}, *p .r1) i .r0'
    StrCmp $0 0 0 +3
        System::Call 'advapi32::RegCloseKey(p r1)'
        Goto +2
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${NAME}" 1
    Pop $1
    Pop $0
!macroend

; Takes KEY (under HKCU) away again where the setup made it and it holds nothing now.
!macro REMOVE_IF_MADE KEY NAME
    Push $0
    ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "${NAME}"
    StrCmp $0 1 0 +2
        ; Neither a value nor a key of the user's goes with it.
        System::Call 'shlwapi::SHDeleteEmptyKeyW(p ${HKEY_CURRENT_USER}, w "${KEY}") i'
    Pop $0
!macroend

; Exec starts a program in the output path.
Function RunFromFinishPage
    Call WorkingFolder
    SetOutPath "$R0"
    Exec '"$INSTDIR\${APP_EXE}"'
    SetOutPath "$INSTDIR"
FunctionEnd

Section "Install"
    ; The last moment before the first write.
    Call CheckNotRunning
    StrCpy $1 0
    IfFileExists "$LOCALAPPDATA\Programs\*.*" 0 +2
        StrCpy $1 1
    SetOutPath "$INSTDIR"
    ; Made just now, for the program's own folder.
    StrCmp $1 1 programs_folder_done
    IfFileExists "$LOCALAPPDATA\Programs\*.*" 0 programs_folder_done
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${MADE_PROGRAMS_FOLDER}" 1
    programs_folder_done:
    ; A file another program holds is not written: the install has failed, whatever was
    ; answered to the question it asked, and says so rather than record the old program as new.
    ClearErrors
    File "${STAGE}/${APP_EXE}"
    File "${STAGE}/LICENSE.txt"
    File "${STAGE}/LICENSE-Scintilla.txt"
    IfErrors 0 files_written
        SetErrorLevel ${EXIT_NOT_WRITTEN}
        MessageBox MB_OK|MB_ICONSTOP "$(NOT_WRITTEN)" /SD IDOK
        Abort
    files_written:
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
    !insertmacro RECORD_IF_NEW "${CLASSES}\.txt" "${MADE_TXT_KEY}"
    !insertmacro RECORD_IF_NEW "${CLASSES}\.txt\OpenWithProgids" "${MADE_OPEN_WITH_KEY}"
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
    Call un.CheckNotRunning
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"

    DeleteRegKey HKCU "${APP_KEY}"
    DeleteRegKey HKCU "${CLASSES}\${PROG_ID}"
    DeleteRegValue HKCU "${CLASSES}\.txt\OpenWithProgids" "${PROG_ID}"
    ; Only when empty: a type another program listed meanwhile stays.
    !insertmacro REMOVE_IF_MADE "${CLASSES}\.txt\OpenWithProgids" "${MADE_OPEN_WITH_KEY}"
    !insertmacro REMOVE_IF_MADE "${CLASSES}\.txt" "${MADE_TXT_KEY}"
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
