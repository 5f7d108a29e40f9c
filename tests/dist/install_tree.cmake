# The installed tree: cmake --install into a scratch DESTDIR, then every file in its place and nothing else,
# the menu entries, AppStream data and manual pages validated, the installed programs run from another
# folder on their installed data, and the uninstall script leaving nothing of ours behind.
# cmake -DBUILD=... -DSOURCE=... -DPREFIX=... -DAPP_ID=... -DPLAYER_ID=... -DMIME_XML=0|1 -DZOATRIX=... -P this file
# The scratch folder lies outside the build tree: a program running from inside it may use the build's data.
cmake_policy(VERSION 3.20)
set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(WORK ${tmp}/zoatrix-installed-tree-${tag})
file(MAKE_DIRECTORY ${WORK}/other)
set(root ${WORK}/root)
set(failures "")

function(fail message)
  set(failures "${failures}\n${message}" PARENT_SCOPE)
endfunction()

# Installs the default component only, so that the build's own install_manifest.txt stays as it was.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD}
                        --component Unspecified
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

# Every file, and nothing else.
set(expected
    bin/zoatrix bin/reelshow bin/zoalab bin/flicframes bin/rscbuild
    share/applications/${APP_ID}.desktop share/applications/${PLAYER_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/man/man1/zoatrix.1.gz share/man/man1/reelshow.1.gz share/man/man1/zoalab.1.gz
    share/man/man1/flicframes.1.gz share/man/man1/rscbuild.1.gz
    share/doc/zoatrix/README.gz share/doc/zoatrix/copyright share/doc/zoatrix/changelog.gz
    share/zoatrix/ZOA.RSC share/zoatrix/samples/DEMO.FLC share/mime/packages/${APP_ID}.xml)
foreach(id ${APP_ID} ${PLAYER_ID})
  foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
  endforeach()
  list(APPEND expected share/icons/hicolor/scalable/apps/${id}.svg)
endforeach()
file(GLOB samples RELATIVE ${SOURCE}/samples ${SOURCE}/samples/*.ZOA ${SOURCE}/samples/*.SPC)
foreach(s ${samples})
  list(APPEND expected share/zoatrix/samples/${s})
endforeach()
if(MIME_XML)  # only where the system's MIME database does not know FLIC
  list(APPEND expected share/mime/packages/${PLAYER_ID}.xml)
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${root}${PREFIX} ${root}${PREFIX}/*)
list(SORT expected)
list(SORT installed)
if(NOT "${installed}" STREQUAL "${expected}")
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  fail("installed files differ: missing ${missing}; not expected ${extra}")
endif()

# Icons: square PNGs of their folder's size (the header's width and height at bytes 16..23).
foreach(size 16 32 48 64 128 256)
  file(READ ${root}${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png header LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" n)
  while(n LESS 8)
    string(PREPEND hex 0)
    math(EXPR n "${n} + 1")
  endwhile()
  string(TOLOWER "${hex}${hex}" hex)
  if(NOT header MATCHES "^89504e47.*${hex}$")
    fail("icon ${size}x${size} is not a ${size} x ${size} PNG: ${header}")
  endif()
endforeach()

# The validators of the desktop: no errors nor warnings (hints are fine).
foreach(desktop ${APP_ID} ${PLAYER_ID})
  execute_process(COMMAND desktop-file-validate ${root}${PREFIX}/share/applications/${desktop}.desktop
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR out MATCHES "error:|warning:")
    fail("desktop-file-validate ${desktop}.desktop: ${rc} ${out}${err}")
  endif()
endforeach()
execute_process(COMMAND appstreamcli validate --no-net ${root}${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("appstreamcli validate: ${rc} ${out}${err}")
endif()
foreach(page man1/zoatrix.1 man1/reelshow.1 man1/zoalab.1 man1/flicframes.1 man1/rscbuild.1)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                          man --warnings -E UTF-8 -l ${root}${PREFIX}/share/man/${page}.gz
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "--version")
    fail("man ${page}: ${rc} ${err}")
  endif()
endforeach()

# The installed zoatrix, started in another folder, loads DEMO from its installed samples and shows what
# the build's zoatrix shows; without its installed data it cannot start.
file(WRITE ${WORK}/other/look.script "wait 3000\nshot look.png\n")
execute_process(COMMAND ${root}${PREFIX}/bin/zoatrix --headless --script look.script DEMO
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(RENAME ${WORK}/other/look.png ${WORK}/installed.png RESULT renamed)
execute_process(COMMAND ${ZOATRIX} --headless --script look.script DEMO
                WORKING_DIRECTORY ${WORK}/other OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/installed.png ${WORK}/other/look.png
                RESULT_VARIABLE differ)
if(NOT rc EQUAL 3 OR NOT out STREQUAL "" OR NOT renamed EQUAL 0 OR NOT differ EQUAL 0)
  fail("installed zoatrix DEMO: exit ${rc} (3 expected), out '${out}', shot ${renamed}, same as the build's: ${differ}")
endif()
file(RENAME ${root}${PREFIX}/share/zoatrix ${root}${PREFIX}/share/zoatrix-away)
execute_process(COMMAND ${root}${PREFIX}/bin/zoatrix --headless --script look.script DEMO
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(RENAME ${root}${PREFIX}/share/zoatrix-away ${root}${PREFIX}/share/zoatrix)
if(NOT out MATCHES "Unable to open resource file")
  fail("the installed zoatrix found data outside its installation: '${out}'")
endif()

# The installed reelshow plays the installed sample animation; the installed zoalab runs a sample.
file(WRITE ${WORK}/other/play.script "wait 300\nshot play.png\nkey Esc\nwait 1000\n")
execute_process(COMMAND ${root}${PREFIX}/bin/reelshow --headless --script play.script
                        ${root}${PREFIX}/share/zoatrix/samples/DEMO.FLC
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/other/play.png)
  fail("installed reelshow DEMO.FLC: exit ${rc} ${out}${err}")
endif()
file(GLOB sample_files ${root}${PREFIX}/share/zoatrix/samples/*)
file(COPY ${sample_files} DESTINATION ${WORK}/other)
execute_process(COMMAND ${root}${PREFIX}/bin/zoalab GRAZING --seed 1 --ticks 20 --every 10
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^time,population,plants,species0,species1\n0,.*\n20,")
  fail("installed zoalab GRAZING: exit ${rc} ${out}${err}")
endif()

# A simulation file opens from the file manager: the MIME database knows *.ZOA in any case as our type,
# whose default application is our menu entry (xdg-mime asks GIO, as on a GNOME desktop: its generic way
# asks file(1), which knows no types of packages), and the entry's command, given a file in another folder,
# works in that folder and loads the file with the species beside it: it shows what zoatrix NAME shows there.
set(xdg ${WORK}/xdg)
file(COPY ${root}${PREFIX}/share/mime/packages ${root}${PREFIX}/share/applications DESTINATION ${xdg})
file(MAKE_DIRECTORY ${xdg}/mime ${WORK}/saved)
file(RENAME ${xdg}/packages ${xdg}/mime/packages)
execute_process(COMMAND update-mime-database ${xdg}/mime RESULT_VARIABLE rc1 OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND update-desktop-database ${xdg}/applications RESULT_VARIABLE rc2 OUTPUT_QUIET ERROR_QUIET)
file(COPY ${root}${PREFIX}/share/zoatrix/samples/GRAZING.ZOA DESTINATION ${WORK}/saved)
file(RENAME ${WORK}/saved/GRAZING.ZOA ${WORK}/saved/grazing.zoa)
file(GLOB species_files ${root}${PREFIX}/share/zoatrix/samples/*.SPC)
file(COPY ${species_files} DESTINATION ${WORK}/saved)
file(WRITE ${WORK}/saved/PRIVATE.ZOA "ver 1.0\r\n")
set(xdg_env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS=${xdg}:/usr/share XDG_DATA_HOME=${WORK}/xdg-home)
foreach(f grazing.zoa PRIVATE.ZOA)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${xdg_env} xdg-mime query filetype ${WORK}/saved/${f}
                  OUTPUT_VARIABLE type ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT type STREQUAL "application/x-zoatrix-simulation\n")
    fail("xdg-mime query filetype ${f}: '${type}' ${err} (update-mime-database ${rc1}, update-desktop-database ${rc2})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${xdg_env} xdg-mime query default application/x-zoatrix-simulation
                OUTPUT_VARIABLE entry ERROR_QUIET)
if(NOT entry STREQUAL "${APP_ID}.desktop\n")
  fail("xdg-mime query default application/x-zoatrix-simulation: '${entry}'")
endif()
file(STRINGS ${root}${PREFIX}/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=zoatrix " "" exec "${exec}")
string(REPLACE "%f" "${WORK}/saved/grazing.zoa" exec "${exec}")
separate_arguments(exec UNIX_COMMAND "${exec}")
file(WRITE ${WORK}/other/open.script "wait 3000\nshot opened.png\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg-home
                        ${root}${PREFIX}/bin/zoatrix --headless --script ${WORK}/other/open.script ${exec}
                WORKING_DIRECTORY ${WORK}/other OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
execute_process(COMMAND ${root}${PREFIX}/bin/zoatrix --headless --script ${WORK}/other/open.script GRAZING
                WORKING_DIRECTORY ${WORK}/saved OUTPUT_QUIET ERROR_QUIET)
file(RENAME ${WORK}/saved/opened.png ${WORK}/saved/by-name.png RESULT renamed)
execute_process(COMMAND ${root}${PREFIX}/bin/zoatrix --headless --script ${WORK}/other/open.script DEMO
                WORKING_DIRECTORY ${WORK}/saved OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/saved/by-name.png ${WORK}/saved/opened.png
                RESULT_VARIABLE differ_demo)
file(RENAME ${WORK}/saved/opened.png ${WORK}/saved/demo.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg-home
                        ${root}${PREFIX}/bin/zoatrix --headless --script ${WORK}/other/open.script ${exec}
                WORKING_DIRECTORY ${WORK}/other OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/saved/by-name.png ${WORK}/saved/opened.png
                RESULT_VARIABLE differ)
if(NOT rc EQUAL 3 OR NOT renamed EQUAL 0 OR NOT differ EQUAL 0 OR differ_demo EQUAL 0
   OR EXISTS ${WORK}/xdg-home/zoatrix)
  fail("the menu entry's command (${exec}) on a file in another folder: exit ${rc} ${out}${err}, shot in the "
       "file's folder ${renamed}, same as zoatrix GRAZING there ${differ}, unlike DEMO ${differ_demo}")
endif()

# The licence: the SPDX expression in the AppStream data, the Debian copyright file's stanzas (every Files:
# a pattern, every licence named with its text), COPYRIGHT in every manual page.
file(READ ${root}${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<project_license>GPL-2.0-or-later</project_license>")
  fail("the AppStream data does not give the licence GPL-2.0-or-later")
endif()
file(STRINGS ${root}${PREFIX}/share/doc/zoatrix/copyright files_lines REGEX "^Files:")
file(READ ${root}${PREFIX}/share/doc/zoatrix/copyright copyright)
foreach(line ${files_lines})
  if(NOT line MATCHES "^Files: [-A-Za-z0-9_./*?]+( [-A-Za-z0-9_./*?]+)*$")
    fail("copyright: not a list of file patterns: ${line}")
  endif()
endforeach()
if(NOT files_lines MATCHES "^Files: \\*;Files: platform/font8x8_table.cpp$"
   OR NOT copyright MATCHES "Files: \\*\nCopyright: [^\n]+\nLicense: GPL-2\\+\n"
   OR NOT copyright MATCHES "\nLicense: GPL-2\\+\n .*either version 2 of the License, or \\(at your option\\)"
   OR NOT copyright MATCHES "\nLicense: GPL-2\n ")
  fail("copyright: the stanzas of the programs (GPL-2+) and the font (GPL-2) are not as expected:\n${copyright}")
endif()
foreach(page man1/zoatrix.1 man1/reelshow.1 man1/zoalab.1 man1/flicframes.1 man1/rscbuild.1)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l
                          ${root}${PREFIX}/share/man/${page}.gz OUTPUT_VARIABLE text ERROR_QUIET)
  if(NOT text MATCHES "\nCOPYRIGHT\n[^\n]*GPL-2.0-or-later" OR NOT text MATCHES "\nREPORTING BUGS\n")
    fail("man ${page}: no COPYRIGHT with the licence, or no REPORTING BUGS")
  endif()
endforeach()
if(NOT EXISTS ${SOURCE}/COPYING)
  fail("no COPYING beside the sources")
endif()

# The icon on the windows of the installed zoatrix and reelshow, in every size they give, under an X server.
find_program(xvfb_run xvfb-run)
find_program(xprop xprop)
find_program(xdotool xdotool)
if(xvfb_run AND xprop AND xdotool)
  foreach(program "zoatrix;DEMO" "reelshow;${root}${PREFIX}/share/zoatrix/samples/DEMO.FLC")
    list(GET program 0 name)
    list(GET program 1 argument)
    execute_process(COMMAND ${xvfb_run} -a ${SOURCE}/tests/dist/window_icon.sh ${WORK}/other
                            ${root}${PREFIX}/bin/${name} ${argument}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      fail("the icon on the window of ${name}: ${rc} ${out}${err}")
    endif()
  endforeach()
else()
  message(STATUS "no xvfb-run, xprop or xdotool: the windows' icons are not tried")
endif()

# make install installs and builds what the programs need, none of the test packages: its package list
# shares none with the tests', it asks for that list, and the tree it builds configures with no test or
# benchmark framework there to find, and has no tests.
execute_process(COMMAND ${SOURCE}/tools/install-deps.sh --list build OUTPUT_VARIABLE build_packages)
execute_process(COMMAND ${SOURCE}/tools/install-deps.sh --list test OUTPUT_VARIABLE test_packages)
string(REPLACE "\n" ";" build_packages "${build_packages}")
string(REPLACE "\n" ";" test_packages "${test_packages}")
set(shared ${build_packages})
list(FILTER shared INCLUDE REGEX .)
list(REMOVE_ITEM shared "")
set(both "")
foreach(p ${shared})
  if(p IN_LIST test_packages)
    list(APPEND both ${p})
  endif()
endforeach()
if(both OR NOT build_packages MATCHES "libsdl2-dev" OR NOT test_packages MATCHES "xvfb")
  fail("install-deps.sh: packages of the build and of the tests: ${both}")
endif()
execute_process(COMMAND make -n -C ${SOURCE} install INSTALL_BUILD=${WORK}/install-build
                OUTPUT_VARIABLE make_install ERROR_VARIABLE err)
string(REPLACE "\\\n" " " joined "${make_install}")
string(REGEX MATCH "cmake -S [^\n]*" configure "${joined}")
if(NOT make_install MATCHES "tools/install-deps.sh build\n" OR make_install MATCHES "install-deps.sh all"
   OR NOT configure MATCHES "-DZOA_TESTS=OFF" OR NOT configure MATCHES "-DZOA_BENCH=OFF")
  fail("make install does not install the build's packages only or builds tests:\n${make_install}${err}")
else()
  separate_arguments(configure UNIX_COMMAND "${configure}")
  list(POP_FRONT configure)
  execute_process(COMMAND ${CMAKE_COMMAND} ${configure} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                          -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                  WORKING_DIRECTORY ${SOURCE} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(GLOB_RECURSE test_files ${WORK}/install-build/*/CTestTestfile.cmake)
  set(tests "")
  foreach(f ${test_files})
    file(STRINGS ${f} found REGEX "^add_test")
    list(APPEND tests ${found})
  endforeach()
  if(NOT rc EQUAL 0 OR tests)
    fail("make install's configuration without the test frameworks: ${rc} ${err}; tests: ${tests}")
  endif()
endif()

# Uninstalling removes every installed file and our own folders, and leaves the shared ones.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND}
                        -DMANIFEST=${BUILD}/install_manifest_Unspecified.txt -DPREFIX=${PREFIX}
                        -DOWN=share/zoatrix,share/doc/zoatrix -P ${SOURCE}/dist/uninstall.cmake
                OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
execute_process(COMMAND find ${root} -type f -o -name *zoatrix* OUTPUT_VARIABLE left)
if(NOT rc EQUAL 0 OR NOT left STREQUAL "" OR NOT IS_DIRECTORY ${root}${PREFIX}/share/icons/hicolor/16x16/apps)
  fail("uninstall: exit ${rc} ${err}; left ${left}")
endif()

if(failures)
  message(FATAL_ERROR "${failures}\n(the scratch folder ${WORK} is kept)")
endif()
file(REMOVE_RECURSE ${WORK})
