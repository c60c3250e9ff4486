# SPDX-License-Identifier: MIT
# The desktop entry's Exec and TryExec for Halorin installed into a given bin folder: the bare
# name where that folder is on the PATH a desktop session starts with, so that the entry finds
# the program as a shell would; its absolute path anywhere else (/opt/halorin/bin), where the
# name alone would find nothing. Included by data/CMakeLists.txt for the build's copy of the
# entry, and by the install script, since `cmake --install --prefix` may name another prefix
# than the one configured.

# Debian's PATH for users and for root, as login and the display managers set it.
set(HALORIN_USUAL_PATH /usr/local/bin /usr/bin /bin /usr/local/sbin /usr/sbin /sbin
    /usr/local/games /usr/games)

# Writes TEMPLATE to OUTPUT with @HALORIN_APP_ID@, @HALORIN_DESKTOP_EXEC@ and
# @HALORIN_DESKTOP_TRY_EXEC@ replaced, for the program in BINDIR (absolute).
function(halorin_configure_desktop_entry template output bindir app_id)
    cmake_path(SET bindir NORMALIZE "${bindir}")
    string(REGEX REPLACE "(.)/$" "\\1" bindir "${bindir}")
    if(NOT IS_ABSOLUTE "${bindir}" OR bindir MATCHES "[\n\r\t]")
        message(FATAL_ERROR "the desktop entry cannot name the program in \"${bindir}\"")
    endif()
    list(FIND HALORIN_USUAL_PATH "${bindir}" usual)
    if(usual GREATER_EQUAL 0)
        set(exec Halorin)
        set(try_exec Halorin)
    else()
        set(program "${bindir}/Halorin")
        # Exec splits its value at spaces and gives meaning to shell characters: such a path is
        # quoted, with ", `, $ and \ escaped inside the quotes. % starts a field code anywhere.
        set(exec "${program}")
        if(exec MATCHES "[] \"'\\\\<>~|&;$*?#()`[]")
            string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
            set(exec "\"${exec}\"")
        endif()
        string(REPLACE "%" "%%" exec "${exec}")
        # Then the escapes of every string value, which come first when the entry is read.
        string(REPLACE "\\" "\\\\" exec "${exec}")
        string(REPLACE "\\" "\\\\" try_exec "${program}")
    endif()
    set(HALORIN_APP_ID "${app_id}")
    set(HALORIN_DESKTOP_EXEC "${exec}")
    set(HALORIN_DESKTOP_TRY_EXEC "${try_exec}")
    configure_file("${template}" "${output}" @ONLY)
endfunction()

# At install time: writes the entry for the prefix installed to into STAGING and installs it
# into DATADIR/applications. BINDIR and DATADIR are relative to the prefix, or absolute.
function(halorin_install_desktop_entry template staging bindir datadir app_id)
    foreach(dir bindir datadir)
        if(NOT IS_ABSOLUTE "${${dir}}")
            set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
        endif()
    endforeach()
    halorin_configure_desktop_entry("${template}" "${staging}/${app_id}.desktop" "${bindir}"
        "${app_id}")
    file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE
         FILES "${staging}/${app_id}.desktop")
    # file(INSTALL) records what it installed for install_manifest.txt in this scope.
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
