; SPDX-License-Identifier: MIT
; The Windows installer of Halorin, built by packaging/windows/make-installer.sh, which defines:
;   VERSION  the program's four-part version
;   PAYLOAD  the deployment folder ("cmake --install"), installed as it is
;   FILES    an include with the macros HalorinInstallFiles and HalorinRemoveFiles, listing every
;            file of PAYLOAD: the uninstaller removes exactly those, never a folder with
;            whatever else it may hold
;   ICON     the program's icon, for the installer and the uninstaller
;   OUTFILE  the installer to write
;
; Per user by default, with no administrator rights, in %LOCALAPPDATA%\Programs\Halorin; for all
; users in Program Files with /ALLUSERS or the choice on the first page, when the installer runs
; with administrator rights. /S installs silently, /D=FOLDER (last on the command line) chooses
; the folder. An existing installation in the chosen scope is removed by its own uninstaller
; first, so a newer version replaces an older one file for file and key for key.
Unicode true
; A 64-bit installer: the program is 64-bit, and so the installer sees the 64-bit registry and
; Program Files without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Halorin"
; ERROR_ELEVATION_REQUIRED, the exit code of a silent all-users run without the rights.
!define EXIT_NEEDS_ADMIN 740

Name "Halorin"
OutFile "${OUTFILE}"
BrandingText "Halorin ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Var AllUsers      ; 1: for all users, in Program Files, keys under HKLM
Var IsAdmin       ; 1: the installer runs with administrator rights
Var DirChosen     ; 1: /D= or the directory page chose $INSTDIR; else it follows the scope
Var ScopeMe
Var ScopeAll

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Halorin.exe"
Page custom ScopePage ScopePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName "Halorin"
VIAddVersionKey /LANG=${LANG_ENGLISH} CompanyName "Halorin"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription "Halorin ${VERSION} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright "Halorin contributors, MIT licence"

!macro CheckAdmin
    StrCpy $IsAdmin 0
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $IsAdmin 1
    ${EndIf}
!macroend

Function UseScope
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ${If} $DirChosen != 1
        ; Where this scope's installation is, else its usual folder.
        ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $0 != ""
            StrCpy $INSTDIR $0
        ${ElseIf} $AllUsers == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\Halorin"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Halorin"
        ${EndIf}
    ${EndIf}
FunctionEnd

Function .onInit
    !insertmacro CheckAdmin
    StrCpy $DirChosen 0
    ${If} $INSTDIR != ""
        StrCpy $DirChosen 1
    ${EndIf}
    ; The scope of an existing installation, unless the command line names one.
    StrCpy $AllUsers 0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} $1 == ""
        StrCpy $AllUsers 1
    ${EndIf}
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/ALLUSERS" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ${If} $AllUsers == 1
    ${AndIf} $IsAdmin != 1
        ${If} ${Silent}
            SetErrorLevel ${EXIT_NEEDS_ADMIN}
            Quit
        ${EndIf}
        StrCpy $AllUsers 0
    ${EndIf}
    Call UseScope
FunctionEnd

Function ScopePage
    !insertmacro MUI_HEADER_TEXT "Installation scope" "Who is to use Halorin on this computer?"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 0 100% 12u "Only me (no administrator rights needed)"
    Pop $ScopeMe
    ${NSD_CreateRadioButton} 0 18u 100% 12u "All users of this computer, in Program Files"
    Pop $ScopeAll
    ${If} $IsAdmin != 1
        EnableWindow $ScopeAll 0
        ${NSD_CreateLabel} 12u 32u 95% 24u \
            "Installing for all users needs administrator rights: start the installer with $\"Run as administrator$\"."
        Pop $0
    ${EndIf}
    ${If} $AllUsers == 1
        ${NSD_Check} $ScopeAll
    ${Else}
        ${NSD_Check} $ScopeMe
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ScopePageLeave
    ${NSD_GetState} $ScopeAll $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $AllUsers 1
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    Call UseScope
FunctionEnd

Function DirectoryLeave
    StrCpy $DirChosen 1
FunctionEnd

Section
    ; The installation this one replaces, removed by its own uninstaller, run in place (_?=) so
    ; that it ends before the new files come.
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegDWORD $R2 SHCTX "${UNINSTALL_KEY}" "ParentFolderCreated"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S _?=$0' $1
        ${If} $1 != 0
            DetailPrint "The uninstaller of the earlier version ended with $1."
        ${EndIf}
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    ; The folder that holds the installation folder ("Programs" of a fresh profile) may not be
    ; there yet; then the uninstaller removes it again, when it is empty.
    ${GetParent} "$INSTDIR" $R0
    StrCpy $R1 0
    ${IfNot} ${FileExists} "$R0\*.*"
        StrCpy $R1 1
    ${EndIf}
    ; The earlier installation in the same place made it.
    ${If} $R2 == 1
    ${AndIf} $0 == $INSTDIR
        StrCpy $R1 1
    ${EndIf}

    !insertmacro HalorinInstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The shortcut's working folder is the current output path.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Halorin.lnk" "$INSTDIR\Halorin.exe"

    ; "Apps & features" (Programs and Features) lists the program from this key.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Halorin"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Halorin"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Halorin.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "ParentFolderCreated" $R1
SectionEnd

Function un.onInit
    !insertmacro CheckAdmin
    ; An installation for all users is the one HKLM names with this folder.
    StrCpy $AllUsers 0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $AllUsers 1
    ${EndIf}
    ${If} $AllUsers == 1
        ${If} $IsAdmin != 1
            MessageBox MB_OK|MB_ICONSTOP \
                "Halorin is installed for all users: removing it needs administrator rights." /SD IDOK
            SetErrorLevel ${EXIT_NEEDS_ADMIN}
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section Uninstall
    !insertmacro HalorinRemoveFiles
    Delete "$SMPROGRAMS\Halorin.lnk"
    ReadRegDWORD $R1 SHCTX "${UNINSTALL_KEY}" "ParentFolderCreated"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: what else the folder holds is not ours.
    RMDir "$INSTDIR"
    ${If} $R1 == 1
        ${GetParent} "$INSTDIR" $R0
        RMDir "$R0"
    ${EndIf}
SectionEnd
