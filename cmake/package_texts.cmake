# Writes the two texts of the Windows package, both with CRLF line ends, as
# Notepad shows them best:
#   README_OUT   the players' README from README_IN, VERSION filled in;
#   NOTICES_OUT  the licences of everything palewick.exe carries, each taken
#                as it is from the Debian package or source package it was
#                built from (never retyped), under a heading saying what it
#                covers and where the text comes from.
# Run as: cmake -DREADME_IN=... -DREADME_OUT=... -DNOTICES_OUT=... -DVERSION=...
#   -DSOURCES=<the bootstrap's unpacked source packages>
#   -DFONT_COPYRIGHT=... -DRAYLIB_LICENSE=... -DRAYLIB_COPYRIGHT=...
#   -DGLFW_LICENSE=... -DMINGW_COPYRIGHT=... -DGCC_COPYRIGHT=... -P package_texts.cmake
foreach(var README_IN README_OUT NOTICES_OUT VERSION SOURCES FONT_COPYRIGHT RAYLIB_LICENSE RAYLIB_COPYRIGHT
            GLFW_LICENSE MINGW_COPYRIGHT GCC_COPYRIGHT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "package_texts.cmake: ${var} not given")
  endif()
endforeach()

# The text's lines ended with CR LF, whatever they ended with before.
function(to_crlf text out)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ---- README.txt -------------------------------------------------------------
file(READ "${README_IN}" readme)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" readme "${readme}")
to_crlf("${readme}" readme)
file(WRITE "${README_OUT}" "${readme}")

# ---- THIRD-PARTY-NOTICES.txt --------------------------------------------------
set(rule "================================================================================")
set(notices "Palewick ${VERSION}: third-party notices

palewick.exe carries the parts named below, linked or embedded into it. Each
section holds the licence text exactly as Debian ships it with the package or
source package the part was built from.
")
# The bootstrap's record of the source packages it unpacked into SOURCES:
# "used: raylib <version>, glfw3 <version>".
file(STRINGS "${SOURCES}/.stamp" used REGEX "^used: ")
# Appends the file at `path` under a heading saying what it covers and which
# Debian package or source package (with its version) it comes from.
function(add_notice covers path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "package_texts.cmake: ${path} not found (${covers})")
  endif()
  # SOURCES is compared as it stands, never read as a pattern: a folder name
  # with "+" or "(" in it still names its files' source package.
  string(LENGTH "${SOURCES}/" prefix_length)
  string(SUBSTRING "${path}" 0 ${prefix_length} prefix)
  set(inside "")
  if(prefix STREQUAL "${SOURCES}/")
    string(SUBSTRING "${path}" ${prefix_length} -1 inside)
  endif()
  if(inside MATCHES "^([^/]+)/(.+)$")
    set(source_package "${CMAKE_MATCH_1}")
    set(source_file "${CMAKE_MATCH_2}")
    if(NOT used MATCHES "[ ,]${source_package} ([^ ,]+)")
      message(FATAL_ERROR "package_texts.cmake: no version of ${source_package} in ${SOURCES}/.stamp")
    endif()
    set(origin "From Debian's source package ${source_package} ${CMAKE_MATCH_1}, file ${source_file}")
  elseif(path MATCHES "^/usr/share/doc/([^/]+)/")
    set(origin "From Debian's package ${CMAKE_MATCH_1}, file ${path}")
  else()
    set(origin "From ${path}")
  endif()
  file(READ "${path}" text)
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  string(APPEND notices "\n${rule}\n${covers}\n${origin}\n${rule}\n\n${text}")
  set(notices "${notices}" PARENT_SCOPE)
endfunction()
add_notice("DejaVu Sans, the interface font (embedded in palewick.exe)" "${FONT_COPYRIGHT}")
add_notice("raylib" "${RAYLIB_LICENSE}")
add_notice("raylib and the code it bundles (Debian's record of the source package)" "${RAYLIB_COPYRIGHT}")
add_notice("GLFW" "${GLFW_LICENSE}")
add_notice("The mingw-w64 runtime linked in statically: the C runtime start-up code and winpthreads"
           "${MINGW_COPYRIGHT}")
add_notice("The GCC runtime linked in statically: libgcc and libstdc++, under the GCC Runtime Library Exception"
           "${GCC_COPYRIGHT}")
to_crlf("${notices}" notices)
file(WRITE "${NOTICES_OUT}" "${notices}")
